#pragma once

#include "platform/CString.h"

class QHBoxLayout;
class QWidget;

namespace tarnex::ui {

class CDialogBase;

// The pieces the configuration editor's pages and dialogs share.

// "OK" and "Cancel" at the right, bound to the dialog's ids.
QHBoxLayout* OkCancelRow(CDialogBase& dialog);

// Asks for a folder with the program's folder picker, starting at `start`; empty for Cancel.
CString ChooseConfigFolder(QWidget* owner, const CString& start);

} // namespace tarnex::ui
