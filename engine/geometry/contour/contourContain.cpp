#include "engine/geometry/contour/contourContain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/geometry/contour/contourSplit.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomArcBuild.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

// The tests take every entity as bounded, whatever its unbounded byte says: they work on a copy
// with the byte cleared, so the caller's record is never touched.
profileEntity bounded(const profileEntity& e)
{
    profileEntity c = e;
    c.unbounded = 0;
    return c;
}

bool meet(const geomBox& a, const geomBox& b) { return geomBoxContainmentFine(a, b) != boxApart; }

} // namespace

int contourEntityBoxesMeet(const profileEntity& a, const profileEntity& b)
{
    return meet(geomEntityBox(a), geomEntityBox(b)) ? 1 : 0;
}

int contourBoxesMeet(const contourList& a, const contourList& b)
{
    geomBox boxA, boxB;
    contourExtents(a, boxA);
    contourExtents(b, boxB);
    return meet(boxA, boxB) ? 1 : 0;
}

int contourBoxMeetsEntity(const contourList& a, const profileEntity& b)
{
    geomBox boxA;
    contourExtents(a, boxA);
    return meet(boxA, geomEntityBox(b)) ? 1 : 0;
}

namespace {

// The bands hold only sides and points whose values lie within this bound: their tests then round
// by far less than the widening below.
constexpr double tameBound = 1e6;
// How far a side's band and on-entity box reach past its own values: beyond every test they stand
// for. A point on a side lies within 1e-5 of an arc's circle (1e-6 of a circle's) and within 3e-6
// of a line's range of y; the vertex test takes 1e-6; the ray passes over the sides farther than
// 1e-3 above or below it.
constexpr double bandReach = 2e-3;

bool tame(const Dpoint2& p) { return std::fabs(p.x) <= tameBound && std::fabs(p.y) <= tameBound; }

// The range tests of an arc hold a direction within about 1e-4 degrees of the arc's range (the
// parallel sine); the arc's reach takes every direction within a hundredth of a degree.
constexpr double angleReach = 0.01;

// Whether the arc's angles from `from` degrees on through `span` hold the angle, or one a whole
// turn from it.
bool holds(double from, double span, double angle)
{
    return angle + 360.0 * std::ceil((from - angle) / 360.0) <= from + span;
}

// How far an arc reaches along each axis, from its ends and the axis directions its range holds:
// every point its on-entity test takes, its box and its ends lie inside, less bandReach.
geomBox arcReach(const profileEntity& e, const Dpoint2& s, const Dpoint2& t)
{
    const Dpoint2 c = e.centre();
    const double r = e.radius();
    const double from = std::fmin(e.startAngle(), e.endAngle()) - angleReach;
    const double span = std::fabs(e.sweep()) + 2.0 * angleReach;
    // Near an end, a direction held within the reach moves the point by at most this much.
    const double slip = r * angleReach * geomPi / 180.0;
    auto side = [&](double angle, double axis, double a, double b, bool most) {
        if (span >= 360.0 || holds(from, span, angle)) return axis;
        return most ? std::fmax(a, b) + slip : std::fmin(a, b) - slip;
    };
    return {side(180.0, c.x - r, s.x, t.x, false), side(270.0, c.y - r, s.y, t.y, false),
            side(0.0, c.x + r, s.x, t.x, true), side(90.0, c.y + r, s.y, t.y, true)};
}

// contourPointsEqual's test, as a truth value the loops below branch on directly.
bool coincide(const Dpoint2& p, const Dpoint2& q)
{
    return std::fabs(p.x - q.x) <= 1e-6 && std::fabs(p.y - q.y) <= 1e-6;
}

} // namespace

contourInsideTest::contourInsideTest(const contourList& contour)
{
    sides_.reserve(static_cast<std::size_t>(contour.count()));
    // Most entities are bounded already and are read in place; the others are copied, into a
    // list sized first so that the sides' pointers stay put.
    std::size_t unbounded = 0;
    for (const contourNode* n = contour.head(); n; n = n->next())
        if (n->entity() && n->entity()->unbounded != 0) ++unbounded;
    copies_.reserve(unbounded);
    constexpr double everywhere = std::numeric_limits<double>::infinity();
    constexpr double nothing = std::numeric_limits<double>::quiet_NaN();
    double from = everywhere, to = -everywhere;
    for (const contourNode* n = contour.head(); n; n = n->next()) {
        const profileEntity* e = n->entity();
        if (!e) continue;
        side& d = sides_.emplace_back();
        d.entity = e;
        d.bounded = e;
        if (e->unbounded != 0) d.bounded = &copies_.emplace_back(bounded(*e));
        d.start = geomEntityStart(*d.bounded);
        d.end = geomEntityEnd(*d.bounded);
        const bool line = e->kind == entityLine, arc = e->kind == entityArc, circle = e->kind == entityCircle;
        d.on = contourPointOnEntityTest(e->kind);
        d.arc = arc ? 1.0 : 0.0;
        d.radius = arc ? e->radius() : 0.0;
        d.centre = arc ? e->centre() : Dpoint2{0.0, 0.0};
        d.vertex = line || arc ? d.start : Dpoint2{nothing, nothing};
        d.low = -everywhere;
        d.high = d.right = everywhere;
        d.centreY = 0.0;
        d.reach = d.far = everywhere;
        d.touch = arc ? 1e-6 : -1.0;
        if (line || arc) {
            xmax_ = std::fmax(xmax_, std::fmax(d.start.x, d.end.x));
            if (e->kind == entityArc) xmax_ = std::fmax(xmax_, e->centre().x + e->radius());
        }
        if (circle && !(circle_ > 0.0)) {
            circle_ = 1.0;
            firstCircle_ = sides_.size() - 1;
        }
        bool banded = false;
        if (line) {
            const Dpoint2 a = e->lineStart(), b = e->lineEnd();
            d.low = std::min(a.y, b.y);
            d.high = std::max(a.y, b.y);
            d.right = std::max(a.x, b.x);
            banded = tame(a) && tame(b) && tame(d.start) && tame(d.end);
            // Within the band, the point's distance from the line bounds its x only through the
            // line's slope, when its y decides where it lies along the line.
            double reach = bandReach;
            const double dy = std::fabs(b.y - a.y);
            if (dy > geomCoincidence) reach += 3e-6 * geomDistance(a, b) / dy;
            d.xlo = std::min(a.x, b.x) - reach;
            d.xhi = std::max(a.x, b.x) + reach;
            d.ylo = std::min(a.y, b.y) - bandReach;
            d.yhi = std::max(a.y, b.y) + bandReach;
        } else if (arc || circle) {
            const Dpoint2 c = e->centre();
            const double r = e->radius();
            if (r >= 0.0) {
                d.centreY = c.y;
                d.reach = r + 1e-3;
                d.far = c.x + r;
            }
            banded = tame(c) && r >= 0.0 && r <= tameBound &&
                     (circle || (tame(d.start) && tame(d.end) && std::fabs(e->startAngle()) <= tameBound &&
                                 std::fabs(e->sweep()) <= tameBound));
            const geomBox reach = arc ? arcReach(*e, d.start, d.end) : geomBox{c.x - r, c.y - r, c.x + r, c.y + r};
            d.xlo = reach.xmin - bandReach;
            d.ylo = reach.ymin - bandReach;
            d.xhi = reach.xmax + bandReach;
            d.yhi = reach.ymax + bandReach;
        }
        if (banded) {
            from = std::min(from, d.ylo);
            to = std::max(to, d.yhi);
        } else {
            d.xlo = d.ylo = -everywhere;
            d.xhi = d.yhi = everywhere;
        }
    }
    const std::size_t n = sides_.size();
    // About two sides a band.
    bands_ = static_cast<int>(std::clamp<std::size_t>(n / 2, 1, mostBands));
    if (from < to) {
        bandFrom_ = from;
        bandTo_ = to;
        bandScale_ = bands_ / (to - from);
    }
    if (!std::isfinite(bandScale_) || !(from < to)) bands_ = 1;
    if (bands_ == 1) bandScale_ = 0.0;
    // Each side goes in every list whose band its band meets (a side of the whole plane in all),
    // counted first and then placed, so that each list keeps the sides' order.
    const std::size_t lists = static_cast<std::size_t>(bands_) + 2;
    auto span = [&](const side& d, int& first, int& last) {
        const bool everyBand = d.ylo == -everywhere;
        first = everyBand ? 0 : bandOf(d.ylo);
        last = everyBand ? bands_ - 1 : bandOf(d.yhi);
        return everyBand;
    };
    std::uint32_t* const at = bounds_.data();
    for (const side& d : sides_) {
        int first = 0, last = 0;
        ++at[1];
        if (span(d, first, last)) ++at[2];
        for (int k = first; k <= last; ++k) ++at[static_cast<std::size_t>(k) + 3];
    }
    for (std::size_t k = 1; k <= lists; ++k) at[k] += at[k - 1];
    listed_.resize(at[lists]);
    // Placing moves each list's start to its end; the starts are then moved back by one list.
    for (const side& d : sides_) {
        int first = 0, last = 0;
        listed_[at[0]++] = &d;
        if (span(d, first, last)) listed_[at[1]++] = &d;
        for (int k = first; k <= last; ++k) listed_[at[static_cast<std::size_t>(k) + 2]++] = &d;
    }
    for (std::size_t k = lists; k > 0; --k) at[k] = at[k - 1];
    at[0] = 0;
    const side* const circle = circle_ > 0.0 ? &sides_[firstCircle_] : nullptr;
    for (std::size_t k = 0; k < lists; ++k) {
        std::uint32_t end = at[k];
        while (end < at[k + 1] && (!circle || listed_[end] <= circle)) ++end;
        at[lists + 1 + k] = end;
    }
}

const geomBox& contourInsideTest::reach() const
{
    if (reached_) return reach_;
    constexpr double everywhere = std::numeric_limits<double>::infinity();
    reach_ = {everywhere, everywhere, -everywhere, -everywhere};
    for (const side& d : sides_) {
        // A reach not a number (which no banded side has) would hold every point.
        const bool number = !std::isnan(d.xlo) && !std::isnan(d.ylo) && !std::isnan(d.xhi) && !std::isnan(d.yhi);
        reach_.xmin = number ? std::fmin(reach_.xmin, d.xlo) : -everywhere;
        reach_.ymin = number ? std::fmin(reach_.ymin, d.ylo) : -everywhere;
        reach_.xmax = number ? std::fmax(reach_.xmax, d.xhi) : everywhere;
        reach_.ymax = number ? std::fmax(reach_.ymax, d.yhi) : everywhere;
    }
    reached_ = true;
    return reach_;
}

int contourInsideTest::bandOf(double y) const
{
    const double t = (y - bandFrom_) * bandScale_;
    return t >= bands_ - 1 ? bands_ - 1 : static_cast<int>(t);
}

const geomBox& contourInsideTest::sideBox(const side& d)
{
    if (d.boxed == 0.0) {
        d.box = geomEntityBox(*d.bounded);
        d.boxed = 1.0;
    }
    return d.box;
}

int contourPointInside(const Dpoint2& point, const contourList& contour, int& code)
{
    return contourInsideTest(contour).pointInside(point, code);
}

namespace {

// A point test's ray with its frame taken once: its crossings with each side are those
// geomIntersectEntities gives for the ray's line and the bounded side, by the very same steps,
// without the ray's angle and directions taken again for every side it is tested against.
struct rayFrame {
    geomSegmentFrame s;
    // The direction across the ray, for the foot of a circle's centre on it.
    geomDirection across;
    rayFrame(const Dpoint2& from, const Dpoint2& to) : s(from, to), across(s.angle + 90.0) {}
};

// The ray's line and a circle, as the segment and circle tests cross them.
int rayCircle(const rayFrame& ray, const Dpoint2& c, double r, Dpoint2* out)
{
    const geomSegmentFrame& s = ray.s;
    Dpoint2 f[1];
    geomLinesAlong(s.a, s.u, c, ray.across, f);
    double h = geomDistance(c, f[0]);
    if (h - r > geomCoincidence) return 0;
    double g = r - h;
    double half = g > 0.0 ? std::sqrt((2.0 * r - g) * g) : 0.0;
    out[0] = {f[0].x + half * s.u.c, f[0].y + half * s.u.s};
    out[1] = {f[0].x - half * s.u.c, f[0].y - half * s.u.s};
    if (g < geomCoincidence) {
        geomMidPoint(out[0], out[1], out[0]);
        return 1;
    }
    return 2;
}

// geomIntersectEntities of the ray and a bounded side, with no reference point: it keeps at most
// two points and no reference picks among them, so the crossings are put in out as found. The
// tests' answers are read as reals, for the reason the sides' tests are. frameOf and rangeOf give
// a line's segment frame and an arc's range, which the side keeps for every ray that reaches it.
template <class FrameOf, class RangeOf>
int rayCrossings(const rayFrame& ray, const profileEntity& e, FrameOf&& frameOf, RangeOf&& rangeOf, Dpoint2* out)
{
    const geomSegmentFrame& s = ray.s;
    int n = 0;
    switch (e.kind) {
    case entityLine: {
        const Dpoint2 b1 = e.lineStart(), b2 = e.lineEnd();
        const geomSegmentFrame& b = frameOf();
        Dpoint2 x[1];
        double found = static_cast<double>(geomLinesAlong(s.a, s.u, b1, b.u, x));
        if (found == 0.0) found = static_cast<double>(geomSegmentsSharedEnd(s.a, s.b, b1, b2, x[0])) != 0.0 ? 1.0 : 0.0;
        if (found != 0.0 && static_cast<double>(geomPointOnSegment(s, x[0])) != 0.0 &&
            static_cast<double>(geomPointOnSegment(b, x[0])) != 0.0)
            out[n++] = x[0];
        break;
    }
    case entityCircle: {
        Dpoint2 candidates[2];
        const double found = static_cast<double>(rayCircle(ray, e.centre(), e.radius(), candidates));
        if (found > 0.0 && static_cast<double>(geomPointOnSegment(s, candidates[0])) != 0.0) out[n++] = candidates[0];
        if (found > 1.0 && static_cast<double>(geomPointOnSegment(s, candidates[1])) != 0.0) out[n++] = candidates[1];
        break;
    }
    case entityArc: {
        const geomArc arc = geomArcOf(e);
        Dpoint2 candidates[2];
        const double found = static_cast<double>(rayCircle(ray, arc.c, arc.r, candidates));
        if (found == 0.0) break;
        const geomArcRange& range = rangeOf();
        auto on = [&](const Dpoint2& p) {
            return static_cast<double>(geomPointOnSegment(s, p)) != 0.0 && static_cast<double>(range.on(p)) != 0.0;
        };
        if (on(candidates[0])) out[n++] = candidates[0];
        if (found > 1.0 && on(candidates[1])) out[n++] = candidates[1];
        break;
    }
    default:
        break;
    }
    return n;
}

} // namespace

int contourInsideTest::pointInside(const Dpoint2& point, int& code) const
{
    code = contourInsideByRay;
    // A point of values too large or not numbers visits every side, its place in the band tests
    // taken as not a number (which no test refuses); another only the sides whose band holds it,
    // in their order: no other can start at it, hold it or count a crossing of its ray.
    const bool every = !tame(point);
    std::size_t list = 0;
    if (!every) list = point.y >= bandFrom_ && point.y <= bandTo_ ? static_cast<std::size_t>(bandOf(point.y)) + 2 : 1;
    const double nothing = std::numeric_limits<double>::quiet_NaN();
    const double bx = every ? nothing : point.x, by = every ? nothing : point.y;
    const std::size_t lists = static_cast<std::size_t>(bands_) + 2;
    const side* const* const first = listed_.data() + bounds_[list];
    const side* const* const last = listed_.data() + bounds_[list + 1];
    auto inBand = [&](const side& d) { return !(by < d.ylo) && !(by > d.yhi); };
    for (const side* const* at = first; at != last; ++at)
        if (coincide((*at)->vertex, point)) {
            code = contourInsideVertex;
            return 1;
        }
    // Only the sides before the first circle and the circle itself are tested for the point on
    // them: the circle then decides alone.
    const side* const* const onLast = listed_.data() + bounds_[lists + 1 + list];
    for (const side* const* at = first; at != onLast; ++at) {
        const side& d = **at;
        if (holds(d, bx, by, point)) {
            code = contourInsideOnEntity;
            lastOn_ = &d;
            return 1;
        }
    }
    if (circle_ > 0.0) {
        const profileEntity& e = *sides_[firstCircle_].entity;
        if (e.radius() > geomDistance(point, e.centre())) {
            code = contourInsideCircle;
            return 1;
        }
        return 0;
    }
    double xend = xmax_ + 1.0;
    // A ray that would run through an end point is moved up a little past the point tolerance.
    double shifted = point.y + 1e-6 + 1e-7;
    // The ray at the point's height and the shifted one, each made at its first use, from its
    // points alone: no line record is made for it. The flags and counts below are reals for the
    // reason the sides' tests are.
    double made[2] = {0.0, 0.0};
    std::optional<rayFrame> frames[2];
    int inside = 0;
    // The crossings this point's ray has counted: one list for the thread, kept from test to test,
    // since the booleans make inside tests by the thousand and each would grow a list of its own.
    thread_local std::vector<Dpoint2> countedOnThread;
    std::vector<Dpoint2>& counted = countedOnThread;
    counted.clear();
    for (const side* const* at = first; at != last; ++at) {
        const side& d = **at;
        // A side well above, below or behind the ray (farther than the box test's slacks and the
        // ray's shift) meets no ray: its box test would fail.
        if (!inBand(d) || d.low > shifted + 1e-4 || d.high < point.y - 1e-4 || d.right < point.x - 1e-4 ||
            std::fabs(point.y - d.centreY) > d.reach || d.far < point.x - 1e-3)
            continue;
        const profileEntity& e = *d.bounded;
        const Dpoint2 s = d.start, t = d.end;
        const bool up = std::fabs(point.y - s.y) <= 1e-6 || std::fabs(point.y - t.y) <= 1e-6;
        const double y = up ? shifted : point.y;
        if (made[up] == 0.0) {
            frames[up].emplace(Dpoint2{point.x, y}, Dpoint2{xend, y});
            made[up] = 1.0;
        }
        geomBox rayBox{point.x, y, xend, y};
        const geomBox& box = sideBox(d);
        double h = 0.0;
        if (static_cast<double>(geomBoxContainmentFine(rayBox, box)) > 0.0) {
            Dpoint2 x[2];
            auto frameOf = [&]() -> const geomSegmentFrame& {
                if (!d.frame) d.frame.emplace(e.lineStart(), e.lineEnd());
                return *d.frame;
            };
            auto rangeOf = [&]() -> const geomArcRange& {
                if (!d.range) {
                    const geomArc arc = geomArcOf(e);
                    d.range.emplace(arc.c, arc.r, arc.start, arc.sweep);
                }
                return *d.range;
            };
            h = rayCrossings(*frames[up], e, frameOf, rangeOf, x);
            if (h < 0.0 || h > 2.0) h = 0.0;
            // A ray touching an arc at its top or bottom counts twice, leaving the parity alone.
            if (h == 1.0 && (std::fabs(x[0].y - box.ymax) <= d.touch || std::fabs(x[0].y - box.ymin) <= d.touch)) {
                h = 2.0;
            } else {
                // The shifted ray passes a vertex by less than the arcs' end tolerance, so the two
                // arcs of one circle that meet there can both report its one crossing: once only.
                double fresh = 0.0;
                auto count = [&](const Dpoint2& p) {
                    for (const Dpoint2& q : counted)
                        if (static_cast<double>(contourPointsNear(q, p, 1e-9)) != 0.0) return;
                    counted.push_back(p);
                    fresh += 1.0;
                };
                if (h > 0.0) count(x[0]);
                if (h > 1.0) count(x[1]);
                h = fresh;
            }
        }
        inside ^= static_cast<int>(h) & 1;
    }
    return inside;
}

bool contourInsideTest::onSide(const side& d, const Dpoint2& point) const
{
    // The sides after the first circle are never tested for a point on them. A side whose band
    // holds the point's y is in the point's list: one of the whole plane is in every list, and a
    // banded one in those of the bands from its least y to its greatest, which hold the point's
    // (the table's band grows with y). A point of values too large or not numbers visits every
    // side, its place taken as not a number, as in pointInside.
    if (circle_ > 0.0 && &d > &sides_[firstCircle_]) return false;
    const bool every = !tame(point);
    const double nothing = std::numeric_limits<double>::quiet_NaN();
    return holds(d, every ? nothing : point.x, every ? nothing : point.y, point);
}

bool contourInsideTest::holds(const side& d, double bx, double by, const Dpoint2& point)
{
    if (by < d.ylo || by > d.yhi || bx < d.xlo || bx > d.xhi) return false;
    if (d.arc > 0.0 && !(std::fabs(d.radius - geomDistance(d.centre, point)) < geomArcRadiusSlack)) return false;
    return static_cast<double>(d.on(*d.entity, point)) != 0.0;
}

int contourInsideTest::insideOrOn(const Dpoint2& point) const
{
    // A point on a side the loop tests is inside whatever the loop meets first: the vertex test
    // and the test of points on sides both answer 1.
    // A contour of few sides runs its loop for less than a side that misses costs.
    const side* const near = sides_.size() < fewSides ? nullptr : lastOn_;
    if (near) {
        if (onSide(*near, point)) return 1;
        const side* const next = near + 1;
        if (next != sides_.data() + sides_.size() && onSide(*next, point)) {
            lastOn_ = next;
            return 1;
        }
    }
    int code = 0;
    return pointInside(point, code);
}

namespace {

// Each kind as a real for the entity test's branches, for the reason the sides' tests are reals:
// 1 a line, 2 an arc, 3 a circle, 0 another.
constexpr std::array<double, 256> kindClasses = [] {
    std::array<double, 256> k{};
    k[entityLine] = 1.0;
    k[entityArc] = 2.0;
    k[entityCircle] = 3.0;
    return k;
}();

} // namespace

int contourInsideTest::entityInside(const profileEntity& e) const
{
    int code = 0;
    const double kind = kindClasses[e.kind];
    if (kind == 3.0) return pointInside(e.centre(), code) ? 1 : 0;
    if (kind == 0.0) return 0;
    // A line's ends and middle are those the general forms give, read without their tests of kind.
    const bool line = kind == 1.0;
    // The pieces of a chain are tested in turn, each starting where the one before ended: a start
    // of the same bits as the last end tested has that end's answer.
    const Dpoint2 start = line ? e.lineStart() : geomEntityStart(e);
    const bool known =
        remembered_ > 0.0 && ((std::bit_cast<std::uint64_t>(start.x) ^ std::bit_cast<std::uint64_t>(lastEnd_.x)) |
                              (std::bit_cast<std::uint64_t>(start.y) ^ std::bit_cast<std::uint64_t>(lastEnd_.y))) == 0;
    if (!(known ? lastEndInside_ : insideOrOn(start))) return 0;
    lastEnd_ = line ? e.lineEnd() : geomEntityEnd(e);
    lastEndInside_ = insideOrOn(lastEnd_);
    remembered_ = 1.0;
    if (!lastEndInside_) return 0;
    Dpoint2 middle;
    // An arc's middle is contourEntityMidPoint's, from the ends already taken.
    if (line) geomMidPoint(start, lastEnd_, middle);
    else geomBisectorPoint(start, lastEnd_, e.centre(), e.sweep(), middle);
    return insideOrOn(middle) ? 1 : 0;
}

int contourEntityCrosses(const profileEntity& entity, const contourList& contour)
{
    return contourInsideTest(contour).entityCrosses(entity);
}

int contourInsideTest::entityCrosses(const profileEntity& entity) const
{
    profileEntity e = bounded(entity);
    geomBox box = geomEntityBox(e);
    Dpoint2 s, t;
    if (e.kind != entityCircle) {
        s = geomEntityStart(e);
        t = geomEntityEnd(e);
    }
    for (const side& d : sides_) {
        const profileEntity& f = *d.bounded;
        if (!meet(box, sideBox(d))) continue;
        Dpoint2 x[2];
        int k = geomIntersectEntities(f, e, nullptr, x);
        if (k < 0 || k > 2) k = 0;
        if (k == 0) continue;
        if (e.kind == entityCircle) return 1;
        for (int i = 0; i < k; ++i)
            if (!contourPointsEqual(x[i], s) && !contourPointsEqual(x[i], t)) return 1;
    }
    return 0;
}

int contourEntityInside(const profileEntity& e, const contourList& contour, int mode)
{
    if (mode == 1 && contourEntityCrosses(e, contour)) return 0;
    if (e.kind != entityLine && e.kind != entityArc && e.kind != entityCircle) return 0;
    return contourInsideTest(contour).entityInside(e);
}

int contourInsideContour(const contourList& a, const contourList& b, int mode)
{
    for (const contourNode* n = a.head(); n; n = n->next())
        if (!contourEntityInside(*n->entity(), b, mode)) return 0;
    return 1;
}

namespace {

// Whether entities can be equal: equal lines have their first points (or the first and the last)
// within geomCoincidence in x, equal arcs and circles their centres; the first slot holds both.
// eLine is 1 when e is a line, taken once for all the f it meets as a real (for the reason the
// inside test's are).
bool mayBeEqual(const profileEntity& e, double eLine, const profileEntity& f)
{
    return std::fabs(e.geometry[0] - f.geometry[0]) < geomCoincidence ||
           (std::fabs(e.geometry[0] - f.geometry[2]) < geomCoincidence && eLine > 0.0);
}

} // namespace

int contourRemoveCoincident(contourList& a, const contourList& b, std::vector<const profileEntity*>& matches,
                            int& count)
{
    count = 0;
    int result = 0;
    // An entity of A is removed when its box meets B's and B holds an equal of it: B is searched
    // first, and the boxes taken only for an entity it holds, which most are not. B's box is that
    // of B before any removal, which matters only when A is B.
    geomBox boxB;
    bool boxed = false;
    auto boxOfB = [&]() -> const geomBox& {
        if (!boxed) contourExtents(b, boxB);
        boxed = true;
        return boxB;
    };
    if (&a == &b) boxOfB();
    // B's records are taken once, not through its nodes for every entity of A (each node's record
    // behind a test of a truth value), unless A is B and loses nodes on the way.
    // The list is the thread's, kept from call to call: the booleans call this for every pair
    // that shares a stretch.
    thread_local std::vector<const profileEntity*> entitiesOnThread;
    std::vector<const profileEntity*>& entitiesOfB = entitiesOnThread;
    entitiesOfB.clear();
    if (&a != &b) {
        entitiesOfB.reserve(static_cast<std::size_t>(b.count()));
        for (const contourNode* m = b.head(); m; m = m->next()) entitiesOfB.push_back(m->entity());
    }
    contourNode* node = a.head();
    while (node) {
        contourNode* following = node->next();
        const profileEntity& e = *node->entity();
        const double eLine = e.kind == entityLine ? 1.0 : 0.0;
        auto equalIn = [&](const profileEntity& f) {
            return mayBeEqual(e, eLine, f) && f.kind == e.kind && contourEntitiesEqual(e, f, 0);
        };
        const profileEntity* match = nullptr;
        if (&a != &b) {
            for (const profileEntity* f : entitiesOfB)
                if (equalIn(*f)) {
                    match = f;
                    break;
                }
        } else {
            for (const contourNode* m = b.head(); m && !match; m = m->next())
                if (equalIn(*m->entity())) match = m->entity();
        }
        if (match) {
            const profileEntity& f = *match;
            if (meet(boxOfB(), geomEntityBox(e))) {
                // Room for every entity of A at the first match, rather than a block at each doubling.
                if (matches.size() == matches.capacity())
                    matches.reserve(matches.size() + static_cast<std::size_t>(a.count()));
                matches.push_back(&f);
                ++count;
                result = 1;
                a.remove(node);
            }
        }
        node = following;
    }
    return result;
}

int contourRemoveOverlapping(contourList& a, const contourList& b, std::vector<int>& positions, int& count)
{
    count = 0;
    std::vector<contourNode*> marked;
    for (contourNode* node = a.head(); node; node = node->next()) {
        int position = 0;
        for (const contourNode* m = b.head(); m; m = m->next(), ++position) {
            Dpoint2 stretch[2];
            if (contourEntityOverlap(*node->entity(), *m->entity(), stretch)) {
                marked.push_back(node);
                positions.push_back(position);
                ++count;
                break;
            }
        }
    }
    for (contourNode* node : marked) a.remove(node);
    return marked.empty() ? 0 : 1;
}

} // namespace zorafit
