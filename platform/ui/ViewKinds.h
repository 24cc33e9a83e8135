#pragma once

class QKeyEvent;

namespace tarnex::ui {

// The kinds of view whose printer orientation the program remembers, one each.
enum class PrintKind { nest, cad, plot, part, ncEditor, report };
constexpr int kPrintKinds = 6;

// A view that says which kind it prints as; Print Setup remembers its orientation for that kind.
class IPrintKindView {
public:
    virtual ~IPrintKindView() = default;
    virtual PrintKind GetPrintKind() const = 0;
};

// A view that sees key presses before the window's own routing (the nest view's tab pages);
// true when it took the key.
class ITabKeyView {
public:
    virtual ~ITabKeyView() = default;
    virtual bool HandleTabKeys(const QKeyEvent& key) = 0;
};

} // namespace tarnex::ui
