#pragma once

class QBoxLayout;
class QHBoxLayout;
class QPushButton;

namespace tarnex::ui {
class CDialogBase;
}

namespace tarnex::nestui::ui {

// OK (the default button) and Cancel at the right of a new row at the end of `layout`: the row,
// for buttons that go before them, and OK in `ok` when asked.
QHBoxLayout* AddOkCancel(tarnex::ui::CDialogBase& dialog, QBoxLayout& layout, QPushButton** ok = nullptr);

} // namespace tarnex::nestui::ui
