#pragma once

// Profile rasterisation: a set of closed profiles becomes row events on the scan lines of a grid
// cut from the profiles' box, and the events become a cell map. The map is conservative for
// material: every cell that the outline or the inside of material touches is covered; a void
// keeps only the cells that lie wholly inside it. A sheet's drawing is turned inside out first
// (profileListFlipOrientationFlag), so that its map offers only cells wholly inside the sheet
// and outside its defects.

#include <vector>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/cellmap/cmapRowFill.h"

namespace zorafit {

// Profile boxes closer than this are the same; grid positions this close to a line lie on it.
inline constexpr double cmapGridTolerance = 1e-6;

// The map set of the profiles at the cell size: kind 1 sheet map, 2 part map; part maps of modes
// 2 and 3 also get the border map. Null map on failure (reports 705, 704 or 604 first).
cmapMapSet cmapCreateFromProfiles(const nestDrawing& profiles, double cellSize, cmapKind kind, int mapMode,
                                  int partDistanceType = 0);

// The events of every profile on the grid from the box's minimum corner (the profiles' box:
// min x, min y, max x, max y) with the set's rows, columns and cell: profiles largest first,
// each numbered by its rank from 1.
void cmapRasteriseProfiles(const nestDrawing& profiles, const double box[4], cmapEventSet& events);

// An arc cut at the top and bottom points of its circle that lie strictly between its ends, so
// that every piece is monotone in y; other entities come back as they are.
void profileSplitArcMonotone(const profileEntity& entity, std::vector<profileEntity>& pieces);

// The order in which profiles are rasterised: largest absolute area first; among areas within
// 1e-4 of each other the later profile wins. The rank + 1 is the profile's event id.
std::vector<int> profileListSortByArea(const std::vector<double>& areas);

// The box of every profile: min x, min y, max x, max y; false when there is no entity.
bool cmapProfilesBox(const nestDrawing& profiles, double box[4]);
bool cmapProfileBox(const nestPartProfile& profile, double box[4]);

} // namespace zorafit
