#pragma once

// A group part on the sheet in hand: its whole groups placed with the members reported as the
// run's own copies, and the layout kept from repeating when it leaves a group short or partly
// placed.

#include <functional>

#include "engine/api/run/runOrderState.h"

namespace zorafit {

// The groups placed; the group's and its members' counts are kept. The report hears of each
// member's copies placed; false asks for the stop.
int runPlaceGroup(nestEngine& engine, const sheetRecord& sheet, placeSheetMaps& maps, partToBeNested& group,
                  nestPartList& parts, placeParams& placement, nestSheetResult& result, const nestParameters& params,
                  int finalPass, const std::function<bool(const partToBeNested&, int)>& report);

} // namespace zorafit
