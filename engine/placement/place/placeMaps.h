#pragma once

// A part's orientations for one placement: its maps read from its work file (or taken from the
// maps decoded before), filtered by the part's rotation rules, the sheet's grain and window, and
// put in the order the searches try them.

#include <vector>

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// The fit type a part is placed with: 2 in the flat-end pass (52), else its own, else the run's,
// else 2.
int placeGetFitType(const partToBeNested& part, const placeParams& params);
// 1 for the fit types 1 to 5.
int partCheckFitType(int type);
// Whether the part's grain allows the angle d between the nesting direction and the map.
bool placeGrainAllows(grainDirection sheetGrain, grainDirection partGrain, double d);
// Whether a map angle is one of the part's own angles (every cluster member's, with the fit-type-2
// run option).
bool placeAngleInList(const partToBeNested& part, const placeParams& params, double mapAngle);
// True when a sorts before b: the lower centroid row, then the smaller angle.
bool cmapCompareMapRecords(const placeEntry& a, const placeEntry& b);

// The part's surviving orientations of the map kind (1 part maps, 2 common-cut maps, 4
// part-hole maps), sorted. 1 on success, also when the work file cannot be opened (650) or
// holds no maps; 0 with 651 (605 when the guillotine flag emptied them) when none survives. Quiet:
// no message, and 0 also when the file cannot be opened.
int cmapLoadPartMaps(placeWorker& worker, const sheetRecord& sheet, const placeSheetMaps& sheetMaps,
                     const partToBeNested& part, const placeParams& params, std::vector<placeEntry>& out, int kind,
                     bool quiet = false);

} // namespace zorafit
