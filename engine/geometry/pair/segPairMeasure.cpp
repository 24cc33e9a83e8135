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
#include "engine/geometry/primitives/geomPoint.h"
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

// What a turned entity's sides are told from before it is turned: a line's ends, a circle's centre,
// an arc's centre, end points and angles (its sweep made positive, as the box takes it). An entity
// with a number not finite, a radius not positive or angles of no sane size is always turned.
struct entityReach {
    int kind = 0; // 0: always turned
    Dpoint2 a, b; // a line's ends, an arc's start and end points
    Dpoint2 centre;
    double radius = 0.0, start = 0.0, sweep = 0.0;
    double slack = 0.0;  // how far past its ends (degrees) an arc's box takes an axis point
    double margin = 0.0; // bounds the rounding of a turned side
    double delta = 0.0;  // bounds the rounding of a turned arc's angles (degrees)
    // A disc around the entity (around its prepared box), whatever the turn.
    Dpoint2 middle;
    double around = 0.0;
};

entityReach reachOf(const segEntity& se)
{
    entityReach r;
    const profileEntity& e = se.entity;
    const geomBox& box = se.box;
    if (e.kind != entityLine && e.kind != entityCircle && e.kind != entityArc) return r;
    if (!std::isfinite(box.xmin) || !std::isfinite(box.ymin) || !std::isfinite(box.xmax) || !std::isfinite(box.ymax))
        return r;
    double scale = std::max({std::fabs(box.xmin), std::fabs(box.ymin), std::fabs(box.xmax), std::fabs(box.ymax)});
    if (e.kind == entityLine) {
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(e.geometry[k])) return r;
        r.a = e.lineStart();
        r.b = e.lineEnd();
    } else {
        r.centre = e.centre();
        r.radius = e.radius();
        if (!(r.radius > 0.0) || !std::isfinite(r.radius) || !std::isfinite(r.centre.x) || !std::isfinite(r.centre.y))
            return r;
        scale = std::max({scale, std::fabs(r.centre.x), std::fabs(r.centre.y), r.radius});
        if (e.kind == entityArc) {
            if (!(std::fabs(e.startAngle()) <= 1e4 && std::fabs(e.sweep()) <= 1e4)) return r;
            r.a = geomEntityStart(e);
            r.b = geomEntityEnd(e);
            r.start = e.sweep() < 0 ? e.startAngle() + e.sweep() : e.startAngle();
            r.sweep = std::fabs(e.sweep());
            r.slack = 1e-5 / r.radius * 180.0 / geomPi + 1e-9;
            r.delta = 1e-6 + 1e-9 * scale / r.radius;
        }
    }
    r.margin = 1e-9 * (1.0 + scale);
    r.middle = {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
    r.around = std::hypot(box.xmax - box.xmin, box.ymax - box.ymin) / 2 + r.margin;
    r.kind = e.kind;
    return r;
}

// The range of one side of an entity turned.
struct sideSpan {
    double lo = 0.0, hi = 0.0;
};

// The ranges of the left, bottom and top of the entity's box once turned by turn degrees, (cosine,
// sine) that turn to within rounding. An arc's box takes an axis point when the direction lies
// within its sweep (or the slack past it): a direction too near to tell gives the range of both.
void spansOf(const entityReach& r, double turn, double cosine, double sine, sideSpan out[3])
{
    auto turned = [&](const Dpoint2& p) { return Dpoint2{p.x * cosine - p.y * sine, p.x * sine + p.y * cosine}; };
    double side[3], far[3];
    if (r.kind == entityCircle) {
        const Dpoint2 c = turned(r.centre);
        side[0] = far[0] = c.x - r.radius;
        side[1] = far[1] = c.y - r.radius;
        side[2] = far[2] = c.y + r.radius;
    } else {
        const Dpoint2 p = turned(r.a), q = turned(r.b);
        side[0] = far[0] = std::min(p.x, q.x);
        side[1] = far[1] = std::min(p.y, q.y);
        side[2] = far[2] = std::max(p.y, q.y);
        if (r.kind == entityArc) {
            const Dpoint2 c = turned(r.centre);
            const double axisSide[3] = {c.x - r.radius, c.y - r.radius, c.y + r.radius};
            // The box's axis directions by number: 1 up (the top), 2 left, 3 down (the bottom).
            const int axis[3] = {2, 3, 1};
            for (int s = 0; s < 3; ++s) {
                int passes = 1; // 1 surely, 0 surely not, -1 too near to tell
                if (r.sweep < 360.0) {
                    double from = 90.0 * axis[s] - (r.start + turn);
                    from -= 360.0 * std::floor(from / 360.0);
                    const double reach = r.sweep + r.slack;
                    if (from <= reach - r.delta || from >= 360.0 - r.slack + r.delta) passes = 1;
                    else if (from > reach + r.delta && from < 360.0 - r.slack - r.delta) passes = 0;
                    else passes = -1;
                }
                const double taken = s == 2 ? std::max(side[s], axisSide[s]) : std::min(side[s], axisSide[s]);
                if (passes == 1) side[s] = far[s] = taken;
                else if (passes < 0) far[s] = taken;
            }
        }
    }
    for (int s = 0; s < 3; ++s)
        out[s] =
            s == 2 ? sideSpan{side[s] - r.margin, far[s] + r.margin} : sideSpan{far[s] - r.margin, side[s] + r.margin};
}

// A profile's entities with their reaches, and discs around them that no turn moves them out of,
// each widened by the rounding and the extents' slack (not a number for an entity always turned):
// one around each entity, and one around each run of chunk entities from the first on.
struct profileReach {
    static constexpr int chunk = 8;
    std::vector<const segEntity*> items;
    std::vector<entityReach> reach;
    std::vector<double> discs; // (x, y, radius) of each entity
    std::vector<double> runs;  // (x, y, radius) of each run

    void take(const segProfile& p)
    {
        items.clear();
        reach.clear();
        discs.clear();
        runs.clear();
        if (!p.entities) return;
        segEachEntity(*p.entities, [&](int, const segEntity& e) {
            items.push_back(&e);
            const entityReach r = reachOf(e);
            reach.push_back(r);
            const double out = r.kind ? r.around + 2 * r.margin + geomRangeSlack : std::nan("");
            discs.insert(discs.end(), {r.middle.x, r.middle.y, out});
            return true;
        });
        const std::size_t n = items.size();
        for (std::size_t first = 0; first < n; first += chunk) {
            const std::size_t last = std::min(n, first + chunk);
            double xmin = discs[3 * first], xmax = xmin, ymin = discs[3 * first + 1], ymax = ymin;
            for (std::size_t k = first; k < last; ++k) {
                xmin = std::min(xmin, discs[3 * k]);
                xmax = std::max(xmax, discs[3 * k]);
                ymin = std::min(ymin, discs[3 * k + 1]);
                ymax = std::max(ymax, discs[3 * k + 1]);
            }
            const double x = (xmin + xmax) / 2, y = (ymin + ymax) / 2;
            double radius = 0.0;
            for (std::size_t k = first; k < last; ++k) {
                const double out = std::hypot(discs[3 * k] - x, discs[3 * k + 1] - y) + discs[3 * k + 2];
                // A disc not a number makes the run's so too.
                radius = std::isnan(out) || std::isnan(radius) ? std::nan("") : std::max(radius, out);
            }
            runs.insert(runs.end(), {x, y, radius});
        }
    }
};

// The sides of segEntityListExtents on p turned by the rotation, as if the whole profile were
// turned first. Each side follows the last entity that moved it; an entity is turned only when
// the ranges cannot tell whether it moves a side, or when it holds one at the end. reach holds
// p's entities' reaches; (cosine, sine) is the turn, to within rounding.
turnedSides sidesTurned(const segProfile& p, const profileReach& reach, const entityRotation& rotate, double turn,
                        double cosine, double sine)
{
    turnedSides out;
    if (!p.entities || p.count() == 0) return out;
    constexpr double slack = geomRangeSlack;
    const int n = p.count();
    thread_local std::vector<geomBox> exact;
    thread_local std::vector<unsigned char> known;
    exact.resize(static_cast<std::size_t>(n));
    known.assign(static_cast<std::size_t>(n), 0);
    profileEntity moved;
    auto exactBox = [&](int k) -> const geomBox& {
        const std::size_t at = static_cast<std::size_t>(k);
        if (!known[at]) {
            rotate(reach.items[at]->entity, moved);
            exact[at] = segEntityBox(moved);
            known[at] = 1;
        }
        return exact[at];
    };
    auto exactSide = [&](int k, int s) {
        const geomBox& b = exactBox(k);
        return s == 0 ? b.xmin : s == 1 ? b.ymin : b.ymax;
    };
    // Each side: who holds it, and the range of its value (one value once its holder is turned).
    int holder[3] = {0, 0, 0};
    sideSpan held[3];
    sideSpan spans[3];
    // Most entities lie well inside the sides: the disc around them, or around their run, tells so
    // at once (a disc not a number tells nothing).
    auto inside = [&](const double* disc) {
        const double x = disc[0] * cosine - disc[1] * sine, y = disc[0] * sine + disc[1] * cosine;
        return held[0].hi < x - disc[2] && held[1].hi < y - disc[2] && held[2].lo > y + disc[2];
    };
    for (int k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(k);
        if (k > 0 && k % profileReach::chunk == 0 && inside(&reach.runs[3 * (at / profileReach::chunk)])) {
            k += profileReach::chunk - 1;
            continue;
        }
        const entityReach& r = reach.reach[at];
        if (k > 0 && inside(&reach.discs[3 * at])) continue;
        if (r.kind) spansOf(r, turn, cosine, sine, spans);
        for (int s = 0; s < 3; ++s) {
            if (!r.kind) {
                const double v = exactSide(k, s);
                spans[s] = {v, v};
            }
            if (k == 0) {
                holder[s] = 0;
                held[s] = spans[s];
                continue;
            }
            // The left and bottom move to a side within the slack above, the top to one within it
            // below; a range's margin covers the rounding of the slack's sum.
            const double m = r.margin;
            int moves = -1;
            if (s < 2) {
                if (held[s].lo >= spans[s].hi - slack + m) moves = 1;
                else if (held[s].hi < spans[s].lo - slack - m) moves = 0;
            } else {
                if (held[s].hi <= spans[s].lo + slack - m) moves = 1;
                else if (held[s].lo > spans[s].hi + slack + m) moves = 0;
            }
            if (moves < 0) {
                const double now = exactSide(holder[s], s), v = exactSide(k, s);
                held[s] = {now, now};
                spans[s] = {v, v};
                moves = (s < 2 ? now >= v - slack : now <= v + slack) ? 1 : 0;
            }
            if (moves) {
                holder[s] = k;
                held[s] = spans[s];
            }
        }
    }
    out.left = exactSide(holder[0], 0);
    out.bottom = exactSide(holder[1], 1);
    out.top = exactSide(holder[2], 2);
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
    // How far each way's search got before a later one replaced it: the same search goes on from
    // there when the angle comes again.
    segSeparationRange upReached, downReached;
    bool upBegun = false, downBegun = false;
};

// A separation search asked for but not yet run to its end: its answer is read only when a later
// bound does not already exceed the top of its range (an answer never exceeds it) or at the end,
// and then bisected only until the range tells; a search whose answer a later one replaces unread
// is never finished.
struct pendingSearch {
    bool waiting = false;
    const segProfile* first = nullptr;
    const segProfile* second = nullptr;
    double angle = 0.0;
    std::uint64_t by = 0;
    segSeparationRange range;
};

// The angles met for one profile pair, in the order met, found by their bits through a table of
// open addressing: a row is added for each new angle, thousands for a large pair, and a sorted
// insert moved the rows after it every time.
class turnedRows {
public:
    void clear()
    {
        rows_.clear();
        std::fill(slots_.begin(), slots_.end(), -1);
    }
    // The row of the angle, or null.
    turnedPair* find(std::uint64_t angle)
    {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = first(angle);; i = (i + 1) & (slots_.size() - 1)) {
            const int row = slots_[i];
            if (row < 0) return nullptr;
            if (rows_[static_cast<std::size_t>(row)].angle == angle) return &rows_[static_cast<std::size_t>(row)];
        }
    }
    // Adds a row for an angle not yet met; its index.
    std::size_t add(const turnedPair& row)
    {
        if (2 * (rows_.size() + 1) > slots_.size()) {
            slots_.assign(std::max<std::size_t>(64, 2 * slots_.size()), -1);
            for (std::size_t r = 0; r < rows_.size(); ++r) place(r);
        }
        rows_.push_back(row);
        place(rows_.size() - 1);
        return rows_.size() - 1;
    }
    turnedPair& operator[](std::size_t row) { return rows_[row]; }
    std::size_t index(const turnedPair* row) const { return static_cast<std::size_t>(row - rows_.data()); }

private:
    std::size_t first(std::uint64_t angle) const
    {
        return static_cast<std::size_t>((angle * 0x9E3779B97F4A7C15ull) >> 40) & (slots_.size() - 1);
    }
    void place(std::size_t row)
    {
        std::size_t i = first(rows_[row].angle);
        while (slots_[i] >= 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = static_cast<int>(row);
    }
    std::vector<turnedPair> rows_;
    std::vector<int> slots_;
};

} // namespace

int segPairDepthOverlap(const segProfileView& first, const segProfileView& second, double& depth)
{
    depth = 0.0;
    double up = 0.0, down = 0.0;
    Dpoint2 u1, u2, d1, d2;
    Dpoint2 held[2];
    int k = 0;
    // Profile pairs turned whole for the searches, kept per thread, their pages made once: one
    // for each waiting search and one more, so that a search narrowed again, or the other way's
    // at the same angle, finds its pair still turned. Which pair each holds is this call's alone.
    struct turnedWhole {
        segProfile first, second;
        const segProfile* p = nullptr;
        const segProfile* q = nullptr;
        std::uint64_t by = 0;
    };
    thread_local turnedWhole wholes[3];
    for (turnedWhole& h : wholes) {
        if (!h.first.entities) h.first.entities = segNewEntityList();
        if (!h.second.entities) h.second.entities = segNewEntityList();
        h.p = h.q = nullptr;
    }
    pendingSearch upWaits, downWaits;
    auto holds = [](const turnedWhole& h, const pendingSearch& w) {
        return w.waiting && h.p == w.first && h.q == w.second && h.by == w.by;
    };
    auto turn = [&](const pendingSearch& w) -> turnedWhole& {
        for (turnedWhole& h : wholes)
            if (h.p == w.first && h.q == w.second && h.by == w.by) return h;
        turnedWhole* free = &wholes[0];
        for (turnedWhole& h : wholes)
            if (!holds(h, upWaits) && !holds(h, downWaits)) free = &h;
        segRotateEntityList(*w.first, -w.angle, free->first);
        segRotateEntityList(*w.second, -w.angle, free->second);
        free->p = w.first;
        free->q = w.second;
        free->by = w.by;
        return *free;
    };
    // The angles met for the profile pair at hand; kept per thread.
    thread_local turnedRows turned;
    const segProfile *atFirst = nullptr, *atSecond = nullptr;
    // The reaches of the profile pair's entities, kept per thread.
    thread_local profileReach reachFirst, reachSecond;
    // Narrows a waiting search (until given, only until its range tells whether until exceeds the
    // answer); once settled, its answer is kept for its angle while its profile pair is at hand.
    auto narrow = [&](pendingSearch& w, bool upward, const double* until) {
        turnedWhole& h = turn(w);
        if (upward) segSeparationNarrowY(h.first, h.second, w.range, until);
        else segSeparationNarrowY(h.second, h.first, w.range, until);
        if (!segSeparationSettled(w.range)) return;
        w.waiting = false;
        const double found = w.range.hi;
        (upward ? up : down) = found;
        if (w.first != atFirst || w.second != atSecond) return;
        turnedPair* at = turned.find(w.by);
        if (!at) return;
        (upward ? at->up : at->down) = found;
        (upward ? at->upSearched : at->downSearched) = true;
    };
    // A waiting search about to be replaced leaves its range with its angle's row.
    auto keep = [&](const pendingSearch& w, bool upward) {
        if (!w.waiting || w.first != atFirst || w.second != atSecond) return;
        turnedPair* at = turned.find(w.by);
        if (!at) return;
        (upward ? at->upReached : at->downReached) = w.range;
        (upward ? at->upBegun : at->downBegun) = true;
    };
    auto settle = [&](pendingSearch& w, bool upward) {
        if (w.waiting) narrow(w, upward, nullptr);
    };
    // Whether the bound exceeds the separation, which may be a waiting search's answer: above the
    // range it does, at or below its bottom it does not.
    auto exceeds = [&](double bound, pendingSearch& w, bool upward) {
        if (w.waiting) {
            if (!(bound > w.range.hi) && !(bound <= w.range.lo)) narrow(w, upward, &bound);
            if (w.waiting) return bound > w.range.hi;
        }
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
            reachFirst.take(p);
            reachSecond.take(q);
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
                    turnedPair* at = turned.find(by);
                    std::size_t row = 0;
                    if (!at) {
                        // The sides alone: the profiles are turned whole only for a search.
                        const entityRotation rotate({0.0, 0.0}, -t);
                        const double cosine = std::cos(-t * geomPi / 180.0), sine = std::sin(-t * geomPi / 180.0);
                        turnedPair met;
                        met.angle = by;
                        met.first = sidesTurned(p, reachFirst, rotate, -t, cosine, sine);
                        met.second = sidesTurned(q, reachSecond, rotate, -t, cosine, sine);
                        row = turned.add(met);
                        at = &turned[row];
                    } else {
                        row = turned.index(at);
                    }
                    // Copied: the searches below add no row, but the sides are read after them.
                    const turnedSides e1 = at->first, e2 = at->second;
                    // The range reached at the old angle is kept; the answer found at this one
                    // before is taken, or the search waits here from the range it reached.
                    auto waitOrTake = [&](pendingSearch& w, bool upward, double& bound) {
                        keep(w, upward);
                        const turnedPair& seen = turned[row];
                        if (upward ? seen.upSearched : seen.downSearched) {
                            w.waiting = false;
                            bound = upward ? seen.up : seen.down;
                            return;
                        }
                        const bool begun = upward ? seen.upBegun : seen.downBegun;
                        const segSeparationRange from =
                            begun ? (upward ? seen.upReached : seen.downReached) : segSeparationRange{0.0, bound};
                        w = {true, &p, &q, t, by, from};
                    };
                    if (exceeds(e1.top - e2.bottom, upWaits, true)) {
                        up = e1.top - e2.bottom;
                        geoRotateTwoPoints(e2.left, e2.bottom, e2.left, e1.top, {0.0, 0.0}, t, u1, u2);
                        waitOrTake(upWaits, true, up);
                    }
                    if (exceeds(e2.top - e1.bottom, downWaits, false)) {
                        down = e2.top - e1.bottom;
                        geoRotateTwoPoints(e1.left, e1.bottom, e1.left, e2.top, {0.0, 0.0}, t, d1, d2);
                        waitOrTake(downWaits, false, down);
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
