/*
 * Turns parts made of several copies into work files for nesting: it fetches a member's drawing,
 * grows it, places the copies, merges them into one drawing and writes that drawing's maps. Pairs
 * and single elements reach prepBuildPartCellMaps with placements already in cluster element 0,
 * recorded pair clusters are merged from their stored positions, and grids repeat a member or a
 * pair at computed pitches. Cluster element 0 is the shared state: margins, translations, angles
 * and positions are written there by one step and read by the next, so the order of the calls
 * matters.
 */
#include "engine/profiles/prep/prepPartCellMaps.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"
#include "engine/base/nestParameters.h"
#include "engine/profiles/parts/gridClusterQuantities.h"
#include "engine/profiles/prep/cluGridCluster.h"
#include "engine/profiles/prep/cmapEngineServices.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/prep/dwgPartUtilities.h"
#include "engine/profiles/prep/partPreRotation.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/prep/prepClusterDrawing.h"
#include "engine/profiles/prep/prepCommonCutOffset.h"

namespace zorafit {

namespace {

// The common-cut maps' offset: half the cutter for a grid part cut on its common edge (its copies
// lie one cutter apart), else the half gap the run's other parts keep, so that a pair's copies lie
// one cutting gap apart as the sheet's other common edges do; the member's own cutter in place
// of the run's when its drawing names one.
double commonEdgeOffset(const partToBeNested& part, const cmapPrepParams& run, const nestDrawing& drawing)
{
    // Both conditions are needed. With a cutter of 2 and a clearance of 1, a grid part cut on its
    // common edge grows by 1, and any other part by 4.
    const bool halfCut = part.commonEdge == 1 && part.fitType == 3;
    return prepCommonCutOffset(prepOwnCutter(drawing, run), halfCut ? commonCutRole::halfCut : commonCutRole::ordinary,
                               run);
}

// A cluster's work files from its whole drawing: part maps, part-hole maps when asked for (with
// the hole maps' offset flag) and common-cut maps with common edge. The part maps' result.
int writeClusterWorkFiles(cmapAnalysisPart& analysed, partToBeNested& part, const nestDrawing& drawing,
                          const cmapAnalysisParams& params, cmapPrepGeometry& geometry, int holeFlag)
{
    const cmapPrepParams& run = params.prep;
    // Only this result is returned. The part-hole and common-cut maps are attempted even after a
    // failure here, and their own outcome does not reach the caller.
    int result = cmapBuildPartWorkFile(analysed.prep, drawing, run, geometry, run.partOffset, 1, 1, ".cmp", ".ext");
    if (result) cmapStoreMeasures(analysed.prep, part);
    if (params.partInPartMaps)
        cmapBuildAndCachePartMaps(analysed.prep, drawing, run, geometry, run.partOffset, 4, holeFlag, ".php", ".exp");
    if (run.commonEdge)
        cmapBuildPartWorkFile(analysed.prep, drawing, run, geometry, commonEdgeOffset(part, run, drawing), 2, 0, ".cmc",
                              ".exc");
    return result;
}

// The two copies merged into one drawing, the second's groups kept apart.
std::unique_ptr<nestDrawing> clusterOf(const nestDrawing& drawing, const clusterElementPosn* first,
                                       const clusterElementPosn* second, double x1, double y1, double x2, double y2)
{
    // Clearing the groups makes each copy a single group 0. The merge then raises the second copy
    // to group 1, so the two can be told apart however many groups the drawing itself had.
    std::unique_ptr<nestDrawing> cluster = cmapPlacedCopy(drawing, first->angle, x1, y1, 1);
    profileListClearGroups(*cluster);
    if (second) {
        std::unique_ptr<nestDrawing> other = cmapPlacedCopy(drawing, second->angle, x2, y2, 2);
        profileListClearGroups(*other);
        prepMergeDrawings(*cluster, *other);
    }
    return cluster;
}

} // namespace

// Places one or two copies from element 0's translations and margins, with the shifts given in map
// cells, and merges the plain and the grown drawings the same way. It then stores the block's
// measures and writes the files if asked. The return value is 1 even when the files fail; that
// outcome is kept in part.prepared.
int prepBuildPartCellMaps(partToBeNested& part, const cmapAnalysisParams& params, const nestDrawing& drawing,
                          const nestDrawing& offsetDrawing, int rowShift, int columnShift, int columnStep, int rowStep,
                          int writeFiles, cmapPrepGeometry& geometry, prepPairSteps& steps)
{
    if (!part.cluster) part.cluster = std::make_unique<partClusterInfo>();
    partClusterInfo& cluster = *part.cluster;
    clusterElement* element = cluster.members.at(0);
    if (!element) return 1;
    if (element->positions.empty()) element->positions.resize(1);
    const double c = params.prep.resolution;
    bool pair = element->positionCount() >= 2;
    clusterElementPosn& first = element->positions[0];
    clusterElementPosn* second = pair ? &element->positions[1] : nullptr;
    // Translation plus margin puts the grown outline's minimum at 0: -10 and 2 give -8. For the
    // second copy, a shift of 12 cells at a resolution of 0.5 adds 6.
    double x1 = first.translateX + first.marginX, y1 = first.translateY + first.marginY;
    double x2 = 0.0, y2 = 0.0;
    if (second) {
        x2 = second->translateX + second->marginX + columnShift * c;
        y2 = second->translateY + second->marginY + rowShift * c;
    }

    // A pair cut in common: the second copy moves onto the shared cut.
    if (pair && (params.prep.exactDistance == 1 || params.prep.commonPunch == 1)) {
        std::unique_ptr<nestDrawing> a = cmapPlacedCopy(offsetDrawing, first.angle, x1, y1, 1);
        std::unique_ptr<nestDrawing> b = cmapPlacedCopy(offsetDrawing, second->angle, x2, y2, 2);
        // Only kind 2 closes the copies up along X; every other kind does so along Y. The overlap
        // is measured on the grown outlines at their searched positions, so it must come after x2
        // and y2 are set.
        int mode = part.commonPunchKind == 2 ? 1 : 2;
        double d = steps.commonCutOverlap(part, *a, *b, mode);
        if (mode == 1) x2 -= d;
        else y2 -= d;
    }

    // Both drawings are built after the overlap is taken off and from the same positions, so the
    // plain outline stays in register with the grown one.
    std::unique_ptr<nestDrawing> clusterDrawing = clusterOf(drawing, &first, second, x1, y1, x2, y2);
    std::unique_ptr<nestDrawing> offsetCluster = clusterOf(offsetDrawing, &first, second, x1, y1, x2, y2);
    first.x = x1;
    first.y = y1;
    // The margins are now part of x and y, and clearing them keeps a later reader from adding them
    // twice. Since the translation stays as it was, the margins must be set again before another
    // call.
    first.marginX = first.marginY = 0.0;
    if (second) {
        second->x = x2;
        second->y = y2;
        second->marginX = second->marginY = 0.0;
    }

    double columnLength = columnStep * c, rowLength = rowStep * c;
    bool takenOver = false;
    if (part.fitType == 3) {
        // The angle search is tried only for a part with angles of its own. If it takes over, the
        // pair offsets and the block size and steps below are skipped, and the cluster keeps the
        // values it then holds.
        if (!part.angles.empty()) takenOver = steps.findBestPairAngle(part, *clusterDrawing);
        if (!takenOver) steps.computePairOffsets(part, *clusterDrawing, *offsetCluster, columnLength, rowLength);
    }
    if (!takenOver) {
        double box[4] = {0, 0, 0, 0};
        cmapProfilesBox(*offsetCluster, box);
        cluster.blockWidth = box[2] - box[0];
        cluster.blockHeight = box[3] - box[1];
        cluster.columnStep = columnLength;
        cluster.rowStep = rowLength;
        cluster.columnStepCells = static_cast<std::int16_t>(columnStep);
        cluster.rowStepCells = static_cast<std::int16_t>(rowStep);
    }

    if (writeFiles == 1) {
        cmapAnalysisPart analysed = cmapAnalysisPartOf(part);
        // The copies stand at their own angles, so the maps turn by quarters; a block measured at
        // its best angle is mapped at that angle.
        if (!takenOver) {
            analysed.prep.orientation.stepAngle = 90.0;
            analysed.prep.orientation.ownAngles.clear();
        }
        // With part-distance type 1 the drawing comes grown: it is not grown again.
        analysed.prep.preOffset = params.prep.partDistanceType == 1 && params.prep.commonPunch == 1 ? 1 : 0;
        part.prepared = writeClusterWorkFiles(analysed, part, *clusterDrawing, params, geometry, 1);
    }
    return 1;
}

// Prepares a single element as a cluster of one. The margins are measured on the turned drawing
// and its growth, stored in the one placement, and handed on with zero shifts and steps. Earlier
// placements of element 0 are discarded.
int partPrepareOffsetProfiles(partToBeNested& part, const nestDrawing& drawing, double stepAngle, double offsetDistance,
                              int offsetFlag, const cmapAnalysisParams& params, cmapPrepGeometry& geometry,
                              prepPairSteps& steps)
{
    (void)stepAngle; // a single element is mapped in quarter turns
    if (!part.cluster) part.cluster = std::make_unique<partClusterInfo>();
    clusterElement* element = part.cluster->members.at(0);
    if (!element) return 0;
    element->positions.assign(1, clusterElementPosn{});
    part.cluster->kind = clusterKindUser;

    double angle = 0.0;
    // With several angles the search decides, and the first angle is used if it finds none; with
    // one angle that angle is used, and with none 0.
    if (part.angles.size() > 1) {
        if (!steps.choosePairAngle(part, drawing, angle)) angle = part.angles.front();
    } else if (part.angles.size() == 1) {
        angle = part.angles.front();
    }

    const cmapPrepParams& run = params.prep;
    if (run.commonEdge)
        offsetDistance = prepCommonCutOffset(
            prepOwnCutter(drawing, run), part.commonEdge == 1 ? commonCutRole::halfCut : commonCutRole::gridPart, run);
    // Comes after the common-edge rule so that it wins: with this distance type the growth is 0
    // even for common edges.
    if (run.partDistanceType == 1) offsetDistance = 0.0;

    std::unique_ptr<nestDrawing> turned = cmapRotateDrawing(drawing, angle);
    nestDrawing turnedOffset(drawing.pageSize(), drawing.capacity());
    if (!geometry.offsetPartDrawing(*turned, offsetDistance, offsetFlag, turnedOffset)) return 0;
    dwgDropDegenerateEntities(turnedOffset);
    double d[4] = {0, 0, 0, 0}, e[4] = {0, 0, 0, 0};
    cmapProfilesBox(*turned, d);
    cmapProfilesBox(turnedOffset, e);
    clusterElementPosn& placement = element->positions[0];
    // A drawing minimum of 0 and a grown minimum of -2 give a margin of 2.
    placement.marginX = d[0] - e[0];
    placement.marginY = d[1] - e[1];
    placement.x = placement.y = 0.0;
    placement.angle = angle;

    // The drawing is grown again unturned, because prepBuildPartCellMaps turns its inputs by the
    // placement's angle. Passing the turned drawings would apply the angle twice.
    nestDrawing offset(drawing.pageSize(), drawing.capacity());
    if (!geometry.offsetPartDrawing(drawing, offsetDistance, offsetFlag, offset) || offset.count == 0) return 0;
    dwgDropDegenerateEntities(offset);
    return prepBuildPartCellMaps(part, params, drawing, offset, 0, 0, 0, 0, 1, geometry, steps);
}

// Merges the placements already stored in the cluster into one drawing and writes its work files.
// Nothing is written when the cluster has no placement, the member cannot be fetched, or the
// copies do not fit one drawing.
int prepPreparePairCluster(partToBeNested& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                           cmapPrepGeometry& geometry, bool quarterTurns)
{
    if (!part.cluster) return 0;
    partClusterInfo& cluster = *part.cluster;
    const clusterElement* element = cluster.members.find(0);
    if (!element || element->positionCount() == 0) return 0;
    std::string member(element->nameView());
    nestDrawing drawing(100, 15000);
    // The fetch reports its own failure.
    if (!prepMemberDrawing(part, member, services, drawing)) return 0;

    bool pairKind = cluster.kind == 10;
    // A cluster of the pair kind uses at most its first two placements; other kinds use all of
    // them.
    int copies = pairKind ? std::min(element->positionCount(), 2) : element->positionCount();
    std::unique_ptr<nestDrawing> merged;
    for (int i = 0; i < copies; ++i) {
        const clusterElementPosn& at = element->positions[static_cast<std::size_t>(i)];
        std::unique_ptr<nestDrawing> copy = cmapPlacedCopy(drawing, at.angle, at.x, at.y, pairKind ? i + 1 : 0);
        // The member numbers are restored by index, which relies on the placed copy keeping the
        // number and order of the drawing's profiles.
        if (!pairKind)
            for (int p = 0; p < copy->count; ++p) copy->at(p)->memberNo = drawing.at(p)->memberNo;
        if (!merged) merged = std::move(copy);
        else if (!prepMergeDrawings(*merged, *copy)) return 0;
    }

    // A local copy, so switching on common punch below does not alter the caller's parameters. The
    // call to prmSetCommonPunchFlag does reach beyond this function.
    cmapAnalysisParams run = params;
    cmapAnalysisPart analysed = cmapAnalysisPartOf(part);
    if (run.prep.partDistanceType == 1) {
        // Grown as the single copies are, so the files keep the distances the trials kept.
        double distance = 0.0;
        int flag = 1;
        prepMemberOffset(part, run.prep, drawing, distance, flag);
        double lead = part.leadInOffsetFlag ? part.leadInOffsetDistance : -1.0;
        if (!cmapPreOffsetDrawing(*merged, run.prep.clearance / 2.0, distance, lead, geometry)) return 0;
        part.commonPunch = 1;
        cluster.commonPunchRequest = 1;
        analysed.prep.commonPunchFlag = 1;
        analysed.prep.preOffset = 1;
        run.prep.commonPunch = 1;
        prmSetCommonPunchFlag(1);
    }
    if (quarterTurns) {
        analysed.prep.orientation.stepAngle = 90.0;
        analysed.prep.orientation.ownAngles.clear();
    }
    // Common punch is asked first, so with both modes on the common-edge test is not reached. The
    // growth step above may just have switched common punch on, which is why this is evaluated
    // after it.
    bool plain = run.prep.commonPunch
                     ? (part.commonPunch == 1 || cluster.commonPunchRequest == 1) && part.hasPunchProfiles == 1
                     : run.prep.commonEdge && part.commonEdge == 1;
    int result = writeClusterWorkFiles(analysed, part, *merged, run, geometry, plain ? 0 : 1);
    part.quarterTurnFlag = analysed.prep.quarterTurnFlag;
    return result;
}

// Reports its own message before returning null, so callers need only stop. A part without a
// cluster counts as having no elements.
clusterElement* prepOnlyElement(partToBeNested& part)
{
    const std::string name(part.nameView());
    int elements = part.cluster ? part.cluster->memberCount : 0;
    if (elements > 1) {
        nestReportMessage(nestMsgClusterTooManyElements, nestSeverity::error, nestOutput::shown, name, name);
        return nullptr;
    }
    clusterElement* element = elements == 1 ? part.cluster->members.at(0) : nullptr;
    if (!element) nestReportMessage(nestMsgClusterEmpty, nestSeverity::error, nestOutput::shown, name);
    return element;
}

// Chooses how far a member is grown and whether its outlines keep their own distances. Common
// punch is decided before common edge, and with neither the run's part offset applies. For an
// ordinary part under common edge, a first profile offset of 3 and a clearance of 1 give an own
// cutter of 2.5, so the distance is 4.75 and the flag 0.
void prepMemberOffset(const partToBeNested& part, const cmapPrepParams& run, const nestDrawing& drawing,
                      double& distance, int& flag)
{
    distance = run.partOffset;
    flag = 1;
    if (run.commonPunch) {
        // Only a part whose own punch profiles make its outline is left as drawn.
        bool own = (part.commonPunch == 1 || (part.cluster && part.cluster->commonPunchRequest == 1)) &&
                   part.hasPunchProfiles == 1;
        if (own) distance = 0.0;
        flag = own ? 0 : 1;
    } else if (run.commonEdge) {
        // A pair cut on its common edges keeps the run's other parts' half gap, so that its copies
        // lie one cutting gap apart as they lie from their neighbours.
        const commonCutRole role = part.fitType != 3      ? commonCutRole::ordinary
                                   : part.commonEdge == 1 ? commonCutRole::halfCut
                                                          : commonCutRole::gridPart;
        distance = prepCommonCutOffset(prepOwnCutter(drawing, run), role, run);
        flag = prepCommonCutOffsetFlag(role);
    }
}

bool prepMemberDrawing(const partToBeNested& part, const std::string& member, cmapAnalysisServices& services,
                       nestDrawing& drawing, bool splitLeads, int* leadsTaken)
{
    if (!services.fetchDrawing(member, drawing)) return false;
    // Mirror options 0 and 4 leave the drawing as fetched. Mirroring comes before the
    // pre-rotation, and swapping the two would generally give a different orientation.
    if (part.type.mirrorOption != 0 && part.type.mirrorOption != 4) {
        nestDrawing mirror(drawing.pageSize(), drawing.capacity());
        services.mirrorDrawing(drawing, mirror);
        drawing = std::move(mirror);
    }
    // A grid part pre-rotated before its pattern is made is paired from the drawing as turned.
    if (part.preRotationAngle != 0.0) partTurnByPreRotation(drawing, part.preRotationAngle);
    if (splitLeads) {
        // The count is handed out before the empty test, so a drawing made only of leads returns
        // false with its count set. Without splitLeads the count is left untouched.
        const int taken = profileListRemoveLeads(drawing);
        if (leadsTaken) *leadsTaken = taken;
        if (drawing.count == 0) return false;
    }
    // This record ends with the function. A caller that wants the flags in its own record must
    // take them again, as prepPrepareGridCluster does.
    cmapAnalysisPart analysed = cmapAnalysisPartOf(part);
    services.takeDrawingFlags(drawing, analysed);
    return true;
}

bool prepMemberOutlines(const partToBeNested& part, const std::string& member, const cmapPrepParams& run,
                        cmapAnalysisServices& services, cmapPrepGeometry& geometry, nestDrawing& drawing,
                        nestDrawing& offset, bool splitLeads, int* leadsTaken)
{
    if (!prepMemberDrawing(part, member, services, drawing, splitLeads, leadsTaken)) return false;
    double distance = 0.0;
    int flag = 1;
    prepMemberOffset(part, run, drawing, distance, flag);
    const double lead = part.leadInOffsetFlag == 1 ? part.leadInOffsetDistance : -1.0;
    bool grown = false;
    if (run.partDistanceType == 1) {
        // Distances are kept between grown outlines: the copies' maps come from the outline the
        // drawing is grown to, as the single copies' do.
        std::unique_ptr<nestDrawing> banded = cmapCopyDrawing(drawing);
        // Works on a copy so that the caller's drawing does not receive the growth. The second
        // offset uses distance 0, since the distance has already been applied.
        if (!banded || !cmapPreOffsetDrawing(*banded, run.clearance / 2.0, distance, lead, geometry)) return false;
        grown = geometry.offsetPartDrawing(*banded, 0.0, 1, offset);
    } else {
        // Must follow prepMemberOffset, which reads the first profile's offset. Unlike the branch
        // above, this one changes the caller's drawing.
        if (lead >= -1e-4)
            for (int p = 0; p < drawing.count; ++p) {
                nestPartProfile* profile = drawing.at(p);
                if (profile && (profile->kind == profileLeads || profile->kind == profileAngleLeads))
                    profile->offset = lead;
            }
        grown = geometry.offsetPartDrawing(drawing, distance, flag, offset);
    }
    // A growth without any profile counts as a failure.
    if (!grown || offset.count == 0) return false;
    dwgDropDegenerateEntities(offset);
    return true;
}

int prepTurnedCopyMap(partToBeNested& part, const cmapPrepParams& run, int index, double angle,
                      const nestDrawing& drawing, const nestDrawing& offset, cmapPrepGeometry& geometry,
                      angularCmap& record)
{
    // Both drawings turn by the same angle about the same point, so the margins taken from their
    // boxes stay meaningful.
    std::unique_ptr<nestDrawing> turned = cmapRotateDrawing(drawing, angle);
    std::unique_ptr<nestDrawing> turnedOffset = cmapRotateDrawing(offset, angle);
    double e[4] = {0, 0, 0, 0};
    cmapProfilesBox(*turnedOffset, e);
    Dpoint2 centre = turned->count > 0 && turned->at(0) ? geometry.profileCentroid(*turned->at(0)) : Dpoint2{};
    // The reference point is the first profile's centroid measured from the grown box's minimum: a
    // centre at 10 and a minimum of -2 give 12.
    return prepBuildCopyMapRecord(part, run, index, angle, centre.x - e[0], centre.y - e[1], *turned, *turnedOffset,
                                  record);
}

namespace {

// The first part of the list that is no grid and whose element 0 names the member, when it is a
// pair cluster of the member.
const partToBeNested* pairOfMember(const nestPartList& parts, const partToBeNested& grid, const std::string& member)
{
    for (int i = 0; i < parts.count(); ++i) {
        const partToBeNested* p = parts.at(i);
        if (!p || p == &grid || !p->cluster || p->cluster->kind == clusterKindMatrix) continue;
        const clusterElement* first = p->cluster->members.find(0);
        if (!first || !nestNamesEqualNoCase(first->nameView(), member)) continue;
        // Two placements are required because the caller reads positions 0 and 1 without a further
        // test.
        bool pair = (p->clusterFlag == 1 || clusterIsAutomaticKind(p->cluster->kind)) && first->positionCount() >= 2;
        // The search ends at the first part naming the member, whether or not that part is a pair.
        return pair ? p : nullptr;
    }
    return nullptr;
}

} // namespace

// Builds a grid from one member: it grows the member, records its two half-turn placements, swaps
// in a pair when the list has one, computes the pitches, and draws and writes the whole grid.
// Finally it rewrites the part's quantities and stores the pitches in its element.
int prepPrepareGridCluster(partToBeNested& part, const nestPartList& parts, const cmapAnalysisParams& params,
                           cmapAnalysisServices& services, cmapPrepGeometry& geometry, prepPairSteps& steps)
{
    clusterElement* element = prepOnlyElement(part);
    if (!element) return 0;
    partClusterInfo& cluster = *part.cluster;
    const std::string member(element->nameView());
    const cmapPrepParams& run = params.prep;
    const double c = run.resolution;

    nestDrawing drawing(100, 15000), offset(100, 15000);
    if (!prepMemberOutlines(part, member, run, services, geometry, drawing, offset)) return 0;
    cmapAnalysisPart analysed = cmapAnalysisPartOf(part);
    services.takeDrawingFlags(drawing, analysed);

    // The member at 0 and 180 degrees; the margins go to the grid's first two placements.
    angularCmap member0;
    for (int k = 0; k < 2; ++k) {
        angularCmap record;
        if (!prepTurnedCopyMap(part, run, k, 180.0 * k, drawing, offset, geometry, record)) return 0;
        // Only the map at 0 degrees is kept for the pitch search. The one at 180 is built for the
        // placement it stores and to stop early if it cannot be made.
        if (k == 0) member0 = std::move(record);
    }
    element = cluster.members.at(0); // the record builder may have made room for the placements
    // Placements 0 and 1 describe the copies, while placement 2 carries the column and row pitch
    // in its x and y.
    if (element->positions.size() < 3) element->positions.resize(3);

    // A pair cluster of the member makes the grid a grid of pairs.
    const partToBeNested* pairPart = pairOfMember(parts, part, member);
    std::unique_ptr<nestDrawing> pairDrawing, pairOffset;
    const nestDrawing* base = &drawing;
    const nestDrawing* baseOffset = &offset;
    angularCmap pairRecord;
    const angularCmap* searched = &member0;
    int copies = cluster.gridColumns * cluster.gridRows;
    element->kind = 2;
    if (pairPart) {
        const clusterElement& pe = *pairPart->cluster->members.find(0);
        const clusterElementPosn& a = pe.positions[0];
        const clusterElementPosn& b = pe.positions[1];
        // Local copies, so the overlap below moves the grid's second copy and leaves the pair
        // part's own placements alone.
        double x2 = b.x, y2 = b.y;
        if (run.exactDistance == 1 || run.commonPunch == 1) {
            std::unique_ptr<nestDrawing> first = cmapPlacedCopy(offset, a.angle, a.x, a.y, 1);
            std::unique_ptr<nestDrawing> second = cmapPlacedCopy(offset, b.angle, x2, y2, 2);
            int mode = pairPart->commonPunchKind == 2 ? 1 : 2;
            double d = steps.commonCutOverlap(part, *first, *second, mode);
            if (mode == 1) x2 -= d;
            else y2 -= d;
        }
        pairDrawing = clusterOf(drawing, &a, &b, a.x, a.y, x2, y2);
        pairOffset = clusterOf(offset, &a, &b, a.x, a.y, x2, y2);
        if (!cmapBuildMapRecord(*pairOffset, c, run.exactDistance, run.commonPunch, pairRecord, nullptr)) return 0;
        // The grid's cells hold the pair's two copies where the pair has them.
        for (int copy = 0; copy < 2; ++copy) {
            clusterElementPosn& at = element->positions[static_cast<std::size_t>(copy)];
            at.x = copy == 0 ? a.x : x2;
            at.y = copy == 0 ? a.y : y2;
            at.angle = copy == 0 ? a.angle : b.angle;
        }
        // From here the drawing, its growth and the searched map must all be the pair's; mixing
        // them with the single member's would give pitches for another shape.
        base = pairDrawing.get();
        baseOffset = pairOffset.get();
        searched = &pairRecord;
        element->kind = 3;
        // A grid of 4 columns and 3 rows holds 12 copies of a single member, or 24 when each cell
        // is a pair.
        copies *= 2;
    }

    double columnStep = 0.0, rowStep = 0.0;
    if (!cluComputeGridPitches(part, *baseOffset, *searched, run, steps, columnStep, rowStep)) return 0;
    nestDrawing grid(100, 15000);
    // The pitches come from the grown outline but the grid is drawn from the plain one, because
    // writeClusterWorkFiles applies the growth itself.
    if (!cluBuildGridDrawing(part, columnStep, rowStep, *base, grid)) return 0;

    int result = writeClusterWorkFiles(analysed, part, grid, params, geometry, 1);
    part.prepared = result;
    part.quarterTurnFlag = analysed.prep.quarterTurnFlag;

    // The grid counts its member's copies.
    if (const partToBeNested* m = parts.at(parts.findNoCase(member))) {
        const gridClusterCounts counts = gridClusterQuantities(part.nameView(), m->minQuantity, m->maxQuantity, copies);
        part.minQuantity = counts.minimum;
        part.maxQuantity = counts.maximum;
    }
    element->multiplicity = copies;
    element->positions[2].x = columnStep;
    element->positions[2].y = rowStep;
    double box[4] = {0, 0, 0, 0};
    cmapProfilesBox(grid, box);
    // Minus the box minimum moves the grid's lower left corner to the origin: a minimum of -3 is
    // stored as 3.
    element->baseOffset[0] = -box[0];
    element->baseOffset[1] = -box[1];
    return result;
}

} // namespace zorafit
