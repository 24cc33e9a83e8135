#pragma once

// The grid fit of fit types 3 and 5: a first copy searched with the part's bounding rectangles,
// then the part repeated at its pattern's column and row steps, each pattern position tested once
// with the part's true shape and the copies that fit stored; cycles repeat with a new first copy
// until the part is done or no first copy is found.

#include "engine/placement/grid/gridPattern.h"
#include "engine/placement/place/placePartOnSheet.h"

namespace zorafit {

// The pattern's steps: along the columns and rows in length units and in cells.
struct gridPitches {
    double column = 0.0;
    double row = 0.0;
    int columnCells = 0;
    int rowCells = 0;
};

// The steps of the part's pattern in the orientation of the map record: the cluster's steps in
// cells, else its steps in length rounded up to whole cells, else the map's own columns and rows
// (copies side by side, each keeping its own offset); exchanged when the orientation is turned a
// quarter from the part's first. False when a step comes out below one cell: a pattern with no
// step would stamp every copy on one spot.
bool gridPatternPitches(const partToBeNested& part, const placeEntry& record, bool turned, double cellSize,
                        gridPitches& out);

// The grid fit on the sheet map; 1, or 0 when a map could not be made or marked (the copies
// stored so far counted). In the exact modes the pattern runs at its pitches in length units
// (placeGridFitExact.h); with part-in-part the holes of the placed parts come first
// (placeGridFitHoles.h); the common-edge mode stores copies through its own module: there the
// part is placed by the orientation search instead.
int placeGridFit(placeCall& call);

// Makes the worker place fit-type-3 parts by the grid fit: placeGridFit, and with both sheet maps
// of a common-edge run gridFitPlaceCommonEdge.
void gridFitInstall(placeWorker& worker);

} // namespace zorafit
