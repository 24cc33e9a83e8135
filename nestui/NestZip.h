#pragma once

#include "platform/CString.h"

#include <vector>

namespace tarnex::nestui {

// What a zip of a nest's files did: whether the archive was written, the entries that took
// another name because an earlier file had theirs ("a.prt as a (2).prt"), and the files that
// could not be read and are missing from it.
struct CNestZipResult {
    bool Written = false;
    std::vector<CString> Renamed;
    std::vector<CString> Unreadable;
};

// The entry name of each file: its bare name, at the archive's root; a name already taken
// (letter case aside, as a Windows folder would see it) gets " (2)", " (3)" ... before its
// extension.
std::vector<CString> NestZipEntryNames(const std::vector<CString>& files);

// Writes the files into a zip archive at `archive`, atomically: an archive that cannot be
// written leaves any old one as it was.
CNestZipResult ZipNestFiles(const CString& archive, const std::vector<CString>& files);

} // namespace tarnex::nestui
