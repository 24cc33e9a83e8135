#pragma once

#include "nest/NestModel.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"

namespace tarnex::nest {

// The table of the sheet sizes that automatic sheet selection tried, as the best-sheet dialog
// shows it: a header row, then one row per size in the order tried, the chosen one (by its index
// in the list; -1 for none) green. Sheet names are escaped, so that "<" or "&" shows as written.
CString BestSheetTable(const CTypedPtrList<CNestedSheetInfo>& trials, int chosen);

} // namespace tarnex::nest
