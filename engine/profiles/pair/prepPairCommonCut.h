#pragma once

// A found pair moved onto the cuts its copies share: with exact distance or common punch the
// second copy slides towards the first by the overlap of their cut lines, along x for copies side
// by side and along y for stacked ones; an overlapping pair is closed up both ways.

#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

// The second placement of element 0 moved by the overlaps the steps report between the placed
// offset outlines (mode 1 along x, mode 2 along y). arrangement: 1 side by side (an interlocked
// kind-12 pair only when the part is cut on its common edge), 2 stacked; a kind-7 pair closed up
// along x is then closed up along y and becomes stacked. The steps report a move only onto shared
// cut lines; for kind 7 a move of more than four cells along y is taken as none.
void prepPairCommonCut(partToBeNested& part, const cmapPrepParams& run, const nestDrawing& offset, int kind,
                       int& arrangement, prepPairSteps& steps);

} // namespace zorafit
