#include "engine/geometry/pair/segPairMeasure.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/geometry/pair/segGapScan.h"
#include "engine/geometry/pair/segPairRelation.h"
#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomNearest.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/profileTransform.h"

namespace zorafit {

namespace {

// The box gap along x without the overlap case: negative when the boxes overlap along x.
double distanceBoxGapX(const geomBox& a, const geomBox& b)
{
    if (std::fabs(a.xmax - b.xmin) <= geomCoincidence || std::fabs(b.xmax - a.xmin) <= geomCoincidence) return 0.0;
    if (b.xmin > a.xmax) return b.xmin - a.xmax;
    return a.xmin - b.xmax;
}

// No two points of the boxes lie nearer than this: a lower bound of the entities' distance.
double boxDistance(const geomBox& a, const geomBox& b)
{
    double dx = std::max({0.0, b.xmin - a.xmax, a.xmin - b.xmax});
    double dy = std::max({0.0, b.ymin - a.ymax, a.ymin - b.ymax});
    return std::sqrt(dx * dx + dy * dy);
}

struct extents {
    Dpoint2 lo, hi;
};

extents extentsOf(const segProfile& p)
{
    extents e;
    if (p.entities) segEntityListExtents(*p.entities, e.lo, e.hi);
    return e;
}

segContact record(const Dpoint2& a, const Dpoint2& b) { return {a.x, a.y, b.x, b.y}; }

} // namespace

int segPairGapApart(const segPair& pair, double& x, double& y, int kind)
{
    segPairState& s = segPairGlobals();
    const bool alongX = kind == segMeasureGapX;
    double best = segNoContact;
    bool found = false;
    const segProfileView a = pair.first.view(), b = pair.second.view();
    for (int i = 0; i < a.count; ++i) {
        for (int j = 0; j < b.count; ++j) {
            const segProfile& p = a[i];
            const segProfile& q = b[j];
            double g = alongX ? segBoxGapX(p.box, q.box) : segBoxGapY(p.box, q.box);
            double gap = 0.0;
            int r = best > g ? (alongX ? segScanGapX(p, q, gap) : segScanGapY(p, q, gap)) : 0;
            if (!r) continue;
            found = true;
            if (best > gap) {
                best = gap;
                s.pairBest = s.profileBest;
                s.profileBest = {};
            }
        }
    }
    x = y = 0.0;
    if (!found) return 0;
    if (alongX) {
        x = best;
        return 2;
    }
    y = best;
    return 1;
}

namespace {

// The separations of segPairGapOverlap along the axes asked for; an axis not asked for keeps 0.
// The searches of one axis never read the other's, so its answer is the same either way.
void gapOverlap(const segPair& pair, double& x, double& y, int kind, bool alongX, bool alongY)
{
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    segContact ra, rb, rc, rd;
    const segProfileView first = pair.first.view(), second = pair.second.view();
    for (int i = 0; i < first.count; ++i) {
        for (int j = 0; j < second.count; ++j) {
            const segProfile& p = first[i];
            const segProfile& q = second[j];
            const extents ep = extentsOf(p), eq = extentsOf(q);
            if (alongX && ep.hi.x - eq.lo.x > a) {
                segSeparationSearchX(p, q, ep.hi.x - eq.lo.x, a);
                ra = record(eq.lo, ep.hi);
            }
            if (alongX && eq.hi.x - ep.lo.x > b) {
                segSeparationSearchX(q, p, eq.hi.x - ep.lo.x, b);
                rb = record(ep.lo, eq.hi);
            }
            if (alongY && ep.hi.y - eq.lo.y > c) {
                segSeparationSearchY(p, q, ep.hi.y - eq.lo.y, c);
                rc = record(eq.lo, ep.hi);
            }
            if (alongY && eq.hi.y - ep.lo.y > d) {
                segSeparationSearchY(q, p, eq.hi.y - ep.lo.y, d);
                rd = record(ep.lo, eq.hi);
            }
        }
    }
    segPairState& s = segPairGlobals();
    x = b > a ? a : b;
    y = d > c ? c : d;
    if (kind == segMeasureGapX) s.pairBest = b > a ? ra : rb;
    if (kind == segMeasureGapY) s.pairBest = d > c ? rc : rd;
}

} // namespace

int segPairGapOverlap(const segPair& pair, double& x, double& y, int kind)
{
    gapOverlap(pair, x, y, kind, true, true);
    return 1;
}

int segPairDistanceApart(const segProfileView& first, const segProfileView& second, double& distance)
{
    double best = segDistanceStart;
    geomDistanceValues& kept = geomDistanceState();
    kept.runningMin = segDistanceStart;
    bool touched = false, crossed = false;
    // The entity pair whose points were kept last: the entity distance keeps them in the order it
    // found them, which is not always the first entity's point first.
    const profileEntity* keptFirstEntity = nullptr;
    for (int i = 0; i < first.count; ++i) {
        const segProfile& p = first[i];
        for (int k = 0; k < p.count(); ++k) {
            const segEntity& a = p[k];
            for (int j = 0; j < second.count; ++j) {
                const segProfile& q = second[j];
                // A profile beyond the best is passed over; a nearer one later in the list still counts.
                if (distanceBoxGapX(p.box, q.box) > best || boxDistance(a.box, q.box) > best) continue;
                if (!q.entities) continue;
                segEachEntity(*q.entities, [&](int, const segEntity& b) {
                    // The box distance bounds the entity distance from below, as the gap along x does.
                    if (distanceBoxGapX(a.box, b.box) > best || boxDistance(a.box, b.box) > best) return true;
                    double d = 0.0;
                    const double before = kept.runningMin;
                    int code = geomEntityDistanceKeep(a.entity, b.entity, d);
                    if (kept.runningMin != before || code != geomDistanceApart) keptFirstEntity = &a.entity;
                    if (code == geomDistanceTouch) touched = true;
                    if (code == geomDistanceCross) crossed = true;
                    if (code != geomDistanceApart) return true;
                    if (best > d && !touched && !crossed) best = d;
                    if (crossed && d > best) best = d;
                    return true;
                });
            }
        }
    }
    if (keptFirstEntity && geomPointEntityDistance(*keptFirstEntity, kept.keptFirst) >
                               geomPointEntityDistance(*keptFirstEntity, kept.keptSecond))
        std::swap(kept.keptFirst, kept.keptSecond);
    distance = best;
    if (touched && !crossed) distance = 0.0;
    if (crossed) distance = -best;
    return 1;
}

namespace {

// The sides of a turned profile the overlap depth reads: the left, bottom and top of its extents.
struct turnedSides {
    double left = 0.0, bottom = 0.0, top = 0.0;
};

// Whether the entity's turned box can be bounded from its prepared box: a line, or a circle or arc
// of positive radius, all of whose numbers are finite and its angles of a sane size. The turned
// entity then lies within the turned prepared box, less than the margin given outside it.
bool boundedTurn(const segEntity& se, double& margin)
{
    const profileEntity& e = se.entity;
    if (e.kind != entityLine && e.kind != entityCircle && e.kind != entityArc) return false;
    const geomBox& b = se.box;
    if (!std::isfinite(b.xmin) || !std::isfinite(b.ymin) || !std::isfinite(b.xmax) || !std::isfinite(b.ymax))
        return false;
    double scale = std::max({std::fabs(b.xmin), std::fabs(b.ymin), std::fabs(b.xmax), std::fabs(b.ymax)});
    if (e.kind == entityLine) {
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(e.geometry[k])) return false;
    } else {
        if (!(e.radius() > 0.0) || !std::isfinite(e.radius()) || !std::isfinite(e.centre().x) ||
            !std::isfinite(e.centre().y))
            return false;
        if (e.kind == entityArc && !(std::fabs(e.startAngle()) <= 1e4 && std::fabs(e.sweep()) <= 1e4)) return false;
        scale = std::max({scale, std::fabs(e.centre().x), std::fabs(e.centre().y), e.radius()});
    }
    // An arc's box takes an axis point up to 1e-5 past its ends; the rest is rounding, far below.
    margin = 1e-3 + 1e-9 * scale;
    return true;
}

// The sides of segEntityListExtents on p turned by the rotation, as if the whole profile were
// turned first, but an entity whose turned box cannot move a side is not turned: the turned
// prepared box, widened by the margin, bounds it. (cosine, sine) is the turn, to within rounding.
turnedSides sidesTurned(const segProfile& p, const entityRotation& rotate, double cosine, double sine)
{
    turnedSides out;
    if (!p.entities) return out;
    constexpr double slack = geomRangeSlack;
    profileEntity moved;
    segEachEntity(*p.entities, [&](int i, const segEntity& se) {
        double margin = 0.0;
        if (i > 0 && boundedTurn(se, margin)) {
            const geomBox& b = se.box;
            // The turned point (x, y) is (x cos - y sin, x sin + y cos).
            const double left =
                std::min(b.xmin * cosine, b.xmax * cosine) + std::min(-b.ymin * sine, -b.ymax * sine) - margin;
            const double bottom =
                std::min(b.xmin * sine, b.xmax * sine) + std::min(b.ymin * cosine, b.ymax * cosine) - margin;
            const double top =
                std::max(b.xmin * sine, b.xmax * sine) + std::max(b.ymin * cosine, b.ymax * cosine) + margin;
            if (left - slack > out.left && bottom - slack > out.bottom && top + slack < out.top) return true;
        }
        rotate(se.entity, moved);
        const geomBox b = segEntityBox(moved);
        if (i == 0) {
            out = {b.xmin, b.ymin, b.ymax};
            return true;
        }
        if (out.left >= b.xmin - slack) out.left = b.xmin;
        if (out.bottom >= b.ymin - slack) out.bottom = b.ymin;
        if (out.top <= b.ymax + slack) out.top = b.ymax;
        return true;
    });
    return out;
}

// What the overlap depth found for one chord angle of a profile pair: the turned profiles'
// sides, and each way's separation once searched. The search depends on nothing but the two
// turned profiles and its bound, which the sides give, so an angle that comes again takes them
// from here instead of turning and searching again.
struct turnedPair {
    std::uint64_t angle = 0; // the angle's bits
    turnedSides first, second;
    double up = 0.0, down = 0.0;
    bool upSearched = false, downSearched = false;
};

// A separation search asked for but not yet run: its answer is read only when a later bound does
// not already exceed the search's own (an answer never exceeds its bound) or at the end, and a
// search whose answer a later one replaces unread is never run.
struct pendingSearch {
    bool waiting = false;
    const segProfile* first = nullptr;
    const segProfile* second = nullptr;
    double angle = 0.0;
    std::uint64_t by = 0;
    double bound = 0.0;
};

} // namespace

int segPairDepthOverlap(const segProfileView& first, const segProfileView& second, double& depth)
{
    depth = 0.0;
    double up = 0.0, down = 0.0;
    Dpoint2 u1, u2, d1, d2;
    Dpoint2 held[2];
    int k = 0;
    segProfile scratch1, scratch2;
    scratch1.entities = segNewEntityList();
    scratch2.entities = segNewEntityList();
    // The profiles the scratch lists hold turned, and by which angle (its bits).
    const segProfile *turnedFirst = nullptr, *turnedSecond = nullptr;
    std::uint64_t turnedFirstBy = 0, turnedSecondBy = 0;
    // Chords of one direction come again and again (sides along the axes): a profile already
    // turned by the same angle is not turned again.
    auto turn = [&](const segProfile& p, const segProfile& q, double t, std::uint64_t by) {
        if (&p != turnedFirst || by != turnedFirstBy) {
            segRotateEntityList(p, -t, scratch1);
            turnedFirst = &p;
            turnedFirstBy = by;
        }
        if (&q != turnedSecond || by != turnedSecondBy) {
            segRotateEntityList(q, -t, scratch2);
            turnedSecond = &q;
            turnedSecondBy = by;
        }
    };
    // The angles met for the profile pair at hand, in order of their bits; kept per thread.
    thread_local std::vector<turnedPair> turned;
    const segProfile *atFirst = nullptr, *atSecond = nullptr;
    pendingSearch upWaits, downWaits;
    // Runs a waiting search, keeping its answer for its angle while its profile pair is at hand.
    auto settle = [&](pendingSearch& w, bool upward) {
        if (!w.waiting) return;
        w.waiting = false;
        turn(*w.first, *w.second, w.angle, w.by);
        double found = 0.0;
        if (upward) segSeparationSearchY(scratch1, scratch2, w.bound, found);
        else segSeparationSearchY(scratch2, scratch1, w.bound, found);
        (upward ? up : down) = found;
        if (w.first != atFirst || w.second != atSecond) return;
        auto at = std::lower_bound(turned.begin(), turned.end(), w.by,
                                   [](const turnedPair& e, std::uint64_t v) { return e.angle < v; });
        if (at == turned.end() || at->angle != w.by) return;
        (upward ? at->up : at->down) = found;
        (upward ? at->upSearched : at->downSearched) = true;
    };
    // Whether the bound exceeds the separation, which may be a waiting search's answer.
    auto exceeds = [&](double bound, pendingSearch& w, bool upward) {
        if (w.waiting && bound > w.bound) return true;
        settle(w, upward);
        return bound > (upward ? up : down);
    };
    Dpoint2 x[2];
    for (int i = 0; i < first.count; ++i) {
        for (int j = 0; j < second.count; ++j) {
            const segProfile& p = first[i];
            const segProfile& q = second[j];
            if (!segBoxesMeet(p.box, q.box)) continue;
            turned.clear();
            atFirst = &p;
            atSecond = &q;
            for (int ia = 0; ia < p.count(); ++ia) {
                const segEntity& a = p[ia];
                if (!q.entities) continue;
                segEachEntity(*q.entities, [&](int, const segEntity& b) {
                    if (!segBoxesMeet(a.box, b.box)) return true;
                    int n = geomIntersectEntities(a.entity, b.entity, nullptr, x);
                    if (n <= 0 || segIntersectionIsTouch(a, b, x, n)) return true;
                    if (n == 2) {
                        held[0] = x[0];
                        held[1] = x[1];
                        k = 2;
                    } else {
                        held[k] = x[0];
                        ++k;
                    }
                    if (k < 2) return true;
                    k = 0;
                    double dx = held[1].x - held[0].x, dy = held[1].y - held[0].y;
                    // Two coincident crossing points give no chord.
                    if (dx == 0.0 && dy == 0.0) return true;
                    double t = dx == 0.0 ? (dy > 0 ? 90.0 : -90.0) : std::atan(dy / dx) * 180.0 / geomPi;
                    const std::uint64_t by = std::bit_cast<std::uint64_t>(t);
                    auto at = std::lower_bound(turned.begin(), turned.end(), by,
                                               [](const turnedPair& e, std::uint64_t v) { return e.angle < v; });
                    if (at == turned.end() || at->angle != by) {
                        // The sides alone: the profiles are turned whole only for a search.
                        const entityRotation rotate({0.0, 0.0}, -t);
                        const double cosine = std::cos(-t * geomPi / 180.0), sine = std::sin(-t * geomPi / 180.0);
                        at = turned.insert(
                            at, {by, sidesTurned(p, rotate, cosine, sine), sidesTurned(q, rotate, cosine, sine)});
                    }
                    // Copied: a search settled below may add nothing, but the row is read after it.
                    const turnedSides e1 = at->first, e2 = at->second;
                    const std::ptrdiff_t row = at - turned.begin();
                    if (exceeds(e1.top - e2.bottom, upWaits, true)) {
                        up = e1.top - e2.bottom;
                        geoRotateTwoPoints(e2.left, e2.bottom, e2.left, e1.top, {0.0, 0.0}, t, u1, u2);
                        const turnedPair& seen = turned[static_cast<std::size_t>(row)];
                        if (seen.upSearched) {
                            upWaits.waiting = false;
                            up = seen.up;
                        } else {
                            upWaits = {true, &p, &q, t, by, up};
                        }
                    }
                    if (exceeds(e2.top - e1.bottom, downWaits, false)) {
                        down = e2.top - e1.bottom;
                        geoRotateTwoPoints(e1.left, e1.bottom, e1.left, e2.top, {0.0, 0.0}, t, d1, d2);
                        const turnedPair& seen = turned[static_cast<std::size_t>(row)];
                        if (seen.downSearched) {
                            downWaits.waiting = false;
                            down = seen.down;
                        } else {
                            downWaits = {true, &p, &q, t, by, down};
                        }
                    }
                    return true;
                });
            }
        }
    }
    settle(upWaits, true);
    settle(downWaits, false);
    if (down > up) {
        depth = up;
        segDistancePointsSet(u1.x, u1.y, u2.x, u2.y);
    } else {
        depth = down;
        segDistancePointsSet(d1.x, d1.y, d2.x, d2.y);
    }
    return 1;
}

int segPairMeasure(const segPair& pair, int kind, double& distance)
{
    int code = 0;
    segPairRelationOverlap(pair, code);
    distance = 0.0;
    if (code == segRelationTouch) return 1;
    double x = 0.0, y = 0.0;
    if (code == segRelationOverlap) {
        if (kind == segMeasureDistance) {
            segPairDepthOverlap(pair.first.view(), pair.second.view(), distance);
            return 1;
        }
        // Only the axis of the gap asked for is searched.
        gapOverlap(pair, x, y, kind, kind == segMeasureGapX, kind == segMeasureGapY);
        if (kind == segMeasureGapX) distance = x;
        if (kind == segMeasureGapY) distance = y;
        return 1;
    }
    if (kind == segMeasureDistance) {
        segPairDistanceApart(pair.first.view(), pair.second.view(), distance);
        return 1;
    }
    int r = segPairGapApart(pair, x, y, kind);
    if (kind == segMeasureGapX) {
        if (r == 0) return 0;
        distance = x;
        return 2;
    }
    if (kind == segMeasureGapY) {
        if (r == 0) return 0;
        distance = y;
        return 1;
    }
    return r;
}

std::unique_ptr<segPair> segPairPrepare(const nestDrawing& first, const nestDrawing& second)
{
    auto pair = std::make_unique<segPair>();
    segOutlinePrepare(first, pair->first);
    segOutlinePrepare(second, pair->second);
    return pair;
}

int segPairMinDistance(const nestDrawing& first, const nestDrawing& second, int kind, double& distance)
{
    distance = 0.0;
    std::unique_ptr<segPair> pair = segPairPrepare(first, second);
    return segPairMeasure(*pair, kind, distance);
}

} // namespace zorafit
