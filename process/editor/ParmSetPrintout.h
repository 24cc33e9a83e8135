#pragma once

#include "process/editor/ProcPrmPrintout.h"

namespace tarnex::process {

class CParmEditModel;

// The X-code set as the editor shows it: heading, code, head data and a section each for the
// pierce, ramped pierce, rapid pierce and cut values. Lines below a page's end go on the next.
std::vector<CPrintPage> BuildParmSetPrintout(const CParmEditModel& model, const CString& printedAt,
                                             const CPrintMetrics& metrics);

} // namespace tarnex::process
