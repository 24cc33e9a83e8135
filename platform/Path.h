#pragma once

#include "platform/CString.h"

#include <string>

// Paths use '/' inside. Names that come from files may use '\' too, and may differ in case from
// the name on disk.
namespace tarnex {

// Turns every '\' into '/'.
CString NormalizeSeparators(const CString& path);
// Joins a folder and a relative name with exactly one separator.
CString JoinPath(const CString& folder, const CString& name);
CString FileNamePart(const CString& path);  // after the last separator
CString FolderPart(const CString& path);    // before the last separator, "" when none
CString ExtensionPart(const CString& path); // from the last '.' of the file name, "" when none

// A plain file name: not empty, no separator, not "." or "..", no control characters.
bool IsPlainFileName(const CString& name);
// True when `name` (from outside input) names something inside `folder`: relative, and no ".."
// step leaves the folder.
bool StaysInside(const CString& name);

// Finds `name` inside `folder`: the exact name when it exists, else the first entry of each step
// that matches without case. Returns the path found, or "" when there is none or the name would
// leave the folder.
CString ResolveInFolder(const CString& folder, const CString& name);

bool FileExists(const CString& path);
bool FolderExists(const CString& path);

// The system's temporary folder ($TMPDIR, else /tmp).
CString TempFolder();

std::string ToNative(const CString& path); // UTF-8 for system calls
CString FromNative(const std::string& path);

} // namespace tarnex
