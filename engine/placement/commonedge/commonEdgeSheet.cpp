/*
 * Keeps the sheet's state for the common-edge steps: the outline sets, the recorded common edges
 * and the candidate lists, all in one module per engine. The sheet's own outline is expected as
 * set 0, and placed parts follow it. Neighbour pointers lead into the sets, so steps that free,
 * restore or append sets clear them first. An accepted candidate goes through
 * commonEdgeRecordEdges, which stores its edge and then searches the phase's list for other lines
 * that touch at the same position.
 */
#include "engine/placement/commonedge/commonEdgeSheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/placement/commonedge/commonEdgeGeometry.h"

namespace zorafit {

namespace {

// Positive angles, in radians, turn from the x axis towards the y axis about the origin: (1, 0)
// turned by pi/2 gives (0, 1).
Dpoint2 turned(const Dpoint2& p, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

void turnLine(profileEntity& e, double angle)
{
    e.setLineStart(turned(e.lineStart(), angle));
    e.setLineEnd(turned(e.lineEnd(), angle));
}

// Ends are compared in order, so a line and its reverse count as different. The ids take no part.
bool sameLines(const sheetCommonEdge& a, const sheetCommonEdge& b)
{
    const profileEntity* x[2] = {&a.movingEdge, &a.fixedEdge.entity};
    const profileEntity* y[2] = {&b.movingEdge, &b.fixedEdge.entity};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k)
            if (!edgeNear(x[i]->geometry[k], y[i]->geometry[k])) return false;
    return true;
}

// Without a hook the angle is 0 and the recorded edges are not turned.
double hookAngle(const commonEdgeModule& m) { return m.sheetAngleHook ? m.sheetAngleHook() : 0.0; }

// The edge of a candidate at the position the shift gives.
sheetCommonEdge edgeOf(const commonEdgeCandidate& c, double shiftX, double shiftY)
{
    sheetCommonEdge e;
    e.movingEdge = c.movingEdge.entity;
    entityMoveGeometry(e.movingEdge, shiftX, shiftY);
    // The cell box moves by whole cells, truncated towards zero: 2.7 gives 2 and -2.7 gives -2. It
    // therefore follows the line to within one cell.
    const int wx = static_cast<int>(std::trunc(shiftX)), wy = static_cast<int>(std::trunc(shiftY));
    e.movingCells = {c.movingEdge.box.xmin + wx, c.movingEdge.box.ymin + wy, c.movingEdge.box.xmax + wx,
                     c.movingEdge.box.ymax + wy};
    e.fixedEdge = c.fixedEdge;
    e.movingId = c.movingId;
    e.fixedId = c.fixedId;
    // sheetCommonEdgesRotate turns only edges with this source value.
    e.source = 1;
    return e;
}

} // namespace

commonEdgeModule& commonEdgeState() { return nestCurrentEngine().layerState<commonEdgeModule>(); }

// A copy of the parameters at the time of the call; later changes to them reach a run only when
// this is called again.
commonEdgeSettings commonEdgeSettingsFromParameters()
{
    const nestParameters& p = nestParams();
    commonEdgeSettings s;
    s.resolution = p.Resolution;
    s.clearance = p.Clearance;
    s.cutterDiameter = p.CutterDiameter;
    s.minCommonEdgeLength = p.MinComnEdgeLength;
    s.proximity = p.ComnEdgeProximity;
    s.proximityAngle = p.ProxAngle;
    s.removeLeadins = p.ComnFlameRemoveLeadins;
    s.mirrored = p.SheetMirror;
    return s;
}

commonEdgeSheetState commonEdgeSheetSave() { return commonEdgeState().sheet; }

// The neighbours point into the sets that the assignment replaces, so they are cleared before it.
void commonEdgeSheetRestore(const commonEdgeSheetState& saved)
{
    commonEdgeModule& m = commonEdgeState();
    m.neighbours.clear();
    m.sheet = saved;
}

void commonEdgeSheetSetsCreate()
{
    commonEdgeModule& m = commonEdgeState();
    m.sheet.sets.clear();
    m.sheet.setsLive = true;
}

void commonEdgeNeighboursCreate() { commonEdgeState().neighbours.clear(); }

void sheetCommonEdgesCreate()
{
    commonEdgeModule& m = commonEdgeState();
    m.sheet.edges.clear();
    m.sheet.edgesLive = true;
}

// Does nothing unless the sets are live. The neighbours go first, as they point into the sets.
void commonEdgeSheetSetsFree()
{
    commonEdgeModule& m = commonEdgeState();
    if (!m.sheet.setsLive) return;
    m.neighbours.clear();
    m.sheet.sets.clear();
    m.sheet.setsLive = false;
}

void commonEdgeNeighboursFree() { commonEdgeState().neighbours.clear(); }

void sheetCommonEdgesFree()
{
    commonEdgeModule& m = commonEdgeState();
    m.sheet.edges.clear();
    m.sheet.edgesLive = false;
}

// Renews one phase's list and leaves the other alone, which lets the second phase start while the
// first phase's candidates are still needed. Other phase numbers change nothing.
void commonEdgeNewCandidateList(int phase)
{
    commonEdgeModule& m = commonEdgeState();
    if (phase == 1) {
        m.firstCandidates.clear();
        m.firstLive = true;
    } else if (phase == 2) {
        m.secondCandidates.clear();
        m.secondLive = true;
    }
}

void commonEdgeFreeCandidateLists()
{
    commonEdgeModule& m = commonEdgeState();
    m.firstCandidates.clear();
    m.secondCandidates.clear();
    m.firstLive = m.secondLive = false;
}

contourSet commonEdgeSheetSetOf(const nestDrawing& drawing, const cornerBox& sheetRect)
{
    const commonEdgeModule& m = commonEdgeState();
    contourSet set;
    contourSetFromDrawing(drawing, set);
    // Bounded by both counts, as the drawing and the set need not hold the same number of
    // profiles.
    for (int i = 0; i < drawing.count && i < set.profileCount(); ++i) {
        contourProfile& p = *set.profiles[static_cast<std::size_t>(i)];
        p.halfGap = drawing.at(i)->offset;
        // Id 0 stands for the sheet, and the recording skips contacts whose fixed id is 0.
        p.aux = 0;
    }
    set.tag = 1;
    set.kind = contourSetSheet;
    set.instanceId = 0;
    set.aux = 0.0;
    const bool atOrigin = std::fabs(sheetRect.xmin) < 1e-4 && std::fabs(sheetRect.ymin) < 1e-4;
    // Moves the sheet's min corner to the origin: a corner at (100, 50) shifts the set by (-100,
    // -50). A mirrored sheet keeps its coordinates.
    if (!atOrigin && !m.run.mirrored) {
        contourSet moved = contourSetMoved(set, -sheetRect.xmin, -sheetRect.ymin);
        set = std::move(moved);
    }
    return set;
}

// Appends the sheet's set, so it has to run before any part is placed; commonEdgeBoxIsFree takes
// set 0 for the sheet.
void commonEdgeAddSheetProfiles(const nestDrawing& drawing, const cornerBox& sheetRect)
{
    commonEdgeModule& m = commonEdgeState();
    m.sheet.sheetRect = sheetRect;
    contourSet set = commonEdgeSheetSetOf(drawing, sheetRect);
    if (!m.sheet.setsLive) commonEdgeSheetSetsCreate();
    m.sheet.sets.push_back(std::move(set));
}

// Replaces only the first entry, so the placed sets keep their indexes.
void commonEdgeReplaceSheetSet(contourSet set)
{
    commonEdgeModule& m = commonEdgeState();
    if (!m.sheet.setsLive) commonEdgeSheetSetsCreate();
    if (m.sheet.sets.empty()) m.sheet.sets.push_back(std::move(set));
    else m.sheet.sets.front() = std::move(set);
}

int commonEdgeAddPlacedSet(contourSet set, int tag)
{
    commonEdgeModule& m = commonEdgeState();
    set.tag = tag ? 1 : 0;
    set.instanceId = m.newInstanceId;
    set.kind = contourSetPart;
    m.neighbours.clear(); // the list may move its elements
    m.sheet.sets.push_back(std::move(set));
    return 1;
}

// Profiles get the instance id, or for own ids the id plus their former value: id 1000 and value 2
// give 1002. Run it once per set in that case, since a second run would add the id again. The id
// must not be 0, which stands for the sheet.
void commonEdgeAssignIds(contourSet& set, bool clusterOwnIds)
{
    const int id = commonEdgeState().newInstanceId;
    set.instanceId = id;
    for (auto& p : set.profiles) p->aux = clusterOwnIds ? id + p->aux : id;
}

// Measures how far the leads stick out beyond the plain copy. Both sides of an axis are added up
// and the larger axis wins: x from -3 to 10 against 0 to 8 gives 3 + 2 = 5, and with 1 in y aux
// becomes 5. Without extents aux stays 0.
void commonEdgeLeadExtent(contourSet& set)
{
    set.aux = 0.0;
    contourSet plain;
    contourSetCopy(set, plain);
    cornerBox all, without;
    if (!contourSetExtents(set, all) || !contourSetExtents(plain, without)) return;
    auto extent = [](double lo, double plainLo, double hi, double plainHi) {
        double d = std::fabs(lo - plainLo);
        const double far = std::fabs(hi - plainHi);
        if (far > 1e-6) d += far;
        return d;
    };
    const double dx = extent(all.xmin, without.xmin, all.xmax, without.xmax);
    const double dy = extent(all.ymin, without.ymin, all.ymax, without.ymax);
    set.aux = dx > dy - 1e-6 ? dx : dy;
}

// Looks the id up among the profiles, where clusters may carry ids of their own, and gives the
// full gap of the set. An unknown id gives -1, a gap no distance can equal, so the recording
// rejects such a contact.
double commonEdgeGapOfInstance(int id)
{
    for (const contourSet& s : commonEdgeState().sheet.sets)
        for (const auto& p : s.profiles)
            if (p->aux == id) return 2.0 * s.halfGap;
    return -1.0;
}

int commonEdgeBoxIsFree(int whole, double minX, double minY, double maxX, double maxY)
{
    const std::vector<contourSet>& sets = commonEdgeState().sheet.sets;
    // Starts at 1 because set 0 is the sheet, which would overlap any box inside it. Touching is
    // allowed: a box starting at 10 beside a part ending at 10 is free.
    for (std::size_t i = 1; i < sets.size(); ++i) {
        const nestBox& b = sets[i].box;
        if (minX < b.xmax - 1e-4 && maxX > b.xmin + 1e-4 && minY < b.ymax - 1e-4 && maxY > b.ymin + 1e-4) return 0;
    }
    // whole = 1 also demands that the box lies inside the sheet's box, within 1e-4.
    if (whole == 1 && !sets.empty()) {
        const nestBox& s = sets[0].box;
        if (minX < s.xmin - 1e-4 || minY < s.ymin - 1e-4 || maxX > s.xmax + 1e-4 || maxY > s.ymax + 1e-4) return 0;
    }
    return 1;
}

int commonEdgeIsRecorded(int from, int to, const sheetCommonEdge& edge)
{
    const std::vector<sheetCommonEdge>& edges = commonEdgeState().sheet.edges;
    // The range is cut to the existing edges; an empty one, with to below from, answers 0.
    to = std::min(to, static_cast<int>(edges.size()) - 1);
    for (int i = std::max(from, 0); i <= to; ++i)
        if (sameLines(edges[static_cast<std::size_t>(i)], edge)) return 1;
    return 0;
}

// Turns by the negated angle, so a positive hook angle turns the lines back.
void commonEdgeRotateEdges(sheetCommonEdge& edge, double angle)
{
    if (std::fabs(angle) <= 1e-6) return;
    turnLine(edge.movingEdge, -angle);
    turnLine(edge.fixedEdge.entity, -angle);
}

// Once the capacity is reached the edge is left out, and the answer is still 1.
int sheetCommonEdgeAppend(sheetCommonEdge edge)
{
    commonEdgeModule& m = commonEdgeState();
    commonEdgeRotateEdges(edge, hookAngle(m));
    if (static_cast<int>(m.sheet.edges.size()) < sheetCommonEdgeCapacity) m.sheet.edges.push_back(edge);
    return 1;
}

// Stores the accepted contact and then the other contacts of the same list that hold at this
// position. ownGap must be set, and for phase 2 also the phase one range.
void commonEdgeRecordEdges(commonEdgeModule& m, const commonEdgeCandidate& c, int index, int phase)
{
    // A contact with the sheet itself ends the call at once, so no further contacts are looked for
    // either.
    if (c.fixedId == 0) return;
    std::vector<sheetCommonEdge>& edges = m.sheet.edges;
    const std::vector<commonEdgeCandidate>& list = phase == 2 ? m.secondCandidates : m.firstCandidates;
    sheetCommonEdge e = edgeOf(c, c.shiftX, c.shiftY);
    commonEdgeRotateEdges(e, hookAngle(m));
    if (static_cast<int>(edges.size()) < sheetCommonEdgeCapacity) {
        // The second phase does not store its contact again if phase one already did.
        if (phase != 2 || !commonEdgeIsRecorded(m.phaseOneFrom, m.phaseOneTo, e)) edges.push_back(e);
        if (phase == 1) m.duplicateFrom = static_cast<int>(edges.size()) - 1;
    }
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const commonEdgeCandidate& r = list[static_cast<std::size_t>(i)];
        if (i == index || r.fixedId == 0) continue;
        // Every line of the list is moved by the accepted shift, not by its own, because the part
        // ends in one position only.
        const edgeLine moved = edgeLineMoved(edgeLineOf(r.movingEdge.entity), c.shiftX, c.shiftY);
        const edgeLine fixed = edgeLineOf(r.fixedEdge.entity);
        const double instanceGap = commonEdgeGapOfInstance(r.fixedId);
        // The smaller of the two gaps applies: a neighbour's 4 and an own 6 give 4.
        const double gap = instanceGap < m.ownGap ? instanceGap : m.ownGap;
        profileEntity movedEntity = r.movingEdge.entity;
        entityMoveGeometry(movedEntity, c.shiftX, c.shiftY);
        double delta = 1e300;
        geomEntityDistance(r.fixedEdge.entity, movedEntity, delta);
        double facing = 0.0, dir = 0.0;
        // The lines must face each other over at least the minimum length; a length equal to it
        // within 1e-6 counts too.
        const bool counts = edgeFacing(moved, fixed, facing, dir) && facing > 1e-6 &&
                            (facing >= m.run.minCommonEdgeLength || edgeNear(facing, m.run.minCommonEdgeLength));
        // With no gap, a moved end lying on the fixed line is contact enough, and the distance is
        // set to exactly 0.
        if (std::fabs(gap) <= 1e-6 && (edgePointCollinear(moved.a, fixed) || edgePointCollinear(moved.b, fixed)))
            delta = 0.0;
        // Being near is not enough: with a gap of 4, a distance of 4.1 is passed over.
        if (!counts || std::fabs(delta - gap) > 1e-6) continue;
        sheetCommonEdge extra = edgeOf(r, c.shiftX, c.shiftY);
        // A contact both phases keep is one edge: the first phase recorded it already.
        if (phase == 2 &&
            (sameLines(extra, e) || commonEdgeIsRecorded(m.phaseOneFrom, static_cast<int>(edges.size()) - 1, extra)))
            continue;
        if (phase == 1 && commonEdgeIsRecorded(m.duplicateFrom, static_cast<int>(edges.size()) - 1, extra)) continue;
        commonEdgeRotateEdges(extra, hookAngle(m));
        if (static_cast<int>(edges.size()) < sheetCommonEdgeCapacity) edges.push_back(extra);
    }
}

// The sign is reversed, so 90 degrees takes (1, 0) to (0, -1). Edges of another source stay as
// they are, and 0 is returned only when there are no edges.
int sheetCommonEdgesRotate(double rotationDegrees)
{
    std::vector<sheetCommonEdge>& edges = commonEdgeState().sheet.edges;
    if (edges.empty()) return 0;
    const double angle = -rotationDegrees * std::numbers::pi / 180.0;
    for (sheetCommonEdge& e : edges) {
        if (e.source != 1) continue;
        turnLine(e.movingEdge, angle);
        turnLine(e.fixedEdge.entity, angle);
    }
    return 1;
}

// An edge list that is not live counts as empty: the count is 0 and so is the answer.
int sheetCommonEdgeCount(int& count)
{
    const commonEdgeModule& m = commonEdgeState();
    count = 0;
    if (!m.sheet.edgesLive) return 0;
    count = static_cast<int>(m.sheet.edges.size());
    return count > 0 ? 1 : 0;
}

// The index starts at 0. When it is out of range the outputs are left untouched, so check the
// answer before using them.
int sheetCommonEdgeGet(int index, int& movingId, double& msx, double& msy, double& mex, double& mey, int& fixedId,
                       double& fsx, double& fsy, double& fex, double& fey)
{
    const std::vector<sheetCommonEdge>& edges = commonEdgeState().sheet.edges;
    if (index < 0 || index >= static_cast<int>(edges.size())) return 0;
    const sheetCommonEdge& e = edges[static_cast<std::size_t>(index)];
    movingId = e.movingId;
    const Dpoint2 ms = e.movingEdge.lineStart(), me = e.movingEdge.lineEnd();
    msx = ms.x;
    msy = ms.y;
    mex = me.x;
    mey = me.y;
    fixedId = e.fixedId;
    const Dpoint2 fs = e.fixedEdge.entity.lineStart(), fe = e.fixedEdge.entity.lineEnd();
    fsx = fs.x;
    fsy = fs.y;
    fex = fe.x;
    fey = fe.y;
    return 1;
}

} // namespace zorafit
