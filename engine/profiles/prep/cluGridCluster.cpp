/*
 * Works out the column and row steps of a grid of equal parts from cell maps, then builds the grid
 * drawing from placed copies of one member. The column step comes from two copies side by side,
 * the row step from that pair stacked on itself. Both steps are written only on success, and the
 * caller passes them on to the grid build.
 */
#include "engine/profiles/prep/cluGridCluster.h"

#include <memory>

#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/cellmap/cmapPairSteps.h"
#include "engine/profiles/prep/prepClusterDrawing.h"

namespace zorafit {

namespace {

constexpr int gridProfileLimit = 15000;

} // namespace

int cluComputeGridPitches(partToBeNested& part, const nestDrawing& offsetDrawing, const angularCmap& record,
                          const cmapPrepParams& params, prepPairSteps& steps, double& columnStep, double& rowStep)
{
    if (!record.cmap) return 0;
    const double c = params.resolution;
    int index = -1;
    double largest = 0.0, net = 0.0;
    dwgDrawingNetArea(offsetDrawing, index, largest, net);
    const double pairArea = 2.0 * net;
    const bool commonCut = params.exactDistance == 1 || params.commonPunch == 1;

    cmapPairFit beside;
    if (!cmapPairSideBySide(*record.cmap, *record.cmap, c, pairArea, 0.0, beside)) return 0;
    // Fits are measured in cells, so an offset of 40 at resolution 0.5 is a step of 20.
    double column = beside.offset * c;
    std::unique_ptr<nestDrawing> leftOffset = cmapPlacedCopy(offsetDrawing, 0.0, 0.0, 0.0, 1);
    std::unique_ptr<nestDrawing> rightOffset = cmapPlacedCopy(offsetDrawing, 0.0, column, 0.0, 2);
    // With common cutting the neighbours share an edge, so the step shrinks by their overlap. This
    // must precede the merge below, which adds the right copy to leftOffset.
    if (commonCut) column -= steps.commonCutOverlap(part, *leftOffset, *rightOffset, 1);

    // The side-by-side pair, mapped at angle 0, stacked on itself.
    if (!prepMergeDrawings(*leftOffset, *rightOffset)) return 0;
    angularCmap pairRecord;
    if (!cmapBuildMapRecord(*leftOffset, c, params.exactDistance, params.commonPunch, pairRecord, nullptr)) return 0;
    cmapPairFit stacked;
    // The stack holds four parts: a net area of 50 gives pairArea 100 and 200 here. Stacking the
    // pair instead of one part lets the row step allow for the neighbouring column.
    if (!cmapPairStacked(*pairRecord.cmap, *pairRecord.cmap, c, 2.0 * pairArea, 0.0, stacked)) return 0;
    double row = stacked.offset * c;
    if (commonCut) {
        std::unique_ptr<nestDrawing> above = cmapPlacedCopy(*leftOffset, 0.0, 0.0, row, 0);
        row -= steps.commonCutOverlap(part, *leftOffset, *above, 2);
    }
    columnStep = column;
    rowStep = row;
    return 1;
}

int cluBuildGridDrawing(const partToBeNested& part, double columnStep, double rowStep, const nestDrawing& member,
                        nestDrawing& grid)
{
    if (!part.cluster || part.cluster->gridColumns <= 0 || part.cluster->gridRows <= 0) return 0;
    for (int i = 0; i < part.cluster->gridRows; ++i) {
        for (int j = 0; j < part.cluster->gridColumns; ++j) {
            // Checked before each merge, counting what the grid already holds, so the limit is not
            // passed; on failure the copies merged so far stay in the grid.
            if (grid.count + member.count > gridProfileLimit) {
                nestReportMessage(nestMsgMatrixTooManyProfiles, nestSeverity::error, nestOutput::shown,
                                  nestCurrentEngine().currentPartName);
                return 0;
            }
            // With steps 20 and 30, column 2 of row 1 lands at 40, 30.
            std::unique_ptr<nestDrawing> copy = cmapPlacedCopy(member, 0.0, j * columnStep, i * rowStep, 0);
            if (!prepMergeDrawings(grid, *copy)) return 0;
        }
    }
    return 1;
}

} // namespace zorafit
