/*
 * Stores, measures, cuts and extends a 2D chain of arcs kept in one flat array of doubles. Queries
 * copy a segment out of the array, pass it to the bulge arc functions with a local parameter, and
 * turn the answer back into a chain parameter. The append functions work out an end point and a
 * bulge and finish in ChainAppendPoint, which grows the array before writing and raises count
 * last. The accessors check no index, so count must stay within capacity and callers must stay
 * within count.
 */
#include "common/curves/Polyline.h"

#include "common/curves/ArcBuild.h"
#include "common/curves/CurveTolerance.h"
#include "common/curves/RecordPool.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tarnex::curves {

namespace {

// Each vertex takes three doubles, so vertex 2 starts at index 6 and its bulge is at 8.
size_t Slot(int i) { return static_cast<size_t>(3 * i); }

// Three vertices need 8 doubles, not 9, and a capacity of zero or less needs none.
size_t StorageFor(int capacity) { return capacity > 0 ? static_cast<size_t>(3 * capacity - 1) : 0; }

void SetVertex(PolylineChain* chain, int i, const Point2& p)
{
    chain->vertices[Slot(i)] = p.x;
    chain->vertices[Slot(i) + 1] = p.y;
}

Point2 PointOf(const BulgeArc& arc, double t)
{
    Point2 p;
    BulgeArcPointDeriv(arc, t, &p, nullptr);
    return p;
}

double SubArcLength(const BulgeArc& arc, double u, double v)
{
    BulgeArc sub;
    BulgeArcSubArc(arc, u, v, &sub);
    return BulgeArcLength(sub);
}

// The chain's part of a global window, in local parameters; 0 when the window misses it.
int LocalWindow(const PolylineChain& chain, double a, double b, int c, double* from, double* to)
{
    const int s = ChainSegmentCount(chain);
    const double tol = ParamTolerance();
    // The tolerance lets a window through that just touches an end of the chain. With 4 segments
    // and c = 3 the chain covers 3..7, so the window 5..20 becomes 2..4 after the clamps.
    if (s <= 0 || b - c < -tol || a - c > s + tol)
        return 0;
    *from = std::clamp(a - c, 0.0, static_cast<double>(s));
    *to = std::clamp(b - c, 0.0, static_cast<double>(s));
    // This fails when a lies after b and the clamps have not brought the two together.
    return *from <= *to ? 1 : 0;
}

} // namespace

std::unique_ptr<PolylineChain> ChainNew(int capacity)
{
    auto chain = NewOwned<PolylineChain>();
    if (!chain)
        return nullptr;
    // The vector reports lack of memory by throwing; here that becomes the same null as a failed
    // NewOwned.
    try {
        ChainInit(chain.get(), capacity, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return chain;
}

PolylineChain* ChainInit(PolylineChain* chain, int capacity, int count)
{
    // Old contents are replaced by zeros. The count is taken as given, so the caller must keep it
    // within capacity.
    chain->vertices.assign(StorageFor(capacity), 0.0);
    chain->capacity = std::max(capacity, 0);
    chain->count = count;
    return chain;
}

void ChainCopyInto(const PolylineChain& source, PolylineChain* destination)
{
    destination->count = source.count;
    // The copy overwrites existing elements and cannot enlarge the destination, whose array must
    // already hold 3 * count - 1 doubles.
    const size_t n = StorageFor(source.count);
    std::copy(source.vertices.begin(), source.vertices.begin() + static_cast<std::ptrdiff_t>(n),
              destination->vertices.begin());
}

std::unique_ptr<PolylineChain> ChainClone(const PolylineChain& source)
{
    // The clone gets the full capacity of the source, spare vertices included, though only the
    // used part is copied.
    auto chain = ChainNew(source.capacity);
    if (chain)
        ChainCopyInto(source, chain.get());
    return chain;
}

PolylineChain* ChainGrow(PolylineChain* chain, int n)
{
    if (chain->capacity >= chain->count + n)
        return chain;
    // The spare room saves a reallocation on each append: a full chain of 5 vertices asked for one
    // more gets room for 16.
    const int capacity = chain->count + n + 10;
    try {
        chain->vertices.resize(StorageFor(capacity), 0.0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Updated only after the resize has succeeded, so a null answer leaves array and capacity in
    // agreement.
    chain->capacity = capacity;
    return chain;
}

int ChainCount(const PolylineChain& chain) { return chain.count; }
int ChainCapacity(const PolylineChain& chain) { return chain.capacity; }

PolylineChain* ChainSetCount(PolylineChain* chain, int count)
{
    chain->count = count;
    return chain;
}

PolylineChain* ChainSetCapacity(PolylineChain* chain, int capacity)
{
    // Vertices that still fit keep their values and new room is zeroed. The count is not adjusted,
    // so shrinking below it needs ChainSetCount as well.
    chain->vertices.resize(StorageFor(capacity), 0.0);
    chain->capacity = std::max(capacity, 0);
    return chain;
}

// Fills vertices joined by straight segments. Neither storage nor count is changed, so the chain
// must already have room for n vertices and the caller sets the count.
void ChainFromPoints(const Point2* points, int n, PolylineChain* chain)
{
    for (int i = 0; i < n; ++i) {
        SetVertex(chain, i, points[i]);
        // The last point gets no bulge, because with a capacity of exactly n that slot lies beyond
        // the array.
        if (i + 1 < n)
            chain->vertices[Slot(i) + 2] = 0.0;
    }
}

void ChainSetFirst(PolylineChain* chain, const Point2& p) { SetVertex(chain, 0, p); }

int ChainSegmentCount(const PolylineChain& chain) { return std::max(chain.count - 1, 0); }

Point2 ChainVertex(const PolylineChain& chain, int i) { return {chain.vertices[Slot(i)], chain.vertices[Slot(i) + 1]}; }

double ChainBulge(const PolylineChain& chain, int i) { return chain.vertices[Slot(i) + 2]; }

BulgeArc ChainSegment(const PolylineChain& chain, int i)
{
    // Five doubles in a row, start, bulge and end, describe a segment; the end is also the start
    // of segment i + 1. The index must therefore be below count - 1.
    const double* v = chain.vertices.data() + Slot(i);
    return {v[0], v[1], v[2], v[3], v[4], 0};
}

// Because neighbours share vertices, writing segment i also moves the end of segment i - 1 and the
// start of segment i + 1.
void ChainSetSegment(PolylineChain* chain, int i, const BulgeArc& arc)
{
    double* v = chain->vertices.data() + Slot(i);
    v[0] = arc.x0;
    v[1] = arc.y0;
    v[2] = arc.bulge;
    v[3] = arc.x1;
    v[4] = arc.y1;
}

int ChainLocate(const PolylineChain& chain, double* t, int* index)
{
    const int s = ChainSegmentCount(chain);
    if (s <= 0)
        return 0;
    // Subtracting the tolerance makes a joint belong to the segment before it: t = 2 gives index 1
    // and local parameter 1, not index 2 and 0. Tangents and curvature at a joint are thus those
    // of the arriving segment.
    const double k = std::trunc(*t - ParamTolerance());
    if (*t - ParamTolerance() < 0.0) {
        *index = 0;
        *t = 0.0;
    } else if (k <= s - 1) {
        *index = static_cast<int>(k);
    } else {
        // Past the last vertex: the end point.
        *index = s - 1;
        *t = s;
    }
    return 1;
}

int ChainSegmentAt(const PolylineChain& chain, int* index, BulgeArc* out)
{
    const int s = ChainSegmentCount(chain);
    if (*index >= 0 && *index < s) {
        *out = ChainSegment(chain, *index);
        return 1;
    }
    // With 4 segments an index of 6 becomes 2, ready for the next chain. A negative index is left
    // alone.
    if (*index >= s)
        *index -= s;
    return 0;
}

int ChainFirstVertex(const PolylineChain& chain, Point2* out)
{
    if (chain.count <= 0)
        return 0;
    *out = ChainVertex(chain, 0);
    return 1;
}

int ChainLastSegment(const PolylineChain& chain, BulgeArc* out)
{
    if (chain.count <= 1)
        return 0;
    *out = ChainSegment(chain, chain.count - 2);
    return 1;
}

int ChainFirstPoint(const PolylineChain* chain, Point2* out) { return chain ? ChainFirstVertex(*chain, out) : 0; }

int ChainLastPoint(const PolylineChain* chain, Point2* out)
{
    if (!chain || chain->count <= 0)
        return 0;
    *out = ChainVertex(*chain, chain->count - 1);
    return 1;
}

int ChainEvaluate(const PolylineChain& chain, double t, int n, Point2* out)
{
    // A lone vertex has no segment for ChainLocate, so it is treated as a constant point whose
    // derivatives are zero.
    if (chain.count == 1) {
        if (n >= 0)
            out[0] = ChainVertex(chain, 0);
        for (int k = 1; k <= n; ++k)
            out[k] = Point2Zero();
        return 1;
    }
    int i = 0;
    if (!ChainLocate(chain, &t, &i))
        return 0;
    return BulgeArcDerivatives(ChainSegment(chain, i), t - i, n, out);
}

// Unlike ChainEvaluate this answers 0 for a single vertex, since there is no segment to take a
// tangent from.
int ChainPointTangent(const PolylineChain& chain, double t, Point2* point, Point2* tangent)
{
    int i = 0;
    if (!ChainLocate(chain, &t, &i))
        return 0;
    BulgeArcPointDeriv(ChainSegment(chain, i), t - i, point, tangent);
    return 1;
}

// An arc has the same curvature all along, so t serves only to choose the segment.
int ChainCurvatureAt(const PolylineChain& chain, double t, double* curvature)
{
    int i = 0;
    if (!ChainLocate(chain, &t, &i))
        return 0;
    *curvature = BulgeArcChordCurvature(ChainSegment(chain, i));
    return 1;
}

int ChainIsClosed(const PolylineChain& chain)
{
    if (chain.count <= 0)
        return 0;
    // A single vertex is compared with itself here, whereas Chain3IsClosed asks for at least two
    // vertices.
    return Point2Equal(ChainVertex(chain, 0), ChainVertex(chain, chain.count - 1));
}

// Sums the rest of the first segment, the whole ones between and the start of the last. For
// 0.5..2.25 that is 0.5..1 of segment 0, all of segment 1 and 0..0.25 of segment 2.
double ChainLength(const PolylineChain& chain, double a, double b, int c)
{
    double from = 0.0;
    double to = 0.0;
    if (!LocalWindow(chain, a, b, c, &from, &to) || to <= from)
        return 0.0;
    const int s = ChainSegmentCount(chain);
    const int i = std::min(static_cast<int>(from), s - 1);
    const int j = static_cast<int>(to);
    const double u = from - i;
    const double v = to - j;
    if (i == j)
        return SubArcLength(ChainSegment(chain, i), u, v);
    double length = SubArcLength(ChainSegment(chain, i), u, 1.0);
    for (int k = i + 1; k < j; ++k)
        length += BulgeArcLength(ChainSegment(chain, k));
    // When the window ends at the last vertex, j equals s and there is no segment j; the loop has
    // already taken the last one.
    if (v > ParamTolerance() && j < s)
        length += SubArcLength(ChainSegment(chain, j), 0.0, v);
    return length;
}

namespace {

int ChainBoxOf(const PolylineChain& chain, double a, double b, int c, Box2* box, bool fresh)
{
    if (chain.count <= 0)
        return 0;
    // A single vertex goes into the box without a look at the window, as LocalWindow would reject
    // a chain without segments.
    if (chain.count == 1) {
        if (fresh)
            BoxFromPoint(box, ChainVertex(chain, 0));
        else
            BoxAddPoint(box, ChainVertex(chain, 0));
        return 1;
    }
    double from = 0.0;
    double to = 0.0;
    if (!LocalWindow(chain, a, b, c, &from, &to))
        return 0;
    const int s = ChainSegmentCount(chain);
    const int i = std::min(static_cast<int>(from), s - 1);
    const int j = std::min(static_cast<int>(to), s);
    const BulgeArc first = ChainSegment(chain, i);
    // The first segment runs to its own end unless the window stops inside it. A window reaching
    // the last vertex from the last segment gives to - i = 1.
    const double firstEnd = (i == j || (j == s && i == s - 1)) ? to - i : 1.0;
    if (fresh)
        BulgeArcDataBox(first, from - i, firstEnd, box);
    else {
        // The start of the window is added on its own; later segments begin at a vertex where the
        // previous one ended.
        BoxAddPoint(box, PointOf(first, from - i));
        BulgeArcDataBoxAdd(first, from - i, firstEnd, box);
    }
    // If the window stops on a joint, segment j is visited with the empty range 0..0; k < s keeps
    // out the index past the last segment.
    for (int k = i + 1; k <= j && k < s; ++k)
        BulgeArcDataBoxAdd(ChainSegment(chain, k), 0.0, k < j ? 1.0 : to - j, box);
    return 1;
}

} // namespace

int ChainBox(const PolylineChain& chain, double a, double b, int c, Box2* box)
{
    return ChainBoxOf(chain, a, b, c, box, true);
}

int ChainBoxAdd(const PolylineChain& chain, double a, double b, int c, Box2* box)
{
    return ChainBoxOf(chain, a, b, c, box, false);
}

int ChainFindPoint(const PolylineChain& chain, double a, double b, int c, const Point2& p, double tol, double* t,
                   double* best)
{
    const double ptol = ParamTolerance();
    int found = 0;
    for (int i = 0; i < ChainSegmentCount(chain); ++i) {
        double q = 0.0;
        double d = 0.0;
        if (!BulgeArcLocatePoint(ChainSegment(chain, i), p, tol, &q, &d))
            continue;
        const double g = c + i + q;
        if (g < a - ptol || g > b + ptol)
            continue;
        // Without best the search ends at the first hit in chain order, which need not be the
        // nearest one.
        if (!best) {
            if (t)
                *t = g;
            return 1;
        }
        // The incoming value of best is no limit, because the first hit overwrites it. The strict
        // comparison keeps the earlier of two equally near hits.
        if (!found || d < *best) {
            found = 1;
            *best = d;
            if (t)
                *t = g;
        }
    }
    return found;
}

int ChainClosestPoint(const PolylineChain& chain, double a, double b, int c, const Point2& p, double* t,
                      Point2* nearest)
{
    const double ptol = ParamTolerance();
    int found = 0;
    double bestDistance = 0.0;
    for (int i = 0; i < ChainSegmentCount(chain); ++i) {
        double q = 0.0;
        Point2 projected;
        if (!BulgeArcParamOfPoint(ChainSegment(chain, i), p, &q, &projected))
            continue;
        const double d = i + q;
        // A foot outside the window is dropped rather than moved to the window's end, so the
        // answer can be 0 even for a chain with segments.
        if (d < (a - c) - ptol || d > (b - c) + ptol)
            continue;
        const double dist = Point2Distance(projected, p);
        if (!found || dist < bestDistance) {
            found = 1;
            bestDistance = dist;
            *t = c + d;
            if (nearest)
                *nearest = projected;
        }
    }
    return found;
}

int ChainAxisExtremes(const PolylineChain& chain, double a, double b, int c, int axis, std::vector<CurveExtreme>* list)
{
    const double ptol = ParamTolerance();
    int count = 0;
    for (int i = 0; i < ChainSegmentCount(chain); ++i) {
        const BulgeArc segment = ChainSegment(chain, i);
        double params[2];
        const int n = BulgeArcExtremeParams(segment, axis, params);
        for (int k = 0; k < n; ++k) {
            const double g = c + i + params[k];
            if (g < a - ptol || g > b + ptol)
                continue;
            // An extreme on a joint can turn up as parameter 1 of one segment and 0 of the next,
            // both giving the same g. Looking at the last entry lists it once, also when an
            // earlier chain added that entry to the same list.
            if (!list->empty() && std::fabs(g - list->back().t) <= DistanceTolerance())
                continue;
            const Point2 q = PointOf(segment, params[k]);
            try {
                list->push_back({g, c + i, axis == 0 ? q.x : q.y, 1});
            } catch (const std::bad_alloc&) {
                // Entries added before the failure stay in the list.
                return -1;
            }
            ++count;
        }
    }
    return count;
}

int ChainSubRange(const PolylineChain& chain, double a, double b, int c, PolylineChain* target)
{
    if (chain.count <= 0)
        return 0;
    const double from = std::max(a - c, 0.0);
    const double to = std::min(b - c, static_cast<double>(chain.count - 1));
    if (chain.count - 1 <= from || to <= 0.0)
        return 0;
    const double tol = ParamTolerance();
    // The tolerance avoids sliver segments at both ends. A range 0.5..2.5 gives s = 0, z = 2 and m
    // = 4, for vertices at 0.5, 1, 2 and 2.5; a range 1..2 gives s = z = 1 and m = 2.
    const int s = static_cast<int>(std::trunc(from + tol));
    const int z = static_cast<int>(std::trunc(to - tol));
    const int m = z - s + 2;
    // This clears the target, which must therefore not be the source chain.
    ChainInit(target, m, m);
    BulgeArc part;
    if (s == z) {
        BulgeArcSubArc(ChainSegment(chain, s), from - s, to - s, &part);
        ChainSetSegment(target, 0, part);
        return 1;
    }
    BulgeArcSubArc(ChainSegment(chain, s), from - s, 1.0, &part);
    ChainSetSegment(target, 0, part);
    // Whole segments are copied as vertex and bulge without any arc calculation; vertex z follows
    // as the start of the last part.
    for (int k = s + 1; k <= z - 1; ++k) {
        SetVertex(target, k - s, ChainVertex(chain, k));
        target->vertices[Slot(k - s) + 2] = ChainBulge(chain, k);
    }
    BulgeArcSubArc(ChainSegment(chain, z), 0.0, to - z, &part);
    ChainSetSegment(target, m - 2, part);
    return 1;
}

PolylineChain* ChainAppendPoint(PolylineChain* chain, const Point2& p, double bulge)
{
    if (!ChainGrow(chain, 1))
        return nullptr;
    SetVertex(chain, chain->count, p);
    // The bulge goes to the previous vertex, which owns the segment leading to p. For the first
    // point there is no such segment and the bulge is ignored.
    if (chain->count > 0)
        chain->vertices[Slot(chain->count - 1) + 2] = bulge;
    ++chain->count;
    return chain;
}

PolylineChain* ChainAppendStraight(PolylineChain* chain, const Point2& p) { return ChainAppendPoint(chain, p, 0.0); }

PolylineChain* ChainAppendArc(PolylineChain* chain, const BulgeArc* arc)
{
    if (!arc)
        return chain;
    // The start of the arc is not compared with the chain's last vertex; the segment begins at
    // that vertex whatever the arc says.
    return ChainAppendPoint(chain, BulgeArcEnd(*arc), arc->bulge);
}

PolylineChain* ChainAppendArcFlagged(PolylineChain* chain, const BulgeArc* arc, int flag)
{
    if (flag == 1)
        return ChainAppendArc(chain, arc);
    if (!ChainGrow(chain, 1))
        return nullptr;
    // The new vertex and the bulge before it hold whatever the array held, such as values left by
    // ChainRemoveLast.
    ++chain->count;
    return chain;
}

PolylineChain* ChainAppendArc3P(PolylineChain* chain, const Point2& middle, const Point2& end)
{
    Point2 last;
    if (!ChainLastPoint(chain, &last))
        return nullptr;
    BulgeArc arc;
    BulgeArc3P(last, middle, end, &arc);
    return ChainAppendArc(chain, &arc);
}

PolylineChain* ChainAppendArcCentre(PolylineChain* chain, const Point2& centre, const Point2& end)
{
    Point2 last;
    BulgeArc arc;
    if (!ChainLastPoint(chain, &last) || !BulgeArcCenter3P(last, end, centre, 1, &arc))
        return nullptr;
    return ChainAppendArc(chain, &arc);
}

PolylineChain* ChainAppendTangentArc(PolylineChain* chain, const Point2& end)
{
    BulgeArc lastSegment;
    if (!ChainLastSegment(*chain, &lastSegment))
        return nullptr;
    // Using the end direction of the last segment as start tangent makes the new arc continue
    // without a corner.
    Point2 direction;
    BulgeArcEndDirection(lastSegment, &direction);
    return ChainAppendArcWithTangent(chain, end, direction);
}

PolylineChain* ChainAppendArcWithTangent(PolylineChain* chain, const Point2& end, const Point2& tangent)
{
    Point2 last;
    BulgeArc arc;
    if (!ChainLastPoint(chain, &last) || !BulgeArcStartTangent(last, tangent, end, &arc))
        return nullptr;
    return ChainAppendArc(chain, &arc);
}

PolylineChain* ChainAppendTangentFoot(PolylineChain* chain, const Point2& p)
{
    BulgeArc lastSegment;
    if (!ChainLastSegment(*chain, &lastSegment))
        return nullptr;
    Point2 u;
    BulgeArcEndDirection(lastSegment, &u);
    const Point2 e = BulgeArcEnd(lastSegment);
    const double uu = Vector2Dot(u, u);
    if (uu <= 0.0)
        return nullptr;
    // Dividing by uu makes the length of u irrelevant. With e = (2, 0), u = (2, 0) and p = (5, 3)
    // the factor is 6 / 4 = 1.5 and the foot (5, 0). A negative factor puts the foot behind e.
    return ChainAppendStraight(chain, Point2AddScaled(e, u, Vector2Dot(Point2Subtract(p, e), u) / uu));
}

PolylineChain* ChainAppendJoined(PolylineChain* chain, const Point2& p, const Point2& q, double bulge, double tol)
{
    if (chain->count <= 0)
        return nullptr;
    // A chain of one segment may still be turned round: if the new piece touches its start,
    // reversing makes that vertex the last one, where the tests below can join it.
    if (chain->count == 2) {
        const Point2 first = ChainVertex(*chain, 0);
        if (Point2Distance(first, p) <= tol || Point2Distance(first, q) <= tol) {
            BulgeArc reversed;
            BulgeArcReverse(ChainSegment(*chain, 0), &reversed);
            ChainSetSegment(chain, 0, reversed);
        }
    }
    const Point2 last = ChainVertex(*chain, chain->count - 1);
    if (Point2Distance(last, p) <= tol)
        return ChainAppendPoint(chain, q, bulge);
    // The piece is then travelled from q to p, which puts the arc on the other side of its
    // direction, hence the changed sign.
    if (Point2Distance(last, q) <= tol)
        return ChainAppendPoint(chain, p, -bulge);
    return nullptr;
}

PolylineChain* ChainRemoveLast(PolylineChain* chain)
{
    // The array keeps its size for later appends. Null means that the chain is now empty, not that
    // the call had no effect.
    chain->count = std::max(chain->count - 1, 0);
    return chain->count > 0 ? chain : nullptr;
}

PolylineChain* ChainClose(PolylineChain* chain)
{
    Point2 first;
    if (!ChainFirstPoint(chain, &first))
        return nullptr;
    return ChainAppendStraight(chain, first);
}

} // namespace tarnex::curves
