#include "engine/geometry/contour/contourSplit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/geometry/contour/contourPieces.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

// Hands the arc piece from a to b to the sink unless its sweep is not above 1e-6 degrees, or above
// most: a piece of an arc never sweeps more than the arc, and one that would (between two points at
// one place, or in the wrong order by a rounding) runs the long way round the circle.
template <class Sink>
void arcPiece(Sink& sink, const Dpoint2& c, double r, int sense, const Dpoint2& a, const Dpoint2& b,
              double most = 360.0)
{
    profileEntity e = contourArcBetween(c, r, sense, a, b);
    if (std::fabs(e.sweep()) > 1e-6 && std::fabs(e.sweep()) <= most) sink(e);
}

// The pieces of the entity between the n points (sorted along it), each handed to the sink in
// turn; false where the entity is left whole before any piece is made.
template <class Sink> bool splitEntityInto(const profileEntity& e, const Dpoint2* p, int n, Sink&& sink)
{
    if (!p || n <= 0) return false;
    if (e.kind != entityLine && e.kind != entityCircle && e.kind != entityArc) return false;
    Dpoint2 s = geomEntityStart(e), t = geomEntityEnd(e);
    // A point the tolerances let lie on an arc just before its start or past its end splits
    // nothing there, as a point at that end does: the piece up to it would otherwise run the long
    // way round the circle.
    bool beforeStart = false, pastEnd = false;
    if (e.kind == entityArc) {
        const contourSortState along = contourSortStateOf(e);
        beforeStart = contourPointBeyondArc(along, p[0]) < 0;
        pastEnd = contourPointBeyondArc(along, p[n - 1]) > 0;
    }
    if (n == 1 && e.kind != entityCircle &&
        (beforeStart || pastEnd || contourPointsEqual(p[0], s) || contourPointsEqual(p[0], t)))
        return false;
    if (n == 2 && e.kind == entityArc &&
        ((contourPointsEqual(p[0], s) && contourPointsEqual(p[1], t)) ||
         (contourPointsEqual(p[0], t) && contourPointsEqual(p[1], s))))
        return false;
    if (e.kind == entityCircle) {
        if (n < 2) return true;
        for (int i = 0; i < n; ++i) arcPiece(sink, e.centre(), e.radius(), 1, p[i], p[(i + 1) % n]);
        return true;
    }
    int sense = e.kind == entityArc && e.sweep() < 0.0 ? -1 : 1;
    for (int i = 0; i <= n; ++i) {
        if (i == 0 && (beforeStart || contourPointsEqual(s, p[0]))) continue;
        if (i == n && (pastEnd || contourPointsEqual(t, p[n - 1]))) continue;
        Dpoint2 a = i == 0 ? s : p[i - 1];
        Dpoint2 b = i == n ? t : p[i];
        if (e.kind == entityLine) {
            if (geomDistance(a, b) > 1e-6) sink(contourLine(a, b));
        } else {
            arcPiece(sink, e.centre(), e.radius(), sense, a, b, std::fabs(e.sweep()) + 1e-6);
        }
    }
    return true;
}

bool boxesMeet(const geomBox& a, const geomBox& b) { return geomBoxContainmentFine(a, b) != boxApart; }

bool listed(const std::vector<Dpoint2>& points, const Dpoint2& p)
{
    for (const Dpoint2& q : points)
        if (contourPointsEqual(q, p)) return true;
    return false;
}

// Where two entities cross, as geomIntersectEntities finds it: none, one or two points.
struct entityCrossings {
    int n = 0;
    Dpoint2 x[2];
};

entityCrossings crossingsOf(const profileEntity& s, const profileEntity& t)
{
    entityCrossings found;
    found.n = geomIntersectEntities(s, t, nullptr, found.x);
    if (found.n < 0 || found.n > 2) found.n = 0;
    return found;
}

// Adds to s's points where t meets it (found, the crossings of s and t), or the ends of the
// stretch they share; the number added.
int gatherFound(const profileEntity& s, const profileEntity& t, const entityCrossings& found,
                std::vector<Dpoint2>& points, int& overlap, std::vector<Dpoint2>* all = nullptr)
{
    int added = 0;
    auto add = [&](const Dpoint2& p) {
        if (listed(points, p)) return;
        points.push_back(p);
        if (all) all->push_back(p);
        ++added;
    };
    const int n = found.n;
    const Dpoint2* x = found.x;
    for (int i = 0; i < n; ++i)
        if (contourPointOnEntity(s, x[i])) add(x[i]);
    if (n == 0) {
        Dpoint2 stretch[2];
        if (contourEntityOverlap(s, t, stretch)) {
            overlap = 1;
            add(stretch[0]);
            add(stretch[1]);
        }
    }
    return added;
}

int gatherPoints(const profileEntity& s, const profileEntity& t, std::vector<Dpoint2>& points, int& overlap,
                 std::vector<Dpoint2>* all = nullptr)
{
    return gatherFound(s, t, crossingsOf(s, t), points, overlap, all);
}

// The work lists of the splits, kept from call to call on each thread: a boolean makes
// two splits and the sweep test thousands of booleans, each of which would make its lists again.
struct splitScratch {
    std::vector<geomBox> boxesA, boxesB, reachA, reachB;
    std::vector<Dpoint2> points, all, allB;
    std::vector<std::size_t> ends, endsB;
    std::vector<entityCrossings> crossings;
    std::vector<std::uint8_t> known;
    std::vector<std::pair<const profileEntity*, geomBox>> entitiesB;
    // The nodes split by a walk, each with the number of its pieces.
    std::vector<std::pair<contourNode*, int>> split;
};

splitScratch& scratchOfThisThread()
{
    thread_local splitScratch scratch;
    scratch.boxesA.clear();
    scratch.boxesB.clear();
    scratch.reachA.clear();
    scratch.reachB.clear();
    scratch.points.clear();
    scratch.all.clear();
    scratch.ends.clear();
    scratch.allB.clear();
    scratch.endsB.clear();
    scratch.entitiesB.clear();
    scratch.split.clear();
    return scratch;
}

// Splits the node's entity at the points (sorted along it) into the walk's pieces, noting the
// node when it gave any.
void splitAfterWalk(contourNode* node, const Dpoint2* points, int n, contourList& pieces,
                    std::vector<std::pair<contourNode*, int>>& split)
{
    const int before = pieces.count();
    contourSplitEntity(*node->entity(), points, n, pieces);
    if (pieces.count() > before) split.emplace_back(node, pieces.count() - before);
}

// Puts each split node's pieces (in the walk's order) in its place: the nodes move, no record
// is copied.
void replaceSplit(contourList& a, contourList& pieces, const std::vector<std::pair<contourNode*, int>>& split)
{
    for (const auto& [node, count] : split) {
        for (int k = 0; k < count; ++k) a.insertBefore(node, pieces.unlink(pieces.head()));
        a.remove(node);
    }
}

} // namespace

int contourSplitEntity(const profileEntity& e, const Dpoint2* p, int n, contourList& out)
{
    if (!splitEntityInto(e, p, n, [&](const profileEntity& piece) { out.appendCopy(piece); })) return 0;
    return out.empty() ? 0 : 1;
}

int contourEntityOverlap(const profileEntity& a, const profileEntity& b, Dpoint2 out[2])
{
    auto round = [](const profileEntity& e) { return e.kind == entityCircle || e.kind == entityArc; };
    if (a.kind != b.kind && (a.kind == entityLine || b.kind == entityLine)) return 0;
    Dpoint2 stretch[2];
    int found = geomOverlapNone;
    if (a.kind == entityLine && b.kind == entityLine) {
        Dpoint2 a1 = a.lineStart(), a2 = a.lineEnd(), b1 = b.lineStart(), b2 = b.lineEnd();
        if (!geomPointsCollinear(a1, a2, b1) || !geomPointsCollinear(a1, a2, b2)) return 0;
        found = geomSegmentOverlap(a1, a2, b1, b2, stretch);
    } else if (round(a) && round(b)) {
        if (std::fabs(a.radius() - b.radius()) > 1e-6 || !contourPointsEqual(a.centre(), b.centre())) return 0;
        auto asArc = [](const profileEntity& e) {
            return e.kind == entityCircle ? geomArc{e.centre(), e.radius(), 0.0, 360.0} : geomArcOf(e);
        };
        found = geomArcArcOverlap(asArc(a), asArc(b), stretch);
    } else {
        return 0;
    }
    if (found != geomOverlapFound || contourPointsEqual(stretch[0], stretch[1])) return 0;
    out[0] = stretch[0];
    out[1] = stretch[1];
    return 1;
}

int contourSplitAtCrossings(contourList& a, const contourList& b, int& overlap)
{
    geomBox boxA, boxB;
    if (a.empty() || b.empty()) return 0;
    contourExtents(a, boxA);
    contourExtents(b, boxB);
    if (!boxesMeet(boxA, boxB)) return 0;
    splitScratch& scratch = scratchOfThisThread();
    contourList pieces;
    int counter = 0;
    std::vector<Dpoint2>& points = scratch.points;
    // B's entities and their boxes, taken at the first entity of A that meets B's box rather than
    // again for every one.
    std::vector<std::pair<const profileEntity*, geomBox>>& entitiesB = scratch.entitiesB;
    bool listedB = false;
    // The walk ends at the first node without a record.
    for (contourNode* node = a.head(); node && node->entity(); node = node->next()) {
        const profileEntity* s = node->entity();
        geomBox boxS = geomEntityBox(*s);
        if (!boxesMeet(boxS, boxB)) continue;
        if (!listedB) {
            entitiesB.reserve(static_cast<std::size_t>(b.count()));
            contourWalker walkB(b);
            while (const profileEntity* t = walkB.next()) entitiesB.emplace_back(t, geomEntityBox(*t));
            listedB = true;
        }
        points.clear();
        for (const auto& [t, boxT] : entitiesB)
            if (boxesMeet(boxT, boxS)) counter += gatherPoints(*s, *t, points, overlap);
        if (points.empty()) continue;
        int n = static_cast<int>(points.size());
        if (n >= 2) contourSortPointsAlongEntity(*s, points.data(), n);
        splitAfterWalk(node, points.data(), n, pieces, scratch.split);
    }
    replaceSplit(a, pieces, scratch.split);
    return counter;
}

namespace {

// The crossings of A's and B's entities of different kinds, kept from A's split for B's: the
// kernels take such a pair in the order of its kinds, so it crosses at the same points whichever
// contour's split asks. A pair of one kind is taken in the order asked, and found again.
class crossingMemo {
public:
    // Pairs beyond this many are found again (the table would outgrow what it spares).
    static constexpr std::size_t mostPairs = std::size_t{1} << 16;

    // bTwinsA: B holds A's records, so that the pair of A's entity i and B's entity j is that of
    // A's entity j and B's entity i, taken the other way round.
    crossingMemo(splitScratch& scratch, const contourList& a, const contourList& b, bool bTwinsA)
        : countB(static_cast<std::size_t>(b.count())), twins(bTwinsA)
    {
        const std::size_t pairs = static_cast<std::size_t>(a.count()) * countB;
        if (pairs > mostPairs) return;
        if (scratch.crossings.size() < pairs) scratch.crossings.resize(pairs);
        scratch.known.assign(pairs, 0);
        found = scratch.crossings.data();
        known = scratch.known.data();
    }

    bool usable() const { return found != nullptr; }

    // The crossings of A's entity atA and B's entity atB, found once.
    const entityCrossings& of(std::size_t atA, std::size_t atB, const profileEntity& s, const profileEntity& t) const
    {
        const std::size_t at = atA * countB + atB;
        if (!known[at]) {
            const std::size_t mirror = atB * countB + atA;
            found[at] = twins && known[mirror] ? found[mirror] : crossingsOf(s, t);
            known[at] = 1;
        }
        return found[at];
    }

private:
    std::size_t countB;
    bool twins;
    entityCrossings* found = nullptr;
    std::uint8_t* known = nullptr;
};

// The memo a split's search reads: sFromB when the entities split are B's and the search's A's.
struct memoUse {
    const crossingMemo* memo = nullptr;
    bool sFromB = false;
    std::size_t atS = 0;
};

// B made ready for the splits: its box and each entity's reach (its box, taken by the caller in
// boxesB, or the whole plane where it is unbounded), taken once for all the entities of A, so
// that the loop over B compares reals alone (as the inside test's loops do).
struct crossingSearch {
    crossingSearch(const contourList& listB, const geomBox& boxOfB, const std::vector<geomBox>& boxesB,
                   std::vector<geomBox>& reachesB)
        : b(listB), boxB(boxOfB), reachB(reachesB)
    {
        // An unbounded entity's reach is the whole plane, which no box lies apart from.
        constexpr double everywhere = std::numeric_limits<double>::infinity();
        std::size_t k = 0;
        for (const contourNode* t = b.head(); t; t = t->next(), ++k) {
            if (t->entity()->unbounded == 0) {
                reachesB.push_back(boxesB[k]);
            } else {
                reachesB.push_back({-everywhere, -everywhere, everywhere, everywhere});
                spanUsable = false;
            }
        }
        if (!boxesB.empty()) span = boxesB.front();
        for (const geomBox& t : boxesB) {
            // A box with a coordinate not a number is apart from none, and so is no span of it.
            if (std::isnan(t.xmin) || std::isnan(t.ymin) || std::isnan(t.xmax) || std::isnan(t.ymax))
                spanUsable = false;
            span.xmin = std::min(span.xmin, t.xmin);
            span.ymin = std::min(span.ymin, t.ymin);
            span.xmax = std::max(span.xmax, t.xmax);
            span.ymax = std::max(span.ymax, t.ymax);
        }
    }

    static bool apart(const geomBox& p, const geomBox& q)
    {
        return p.xmin > q.xmax + clearBoxes || q.xmin > p.xmax + clearBoxes || p.ymin > q.ymax + clearBoxes ||
               q.ymin > p.ymax + clearBoxes;
    }

    // The points where B meets s (whose box is boxS) in points, sorted along s and without s's own
    // end points; the number gathered.
    int pointsOn(const profileEntity& s, const geomBox& boxS, std::vector<Dpoint2>& points, int& overlap,
                 const memoUse& use = {}) const
    {
        points.clear();
        int counter = 0;
        auto gather = [&](const profileEntity& t, std::size_t k) {
            if (use.memo && s.kind != t.kind) {
                const entityCrossings& found =
                    use.sFromB ? use.memo->of(k, use.atS, t, s) : use.memo->of(use.atS, k, s, t);
                return gatherFound(s, t, found, points, overlap);
            }
            return gatherPoints(s, t, points, overlap);
        };
        if (s.unbounded == 0) {
            // Clear of the span of all of B's boxes, it is clear of each of them.
            if (spanUsable && apart(boxS, span)) return 0;
            std::size_t k = 0;
            for (const contourNode* t = b.head(); t; t = t->next(), ++k)
                if (!apart(boxS, reachB[k])) counter += gather(*t->entity(), k);
        } else {
            std::size_t k = 0;
            for (const contourNode* t = b.head(); t; t = t->next(), ++k) counter += gather(*t->entity(), k);
        }
        // Most entities meet nothing: their own ends are not taken.
        if (points.empty()) return counter;
        if (points.size() >= 2) contourSortPointsAlongEntity(s, points.data(), static_cast<int>(points.size()));
        if (s.kind != entityCircle) {
            Dpoint2 start = geomEntityStart(s), end = geomEntityEnd(s);
            std::erase_if(points,
                          [&](const Dpoint2& p) { return contourPointsEqual(p, start) || contourPointsEqual(p, end); });
        }
        return counter;
    }

    // A pair of bounded entities whose boxes lie apart by more than clearBoxes meets nowhere and
    // shares no stretch: every crossing and stretch found lies on both within tolerances a
    // thousandth of that.
    static constexpr double clearBoxes = 1e-2;

    const contourList& b;
    geomBox boxB, span;
    // Each entity's box, or the whole plane for an unbounded one.
    const std::vector<geomBox>& reachB;
    // Every entity of B bounded and every box a number.
    bool spanUsable = true;
};

// A's boxes (each entity's, taken once with the contour's own) in the scratch and B's search;
// nothing when either contour is empty or their boxes lie apart.
std::optional<crossingSearch> searchFor(const contourList& a, const contourList& b, splitScratch& scratch,
                                        geomBox* boxOfA = nullptr, const contourBoxes* boxesA = nullptr)
{
    if (a.empty() || b.empty()) return std::nullopt;
    geomBox boxA, boxB;
    if (boxesA) boxA = boxesA->box;
    else contourExtents(a, boxA, scratch.boxesA);
    contourExtents(b, boxB, scratch.boxesB);
    std::optional<crossingSearch> search(std::in_place, b, boxB, scratch.boxesB, scratch.reachB);
    if (!boxesMeet(boxA, search->boxB)) return std::nullopt;
    if (boxOfA) *boxOfA = boxA;
    return search;
}

// Splits the node's entity where the search finds B meeting it, its pieces put in its place.
int splitNodeInPlace(contourList& a, contourNode* node, const geomBox& box, const crossingSearch& search,
                     std::vector<Dpoint2>& points, int& overlap)
{
    const profileEntity& s = *node->entity();
    const int counter = search.pointsOn(s, box, points, overlap);
    contourList temporary;
    if (!points.empty() && contourSplitEntity(s, points.data(), static_cast<int>(points.size()), temporary)) {
        while (temporary.head()) a.insertBefore(node, temporary.unlink(temporary.head()));
        a.remove(node);
    }
    return counter;
}

// The in-place split of A (whose entities' boxes are boxesA) at the search's contour.
int splitInPlace(contourList& a, const std::vector<geomBox>& boxesA, const crossingSearch& search,
                 std::vector<Dpoint2>& points, int& overlap)
{
    int counter = 0;
    contourNode* node = a.head();
    // The nodes of A are visited in their first order: the pieces of a split one go in before it.
    for (std::size_t at = 0; node; ++at) {
        contourNode* following = node->next();
        counter += splitNodeInPlace(a, node, boxesA[at], search, points, overlap);
        node = following;
    }
    return counter;
}

// The points of A's split at the search's contour, for every entity in turn, in all (entity k's
// run ending at ends[k]); the number gathered. The memo's pairs are taken with A as the memo's B
// where aIsB.
int gatherSplit(const contourList& a, const std::vector<geomBox>& boxesA, const crossingSearch& search, int& overlap,
                std::vector<Dpoint2>& points, std::vector<Dpoint2>& all, std::vector<std::size_t>& ends,
                const crossingMemo* memo = nullptr, bool aIsB = false)
{
    int counter = 0;
    points.clear();
    all.clear();
    ends.clear();
    std::size_t at = 0;
    for (const contourNode* n = a.head(); n; n = n->next(), ++at) {
        counter += search.pointsOn(*n->entity(), boxesA[at], points, overlap, {memo, aIsB, at});
        all.insert(all.end(), points.begin(), points.end());
        ends.push_back(all.size());
    }
    return counter;
}

// A's copy split at the gathered points into out; with a rule, only the pieces it keeps (of A
// where fromA) go in, and the return is whether it dropped one.
bool buildSplit(const contourList& a, const std::vector<Dpoint2>& all, const std::vector<std::size_t>& ends,
                contourList& out, contourPieceRule* rule = nullptr, bool fromA = true)
{
    contourList copy;
    std::size_t from = 0, at = 0;
    bool dropped = false;
    for (const contourNode* n = a.head(); n; n = n->next(), ++at) {
        const profileEntity& s = *n->entity();
        const int count = static_cast<int>(ends[at] - from);
        // The pieces go straight to the copy; an entity that gives none is copied whole.
        // A piece the rule drops is never put in a node.
        int made = 0;
        auto take = [&](const profileEntity& piece) {
            ++made;
            if (!rule || rule->keeps(piece, fromA)) copy.appendCopy(piece);
            else dropped = true;
        };
        if (count > 0) splitEntityInto(s, all.data() + from, count, take);
        if (made == 0) take(s);
        from = ends[at];
    }
    out = std::move(copy);
    return dropped;
}

// The points of A's split copy at the search's contour, gathered for every entity before any
// record is copied (most calls that fail find too few, and then nothing is copied); out receives
// the copy when there are at least `least`. The number of points gathered. The memo's pairs are
// taken with A as the memo's B where aIsB.
int splitCopy(const contourList& a, const std::vector<geomBox>& boxesA, const crossingSearch& search, int& overlap,
              int least, contourList& out, splitScratch& scratch, const crossingMemo* memo = nullptr, bool aIsB = false)
{
    const int counter = gatherSplit(a, boxesA, search, overlap, scratch.points, scratch.all, scratch.ends, memo, aIsB);
    if (counter < least) return counter;
    buildSplit(a, scratch.all, scratch.ends, out);
    return counter;
}

} // namespace

int contourSplitAtCrossingsInPlace(contourList& a, const contourList& b, int& overlap)
{
    splitScratch& scratch = scratchOfThisThread();
    const std::optional<crossingSearch> search = searchFor(a, b, scratch);
    if (!search) return 0;
    return splitInPlace(a, scratch.boxesA, *search, scratch.points, overlap);
}

int contourSplitCopyAtCrossings(const contourList& a, const contourList& b, int& overlap, int least, contourList& out)
{
    splitScratch& scratch = scratchOfThisThread();
    const std::optional<crossingSearch> search = searchFor(a, b, scratch);
    if (!search) return 0;
    return splitCopy(a, scratch.boxesA, *search, overlap, least, out, scratch);
}

contourBoxes::contourBoxes(const contourList& contour) { contourExtents(contour, box, boxes); }

namespace {

// What both split copies of a pair start from: B's search, A's box and boxes, whether B holds A's
// records, and the table of the crossings found.
struct pairStart {
    splitScratch& scratch;
    crossingSearch search;
    geomBox boxA;
    const std::vector<geomBox>& boxesOfA;
    bool twins;
    crossingMemo memo;
    const crossingMemo* known() const { return memo.usable() ? &memo : nullptr; }
};

// Nothing when the contours' boxes give no search.
std::optional<pairStart> startPair(const contourList& a, const contourList& b, const contourBoxes* boxesA)
{
    splitScratch& scratch = scratchOfThisThread();
    geomBox boxA;
    std::optional<crossingSearch> search = searchFor(a, b, scratch, &boxA, boxesA);
    if (!search) return std::nullopt;
    const bool twins = contourSameRecords(a, b) != 0;
    return pairStart{scratch, std::move(*search),
                     boxA,    boxesA ? boxesA->boxes : scratch.boxesA,
                     twins,   crossingMemo(scratch, a, b, twins)};
}

} // namespace

int contourSplitEachAtCrossings(const contourList& a, const contourList& b, int& overlap, int least, contourList& outA,
                                contourList& outB, const contourBoxes* boxesA)
{
    const std::optional<pairStart> start = startPair(a, b, boxesA);
    if (!start) return 0;
    const auto& [scratch, search, boxA, boxesOfA, twins, memo] = *start;
    const crossingMemo* kept = start->known();
    const int counter = splitCopy(a, boxesOfA, search, overlap, least, outA, scratch, kept);
    if (counter < least) return counter;
    // B of A's records is split at A as A was at B, with the same boxes, pairs and points, so its
    // split copy is a copy of A's.
    if (twins) {
        outB = outA.copy();
        return counter;
    }
    // The boxes of both contours taken for A's split serve B's, each the other way round. B's
    // copy is made split, as its in-place split would leave it, without copying the entities
    // that are then replaced by their pieces.
    const crossingSearch searchA(a, boxA, boxesOfA, scratch.reachA);
    if (boxesMeet(search.boxB, boxA)) splitCopy(b, scratch.boxesB, searchA, overlap, 0, outB, scratch, kept, true);
    else outB = b.copy();
    return counter;
}

int contourSplitEachKeeping(const contourList& a, const contourList& b, int& overlap, int least, contourList& outA,
                            contourList& outB, contourPieceRule& rule, bool& kept, const contourBoxes* boxesA)
{
    kept = false;
    const std::optional<pairStart> start = startPair(a, b, boxesA);
    if (!start) return 0;
    const auto& [scratch, search, boxA, boxesOfA, twins, memo] = *start;
    const crossingMemo* known = start->known();
    const int counter =
        gatherSplit(a, boxesOfA, search, overlap, scratch.points, scratch.all, scratch.ends, known, false);
    if (counter < least) return counter;
    if (twins && !overlap && rule.byTwins()) {
        // B's split would gather the same points and make the same pieces: each piece is made
        // once, and goes in each copy that keeps it.
        kept = true;
        bool dropped = false;
        auto take = [&](const profileEntity& piece) {
            bool inA = false, inB = false;
            rule.keepsTwins(piece, inA, inB);
            if (inA) outA.appendCopy(piece);
            else dropped = true;
            if (inB) outB.appendCopy(piece);
        };
        std::size_t from = 0, at = 0;
        for (const contourNode* n = a.head(); n; n = n->next(), ++at) {
            bool made = false;
            auto counted = [&](const profileEntity& piece) {
                made = true;
                take(piece);
            };
            if (scratch.ends[at] > from)
                splitEntityInto(*n->entity(), scratch.all.data() + from, static_cast<int>(scratch.ends[at] - from),
                                counted);
            if (!made) take(*n->entity());
            from = scratch.ends[at];
        }
        rule.droppedA(dropped);
        return counter;
    }
    if (twins) {
        buildSplit(a, scratch.all, scratch.ends, outA);
        outB = outA.copy();
        return counter;
    }
    // B's points, as its split copy would gather them.
    const crossingSearch searchA(a, boxA, boxesOfA, scratch.reachA);
    if (!boxesMeet(search.boxB, boxA)) {
        buildSplit(a, scratch.all, scratch.ends, outA);
        outB = b.copy();
        return counter;
    }
    gatherSplit(b, scratch.boxesB, searchA, overlap, scratch.points, scratch.allB, scratch.endsB, known, true);
    if (overlap) {
        // Shared stretches are matched between the whole copies first.
        buildSplit(a, scratch.all, scratch.ends, outA);
        buildSplit(b, scratch.allB, scratch.endsB, outB);
        return counter;
    }
    kept = true;
    const std::size_t piecesA = static_cast<std::size_t>(a.count()) + scratch.all.size();
    const std::size_t piecesB = static_cast<std::size_t>(b.count()) + scratch.allB.size();
    if (rule.bFirst(piecesA, piecesB)) {
        rule.droppedB(buildSplit(b, scratch.allB, scratch.endsB, outB, &rule, false));
        if (!rule.goOn(outA, outB, false)) return counter;
        rule.droppedA(buildSplit(a, scratch.all, scratch.ends, outA, &rule, true));
    } else {
        rule.droppedA(buildSplit(a, scratch.all, scratch.ends, outA, &rule, true));
        if (!rule.goOn(outA, outB, true)) return counter;
        rule.droppedB(buildSplit(b, scratch.allB, scratch.endsB, outB, &rule, false));
    }
    return counter;
}

int contourCrossingCount(const contourList& a, const contourList& b, const contourBoxes* boxesA)
{
    splitScratch& scratch = scratchOfThisThread();
    const std::optional<crossingSearch> search = searchFor(a, b, scratch, nullptr, boxesA);
    if (!search) return 0;
    int overlap = 0;
    contourList never;
    return splitCopy(a, boxesA ? boxesA->boxes : scratch.boxesA, *search, overlap, std::numeric_limits<int>::max(),
                     never, scratch);
}

int contourSplitWithCutter(contourList& a, const profileEntity& cutter, contourList& pieces, int& overlap)
{
    splitScratch& scratch = scratchOfThisThread();
    std::vector<Dpoint2>&all = scratch.all, &points = scratch.points;
    contourList split;
    int gathered = 0;
    a.rewind();
    // The walk ends at the first node without a record, as the list's own cursor does.
    for (contourNode* node = a.head(); node && node->entity(); node = node->next()) {
        const profileEntity* s = node->entity();
        points.clear();
        gathered += gatherPoints(*s, cutter, points, overlap, &all);
        if (points.empty()) continue;
        int n = static_cast<int>(points.size());
        if (n >= 2) contourSortPointsAlongEntity(*s, points.data(), n);
        splitAfterWalk(node, points.data(), n, split, scratch.split);
    }
    a.rewind();
    if (gathered == 0) return 0;
    replaceSplit(a, split, scratch.split);
    int n = static_cast<int>(all.size());
    if (n > 1) contourSortPointsAlongEntity(cutter, all.data(), n);
    contourSplitEntity(cutter, all.data(), n, pieces);
    return gathered;
}

} // namespace zorafit
