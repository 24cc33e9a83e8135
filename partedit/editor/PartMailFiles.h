#pragma once

#include "platform/CString.h"

#include <vector>

class CPart;

namespace tarnex::partedit {

// What an e-mail of a part attaches: the part's file, then each custom lead file its paths use,
// found by its file name in the lead folder whatever its case. A name that climbs out of a
// folder ("..") or is not in the lead folder is skipped and listed.
struct CPartMailFiles {
    std::vector<CString> Files;
    std::vector<CString> Skipped;
};
CPartMailFiles PartMailFiles(const CPart& part, const CString& partPath, const CString& leadFolder);

} // namespace tarnex::partedit
