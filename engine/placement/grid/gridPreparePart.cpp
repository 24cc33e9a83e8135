#include "engine/placement/grid/gridPreparePart.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/placement/grid/gridPairChoice.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/pair/cluPairOffsets.h"
#include "engine/profiles/pair/prepPreparePart.h"
#include "engine/profiles/prep/cmapEngineServices.h"
#include "engine/profiles/prep/gridSelfCluster.h"
#include "engine/profiles/prep/prepClusterDrawing.h"
#include "engine/profiles/prep/prepPartForRun.h"

namespace zorafit {

namespace {

constexpr int progressAnalysingForGrid = 6008;
constexpr int objectKindPart = 2;

// The part's own cutter allowance from its first profile's offset, -1 when it has none.
double ownCutter(const nestDrawing& drawing, const cmapPrepParams& run)
{
    const nestPartProfile* first = drawing.count > 0 ? drawing.at(0) : nullptr;
    return first && first->offset >= -1e-4 ? first->offset - run.clearance / 2.0 : -1.0;
}

// The offset the single copy or the circle is grown by, and whether own profile offsets win.
void gridPartOffset(const partToBeNested& part, const nestDrawing& drawing, const cmapPrepParams& run,
                    bool zeroOffsetAllowed, double& distance, int& flag)
{
    const double m = ownCutter(drawing, run);
    distance = run.partOffset;
    flag = 1;
    if (run.commonPunch && part.commonPunch == 1) {
        if (part.hasPunchProfiles == 1 || run.partDistanceType == 1) {
            distance = 0.0;
            flag = 0;
        }
    } else if (run.commonEdge) {
        flag = 0;
        if (part.commonEdge == 1) distance = m < 0.0 ? run.cutterDiameter / 2.0 : m / 2.0;
        else distance = m < 0.0 ? run.partOffset : run.clearance / 2.0 + m;
    } else if (zeroOffsetAllowed && part.hasPunchProfiles == 1) {
        distance = 0.0;
        flag = 0;
    }
}

// The first profile fills more than 98 percent of the drawing's box.
bool nearlyRectangular(const nestDrawing& drawing)
{
    const nestPartProfile* first = drawing.count > 0 ? drawing.at(0) : nullptr;
    double box[4] = {0, 0, 0, 0};
    if (!first || !first->entities || !cmapProfilesBox(drawing, box)) return false;
    const double boxArea = (box[2] - box[0]) * (box[3] - box[1]);
    return boxArea > 0.0 && geomProfileArea(*first->entities, 0) / boxArea > 0.98;
}

// The pair of element 0's first two placements, drawn from the member's drawing and from its
// offset outline.
std::unique_ptr<nestDrawing> pairOf(const nestDrawing& member, const clusterElement& element)
{
    std::unique_ptr<nestDrawing> pair;
    for (int i = 0; i < 2 && i < element.positionCount(); ++i) {
        const clusterElementPosn& at = element.positions[static_cast<std::size_t>(i)];
        std::unique_ptr<nestDrawing> copy = cmapPlacedCopy(member, at.angle, at.x, at.y, i + 1);
        if (!pair) pair = std::move(copy);
        else if (!prepMergeDrawings(*pair, *copy)) return nullptr;
    }
    return pair;
}

// The steps and block of the pair the part's cluster now holds; false when they cannot be found.
bool measurePairBlock(partToBeNested& part, const nestDrawing& drawing, const nestDrawing& offset, gridPrepRun& run,
                      gridPairCandidate& candidate)
{
    const clusterElement* element = part.cluster->members.find(0);
    if (!element || element->positionCount() < 2) return false;
    std::unique_ptr<nestDrawing> pair = pairOf(drawing, *element);
    std::unique_ptr<nestDrawing> pairOffset = pairOf(offset, *element);
    if (!pair || !pairOffset) return false;
    double column = 0.0, row = 0.0, box[4] = {0, 0, 0, 0};
    if (!cluComputePairOffsets(part, run.params.prep, *pair, *pairOffset, run.steps, column, row)) return false;
    cmapProfilesBox(*pairOffset, box);
    partClusterInfo& cluster = *part.cluster;
    cluster.columnStep = candidate.columnStep = column;
    cluster.rowStep = candidate.rowStep = row;
    cluster.blockWidth = candidate.blockWidth = box[2] - box[0];
    cluster.blockHeight = candidate.blockHeight = box[3] - box[1];
    candidate.blockArea = column * row;
    return true;
}

} // namespace

int gridChoosePairing(partToBeNested& part, double stepAngle, gridPrepRun& run)
{
    if (!part.cluster) return 0;
    const partClusterInfo before = *part.cluster;
    const std::vector<double> ownAngles = part.angles;
    const int clusterFlag = part.clusterFlag;
    auto restore = [&] {
        *part.cluster = before;
        part.angles = ownAngles;
        part.clusterFlag = clusterFlag;
        return 0;
    };
    const clusterElement* element = part.cluster->members.find(0);
    if (!element) return 0;
    const std::string member(element->nameView());
    nestDrawing drawing(100, 15000), offset(100, 15000);
    if (!prepMemberOutlines(part, member, run.params.prep, run.services, run.geometry, drawing, offset)) return 0;

    const bool hasList = !ownAngles.empty();
    const int r = gridCandidateCount(stepAngle, hasList);
    part.clusterFlag = 1;
    partClusterInfo start = before;
    start.kind = 11; // the kind is left to the search
    std::vector<gridPairCandidate> candidates(static_cast<std::size_t>(r));
    std::vector<partClusterInfo> records(static_cast<std::size_t>(r));
    for (int k = 0; k < r; ++k) {
        *part.cluster = start;
        part.cluster->columnStepCells = part.cluster->rowStepCells = 0;
        if (k >= 2) part.angles = {(k - 1) * stepAngle, (k - 1) * stepAngle + 180.0};
        gridPairCandidate& candidate = candidates[static_cast<std::size_t>(k)];
        const bool built = prepPreparePart(part, run.params, run.services, run.geometry, k == 0) == 1 &&
                           measurePairBlock(part, drawing, offset, run, candidate);
        if (!built) {
            if (k >= 1) return restore();
            continue;
        }
        records[static_cast<std::size_t>(k)] = *part.cluster;
        // A candidate's own angle list counts as the part's.
        gridCountCandidate(candidate, run.frame.width, run.frame.height, !part.angles.empty(), part.angles.size() == 2,
                           run.frame.orientationFlag);
    }

    part.angles = ownAngles;
    const bool byCount = run.partsToNest == 2 && run.frame.rectangular;
    const int chosen = byCount ? gridChooseByCount(candidates, part.minQuantity) : gridChooseCandidate(candidates);
    if (chosen < 0 || candidates[static_cast<std::size_t>(chosen)].blockArea >= 1e12) return restore();
    *part.cluster = records[static_cast<std::size_t>(chosen)];
    if (chosen <= 1) {
        if (r > 2) part.angles.clear();
    } else {
        part.angles = {(chosen - 1) * stepAngle, (chosen - 1) * stepAngle + 180.0};
    }

    if (prepPreparePairCluster(part, run.params, run.services, run.geometry) != 1) {
        part.prepared = 0;
        return restore();
    }
    part.prepared = 1;
    partClusterInfo& cluster = *part.cluster;
    const double c = run.params.prep.resolution;
    const bool exact = run.params.prep.exactDistance != 0;
    const bool holeMaps = run.params.partInPartMaps != 0;
    cluster.columnStepCells = static_cast<std::int16_t>(gridCellSteps(cluster.columnStep, c, exact, holeMaps));
    cluster.rowStepCells = static_cast<std::int16_t>(gridCellSteps(cluster.rowStep, c, exact, holeMaps));
    gridQuantitiesAsClusters(part);
    return 1;
}

int runPrepareGridPart(partToBeNested& part, double stepAngle, gridPrepRun& run, bool zeroOffsetAllowed)
{
    const int mirror = part.type.mirrorOption;
    const std::string name(mirror == 1 || mirror == 2 ? part.parentView() : part.nameView());
    gridMakeSelfCluster(part, name);

    nestEngine& engine = nestCurrentEngine();
    engine.dwgOwnerKind = objectKindPart;
    engine.currentPartName = name;
    const std::array<nestArg, 1> args{nestArg(name)};
    if (!cmapProgressGoesOn(engine.messages.format(progressAnalysingForGrid, args))) return 1;

    const cmapPrepParams& prep = run.params.prep;
    nestDrawing drawing(100, 15000);
    // The fetch reports its own failure.
    if (!run.services.fetchDrawing(name, drawing)) return 0;
    if (mirror != 0) {
        nestDrawing mirrored(100, 15000);
        run.services.mirrorDrawing(drawing, mirrored);
        drawing = std::move(mirrored);
    }
    cmapAnalysisPart analysed = cmapAnalysisPartOf(part);
    run.services.takeDrawingFlags(drawing, analysed);

    double distance = 0.0;
    int flag = 1;
    gridPartOffset(part, drawing, prep, zeroOffsetAllowed, distance, flag);
    nestDrawing offset(100, 15000);
    if (prep.partDistanceType == 1) {
        const double lead = part.leadInOffsetFlag ? part.leadInOffsetDistance : -1.0;
        if (!cmapPreOffsetDrawing(drawing, prep.clearance / 2.0, distance, lead, run.geometry)) return 0;
        distance = 0.0;
        flag = 1;
    } else if (part.leadInOffsetFlag == 1) {
        for (int p = 0; p < drawing.count; ++p)
            if (nestPartProfile* profile = drawing.at(p);
                profile && (profile->kind == profileLeads || profile->kind == profileAngleLeads))
                profile->offset = part.leadInOffsetDistance;
    }
    if (!run.geometry.offsetPartDrawing(drawing, distance, flag, offset) || offset.count == 0) return 0;

    gridCircle circle;
    if (dwgIsCirclePair(drawing, offset, circle) && run.params.partInPartMaps == 0)
        return gridCirclePattern(part, run.params, run.circleGridType, drawing, offset, circle, run.geometry,
                                 run.steps);
    // The pair search reads the member's own drawing, so a mirror twin is nested as single copies.
    const bool single =
        part.angles.size() == 1 || std::fabs(stepAngle - 360.0) <= 1e-6 || mirror != 0 || nearlyRectangular(drawing);
    if (single || gridChoosePairing(part, stepAngle, run) == 0)
        return partPrepareOffsetProfiles(part, drawing, stepAngle, distance, flag, run.params, run.geometry,
                                         run.steps) == 1
                   ? part.prepared
                   : 0;
    return 1;
}

} // namespace zorafit
