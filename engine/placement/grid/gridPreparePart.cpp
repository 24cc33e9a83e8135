#include "engine/placement/grid/gridPreparePart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/placement/grid/gridPairChoice.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/pair/cluPairOffsets.h"
#include "engine/profiles/pair/prepPreparePart.h"
#include "engine/profiles/prep/cmapEngineServices.h"
#include "engine/placement/grid/gridSelfCluster.h"
#include "engine/profiles/prep/prepClusterDrawing.h"
#include "engine/profiles/prep/prepCommonCutOffset.h"
#include "engine/profiles/prep/prepPartForRun.h"

namespace zorafit {

namespace {

constexpr int progressAnalysingForGrid = 6008;
constexpr int objectKindPart = 2;

// The offset the single copy or the circle is grown by, and whether own profile offsets win.
void gridPartOffset(const partToBeNested& part, const nestDrawing& drawing, const cmapPrepParams& run,
                    bool zeroOffsetAllowed, double& distance, int& flag)
{
    distance = run.partOffset;
    flag = 1;
    if (run.commonPunch && part.commonPunch == 1) {
        if (part.hasPunchProfiles == 1 || run.partDistanceType == 1) {
            distance = 0.0;
            flag = 0;
        }
    } else if (run.commonEdge) {
        const commonCutRole role = part.commonEdge == 1 ? commonCutRole::halfCut : commonCutRole::gridPart;
        distance = prepCommonCutOffset(prepOwnCutter(drawing, run), role, run);
        flag = prepCommonCutOffsetFlag(role);
    } else if (zeroOffsetAllowed && part.hasPunchProfiles == 1) {
        distance = 0.0;
        flag = 0;
    }
}

// How much of the drawing's box its first profile covers, 0 when it has none.
double boxCover(const nestDrawing& drawing)
{
    const nestPartProfile* first = drawing.count > 0 ? drawing.at(0) : nullptr;
    double box[4] = {0, 0, 0, 0};
    if (!first || !first->entities || !cmapProfilesBox(drawing, box)) return 0.0;
    const double boxArea = (box[2] - box[0]) * (box[3] - box[1]);
    return boxArea > 0.0 ? geomProfileArea(*first->entities, 0) / boxArea : 0.0;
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

// What the pair trials of one part share: the member's outlines, the record each trial starts
// from (the kind left to the search) and the first profile's area and cover.
struct pairTrials {
    explicit pairTrials(gridPrepRun& r) : run(r) {}
    gridPrepRun& run;
    nestDrawing drawing{100, 15000};
    nestDrawing offset{100, 15000};
    partClusterInfo start;
    double outerArea = 0.0;
    double cover = 0.0;
};

bool openTrials(partToBeNested& part, pairTrials& t)
{
    const clusterElement* element = part.cluster ? part.cluster->members.find(0) : nullptr;
    if (!element) return false;
    const std::string member(element->nameView());
    if (!prepMemberOutlines(part, member, t.run.params.prep, t.run.services, t.run.geometry, t.drawing, t.offset))
        return false;
    t.start = *part.cluster;
    t.start.kind = 11;
    const nestPartProfile* first = t.drawing.count > 0 ? t.drawing.at(0) : nullptr;
    t.outerArea = first && first->entities ? std::fabs(geomProfileArea(*first->entities, 0)) : 0.0;
    t.cover = boxCover(t.drawing);
    return true;
}

// One trial pair from the start record, its copies turned by angles when given (the part's angle
// list then holds them), built and measured. The part's step angle and list stay the trial's,
// whatever the pair search made of them.
bool buildTrial(partToBeNested& part, pairTrials& t, bool sameOrientation, std::optional<std::array<double, 2>> angles,
                gridPairCandidate& candidate)
{
    *part.cluster = t.start;
    part.cluster->columnStepCells = part.cluster->rowStepCells = 0;
    const double step = part.stepAngle;
    const std::vector<double> list = angles ? std::vector<double>{(*angles)[0], (*angles)[1]} : part.angles;
    part.angles = list;
    const bool built =
        prepPreparePart(part, t.run.params, t.run.services, t.run.geometry, sameOrientation, 1, 0, angles) == 1;
    part.angles = list;
    part.stepAngle = step;
    return built && measurePairBlock(part, t.drawing, t.offset, t.run, candidate);
}

double bestSameAngle(partToBeNested& part, double stepAngle, pairTrials& t, bool byCount, double& angle)
{
    const partClusterInfo entry = *part.cluster;
    const std::vector<double> list = part.angles;
    double bestArea = 1e12;
    int bestCount = 0;
    bool found = false;
    partClusterInfo saved;
    const int trials = stepAngle > 1e-6 ? static_cast<int>(std::trunc(180.0 / stepAngle)) : 0;
    for (int k = 0; k < trials; ++k) {
        const double a = k * stepAngle;
        gridPairCandidate c;
        if (!buildTrial(part, t, true, std::array<double, 2>{a, a}, c)) continue;
        const int count = gridClustersOnFrame(t.run.frame.width, t.run.frame.height, c);
        if (!gridSameAngleBetter(byCount, count, c.blockArea, bestCount, bestArea)) continue;
        bestArea = c.blockArea;
        bestCount = count;
        saved = *part.cluster;
        angle = a;
        found = true;
    }
    *part.cluster = found ? saved : entry;
    part.angles = list;
    return bestArea;
}

// The block the part's cluster holds, as a candidate.
gridPairCandidate blockOf(const partClusterInfo& cluster)
{
    gridPairCandidate c;
    c.columnStep = cluster.columnStep;
    c.rowStep = cluster.rowStep;
    c.blockWidth = cluster.blockWidth;
    c.blockHeight = cluster.blockHeight;
    c.blockArea = c.columnStep * c.rowStep;
    return c;
}

int refineAngle(partToBeNested& part, double stepAngle, pairTrials& t, int mode, bool sameOrientation, double& angle)
{
    const gridSheetFrame& frame = t.run.frame;
    const clusterElement* element = part.cluster->members.find(0);
    const int placements = element ? element->positionCount() : 0;
    if (mode == 2 &&
        !gridClustersFillQuantity(part.minQuantity, placements, frame.width, frame.height, blockOf(*part.cluster)))
        return 0;
    const partClusterInfo entry = *part.cluster;
    const std::vector<double> list = part.angles;
    const gridRefineStart from =
        gridRefineStartOf(mode, stepAngle, list.empty() ? 0.0 : list.front(), part.partInPartMethod == 1);
    double bestArea = 1e12, bestUse = 0.0;
    int bestCount = 0;
    bool found = false;
    partClusterInfo saved;
    for (int i = 0; i < 20; ++i) {
        const double a = from.angle + i * from.delta;
        gridPairCandidate c;
        if (!buildTrial(part, t, sameOrientation, std::array<double, 2>{a, sameOrientation ? a : a + 180.0}, c))
            continue;
        const int count = gridClustersOnFrame(frame.width, frame.height, c);
        const double use = gridUsedUtilisation(c, frame.width, frame.height, count, t.outerArea);
        if (!gridRefineBetter(mode, c.blockArea, bestArea, count, bestCount, use, bestUse)) continue;
        bestArea = c.blockArea;
        bestCount = count;
        bestUse = use;
        saved = *part.cluster;
        angle = a;
        found = true;
    }
    if (!found) {
        *part.cluster = entry;
        part.angles = list;
        return 0;
    }
    *part.cluster = saved;
    part.angles = {angle, sameOrientation ? angle : angle + 180.0};
    return 1;
}

// The part alone in the candidates' terms: its grown box repeated over the sheet either way
// round, two copies to a cluster, and the block two copies take.
gridSingleMeasure singleOnSheet(const pairTrials& t, const gridSheetFrame& frame)
{
    double box[4] = {0, 0, 0, 0};
    if (!cmapProfilesBox(t.offset, box)) return {};
    gridPairCandidate one;
    one.columnStep = one.blockWidth = box[2] - box[0];
    one.rowStep = one.blockHeight = box[3] - box[1];
    const int copies = std::max(gridClustersOnFrame(frame.width, frame.height, one),
                                gridClustersOnFrame(frame.height, frame.width, one));
    return {copies / 2, 2.0 * one.columnStep * one.rowStep};
}

} // namespace

double gridBestSameAnglePair(partToBeNested& part, double stepAngle, gridPrepRun& run, bool byCount, double& angle)
{
    pairTrials t(run);
    if (!openTrials(part, t)) return 1e12;
    return bestSameAngle(part, stepAngle, t, byCount, angle);
}

int gridRefinePairAngle(partToBeNested& part, double stepAngle, gridPrepRun& run, int mode, bool sameOrientation,
                        double& angle)
{
    pairTrials t(run);
    if (!openTrials(part, t)) return 0;
    return refineAngle(part, stepAngle, t, mode, sameOrientation, angle);
}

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
    run.switches = gridTwoPartSwitches(run.partsToNest, run.frame.taken, run.gridGenerationMethod);
    if (run.switches.partHoleMapsOff) run.params.partInPartMaps = 0;
    pairTrials t(run);
    if (!openTrials(part, t)) return 0;

    const bool hasList = !ownAngles.empty();
    const int r = gridCandidateCount(stepAngle, hasList);
    part.clusterFlag = 1;
    std::vector<gridPairCandidate> candidates(static_cast<std::size_t>(r));
    std::vector<partClusterInfo> records(static_cast<std::size_t>(r));
    for (int k = 0; k < r; ++k) {
        std::optional<std::array<double, 2>> angles;
        if (k >= 2) angles = std::array<double, 2>{(k - 1) * stepAngle, (k - 1) * stepAngle + 180.0};
        gridPairCandidate& candidate = candidates[static_cast<std::size_t>(k)];
        if (!buildTrial(part, t, k == 0, angles, candidate)) {
            if (k >= 1) return restore();
            continue;
        }
        records[static_cast<std::size_t>(k)] = *part.cluster;
        // A candidate's own angle list counts as the part's.
        gridCountCandidate(candidate, run.frame.width, run.frame.height, !part.angles.empty(), part.angles.size() == 2,
                           run.frame.orientationFlag);
    }
    part.angles = ownAngles;

    // A sparse part may pair best with both copies at one angle.
    const bool byCount = run.partsToNest == 2 && run.frame.rectangular;
    double sameArea = 1e12, sameAngle = 0.0;
    partClusterInfo sameRecord;
    if (!byCount && stepAngle < 90.000001 && std::fabs(stepAngle - 90.0) > 1e-6 && !hasList && t.cover <= 0.50000001) {
        sameArea = bestSameAngle(part, stepAngle, t, false, sameAngle);
        sameRecord = *part.cluster;
    }

    const int chosen = byCount ? gridChooseByCount(candidates, part.minQuantity, singleOnSheet(t, run.frame))
                               : gridChooseCandidate(candidates);
    if (chosen < 0) return restore();
    const double chosenArea = candidates[static_cast<std::size_t>(chosen)].blockArea;
    bool sameOrientation = false;
    if (byCount || chosenArea < sameArea + 1e-6) {
        if (chosenArea >= 1e12) return restore();
        *part.cluster = records[static_cast<std::size_t>(chosen)];
        sameOrientation = chosen == 0;
        if (chosen <= 1) {
            if (r > 2) part.angles.clear();
        } else {
            part.angles = {(chosen - 1) * stepAngle, (chosen - 1) * stepAngle + 180.0};
        }
    } else {
        *part.cluster = sameRecord;
        sameOrientation = true;
        part.angles = {sameAngle, sameAngle};
    }

    double refined = 0.0;
    if (before.angleRefinement == 1 && part.angles.empty())
        refineAngle(part, stepAngle, t, 1, sameOrientation, refined);
    part.cluster->angleRefinement = 0;
    if (part.partInPartMethod == 1 && part.angles.size() == 2 && run.frame.rectangular)
        refineAngle(part, stepAngle, t, 2, sameOrientation, refined);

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
    // The engine's drawing hook, as before a plain part's maps: the pre-rotation, when one is
    // installed, turns the drawing and keeps its angle in the part, so that the single copies,
    // circles and pairs below are all made from the drawing as turned. What it answers is not
    // used.
    run.services.beforeMaps(drawing);

    double distance = 0.0;
    int flag = 1;
    gridPartOffset(part, drawing, prep, zeroOffsetAllowed, distance, flag);
    nestDrawing offset(100, 15000);
    // The single copy's and the circle grid's work files; with the drawing grown beforehand they
    // are written as for the common punch, outlines and exact maps included, in place of any a
    // pair trial left under the part's name.
    cmapAnalysisParams own = run.params;
    if (prep.partDistanceType == 1) {
        const double lead = part.leadInOffsetFlag ? part.leadInOffsetDistance : -1.0;
        if (!cmapPreOffsetDrawing(drawing, prep.clearance / 2.0, distance, lead, run.geometry)) return 0;
        distance = 0.0;
        flag = 1;
        own.prep.commonPunch = 1;
        prmSetCommonPunchFlag(1);
    } else if (part.leadInOffsetFlag == 1) {
        for (int p = 0; p < drawing.count; ++p)
            if (nestPartProfile* profile = drawing.at(p);
                profile && (profile->kind == profileLeads || profile->kind == profileAngleLeads))
                profile->offset = part.leadInOffsetDistance;
    }
    if (!run.geometry.offsetPartDrawing(drawing, distance, flag, offset) || offset.count == 0) return 0;

    // Grown beforehand, the single copies and the circle grid are cut with common punch.
    auto markCommonPunch = [&] {
        if (prep.partDistanceType != 1) return;
        part.commonPunch = 1;
        part.hasPunchProfiles = 1;
        part.cluster->commonPunchRequest = 1;
    };
    gridCircle circle;
    if (dwgIsCirclePair(drawing, offset, circle) && run.params.partInPartMaps == 0) {
        markCommonPunch();
        return gridCirclePattern(part, own, run.circleGridType, drawing, offset, circle, run.geometry, run.steps);
    }
    // A cluster names its drawing, so a mirror twin's pairs would count as its parent's: a twin is
    // nested as single copies.
    const bool single =
        part.angles.size() == 1 || std::fabs(stepAngle - 360.0) <= 1e-6 || mirror != 0 || boxCover(drawing) > 0.98;
    if (single || gridChoosePairing(part, stepAngle, run) == 0) {
        markCommonPunch();
        return partPrepareOffsetProfiles(part, drawing, stepAngle, distance, flag, own, run.geometry, run.steps) == 1
                   ? part.prepared
                   : 0;
    }
    return 1;
}

} // namespace zorafit
