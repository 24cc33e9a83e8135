#include "engine/geometry/offset/offLoops.h"

#include "engine/base/nestEngine.h"

#include "engine/geometry/primitives/geomArcBuild.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomNearest.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/offset/offProfile.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace zorafit {

namespace {

// A probe segment this short against the distance is a corner remnant whose probe circle may
// graze the source next to its tangent point.
constexpr double tinyProbeRatio = 0.000501;
constexpr double tinyProbeDegrees = 0.1;
// A probe circle passes over an entity whose line or circle it misses by more than this: ten times
// the kernels' touch window, and far above the rounding of either test.
constexpr double probeMissMargin = 1e-4;

// A loop's list: its capacity by the sizing rule for the count it was cut with, its page the
// segments it keeps.
std::unique_ptr<offSegmentList> listFor(int n, int kept)
{
    int page = 0, capacity = 0;
    nestPagedSizeForCount(n, page, capacity);
    return offSegmentListNew(offSegmentPageFor(kept), capacity);
}

// One chain as positions into the store.
struct chainView {
    const offSegment* store;
    const int* order;
    int count;
    const offSegment& at(int position) const { return store[order[position]]; }
};

struct queuedChain {
    int tag = 0;
    int size = 0; // the segment count its own list is made for
    std::vector<int> order;
};

// The chains still to cut. Its slots are used again from call to call with their orders' room,
// so that queueing a loop allocates nothing once the queue has grown.
struct chainQueue {
    std::vector<queuedChain> slots;
    std::size_t count = 0;

    queuedChain& add(int tag, int size)
    {
        if (count == slots.size()) slots.emplace_back();
        queuedChain& q = slots[count++];
        q.tag = tag;
        q.size = size;
        q.order.clear();
        return q;
    }
};

// The chain's boxes side by side, and the box around each run of kCrossingBlock of them: the
// crossing search tests one segment's box against those of all later segments, and a chain's
// neighbours lie near each other, so most runs are passed over by their common box.
struct crossingBox {
    double lox, loy, hix, hiy;
    bool point; // a collapsed segment crosses nothing
    bool kept;
    bool gone; // cut away from the chain: no longer one of its segments
};

constexpr int kCrossingBlock = 16;

crossingBox boxOf(const offSegment& s)
{
    return {s.boxMin.x, s.boxMin.y, s.boxMax.x, s.boxMax.y, s.state == offStatePoint, s.state == offStateKept, false};
}

constexpr crossingBox goneBox{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, true, false, true};

// A chain being cut keeps its positions: a cut marks the loop's segments gone and puts the cut
// segments' first copies in their places, so that it costs the loop and not the chain's tail. A
// run's common box is then only ever grown, which still passes over no box that meets.
struct crossingBoxes {
    std::vector<crossingBox> boxes;
    std::vector<crossingBox> blocks;
    int count = 0; // the segments not gone
    int first = 0; // the first and last of them
    int last = -1;
    bool points = false; // collapsed segments not yet dropped by a cut

    void build(const chainView& chain)
    {
        boxes.resize(std::size_t(chain.count));
        points = false;
        for (int i = 0; i < chain.count; ++i) {
            boxes[std::size_t(i)] = boxOf(chain.at(i));
            points = points || !boxes[std::size_t(i)].kept;
        }
        count = chain.count;
        first = 0;
        last = chain.count - 1;
        blocks.assign((boxes.size() + kCrossingBlock - 1) / kCrossingBlock, goneBox);
        for (std::size_t i = 0; i < boxes.size(); ++i) grow(i);
    }
    // The run that holds position i grows to take its box.
    void grow(std::size_t i)
    {
        const crossingBox& c = boxes[i];
        if (c.point) return;
        crossingBox& u = blocks[i / kCrossingBlock];
        u = {std::min(u.lox, c.lox),
             std::min(u.loy, c.loy),
             std::max(u.hix, c.hix),
             std::max(u.hiy, c.hiy),
             false,
             false,
             false};
    }
    void remove(std::size_t i)
    {
        if (boxes[i].gone) return;
        boxes[i] = goneBox;
        --count;
    }
    // The next segment not gone after position i, or the end.
    int next(int i) const
    {
        const int n = static_cast<int>(boxes.size());
        for (++i; i < n && boxes[std::size_t(i)].gone; ++i) {}
        return i;
    }
};

// The segments of the chains cut from one profile. A chain being cut is a list of positions into
// this store: a cut moves positions and boxes, never whole segments, and a loop cut off keeps the
// store's segments it took. Kept per engine with the queue, the order being cut and its boxes, so
// that cutting allocates nothing once they have grown.
struct chainStore {
    std::vector<offSegment> segments;
    chainQueue queue;
    std::vector<int> order;
    std::vector<int> kept; // the positions a finished piece keeps
    crossingBoxes index;
};

chainStore& currentChainStore() { return nestCurrentEngine().layerState<chainStore>(); }

// The test of geomBoxesMeet on boxes side by side; a box grown around others meets whatever one
// of them meets, so a run whose common box misses holds nothing that meets.
bool boxesMeet(const crossingBox& a, const crossingBox& b)
{
    const double slack = geomArcRadiusSlack;
    return !(b.point || a.lox > b.hix + slack || a.loy > b.hiy + slack || b.lox - slack > a.hix ||
             b.loy - slack > a.hiy);
}

int findCrossing(const chainView& chain, const crossingBoxes& index, int a, int closed, int intersecting, int& k,
                 Dpoint2& point);

// The line or circle a segment lies on, for the test that two segments whose boxes meet are still
// too far apart to meet.
struct carrier {
    int kind = 0;                                  // 0 none (no test), 1 a line, 2 a circle
    double ox = 0.0, oy = 0.0, nx = 0.0, ny = 0.0; // a line's start and unit normal
    double cx = 0.0, cy = 0.0, r = 0.0;
    double size = 0.0; // a line's length or a circle's radius
};

carrier carrierOf(const offSegment& s)
{
    carrier c;
    const profileEntity& e = s.entity;
    if (s.state != offStateKept || e.unbounded) return c;
    if (e.kind == entityLine) {
        const Dpoint2 a = e.lineStart(), b = e.lineEnd();
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
        if (!(length > geomArcRadiusSlack) || !std::isfinite(length) || !std::isfinite(a.x) || !std::isfinite(a.y))
            return c;
        c = {1, a.x, a.y, -dy / length, dx / length, 0.0, 0.0, 0.0, length};
    } else if (e.kind == entityArc || e.kind == entityCircle) {
        const Dpoint2 m = e.centre();
        const double r = e.radius();
        if (!std::isfinite(m.x) || !std::isfinite(m.y) || !std::isfinite(r)) return c;
        c = {2, 0.0, 0.0, 0.0, 0.0, m.x, m.y, r, r};
    }
    return c;
}

// True when the carrier misses the box by more than the margin: the box wholly on one side of the
// line, or wholly outside or inside the circle. Not-a-number compares false and leaves the test.
bool carrierMisses(const carrier& c, const crossingBox& b, double margin)
{
    const double xs[4] = {b.lox, b.hix, b.hix, b.lox}, ys[4] = {b.loy, b.loy, b.hiy, b.hiy};
    if (c.kind == 1) {
        int above = 0, below = 0;
        for (int i = 0; i < 4; ++i) {
            const double h = c.nx * (xs[i] - c.ox) + c.ny * (ys[i] - c.oy);
            above += h > margin;
            below += h < -margin;
        }
        return above == 4 || below == 4;
    }
    if (c.kind == 2) {
        const double qx = std::clamp(c.cx, b.lox, b.hix) - c.cx, qy = std::clamp(c.cy, b.loy, b.hiy) - c.cy;
        if (std::sqrt(qx * qx + qy * qy) > c.r + margin) return true;
        double farthest = 0.0;
        for (int i = 0; i < 4; ++i)
            farthest = std::max(farthest, std::sqrt((xs[i] - c.cx) * (xs[i] - c.cx) + (ys[i] - c.cy) * (ys[i] - c.cy)));
        return farthest < c.r - margin;
    }
    return false;
}

// Two circles, or a line and a circle, this far inside their two-point case are beyond every
// touch window of the pair tests and of the nearly tangent crossings (1e-5 and 1e-6).
constexpr double clearCrossing = 1e-4;
// Two circles this close to touching are within the pair tests' touch window (1e-5), a line
// within a tenth of it of touching a circle within theirs (1e-6); nearly tangent crossings closer
// together than this lie within their window (1e-4).
constexpr double sureTouch = 5e-6;
constexpr double sureSpread = 5e-5;

// Whether an end of line b lies off line a by more than the margin of segmentsApart, beyond the
// coincidence within which the pair test takes b to lie on a's line.
bool lineClearOf(const profileEntity& a, const profileEntity& b)
{
    const Dpoint2 s = a.lineStart(), t = a.lineEnd(), p = b.lineStart(), q = b.lineEnd();
    const double dx = t.x - s.x, dy = t.y - s.y, length = std::sqrt(dx * dx + dy * dy);
    // The kernel takes a line within 1e-6 of upright as upright: such a line keeps the pair test.
    if (!(length > geomArcRadiusSlack) || !(dx == 0.0 || std::fabs(dx) > geomArcRadiusSlack)) return false;
    const double margin = 1e-3 + 1e-5 * (length + geomDistance(p, q));
    auto across = [&](const Dpoint2& e) { return std::fabs((e.x - s.x) * dy - (e.y - s.y) * dx) / length; };
    return across(p) > margin || across(q) > margin;
}

// Whether two kept segments surely meet at most once: their circles, or line and circle, cross
// clearly at two points, and one of the two lies off one segment's box, so that the pair test
// keeps at most the other and finds no nearly tangent crossing. The margin is that of
// segmentsApart.
bool meetAtMostOnce(const offSegment& a, const offSegment& b)
{
    if (a.state != offStateKept || b.state != offStateKept || a.entity.unbounded || b.entity.unbounded) return false;
    const profileEntity &ea = a.entity, &eb = b.entity;
    Dpoint2 x[2];
    double size = 0.0;
    if (ea.kind == entityArc && eb.kind == entityArc) {
        const Dpoint2 c1 = ea.centre(), c2 = eb.centre();
        const double r1 = ea.radius(), r2 = eb.radius(), d = geomDistance(c1, c2);
        if (!(d > clearCrossing) || !(r1 > clearCrossing) || !(r2 > clearCrossing)) return false;
        const double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
        const double half = std::sqrt(std::max(0.0, (r1 - along) * (r1 + along)));
        if (std::min({std::fabs(d + r1 - r2), std::fabs(r2 + d - r1), std::fabs(r1 + r2 - d)}) < sureTouch) {
            // Circles that surely touch: the pair test keeps the one touching point at most, and
            // the nearly tangent crossings are closer together than their window.
            return 2.0 * half + 1e-7 * (r1 + r2) < sureSpread;
        }
        if (!(std::min({d + r1 - r2, r2 + d - r1, r1 + r2 - d}) > clearCrossing)) return false;
        const double ux = (c2.x - c1.x) / d, uy = (c2.y - c1.y) / d;
        const Dpoint2 foot{c1.x + along * ux, c1.y + along * uy};
        x[0] = {foot.x - half * uy, foot.y + half * ux};
        x[1] = {foot.x + half * uy, foot.y - half * ux};
        size = r1 + r2;
    } else if ((ea.kind == entityLine && eb.kind == entityArc) || (ea.kind == entityArc && eb.kind == entityLine)) {
        const profileEntity& line = ea.kind == entityLine ? ea : eb;
        const profileEntity& arc = ea.kind == entityLine ? eb : ea;
        const Dpoint2 s = line.lineStart(), t = line.lineEnd(), c = arc.centre();
        const double dx = t.x - s.x, dy = t.y - s.y, length = std::sqrt(dx * dx + dy * dy), r = arc.radius();
        // The kernel takes a line within 1e-6 of upright as upright: such a line keeps the pair test.
        if (!(length > geomArcRadiusSlack) || !(dx == 0.0 || std::fabs(dx) > geomArcRadiusSlack)) return false;
        const double ux = dx / length, uy = dy / length;
        const double along = (c.x - s.x) * ux + (c.y - s.y) * uy;
        const double across = std::fabs((c.x - s.x) * uy - (c.y - s.y) * ux);
        const double g = r - across;
        if (g < sureTouch / 10.0) {
            // A line that surely touches the circle at most: the pair test keeps one point at
            // most, and the nearly tangent crossings are none or closer together than their window.
            return g < -1e-9 || 2.0 * std::sqrt((2.0 * r - g) * std::max(g, 0.0)) + 1e-6 * (1.0 + r) < sureSpread;
        }
        if (!(g > clearCrossing)) return false;
        const double half = std::sqrt((r - across) * (r + across));
        const Dpoint2 foot{s.x + along * ux, s.y + along * uy};
        x[0] = {foot.x + half * ux, foot.y + half * uy};
        x[1] = {foot.x - half * ux, foot.y - half * uy};
        size = length + r;
    } else if (ea.kind == entityLine && eb.kind == entityLine) {
        // Two lines meet twice only along a common stretch, when each lies on the other's line.
        return lineClearOf(ea, eb) && lineClearOf(eb, ea);
    } else {
        return false;
    }
    const double margin = 1e-3 + 1e-5 * size;
    auto off = [&](const Dpoint2& p, const offSegment& on) {
        return p.x < on.boxMin.x - margin || p.x > on.boxMax.x + margin || p.y < on.boxMin.y - margin ||
               p.y > on.boxMax.y + margin;
    };
    return off(x[0], a) || off(x[0], b) || off(x[1], a) || off(x[1], b);
}

// Whether two segments surely do not meet: one's line or circle misses the other's box. Every
// point the pair tests report lies on both within their touch windows, which the margin exceeds
// (a millimetre's thousandth, and the parametric and angular slack over the sizes).
bool segmentsApart(const carrier& a, const crossingBox& boxA, const carrier& b, const crossingBox& boxB)
{
    if (a.kind == 0 || b.kind == 0) return false;
    const double margin = 1e-3 + 1e-5 * (a.size + b.size);
    return carrierMisses(a, boxB, margin) || carrierMisses(b, boxA, margin);
}

// Cuts the chain at its first crossing from position on: the chain keeps its outer part and the
// loop goes to the queue. Positions count segments gone too; a cut drops every collapsed segment
// from the chain and its loop.
int splitAtFirstCrossing(std::vector<int>& order, int& position, int closed, int intersecting, chainQueue& queue,
                         crossingBoxes& index)
{
    std::vector<offSegment>& store = currentChainStore().segments;
    const chainView c{store.data(), order.data(), static_cast<int>(order.size())};
    const int n = c.count;
    if (index.count == 1 && c.at(index.first).entity.kind == entityCircle) return 0;
    int i = position, k = 0;
    Dpoint2 x;
    std::vector<crossingBox>& boxes = index.boxes;
    for (; i < n; ++i)
        if (!boxes[std::size_t(i)].gone && findCrossing(c, index, i, closed, intersecting, k, x)) break;
    if (i >= n) return 0;
    offSegment i1 = c.at(i), i2 = i1, k1 = c.at(k), k2 = k1;
    const int tag = i1.sourceIndex;
    // A crossing that the touch windows place just past the end of an arc would turn the part
    // beyond it into nearly the whole circle, a loop that crosses again at every cut: no part of
    // a cut arc sweeps more than the arc, so that part is a point at the crossing.
    auto move = [&](offSegment& s, int which) {
        const double whole = std::fabs(s.entity.sweep());
        if (s.state == offStateKept && !geomEntityMoveEndPoint(s.entity, which, x)) offSegmentCollapse(s, x);
        if (s.state == offStateKept && s.entity.kind == entityArc &&
            std::fabs(s.entity.sweep()) > whole + geomRangeSlack)
            offSegmentCollapse(s, x);
        offSegmentUpdateBox(s);
    };
    move(i1, 2);
    move(i2, 1);
    move(k1, 1);
    move(k2, 2);
    const bool loopEmpty =
        i2.state != offStateKept && k2.state != offStateKept &&
        std::none_of(boxes.begin() + i + 1, boxes.begin() + k, [](const crossingBox& b) { return b.kept; });
    // The cut needs one kept segment outside the loop; the first found settles it.
    bool outerKept = i1.state == offStateKept || k1.state == offStateKept;
    for (int j = 0; j < i && !outerKept; ++j) outerKept = boxes[std::size_t(j)].kept;
    for (int j = k + 1; j < n && !outerKept; ++j) outerKept = boxes[std::size_t(j)].kept;
    if (!outerKept || loopEmpty) return 0;
    auto stored = [&](const offSegment& s) {
        store.push_back(s);
        return static_cast<int>(store.size()) - 1;
    };
    queuedChain& loop = queue.add(tag, k - i + 2);
    if (i2.state == offStateKept) loop.order.push_back(stored(i2));
    for (int j = i + 1; j < k; ++j)
        if (boxes[std::size_t(j)].kept) loop.order.push_back(order[std::size_t(j)]);
    if (k2.state == offStateKept) loop.order.push_back(stored(k2));
    // The chain's position i counts its segments as they stand after the cut: collapsed segments
    // before it that the cut drops move it on by as many.
    int droppedBefore = 0;
    if (index.points) {
        for (int j = 0; j < n; ++j)
            if (!boxes[std::size_t(j)].kept && !boxes[std::size_t(j)].gone && j != i && j != k) {
                if (j < i) ++droppedBefore;
                index.remove(std::size_t(j));
            }
        index.points = false;
    }
    for (int j = i + 1; j < k; ++j) index.remove(std::size_t(j));
    auto replace = [&](int at, const offSegment& s) {
        if (s.state != offStateKept) {
            index.remove(std::size_t(at));
            return;
        }
        order[std::size_t(at)] = stored(s);
        boxes[std::size_t(at)] = boxOf(s);
        index.grow(std::size_t(at));
    };
    replace(i, i1);
    replace(k, k1);
    if (index.count > 0) {
        if (boxes[std::size_t(index.first)].gone) index.first = index.next(index.first);
        while (boxes[std::size_t(index.last)].gone) --index.last;
    }
    position = boxes[std::size_t(i)].gone ? index.next(i) : i;
    for (; droppedBefore > 0 && position < n; --droppedBefore) position = index.next(position);
    return 1;
}

Dpoint2 probePoint(const offSegment& s, bool corner)
{
    const profileEntity& e = s.entity;
    Dpoint2 start = offSegmentStart(s), end = offSegmentEnd(s);
    switch (e.kind) {
    case entityLine: {
        if (corner) return start;
        Dpoint2 m;
        geomMidPoint(start, end, m);
        return m;
    }
    case entityArc: {
        if (corner) return start;
        Dpoint2 m;
        geomBisectorPoint(start, end, e.centre(), e.sweep(), m);
        return m;
    }
    default:
        return {e.centre().x, e.centre().y + e.radius()};
    }
}

// One probe: the circle of radius d about the probe point touches the source only where it
// should.
bool probeKeepsDistance(const profileEntityList& source, const offSegment& probe, bool corner, int tag, double d,
                        const offBoxList& boxes, int closed)
{
    if (probe.entity.kind == entityCircle) return true;
    Dpoint2 p = probePoint(probe, corner);
    if (probe.sourceIndex < 0 || probe.sourceIndex >= source.count) return false;
    Dpoint2 t[2];
    if (geomIntersectCircleEntity(p, d, *source.at(probe.sourceIndex), nullptr, t) != 1) return false;
    Dpoint2 lo{p.x - d, p.y - d}, hi{p.x + d, p.y + d};
    int m = source.count;
    int first = tag == 0 ? m - 1 : tag - 1;
    if (first < 0 || first >= m) first = m - 1;
    bool tiny = false;
    if (closed && probe.entity.kind == entityLine)
        tiny = geomDistance(offSegmentStart(probe), offSegmentEnd(probe)) / d < tinyProbeRatio;
    const double slack = geomArcRadiusSlack;
    const bool finiteProbe = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(d);
    for (int visited = 0, j = first; visited < m; ++visited, j = j + 1 == m ? 0 : j + 1) {
        // geomBoxesMeet, on the boxes in place.
        if (std::size_t(j) < boxes.size()) {
            const offBox& box = boxes[std::size_t(j)];
            if (lo.x > box.hi.x + slack || lo.y > box.hi.y + slack || box.lo.x - slack > hi.x ||
                box.lo.y - slack > hi.y)
                continue;
            // Most entities that the box test leaves are still clear of the circle.
            if (finiteProbe && offProbeMissesEntity(box, p, d)) continue;
        }
        Dpoint2 q[2];
        int count = geomIntersectCircleEntity(p, d, *source.at(j), nullptr, q);
        if (count == 0) continue;
        if (count != 1) return false;
        if (geomSamePerAxis(q[0], t[0], geomCoincidence)) continue;
        // A second touch is sound at a vertex of the source, whichever entity the profile starts with.
        bool accepted = false;
        for (int s = 0; s < m && !accepted; ++s) {
            Dpoint2 a, b;
            if (std::size_t(s) < boxes.size()) {
                if (!boxes[std::size_t(s)].hasEnds) continue;
                a = boxes[std::size_t(s)].start;
                b = boxes[std::size_t(s)].end;
            } else {
                const profileEntity& e = *source.at(s);
                if (e.kind != entityLine && e.kind != entityArc) continue;
                geomEntityStartPoint(e, a);
                geomEntityEndPoint(e, b);
            }
            if (geomSamePerAxis(q[0], a, geomCoincidence) || geomSamePerAxis(q[0], b, geomCoincidence)) accepted = true;
        }
        if (!accepted && tiny) {
            double turn = std::fabs(geomLineAngle(p, q[0]) - geomLineAngle(p, t[0]));
            if (turn > 180.0) turn = 360.0 - turn;
            accepted = turn <= tinyProbeDegrees;
        }
        if (!accepted) return false;
    }
    return true;
}

} // namespace

int offChainIsClosed(const offSegmentList& chain, int& closed)
{
    closed = 0;
    if (chain.count == 0) return 1;
    Dpoint2 s = offSegmentStart(*chain.at(0)), e = offSegmentEnd(*chain.at(chain.count - 1));
    closed = geomSamePerAxis(s, e, geomCoincidence) ? 1 : 0;
    return 1;
}

namespace {

int findCrossing(const chainView& chain, const crossingBoxes& index, int a, int closed, int intersecting, int& k,
                 Dpoint2& point)
{
    const offSegment& sa = chain.at(a);
    if (sa.state == offStatePoint) return 0;
    int n = chain.count;
    // Segment a's ends are wanted only once something meets it.
    Dpoint2 aStart, aEnd;
    bool haveEnds = false;
    const crossingBox& ba = index.boxes[std::size_t(a)];
    const int after = index.next(a);
    carrier ca;
    bool haveCarrier = false;
    for (int kk = a + 1; kk < n; ++kk) {
        if (kk % kCrossingBlock == 0) {
            while (kk < n && !boxesMeet(ba, index.blocks[std::size_t(kk / kCrossingBlock)])) kk += kCrossingBlock;
            if (kk >= n) break;
        }
        if (!boxesMeet(ba, index.boxes[std::size_t(kk)])) continue;
        const offSegment& sk = chain.at(kk);
        // Of the pairs whose boxes meet, those apart are the most; a neighbour shares an end.
        if (kk != after) {
            if (!haveCarrier) {
                ca = carrierOf(sa);
                haveCarrier = true;
            }
            if (segmentsApart(ca, ba, carrierOf(sk), index.boxes[std::size_t(kk)])) continue;
        } else if (!intersecting && meetAtMostOnce(sa, sk)) {
            // Neighbours count only where they meet twice.
            continue;
        }
        Dpoint2 p[2];
        int count = 0, stretch = 0;
        offEntityPairMeet(sa.entity, sk.entity, p, count, stretch);
        // Nearly tangent offsets that the touch windows take for touching may still cross.
        if (stretch == 0 && count < 2) {
            Dpoint2 q[2];
            if (int m = geomNearTangentCrossings(sa.entity, sk.entity, q)) {
                count = m;
                p[0] = q[0];
                p[1] = q[1];
            }
        }
        if (count == 0) continue;
        if (!haveEnds) {
            aStart = offSegmentStart(sa);
            aEnd = offSegmentEnd(sa);
            haveEnds = true;
        }
        bool neighbours = after == kk;
        bool closingPair = a == index.first && kk == index.last;
        Dpoint2 kStart = offSegmentStart(sk), kEnd = offSegmentEnd(sk);
        auto endOfBoth = [&](const Dpoint2& q) {
            return (geomPointsEqual(q, aStart) || geomPointsEqual(q, aEnd)) &&
                   (geomPointsEqual(q, kStart) || geomPointsEqual(q, kEnd));
        };
        auto anyEnd = [&](const Dpoint2& q) {
            return geomPointsEqual(q, aStart) || geomPointsEqual(q, aEnd) || geomPointsEqual(q, kStart) ||
                   geomPointsEqual(q, kEnd);
        };
        bool counts = false;
        if (count == 1) {
            counts = intersecting ? !endOfBoth(p[0]) : !(neighbours || (closingPair && closed));
        } else {
            if (a == index.first && index.count == 2)
                counts =
                    !(geomSamePerAxis(p[0], aStart, geomCoincidence) || geomSamePerAxis(p[1], aStart, geomCoincidence));
            else if (neighbours || closingPair)
                counts =
                    !(geomSamePerAxis(p[0], aEnd, geomCoincidence) && geomSamePerAxis(p[1], aEnd, geomCoincidence));
            else counts = true;
            if (intersecting && (!anyEnd(p[0]) || !anyEnd(p[1]))) counts = true;
        }
        if (!counts) continue;
        // The crossing nearest the start of segment a; the closing pair passes over its shared start.
        Dpoint2 candidates[2];
        int usable = 0;
        double limit = geomConnectingDistance();
        for (int i = 0; i < count; ++i)
            if (!(closingPair && geomSamePerAxis(p[i], aStart, limit))) candidates[usable++] = p[i];
        if (usable == 0) continue;
        offSortPointsAlongEntity(sa.entity, candidates, usable, 1, 1, point);
        k = kk;
        return 1;
    }
    return 0;
}

} // namespace

bool offSegmentsApart(const offSegment& a, const offSegment& b)
{
    return segmentsApart(carrierOf(a), boxOf(a), carrierOf(b), boxOf(b));
}

bool offSegmentsMeetAtMostOnce(const offSegment& a, const offSegment& b) { return meetAtMostOnce(a, b); }

int offFindCrossing(const offSegmentList& chain, int a, int closed, int& k, Dpoint2& point)
{
    std::vector<offSegment> segments;
    std::vector<int> order;
    for (int i = 0; i < chain.count; ++i) {
        segments.push_back(*chain.at(i));
        order.push_back(i);
    }
    const chainView view{segments.data(), order.data(), chain.count};
    crossingBoxes index;
    index.build(view);
    return findCrossing(view, index, a, closed, offCurrentFlags().primsMayIntersect, k, point);
}

namespace {

// Cuts the chain into pieces and hands each to take as it is finished, in the order of the queue:
// take(queued, tag, size, segments), the first chain queued as 0, size the count its list is made
// for, segments a view of its segments in their order that holds until take returns.
template <class Take> void cutChain(const offSegmentList& chain, Take take)
{
    chainStore& cs = currentChainStore();
    std::vector<offSegment>& store = cs.segments;
    store.clear();
    chainQueue& queue = cs.queue;
    queue.count = 0;
    std::vector<int>& first = queue.add(0, 0).order;
    // A page's segments lie side by side: each page goes over in one block move.
    for (int i = 0; i < chain.count;) {
        const offSegment* page = chain.at(i);
        const int run = std::min(chain.count - i, chain.pageSize() - i % chain.pageSize());
        store.insert(store.end(), page, page + run);
        i += run;
    }
    first.resize(std::size_t(chain.count));
    std::iota(first.begin(), first.end(), 0);
    const int intersecting = offCurrentFlags().primsMayIntersect;
    crossingBoxes& index = cs.index;
    std::vector<int>& order = cs.order;
    std::vector<int>& kept = cs.kept;
    for (std::size_t qi = 0; qi < queue.count; ++qi) {
        int tag = queue.slots[qi].tag;
        // The slot takes the last order's room for its next use.
        order.swap(queue.slots[qi].order);
        index.build({store.data(), order.data(), static_cast<int>(order.size())});
        int position = 0;
        // Every cut takes at least one crossing away; the bound only guards against a
        // degenerate chain that keeps cutting at the same place.
        int cutsLeft = 4 * static_cast<int>(order.size()) + 64;
        for (;;) {
            int closed = 0;
            if (index.count > 0)
                closed =
                    geomSamePerAxis(offSegmentStart(store[std::size_t(order[std::size_t(index.first)])]),
                                    offSegmentEnd(store[std::size_t(order[std::size_t(index.last)])]), geomCoincidence)
                        ? 1
                        : 0;
            if (cutsLeft-- <= 0 || !splitAtFirstCrossing(order, position, closed, intersecting, queue, index)) break;
        }
        kept.clear();
        for (std::size_t p = 0; p < order.size(); ++p)
            if (!index.boxes[p].gone) kept.push_back(order[p]);
        take(qi, tag, queue.slots[qi].size, chainView{store.data(), kept.data(), static_cast<int>(kept.size())});
    }
}

// A piece's own list, seen as the cut hands it over.
std::unique_ptr<offSegmentList> pieceList(std::unique_ptr<offSegmentList>& chain, std::size_t queued, int size,
                                          const chainView& segments)
{
    // The first chain keeps its own list; each loop gets one of the size it was cut with.
    std::unique_ptr<offSegmentList> list = queued == 0 ? std::move(chain) : listFor(size, segments.count);
    list->count = 0;
    // Each segment copied once into its slot, where append copies it into its argument first.
    for (int i = 0; i < segments.count; ++i) {
        offSegment* slot = list->itemAt(list->count);
        if (!slot) continue;
        *slot = segments.at(i);
        ++list->count;
    }
    return list;
}

} // namespace

int offBuildChainPieces(std::unique_ptr<offSegmentList> chain, int, offLinkList& pieces)
{
    if (!chain || chain->count == 0) return 1;
    cutChain(*chain, [&](std::size_t queued, int tag, int size, const chainView& segments) {
        offLinkRecord record;
        record.tag = tag;
        record.segments = pieceList(chain, queued, size, segments);
        pieces.append(std::move(record));
    });
    return 1;
}

offBoxList offSourceBoxes(const profileEntityList& source)
{
    offBoxList boxes(static_cast<std::size_t>(source.count > 0 ? source.count : 0));
    for (int i = 0; i < source.count; ++i) {
        const profileEntity& e = *source.at(i);
        offBox& box = boxes[std::size_t(i)];
        geomEntityExtents(e, box.lo, box.hi);
        box.hasEnds = e.kind == entityLine || e.kind == entityArc;
        if (box.hasEnds) {
            geomEntityStartPoint(e, box.start);
            geomEntityEndPoint(e, box.end);
        }
        if (e.kind == entityLine && !e.unbounded) {
            const Dpoint2 s = e.lineStart(), t = e.lineEnd();
            const double dx = t.x - s.x, dy = t.y - s.y, length = std::sqrt(dx * dx + dy * dy);
            // The kernel takes a line within 1e-6 of upright as upright, and a shorter one as
            // level: such lines keep the full test.
            box.clearLine = std::isfinite(length) && std::isfinite(s.x) && std::isfinite(s.y) &&
                            length > geomArcRadiusSlack && (dx == 0.0 || std::fabs(dx) > geomArcRadiusSlack);
            if (box.clearLine) {
                box.normal = {-dy / length, dx / length};
                box.origin = s;
            }
        } else if (e.kind == entityArc || e.kind == entityCircle) {
            box.centre = e.centre();
            box.radius = e.radius();
            box.clearCircle = std::isfinite(box.centre.x) && std::isfinite(box.centre.y) && std::isfinite(box.radius);
        }
    }
    return boxes;
}

bool offProbeMissesEntity(const offBox& box, const Dpoint2& p, double d)
{
    if (box.clearLine) {
        const double across = box.normal.x * (p.x - box.origin.x) + box.normal.y * (p.y - box.origin.y);
        return std::fabs(across) > d + probeMissMargin;
    }
    if (box.clearCircle) {
        // The terms of the kernel's circle count on the same distance: one of them below minus
        // the margin leaves the other two above it, which the count answers with none. Circles
        // the strict kernel takes for one are never so far apart.
        const double c = geomDistance(p, box.centre), r = box.radius;
        return std::min({c + d - r, r + c - d, d + r - c}) < -probeMissMargin;
    }
    return false;
}

namespace {

// A piece in its own list, seen by position.
struct listView {
    const offSegmentList& list;
    int count;
    const offSegment& at(int position) const { return *list.at(position); }
};

template <class Piece>
int keepsDistance(const profileEntityList& source, const Piece& piece, int tag, double d, const offBoxList& boxes,
                  int closed)
{
    if (closed) {
        const offSegment* probe = nullptr;
        bool corner = false;
        for (int i = piece.count - 1; i >= 0 && !probe; --i) {
            const offSegment& s = piece.at(i);
            if (s.state == offStateKept && s.origin == offOriginEntity) probe = &s;
        }
        for (int i = piece.count - 1; i >= 0 && !probe; --i) {
            const offSegment& s = piece.at(i);
            if (s.state == offStateKept && s.origin == offOriginJoin) probe = &s, corner = true;
        }
        if (!probe) return 0;
        return probeKeepsDistance(source, *probe, corner, tag, d, boxes, closed) ? 1 : 0;
    }
    for (int i = 0; i < piece.count; ++i) {
        const offSegment& s = piece.at(i);
        if (s.state != offStateKept || s.origin != offOriginEntity) continue;
        if (!probeKeepsDistance(source, s, false, tag, d, boxes, closed)) return 0;
    }
    return 1;
}

template <class Piece> int enclosesArea(const Piece& piece)
{
    double area = 0.0, length = 0.0;
    for (int i = 0; i < piece.count; ++i) {
        const offSegment& s = piece.at(i);
        if (s.state != offStateKept) continue;
        area += geomEntityArea(s.entity);
        length += geomEntityLength(s.entity);
    }
    return 2.0 * std::fabs(area) < geomCoincidence * length ? 0 : 1;
}

template <class Piece> int clearOfEnds(const profileEntityList& source, const Piece& piece, double d)
{
    if (source.count == 0) return 1;
    Dpoint2 s, e;
    geomEntityStartPoint(*source.at(0), s);
    geomEntityEndPoint(*source.at(source.count - 1), e);
    for (int i = 0; i < piece.count; ++i) {
        const offSegment& seg = piece.at(i);
        if (seg.state != offStateKept || seg.origin != offOriginEntity) continue;
        for (const Dpoint2& end : {s, e}) {
            if (!geomBoxesMeet(seg.boxMin, seg.boxMax, {end.x - d, end.y - d}, {end.x + d, end.y + d})) continue;
            Dpoint2 nearest;
            geomEntityNearestPoint(end, seg.entity, nearest);
            if (geomDistance(nearest, end) < d - geomCoincidence) return 0;
        }
    }
    return 1;
}

// The keep test of a piece: the distance, then the ends of an open profile or the area of a
// closed one.
template <class Piece>
int keepsPiece(const profileEntityList& source, const Piece& piece, int tag, double d, const offBoxList& boxes,
               int closed)
{
    int keep = keepsDistance(source, piece, tag, d, boxes, closed);
    if (keep && !closed) keep = clearOfEnds(source, piece, d);
    if (keep && closed) keep = enclosesArea(piece);
    return keep;
}

} // namespace

int offPieceKeepsDistance(const profileEntityList& source, const offSegmentList& piece, int tag, double d,
                          const offBoxList& boxes, int closed)
{
    return keepsDistance(source, listView{piece, piece.count}, tag, d, boxes, closed);
}

int offPieceEnclosesArea(const offSegmentList& piece) { return enclosesArea(listView{piece, piece.count}); }

int offPieceClearOfEnds(const profileEntityList& source, const offSegmentList& piece, double d)
{
    return clearOfEnds(source, listView{piece, piece.count}, d);
}

int offBuildKeptPieces(std::unique_ptr<offSegmentList> chain, const profileEntityList& source, double d,
                       const offBoxList& boxes, int closed, offLinkList& pieces)
{
    if (!chain || chain->count == 0) return 1;
    cutChain(*chain, [&](std::size_t queued, int tag, int size, const chainView& segments) {
        offLinkRecord record;
        record.tag = tag;
        record.keep = keepsPiece(source, segments, tag, d, boxes, closed);
        if (record.keep) {
            record.segments = pieceList(chain, queued, size, segments);
            offMarkFirstEntityPiece(record);
        }
        pieces.append(std::move(record));
    });
    return 1;
}

int offCutKeptPieces(const offSegmentList& chain, const profileEntityList& source, double d, const offBoxList& boxes,
                     int closed, std::vector<offSegment>& buffer, offKeptPieceSink& sink)
{
    if (chain.count == 0) return 1;
    cutChain(chain, [&](std::size_t, int tag, int, const chainView& segments) {
        if (!keepsPiece(source, segments, tag, d, boxes, closed)) return;
        // The piece is copied once, already turned as offMarkFirstEntityPiece turns its list.
        const int n = segments.count;
        int first = 0, firstEntity = 0;
        for (int i = 0; i < n && !firstEntity; ++i) {
            const offSegment& s = segments.at(i);
            if (s.state == offStateKept && s.origin == offOriginEntity && s.sourceIndex == 0) {
                first = i;
                firstEntity = 1;
            }
        }
        buffer.clear();
        for (int i = first; i < n; ++i) buffer.push_back(segments.at(i));
        for (int i = 0; i < first; ++i) buffer.push_back(segments.at(i));
        sink.take(buffer, firstEntity);
    });
    return 1;
}

int offMarkFirstEntityPiece(offLinkRecord& record)
{
    record.firstEntity = 0;
    if (!record.segments) return 0;
    offSegmentList& list = *record.segments;
    for (int i = 0; i < list.count; ++i) {
        const offSegment& s = *list.at(i);
        if (s.state == offStateKept && s.origin == offOriginEntity && s.sourceIndex == 0) {
            record.firstEntity = 1;
            if (i != 0) offRotateSegmentList(record.segments, i);
            return 1;
        }
    }
    return 0;
}

void offRotateSegmentList(std::unique_ptr<offSegmentList>& list, int first)
{
    int n = list->count;
    auto rotated = offSegmentListNew(n > 0 ? n : 1, n > 0 ? n : 1);
    for (int i = 0; i < n; ++i) rotated->append(*list->at((first + i) % n));
    list = std::move(rotated);
}

} // namespace zorafit
