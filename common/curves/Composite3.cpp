/*
 * Gives a 3D curve made of several chains a single parameter range, one unit for each segment.
 * Composite3ForEachChain drives the queries: a visitor answers 0 to go on and non-zero to stop,
 * and that last answer becomes the result, which is how lookups return a hit and SubRange reports
 * a failed allocation. Evaluation picks one chain with ChainAt and subtracts its offset. Edits go
 * through OnLastChain, which returns the composite on success and null on failure.
 */
#include "common/curves/Composite3.h"

#include "common/curves/CurveTolerance.h"

#include <cmath>
#include <new>

namespace tarnex::curves {

namespace {

// The chain that holds global parameter t, with its offset; the last chain past the end.
const PolylineChain3* ChainAt(const Polyline3& p, double t, int* offset)
{
    // Starting from the first chain means that the result is never null, though it has no vertices
    // when the whole composite has none.
    const PolylineChain3* found = &p;
    *offset = 0;
    Composite3ForEachChain(p, [&](const PolylineChain3& chain, int c) {
        if (chain.count <= 0)
            return 0;
        // Each chain with vertices is remembered before the test, so a t past the end is left with
        // the last of them. Since t is not clamped, t = 7 on chains of 2 and 3 segments gives the
        // second chain and a local parameter of 5.
        found = &chain;
        *offset = c;
        return t <= c + Chain3SegmentCount(chain) + ParamTolerance() ? 1 : 0;
    });
    return found;
}

} // namespace

// Chain3Init takes the capacity before the count. Running out of memory gives null instead of an
// exception.
std::unique_ptr<Polyline3> Composite3New(int count, int capacity)
{
    try {
        auto p = std::make_unique<Polyline3>();
        Chain3Init(p.get(), capacity, count);
        return p;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<Polyline3> Composite3Copy(const Polyline3& composite)
{
    try {
        auto copy = std::make_unique<Polyline3>();
        // Only the base part is assigned, because the further chains are uniquely owned and cannot
        // be copied with it. The loop below gives the copy its own duplicate of each.
        static_cast<PolylineChain3&>(*copy) = composite;
        for (const auto& chain : composite.further)
            copy->further.push_back(std::make_unique<PolylineChain3>(*chain));
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<Polyline3> Composite3FromPoints(const Point3* points, int n)
{
    // Starts with no vertices and room for n, leaving Chain3FromPoints to fill the chain.
    auto p = Composite3New(0, n);
    if (p)
        Chain3FromPoints(points, n, p.get());
    return p;
}

std::unique_ptr<Polyline3> Composite3SubRange(const Polyline3& composite, double u, double v)
{
    auto result = Composite3New(0, 0);
    if (!result)
        return nullptr;
    bool first = true;
    const int failed = Composite3ForEachChain(composite, [&](const PolylineChain3& chain, int c) {
        PolylineChain3 part;
        try {
            if (!Chain3SubRange(chain, u, v, c, &part))
                return 0;
            // The first part found becomes the result's first chain, whichever source chain it
            // came from, so the result does not begin with an empty chain when a later one has a
            // part. If no chain has a part, the result is an empty composite, not null.
            if (first)
                static_cast<PolylineChain3&>(*result) = std::move(part);
            else
                result->further.push_back(std::make_unique<PolylineChain3>(std::move(part)));
        } catch (const std::bad_alloc&) {
            // The non-zero answer ends the walk and makes the function return null, so a partly
            // built result is dropped.
            return 1;
        }
        first = false;
        return 0;
    });
    return failed ? nullptr : std::move(result);
}

int Composite3SegmentCount(const Polyline3& composite)
{
    int n = 0;
    Composite3ForEachChain(composite, [&](const PolylineChain3& chain, int) {
        n += Chain3SegmentCount(chain);
        return 0;
    });
    return n;
}

// Meeting points are counted once, so chains of 2 and 3 segments give 6; without segments the
// answer is still 1.
int Composite3VertexCount(const Polyline3& composite) { return Composite3SegmentCount(composite) + 1; }

int Composite3SegmentAt(const Polyline3& composite, int i, BulgeArc3* out)
{
    return Composite3ForEachChain(composite, [&](const PolylineChain3& chain, int c) {
        // The range is half open. With chains of 2 and 3 segments, index 2 is refused by the first
        // (2 >= 0 + 2) and becomes index 0 of the second. On a miss out is left alone.
        if (i < c || i >= c + Chain3SegmentCount(chain))
            return 0;
        *out = Chain3Segment(chain, i - c);
        return 1;
    });
}

int Composite3Evaluate(const Polyline3& composite, double t, int n, Point3* out)
{
    int c = 0;
    const PolylineChain3* chain = ChainAt(composite, t, &c);
    // ChainAt may hand back a chain without vertices, so the count is checked before evaluating.
    return chain->count > 0 ? Chain3Evaluate(*chain, t - c, n, out) : 0;
}

double Composite3Length(const Polyline3& composite, double u, double v)
{
    double sum = 0.0;
    Composite3ForEachChain(composite, [&](const PolylineChain3& chain, int c) {
        sum += Chain3Length(chain, u, v, c);
        return 0;
    });
    return sum;
}

int Composite3Box(const Polyline3& composite, double u, double v, Box3* box)
{
    bool first = true;
    Composite3ForEachChain(composite, [&](const PolylineChain3& chain, int c) {
        // Until a chain has set the box, each one tries to start it; from then on the others only
        // extend it.
        if (first ? Chain3Box(chain, u, v, c, box) : Chain3BoxAdd(chain, u, v, c, box))
            first = false;
        return 0;
    });
    return first ? 0 : 1;
}

int Composite3ClosestPoint(const Polyline3& composite, double u, double v, const Point3& p, double* t, Point3* nearest)
{
    return Composite3ForEachChain(composite, [&](const PolylineChain3& chain, int c) {
        // A non-zero answer ends the walk, so distances are not compared between chains as they
        // are in the 2D version.
        return Chain3ClosestPoint(chain, u, v, c, p, t, nearest);
    });
}

int Composite3FirstPoint(const Polyline3& composite, Point3* out)
{
    // The cast only lets a const composite use the shared lookup, which does not modify it.
    return Chain3FirstPoint(Composite3FirstChain(const_cast<Polyline3*>(&composite)), out);
}

int Composite3LastPoint(const Polyline3& composite, Point3* out)
{
    // Chain3LastPoint receives null when no chain has a vertex.
    return Chain3LastPoint(Composite3LastChain(const_cast<Polyline3*>(&composite)), out);
}

int Composite3IsClosed(const Polyline3& composite)
{
    Point3 a, b;
    if (!Composite3FirstPoint(composite, &a) || !Composite3LastPoint(composite, &b))
        return 0;
    const double tol = DistanceTolerance();
    // Each axis is tested separately: ends that differ by 0.9 of the tolerance on all three axes
    // count as closed, although they lie about 1.56 tolerances apart.
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol ? 1 : 0;
}

// Never null, but the chain returned may have no vertices, so callers must check its count.
PolylineChain3* Composite3FirstChain(Polyline3* composite)
{
    if (composite->count > 0 || composite->further.empty())
        return composite;
    return composite->further.front().get();
}

// Trailing chains without vertices are skipped, and null means that no chain has any.
PolylineChain3* Composite3LastChain(Polyline3* composite)
{
    for (auto it = composite->further.rbegin(); it != composite->further.rend(); ++it)
        if ((*it)->count > 0)
            return it->get();
    return composite->count > 0 ? composite : nullptr;
}

int Composite3SetStartPoint(Polyline3* composite, const Point3& p)
{
    PolylineChain3* chain = Composite3FirstChain(composite);
    if (chain->count <= 0)
        return 0;
    Chain3SetFirst(chain, p);
    return 1;
}

namespace {

// When no chain has vertices the first chain is passed on, so here, unlike in 2D, the chain
// function itself decides whether an edit can begin on an empty composite.
template <class F> Polyline3* OnLastChain(Polyline3* composite, F&& append)
{
    PolylineChain3* last = Composite3LastChain(composite);
    return append(last ? last : composite) ? composite : nullptr;
}

} // namespace

// The line is added to the last chain with vertices but ends at the first point of the whole
// composite. Without a first point nothing is appended.
Polyline3* Composite3Close(Polyline3* composite)
{
    Point3 first;
    if (!Composite3FirstPoint(*composite, &first))
        return nullptr;
    return Composite3AppendStraight(composite, first);
}

Polyline3* Composite3AppendPoint(Polyline3* composite, const Point3& p, const Point3& w)
{
    return OnLastChain(composite, [&](PolylineChain3* c) { return Chain3AppendPoint(c, p, w); });
}

Polyline3* Composite3AppendStraight(Polyline3* composite, const Point3& p)
{
    return OnLastChain(composite, [&](PolylineChain3* c) { return Chain3AppendStraight(c, p); });
}

Polyline3* Composite3AppendArc3P(Polyline3* composite, const Point3& middle, const Point3& end)
{
    return OnLastChain(composite, [&](PolylineChain3* c) { return Chain3AppendArc3P(c, middle, end); });
}

Polyline3* Composite3AppendArcCentre(Polyline3* composite, const Point3& centre, const Point3& end)
{
    return OnLastChain(composite, [&](PolylineChain3* c) { return Chain3AppendArcCentre(c, centre, end); });
}

// Only the chain and the end point are passed, so the starting direction has to come from the
// chain's own data; Composite3AppendArcWithTangent takes the tangent from the caller.
Polyline3* Composite3AppendTangentArc(Polyline3* composite, const Point3& end)
{
    return OnLastChain(composite, [&](PolylineChain3* c) { return Chain3AppendTangentArc(c, end); });
}

Polyline3* Composite3AppendArcWithTangent(Polyline3* composite, const Point3& end, const Point3& tangent)
{
    return OnLastChain(composite, [&](PolylineChain3* c) { return Chain3AppendArcWithTangent(c, end, tangent); });
}

Polyline3* Composite3AppendTangentFoot(Polyline3* composite, const Point3& p)
{
    return OnLastChain(composite, [&](PolylineChain3* c) { return Chain3AppendTangentFoot(c, p); });
}

Polyline3* Composite3AppendJoined(Polyline3* composite, const Point3& p, const Point3& q, const Point3& w, double tol)
{
    return OnLastChain(composite, [&](PolylineChain3* c) { return Chain3AppendJoined(c, p, q, w, tol); });
}

// On a composite without vertices the empty first chain is passed, and the answer of
// Chain3RemoveLast decides the result.
Polyline3* Composite3RemoveLast(Polyline3* composite)
{
    return OnLastChain(composite, [&](PolylineChain3* c) { return Chain3RemoveLast(c); });
}

} // namespace tarnex::curves
