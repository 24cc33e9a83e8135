/*
 * Compares contour entities, adds up their signed area terms, turns contours to one direction and
 * builds line and arc records. Both area sums use the same term per entity, and their sign decides
 * whether a profile or contour is reversed as a whole: a positive sum means clockwise. The angle
 * helper works in radians on unit vectors, and the arc builder turns its result into the degrees
 * that arc records hold.
 */
#include "engine/geometry/contour/contourUtil.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/geometry/primitives/geomArcBuild.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

int contourSameRecord(const profileEntity& a, const profileEntity& b)
{
    // Comparing bits rather than values keeps 0.0 and -0.0 apart and lets a NaN match an identical
    // NaN; == would do the opposite in both cases.
    auto same = [](double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); };
    bool geometry = true;
    for (int i = 0; i < 5; ++i) geometry = geometry && same(a.geometry[i], b.geometry[i]);
    return a.twistFlag == b.twistFlag && a.dwellFlag == b.dwellFlag && a.kind == b.kind && a.unbounded == b.unbounded &&
                   same(a.cpgSecond, b.cpgSecond) && same(a.cpgFirst, b.cpgFirst) && geometry &&
                   same(a.dwellX, b.dwellX) && same(a.dwellY, b.dwellY) && same(a.twistX, b.twistX) &&
                   same(a.twistY, b.twistY) && same(a.twistValue, b.twistValue) && same(a.dwellValue, b.dwellValue)
               ? 1
               : 0;
}

int contourSameRecords(const contourList& a, const contourList& b)
{
    if (a.count() != b.count()) return 0;
    for (const contourNode *p = a.head(), *q = b.head(); p && q; p = p->next(), q = q->next()) {
        // A node without an entity matches only another such node.
        if (!p->entity() || !q->entity()) {
            if (p->entity() || q->entity()) return 0;
        } else if (!contourSameRecord(*p->entity(), *q->entity())) {
            return 0;
        }
    }
    return 1;
}

int contourEntitiesEqual(const profileEntity& a, const profileEntity& b, int coarse)
{
    if (a.kind != b.kind) return 0;
    if (a.kind == entityLine) {
        Dpoint2 a1 = a.lineStart(), a2 = a.lineEnd(), b1 = b.lineStart(), b2 = b.lineEnd();
        // The coarse match of nearly equal lines, as the neck split compares its bridges.
        constexpr double coarseTolerance = 0.001;
        // The coarse test only adds matches: lines it turns down still go on to the ordinary
        // segment test.
        if (coarse && ((contourPointsNear(a1, b1, coarseTolerance) && contourPointsNear(a2, b2, coarseTolerance)) ||
                       (contourPointsNear(a1, b2, coarseTolerance) && contourPointsNear(a2, b1, coarseTolerance))))
            return 1;
        return geomSegmentsEqual(a1, a2, b1, b2);
    }
    if (a.kind == entityCircle) return geomCirclesEqual(a.centre(), a.radius(), b.centre(), b.radius());
    if (a.kind == entityArc)
        return geomArcsEqual(a.centre(), a.radius(), a.startAngle(), a.sweep(), b.centre(), b.radius(), b.startAngle(),
                             b.sweep());
    return 0;
}

// Expects unit vectors, so that the dot product is the cosine and the sign of the cross product
// tells the side. With u = (1, 0) and v = (0, -1), h is pi/2 and e is -1: counter-clockwise gives
// 3 pi/2 and clockwise pi/2.
double geomDirectedAngleRad(const Dpoint2& u, const Dpoint2& v, int direction)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    auto clamp = [](double x) { return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x); };
    double b = clamp(u.x * v.x + u.y * v.y);
    double e = clamp(u.x * v.y - u.y * v.x);
    double h = std::acos(b);
    if (direction == 0) return h;
    double d = std::hypot(u.x, u.y) * std::hypot(v.x, v.y) * std::sin(h);
    // The test on d keeps equal directions at 0 when rounding leaves e slightly negative; without
    // it they would come out as a full turn.
    double ccw = e < 0.0 && d > 0.0 ? geomTwoPi - h : h;
    return direction == -1 ? geomTwoPi - ccw : ccw;
}

namespace {

double areaTerm(const profileEntity& e) { return e.kind == entityCircle ? -geomEntityArea(e) : geomEntityArea(e); }

} // namespace

// Moves the list's own cursor, so a caller in the middle of a next() walk loses its place.
double contourSignedArea(contourList& list)
{
    list.rewind();
    double sum = 0.0;
    while (profileEntity* e = list.next()) sum += areaTerm(*e);
    list.rewind();
    return sum;
}

double contourEntityListSignedArea(const profileEntityList& list)
{
    double sum = 0.0;
    for (int i = 0; i < list.count; ++i)
        if (const profileEntity* e = list.at(i)) sum += areaTerm(*e);
    return sum;
}

int contourOrientProfile(profileEntityList& list)
{
    // A sum of exactly 0, as an empty list gives, leaves the profile as it is.
    if (contourEntityListSignedArea(list) <= 0.0) return 0;
    dwgReverseProfile(list);
    return 1;
}

int contourOrientDrawing(nestDrawing& drawing)
{
    for (int i = 0; i < drawing.count; ++i) {
        nestPartProfile* p = drawing.at(i);
        if (p && p->entities) contourOrientProfile(*p->entities);
    }
    return 0;
}

namespace {

profileEntity reversedCopy(const profileEntity& e)
{
    profileEntity r;
    geomEntityReverse(e, r);
    return r;
}

} // namespace

// The entities must already follow one another in the list, since the first pass only turns them
// and never reorders them. The first entity keeps its direction and sets that of the others.
int contourNormalize(contourList& list)
{
    // Each record is turned in its own node, and a clockwise contour's nodes are moved, not made
    // again: from the last to the first, each reversed and put at the end.
    Dpoint2 runningEnd;
    bool first = true;
    for (contourNode* node = list.head(); node; node = node->next()) {
        profileEntity* e = node->entity();
        if (!e) break;
        Dpoint2 s = geomEntityStart(*e), t = geomEntityEnd(*e);
        if (first || contourPointsEqual(s, runningEnd)) {
            first = false;
            runningEnd = t;
            continue;
        }
        *e = reversedCopy(*e);
        // Once turned, the entity ends where it used to start. After (0,0)-(1,0), a line
        // (1,1)-(1,0) is turned, and the next entity is then expected to start at (1,1).
        runningEnd = s;
    }
    if (contourSignedArea(list) > 0.0) {
        contourNode* node = list.tail();
        // For A B C the list becomes A B C', then A C' B', then C' B' A', where the mark stands
        // for a reversed entity. Both the order and each direction must flip, or the ends would no
        // longer meet.
        for (int i = list.count(); i > 0 && node; --i) {
            // Read before the node moves: once it is at the end of the list, its prev() no longer
            // leads towards the head.
            contourNode* before = node->prev();
            if (profileEntity* e = node->entity()) {
                *e = reversedCopy(*e);
                list.appendNode(list.unlink(node));
            }
            node = before;
        }
    }
    return 1;
}

int contourEntityMidPoint(const profileEntity& e, Dpoint2& out)
{
    if (e.kind == entityLine) {
        geomMidPoint(e.lineStart(), e.lineEnd(), out);
        return 1;
    }
    if (e.kind == entityArc) {
        geomBisectorPoint(geomEntityStart(e), geomEntityEnd(e), e.centre(), e.sweep(), out);
        return 1;
    }
    return 0;
}

profileEntity contourLine(const Dpoint2& a, const Dpoint2& b)
{
    profileEntity e;
    e.kind = entityLine;
    e.setLineStart(a);
    e.setLineEnd(b);
    return e;
}

profileEntity contourArc(const Dpoint2& c, double r, double start, double sweep)
{
    profileEntity e;
    e.kind = entityArc;
    e.setCentre(c);
    e.setRadius(r);
    e.setStartAngle(start);
    e.setSweep(sweep);
    return e;
}

// About (0,0) with radius 2, from (2,0) to (0,2), sense 1 gives start 0 and sweep 90, while sense
// -1 gives sweep -270. When a and b coincide, sense 1 gives an empty sweep and sense -1 a full
// turn.
profileEntity contourArcBetween(const Dpoint2& c, double r, int sense, const Dpoint2& a, const Dpoint2& b)
{
    double start = std::atan2(a.y - c.y, a.x - c.x);
    if (start < 0.0) start += geomTwoPi;
    // Dividing by r makes the unit vectors the angle helper expects, so r must not be 0.
    Dpoint2 ua{(a.x - c.x) / r, (a.y - c.y) / r}, ub{(b.x - c.x) / r, (b.y - c.y) / r};
    double sweep = geomDirectedAngleRad(ua, ub, sense) * 180.0 / geomPi;
    return contourArc(c, r, start * 180.0 / geomPi, sense == -1 ? -sweep : sweep);
}

namespace {

int onLine(const profileEntity& e, const Dpoint2& p) { return geomPointOnSegment(e.lineStart(), e.lineEnd(), p); }
int onCircle(const profileEntity& e, const Dpoint2& p) { return geomDistanceEquals(e.centre(), e.radius(), p); }
int onArc(const profileEntity& e, const Dpoint2& p)
{
    return geomPointOnArc(e.centre(), e.radius(), e.startAngle(), e.sweep(), p);
}
// Gives contourPointOnEntityTest something callable for the remaining kinds, so its callers need
// no null check.
int onNothing(const profileEntity&, const Dpoint2&) { return 0; }

} // namespace

int contourPointOnEntity(const profileEntity& e, const Dpoint2& p)
{
    if (e.kind == entityLine) return onLine(e, p);
    if (e.kind == entityCircle) return onCircle(e, p);
    if (e.kind == entityArc) return onArc(e, p);
    return 0;
}

// The choice by kind must stay in step with contourPointOnEntity. The returned test does not look
// at the kind again, so it suits only entities of the kind asked for.
contourOnTest contourPointOnEntityTest(std::uint8_t kind)
{
    if (kind == entityLine) return onLine;
    if (kind == entityCircle) return onCircle;
    if (kind == entityArc) return onArc;
    return onNothing;
}

} // namespace zorafit
