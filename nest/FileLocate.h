#pragma once

#include "platform/CString.h"

#include <vector>

// Finding the files that nest and group files name. Names written on Windows ("C:\Parts\A.prt")
// use either separator and may differ in case from the file on disk.
namespace tarnex::nest {

// The file a stored name refers to: the name with '/' separators when it exists as it stands,
// else the entry of its folder that matches without case; the normalized name when neither exists.
CString FindNamedFile(const CString& name);

// The file name of `name` (after either separator) looked for in each folder in turn; "" when
// none holds it.
CString FindInFolders(const CString& name, const std::vector<CString>& folders);

} // namespace tarnex::nest
