#pragma once

// The exact check of one candidate placement: the raster must take the candidate's own cell,
// and the box of the part's offset set put at the placement must be free of every placed part's
// box and lie on the sheet.

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

struct placeCandidate {
    const placeEntry* record = nullptr; // the orientation: its map and row order
    partPosnOnSheet placement;          // where the offset set's min corner goes, in the sheet's frame
    int row = 0;                        // the cell the row check asks for
    int column = 0;
    int failingRow = 0;      // the row search's memory of the row that failed last
    bool noRowCheck = false; // the caller has tested the cell already
};

// 1 accepted, 0 rejected. Unless the candidate needs no row check, the sheet map must exist and
// the ordered row search from the candidate's cell (rows up to rowLimit, columns up to
// lastColumn) must fit it there. A part the common-edge fine fit places is tested against the
// common-edge sheet's sets, any other against the exact module's placed list.
int placeCheckCandidateExact(placeWorker& worker, const placeParams& params, const partToBeNested& part,
                             const angularCmap* sheet, placeCandidate& candidate, int rowLimit, int lastColumn);

} // namespace zorafit
