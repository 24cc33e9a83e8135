/*
 * Finds where two profile entities meet, picks among the meeting points, and reverses or fills
 * entities. One pair routine does the central work: it asks the intersection kernels for crossings
 * first and, when they give none, looks for a common stretch on one line or one circle. The strict
 * and plain entry points differ in the kernels they use and in whether the caller learns of a
 * stretch. The list check feeds that routine the entities whose boxes come near and stops at the
 * first meeting away from the ends. Nearness to an end is measured by the connecting distance of
 * the current engine.
 */
#include "engine/geometry/primitives/geomEntityEdit.h"

#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomArcConstruct.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomNearest.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <algorithm>
#include <cmath>

namespace zorafit {

namespace {
bool samePerAxis(const Dpoint2& p, const Dpoint2& q, double tol) { return geomSamePerAxis(p, q, tol); }
} // namespace

int geomPointsNear(double ax, double ay, double bx, double by, double tol)
{
    // The test is a square, not a disc: with tol 1 the points (0,0) and (1,1) are near although
    // they lie about 1.41 apart. A coordinate that is not a number makes the answer 0.
    return std::fabs(ax - bx) <= tol && std::fabs(ay - by) <= tol ? 1 : 0;
}

void geomSetArc(profileEntity& e, const Dpoint2& c, double r, double start, double sweep)
{
    e.kind = entityArc;
    e.unbounded = 0;
    e.setCentre(c);
    e.setRadius(r);
    e.setStartAngle(start);
    e.setSweep(sweep);
}

void geomEndsAfterMove(const profileEntity& e, int which, const Dpoint2& p, Dpoint2& start, Dpoint2& end)
{
    // Both ends are read before one is replaced, and e itself is not changed, so a caller can look
    // at the result of a move before making it.
    geomEntityStartPoint(e, start);
    geomEntityEndPoint(e, end);
    if (which == 1) start = p;
    else end = p;
}

double geomConnectingDistance() { return nestParams().ConnectingDistance; }

int geomBoxesMeet(const Dpoint2& minA, const Dpoint2& maxA, const Dpoint2& minB, const Dpoint2& maxB)
{
    const double slack = geomArcRadiusSlack;
    if (minA.x > maxB.x + slack || minA.y > maxB.y + slack || minB.x - slack > maxA.x || minB.y - slack > maxA.y)
        return 0;
    return 1;
}

int geomEntityReverse(const profileEntity& e, profileEntity& out)
{
    // The work is done on a copy so that out may be the same object as e, which is how
    // dwgReverseProfile calls it. A circle or another kind passes through unchanged.
    profileEntity r = e;
    if (e.kind == entityLine) {
        r.setLineStart(e.lineEnd());
        r.setLineEnd(e.lineStart());
    } else if (e.kind == entityArc) {
        // The old end becomes the new start and the sweep changes sign: an arc from 350 with sweep
        // 20 becomes one from 10 with sweep -20. The wrap keeps the start angle within one turn.
        double start = e.endAngle();
        geomWrapAngle360(start);
        r.setStartAngle(start);
        r.setSweep(-e.sweep());
    }
    out = r;
    return 1;
}

int dwgReverseProfile(profileEntityList& list)
{
    int n = list.count;
    // Both passes are needed. Turning each entity round without reversing the order would leave
    // the end of one entity no longer at the start of the next.
    for (int i = 0; i < n; ++i) geomEntityReverse(*list.at(i), *list.at(i));
    for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(*list.at(i), *list.at(j));
    return 1;
}

namespace {

bool onOneLine(const profileEntity& a, const profileEntity& b)
{
    Dpoint2 a1, a2, b1, b2;
    geomLineEntityPoints(a, a1, a2);
    geomLineEntityPoints(b, b1, b2);
    // Tests the endless line through a, not the segment, so collinear segments that lie apart pass
    // too; the overlap routine then decides whether they share anything.
    double angle = geomLineAngle(a1, a2);
    return geomPointOnLineAtAngle(a1, angle, b1) && geomPointOnLineAtAngle(a1, angle, b2);
}

bool onOneCircle(const profileEntity& a, const profileEntity& b)
{
    return samePerAxis(a.centre(), b.centre(), geomCoincidence) &&
           std::fabs(a.radius() - b.radius()) <= geomCoincidence;
}

geomArc fullTurn(const profileEntity& circle) { return {circle.centre(), circle.radius(), 0.0, 360.0}; }

int pairMeet(const profileEntity& a, const profileEntity& b, Dpoint2* points, int& count, int& stretch, bool strict)
{
    stretch = 0;
    Dpoint2 x[2];
    int n = strict ? geomIntersectEntitiesStrict(a, b, nullptr, x) : geomIntersectEntities(a, b, nullptr, x);
    // Crossings win over stretches. Collinear segments from 0 to 10 and from 10 to 20 share an
    // end, which the plain kernel reports as one point, so they leave here with count 1 and
    // stretch 0. The array points needs room for two.
    if (n > 0 && n <= 2) {
        for (int i = 0; i < n; ++i) points[i] = x[i];
        return count = n;
    }
    count = 0;
    int found = geomOverlapNone;
    if (a.kind == entityLine && b.kind == entityLine && onOneLine(a, b)) {
        Dpoint2 a1, a2, b1, b2;
        geomLineEntityPoints(a, a1, a2);
        geomLineEntityPoints(b, b1, b2);
        found = strict ? geomSegmentOverlapParametric(a1, a2, b1, b2, x) : geomSegmentOverlap(a1, a2, b1, b2, x);
    } else if (a.kind == entityCircle && b.kind == entityCircle && onOneCircle(a, b)) {
        // Two equal circles have no ends to report, so the top point is given twice and stretch
        // marks that the whole circle is shared.
        Dpoint2 top{a.centre().x, a.centre().y + a.radius()};
        points[0] = points[1] = top;
        stretch = 1;
        return count = 2;
    } else if ((a.kind == entityArc || a.kind == entityCircle) && (b.kind == entityArc || b.kind == entityCircle) &&
               onOneCircle(a, b)) {
        geomArc arcA = a.kind == entityArc ? geomArcOf(a) : fullTurn(a);
        geomArc arcB = b.kind == entityArc ? geomArcOf(b) : fullTurn(b);
        if (a.kind == entityCircle || b.kind == entityCircle) {
            // The arc itself is the common stretch.
            const geomArc& arc = a.kind == entityArc ? arcA : arcB;
            geomPointOnCircle(arc.c, arc.r, arc.start, x[0]);
            geomArcEndPoint(arc.c, arc.r, arc.start, arc.sweep, x[1]);
            found = geomOverlapFound;
        } else {
            found = strict ? geomArcArcOverlapStrict(arcA, arcB, x) : geomArcArcOverlap(arcA, arcB, x);
            // Arcs that only touch end to end can come back as an overlap of no length; it is
            // reported as a single meeting point, with stretch still 0.
            if (found == geomOverlapFound && geomPointsEqual(x[0], x[1])) {
                points[0] = x[0];
                return count = 1;
            }
        }
    }
    if (found != geomOverlapFound) return 0;
    points[0] = x[0];
    points[1] = x[1];
    stretch = 1;
    return count = 2;
}

} // namespace

int offEntityPairMeet(const profileEntity& a, const profileEntity& b, Dpoint2* points, int& count, int& stretch)
{
    return pairMeet(a, b, points, count, stretch, true);
}

int dwgEntityPairMeet(const profileEntity& a, const profileEntity& b, Dpoint2* points, int& count)
{
    int stretch = 0;
    return pairMeet(a, b, points, count, stretch, false);
}

// The answer does not tell whether chosen was written: if every point is passed over the result is
// 1, yet chosen keeps its old value. The same holds for n of 0 with includeAll set.
int offSortPointsAlongEntity(const profileEntity& e, const Dpoint2* points, int n, int from, int includeAll,
                             Dpoint2& chosen)
{
    Dpoint2 endPoint;
    if (from == 1) geomEntityStartPoint(e, endPoint);
    else geomEntityEndPoint(e, endPoint);
    double limit = geomConnectingDistance();
    bool passedOver = false;
    bool have = false;
    double best = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!includeAll && samePerAxis(points[i], endPoint, limit)) {
            passedOver = true;
            continue;
        }
        // Positions are compared only with each other, so a line may use its parameter and an arc
        // its swept angle without sign. On a circle each position stays 0 and the first point not
        // passed over is taken.
        double position = 0.0;
        if (e.kind == entityLine) {
            Dpoint2 s, t;
            geomLineEntityPoints(e, s, t);
            position = geomSegmentParamOfNearest(s, t, points[i]);
        } else if (e.kind == entityArc) {
            position = std::fabs(geomArcSweepToPoint(e.centre(), e.radius(), e.startAngle(), e.sweep(), points[i]));
        }
        if (!have || (from == 1 ? position < best : position > best)) {
            best = position;
            chosen = points[i];
            have = true;
        }
    }
    return includeAll || passedOver ? 1 : 0;
}

namespace {

bool boxed(const profileEntity& e)
{
    // An unbounded line or arc reaches beyond the box of its stored ends, so it must not be sorted
    // out by that box.
    return !e.unbounded && (e.kind == entityLine || e.kind == entityArc || e.kind == entityCircle);
}

geomBox entityBox(const profileEntity& e)
{
    if (!boxed(e)) return {NAN, NAN, NAN, NAN};
    Dpoint2 lo, hi;
    geomEntityExtents(e, lo, hi);
    return {lo.x, lo.y, hi.x, hi.y};
}

} // namespace

void dwgEntityBoxes(const profileEntityList& list, std::vector<geomBox>& boxes)
{
    // Boxes and entities correspond by index, so a list that is reordered or edited needs its
    // boxes taken again.
    boxes.resize(std::size_t(list.count > 0 ? list.count : 0));
    for (int i = 0; i < list.count; ++i) boxes[std::size_t(i)] = entityBox(*list.at(i));
}

int dwgEntityOverlapsList(const profileEntity& e, const profileEntityList& list, const geomBox* boxes)
{
    Dpoint2 s, t;
    geomEntityStartPoint(e, s);
    geomEntityEndPoint(e, t);
    double limit = geomConnectingDistance();
    const bool eBoxed = boxed(e);
    const geomBox box = entityBox(e);
    for (int i = 0; i < list.count; ++i) {
        const profileEntity& other = *list.at(i);
        // A box that is not a number never passes the entity over.
        if (eBoxed) {
            const geomBox b = boxes ? boxes[i] : entityBox(other);
            // Comparisons with a value that is not a number are false, so an entity without a box
            // falls through to the exact test below.
            if (box.xmin > b.xmax + geomMeetingSlack || box.ymin > b.ymax + geomMeetingSlack ||
                b.xmin - geomMeetingSlack > box.xmax || b.ymin - geomMeetingSlack > box.ymax)
                continue;
        }
        Dpoint2 x[2];
        int n = 0;
        dwgEntityPairMeet(e, other, x, n);
        // Neighbours in a profile meet at their common ends, so meeting points near either end of
        // e do not count.
        for (int k = 0; k < n; ++k)
            if (!samePerAxis(x[k], s, limit) && !samePerAxis(x[k], t, limit)) return 1;
    }
    return 0;
}

} // namespace zorafit
