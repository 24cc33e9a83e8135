/*
 * Places, moves and measures part drawings for the cut order, and tells whether a point lies in a
 * profile or two outlines meet. Drawings and single points go through one shared placement matrix,
 * so both land in the same spot on the sheet. seqLargestToFront must run before
 * seqDrawingCentroid, which counts the front profile as material and the others as cut-outs. In
 * the crossing test, entity boxes rule out distant pairs before the exact intersection is tried.
 * No state is kept between calls.
 */
#include "engine/api/sequencing/sequencer/seqGeometry.h"

#include <cmath>
#include <vector>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/profileTransform.h"

namespace zorafit {

namespace {

constexpr double degree = geomPi / 180.0;
// A profile of at most this absolute area adds nothing to the centroid.
constexpr double centroidAreaFloor = 0.001;
// The angle sum of a point inside lies this close to a full turn.
constexpr double angleSumSlack = 0.0001;
// Entity boxes this far apart cannot meet for the intersection kernels, whose windows are far narrower.
constexpr double entityBoxSlack = 1e-3;

bool isLeads(const nestPartProfile& p) { return p.kind == profileLeads || p.kind == profileAngleLeads; }

affineMatrix placement(double angle, double x, double y)
{
    // The turn about the origin comes first, then the move: with 90 degrees and (10, 5), the point
    // (2, 0) turns to (0, 2) and lands at (10, 7).
    affineMatrix m;
    const double c = std::cos(angle * degree);
    const double s = std::sin(angle * degree);
    m.m[0][0] = c;
    m.m[0][1] = -s;
    m.m[0][3] = x;
    m.m[1][0] = s;
    m.m[1][1] = c;
    m.m[1][3] = y;
    return m;
}

std::unique_ptr<nestDrawing> sizedLike(const nestDrawing& source)
{
    int page = 0, capacity = 0;
    nestPagedSizeForCount(source.count, page, capacity);
    return dwgNewDrawing(page, capacity);
}

// The signed angle (radians) the chord from a to b subtends at p, in (-pi, pi].
double chordAngle(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b)
{
    double d = std::atan2(b.y - p.y, b.x - p.x) - std::atan2(a.y - p.y, a.x - p.x);
    // Each atan2 lies within half a turn of zero, so the difference is off by at most one full
    // turn and a single correction is enough: from 170 to -170 degrees gives -340, corrected to
    // 20.
    if (d > geomPi) d -= geomTwoPi;
    if (d <= -geomPi) d += geomTwoPi;
    return d;
}

// An arc subtends its chord's angle, plus a full turn in its sense when the point lies between
// the chord and the arc.
double arcAngle(const Dpoint2& p, const profileEntity& e)
{
    Dpoint2 a = geomEntityStart(e), b = geomEntityEnd(e);
    double angle = chordAngle(p, a, b);
    Dpoint2 c = e.centre();
    // A point on the circle or outside it cannot lie between chord and arc, so the chord's angle
    // stands.
    if (geomDistance(p, c) >= e.radius()) return angle;
    Dpoint2 mid;
    geomPointOnCircle(c, e.radius(), e.startAngle() + e.sweep() / 2.0, mid);
    auto side = [&](const Dpoint2& q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    // Equal signs put the point on the arc's side of the chord. For a half circle from (1, 0)
    // counterclockwise to (-1, 0) seen from (0, 0.5), the chord gives about -126.9 degrees and the
    // added turn makes it 233.1.
    if (side(p) * side(mid) > 0.0) angle += e.sweep() > 0.0 ? geomTwoPi : -geomTwoPi;
    return angle;
}

bool boxesNear(const geomBox& a, const geomBox& b)
{
    return a.xmin <= b.xmax + entityBoxSlack && b.xmin <= a.xmax + entityBoxSlack &&
           a.ymin <= b.ymax + entityBoxSlack && b.ymin <= a.ymax + entityBoxSlack;
}

bool entitiesMeet(const profileEntity& a, const profileEntity& b)
{
    Dpoint2 points[2];
    // Crossings are tried first; the overlap tests then catch two lines or two arcs that share a
    // stretch. Other pairs have only the crossing test.
    if (geomIntersectEntities(a, b, nullptr, points) > 0) return true;
    if (a.kind == entityLine && b.kind == entityLine)
        return geomSegmentOverlap(a.lineStart(), a.lineEnd(), b.lineStart(), b.lineEnd(), points) == geomOverlapFound;
    if (a.kind == entityArc && b.kind == entityArc)
        return geomArcArcOverlap(geomArcOf(a), geomArcOf(b), points) == geomOverlapFound;
    return false;
}

double truncated(double v) { return std::trunc(v); }

} // namespace

std::unique_ptr<nestDrawing> seqPlaceDrawing(const nestDrawing& source, bool mirrored, double angle, double x, double y)
{
    auto placed = sizedLike(source);
    if (mirrored) {
        // The flipped copy is rebuilt before it is turned, so it needs a drawing of its own; the
        // angle then acts on the part already mirrored.
        auto flipped = sizedLike(source);
        profileListTransformCopy(source, 0.0, *flipped);
        profileListRebuild(*flipped);
        profileListTransform(*flipped, placement(angle, x, y), *placed);
    } else {
        profileListTransform(source, placement(angle, x, y), *placed);
    }
    return placed;
}

std::unique_ptr<nestDrawing> seqMoveDrawing(const nestDrawing& source, double dx, double dy)
{
    auto moved = sizedLike(source);
    for (int i = 0; i < source.count; ++i) {
        // Every slot below count must hold a profile here; there is no check for an empty one.
        const nestPartProfile& p = *source.at(i);
        nestPartProfile q = dwgProfileSevenValues(p);
        q.sourceIndex = p.sourceIndex;
        if (p.entities) {
            q.entities = dwgNewEntityListFor(p.entities->count);
            for (int j = 0; j < p.entities->count; ++j) {
                profileEntity e = *p.entities->at(j);
                entityMoveGeometry(e, dx, dy);
                q.entities->append(e);
            }
        }
        moved->setAt(i, std::move(q));
    }
    moved->count = source.count;
    return moved;
}

Dpoint2 seqPlacePoint(const Dpoint2& p, bool mirrored, double angle, double x, double y)
{
    // Keeps the order of seqPlaceDrawing: (3, 1) mirrored is (-3, 1), turned by 90 degrees (-1,
    // -3), and moved by (10, 10) it ends at (9, 7).
    Dpoint2 q{mirrored ? -p.x : p.x, p.y};
    geoTransformPoint(placement(angle, x, y), q);
    return q;
}

double seqLargestToFront(nestDrawing& drawing)
{
    int largest = -1;
    // Starting below zero lets even a lead profile of area 0 be found; the strict comparison below
    // keeps the first of equal areas.
    double largestArea = -1.0;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* p = drawing.at(i);
        if (!p || !p->entities) continue;
        double area = isLeads(*p) ? 0.0 : geomProfileArea(*p->entities, 1);
        if (area > largestArea) largestArea = area, largest = i;
    }
    // The swap changes the index of two profiles, so indices taken earlier no longer hold. Areas
    // 4, 0 and 100 bring profile 2 to the front and return 100.
    if (largest > 0) dwgSwapProfileToFront(largest, drawing);
    return largestArea > 0.0 ? largestArea : 0.0;
}

Dpoint2 seqDrawingCentroid(const nestDrawing& drawing)
{
    double sumArea = 0.0, sumX = 0.0, sumY = 0.0;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* p = drawing.at(i);
        if (!p || !p->entities || isLeads(*p)) continue;
        double signedArea = geomProfileArea(*p->entities, 0);
        double area = std::fabs(signedArea);
        if (area <= centroidAreaFloor) continue;
        double cx = 0.0, cy = 0.0;
        geomProfileCentroid(*p->entities, signedArea, cx, cy);
        // Position decides the sign, not the direction the profile is drawn in. An outline of area
        // 100 centred at x 5 with a hole of area 4 centred at x 8 gives (500 - 32) / 96 = 4.875.
        double sign = i == 0 ? 1.0 : -1.0;
        sumArea += sign * area;
        sumX += sign * area * cx;
        sumY += sign * area * cy;
    }
    // A net area near zero would make the division meaningless, so the box centre stands in.
    if (std::fabs(sumArea) > 1e-12) return {sumX / sumArea, sumY / sumArea};
    geomBox box;
    dwgDrawingExtents(drawing, box);
    return {(box.xmin + box.xmax) / 2.0, (box.ymin + box.ymax) / 2.0};
}

bool seqPointInProfile(const Dpoint2& p, const profileEntityList& profile)
{
    // A lone circle has no ends to sum angles over, so the distance decides; a point on the circle
    // itself is not inside.
    if (profile.count == 1 && profile.at(0)->kind == entityCircle) {
        const profileEntity& c = *profile.at(0);
        return geomDistance(p, c.centre()) < c.radius();
    }
    double sum = 0.0;
    for (int i = 0; i < profile.count; ++i) {
        const profileEntity& e = *profile.at(i);
        if (e.kind == entityLine) sum += chordAngle(p, e.lineStart(), e.lineEnd());
        else if (e.kind == entityArc) sum += arcAngle(p, e);
    }
    // Around a closed profile the sum is plus or minus a full turn inside, depending on the
    // drawing direction, and about zero outside; the inner fabs accepts both directions.
    return std::fabs(std::fabs(sum) - geomTwoPi) < angleSumSlack;
}

void seqEntityTestPoints(const profileEntity& e, Dpoint2& first, Dpoint2& second)
{
    if (e.kind == entityCircle) {
        first = {e.centre().x - e.radius(), e.centre().y};
        second = {e.centre().x + e.radius(), e.centre().y};
        return;
    }
    first = geomEntityStart(e);
    second = geomEntityEnd(e);
}

std::vector<geomBox> seqEntityBoxes(const profileEntityList& list)
{
    std::vector<geomBox> boxes(static_cast<std::size_t>(list.count));
    for (int i = 0; i < list.count; ++i) boxes[static_cast<std::size_t>(i)] = geomEntityBox(*list.at(i));
    return boxes;
}

bool seqOutlinesCross(const profileEntityList& a, const std::vector<geomBox>& boxesA, const Dpoint2& offsetA,
                      const profileEntityList& b, const std::vector<geomBox>& boxesB, const Dpoint2& offsetB)
{
    // Boxes not made for these lists are made here.
    if (boxesA.size() != static_cast<std::size_t>(a.count) || boxesB.size() != static_cast<std::size_t>(b.count))
        return seqOutlinesCross(a, seqEntityBoxes(a), offsetA, b, seqEntityBoxes(b), offsetB);
    // a is brought into b's frame.
    const double dx = offsetA.x - offsetB.x, dy = offsetA.y - offsetB.y;
    for (int i = 0; i < a.count; ++i) {
        const geomBox boxA = seqMoveBox(boxesA[static_cast<std::size_t>(i)], dx, dy);
        bool moved = false;
        profileEntity ea;
        for (int j = 0; j < b.count; ++j) {
            if (!boxesNear(boxA, boxesB[static_cast<std::size_t>(j)])) continue;
            // The entity is copied and moved once, at the first near box, and reused for the
            // remaining entities of b.
            if (!moved) {
                ea = *a.at(i);
                entityMoveGeometry(ea, dx, dy);
                moved = true;
            }
            if (entitiesMeet(ea, *b.at(j))) return true;
        }
    }
    // An outline lying wholly inside the other without touching it also ends here, as only the
    // entities themselves are tested.
    return false;
}

bool seqOutlinesCross(const profileEntityList& a, const profileEntityList& b)
{
    return seqOutlinesCross(a, seqEntityBoxes(a), {}, b, seqEntityBoxes(b), {});
}

bool seqBoxesMeet(const geomBox& a, const geomBox& b) { return geomBoxContainment(a, b) != boxApart; }

bool seqBoxesMeetQuick(const geomBox& a, const geomBox& b)
{
    // Truncation and the margin of 1 on both sides admit boxes that are apart: an edge at 10.9 and
    // one at 12.9 compare as 11 <= 11 and meet, while 13.2 gives 12 <= 11 and does not.
    return truncated(a.xmin) - 1.0 <= truncated(b.xmax) + 1.0 && truncated(b.xmin) - 1.0 <= truncated(a.xmax) + 1.0 &&
           truncated(a.ymin) - 1.0 <= truncated(b.ymax) + 1.0 && truncated(b.ymin) - 1.0 <= truncated(a.ymax) + 1.0;
}

geomBox seqGrowBox(const geomBox& box, double d) { return {box.xmin - d, box.ymin - d, box.xmax + d, box.ymax + d}; }

geomBox seqMoveBox(const geomBox& box, double dx, double dy)
{
    return {box.xmin + dx, box.ymin + dy, box.xmax + dx, box.ymax + dy};
}

} // namespace zorafit
