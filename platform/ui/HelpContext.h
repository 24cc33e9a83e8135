#pragma once

#include <vector>

class QWidget;

namespace tarnex::ui {

// The number a window, dialog or page is known by to the help (its frame's or dialog's resource
// number). Dialogs, property pages and document frames carry theirs from their base classes; a
// widget whose page of help is its window's sets its window's number.
void SetHelpContext(QWidget& widget, int context);

// The numbers F1 at the widget asks for, innermost first: the widget's and each parent's up to its
// window (on a tab widget, its current page's first). Empty when none of them carries one.
std::vector<int> HelpContextsAt(const QWidget* widget);

} // namespace tarnex::ui
