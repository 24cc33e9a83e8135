/*
 * Offsets a profile to one side and links the offset entities into a chain.
 * offBuildOffsetChainInto walks the source in order with a current and a next segment: where the
 * two meet, both are trimmed to that point, and otherwise a round, mitre or chamfer join is sought
 * for the gap. A corner may change both segments, so the current one is appended only after its
 * corner is done, and the next one carries its new start into the following step. On a closed
 * profile the last corner works against the start of the chain. Segments that collapse are carried
 * on as points.
 */
#include "engine/geometry/offset/offChain.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomArcConstruct.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <algorithm>
#include <cmath>

namespace zorafit {

namespace {

// A round join across a gap below this is a straight bridge.
constexpr double bridgeGap = 0.01;
// A round corner sweeping more than this is the complement the wrong way round.
constexpr double largestCornerSweep = 180.1;
// Compared with the difference of two ray directions in offCornerMitre.
constexpr double mitreParallelDegrees = 0.01;

bool samePerAxis(const Dpoint2& p, const Dpoint2& q) { return geomSamePerAxis(p, q, geomCoincidence); }

Dvector2 unitFrom(const Dpoint2& from, const Dpoint2& to)
{
    Dvector2 v;
    geomVectorFromPoints(from, to, v);
    // Coincident points have no direction; a fixed unit vector avoids dividing by zero.
    if (geomVectorLength(v) <= 0.0) return {1.0, 0.0};
    geomVectorNormalize(v, v);
    return v;
}

offSegment lineSegment(const Dpoint2& a, const Dpoint2& b, int origin)
{
    offSegment s;
    s.entity.kind = entityLine;
    s.entity.unbounded = 0;
    s.entity.setLineStart(a);
    s.entity.setLineEnd(b);
    s.state = offStateKept;
    s.origin = origin;
    return s;
}

void moveEnd(offSegment& s, int which, const Dpoint2& p)
{
    // A segment that is already a point has no end to move. One that cannot take the new end
    // collapses to a point at p.
    if (s.state != offStateKept) return;
    if (!geomEntityMoveEndPoint(s.entity, which, p)) offSegmentCollapse(s, p);
}

} // namespace

int offArcFromTangentRecord(const Dpoint2& start, const Dpoint2& end, const Dvector2& tangent, profileEntity& entity)
{
    Dpoint2 c;
    double r = 0.0, s = 0.0, w = 0.0;
    // On failure the entity is left untouched; it is reset only once the values are known.
    if (!geomArcFromTangent(start, end, tangent, c, r, s, w)) return 0;
    entity = profileEntity{};
    geomSetArc(entity, c, r, s, w);
    return 1;
}

void offArcMirrorAcrossChord(const Dpoint2& start, const Dpoint2& end, profileEntity& arc)
{
    Dpoint2 m;
    geomMidPoint(start, end, m);
    Dpoint2 c = arc.centre();
    // The centre lies on the perpendicular bisector of the chord, so reflecting it through the
    // midpoint is the same as mirroring across the chord. For (1, 0) to (0, 1) about (0, 0) the
    // new centre is (1, 1).
    Dpoint2 mirrored{2.0 * m.x - c.x, 2.0 * m.y - c.y};
    Dpoint2 s, e;
    // The ends must be read before the centre changes, since they are derived from it.
    geomEntityStartPoint(arc, s);
    geomEntityEndPoint(arc, e);
    double h = geomLineAngle(mirrored, s);
    double l = geomLineAngle(mirrored, e);
    double o = l - h;
    // The turn keeps its sense while the sweep becomes the complement: in the example above, a
    // sweep of -270 becomes -90. The full turn is added or taken off only when the angle
    // difference has the wrong sign.
    if (arc.sweep() < geomCoincidence) {
        if (o > -geomCoincidence) o -= 360.0;
    } else if (o < geomCoincidence) {
        o += 360.0;
    }
    arc.setCentre(mirrored);
    arc.setStartAngle(h);
    arc.setSweep(o);
}

int offCornerRound(offSegment& prev, offSegment& next, const Dpoint2& corner, offSide side, offSegment& out)
{
    Dpoint2 e = offSegmentEnd(prev);
    Dpoint2 s = offSegmentStart(next);
    // The radial from the corner, turned a quarter, gives the direction of travel at the end of
    // prev. Going along +x with the offset on the left, the radial is (0, 1) and turned clockwise
    // it gives (1, 0).
    Dvector2 radial = unitFrom(corner, e);
    Dvector2 t;
    if (side == offSide::left) geomVectorPerpendicularCw(radial, t);
    else geomVectorPerpendicular(radial, t);
    out = offSegment{};
    out.state = offStateKept;
    double g = geomDistance(e, s);
    // A straight bridge cuts the round corner by its sagitta, which at a small offset is more than
    // the clearance the offset stands for may lose (at 0.1, a gap of 0.01 loses 1.25e-4): the bridge
    // is taken only where it stays within coincidence of the arc, or where no arc of the corner's
    // radius reaches across the gap.
    const double r = geomDistance(corner, e), halfGap = g / 2.0;
    // Testing the radius against half the gap first keeps the square root from going negative. The
    // sagitta shrinks as the radius grows: a gap of 0.009 at radius 50 loses only about 2e-7.
    const bool chordHolds = r <= halfGap || r - std::sqrt(r * r - halfGap * halfGap) <= geomCoincidence;
    if (g < bridgeGap && (g <= geomCoincidence || chordHolds)) {
        out.origin = offOriginBridge;
        if (g <= geomCoincidence) {
            // The ends already meet: make them meet exactly and add nothing.
            if (prev.state == offStatePoint && next.state != offStatePoint) {
                // The start of next is pulled onto the point. If that collapses next as well, both
                // points are set to one shared place.
                moveEnd(next, 1, prev.point);
                Dpoint2 m;
                geomMidPoint(prev.point, offSegmentStart(next), m);
                prev.point = m;
                if (next.state == offStatePoint) next.point = m;
            } else if (prev.state == offStatePoint && next.state == offStatePoint) {
                Dpoint2 m;
                geomMidPoint(prev.point, next.point, m);
                prev.point = next.point = m;
            } else if (prev.state != offStatePoint) {
                // Only prev is moved; next, whether segment or point, keeps its start.
                moveEnd(prev, 2, s);
            }
            return 0;
        }
        out = lineSegment(e, s, offOriginBridge);
        return 1;
    }
    out.origin = offOriginJoin;
    if (!offArcFromTangentRecord(e, s, t, out.entity)) {
        // No arc leaves E along the tangent and reaches S (S lies straight ahead or behind): a
        // straight bridge still closes the corner, where leaving the gap would open the profile.
        out = lineSegment(e, s, offOriginBridge);
        return 1;
    }
    // The ends are already right, only the way round is wrong, so the arc is mirrored rather than
    // built again. The limit lies just above 180 so that a true half turn stays.
    if (std::fabs(out.entity.sweep()) > largestCornerSweep) offArcMirrorAcrossChord(e, s, out.entity);
    return 1;
}

int offCornerMitre(const offSegment& prev, const offSegment& next, const Dpoint2& corner, offSide side, offSegment* out)
{
    Dpoint2 e = offSegmentEnd(prev);
    Dpoint2 s = offSegmentStart(next);
    // The first ray runs on along the travel at e, the second backwards from s, so they meet at
    // the tip. With corner (0, 0), left side, e (0, 1) and s (1, 0), the directions are (1, 0) and
    // (0, 1), and the tip is (1, 1).
    Dvector2 q1 = unitFrom(corner, e), q2 = unitFrom(corner, s), t1, t2;
    if (side == offSide::left) {
        geomVectorPerpendicularCw(q1, t1);
        geomVectorPerpendicular(q2, t2);
    } else {
        geomVectorPerpendicular(q1, t1);
        geomVectorPerpendicularCw(q2, t2);
    }
    double a1 = geomVectorAngle(t1), a2 = geomVectorAngle(t2);
    // Both rays point the same way when the profile doubles back on itself, and then there is no
    // tip.
    if (std::fabs(a1 - a2) <= mitreParallelDegrees) return 0;
    Dpoint2 p[1];
    if (!geomIntersectRays(e, a1, s, a2, p)) return 0;
    out[0] = lineSegment(e, p[0], offOriginJoin);
    out[1] = lineSegment(p[0], s, offOriginJoin);
    return 1;
}

int offCornerChamfer(const offSegment& prev, const offSegment& next, const Dpoint2& corner, offSide, offSegment* out)
{
    Dpoint2 a0 = offSegmentStart(prev), e = offSegmentEnd(prev);
    Dpoint2 s = offSegmentStart(next), b1 = offSegmentEnd(next);
    // Both directions run from the far end of a segment towards the corner.
    Dvector2 u1 = unitFrom(a0, e), u2 = unitFrom(b1, s);
    Dvector2 back1, back2;
    geomVectorFromPoints(e, a0, back1);
    geomVectorFromPoints(s, b1, back2);
    double theta = geomAngleBetweenVectorsRaw(back1, back2);
    // The middle cut touches the circle of the offset distance about the corner. At a right angle
    // the tangent is that of 22.5 degrees, 0.414, so at distance 1 each side runs on by 0.414.
    double ext = std::tan((geomPiTwelveFigures - theta) / 4.0) * geomDistance(e, corner);
    // Lengths are measured from the far ends, so a lies beyond e and b lies before s by the same
    // extension.
    double la = geomDistance(e, a0) + ext;
    double lb = geomDistance(s, b1) + ext;
    Dpoint2 a{a0.x + la * u1.x, a0.y + la * u1.y};
    Dpoint2 b{b1.x + lb * u2.x, b1.y + lb * u2.y};
    out[0] = lineSegment(e, a, offOriginJoin);
    out[1] = lineSegment(a, b, offOriginJoin);
    out[2] = lineSegment(b, s, offOriginJoin);
    return 1;
}

int offCornerJoin(offSegment& prev, offSegment& next, const Dpoint2& corner, offSide side, offCornerType type,
                  offSegment* joins, int& count)
{
    // The count stays 0 unless a join was made. The caller must provide room for three segments,
    // which the chamfer fills.
    count = 0;
    switch (type) {
    case offCornerType::round:
        if (!offCornerRound(prev, next, corner, side, joins[0])) return 0;
        count = 1;
        return 1;
    case offCornerType::mitre:
        if (!offCornerMitre(prev, next, corner, side, joins)) return 0;
        count = 2;
        return 1;
    case offCornerType::chamfer:
        if (!offCornerChamfer(prev, next, corner, side, joins)) return 0;
        count = 3;
        return 1;
    default:
        return 0;
    }
}

int offChainCapacity(const profileEntityList& source) { return 3 * source.capacity(); }

std::unique_ptr<offSegmentList> offBuildOffsetChain(const profileEntityList& source, double d, offSide side, int closed,
                                                    offCornerType joinType)
{
    int n = source.count;
    if (n <= 0) return nullptr;
    // A chain holds each entity's offset and, mostly, one join at each corner.
    auto chain = offSegmentListNew(std::max(source.pageSize(), offSegmentPageFor(2 * n + 2)), offChainCapacity(source));
    if (!offBuildOffsetChainInto(*chain, source, d, side, closed, joinType)) return nullptr;
    return chain;
}

bool offBuildOffsetChainInto(offSegmentList& chain, const profileEntityList& source, double d, offSide side, int closed,
                             offCornerType joinType)
{
    // The caller's list is reused from empty. A false return can leave segments already appended,
    // so the content counts only on true.
    chain.count = 0;
    int n = source.count;
    if (n <= 0) return false;
    offSegment cur, next, firstPoint;
    bool haveFirstPoint = false;
    offSegment joins[3];
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            if (!offOffsetEntity(*source.at(0), d, side, cur)) return false;
            // A single entity has no corner to another one, so its offset is the whole chain,
            // closed or not.
            if (n == 1) {
                offSegmentAppend(cur, chain);
                return true;
            }
            // A first offset that is a point is also kept aside, and the closing corner then works
            // against this copy instead of the chain's first entry.
            if (cur.state == offStatePoint) {
                firstPoint = cur;
                firstPoint.sourceIndex = 0;
                haveFirstPoint = true;
            }
        } else {
            // This segment was offset in the step before, and its start may already have been
            // trimmed there; offsetting it afresh would lose that.
            cur = next;
        }
        cur.sourceIndex = i;
        Dpoint2 corner;
        // The corner is the end of the source entity, which is the centre the joins are built
        // around.
        geomEntityEndPoint(*source.at(i), corner);
        bool closing = i == n - 1;
        // The closing corner joins the last offset to whatever the chain starts with, so that the
        // result does not depend on which entity the profile starts with.
        offSegment* closingTarget = nullptr;
        if (closing) {
            // An open profile has no corner after its last entity.
            if (!closed) {
                offSegmentAppend(cur, chain);
                return true;
            }
            if (chain.count == 0 && !haveFirstPoint) return false;
            closingTarget = haveFirstPoint ? &firstPoint : chain.at(0);
            // The corner is worked on a copy, which is put back once the last segment and its
            // joins are appended.
            next = *closingTarget;
        } else {
            if (!offOffsetEntity(*source.at(i + 1), d, side, next)) return false;
            next.sourceIndex = i + 1;
        }
        // The joins of the closing corner lead back to entity 0.
        int nextIndex = closing ? 0 : i + 1;
        auto appendJoin = [&](offSegment& join) {
            join.sourceIndex = i;
            join.nextIndex = nextIndex;
            offSegmentAppend(join, chain);
        };
        // A point has no entity to intersect, so the round corner handles it whatever join type
        // was asked for.
        if (cur.state == offStatePoint || next.state == offStatePoint) {
            int made = offCornerRound(cur, next, corner, side, joins[0]);
            offSegmentAppend(cur, chain);
            if (made) appendJoin(joins[0]);
        } else {
            Dpoint2 meet[2];
            int count = 0, stretch = 0;
            offEntityPairMeet(cur.entity, next.entity, meet, count, stretch);
            if (n == 2) {
                Dpoint2 s = offSegmentStart(cur), e = offSegmentEnd(cur);
                // With two entities the same pair shares both corners, so a meeting at the start
                // of cur belongs to the other corner. Trimming to it would pull the end of cur
                // onto its own start; a count of 0 sends the corner to the join branch instead.
                if ((count == 1 && samePerAxis(meet[0], s)) ||
                    (count == 2 && samePerAxis(meet[0], e) && samePerAxis(meet[1], s)))
                    count = 0;
            }
            if (count > 0) {
                Dpoint2 x;
                offSortPointsAlongEntity(cur.entity, meet, count, 2, 1, x);
                // Both segments take the same point, so they connect exactly and need no join.
                moveEnd(cur, 2, x);
                moveEnd(next, 1, x);
                offSegmentAppend(cur, chain);
            } else {
                int made = 0;
                int ok = offCornerJoin(cur, next, corner, side, joinType, joins, made);
                // Appended after the join is made, because a round join may move the end of cur,
                // and before it, so that the chain stays in travel order.
                offSegmentAppend(cur, chain);
                if (ok)
                    for (int k = 0; k < made; ++k) appendJoin(joins[k]);
            }
        }
        // The trimmed closing target goes back where it came from; one that collapsed stays in the
        // chain as a point, which every later step passes over.
        if (closingTarget) *closingTarget = next;
    }
    // Reached only by closed profiles of two or more entities; single and open ones return inside
    // the loop.
    return true;
}

} // namespace zorafit
