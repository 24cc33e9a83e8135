/*
 * Treats a curve made of several chains as one parameter range in which each segment takes one
 * unit. Whole-curve queries walk the chains through ForEachChain, which hands each chain the
 * number of segments before it, so that the chain functions can place the global window u..v on
 * their own segments. Evaluation uses ChainAt to pick a single chain and works there at t minus
 * that chain's offset. Appends and removal act on the chain that CompositeLastChain picks and
 * return the composite itself, or null when there is no such chain or the chain function fails.
 */
#include "common/curves/Composite.h"

#include "common/curves/CurveTolerance.h"
#include "common/curves/RecordPool.h"

#include <algorithm>
#include <new>

namespace tarnex::curves {

namespace {

// Calls fn(chain, offset) for every chain in range order until fn answers false.
template <class Fn> void ForEachChain(const Polyline& composite, Fn&& fn)
{
    // The composite is itself its first chain through its base class, and further holds the rest.
    // The first chain is visited even when it is empty.
    int offset = 0;
    if (!fn(static_cast<const PolylineChain&>(composite), offset))
        return;
    offset += ChainSegmentCount(composite);
    for (const auto& chain : composite.further) {
        if (!fn(*chain, offset))
            return;
        offset += ChainSegmentCount(*chain);
    }
}

// The chain that holds t and its offset; t is clamped to the composite's range. A chain ends
// at its own last vertex, so the parameter where two chains meet belongs to the earlier one.
const PolylineChain* ChainAt(const Polyline& composite, double* t, int* offset)
{
    // The caller's t is rewritten in place, so anything that depends on its sign must be read
    // before the call.
    const int total = CompositeSegmentCount(composite);
    const PolylineChain* found = nullptr;
    // Without segments there is no range to run over: the first chain with a vertex stands for the
    // whole composite at parameter 0. Null means that no chain has a vertex.
    if (total == 0) {
        ForEachChain(composite, [&](const PolylineChain& chain, int) {
            if (chain.count > 0)
                found = &chain;
            return found == nullptr;
        });
        *t = 0.0;
        *offset = 0;
        return found;
    }
    *t = std::clamp(*t, 0.0, static_cast<double>(total));
    ForEachChain(composite, [&](const PolylineChain& chain, int c) {
        const int s = ChainSegmentCount(chain);
        // Chains without segments are skipped. With chains of 2 and 3 segments, t = 2 stays on the
        // first chain (2 <= 0 + 2), while t = 2.5 goes to the second with offset 2, which is 0.5
        // in that chain's own range.
        if (s > 0 && *t <= c + s + ParamTolerance()) {
            found = &chain;
            *offset = c;
        }
        return found == nullptr;
    });
    return found;
}

// CompositeLastChain never gives a chain without vertices, so an append to a composite without
// vertices fails before op is called. The pointer returned is the one passed in; no ownership
// moves.
Polyline* OnLastChain(Polyline* composite, PolylineChain* (*op)(PolylineChain*, const Point2&), const Point2& p)
{
    PolylineChain* chain = CompositeLastChain(composite);
    return chain && op(chain, p) ? composite : nullptr;
}

Polyline* OnLastChain(Polyline* composite, PolylineChain* (*op)(PolylineChain*, const Point2&, const Point2&),
                      const Point2& p, const Point2& q)
{
    PolylineChain* chain = CompositeLastChain(composite);
    return chain && op(chain, p, q) ? composite : nullptr;
}

} // namespace

// ChainInit takes the capacity before the count, the reverse of this parameter order. A failed
// allocation in either step comes back as null, and the half-built composite is released by its
// owner.
std::unique_ptr<Polyline> CompositeNew(int count, int capacity)
{
    auto composite = NewOwned<Polyline>();
    if (!composite)
        return nullptr;
    try {
        ChainInit(composite.get(), capacity, count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return composite;
}

// The copy starts empty with the source's capacity and then takes the first chain's data. Further
// chains are cloned one by one, so the two composites share no chain; a failed clone drops the
// whole copy.
std::unique_ptr<Polyline> CompositeCopy(const Polyline& composite)
{
    auto copy = CompositeNew(0, composite.capacity);
    if (!copy)
        return nullptr;
    ChainCopyInto(composite, copy.get());
    for (const auto& chain : composite.further) {
        auto clone = ChainClone(*chain);
        if (!clone)
            return nullptr;
        copy->further.push_back(std::move(clone));
    }
    return copy;
}

std::unique_ptr<Polyline> CompositeFromPoints(const Point2* points, int n)
{
    auto composite = CompositeNew(n, n);
    if (composite)
        ChainFromPoints(points, n, composite.get());
    return composite;
}

// The first chain's part is written straight into the result whatever ChainSubRange answers, so
// the result's first chain can be empty while its further chains are not.
std::unique_ptr<Polyline> CompositeSubRange(const Polyline& composite, double u, double v)
{
    auto part = CompositeNew(0, 0);
    if (!part)
        return nullptr;
    ChainSubRange(composite, u, v, 0, part.get());
    int offset = ChainSegmentCount(composite);
    for (const auto& chain : composite.further) {
        auto piece = ChainNew(0);
        if (!piece)
            return nullptr;
        if (ChainSubRange(*chain, u, v, offset, piece.get()))
            part->further.push_back(std::move(piece));
        // The offset follows the source chains, so it advances even when a chain gave no piece;
        // otherwise later chains would be cut at the wrong parameters.
        offset += ChainSegmentCount(*chain);
    }
    return part;
}

int CompositeSegmentCount(const Polyline& composite)
{
    int total = 0;
    ForEachChain(composite, [&](const PolylineChain& chain, int) {
        total += ChainSegmentCount(chain);
        return true;
    });
    return total;
}

// Neighbouring chains count their meeting point once: chains of 2 and 3 segments give 6. A
// composite without segments still gives 1.
int CompositeVertexCount(const Polyline& composite) { return CompositeSegmentCount(composite) + 1; }

int CompositeSegmentAt(const Polyline& composite, int i, BulgeArc* out)
{
    // A negative index is turned away before any chain sees it.
    if (i < 0)
        return 0;
    int found = 0;
    ForEachChain(composite, [&](const PolylineChain& chain, int) {
        // The index goes in by address and is carried from chain to chain, which is why the offset
        // is ignored here: ChainSegmentAt is relied on to leave in i the index counted from the
        // next chain.
        found = ChainSegmentAt(chain, &i, out);
        return !found;
    });
    return found;
}

// Works on a local copy of the segment, so the outputs stay untouched when there is no segment i.
int CompositeSegmentEnds(const Polyline& composite, int i, Point2* start, Point2* end, double* bulge)
{
    BulgeArc segment;
    if (!CompositeSegmentAt(composite, i, &segment))
        return 0;
    BulgeArcGet(segment, start, end, bulge);
    return 1;
}

int CompositeSegmentGeometry(const Polyline& composite, int i, Point2* centre, Point2* end, double* radius,
                             double* startAngle, double* sweep, int* direction)
{
    BulgeArc segment;
    if (!CompositeSegmentAt(composite, i, &segment))
        return 0;
    // A 0 from here and the 0 above look alike to the caller: the first comes from the segment's
    // own data, the second means that the index has no segment.
    return BulgeArcInfo(segment, centre, end, radius, startAngle, sweep, direction);
}

int CompositeEvaluate(const Polyline& composite, double t, int n, Point2* out)
{
    // The sign is read first because ChainAt clamps t. For t = -0.5 the point at 0 is written and
    // the answer is 0. Past the end there is no such refusal: t = 7 on chains of 2 and 3 segments
    // becomes 5, evaluated at 3 on the second chain.
    const int negative = t < 0.0;
    int offset = 0;
    const PolylineChain* chain = ChainAt(composite, &t, &offset);
    if (!chain || !ChainEvaluate(*chain, t - offset, n, out))
        return 0;
    return negative ? 0 : 1;
}

int CompositePointTangent(const Polyline& composite, double t, Point2* point, Point2* tangent)
{
    const int negative = t < 0.0;
    int offset = 0;
    const PolylineChain* chain = ChainAt(composite, &t, &offset);
    if (!chain)
        return 0;
    // A lone vertex has no segment to take a direction from, so it answers its position and a zero
    // tangent. Either output may be null.
    if (chain->count == 1) {
        if (point)
            *point = ChainVertex(*chain, 0);
        if (tangent)
            *tangent = Point2Zero();
    } else if (!ChainPointTangent(*chain, t - offset, point, tangent)) {
        return 0;
    }
    return negative ? 0 : 1;
}

// Unlike the evaluation functions, a negative t is not reported: it gives the curvature at 0. The
// answer 0.0 also stands for a composite without vertices and for a chain that has no curvature to
// give.
double CompositeCurvatureAt(const Polyline& composite, double t)
{
    int offset = 0;
    const PolylineChain* chain = ChainAt(composite, &t, &offset);
    double k = 0.0;
    if (!chain || !ChainCurvatureAt(*chain, t - offset, &k))
        return 0.0;
    return k;
}

double CompositeLength(const Polyline& composite, double u, double v)
{
    double length = 0.0;
    ForEachChain(composite, [&](const PolylineChain& chain, int c) {
        length += ChainLength(chain, u, v, c);
        return true;
    });
    return length;
}

// ChainBox starts the box and ChainBoxAdd extends it. The switch happens only after a chain has
// really set the box, so that nothing is merged into an unset one.
int CompositeBox(const Polyline& composite, double u, double v, Box2* box)
{
    int set = 0;
    ForEachChain(composite, [&](const PolylineChain& chain, int c) {
        if (set)
            ChainBoxAdd(chain, u, v, c, box);
        else
            set = ChainBox(chain, u, v, c, box);
        return true;
    });
    return set;
}

// The search ends at the first chain that has a point within tol, even if a later chain passes
// closer. The distance is written only on success and may be null.
int CompositeFindPoint(const Polyline& composite, double u, double v, const Point2& p, double tol, double* t,
                       double* distance)
{
    int found = 0;
    ForEachChain(composite, [&](const PolylineChain& chain, int c) {
        double best = 0.0;
        found = ChainFindPoint(chain, u, v, c, p, tol, t, &best);
        if (found && distance)
            *distance = best;
        return !found;
    });
    return found;
}

// All chains are compared, and the strict comparison keeps the earlier chain on a tie: distances
// 3, 2, 2 give the second chain. The parameter ct is stored unchanged because the chain was given
// its offset c and answers in the global range.
int CompositeClosestPoint(const Polyline& composite, double u, double v, const Point2& p, double* t, Point2* nearest)
{
    int found = 0;
    double bestDistance = 0.0;
    ForEachChain(composite, [&](const PolylineChain& chain, int c) {
        double ct = 0.0;
        Point2 cp;
        if (ChainClosestPoint(chain, u, v, c, p, &ct, &cp)) {
            const double d = Point2Distance(cp, p);
            if (!found || d < bestDistance) {
                found = 1;
                bestDistance = d;
                *t = ct;
                if (nearest)
                    *nearest = cp;
            }
        }
        return true;
    });
    return found;
}

// The answer is the total over the chains, or -1 as soon as one chain reports a negative count.
// Entries that earlier chains put in the list are not taken out in that case.
int CompositeAxisExtremes(const Polyline& composite, double u, double v, int axis, std::vector<CurveExtreme>* list)
{
    int total = 0;
    ForEachChain(composite, [&](const PolylineChain& chain, int c) {
        const int n = ChainAxisExtremes(chain, u, v, c, axis, list);
        if (n < 0) {
            total = -1;
            return false;
        }
        total += n;
        return true;
    });
    return total;
}

int CompositeFirstPoint(const Polyline& composite, Point2* out)
{
    int found = 0;
    ForEachChain(composite, [&](const PolylineChain& chain, int) {
        found = ChainFirstPoint(&chain, out);
        return !found;
    });
    return found;
}

// Walks backwards and tries the first chain last, so further chains that have no last point to
// give are passed over.
int CompositeLastPoint(const Polyline& composite, Point2* out)
{
    for (auto it = composite.further.rbegin(); it != composite.further.rend(); ++it)
        if (ChainLastPoint(it->get(), out))
            return 1;
    return ChainLastPoint(&composite, out);
}

// Compares the ends of the whole composite, not of each chain. Without vertices it is not closed;
// with a single vertex that point is compared with itself.
int CompositeIsClosed(const Polyline& composite)
{
    Point2 first;
    Point2 last;
    if (!CompositeFirstPoint(composite, &first) || !CompositeLastPoint(composite, &last))
        return 0;
    return Point2Equal(first, last);
}

int CompositeLastSegmentData(const Polyline& composite, BulgeArc* out)
{
    for (auto it = composite.further.rbegin(); it != composite.further.rend(); ++it)
        if (ChainLastSegment(**it, out))
            return 1;
    return ChainLastSegment(composite, out);
}

// The further chain returned here may itself have no vertices, so callers must check its count as
// well as null.
PolylineChain* CompositeFirstChain(Polyline* composite)
{
    if (composite->count > 0)
        return composite;
    return composite->further.empty() ? nullptr : composite->further.front().get();
}

PolylineChain* CompositeLastChain(Polyline* composite)
{
    if (!composite->further.empty() && composite->further.back()->count > 0)
        return composite->further.back().get();
    return composite->count > 0 ? composite : nullptr;
}

int CompositeSetStartPoint(Polyline* composite, const Point2& p)
{
    PolylineChain* chain = CompositeFirstChain(composite);
    if (!chain || chain->count <= 0)
        return 0;
    ChainSetFirst(chain, p);
    return 1;
}

// The target is the start of the whole composite, while the segment is added to the last chain;
// with several chains the closing line therefore runs back to another chain's first point.
Polyline* CompositeClose(Polyline* composite)
{
    Point2 first;
    if (!CompositeFirstPoint(*composite, &first))
        return nullptr;
    return CompositeAppendStraight(composite, first);
}

// Calls the chain function directly because the bulge argument fits neither form of OnLastChain.
Polyline* CompositeAppendPoint(Polyline* composite, const Point2& p, double bulge)
{
    PolylineChain* chain = CompositeLastChain(composite);
    return chain && ChainAppendPoint(chain, p, bulge) ? composite : nullptr;
}

Polyline* CompositeAppendStraight(Polyline* composite, const Point2& p)
{
    return OnLastChain(composite, ChainAppendStraight, p);
}

Polyline* CompositeAppendArc(Polyline* composite, const BulgeArc* arc)
{
    PolylineChain* chain = CompositeLastChain(composite);
    return chain && ChainAppendArc(chain, arc) ? composite : nullptr;
}

Polyline* CompositeAppendArc3P(Polyline* composite, const Point2& middle, const Point2& end)
{
    return OnLastChain(composite, ChainAppendArc3P, middle, end);
}

Polyline* CompositeAppendArcCentre(Polyline* composite, const Point2& centre, const Point2& end)
{
    return OnLastChain(composite, ChainAppendArcCentre, centre, end);
}

// The chain function is handed only the last chain and the end point, so the starting direction
// has to come from that chain's own data.
Polyline* CompositeAppendTangentArc(Polyline* composite, const Point2& end)
{
    return OnLastChain(composite, ChainAppendTangentArc, end);
}

Polyline* CompositeAppendArcWithTangent(Polyline* composite, const Point2& end, const Point2& tangent)
{
    return OnLastChain(composite, ChainAppendArcWithTangent, end, tangent);
}

Polyline* CompositeAppendTangentFoot(Polyline* composite, const Point2& p)
{
    return OnLastChain(composite, ChainAppendTangentFoot, p);
}

Polyline* CompositeAppendJoined(Polyline* composite, const Point2& p, const Point2& q, double bulge, double tol)
{
    PolylineChain* chain = CompositeLastChain(composite);
    return chain && ChainAppendJoined(chain, p, q, bulge, tol) ? composite : nullptr;
}

// Null means that there was no chain to shorten or that ChainRemoveLast refused.
Polyline* CompositeRemoveLast(Polyline* composite)
{
    PolylineChain* chain = CompositeLastChain(composite);
    return chain && ChainRemoveLast(chain) ? composite : nullptr;
}

} // namespace tarnex::curves
