/*
 * Does for 3D chains what the 2D chain code does, with a bulge vector in place of the signed
 * bulge, and converts chains between the two through a plane frame. Segments are copied out of a
 * flat array, handled by the 3D arc functions in local parameters and reported in chain parameters
 * shifted by c. Appends end in Chain3AppendPoint, which secures room before it writes. The plane
 * tests use vertices and arc midpoints, and the frame conversions build a separate result before
 * they replace a target.
 */
#include "common/curves/Polyline3.h"

#include "common/curves/CurveTolerance.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tarnex::curves {

namespace {

// A vertex takes six doubles, the point and then the bulge vector, and the last has no vector: 3
// vertices need 15 doubles, not 18.
size_t StorageFor3(int capacity) { return capacity > 0 ? size_t(6 * capacity - 3) : 0; }
size_t Slot3(int i) { return size_t(6 * i); }

void SetVertex(PolylineChain3* chain, int i, const Point3& p)
{
    double* v = chain->vertices.data() + Slot3(i);
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
}

void SetBulgeVector(PolylineChain3* chain, int i, const Point3& w)
{
    double* v = chain->vertices.data() + Slot3(i) + 3;
    v[0] = w.x;
    v[1] = w.y;
    v[2] = w.z;
}

double SubArcLength(const BulgeArc3& arc, double u, double v)
{
    BulgeArc3 sub;
    Arc3SubArc(arc, u, v, &sub);
    return Arc3Length(sub);
}

// The chain's part of a global window, in local parameters; 0 when the window misses it.
int LocalWindow(const PolylineChain3& chain, double a, double b, int c, double* from, double* to)
{
    const int s = Chain3SegmentCount(chain);
    const double tol = ParamTolerance();
    // A window that only touches an end passes thanks to the tolerance, and the clamps then shrink
    // it to that end.
    if (s <= 0 || b - c < -tol || a - c > s + tol)
        return 0;
    *from = std::clamp(a - c, 0.0, double(s));
    *to = std::clamp(b - c, 0.0, double(s));
    return *from <= *to ? 1 : 0;
}

int ChainBoxOf(const PolylineChain3& chain, double a, double b, int c, Box3* box, bool fresh)
{
    if (chain.count <= 0)
        return 0;
    if (chain.count == 1) {
        if (fresh)
            Box3FromPoint(box, Chain3Vertex(chain, 0));
        else
            Box3AddPoint(box, Chain3Vertex(chain, 0));
        return 1;
    }
    double from = 0, to = 0;
    if (!LocalWindow(chain, a, b, c, &from, &to))
        return 0;
    const int s = Chain3SegmentCount(chain);
    bool first = fresh;
    // For 0.5..2 in a chain of 4 segments this visits 0.5..1 of segment 0, all of segment 1 and
    // the empty range 0..0 of segment 2. The minimum keeps a window that starts at the last vertex
    // on the last segment.
    for (int i = std::min(int(from), s - 1); i < s && i <= to; ++i) {
        const double u = std::max(from - i, 0.0), v = std::min(to - i, 1.0);
        if (v < u)
            continue;
        const BulgeArc3 seg = Chain3Segment(chain, i);
        // Only the first segment of a fresh box may initialise it; the others must extend what is
        // there.
        if (first) {
            Arc3WindowBox(seg, u, v, box);
            first = false;
        } else {
            Point3 p;
            Arc3PointDeriv(seg, u, &p, nullptr);
            Box3AddPoint(box, p);
            Arc3WindowBoxAdd(seg, u, v, box);
        }
    }
    return 1;
}

} // namespace

std::unique_ptr<PolylineChain3> Chain3New(int capacity)
{
    // Both the chain object and its array can throw, so one block covers the two allocations.
    try {
        auto chain = std::make_unique<PolylineChain3>();
        Chain3Init(chain.get(), capacity, 0);
        return chain;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PolylineChain3* Chain3Init(PolylineChain3* chain, int capacity, int count)
{
    chain->vertices.assign(StorageFor3(capacity), 0.0);
    chain->capacity = std::max(capacity, 0);
    chain->count = count;
    return chain;
}

void Chain3FreeVertices(PolylineChain3* chain)
{
    chain->vertices.clear();
    // Clearing alone keeps the memory reserved; this asks the vector to give it back. With count
    // and capacity at zero the chain can be filled again through Chain3Grow.
    chain->vertices.shrink_to_fit();
    chain->count = chain->capacity = 0;
}

void Chain3CopyInto(const PolylineChain3& source, PolylineChain3* destination)
{
    destination->count = source.count;
    // The destination must already hold this many doubles, as the copy does not enlarge it.
    const size_t n = StorageFor3(source.count);
    std::copy(source.vertices.begin(), source.vertices.begin() + std::ptrdiff_t(n), destination->vertices.begin());
}

std::unique_ptr<PolylineChain3> Chain3Clone(const PolylineChain3& source)
{
    // Unlike ChainClone this allocates for count, not capacity, so spare vertices are not carried
    // over and the next append has to grow.
    auto copy = Chain3New(source.count);
    if (copy)
        Chain3CopyInto(source, copy.get());
    return copy;
}

PolylineChain3* Chain3Grow(PolylineChain3* chain, int n)
{
    if (chain->capacity >= chain->count + n)
        return chain;
    const int capacity = chain->count + n + 10;
    try {
        chain->vertices.resize(StorageFor3(capacity), 0.0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Changed after the resize, so a failed call leaves capacity matching the array.
    chain->capacity = capacity;
    return chain;
}

int Chain3Count(const PolylineChain3& chain) { return chain.count; }
int Chain3Capacity(const PolylineChain3& chain) { return chain.capacity; }
int Chain3SegmentCount(const PolylineChain3& chain) { return std::max(chain.count - 1, 0); }

Point3 Chain3Vertex(const PolylineChain3& chain, int i)
{
    const double* v = chain.vertices.data() + Slot3(i);
    return {v[0], v[1], v[2]};
}

BulgeArc3 Chain3Segment(const PolylineChain3& chain, int i)
{
    // Nine doubles in a row are start, bulge vector and end; the end doubles as the start of the
    // next segment.
    const double* v = chain.vertices.data() + Slot3(i);
    return {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, 0};
}

// Vertex i + 1 is written too, so the start of the following segment moves with it.
void Chain3SetSegment(PolylineChain3* chain, int i, const BulgeArc3& arc)
{
    SetVertex(chain, i, arc.p0);
    SetBulgeVector(chain, i, arc.w);
    SetVertex(chain, i + 1, arc.p1);
}

int Chain3Locate(const PolylineChain3& chain, double* t, int* index)
{
    const int s = Chain3SegmentCount(chain);
    if (s <= 0)
        return 0;
    // As in the 2D chain, a joint counts as the end of the earlier segment: t = 1 gives index 0
    // and local parameter 1.
    const double k = std::trunc(*t - ParamTolerance());
    if (*t - ParamTolerance() < 0.0) {
        *index = 0;
        *t = 0.0;
    } else if (k <= s - 1) {
        *index = int(k);
    } else {
        *index = s - 1;
        *t = s;
    }
    return 1;
}

int Chain3FirstPoint(const PolylineChain3* chain, Point3* out)
{
    if (!chain || chain->count <= 0)
        return 0;
    *out = Chain3Vertex(*chain, 0);
    return 1;
}

int Chain3LastPoint(const PolylineChain3* chain, Point3* out)
{
    if (!chain || chain->count <= 0)
        return 0;
    *out = Chain3Vertex(*chain, chain->count - 1);
    return 1;
}

void Chain3SetFirst(PolylineChain3* chain, const Point3& p)
{
    // An empty chain is left alone, while ChainSetFirst writes without this test.
    if (chain->count > 0)
        SetVertex(chain, 0, p);
}

int Chain3IsClosed(const PolylineChain3& chain)
{
    if (chain.count < 2)
        return 0;
    const Point3 a = Chain3Vertex(chain, 0), b = Chain3Vertex(chain, chain.count - 1);
    const double tol = DistanceTolerance();
    // The ends are compared axis by axis, so they may lie a little further apart than the
    // tolerance along a diagonal.
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol ? 1 : 0;
}

void Chain3FromPoints(const Point3* points, int n, PolylineChain3* chain)
{
    for (int i = 0; i < n; ++i) {
        SetVertex(chain, i, points[i]);
        // The last vertex has no vector slot, so writing one could run past the array.
        if (i + 1 < n)
            SetBulgeVector(chain, i, Point3Zero());
    }
    // The count is set here, unlike in ChainFromPoints, but the array must already have room for n
    // vertices.
    chain->count = n;
}

int Chain3Evaluate(const PolylineChain3& chain, double t, int n, Point3* out)
{
    if (chain.count == 1) {
        // The point is written even for a negative n, which the 2D version guards against.
        out[0] = Chain3Vertex(chain, 0);
        for (int k = 1; k <= n; ++k)
            out[k] = Point3Zero();
        return 1;
    }
    int i = 0;
    if (!Chain3Locate(chain, &t, &i))
        return 0;
    return Arc3Derivatives(Chain3Segment(chain, i), t - i, n, out);
}

int Chain3PointTangent(const PolylineChain3& chain, double t, Point3* point, Point3* tangent)
{
    int i = 0;
    if (!Chain3Locate(chain, &t, &i))
        return 0;
    return Arc3PointDeriv(Chain3Segment(chain, i), t - i, point, tangent);
}

// The curvature is taken from the segment as a whole; t only selects it, and a joint selects the
// segment before it.
int Chain3CurvatureAt(const PolylineChain3& chain, double t, double* curvature)
{
    int i = 0;
    if (!Chain3Locate(chain, &t, &i))
        return 0;
    *curvature = Arc3Curvature(Chain3Segment(chain, i));
    return 1;
}

double Chain3Length(const PolylineChain3& chain, double a, double b, int c)
{
    double from = 0.0, to = 0.0;
    if (!LocalWindow(chain, a, b, c, &from, &to) || to <= from)
        return 0.0;
    const int s = Chain3SegmentCount(chain);
    const int i = std::min(int(from), s - 1);
    const int j = int(to);
    const double u = from - i, v = to - j;
    // A window inside one segment needs a single cut. Otherwise 1.5..3.25 adds 1.5..2, all of
    // segment 2 and 0..0.25 of segment 3.
    if (i == j)
        return SubArcLength(Chain3Segment(chain, i), u, v);
    double length = SubArcLength(Chain3Segment(chain, i), u, 1.0);
    for (int k = i + 1; k < j; ++k)
        length += Arc3Length(Chain3Segment(chain, k));
    // A window ending on a joint has nothing left to add, and at the last vertex j = s names no
    // segment.
    if (v > ParamTolerance() && j < s)
        length += SubArcLength(Chain3Segment(chain, j), 0.0, v);
    return length;
}

int Chain3Box(const PolylineChain3& chain, double a, double b, int c, Box3* box)
{
    return ChainBoxOf(chain, a, b, c, box, true);
}

int Chain3BoxAdd(const PolylineChain3& chain, double a, double b, int c, Box3* box)
{
    return ChainBoxOf(chain, a, b, c, box, false);
}

int Chain3ClosestPoint(const PolylineChain3& chain, double a, double b, int c, const Point3& p, double* t,
                       Point3* nearest)
{
    const double ptol = ParamTolerance();
    int found = 0;
    double best = 0.0;
    for (int i = 0; i < Chain3SegmentCount(chain); ++i) {
        double q = 0.0;
        Point3 foot;
        if (!Arc3ClosestParam(Chain3Segment(chain, i), p, &q, &foot))
            continue;
        const double d = i + q;
        // The test is done in local parameters with the window shifted by c. Feet outside it are
        // skipped, not clamped, so nothing may be found.
        if (d < (a - c) - ptol || d > (b - c) + ptol)
            continue;
        const double dist = Point3Distance(foot, p);
        // With equal distances the earlier segment wins. The t pointer is written without a test,
        // while nearest may be null.
        if (!found || dist < best) {
            found = 1;
            best = dist;
            *t = c + d;
            if (nearest)
                *nearest = foot;
        }
    }
    return found;
}

int Chain3AxisExtremes(const PolylineChain3& chain, double a, double b, int c, int axis,
                       std::vector<CurveExtreme>* list)
{
    const double ptol = ParamTolerance();
    int count = 0;
    for (int i = 0; i < Chain3SegmentCount(chain); ++i) {
        const BulgeArc3 segment = Chain3Segment(chain, i);
        // Room for two parameters per segment: a circular arc of at most one turn has no more than
        // one maximum and one minimum along an axis in its interior.
        double params[2];
        const int n = Arc3ExtremeParams(segment, axis, params);
        for (int k = 0; k < n; ++k) {
            const double g = c + i + params[k];
            if (g < a - ptol || g > b + ptol)
                continue;
            // Skips a repeat of the last listed extreme, as when one segment ends and the next
            // begins on the same peak; the list may come from an earlier chain.
            if (!list->empty() && std::fabs(g - list->back().t) <= DistanceTolerance())
                continue;
            Point3 q;
            Arc3PointDeriv(segment, params[k], &q, nullptr);
            try {
                list->push_back({g, c + i, axis == 0 ? q.x : axis == 1 ? q.y : q.z, 1});
            } catch (const std::bad_alloc&) {
                // Extremes already listed remain, so the list may have grown although the answer
                // is -1.
                return -1;
            }
            ++count;
        }
    }
    return count;
}

int Chain3SubRange(const PolylineChain3& chain, double a, double b, int c, PolylineChain3* target)
{
    if (chain.count <= 0)
        return 0;
    const double from = std::max(a - c, 0.0);
    const double to = std::min(b - c, double(chain.count - 1));
    if (chain.count - 1 <= from || to <= 0.0)
        return 0;
    const double tol = ParamTolerance();
    // A range 1.2..3 gives s = 1, z = 2 and m = 3, for vertices at 1.2, 2 and 3. Taking the
    // tolerance off the end stops segment 3 from being added with no length.
    const int s = int(std::trunc(from + tol));
    const int z = int(std::trunc(to - tol));
    const int m = z - s + 2;
    // The target is zeroed here, so it must be a different chain from the source.
    Chain3Init(target, m, m);
    BulgeArc3 part;
    if (s == z) {
        Arc3SubArc(Chain3Segment(chain, s), from - s, to - s, &part);
        Chain3SetSegment(target, 0, part);
        return 1;
    }
    Arc3SubArc(Chain3Segment(chain, s), from - s, 1.0, &part);
    Chain3SetSegment(target, 0, part);
    // Each whole segment also writes its end vertex, which the next one overwrites as its start.
    for (int k = s + 1; k <= z - 1; ++k)
        Chain3SetSegment(target, k - s, Chain3Segment(chain, k));
    Arc3SubArc(Chain3Segment(chain, z), 0.0, to - z, &part);
    Chain3SetSegment(target, m - 2, part);
    return 1;
}

PolylineChain3* Chain3AppendTangentFoot(PolylineChain3* chain, const Point3& p)
{
    if (chain->count < 2)
        return nullptr;
    const BulgeArc3 last = Chain3Segment(*chain, chain->count - 2);
    Point3 u;
    Arc3EndDirection(last, &u);
    const double uu = Vector3LengthSq(u);
    if (uu <= 0.0)
        return nullptr;
    // The factor scales u to reach the foot whatever the length of u. It is not limited, so a p
    // behind the chain's end gives a segment running backwards.
    return Chain3AppendStraight(chain, Point3AddScaled(last.p1, u, Vector3Dot(Point3Subtract(p, last.p1), u) / uu));
}

PolylineChain3* Chain3AppendPoint(PolylineChain3* chain, const Point3& p, const Point3& w)
{
    if (!Chain3Grow(chain, 1))
        return nullptr;
    SetVertex(chain, chain->count, p);
    // The vector describes the segment arriving at p, and is stored with the vertex that segment
    // leaves; the first point of a chain has none.
    if (chain->count > 0)
        SetBulgeVector(chain, chain->count - 1, w);
    ++chain->count;
    return chain;
}

PolylineChain3* Chain3AppendStraight(PolylineChain3* chain, const Point3& p)
{
    return Chain3AppendPoint(chain, p, Point3Zero());
}

PolylineChain3* Chain3AppendArc3P(PolylineChain3* chain, const Point3& middle, const Point3& end)
{
    Point3 last;
    if (!Chain3LastPoint(chain, &last))
        return nullptr;
    BulgeArc3 arc;
    Arc3Through3Points(last, middle, end, &arc);
    // Just the bulge vector is taken from the arc; the end is stored exactly as the caller gave
    // it.
    return Chain3AppendPoint(chain, end, arc.w);
}

PolylineChain3* Chain3AppendArcCentre(PolylineChain3* chain, const Point3& centre, const Point3& end)
{
    Point3 last;
    BulgeArc3 arc;
    // Both checks come before the append, so a failure leaves the chain as it was.
    if (!Chain3LastPoint(chain, &last) || !Arc3AboutCentre(last, end, centre, &arc))
        return nullptr;
    return Chain3AppendPoint(chain, end, arc.w);
}

PolylineChain3* Chain3AppendTangentArc(PolylineChain3* chain, const Point3& end)
{
    if (chain->count < 2)
        return nullptr;
    Point3 tangent;
    // The direction in which the last segment ends becomes the start tangent of the new arc, so
    // the two meet without a corner.
    Arc3EndDirection(Chain3Segment(*chain, chain->count - 2), &tangent);
    return Chain3AppendArcWithTangent(chain, end, tangent);
}

PolylineChain3* Chain3AppendArcWithTangent(PolylineChain3* chain, const Point3& end, const Point3& tangent)
{
    Point3 last;
    if (!Chain3LastPoint(chain, &last))
        return nullptr;
    BulgeArc3 arc;
    Arc3FromStartTangent(last, tangent, end, &arc);
    return Chain3AppendPoint(chain, end, arc.w);
}

PolylineChain3* Chain3AppendJoined(PolylineChain3* chain, const Point3& p, const Point3& q, const Point3& w, double tol)
{
    if (chain->count <= 0)
        return nullptr;
    // With a single segment the chain's direction is still open. If the new piece touches its
    // start, the segment is reversed so that the shared vertex becomes the last.
    if (chain->count == 2) {
        const Point3 first = Chain3Vertex(*chain, 0);
        if (Point3Distance(first, p) <= tol || Point3Distance(first, q) <= tol) {
            BulgeArc3 reversed;
            Arc3Reverse(Chain3Segment(*chain, 0), &reversed);
            Chain3SetSegment(chain, 0, reversed);
        }
    }
    const Point3 last = Chain3Vertex(*chain, chain->count - 1);
    if (Point3Distance(last, p) <= tol)
        return Chain3AppendPoint(chain, q, w);
    if (Point3Distance(last, q) <= tol)
        return Chain3AppendPoint(chain, p, w); // the same arc from Q to P keeps its W
    return nullptr;
}

PolylineChain3* Chain3RemoveLast(PolylineChain3* chain)
{
    // Null reports that no vertex is left; the removal has taken place all the same.
    chain->count = std::max(chain->count - 1, 0);
    return chain->count > 0 ? chain : nullptr;
}

PolylineChain3* Chain3Close(PolylineChain3* chain)
{
    Point3 first;
    if (!Chain3FirstPoint(chain, &first))
        return nullptr;
    return Chain3AppendStraight(chain, first);
}

// Feeds the vertices first and the arc midpoints after them. Two vertices alone never fix a plane,
// but one curved segment between them does through its midpoint. The accumulator may already hold
// points of other chains, and feeding stops once a point off the plane has been found.
void Chain3PlaneAccumulate(const PolylineChain3& chain, PlaneAccumulator* acc)
{
    for (int i = 0; i < chain.count && acc->count < 4; ++i)
        PlaneAccumulate(acc, Chain3Vertex(chain, i));
    for (int i = 0; i < Chain3SegmentCount(chain) && acc->count < 4; ++i) {
        Point3 m;
        Arc3MidPoint(Chain3Segment(chain, i), &m);
        PlaneAccumulate(acc, m);
    }
}

int Chain3Plane(const PolylineChain3& chain, Point3* normal, double* offset)
{
    PlaneAccumulator acc;
    Chain3PlaneAccumulate(chain, &acc);
    const int result = PlaneAccumulatorResult(acc);
    // The outputs are written only when one plane was found; for 1 or 2 they keep their old
    // values.
    if (result == 0) {
        *normal = acc.normal;
        *offset = acc.offset;
    }
    return result;
}

// The tolerance is a true distance only if n has unit length. An empty chain counts as lying on
// the plane.
int Chain3OnPlane(const PolylineChain3& chain, const Point3& n, double offset)
{
    const double tol = DistanceTolerance();
    for (int i = 0; i < chain.count; ++i)
        if (std::fabs(Vector3Dot(n, Chain3Vertex(chain, i)) - offset) > tol)
            return 0;
    // An arc can leave the plane although both its ends lie on it, so its midpoint is tested as
    // well.
    for (int i = 0; i < Chain3SegmentCount(chain); ++i) {
        Point3 m;
        Arc3MidPoint(Chain3Segment(chain, i), &m);
        if (std::fabs(Vector3Dot(n, m) - offset) > tol)
            return 0;
    }
    return 1;
}

void FramePointTo2D(const Point3& p, const Point3& o, const Point3& x, const Point3& y, Point2* out)
{
    // The products are not divided by the axis lengths, so this undoes FramePointTo3D for
    // perpendicular unit axes only. With x = (2, 0, 0) the coordinate 3 goes to 6 and comes back
    // as 12.
    const Point3 d = Point3Subtract(p, o);
    *out = {Vector3Dot(d, x), Vector3Dot(d, y)};
}

// A vector has no position, so the frame origin plays no part.
void FrameVectorTo2D(const Point3& v, const Point3& x, const Point3& y, Point2* out)
{
    *out = {Vector3Dot(v, x), Vector3Dot(v, y)};
}

void FramePointTo3D(const Point2& uv, const Point3& o, const Point3& x, const Point3& y, Point3* out)
{
    *out = Point3AddTwoScaled(o, x, uv.x, y, uv.y);
}

void FrameVectorTo3D(const Point2& uv, const Point3& x, const Point3& y, Point3* out)
{
    *out = Vector3Combine(x, uv.x, y, uv.y);
}

int Arc3To2D(const BulgeArc3& arc, const Point3& o, const Point3& x, const Point3& y, BulgeArc* out)
{
    if (!Vector3Conformal(x, y))
        return 0;
    Point2 p0, p1;
    FramePointTo2D(arc.p0, o, x, y, &p0);
    FramePointTo2D(arc.p1, o, x, y, &p1);
    double b = Arc3Bulge(arc);
    Point3 n;
    // The sign of a 2D bulge depends on the side the frame is seen from. If x cross y is (0, 0, 1)
    // and the arc's normal (0, 0, -1), a bulge of 0.5 becomes -0.5. Nearly straight arcs skip the
    // test.
    if (b > DistanceTolerance() && Arc3Normal(arc, &n) && Vector3Dot(Vector3Cross(x, y), n) < 0)
        b = -b;
    *out = BulgeArcMake(p0, b, p1, arc.degenerate);
    return 1;
}

int Arc2To3D(const BulgeArc& arc, const Point3& o, const Point3& x, const Point3& y, BulgeArc3* out)
{
    if (!Vector3Conformal(x, y))
        return 0;
    BulgeArc3 r;
    FramePointTo3D(BulgeArcStart(arc), o, x, y, &r.p0);
    FramePointTo3D(BulgeArcEnd(arc), o, x, y, &r.p1);
    Point2 w2{0, 0};
    // For coinciding ends there is no chord to give a direction, so the vector stays zero.
    if (BulgeArcStart(arc).x != BulgeArcEnd(arc).x || BulgeArcStart(arc).y != BulgeArcEnd(arc).y)
        BulgeArcBulgeVector(arc, &w2);
    // The bulge is a ratio: on longer axes the points scale, the bulge vector's length stays.
    FrameVectorTo3D(w2, x, y, &r.w);
    // With axes of length 2 a 2D vector of length 0.5 comes out as 1 and is brought back to 0.5.
    // The test below avoids dividing by zero.
    const double scale = Vector3Length(x);
    if (scale > 0.0)
        r.w = Point3Scale(r.w, 1.0 / scale);
    r.degenerate = arc.degenerate;
    *out = r;
    return 1;
}

PolylineChain* Chain3To2D(const PolylineChain3& source, const Point3& o, const Point3& x, const Point3& y,
                          PolylineChain* target, std::unique_ptr<PolylineChain>* made)
{
    // Converted aside first: a failed segment must leave a given target as it was.
    PolylineChain result;
    try {
        // Room for at least one vertex is made even for an empty source, which yields an empty
        // chain and not a failure.
        ChainInit(&result, std::max(source.count, 1), source.count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The loop below runs over segments and would miss a lone vertex. The frame is not checked in
    // this case, since that happens in Arc3To2D.
    if (source.count == 1) {
        Point2 p;
        FramePointTo2D(Chain3Vertex(source, 0), o, x, y, &p);
        result.vertices[0] = p.x;
        result.vertices[1] = p.y;
    }
    for (int i = 0; i < Chain3SegmentCount(source); ++i) {
        BulgeArc seg;
        if (!Arc3To2D(Chain3Segment(source, i), o, x, y, &seg))
            return nullptr;
        ChainSetSegment(&result, i, seg);
    }
    // A given target takes precedence and made is then left alone. Otherwise made owns the new
    // chain and the returned pointer is valid only as long as it does.
    if (!target) {
        if (!made)
            return nullptr;
        *made = std::make_unique<PolylineChain>(std::move(result));
        return made->get();
    }
    *target = std::move(result);
    // The move replaces array, count and capacity, so the target needs no room beforehand. If it
    // is the base part of a Polyline, its further chains stay as they were.
    return target;
}

PolylineChain3* Chain2To3D(const PolylineChain& source, const Point3& o, const Point3& x, const Point3& y,
                           PolylineChain3* target, std::unique_ptr<PolylineChain3>* made)
{
    // Filled separately so that a rejected frame returns null with the target unchanged.
    PolylineChain3 result;
    try {
        Chain3Init(&result, std::max(source.count, 1), source.count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // A lone vertex belongs to no segment and is converted by itself, without the frame check made
    // in Arc2To3D.
    if (source.count == 1) {
        Point3 p;
        FramePointTo3D(ChainVertex(source, 0), o, x, y, &p);
        SetVertex(&result, 0, p);
    }
    for (int i = 0; i < ChainSegmentCount(source); ++i) {
        BulgeArc3 seg;
        if (!Arc2To3D(ChainSegment(source, i), o, x, y, &seg))
            return nullptr;
        Chain3SetSegment(&result, i, seg);
    }
    // Without a target the caller must supply made to own the result; with neither, the conversion
    // is discarded and null returned.
    if (!target) {
        if (!made)
            return nullptr;
        *made = std::make_unique<PolylineChain3>(std::move(result));
        return made->get();
    }
    *target = std::move(result);
    return target;
}

} // namespace tarnex::curves
