#include "engine/geometry/pair/segPairRelation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

// Entity boxes farther apart than this cannot meet: the touch windows of the intersection
// kernels are far narrower.
constexpr double meetSlack = geomRangeSlack;

bool same(const Dpoint2& p, const Dpoint2& q)
{
    return std::fabs(p.x - q.x) <= geomCoincidence && std::fabs(p.y - q.y) <= geomCoincidence;
}

bool atEnds(const Dpoint2& p, const profileEntity& e)
{
    return same(p, geomEntityStart(e)) || same(p, geomEntityEnd(e));
}

bool tangent(const profileEntity& a, const profileEntity& b)
{
    double d = geomDistance(a.centre(), b.centre());
    return std::fabs(d - std::fabs(a.radius() - b.radius())) <= geomCoincidence ||
           std::fabs(d - (a.radius() + b.radius())) <= geomCoincidence;
}

// The line only grazes the circle: both its ends lie on or outside it.
bool grazes(const profileEntity& line, const profileEntity& circle)
{
    double limit = circle.radius() - geomCoincidence;
    return geomDistance(line.lineStart(), circle.centre()) >= limit &&
           geomDistance(line.lineEnd(), circle.centre()) >= limit;
}

// The angle the segment from s to e subtends at p, signed by the turn from s to e, in degrees.
double subtended(const Dpoint2& p, const Dpoint2& s, const Dpoint2& e)
{
    double ax = s.x - p.x, ay = s.y - p.y, bx = e.x - p.x, by = e.y - p.y;
    return std::atan2(ax * by - ay * bx, ax * bx + ay * by) * 180.0 / geomPi;
}

// The angle an arc subtends at p as it runs in its own sense: the chord's angle, plus a whole turn
// when p lies between the chord and the arc.
double arcSubtended(const profileEntity& arc, const Dpoint2& p)
{
    const Dpoint2 c = arc.centre();
    const double r = arc.radius();
    const Dpoint2 s = geomEntityStart(arc), e = geomEntityEnd(arc);
    double angle = subtended(p, s, e);
    if (geomDistance(c, p) >= r) return angle;
    double turn = arc.sweep() >= 0 ? 360.0 : -360.0;
    double cx = e.x - s.x, cy = e.y - s.y;
    if (std::hypot(cx, cy) <= 1e-12) return angle + turn;
    Dpoint2 m;
    geomPointOnCircle(c, r, arc.startAngle() + arc.sweep() / 2, m);
    double sideP = cx * (p.y - s.y) - cy * (p.x - s.x);
    double sideM = cx * (m.y - s.y) - cy * (m.x - s.x);
    return (sideP > 0) == (sideM > 0) && sideP != 0 ? angle + turn : angle;
}

bool degenerate(const profileEntity& e)
{
    if (e.kind == entityLine) return geomDistance(e.lineStart(), e.lineEnd()) <= geomCoincidence;
    if (e.kind == entityArc) return geomEntityLength(e) <= geomCoincidence;
    return false;
}

// Nearer to its box than this, a point may lie on the entity.
bool nearBox(const geomBox& b, const Dpoint2& p)
{
    return p.x >= b.xmin - meetSlack && p.x <= b.xmax + meetSlack && p.y >= b.ymin - meetSlack &&
           p.y <= b.ymax + meetSlack;
}

// The winding sum of the profile around p; open gives the answer for a point on the outline.
int pointInProfile(const segEntityList& list, const Dpoint2& p, bool open)
{
    double sum = 0.0;
    int answer = -1; // set by a point on the outline or a circle
    segEachEntity(list, [&](int, const segEntity& se) {
        const profileEntity& e = se.entity;
        if (open && degenerate(e)) return true;
        const bool near = nearBox(se.box, p);
        switch (e.kind) {
        case entityLine:
            if (near && geomPointOnSegment(e.lineStart(), e.lineEnd(), p)) answer = open ? 0 : 1;
            else sum += subtended(p, e.lineStart(), e.lineEnd());
            break;
        case entityCircle:
            answer = geomDistance(p, e.centre()) <= e.radius() + geomRangeSlack ? 1 : 0;
            break;
        case entityArc:
            if (near && geomPointOnArc(e.centre(), e.radius(), e.startAngle(), e.sweep(), p)) answer = open ? 0 : 1;
            else sum += arcSubtended(e, p);
            break;
        default:
            break;
        }
        return answer < 0;
    });
    if (answer >= 0) return answer;
    return std::fabs(sum - 360.0) <= 0.1 ? 1 : 0;
}

bool crossesList(const segEntityList& list, const segEntity& e)
{
    Dpoint2 x[2];
    return !segEachEntity(list, [&](int, const segEntity& b) {
        if (!segBoxesMeet(e.box, b.box)) return true;
        int n = geomIntersectEntities(e.entity, b.entity, nullptr, x);
        return !(n > 0 && !segIntersectionIsTouch(e, b, x, n));
    });
}

// The first profile of a inside a profile of b chosen by wanted.
template <class Wanted>
int outlineInside(const segProfileView& a, const segProfileView& b, bool boundary, Wanted wanted)
{
    for (int qi = 0; qi < b.count; ++qi) {
        const segProfile& q = b[qi];
        if (!wanted(q) || a.count == 0 || !q.entities) continue;
        const segProfile& p = a[0];
        // A point outside the profile's box is outside the profile.
        auto inside = [&](const Dpoint2& x) {
            if (x.x < q.box.xmin - meetSlack || x.x > q.box.xmax + meetSlack || x.y < q.box.ymin - meetSlack ||
                x.y > q.box.ymax + meetSlack)
                return 0;
            return segPointInProfile(*q.entities, x);
        };
        int r = 0;
        for (int i = 0; i < p.count(); ++i) {
            const segEntity& e = p[i];
            if (e.entity.kind == entityLine || e.entity.kind == entityArc) {
                r = inside(geomEntityEnd(e.entity));
            } else if (boundary && e.entity.kind == entityCircle) {
                const Dpoint2 c = e.entity.centre();
                const double rad = e.entity.radius();
                r = inside({c.x - rad, c.y});
                if (r) r = inside({c.x + rad, c.y});
            } else {
                r = segEntityInProfile(*q.entities, e.entity);
            }
            if (r == 0) break;
        }
        if (r == 1) return 1;
    }
    return 0;
}

// A point of y's material: strictly inside one of its boundaries and in none of its holes.
bool inMaterial(const segProfileView& y, const Dpoint2& p)
{
    bool inside = false;
    for (int i = 0; i < y.count && !inside; ++i)
        if (y[i].boundary() && y[i].entities && segPointInProfileOpen(*y[i].entities, p)) inside = true;
    if (!inside) return false;
    for (int i = 0; i < y.count; ++i)
        if (y[i].type == profileHole && y[i].entities && segPointInProfile(*y[i].entities, p)) return false;
    return true;
}

Dpoint2 midPoint(const profileEntity& e)
{
    if (e.kind == entityLine) return {(e.lineStart().x + e.lineEnd().x) / 2, (e.lineStart().y + e.lineEnd().y) / 2};
    Dpoint2 m;
    geomPointOnCircle(e.centre(), e.radius(), e.kind == entityArc ? e.startAngle() + e.sweep() / 2 : 0.0, m);
    return m;
}

// Outlines whose meeting points are all touches may still overlap where edges run in line (two
// equal-height rectangles side by side meet only at end points): some edge of each then runs
// through the other's material. Where only one runs through the other, it lies inside the other
// touching it, which stays a touch.
bool edgeInMaterial(const segProfileView& x, const segProfileView& y)
{
    for (int i = 0; i < x.count; ++i) {
        const segProfile& p = x[i];
        if (!p.boundary() && p.type != profileHole) continue;
        for (int j = 0; j < p.count(); ++j)
            if (inMaterial(y, midPoint(p[j].entity))) return true;
    }
    return false;
}

// Calls f(index, entity) for each of the profile's entities in order, a page at a time.
template <class F> void forEachEntity(const segProfile& p, F f)
{
    if (!p.entities) return;
    segEachEntity(*p.entities, [&](int j, const segEntity& e) {
        f(j, e);
        return true;
    });
}

} // namespace

int segIntersectionIsTouch(const segEntity& sa, const segEntity& sb, const Dpoint2* points, int count)
{
    const profileEntity& a = sa.entity;
    const profileEntity& b = sb.entity;
    if (count == 2) {
        auto bothEnds = [&](const profileEntity& line) {
            const Dpoint2 s = line.lineStart(), e = line.lineEnd();
            return (same(points[0], s) && same(points[1], e)) || (same(points[0], e) && same(points[1], s));
        };
        if (a.kind == entityLine && b.kind == entityArc) return bothEnds(a) ? 1 : 0;
        if (a.kind == entityArc && b.kind == entityLine) return bothEnds(b) ? 1 : 0;
        return 0;
    }
    if (count != 1) return 0;
    const Dpoint2& p = points[0];
    const int ka = a.kind, kb = b.kind;
    if (ka == entityLine && kb == entityLine) return atEnds(p, a) || atEnds(p, b) ? 1 : 0;
    if (ka == entityLine && kb == entityCircle) return atEnds(p, a) || grazes(a, b) ? 1 : 0;
    if (ka == entityCircle && kb == entityLine) return atEnds(p, b) || grazes(b, a) ? 1 : 0;
    if ((ka == entityLine && kb == entityArc) || (ka == entityArc && kb == entityLine))
        return atEnds(p, a) || atEnds(p, b) ? 1 : 0;
    if (ka == entityArc && kb == entityArc) return atEnds(p, a) || atEnds(p, b) || tangent(a, b) ? 1 : 0;
    if (ka == entityArc && kb == entityCircle) return atEnds(p, a) || tangent(a, b) ? 1 : 0;
    if (ka == entityCircle && kb == entityArc) return atEnds(p, b) || tangent(a, b) ? 1 : 0;
    if (ka == entityCircle && kb == entityCircle) return tangent(a, b) ? 1 : 0;
    return 0;
}

int segProfilePairCrossing(const segProfile& a, const segProfile& b, int& flag, segCrossingHint* hint)
{
    flag = 0;
    bool boundaryTouch = false;
    Dpoint2 x[2];
    // A hinted pair is one the walk below would test: boxes that meet lie within b's whole box
    // and within a's reach along x, and none of their sides is not a number.
    for (int h = 0; hint && h < segCrossingHint::kept; ++h) {
        const segCrossingHint::pair p = hint->pairs[h];
        if (p.first < 0 || p.first >= a.count() || p.second < 0 || p.second >= b.count()) continue;
        const segEntity& ea = a[p.first];
        const segEntity& eb = b[p.second];
        if (segBoxesMeet(ea.box, eb.box)) {
            const int n = geomIntersectEntities(ea.entity, eb.entity, nullptr, x);
            if (n > 0 && !segIntersectionIsTouch(ea, eb, x, n)) {
                flag = 1;
                return segRelationOverlap;
            }
        }
    }
    // b's boxes taken once, ordered by their left sides, and the box around them all: each of
    // a's entities tests only the boxes that start left of its right side (the others are apart,
    // as are all when the whole is), and meets those it touches in that order. The rows are kept
    // per thread, as the separation searches call this at every step. A box whose left side is
    // not a number meets nothing.
    // A moved profile (the separation searches) mostly keeps the order of its left sides: the
    // order is taken again only when the last call's no longer holds. The pairs' order does not
    // change the answer: the first crossing ends the walk, and without one every pair is met.
    thread_local std::vector<geomBox> boxes;
    thread_local std::vector<const segEntity*> entities;
    thread_local std::vector<std::pair<double, int>> byLeft;
    const std::size_t count = static_cast<std::size_t>(std::max(0, b.count()));
    boxes.resize(count);
    entities.resize(count);
    constexpr double far = std::numeric_limits<double>::infinity();
    geomBox around{far, far, -far, -far};
    std::size_t numbered = 0;
    forEachEntity(b, [&](int j, const segEntity& entity) {
        entities[static_cast<std::size_t>(j)] = &entity;
        const geomBox& e = boxes[static_cast<std::size_t>(j)] = entity.box;
        around = {std::min(around.xmin, e.xmin), std::min(around.ymin, e.ymin), std::max(around.xmax, e.xmax),
                  std::max(around.ymax, e.ymax)};
        if (!std::isnan(e.xmin)) ++numbered;
    });
    bool ordered = byLeft.size() == numbered;
    for (std::size_t k = 0; k < byLeft.size() && ordered; ++k) {
        const std::size_t j = static_cast<std::size_t>(byLeft[k].second);
        const double left = j < count ? boxes[j].xmin : std::numeric_limits<double>::quiet_NaN();
        ordered = !std::isnan(left) && (k == 0 || byLeft[k - 1].first <= left);
        byLeft[k].first = left;
    }
    if (!ordered) {
        byLeft.clear();
        for (std::size_t j = 0; j < count; ++j)
            if (!std::isnan(boxes[j].xmin)) byLeft.emplace_back(boxes[j].xmin, static_cast<int>(j));
        std::sort(byLeft.begin(), byLeft.end());
    }
    const int na = a.count();
    const segEntity* run = nullptr;
    for (int i = 0; i < na; ++i) {
        // a's entities a page at a time, as b's above.
        run = i % a.entities->pageSize() == 0 ? a.entities->at(i) : run + 1;
        const segEntity& ea = *run;
        if (!segBoxesMeet(ea.box, around)) continue;
        const double right = ea.box.xmax + meetSlack;
        for (const auto& [left, j] : byLeft) {
            if (!(left <= right)) break;
            if (!segBoxesMeet(ea.box, boxes[static_cast<std::size_t>(j)])) continue;
            const segEntity& eb = *entities[static_cast<std::size_t>(j)];
            int n = geomIntersectEntities(ea.entity, eb.entity, nullptr, x);
            if (n <= 0) continue;
            flag = 1;
            if (!segIntersectionIsTouch(ea, eb, x, n)) {
                if (hint) {
                    std::copy_backward(hint->pairs, hint->pairs + segCrossingHint::kept - 1,
                                       hint->pairs + segCrossingHint::kept);
                    hint->pairs[0] = {i, j};
                }
                return segRelationOverlap;
            }
            if (a.boundary() && b.boundary()) boundaryTouch = true;
        }
    }
    return boundaryTouch ? segRelationTouch : 0;
}

namespace {

int outlinePairCrossing(const segProfileView& first, const segProfileView& second, int& flag, segCrossingHint* hint)
{
    if (first.count != 1 || second.count != 1) hint = nullptr;
    int r = 0;
    for (int i = 0; i < first.count; ++i) {
        for (int j = 0; j < second.count; ++j) {
            const segProfile& p = first[i];
            const segProfile& q = second[j];
            // Profiles whose boxes are apart meet nowhere; the flag is what the walk would leave.
            if (!segBoxesMeet(p.box, q.box)) {
                flag = 0;
                r = 0;
                continue;
            }
            r = segProfilePairCrossing(p, q, flag, hint);
            if (r == segRelationOverlap) {
                flag = 1;
                return 1;
            }
        }
    }
    if (first.count > 0 && second.count > 0 && r == segRelationTouch) {
        flag = 0;
        return 1;
    }
    return 0;
}

} // namespace

int segOutlinePairCrossing(const segProfileView& first, const segProfileView& second, int& flag)
{
    return outlinePairCrossing(first, second, flag, nullptr);
}

int segPointInProfile(const segEntityList& list, const Dpoint2& p) { return pointInProfile(list, p, false); }

int segPointInProfileOpen(const segEntityList& list, const Dpoint2& p) { return pointInProfile(list, p, true); }

int segEntityInProfile(const segEntityList& list, const profileEntity& e)
{
    if (!segPointInProfile(list, e.centre())) return 0;
    return crossesList(list, segEntityPrepared(e)) ? 0 : 1;
}

int segOutlineInHole(const segProfileView& a, const segProfileView& b)
{
    return outlineInside(a, b, false, [](const segProfile& q) { return !q.boundary(); });
}

int segOutlineInBoundary(const segProfileView& a, const segProfileView& b)
{
    return outlineInside(a, b, true, [](const segProfile& q) { return q.boundary(); });
}

int segRelationOverlapOf(const segProfileView& first, const geomBox& firstBox, const segProfileView& second,
                         const geomBox& secondBox, int& code, segCrossingHint* hint)
{
    if (!geomBoxesMeet({firstBox.xmin, firstBox.ymin}, {firstBox.xmax, firstBox.ymax}, {secondBox.xmin, secondBox.ymin},
                       {secondBox.xmax, secondBox.ymax})) {
        code = segRelationApart;
        return 1;
    }
    int flag = 0;
    if (outlinePairCrossing(first, second, flag, hint)) {
        code = flag || (edgeInMaterial(first, second) && edgeInMaterial(second, first)) ? segRelationOverlap
                                                                                        : segRelationTouch;
        return 1;
    }
    if (segOutlineInHole(first, second)) code = segRelationFirstInHole;
    else if (segOutlineInHole(second, first)) code = segRelationSecondInHole;
    else if (flag) code = segRelationOverlap;
    else if (segOutlineInBoundary(first, second) || segOutlineInBoundary(second, first)) code = segRelationOverlap;
    else code = segRelationApart;
    return 1;
}

int segPairRelationOverlap(const segPair& pair, int& code)
{
    return segRelationOverlapOf(pair.first.view(), pair.first.box, pair.second.view(), pair.second.box, code);
}

int segPairRelation(const segPair& pair, int& code)
{
    segPairRelationOverlap(pair, code);
    if (code == segRelationOverlap || code == segRelationTouch) code = segRelationMeet;
    return 1;
}

} // namespace zorafit
