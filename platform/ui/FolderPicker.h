#pragma once

#include "platform/CString.h"

#include <functional>

class QWidget;

namespace tarnex::ui {

// Asks for a folder, starting at the given one or the current directory. 1 puts the chosen
// folder's path in the buffer (cut to size - 1 characters); 0 for Cancel, and at once for a
// buffer of fewer than 260 characters.
int BrowseForFolder(QWidget* owner, const CString& start, char16_t* buffer, int size);

// The same with the asking done by the caller's chooser (which returns an empty text for Cancel),
// so the rules hold whatever asks.
using FolderChooser = std::function<CString(QWidget* owner, const CString& start)>;
int BrowseForFolder(const FolderChooser& choose, QWidget* owner, const CString& start, char16_t* buffer, int size);

} // namespace tarnex::ui
