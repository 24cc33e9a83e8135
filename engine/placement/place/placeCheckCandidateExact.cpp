/*
 * Accepts or rejects one placement in steps that each can end the check: the exact module must
 * supply the box of the part's set, the raster must fit the part at the wanted cell, and the box
 * must be free among the sets already placed.
 */
#include "engine/placement/place/placeCheckCandidateExact.h"

#include "engine/placement/commonedge/commonEdgeSheet.h"
#include "engine/placement/place/placeSearch.h"

namespace zorafit {

namespace {

bool ownCellFits(const placeParams& params, const angularCmap* sheet, placeCandidate& c, int rowLimit, int lastColumn)
{
    if (!sheet || !sheet->cmap || !c.record || !c.record->map) return false;
    const std::uint16_t* order = c.record->rowOrder.empty() ? nullptr : c.record->rowOrder.data();
    int at = 0;
    // The search may run on to a later column and still report a fit, so the column found is
    // compared: asked for 12 and fitted at 15 is a rejection. It also updates failingRow in the
    // candidate for the next search.
    return cmapFindFitInRowsOrdered(*sheet->cmap, c.record->cmap(), order, &c.failingRow, c.row, c.column, lastColumn,
                                    params.nestExtent, rowLimit, &at) == 1 &&
           at == c.column;
}

} // namespace

int placeCheckCandidateExact(placeWorker& worker, const placeParams& params, const partToBeNested& part,
                             const angularCmap* sheet, placeCandidate& candidate, int rowLimit, int lastColumn)
{
    geomBox box;
    if (!worker.module().exactSetBox(part, candidate.placement, params, box)) return 0;
    if (!candidate.noRowCheck && !ownCellFits(params, sheet, candidate, rowLimit, lastColumn)) return 0;
    // The common-edge sheet's sets exist only while the run cuts common edges.
    if (params.commonEdge == 1 && part.commonEdge == 1)
        return commonEdgeBoxIsFree(1, box.xmin, box.ymin, box.xmax, box.ymax) == 1 ? 1 : 0;
    return worker.module().placedBoxIsFree(1, box) == 1 ? 1 : 0;
}

} // namespace zorafit
