#pragma once

#include "platform/CString.h"

#include <vector>

class CConfigData;

namespace tarnex::config {

// The "Edit Cut" choices of a sheet cut. Processes: "Default", then the configuration's twelve
// process names; a process index p is entry p + 1.
std::vector<CString> SheetCutProcesses(const CConfigData& config);
// The start-of-cut codes the control offers.
std::vector<CString> StartOfCutCodes(const CConfigData& config);
// A code index the list does not hold starts on its first entry.
int ClampedCodeIndex(int code, const std::vector<CString>& codes);

} // namespace tarnex::config
