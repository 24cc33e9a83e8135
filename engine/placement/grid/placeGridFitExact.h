#pragma once

// The grid fit's cycle in the exact modes (exact distance, common punch, part-distance type 1):
// the pattern repeats the first copy at the part's pitches in length units, each position's cell
// the whole cells of its offset; a position the raster refuses is tested on the exact outlines.
// The pattern is collected first, pushed as a whole down once its first row is known and left
// once it is complete, then stored copy by copy exactly where it lies. With part-in-part on the
// pattern keeps to whole cells: a failed fit ends its row, in the holes of the placed parts as on
// the sheet, and each copy settles from its cell with its hole flag.

#include "engine/placement/grid/gridNodes.h"
#include "engine/placement/grid/gridPattern.h"
#include "engine/placement/place/placePartOnSheet.h"

namespace zorafit {

class gridHoleFit;

// The pitches of the pattern in length units: the cluster's steps in length (less what the
// copies share when they are cut together), else its steps in cells; exchanged when the
// orientation is turned a quarter from the part's first.
struct gridExactPitches {
    double column = 0.0;
    double row = 0.0;
};
gridExactPitches gridExactPitchesOf(const partToBeNested& part, bool turned, int columnCells, int rowCells,
                                    double cellSize);

// The cycle's start: the first copy's orientation and cell, the window's first column, the
// pattern's pitches and steps.
struct gridExactCycle {
    placeEntry* o = nullptr;
    int recordIndex = -1;
    int rf = 0, cf = 0;
    int c0 = 1;
    gridExactPitches pitch;
    int columnCells = 0, rowCells = 0;
    // The call's part-in-part side (with part-in-part on).
    gridHoleFit* holes = nullptr;
};

// The pattern positions left of the first copy and the column of the pattern's first one.
void gridExactFirstColumns(int cf, int c0, double columnPitch, double cellSize, int& np, int& cs);

// The copy's pair of positions (placed, and its map's lower-left corner, in the sheet's frame)
// for its map's lower-left corner at (x, y) in the frame of the sheet map, in length units.
void gridExactPair(const angularCmap& sheet, const placeEntry& o, double x, double y, const placeParams& params,
                   partPosnOnSheet (&pair)[2]);

// Whether a copy at (x, y) of the sheet map's frame is free on the exact outlines: the raster
// takes it at the whole cells at or past the position, its set's box at the position itself
// meets no placed part's box and lies on the sheet's, and from the raster's cell it slides down
// and left onto the position without meeting anything.
bool gridExactCheck(placeCall& call, const angularCmap& sheet, const placeEntry& o, double x, double y);

// One cycle: the pattern collected, shifted and stored. placed and notFirst run on over the
// cycles; stored gets the copies stored in this cycle. 1, 0 when a mark of the grid working map
// failed, 2 when the run was asked to stop.
int gridFitExactCycle(placeCall& call, angularCmap& sheet, const gridExactCycle& cycle, stampRun* stamps, int& placed,
                      int& notFirst, int& stored);

} // namespace zorafit
