/*
 * Builds the candidate moves that bring a line of the moving part one cutting gap from a line of a
 * neighbour. commonEdgeProfileAgainstSet picks the neighbour's profiles in reach,
 * commonEdgeEntityPairs narrows them to line pairs, and commonEdgeLinePair tests a pair and runs
 * the move builders. Each builder hands its move to commonEdgeStoreCandidate, which appends it to
 * the list of the current search phase. The module's phase, mode flags, minimum length and first
 * contact steer all this and have to be set beforehand. The sort at the end ranks a finished list.
 */
#include "engine/placement/commonedge/commonEdgeCandidates.h"

#include <algorithm>
#include <cmath>

#include "engine/base/parray1.h"
#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/placement/commonedge/commonEdgeGeometry.h"

namespace zorafit {

namespace {

struct movePair {
    double x = 0.0;
    double y = 0.0;
};

// What every builder of one line pair shares.
struct pairContext {
    // The module, both entities and the range are held by reference, so a context must not outlive
    // the call that built it.
    commonEdgeModule& m;
    const contourEntity& e;
    const contourEntity& f;
    int idA;
    int idB;
    int profileIndex;
    int entityIndex;
    edgeLine a; // ordered moving line
    edgeLine b; // ordered fixed line
    double theta;
    // d is the distance of the two lines before any move, and g is the whole gap, not half of it.
    double d;
    double g;
    double reach;
    const travelRange& range;

    void store(const movePair& mv, double score) const
    {
        commonEdgeStoreCandidate(m, e, idA, idB, profileIndex, entityIndex, f, score, d, mv.x, mv.y, theta, 0);
    }
    // Each component is tested alone: with a reach of 5.5 both may go up to 11, so a diagonal move
    // can be longer than that.
    bool withinReach(const movePair& mv) const
    {
        return std::fabs(mv.x) <= 2.0 * reach + 1e-6 && std::fabs(mv.y) <= 2.0 * reach + 1e-6;
    }
    bool inRange(const movePair& mv) const
    {
        return mv.x >= range.negX - 1e-6 && mv.x <= range.posX + 1e-6 && mv.y >= range.negY - 1e-6 &&
               mv.y <= range.posY + 1e-6;
    }
};

double angleOf(const edgeLine& l) { return geomLineAngle(l.a, l.b); }

// Modulo 180, an angle within 0.001 of 180 counting as 0.
double halfTurn(double a)
{
    // fmod keeps the sign, so -30 stays -30 here and becomes 150 on the next line. An angle of
    // 179.9995 ends as 0 and so matches a line at 0.
    a = std::fmod(a, 180.0);
    if (a < 0.0) a += 180.0;
    if (std::fabs(a - 180.0) <= 0.001) a = 0.0;
    return a;
}

// The line through p is endless, the other is a segment. hit keeps its old value when they do not
// meet.
bool hitLineSegment(const Dpoint2& p, double angle, const edgeLine& s, Dpoint2& hit)
{
    Dpoint2 out[2];
    if (geomIntersectLineSegment(p, angle, s.a, s.b, out) < 1) return false;
    hit = out[0];
    return true;
}

// A gap correction towards zero: the component loses g / s.
double towardsZero(double v, double gs) { return v > -1e-6 ? v - gs : v + gs; }

// The perpendicular approach and its gap vector n (length g, from the fixed line towards the
// moving line's first point).
bool movePerpendicular(const pairContext& c, movePair& mv, movePair& n)
{
    // (r, t) leads from the moving line's first point to its foot on the fixed line. For a fixed
    // line (0, 0) to (10, 0), a moving line (2, 5) to (8, 5) and a gap of 1, it is (0, -5), which
    // gives n as (0, 1). The move is then (-2, -4), and the moving line starts at (0, 1).
    double r = 0.0, t = 0.0;
    if (std::fabs(c.b.a.x - c.b.b.x) <= 1e-6) {
        r = c.b.a.x - c.a.a.x;
    } else {
        const double ux = c.b.b.x - c.b.a.x, uy = c.b.b.y - c.b.a.y;
        const double len2 = ux * ux + uy * uy;
        // The vertical case is handled above, so ux is not zero here and neither is len2.
        const double k = ((c.a.a.x - c.b.a.x) * ux + (c.a.a.y - c.b.a.y) * uy) / len2;
        r = c.b.a.x + k * ux - c.a.a.x;
        t = c.b.a.y + k * uy - c.a.a.y;
    }
    const double len = std::hypot(r, t);
    // A point already on the fixed line gives no direction in which to leave the gap.
    if (len <= 1e-6) return false;
    n = {-c.g / len * r, -c.g / len * t};
    // Compares the running directions along y if the fixed line rises by more than 1, else along
    // x, so that the end brought to the fixed line's start is the one from which both lines run
    // the same way.
    const bool alongY = std::fabs(c.b.b.y - c.b.a.y) > 1.0;
    const double da = alongY ? c.a.b.y - c.a.a.y : c.a.b.x - c.a.a.x;
    const double db = alongY ? c.b.b.y - c.b.a.y : c.b.b.x - c.b.a.x;
    const Dpoint2& end = da * db >= 0.0 ? c.a.a : c.a.b;
    mv = {c.b.a.x + n.x - end.x, c.b.a.y + n.y - end.y};
    return true;
}

// For parallel lines that overlap, three tests are enough: either an end of the moving line lies
// across from the fixed line, or the fixed line lies within the moving one and its first point
// hits. The last test measures from the other side, hence the swapped difference.
void moveProject(const pairContext& c, double facing)
{
    const double across = c.theta - 90.0;
    Dpoint2 h;
    movePair mv;
    if (hitLineSegment(c.a.a, across, c.b, h)) mv = {h.x - c.a.a.x, h.y - c.a.a.y};
    else if (hitLineSegment(c.a.b, across, c.b, h)) mv = {h.x - c.a.b.x, h.y - c.a.b.y};
    else if (hitLineSegment(c.b.a, across, c.a, h)) mv = {c.b.a.x - h.x, c.b.a.y - h.y};
    else return;
    if (c.withinReach(mv)) c.store(mv, facing);
}

// The ends aligned: along x (alongX) the x difference corrected by g / |sin θ|, else y by
// g / |cos θ|.
void moveAlignEnds(const pairContext& c, bool alongX, double score)
{
    // A gap g across a slanted line takes g / s along the axis: at 30 degrees along x, a gap of 1
    // costs 2. With s near 0 the line runs along the axis, and no shift that way can open a gap.
    const double s = std::fabs(alongX ? geomSinDeg(c.theta) : geomCosDeg(c.theta));
    if (s <= 1e-6) return;
    movePair mv[2];
    const Dpoint2* ends[2][2] = {{&c.a.a, &c.b.a}, {&c.a.b, &c.b.b}};
    for (int k = 0; k < 2; ++k) {
        double dx = ends[k][1]->x - ends[k][0]->x, dy = ends[k][1]->y - ends[k][0]->y;
        double& v = alongX ? dx : dy;
        if (std::fabs(v) > 1e-6) v = towardsZero(v, c.g / s);
        mv[k] = {dx, dy};
    }
    // The shorter of the two moves is taken, and the second one on a tie.
    const movePair& chosen = std::hypot(mv[0].x, mv[0].y) < std::hypot(mv[1].x, mv[1].y) - 1e-6 ? mv[0] : mv[1];
    if (c.withinReach(chosen)) c.store(chosen, score);
}

// A pure slide along x (alongX) or y that brings the lines one gap apart.
void moveSlide(const pairContext& c, bool alongX)
{
    const double s = std::fabs(alongX ? geomSinDeg(c.theta) : geomCosDeg(c.theta));
    if (s <= 1e-6) return;
    const double through = alongX ? 0.0 : 90.0;
    Dpoint2 h;
    double v = 0.0;
    if (hitLineSegment(c.a.a, through, c.b, h)) v = alongX ? h.x - c.a.a.x : h.y - c.a.a.y;
    else if (hitLineSegment(c.b.a, through, c.a, h)) v = alongX ? c.b.a.x - h.x : c.b.a.y - h.y;
    else return;
    if (std::fabs(v) > 1e-6) v = towardsZero(v, c.g / s);
    const movePair mv = alongX ? movePair{v, 0.0} : movePair{0.0, v};
    double facing = 0.0, dir = 0.0;
    // Sliding along an axis changes how much of a slanted pair overlaps, so the overlap is
    // measured again after the move and becomes the score. Neither reach nor range is tested here.
    if (!edgeFacing(edgeLineMoved(c.a, mv.x, mv.y), c.b, facing, dir)) return;
    c.store(mv, facing);
}

// The move of a cluster part; 1 when its answer is final.
int moveClusterPart(const pairContext& c, double facing)
{
    // v is the perpendicular way from the moving line's first point to the fixed line, u the part
    // of it left over as the gap. For horizontal lines at y 5 and y 0 with a gap of 1, v is (0,
    // -5), u is (0, -1) and the move is (0, -4). A level or upright pair is final even if its move
    // is out of range, so the caller tries nothing else. A slanted pair answers 0 and the caller
    // goes on.
    const double ux = c.b.b.x - c.b.a.x, uy = c.b.b.y - c.b.a.y;
    const double len2 = ux * ux + uy * uy;
    const double k = len2 > 0.0 ? ((c.a.a.x - c.b.a.x) * ux + (c.a.a.y - c.b.a.y) * uy) / len2 : 0.0;
    const movePair v{c.b.a.x + k * ux - c.a.a.x, c.b.a.y + k * uy - c.a.a.y};
    movePair u;
    const double vl = std::hypot(v.x, v.y);
    if (!(std::fabs(v.x) <= 1e-6 && std::fabs(v.y) <= 1e-6) && vl > 0.0) u = {v.x / vl * c.g, v.y / vl * c.g};
    if (edgeNear(c.theta, 0.0) || edgeNear(c.theta, 360.0)) {
        const movePair mv{0.0, v.y - u.y};
        if (c.inRange(mv)) c.store(mv, facing);
        return 1;
    }
    if (edgeNear(c.theta, 90.0)) {
        const movePair mv{v.x - u.x, 0.0};
        if (c.inRange(mv)) c.store(mv, facing);
        return 1;
    }
    Dpoint2 h;
    const Dpoint2* end = &c.a.a;
    if (!hitLineSegment(c.a.a, c.theta - 90.0, c.b, h)) {
        end = &c.a.b;
        if (!hitLineSegment(c.a.b, c.theta - 90.0, c.b, h)) return 0;
    }
    // Covers the share of the way that leaves the gap: with a distance of 10 and a gap of 2 it
    // goes 0.8 of it. Lines that already touch get a zero move, which also avoids dividing by
    // zero.
    const double scale = c.d <= 1e-6 ? 0.0 : 1.0 - c.g / c.d;
    const movePair mv{scale * (h.x - end->x), scale * (h.y - end->y)};
    if (c.withinReach(mv)) c.store(mv, facing);
    return 0;
}

// The second contact: a slide along the first contact's edge.
bool moveAlongFirst(const pairContext& c, double firstAngle, movePair& mv)
{
    // Moving only along the first contact's edge keeps that contact's distance unchanged. The
    // three hit tests follow the pattern of moveProject, with the first edge's angle in place of
    // the perpendicular.
    Dpoint2 h;
    movePair v;
    if (hitLineSegment(c.a.a, firstAngle, c.b, h)) v = {h.x - c.a.a.x, h.y - c.a.a.y};
    else if (hitLineSegment(c.a.b, firstAngle, c.b, h)) v = {h.x - c.a.b.x, h.y - c.a.b.y};
    else if (hitLineSegment(c.b.a, firstAngle, c.a, h)) v = {c.b.a.x - h.x, c.b.a.y - h.y};
    else return false;
    if (std::fabs(c.g) <= 1e-6) {
        mv = v;
        return true;
    }
    const double vl = std::hypot(v.x, v.y);
    const movePair w = vl > 0.0 ? movePair{v.x / vl, v.y / vl} : movePair{};
    double r = geomDirectionAngle(v.x, v.y);
    r = std::fmod(r, 180.0);
    if (r < 0.0) r += 180.0;
    if (r > 179.999999) r -= 180.0;
    // s is the sine between the slide and the second edge, so the slide is cut short by g / s. A
    // slide of (6, 0) with a gap of 1 becomes (5, 0) against an edge at 90 degrees and (4, 0)
    // against one at 30. If neither sine is usable, the gap is added along y.
    double s = std::fabs(geomSinDeg(r - c.theta));
    if (s <= 1e-6) s = std::fabs(geomSinDeg(c.theta));
    if (s <= 1e-6) mv = {v.x, v.y + c.g};
    else mv = {v.x - w.x * c.g / s, v.y - w.y * c.g / s};
    return true;
}

bool sameDirection(double a, double b)
{
    // 0 and 360 name one direction, so a difference close to 360 counts as equal.
    double diff = std::fabs(a - b);
    return diff <= 1e-6 || std::fabs(diff - 360.0) <= 1e-6;
}

} // namespace

// Null outside phases 1 and 2 or when that phase's list is not live. commonEdgeStoreCandidate then
// drops what it is given.
std::vector<commonEdgeCandidate>* commonEdgeCurrentList(commonEdgeModule& m)
{
    if (m.searchPhase == 1) return m.firstLive ? &m.firstCandidates : nullptr;
    if (m.searchPhase == 2) return m.secondLive ? &m.secondCandidates : nullptr;
    return nullptr;
}

int commonEdgeStoreCandidate(commonEdgeModule& m, const contourEntity& movingEdge, int movingId, int fixedId,
                             int profileIndex, int entityIndex, const contourEntity& fixedEdge, double score,
                             double edgeDistance, double moveX, double moveY, double edgeAngle, int pushed)
{
    // The score has to exceed the minimum: with a minimum of 20, a score of exactly 20 is refused.
    if (score < m.minCommonEdgeLength + 1e-6) return 0;
    if (m.firstContactIndex != -1) {
        // The first contact must still hold where the part ends: its line moved by both moves.
        const commonEdgeCandidate& first = m.firstContact;
        const edgeLine moved =
            edgeLineMoved(edgeLineOf(first.movingEdge.entity), first.shiftX + moveX, first.shiftY + moveY);
        double facing = 0.0, dir = 0.0;
        if (!edgeFacing(moved, edgeLineOf(first.fixedEdge.entity), facing, dir) ||
            facing < m.minCommonEdgeLength + 1e-6)
            return 0;
    }
    std::vector<commonEdgeCandidate>* list = commonEdgeCurrentList(m);
    if (!list || static_cast<int>(list->size()) >= commonEdgeCandidateCapacity) return 0;
    commonEdgeCandidate c;
    c.movingEdge = movingEdge;
    c.fixedEdge = fixedEdge;
    // Shift and move start out equal. The shift is what the check above reads when this candidate
    // later serves as the first contact.
    c.shiftX = c.moveX = moveX;
    c.shiftY = c.moveY = moveY;
    c.edgeAngle = edgeAngle;
    c.score = score;
    c.edgeDistance = edgeDistance;
    c.profileIndex = profileIndex;
    c.entityIndex = entityIndex;
    c.movingId = movingId;
    c.fixedId = fixedId;
    c.pushed = static_cast<std::uint8_t>(pushed ? 1 : 0);
    list->push_back(c);
    return 1;
}

// Takes the last element of the first list, whatever the phase, and puts it right behind index: A,
// B, C, D with index 0 becomes A, D, B, C. index must be at least -1, and one at or past the last
// element changes nothing.
void commonEdgeInsertAfter(commonEdgeModule& m, int index)
{
    std::vector<commonEdgeCandidate>& list = m.firstCandidates;
    if (list.empty() || index + 1 >= static_cast<int>(list.size())) return;
    std::rotate(list.begin() + index + 1, list.end() - 1, list.end());
}

// Answers 0 when the pair is turned away and 1 once moves were tried, even if none of them was
// stored. The cheap tests on direction, overlap and distance come first, then the builders that
// fit the phase and mode.
int commonEdgeLinePair(commonEdgeModule& m, const contourEntity& e, int idA, double halfGapA, int idB, int profileIndex,
                       int entityIndex, const contourEntity& f, double halfGapB, const travelRange& range,
                       int phaseFlag, double firstAngle, double reach)
{
    // The direction test needs the lines as stored, so it comes before the ordering, which may
    // swap their ends.
    const edgeLine storedA = edgeLineOf(e.entity), storedB = edgeLineOf(f.entity);
    // Between two parts touching from outside, edges that can share a cut run opposite ways.
    if (sameDirection(angleOf(storedA), angleOf(storedB)) && !m.neighbourIsSheet && !m.pairMode) return 0;
    const edgeLine a = edgeLineOrdered(storedA), b = edgeLineOrdered(storedB);
    // Unequal half gaps give way to the larger one: 1 and 1.5 make a gap of 3.
    const double g = 2.0 * (std::fabs(halfGapA - halfGapB) < 1e-6 ? halfGapA : std::max(halfGapA, halfGapB));
    // A second edge parallel to the first cannot be brought nearer by sliding along the first.
    if (phaseFlag == 1 && std::fabs(halfTurn(angleOf(a)) - halfTurn(firstAngle)) <= 0.001) return 0;

    double facing = 0.0, theta = 0.0;
    if (!edgeFacing(a, b, facing, theta)) return 0;
    const double resolution = m.run.resolution;
    // An overlap equal to the resolution passes, a shorter one does not: with 0.5, 0.5 stays and
    // 0.4 goes.
    if (std::fabs(facing - resolution) > 1e-6 && facing < resolution + 1e-6) return 0;
    if (std::fabs(facing) <= 1e-6 || facing < m.minCommonEdgeLength) return 0;

    const bool noGap = std::fabs(g) <= 1e-6;
    double d = 0.0;
    if (!(noGap && (geomPointOnSegment(b.a, b.b, a.a) || geomPointOnSegment(b.a, b.b, a.b))))
        d = edgeSegmentDistance(a, b);
    // Without a gap, lines on one common line count as touching, even where their segments lie
    // apart.
    if (noGap && (edgePointCollinear(a.a, b) || edgePointCollinear(a.b, b))) d = 0.0;
    if (!m.pairMode && d >= reach - 1e-6) return 0;

    if (phaseFlag == 1) {
        pairContext c{m, e, f, idA, idB, profileIndex, entityIndex, a, b, theta, d, g, reach, range};
        movePair mv;
        if (moveAlongFirst(c, firstAngle, mv) && c.inRange(mv)) c.store(mv, facing);
        return 1;
    }
    // A line at 270 degrees lies like one at 90, so the builders get an angle below 180 and need
    // not tell the two apart.
    if (edgeNear(theta, 360.0)) theta = 0.0;
    if (theta > 179.999999) theta -= 180.0;
    // Scores the builders that align ends, since with the ends together the shorter line can be
    // shared over its whole length.
    const double shorter = std::min(edgeLineLength(a), edgeLineLength(b));
    const pairContext c{m, e, f, idA, idB, profileIndex, entityIndex, a, b, theta, d, g, reach, range};
    if (!m.pairMode) {
        movePair mv, n;
        const bool perpendicular = movePerpendicular(c, mv, n);
        if (perpendicular && m.clusterPart == 0 && c.withinReach(mv)) c.store(mv, shorter);
        if (m.clusterPart == 1) {
            if (moveClusterPart(c, facing) == 1) return 1;
        } else if (noGap) {
            moveProject(c, facing);
        } else if (perpendicular) {
            // n already has the length of the gap, so it only needs scaling: a distance of 5 and a
            // gap of 1 give -4 times n, towards the fixed line. A distance of 0.4 gives 0.6 times
            // n, away from it. The noGap branch before this one keeps g from being zero in the
            // division.
            const movePair normal{(1.0 - d / g) * n.x, (1.0 - d / g) * n.y};
            if (c.withinReach(normal)) c.store(normal, facing);
        }
        moveAlignEnds(c, false, shorter);
        moveAlignEnds(c, true, shorter);
        // Outside pair mode the axis slides are tried only with a proximity set. In pair mode they
        // are the only builders used.
        if (std::fabs(m.proximity) <= 1e-6) return 1;
    }
    moveSlide(c, true);
    moveSlide(c, false);
    return 1;
}

void commonEdgeEntityPairs(commonEdgeModule& m, const contourProfile& p, int idA, int idB, int profileIndex,
                           const contourProfile& q, double reach, const travelRange& range, int phaseFlag,
                           double firstAngle)
{
    // Swapping the ends leaves the line where it is but turns its direction, which decides the
    // opposite-direction test in commonEdgeLinePair. The swap is made on a copy, so the
    // neighbour's own profile keeps its direction.
    const bool reverseHoleLines = idB != 0 && q.type == 0;
    for (int i = 0; i < p.entityCount(); ++i) {
        const contourEntity& e = p.entities[static_cast<std::size_t>(i)];
        const nestBox grown = edgeBoxGrown(edgeBoxOfInt(e.box), reach);
        if (!edgeBoxesOverlapOpen(grown, q.box)) continue;
        const intBox whole = edgeIntBoxOf(grown);
        for (const contourEntity& f : q.entities) {
            if (!boxesOverlap(f.box, whole)) continue;
            if (e.entity.kind != entityLine || f.entity.kind != entityLine) continue; // arcs make no candidates
            contourEntity fixed = f;
            if (reverseHoleLines) {
                fixed.entity.setLineStart(f.entity.lineEnd());
                fixed.entity.setLineEnd(f.entity.lineStart());
            }
            commonEdgeLinePair(m, e, idA, p.halfGap, idB, profileIndex, i, fixed, q.halfGap, range, phaseFlag,
                               firstAngle, reach);
        }
    }
}

void commonEdgeProfileAgainstSet(commonEdgeModule& m, const contourProfile& p, int profileIndex,
                                 const contourSet& neighbour, double reach, const nestBox& grown, int phaseFlag,
                                 double firstAngle)
{
    // No travel limit applies here, so the default range is passed. The ids come from the aux
    // value of each profile.
    const travelRange unlimited;
    for (const auto& q : neighbour.profiles)
        if (edgeBoxesOverlapOpen(grown, q->box))
            commonEdgeEntityPairs(m, p, p.aux, q->aux, profileIndex, *q, reach, unlimited, phaseFlag, firstAngle);
}

// A candidate with fixedId 0 goes behind all others, whatever its score: 80 with id 0 comes after
// 10 with id 4. Scores within 1e-6 are settled by the shorter move, so of two at 50 a move of 3
// comes before one of 7.
int commonEdgeCandidateOrder(const commonEdgeCandidate& a, const commonEdgeCandidate& b)
{
    if (a.fixedId == 0 && b.fixedId != 0) return 1;
    if (a.fixedId != 0 && b.fixedId == 0) return -1;
    if (std::fabs(a.score - b.score) <= 1e-6)
        return std::hypot(a.moveX, a.moveY) < std::hypot(b.moveX, b.moveY) + 1e-6 ? -1 : 1;
    return a.score > b.score ? -1 : 1;
}

// The comparison reads the list by position while the sort runs, so the swap has to exchange whole
// candidates in place.
void commonEdgeSortCandidates(std::vector<commonEdgeCandidate>& list)
{
    parray1Detail::quickSort(
        0, static_cast<int>(list.size()),
        [&](int i, int j) {
            return commonEdgeCandidateOrder(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        },
        [&](int i, int j) { std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]); });
}

} // namespace zorafit
