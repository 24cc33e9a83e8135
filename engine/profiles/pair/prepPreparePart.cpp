#include "engine/profiles/pair/prepPreparePart.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/geometry/pair/segPairRelation.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/pair/cluPairOffsets.h"
#include "engine/profiles/pair/pairClusterSteps.h"
#include "engine/profiles/pair/prepOverlapPair.h"
#include "engine/profiles/pair/prepPairCommonCut.h"
#include "engine/profiles/pair/prepPairCommonEdges.h"
#include "engine/profiles/pair/prepPairCutTrials.h"
#include "engine/profiles/pair/prepPairGridKind.h"
#include "engine/profiles/pair/prepPairSearch.h"
#include "engine/profiles/pair/prepTryPairPlacement.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "engine/profiles/prep/prepClusterDrawing.h"

namespace zorafit {

namespace {

// One copy's map at its angle; its margins and base position go to placement index.
bool copyMap(partToBeNested& part, const cmapPrepParams& run, int index, double angle, const nestDrawing& drawing,
             const nestDrawing& offset, cmapPrepGeometry& geometry, angularCmap& record)
{
    return prepTurnedCopyMap(part, run, index, angle, drawing, offset, geometry, record) != 0 && record.cmap;
}

// The run's values for the searches on the maps.
cmapPairParams searchParams(double cellSize)
{
    const nestParameters& run = nestParams();
    cmapPairParams search;
    search.cellSize = cellSize;
    search.hvCutOff = run.HVPairCutOffPercentValue;
    search.overlapCutOff = run.OverlapPairCutOffPercentValue;
    search.jumpStep = run.OverlapPairJumpStep;
    return search;
}

// The values of the stacked and side-by-side searches.
prepPairSearchValues alignedValues(const cmapPrepParams& run, double pairArea, double cutOff, bool sameOrientation)
{
    prepPairSearchValues values;
    values.cellSize = run.resolution;
    values.pairArea = pairArea;
    values.cutOff = cutOff;
    values.sameOrientation = sameOrientation;
    return values;
}

// The kind's search on the two maps: the kind built, or 0 without a pair. orders are the
// worth-pairing test's trials; the given kind searches its own shifts.
int searchPair(int kind, partClusterInfo& cluster, const cmapPrepParams& run, const cellMap& first,
               const cellMap& second, double pairArea, bool sameOrientation, bool givenKind,
               const prepPairOrders& orders, prepPairPlacement& placement)
{
    const double cutOff = cluster.cutoffUtil > 0.0 ? cluster.cutoffUtil : 0.0;
    if (kind == 7) {
        prepOverlapPairValues values;
        values.search = searchParams(run.resolution);
        values.pairArea = pairArea;
        values.cutOff = cutOff;
        values.materialCutOff = nestParams().Part_Material_Util_CutOff;
        values.differenceCutOff = nestParams().Overlap_HV_Util_Diff_CutOffPercent;
        values.searchShifts = givenKind;
        values.sameOrientation = sameOrientation;
        return prepOverlapPair(first, second, values, orders, placement) ? 7 : 0;
    }
    const prepPairSearchValues values = alignedValues(run, pairArea, cutOff, sameOrientation);
    int pitch = 0;
    int built = prepPairSearch(kind, first, second, values, orders, placement, &pitch);
    if (built == 12) cluster.interlockColumnStep = static_cast<std::int16_t>(pitch);
    return built;
}

// What the worth-pairing test reads of the member's drawing.
prepPairShape shapeOf(const partToBeNested& part, const nestDrawing& drawing, cmapPrepGeometry& geometry,
                      bool sameOrientation)
{
    prepPairShape shape;
    shape.hasPunchProfiles = part.hasPunchProfiles;
    shape.sameOrientation = sameOrientation;
    const nestPartProfile* outer = drawing.count > 0 ? drawing.at(0) : nullptr;
    if (!outer) return shape;
    double box[4] = {0, 0, 0, 0};
    cmapProfileBox(*outer, box);
    Dpoint2 centre = geometry.profileCentroid(*outer);
    shape.centredCentroid =
        std::fabs(centre.x - (box[0] + box[2]) / 2.0) <= 1e-4 && std::fabs(centre.y - (box[1] + box[3]) / 2.0) <= 1e-4;
    double area = 0.0;
    for (int p = 0; p < drawing.count; ++p) {
        const nestPartProfile* profile = drawing.at(p);
        if (profile && profile->kind == profileBoundary && profile->entities)
            area += std::fabs(geomProfileArea(*profile->entities, 0));
    }
    double whole[4] = {0, 0, 0, 0};
    cmapProfilesBox(drawing, whole);
    double boxArea = (whole[2] - whole[0]) * (whole[3] - whole[1]);
    shape.fillPercent = boxArea > 0.0 ? area * 100.0 / boxArea : 0.0;
    return shape;
}

// Both copies of the member at element 0's placements, the second's profiles in a group of
// their own; null when they do not fit one drawing.
std::unique_ptr<nestDrawing> pairDrawingOf(const nestDrawing& member, const clusterElement& element)
{
    std::unique_ptr<nestDrawing> pair;
    for (int i = 0; i < 2; ++i) {
        const clusterElementPosn& at = element.positions[static_cast<std::size_t>(i)];
        std::unique_ptr<nestDrawing> copy = cmapPlacedCopy(member, at.angle, at.x, at.y, i + 1);
        profileListClearGroups(*copy);
        if (!pair) pair = std::move(copy);
        else if (!prepMergeDrawings(*pair, *copy)) return nullptr;
    }
    return pair;
}

// The pair drawing grown as its blocks are: by nothing with part-distance type 1, else by the
// member's offset.
bool grownPair(const partToBeNested& part, const cmapPrepParams& run, const nestDrawing& pair,
               cmapPrepGeometry& geometry, nestDrawing& grown)
{
    double distance = 0.0;
    int flag = 1;
    prepMemberOffset(part, run, pair, distance, flag);
    if (run.partDistanceType == 1) distance = 0.0;
    return geometry.offsetPartDrawing(pair, distance, flag, grown) && grown.count > 0;
}

// In a common-edge run a pair of a part cut on its common edges keeps the common edges between
// its copies at their final placements, which lie one cutting gap apart where their grown
// outlines were closed up; any other pair keeps none.
void keepPairEdges(partToBeNested& part, const cmapPrepParams& run, const nestDrawing& drawing)
{
    partClusterInfo& cluster = *part.cluster;
    const clusterElement* element = cluster.members.find(0);
    if (run.commonEdge == 0 || part.commonEdge != 1 || !element) return;
    double distance = 0.0;
    int flag = 1;
    prepMemberOffset(part, run, drawing, distance, flag);
    prepPairCommonEdges(drawing, *element, 2.0 * distance, nestParams().MinComnEdgeLength, cluster.commonEdges);
}

bool quarterStep(double step)
{
    for (double q : {90.0, 180.0, 270.0, 360.0})
        if (std::fabs(step - q) <= 1e-6) return true;
    return false;
}

// A grid part's pair block: the best pair angle when the part may turn other than by quarter
// turns, else the steps at the pair's own angle; the cluster keeps the steps and the block's box.
// false when the offset or the steps fail.
bool measureBlock(partToBeNested& part, const cmapPrepParams& run, const nestDrawing& pair, bool bestAngle,
                  cmapPrepGeometry& geometry, pairClusterSteps& steps)
{
    nestDrawing grown(100, 15000);
    if (!grownPair(part, run, pair, geometry, grown)) return false;
    if (bestAngle && (!part.angles.empty() || !quarterStep(part.stepAngle)) &&
        cluFindBestPairAngle(part, pair, run, geometry, steps) == 1)
        return true;
    double x = 0.0, y = 0.0;
    if (!cluComputePairOffsets(part, run, pair, grown, steps, x, y)) return false;
    double box[4] = {0, 0, 0, 0};
    cmapProfilesBox(grown, box);
    partClusterInfo& cluster = *part.cluster;
    cluster.columnStep = x;
    cluster.rowStep = y;
    cluster.blockWidth = box[2] - box[0];
    cluster.blockHeight = box[3] - box[1];
    return true;
}

// Whether each copy's leads keep the gap to its twin: every grown lead on its own neither crosses
// the twin's grown outline, leads included, nor lies in its material (a hole of the twin may hold
// it). The placement takes the pair as one outline and never tests inside it.
bool leadsClearOfTwin(const nestDrawing& drawing, const nestDrawing& grown, const clusterElement& element)
{
    std::vector<int> leads;
    for (int p = 0; p < grown.count; ++p) {
        const nestPartProfile* profile = grown.at(p);
        if (!profile || profile->sourceIndex < 0 || profile->sourceIndex >= drawing.count) continue;
        const nestPartProfile* source = drawing.at(profile->sourceIndex);
        if (source && (source->kind == profileLeads || source->kind == profileAngleLeads)) leads.push_back(p);
    }
    if (leads.empty() || element.positionCount() < 2) return true;
    std::array<std::unique_ptr<nestDrawing>, 2> copies;
    std::array<segOutline, 2> outlines;
    for (std::size_t i = 0; i < 2; ++i) {
        const clusterElementPosn& at = element.positions[i];
        copies[i] = cmapPlacedCopy(grown, at.angle, at.x, at.y, 0);
        segOutlinePrepare(*copies[i], outlines[i]);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const segOutline& twin = outlines[1 - i];
        for (int p : leads) {
            const nestPartProfile& slot = *copies[i]->at(p);
            nestDrawing lone(1, 1);
            nestPartProfile alone = dwgProfileSevenValues(slot);
            if (slot.entities)
                alone.entities = dwgCopyEntities(*slot.entities, slot.entities->pageSize(), slot.entities->capacity());
            lone.append(std::move(alone));
            segOutline lead;
            segOutlinePrepare(lone, lead);
            int code = segRelationApart;
            segRelationOverlapOf(lead.view(), lead.box, twin.view(), twin.box, code);
            if (code == segRelationOverlap) return false;
        }
    }
    return true;
}

// A kind-7 pair arranged without its leads whose leads came into the twin: it is arranged again
// with them.
constexpr int leadsRefused = -1;

int preparePair(partToBeNested& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                cmapPrepGeometry& geometry, bool sameOrientation, int useGivenKind, int grouping,
                std::optional<std::array<double, 2>> copyAngles, bool splitLeads)
{
    clusterElement* element = prepOnlyElement(part);
    if (!element) return 0;
    const std::string member(element->nameView());
    const cmapPrepParams& run = params.prep;
    const double c = run.resolution;
    // The pair is punched as its member is.
    const nestPartList* list = nestPartListOf(nestCurrentEngine());
    const int listed = list ? list->findNoCase(member) : -1;
    part.commonPunchKind = listed >= 0 ? list->at(listed)->commonPunchKind : 0;

    part.cluster->commonEdges.items.clear(); // a pair's edges are those of its last preparation
    nestDrawing drawing(100, 15000), offset(100, 15000);
    int leadsTaken = 0;
    if (!prepMemberOutlines(part, member, run, services, geometry, drawing, offset, splitLeads, &leadsTaken)) return 0;
    // The pair's drawing and files hold the leads again.
    nestDrawing whole(100, 15000), wholeGrown(100, 15000);
    const bool split = leadsTaken > 0;
    if (split && !prepMemberOutlines(part, member, run, services, geometry, whole, wholeGrown)) return 0;
    const nestDrawing& withLeads = split ? whole : drawing;
    const double pairArea = 2.0 * services.netArea(offset);

    bool choose = useGivenKind == 0;
    int kind = part.cluster->kind == 11 ? 7 : part.cluster->kind;
    if (sameOrientation) kind = 3;
    if (choose && part.fitType == 3 && part.cluster->kind == 11 && grouping) choose = false;
    if (!choose && kind != 1 && kind != 2 && kind != 3 && kind != 7 && kind != 10 && kind != 12) return 0;
    const double first = copyAngles ? (*copyAngles)[0] : 0.0;
    double second = sameOrientation || std::fabs(part.stepAngle - 360.0) <= 1e-6 ? 0.0 : 180.0;
    if (copyAngles) second = (*copyAngles)[1];

    angularCmap maps[2];
    if (!copyMap(part, run, 0, first, drawing, offset, geometry, maps[0])) return 0;
    element = part.cluster->members.at(0); // the record builder may have made room for the placements
    if (sameOrientation) {
        angularCmapCopy(maps[0], maps[1]);
        element->positions.resize(2);
        element->positions[1] = element->positions[0];
    } else if (!copyMap(part, run, 1, second, drawing, offset, geometry, maps[1])) {
        return 0;
    }
    element = part.cluster->members.at(0);
    // Every pass starts from the copies' own margins and base positions.
    const clusterElementPosn base[2] = {element->positions[0], element->positions[1]};

    prepPairOrders orders;
    int count = 1;
    if (choose) {
        const double cutOff = part.cluster->cutoffUtil > 0.0 ? part.cluster->cutoffUtil : 0.0;
        count = prepPairKindCount(*maps[0].cmap, *maps[1].cmap, shapeOf(part, drawing, geometry, sameOrientation), c,
                                  pairArea, cutOff, orders);
        if (sameOrientation && count > 0) count = 1;
        if (count == 0) return 0;
    }

    pairClusterSteps steps(run, &geometry);
    std::array<prepPairKindResult, 4> results{};
    std::array<partClusterInfo, 4> records;
    bool found = false;
    for (int k = 0; k < count; ++k) {
        const int passKind = choose ? prepChoiceKinds[static_cast<std::size_t>(k)] : kind;
        partClusterInfo& cluster = *part.cluster;
        element = cluster.members.at(0);
        element->positions.resize(2);
        element->positions[0] = base[0];
        element->positions[1] = base[1];
        cluster.commonEdges.items.clear(); // each kind's pair keeps its own edges

        if (passKind == 10) {
            prepPairGridResult grid =
                prepPairGridKind(part, params, drawing, offset, first, second, !choose, grouping != 0, geometry, steps);
            if (grid == prepPairGridResult::single) return 1;
            // After earlier kinds a kind 10 without a grid stays in the choice with its huge steps.
            if (grid == prepPairGridResult::none && !found) return 0;
            found = true;
            part.cluster->kind = 10;
            if (grid == prepPairGridResult::pair) keepPairEdges(part, run, drawing);
            if (!choose) return part.prepared;
        } else {
            prepPairPlacement placement;
            int built = searchPair(passKind, cluster, run, *maps[0].cmap, *maps[1].cmap, pairArea, sameOrientation,
                                   !choose, orders, placement);
            if (built == 0) return 0;
            found = true;
            cluster.kind = built;
            // Each copy from its base position, the searched one moved by the shift, then raised by
            // its margins so that the offset outlines start at the pair's origin; a cluster that
            // prefers common edges has a stacked or side-by-side pair placed by the common-cut
            // trial, others are closed up onto their common cut.
            prepPairCutPass trial;
            for (int i = 0; i < 2; ++i) {
                clusterElementPosn& at = element->positions[static_cast<std::size_t>(i)];
                trial.x[i] = at.translateX;
                trial.y[i] = at.translateY;
                if (i == placement.moved) {
                    trial.x[i] += placement.columnShift * c;
                    trial.y[i] += placement.rowShift * c;
                }
            }
            trial.utilisation = placement.utilisation;
            trial.ratio = placement.ratio;
            int placed = 0;
            int arrangement = placement.arrangement;
            if (cluster.preferCommonEdge == 1 && built >= 1 && built <= 3) {
                pairCommonCutFinder cuts;
                const double cutOff = cluster.cutoffUtil > 0.0 ? cluster.cutoffUtil : 0.0;
                placed = prepPairCutTrials(built, part, run, offset, *maps[0].cmap, *maps[1].cmap,
                                           alignedValues(run, pairArea, cutOff, sameOrientation), orders, base, cuts,
                                           trial, arrangement)
                             ? 1
                             : 0;
            }
            for (int i = 0; i < 2; ++i) {
                clusterElementPosn& at = element->positions[static_cast<std::size_t>(i)];
                at.x = trial.x[i] + (placed ? 0.0 : at.marginX);
                at.y = trial.y[i] + (placed ? 0.0 : at.marginY);
            }
            if (!placed) prepPairCommonCut(part, run, offset, built, arrangement, steps);
            if (split && !leadsClearOfTwin(whole, wholeGrown, *element)) return leadsRefused;
            keepPairEdges(part, run, withLeads);
            std::unique_ptr<nestDrawing> pair = pairDrawingOf(withLeads, *element);
            if (!choose) {
                // A grid part takes its pair block before the work files; its failure fails the
                // preparation but the files are still written.
                bool measured = part.fitType != 3 || (pair && measureBlock(part, run, *pair, true, geometry, steps));
                // An overlapping pair nested with common punch has punch profiles of its own.
                if (built == 7 && run.partDistanceType == 1) part.hasPunchProfiles = 1;
                part.prepared = prepPreparePairCluster(part, params, services, geometry, false);
                return measured ? part.prepared : 0;
            }
            if (!pair || !measureBlock(part, run, *pair, false, geometry, steps)) {
                part.cluster->columnStep = part.cluster->rowStep = 0.0; // no block: out of the choice
            }
        }
        const partClusterInfo& now = *part.cluster;
        prepPairKindResult& r = results[static_cast<std::size_t>(k)];
        r.kind = now.kind;
        r.columnStep = now.columnStep;
        r.rowStep = now.rowStep;
        r.blockArea = now.columnStep * now.rowStep;
        r.blockWidth = now.blockWidth;
        r.blockHeight = now.blockHeight;
        records[static_cast<std::size_t>(k)] = now;
    }

    // The kind with the smallest block stays, with its placements and steps.
    int winner = prepChoosePairKind(results);
    if (winner < 0) return 0;
    *part.cluster = records[static_cast<std::size_t>(winner)];
    return 1;
}

} // namespace

int prepPreparePart(partToBeNested& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                    cmapPrepGeometry& geometry, bool sameOrientation, int useGivenKind, int grouping,
                    std::optional<std::array<double, 2>> copyAngles)
{
    // An overlapping pair is arranged on its outlines without their leads, which are checked
    // against the twin after; with part-distance type 1 the leads are banded into the outline.
    const bool split = useGivenKind == 1 && !sameOrientation && part.cluster && part.cluster->kind == 7 &&
                       params.prep.partDistanceType != 1;
    if (split) {
        int result =
            preparePair(part, params, services, geometry, sameOrientation, useGivenKind, grouping, copyAngles, true);
        if (result != leadsRefused) return result;
    }
    return preparePair(part, params, services, geometry, sameOrientation, useGivenKind, grouping, copyAngles, false);
}

} // namespace zorafit
