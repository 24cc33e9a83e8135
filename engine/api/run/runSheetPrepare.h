#pragma once

// A sheet copy made ready for placement: its cell map in the frame the sheet is nested in (the
// run's turn), the offsets between that map and the sheet, the sheet's computed extents and the
// window of cells inside its local area.

#include <memory>

#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

// The quarter turn of an angle within half a degree (0 to 3), or -1 for any other angle.
int sheetQuarterTurn(double angle);

// The sheet's outline in the map's frame, for the modules that fit against it: the whole sheet's
// box, the usable box and, for an outline sheet, the usable drawing.
struct sheetOutline {
    geomBox outer;
    geomBox usable;
    std::unique_ptr<nestDrawing> drawing;
};

// Fills the sheet's computed values and the map record. An outline sheet is fetched through the
// new-sheet-geometry callback unless cache holds its drawing, which it then keeps for the next
// copy. 1 prepared; 0 after message 705, 704, 707 or 710, or a failed offset.
int sheetPrepare(sheetRecord& sheet, const nestParameters& params, angularCmap& record,
                 std::unique_ptr<nestDrawing>& cache, sheetOutline* outline = nullptr);

} // namespace zorafit
