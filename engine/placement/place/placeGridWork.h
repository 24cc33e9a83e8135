#pragma once

// The grid working map of the sheet (its free cells less every pattern's rectangles), which the
// grid fit and the orientation search beside grid parts keep, and the steps of a grid part taken
// from its loaded maps.

#include <vector>

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// The grid working map brought up to the sheet: made from it on the sheet's first call; on later
// calls every cell the sheet has taken since is taken from it too (the sheet's occupied cells,
// inverted, marked into it), so the earlier patterns' rectangles stay. False when a map could not
// be made or marked.
bool updateWorkArea(placeWorker& worker, const angularCmap& sheetRecord);

// The orientation search's copies beside grid parts: the grid working map made from the sheet
// map when the sheet has none yet, and the rectangle of each stored copy (its map's rows by
// columns) marked into it at the copy's cell. False when a map could not be made or marked.
bool keepWorkArea(placeWorker& worker, const angularCmap& sheetRecord);
bool markWorkRectangle(placeWorker& worker, const cellMap& part, int row, int column);

// Releases the grid working map of the sheet, at the start of every sheet.
void placeReleaseWorkArea(placeWorker& worker);

// A grid part whose preparation left its cell steps at zero takes them from its first loaded map
// (a kind-12 pair at its preset pair pitch): only with the plain raster distances, that is without
// common edges and, unless part-hole maps are in use, without the exact distance. True when the
// steps were measured.
bool gridPitchesOfLoadedMaps(partToBeNested& part, const std::vector<placeEntry>& records, const placeParams& params);

} // namespace zorafit
