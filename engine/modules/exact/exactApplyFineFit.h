#pragma once

// Carrying a settle's displacement into the placement that the raster fit stored and into its
// sheet cell, in the plain and in the mirrored nesting frame.

#include "engine/geometry/travel/contourSet.h"
#include "engine/profiles/parts/partPosnOnSheet.h"

namespace zorafit {

// Cell indices run from 1 to this; a cell outside leaves the index and the position as they were.
inline constexpr int exactMaxCellIndex = 62000;

struct fineFitFrame {
    double cellSize = 1.0;
    int mirrored = 0;    // the run's x-mirror flag
    Dpoint2 sheetOffset; // the sheet map's offset point
    Dpoint2 sheetOrigin; // the sheet map's origin
    nestBox sheetBox;    // the module's sheet box (mirrored frame)
    Dpoint2 partOffset;  // the orientation's offset point
    Dpoint2 reference;   // the reference corner of the settled set
    double setWidth = 0.0;
};

// Module 2 (module 4 with module4 set, whose cells are truncated without the 1e-6 allowance). out
// is the placement to change, before and after the raster record around the settle. Returns 1.
int fitModuleApplyFineFit(const fineFitFrame& frame, partPosnOnSheet& out, const partPosnOnSheet& before,
                          const partPosnOnSheet& after, int& row, int& column, int module4 = 0);

// The run's own mirrored frame: positions and outlines stay in the sheet's frame while the raster
// counts columns from the sheet's far side. A settle that moves the copy right by d there moves
// its mirrored map's corner left by d: the column is the cell of that corner (columns 1 to 61999);
// rows, positions and reference points are as in the plain frame (frame.mirrored is not read).
int fitModuleApplyMirroredFineFit(const fineFitFrame& frame, partPosnOnSheet& out, const partPosnOnSheet& before,
                                  const partPosnOnSheet& after, int& row, int& column, int module4 = 0);

} // namespace zorafit
