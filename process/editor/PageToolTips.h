#pragma once

#include "platform/CString.h"
#include "process/editor/ProcPrmPage.h"

#include <utility>
#include <vector>

namespace tarnex::process {

class CCutPage;
class CPiercePage;
class CProcPrmSheetModel;

// A control's tip: "%s:\n%s" of a title and a body, with notes after a blank line.
using CPageToolTips = std::vector<std::pair<int, CString>>;

// The pierce page's tips as its values stand: the mode, dwell and Z hold always; the pierce-thru
// check where the process monitor applies; the detection's own values while it is on.
CPageToolTips PierceToolTips(const CPiercePage& page, const CProcPrmSheetModel& sheet);

// The cut page's tips: the loss-of-cut check (and the gain) where the process monitor applies,
// the light, threshold and response while the detection is on.
CPageToolTips CutToolTips(const CCutPage& page, const CProcPrmSheetModel& sheet);

// The tip of a layered-fabric table header: column 1 power, 2 feed, 3 pressure; empty for others.
CString FabricHeaderToolTip(int column, const CPageUnits& units);

} // namespace tarnex::process
