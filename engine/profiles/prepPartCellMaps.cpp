/*
 * Merges the copies of one member drawing into a cluster drawing and has the cell-map work files
 * written from it. Element 0's placements are the state shared by the three entry points.
 * partPrepareOffsetProfiles reduces them to a single placement with measured margins and passes on
 * to prepBuildPartCellMaps, which settles translation plus margin into x and y, sizes the block
 * and writes the files. prepPreparePairCluster fetches the drawing itself and reads x and y as
 * they stand, so these must be settled before it is called.
 */
#include "engine/profiles/prepPartCellMaps.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/api/base/nestEngine.h"
#include "engine/api/base/nestError.h"
#include "engine/api/base/nestParameters.h"
#include "engine/profiles/cmapEngineServices.h"
#include "engine/profiles/cmapRasterise.h"
#include "engine/profiles/prepClusterDrawing.h"

namespace zorafit {

namespace {

// One copy of the member: turned by the angle about the origin, moved, tagged with its member number.
std::unique_ptr<nestDrawing> placedCopy(const nestDrawing& drawing, double angle, double x, double y, int member)
{
    std::unique_ptr<nestDrawing> copy = cmapRotateDrawing(drawing, angle);
    cmapMoveDrawing(*copy, x, y);
    for (int p = 0; p < copy->count; ++p)
        if (nestPartProfile* profile = copy->at(p)) profile->memberNo = member;
    return copy;
}

// The two copies merged into one drawing, the second's groups kept apart.
std::unique_ptr<nestDrawing> clusterOf(const nestDrawing& drawing, const clusterElementPosn* first, const clusterElementPosn* second,
                                       double x1, double y1, double x2, double y2)
{
    std::unique_ptr<nestDrawing> cluster = placedCopy(drawing, first->angle, x1, y1, 1);
    profileListClearGroups(*cluster);
    if (second) {
        std::unique_ptr<nestDrawing> other = placedCopy(drawing, second->angle, x2, y2, 2);
        profileListClearGroups(*other);
        prepMergeDrawings(*cluster, *other);
    }
    return cluster;
}

} // namespace

// A result of 1 does not mean that maps were written: it also comes back when element 0 is
// missing, and the outcome of the part maps is found only in part.prepared. The margins are used
// up here, so a second call needs them measured again, or the copies land at their bare
// translations.
int prepBuildPartCellMaps(partToBeNested& part, const cmapAnalysisParams& params, const nestDrawing& drawing,
                          const nestDrawing& offsetDrawing, int rowShift, int columnShift, int columnStep, int rowStep, int writeFiles,
                          cmapPrepGeometry& geometry, prepPairSteps& steps)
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
    double x1 = first.translateX + first.marginX, y1 = first.translateY + first.marginY;
    double x2 = 0.0, y2 = 0.0;
    if (second) {
        // Shifts count cells: a columnShift of 3 at resolution 0.5 moves the second copy 1.5 along
        // x, while rowShift acts along y.
        x2 = second->translateX + second->marginX + columnShift * c;
        y2 = second->translateY + second->marginY + rowShift * c;
    }

    // A pair cut in common: the second copy moves onto the shared cut.
    if (pair && (params.prep.exactDistance == 1 || params.prep.commonPunch == 1)) {
        // The overlap is measured on the offset outlines at their provisional places. This has to
        // come before the merge below, so that the plain cluster, the offset cluster and the
        // stored placement all take the corrected position. A positive overlap moves the second
        // copy towards smaller x in mode 1 and smaller y in mode 2.
        std::unique_ptr<nestDrawing> a = placedCopy(offsetDrawing, first.angle, x1, y1, 1);
        std::unique_ptr<nestDrawing> b = placedCopy(offsetDrawing, second->angle, x2, y2, 2);
        int mode = part.commonPunchKind == 2 ? 1 : 2;
        double d = steps.commonCutOverlap(part, *a, *b, mode);
        if (mode == 1) x2 -= d;
        else y2 -= d;
    }

    std::unique_ptr<nestDrawing> clusterDrawing = clusterOf(drawing, &first, second, x1, y1, x2, y2);
    std::unique_ptr<nestDrawing> offsetCluster = clusterOf(offsetDrawing, &first, second, x1, y1, x2, y2);
    first.x = x1;
    first.y = y1;
    // With the margin now contained in x and y, it is cleared so that it is not counted twice.
    first.marginX = first.marginY = 0.0;
    if (second) {
        second->x = x2;
        second->y = y2;
        second->marginX = second->marginY = 0.0;
    }

    double columnLength = columnStep * c, rowLength = rowStep * c;
    bool takenOver = false;
    // Once findBestPairAngle has taken the part over, the block and steps below are left alone,
    // though the work files are still written from the cluster built above. An empty angle list
    // skips that question. The answer of computePairOffsets can be ignored because a refusal keeps
    // the lengths given.
    if (part.fitType == 3) {
        if (!part.angles.empty()) takenOver = steps.findBestPairAngle(part);
        if (!takenOver) steps.computePairOffsets(part, *clusterDrawing, *offsetCluster, columnLength, rowLength);
    }
    if (!takenOver) {
        double box[4] = {0, 0, 0, 0};
        cmapProfilesBox(*offsetCluster, box);
        // The block is measured on the offset cluster, so it includes the distance kept around the
        // copies.
        cluster.blockWidth = box[2] - box[0];
        cluster.blockHeight = box[3] - box[1];
        cluster.columnStep = columnLength;
        cluster.rowStep = rowLength;
        cluster.columnStepCells = static_cast<std::int16_t>(columnStep);
        cluster.rowStepCells = static_cast<std::int16_t>(rowStep);
    }

    if (writeFiles == 1) {
        // The quarter-turn setting goes into a separate analysis record, so the part's own step
        // angle and angle list are not changed by it.
        cmapAnalysisPart analysed = cmapAnalysisPartOf(part);
        analysed.prep.orientation.stepAngle = 90.0;
        analysed.prep.orientation.ownAngles.clear();
        part.prepared = cmapBuildPartWorkFile(analysed.prep, *clusterDrawing, params.prep, geometry, params.prep.partOffset, 1, 1, ".cmp", ".ext");
        if (params.partInPartMaps)
            cmapBuildAndCachePartMaps(analysed.prep, *clusterDrawing, params.prep, geometry, params.prep.partOffset, 4, 1, ".php", ".exp",
                                      params.baseAngle);
        if (params.prep.commonEdge) {
            // With a cutter of 4 and a clearance of 2, a part cut on its common edge gets 2 and
            // another part gets 1.5 * 4 + 2 = 8.
            double distance = part.commonEdge == 1 ? params.prep.cutterDiameter / 2.0
                                                   : 1.5 * params.prep.cutterDiameter + params.prep.clearance;
            cmapBuildPartWorkFile(analysed.prep, *clusterDrawing, params.prep, geometry, distance, 2, 0, ".cmc", ".exc");
        }
    }
    return 1;
}

// Offsets the drawing twice: once turned, to measure the margins at the chosen angle, and once
// unturned for prepBuildPartCellMaps, which does the turning itself. Earlier placements of element
// 0 are discarded and the cluster becomes a user cluster, even when an offset then fails and 0 is
// returned.
int partPrepareOffsetProfiles(partToBeNested& part, const nestDrawing& drawing, double stepAngle, double offsetDistance, int offsetFlag,
                              const cmapAnalysisParams& params, cmapPrepGeometry& geometry, prepPairSteps& steps)
{
    (void)stepAngle; // a single element is mapped in quarter turns
    if (!part.cluster) part.cluster = std::make_unique<partClusterInfo>();
    clusterElement* element = part.cluster->members.at(0);
    if (!element) return 0;
    element->positions.assign(1, clusterElementPosn{});
    part.cluster->kind = clusterKindUser;

    double angle = 0.0;
    if (part.angles.size() > 1) {
        if (!steps.choosePairAngle(part, angle)) angle = part.angles.front();
    } else if (part.angles.size() == 1) {
        angle = part.angles.front();
    }

    const cmapPrepParams& run = params.prep;
    const nestPartProfile* firstProfile = drawing.count > 0 ? drawing.at(0) : nullptr;
    // The first profile's own offset stands for the whole drawing. Without a profile, or below
    // -1e-4, it counts as unset, so a rounding error just under zero still passes as 0. With an
    // offset of 3 and a clearance of 2, a common-edge part gets 1.5 and another part gets 1 + 3 =
    // 4.
    double m = firstProfile ? firstProfile->offset : -1.0;
    bool unset = m < -1e-4;
    if (run.commonEdge) {
        if (part.commonEdge == 1) offsetDistance = unset ? run.cutterDiameter / 2.0 : m / 2.0;
        else offsetDistance = unset ? run.partOffset : run.clearance / 2.0 + m;
    }
    // Placed after the common-edge choice so that part-distance type 1 overrides it with no offset
    // at all.
    if (run.partDistanceType == 1) offsetDistance = 0.0;

    std::unique_ptr<nestDrawing> turned = cmapRotateDrawing(drawing, angle);
    nestDrawing turnedOffset(drawing.pageSize(), drawing.capacity());
    if (!geometry.offsetPartDrawing(*turned, offsetDistance, offsetFlag, turnedOffset)) return 0;
    dwgDropDegenerateEntities(turnedOffset);
    double d[4] = {0, 0, 0, 0}, e[4] = {0, 0, 0, 0};
    cmapProfilesBox(*turned, d);
    cmapProfilesBox(turnedOffset, e);
    clusterElementPosn& placement = element->positions[0];
    // The margin is how far the offset outline reaches beyond the drawing at its lower left. If
    // the drawing starts at 0 and the outline at -2, the margin is 2, and placing the copy there
    // brings the outline's corner to 0.
    placement.marginX = d[0] - e[0];
    placement.marginY = d[1] - e[1];
    placement.x = placement.y = 0.0;
    placement.angle = angle;

    nestDrawing offset(drawing.pageSize(), drawing.capacity());
    if (!geometry.offsetPartDrawing(drawing, offsetDistance, offsetFlag, offset) || offset.count == 0) return 0;
    dwgDropDegenerateEntities(offset);
    return prepBuildPartCellMaps(part, params, drawing, offset, 0, 0, 0, 0, 1, geometry, steps);
}

int prepPreparePairCluster(partToBeNested& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                           cmapPrepGeometry& geometry)
{
    if (!part.cluster) return 0;
    partClusterInfo& cluster = *part.cluster;
    const clusterElement* element = cluster.members.find(0);
    if (!element || element->positionCount() == 0) return 0;
    nestEngine& engine = nestCurrentEngine();
    std::string member(element->nameView());
    nestDrawing drawing(100, 15000);
    if (!services.fetchDrawing(member, drawing)) {
        nestReportMessage(609, 1, 3, engine.currentPartName);
        return 0;
    }
    // Mirroring comes before the copies are placed, so the placement angles turn the mirrored
    // shape.
    if (part.type.mirrorOption != 0 && part.type.mirrorOption != 4) {
        nestDrawing mirror(100, 15000);
        services.mirrorDrawing(drawing, mirror);
        drawing = std::move(mirror);
    }

    bool pairKind = cluster.kind == 10;
    // With three placements, kind 10 merges the first two and other kinds merge all three.
    int copies = pairKind ? std::min(element->positionCount(), 2) : element->positionCount();
    std::unique_ptr<nestDrawing> merged;
    for (int i = 0; i < copies; ++i) {
        const clusterElementPosn& at = element->positions[static_cast<std::size_t>(i)];
        std::unique_ptr<nestDrawing> copy = placedCopy(drawing, at.angle, at.x, at.y, pairKind ? i + 1 : 0);
        // placedCopy stamps one number on every profile, so for kinds other than 10 the drawing's
        // own member numbers are put back. This relies on the copy keeping the drawing's profile
        // order.
        if (!pairKind)
            for (int p = 0; p < copy->count; ++p) copy->at(p)->memberNo = drawing.at(p)->memberNo;
        if (!merged) merged = std::move(copy);
        else if (!prepMergeDrawings(*merged, *copy)) return 0;
    }

    // A local copy of the parameters lets common punch be switched on below without altering the
    // caller's. The marks on the part and cluster and the global parameter flag do outlast the
    // call.
    cmapAnalysisParams run = params;
    cmapAnalysisPart analysed = cmapAnalysisPartOf(part);
    if (run.prep.partDistanceType == 1) {
        double lead = part.leadInOffsetFlag ? part.leadInOffsetDistance : -1.0;
        // Half the clearance goes on each outline, so a clearance of 4 grows it by 2. The
        // common-punch marks follow only after success, so a failure here leaves the part
        // unmarked.
        if (!cmapPreOffsetDrawing(*merged, run.prep.clearance / 2.0, run.prep.partOffset, lead, geometry)) return 0;
        part.commonPunch = 1;
        cluster.commonPunchRequest = 1;
        analysed.prep.commonPunchFlag = 1;
        analysed.prep.preOffset = 1;
        run.prep.commonPunch = 1;
        prmSetCommonPunchFlag(1);
    }
    analysed.prep.orientation.stepAngle = 90.0;
    analysed.prep.orientation.ownAngles.clear();
    int result = cmapBuildPartWorkFile(analysed.prep, *merged, run.prep, geometry, run.prep.partOffset, 1, 1, ".cmp", ".ext");
    if (run.partInPartMaps) {
        // Common punch is tested first: when it is on, the common-edge setting has no say, and a
        // part without punch profiles is not plain even if it is cut on its common edge.
        bool plain = run.prep.commonPunch ? (part.commonPunch == 1 || cluster.commonPunchRequest == 1) && part.hasPunchProfiles == 1
                                          : run.prep.commonEdge && part.commonEdge == 1;
        cmapBuildAndCachePartMaps(analysed.prep, *merged, run.prep, geometry, run.prep.partOffset, 4, plain ? 0 : 1, ".php", ".exp",
                                  run.baseAngle);
    }
    if (run.prep.commonEdge) {
        // The common-cut offset follows from the first profile's own offset, these are its fallbacks.
        double distance = part.commonEdge == 1 ? run.prep.cutterDiameter / 2.0 : 1.5 * run.prep.cutterDiameter + run.prep.clearance;
        cmapBuildPartWorkFile(analysed.prep, *merged, run.prep, geometry, distance, 2, 0, ".cmc", ".exc");
    }
    // The builds worked on a separate record, so its quarter-turn flag has to be carried back to
    // the part. The value returned is that of the part maps alone; the part-hole and common-cut
    // builds do not affect it.
    part.quarterTurnFlag = analysed.prep.quarterTurnFlag;
    return result;
}

} // namespace zorafit
