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

// What the overlap depth found for one chord angle of a profile pair: the turned profiles'
// extents, and each way's separation once searched. The search depends on nothing but the two
// turned profiles and its bound, which the extents give, so an angle that comes again takes them
// from here instead of turning and searching again.
struct turnedPair {
    std::uint64_t angle = 0; // the angle's bits
    extents first, second;
    double up = 0.0, down = 0.0;
    bool upSearched = false, downSearched = false;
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
    // The angles met for the profile pair at hand, in order of their bits; kept per thread.
    thread_local std::vector<turnedPair> turned;
    Dpoint2 x[2];
    for (int i = 0; i < first.count; ++i) {
        for (int j = 0; j < second.count; ++j) {
            const segProfile& p = first[i];
            const segProfile& q = second[j];
            if (!segBoxesMeet(p.box, q.box)) continue;
            turned.clear();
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
                    // Chords of one direction come again and again (sides along the axes): a
                    // profile already turned by the same angle is not turned again.
                    auto turn = [&] {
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
                    auto at = std::lower_bound(turned.begin(), turned.end(), by,
                                               [](const turnedPair& e, std::uint64_t v) { return e.angle < v; });
                    if (at == turned.end() || at->angle != by) {
                        turn();
                        at = turned.insert(at, {by, extentsOf(scratch1), extentsOf(scratch2)});
                    }
                    turnedPair& seen = *at;
                    const extents &e1 = seen.first, &e2 = seen.second;
                    if (e1.hi.y - e2.lo.y > up) {
                        up = e1.hi.y - e2.lo.y;
                        geoRotateTwoPoints(e2.lo.x, e2.lo.y, e2.lo.x, e1.hi.y, {0.0, 0.0}, t, u1, u2);
                        if (!seen.upSearched) {
                            turn();
                            segSeparationSearchY(scratch1, scratch2, up, seen.up);
                            seen.upSearched = true;
                        }
                        up = seen.up;
                    }
                    if (e2.hi.y - e1.lo.y > down) {
                        down = e2.hi.y - e1.lo.y;
                        geoRotateTwoPoints(e1.lo.x, e1.lo.y, e1.lo.x, e2.hi.y, {0.0, 0.0}, t, d1, d2);
                        if (!seen.downSearched) {
                            turn();
                            segSeparationSearchY(scratch2, scratch1, down, seen.down);
                            seen.downSearched = true;
                        }
                        down = seen.down;
                    }
                    return true;
                });
            }
        }
    }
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
