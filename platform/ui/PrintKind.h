#pragma once

namespace tarnex::ui {

// The kinds of window whose printer orientation the program remembers, one each.
enum class PrintKind { nest, cad, plot, part, ncEditor, report };
constexpr int kPrintKinds = 6;

} // namespace tarnex::ui
