#include "engine/profiles/pair/cluPairOffsets.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/pair/cmapGridSteps.h"
#include "engine/profiles/pair/prepPairCommonEdges.h"
#include "engine/profiles/prep/prepClusterDrawing.h"

namespace zorafit {

namespace {

bool quarterTurn(double angle)
{
    double radians = angle * std::numbers::pi / 180.0;
    return std::fabs(std::cos(radians)) <= 1e-6 || std::fabs(std::sin(radians)) <= 1e-6;
}

// The offset a pair drawing is grown by for its block: the common-edge offsets from the
// drawing's own cutter, else the run's part offset.
void blockOffset(const partToBeNested& part, const nestDrawing& drawing, const cmapPrepParams& params, double& distance,
                 int& flag)
{
    const nestPartProfile* first = drawing.count > 0 ? drawing.at(0) : nullptr;
    double m = first && first->offset >= -1e-4 ? first->offset - params.clearance / 2.0 : -1.0;
    bool own = m >= -1e-4;
    flag = 1;
    if (params.commonEdge == 1 && part.commonEdge == 1) {
        flag = 0;
        distance = own ? m / 2.0 : params.cutterDiameter / 2.0;
    } else if (params.commonEdge == 1) {
        distance = (own ? 1.5 * m : 1.5 * params.cutterDiameter) + params.clearance;
    } else {
        distance = params.partOffset;
    }
}

// The block of the pair at one angle: its steps and its offset drawing's box; false when the
// offset or the steps fail.
bool blockAt(partToBeNested& part, const nestDrawing& pairDrawing, double angle, const cmapPrepParams& params,
             cmapPrepGeometry& geometry, prepPairSteps& steps, double& x, double& y, double box[4])
{
    std::unique_ptr<nestDrawing> turned = cmapRotateDrawing(pairDrawing, angle);
    double distance = 0.0;
    int flag = 1;
    blockOffset(part, *turned, params, distance, flag);
    nestDrawing grown(100, 15000);
    if (!geometry.offsetPartDrawing(*turned, distance, flag, grown) || grown.count == 0) return false;
    if (!cluComputePairOffsets(part, params, *turned, grown, steps, x, y)) return false;
    cmapProfilesBox(grown, box);
    return true;
}

} // namespace

int cluComputePairOffsets(partToBeNested& part, const cmapPrepParams& params, const nestDrawing& drawing,
                          const nestDrawing& offsetDrawing, prepPairSteps& steps, double& columnStep, double& rowStep)
{
    const nestPartProfile* outline = offsetDrawing.count > 0 ? offsetDrawing.at(0) : nullptr;
    if (!outline || !outline->entities) return 0;
    part.type.measures[3] = geomProfileLength(*outline->entities);
    double area = geomProfileArea(*outline->entities, 0);
    double cx = 0.0, cy = 0.0;
    geomProfileCentroid(*outline->entities, area, cx, cy);

    angularCmap record;
    if (!prepBuildCopyMapRecord(part, params, -1, 0.0, cx, cy, drawing, offsetDrawing, record) || !record.cmap) {
        prepFreeCopyMaps(record, nullptr, params);
        return 0;
    }
    const cellMap& map = *record.cmap;
    cmapNeighbourOffset beside;
    int s = 0, t = 0;
    bool found = cmapFindNeighbourOffset(map, map, cmapNeighbour::beside, 2, beside) != 0;
    if (found) {
        s = beside.columnOffset;
        if (part.cluster && part.cluster->kind == 12 && part.angles.empty()) s = part.cluster->interlockColumnStep;
        found = cmapFindRowStep(map, map, s, &t) != 0;
    }
    const int mapRows = map.rows;
    const int mapColumns = map.columns;
    prepFreeCopyMaps(record, nullptr, params);
    if (!found) return 0;

    const double c = params.resolution;
    double x = s * c;
    double y = t * c;
    if (params.exactDistance != 0 || params.commonPunch == 1) {
        // Neighbouring blocks share their cuts: beside at the column step, and above at the row
        // step when the part is cut on its common edge, else at the pair's height.
        const bool cut = params.exactDistance == 1 || params.commonPunch == 1;
        if (cut && (part.commonPunchKind == 0 || part.commonPunchKind == 2)) {
            // The block to the right meets the block and its copies one row step up and down,
            // so neighbours at a slant count as well as those straight beside.
            const clusterElement* element = part.cluster ? part.cluster->members.find(0) : nullptr;
            const int members = element ? element->positionCount() : 1;
            std::unique_ptr<nestDrawing> right = cmapPlacedCopy(offsetDrawing, 0.0, x, 0.0, 0);
            for (int p = 0; p < right->count; ++p) right->at(p)->memberNo += members;
            std::unique_ptr<nestDrawing> column = cmapPlacedCopy(offsetDrawing, 0.0, 0.0, y, 0);
            std::unique_ptr<nestDrawing> down = cmapPlacedCopy(offsetDrawing, 0.0, 0.0, -y, 0);
            for (nestDrawing* d : {column.get(), down.get()})
                for (int p = 0; p < d->count; ++p) d->at(p)->memberNo = -1;
            prepMergeDrawings(*column, *down);
            std::unique_ptr<nestDrawing> self = cmapPlacedCopy(offsetDrawing, 0.0, 0.0, 0.0, 0);
            prepMergeDrawings(*column, *self);
            x -= steps.commonCutOverlap(part, *column, *right, 1);
        }
        const double height = mapRows * c;
        const double up = part.commonEdge == 1 ? y : height;
        std::unique_ptr<nestDrawing> shifted = cmapPlacedCopy(drawing, 0.0, 0.0, up, 0);
        std::unique_ptr<nestDrawing> shiftedOffset = cmapPlacedCopy(offsetDrawing, 0.0, 0.0, up, 0);
        if (part.commonEdge != 1) y = height;
        if (cut)
            cluChainPairCopies(part, drawing, offsetDrawing, *shifted, *shiftedOffset, part.commonEdge, mapColumns * c,
                               height, x, y, steps);
    }
    if (part.cluster && params.commonEdge == 1 && part.commonEdge == 1 &&
        (params.exactDistance == 1 || params.commonPunch == 1)) {
        // The cuts shared with the neighbouring blocks, for the grid to put on the sheet.
        double distance = 0.0;
        int flag = 1;
        blockOffset(part, drawing, params, distance, flag);
        const clusterElement* element = part.cluster->members.find(0);
        prepBlockCommonEdges(drawing, element ? std::max(element->positionCount(), 1) : 1, x, y, mapColumns * c,
                             2.0 * distance, nestParams().MinComnEdgeLength, part.cluster->commonEdges);
    }
    if (part.cluster) {
        part.cluster->columnStepCells = static_cast<std::int16_t>(s);
        part.cluster->rowStepCells = static_cast<std::int16_t>(t);
    }
    columnStep = x;
    rowStep = y;
    return 1;
}

int cluChainPairCopies(partToBeNested& part, const nestDrawing& drawing, const nestDrawing& offsetDrawing,
                       const nestDrawing& shiftedDrawing, const nestDrawing& shiftedOffset, int commonEdge,
                       double blockWidth, double blockHeight, double columnStep, double& rowStep, prepPairSteps& steps)
{
    (void)drawing;
    (void)shiftedDrawing; // the cut is measured between the outlines
    const bool shares = part.commonPunchKind == 0 || part.commonPunchKind == 1;
    double r = 0.0;
    if (shares) {
        // The row above as a chain of shifted blocks on both sides, each copy numbered apart: a
        // block at a slant can meet the block below before the one straight above does. A part
        // without common edges starts from the pair's height, so the block straight above joins
        // the chain; with them the row step already keeps it.
        const clusterElement* element = part.cluster ? part.cluster->members.find(0) : nullptr;
        const int members = element ? element->positionCount() : 1;
        std::unique_ptr<nestDrawing> chain;
        if (commonEdge != 1) chain = cmapPlacedCopy(shiftedOffset, 0.0, 0.0, 0.0, 0);
        for (int k = 1; columnStep > 1e-9 && k * columnStep < blockWidth; ++k)
            for (int side : {1, -1}) {
                std::unique_ptr<nestDrawing> copy = cmapPlacedCopy(shiftedOffset, 0.0, side * k * columnStep, 0.0, 0);
                for (int p = 0; p < copy->count; ++p) copy->at(p)->memberNo += side * k * members;
                if (!chain) chain = std::move(copy);
                else prepMergeDrawings(*chain, *copy);
            }
        if (chain) r = steps.commonCutOverlap(part, offsetDrawing, *chain, 2);
        // With common edges the chain leaves out the block straight above, which the row step
        // kept: the row comes down onto a cut with a block at a slant no farther than onto the
        // cut with that block, else it would come down into it.
        if (commonEdge == 1 && r > 0.0)
            r = std::min(r, std::max(steps.commonCutOverlap(part, offsetDrawing, shiftedOffset, 2), 0.0));
    }
    // Two rows up lie clear of the block only where a row step is at least half its height.
    if (commonEdge == 1) rowStep -= r;
    else rowStep = std::max(blockHeight - r, blockHeight / 2.0);
    return 1;
}

std::vector<double> cluPairAngles(const partToBeNested& part)
{
    double step = part.stepAngle < 5.000001 ? 5.0 : part.stepAngle;
    bool quarter = false;
    for (double q : {90.0, 180.0, 270.0, 360.0}) quarter = quarter || std::fabs(step - q) <= 1e-6;
    if (!part.angles.empty() || quarter) return part.angles;
    std::vector<double> angles;
    if (step > 179.999999) return {0.0, step};
    int last = static_cast<int>(step > 89.999999 ? 360.0 / step : 90.0 / step);
    for (int i = 0; i <= last; ++i) angles.push_back(i * step);
    return angles;
}

int cluFindBestPairAngle(partToBeNested& part, const nestDrawing& pairDrawing, const cmapPrepParams& params,
                         cmapPrepGeometry& geometry, prepPairSteps& steps)
{
    std::vector<double> angles = cluPairAngles(part);
    bool found = false;
    double best = 1e12;
    double bestAngle = 0.0;
    for (double angle : angles) {
        double x = 0.0, y = 0.0, box[4] = {0, 0, 0, 0};
        // A failed angle has no block to compare; counted as area 0 it would win.
        if (!blockAt(part, pairDrawing, angle, params, geometry, steps, x, y, box)) continue;
        if (x * y < best - 1e-6) {
            best = x * y;
            bestAngle = angle;
            found = true;
        }
    }
    part.angles.clear();
    if (!found || quarterTurn(bestAngle)) {
        part.stepAngle = 90.0;
        if (part.cluster) {
            part.cluster->columnStepCells = part.cluster->rowStepCells = 0;
            // The trial angles' block edges go; the steps measured next bring the block's own.
            std::erase_if(part.cluster->commonEdges.items,
                          [](const commonEdgeRec& r) { return r.kind == 3 || r.kind == 5; });
        }
        return 0;
    }
    part.angles = {bestAngle};
    double x = 0.0, y = 0.0, box[4] = {0, 0, 0, 0};
    if (!blockAt(part, pairDrawing, bestAngle, params, geometry, steps, x, y, box)) return 0;
    if (part.cluster) {
        // The block edges were found on the turned pair: back into the pair's own frame.
        prepTurnBlockEdges(part.cluster->commonEdges, -bestAngle);
        part.cluster->columnStep = x;
        part.cluster->rowStep = y;
        part.cluster->blockWidth = box[2] - box[0];
        part.cluster->blockHeight = box[3] - box[1];
    }
    return 1;
}

} // namespace zorafit
