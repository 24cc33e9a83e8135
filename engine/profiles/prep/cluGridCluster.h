#pragma once

// A grid of one member, or of one pair of it: the column and row steps found on the 0-degree
// map, and the drawing of the whole grid.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/parts/partToBeNested.h"
#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

// The column step is the map placed beside itself; the row step the side-by-side pair (its
// copies tagged 1 and 2) stacked on itself. With exact distance or common punch each step is
// lowered by the common cut of the neighbours (along the columns, then the rows). The pair
// area is twice the offset drawing's net area. 1, or 0 when a map does not fit.
int cluComputeGridPitches(partToBeNested& part, const nestDrawing& offsetDrawing, const angularCmap& record,
                          const cmapPrepParams& params, prepPairSteps& steps, double& columnStep, double& rowStep);

// The member drawing repeated over the cluster's columns and rows at the steps, appended to grid
// with the copies' groups kept apart. 0 when a grid count is not above 0, with message 632 when a
// copy would take the drawing past 15000 profiles, or when a merge fails (1107).
int cluBuildGridDrawing(const partToBeNested& part, double columnStep, double rowStep, const nestDrawing& member,
                        nestDrawing& grid);

} // namespace zorafit
