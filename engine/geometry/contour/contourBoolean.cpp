#include "engine/geometry/contour/contourBoolean.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/geometry/contour/contourContain.h"
#include "engine/geometry/contour/contourShape.h"
#include "engine/geometry/contour/contourSplit.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/profileTransform.h"

namespace zorafit {

namespace {

enum class keep { inside, outside, all };

// The split copies of A and B and the B entities that A had in common with them.
struct prepared {
    contourList a;
    contourList b;
    std::vector<const profileEntity*> matches;
    bool droppedFromA = false;
    // B holds A's records, so its split copy is a copy of A's.
    bool twins = false;
};

// The rules of one operation, applied to the pieces as the split copies are made: each contour's
// pieces are kept or dropped by its rule against the other, unsplit contour, as filter does.
class operationRule final : public contourPieceRule {
public:
    operationRule(const contourList& listA, const contourList& listB, keep keepA, keep keepB, bool keptANeeded,
                  const contourInsideTest* testA, const contourInsideTest* testB)
        : a(listA), b(listB), ruleA(keepA), ruleB(keepB), needKeptA(keptANeeded), insideA(testA), insideB(testB)
    {}

    bool bFirst(std::size_t piecesA, std::size_t piecesB) override
    {
        return ruleA != keep::all &&
               static_cast<long long>(piecesB) * a.count() < static_cast<long long>(piecesA) * b.count();
    }
    bool keeps(const profileEntity& piece, bool fromA) override
    {
        const keep rule = fromA ? ruleA : ruleB;
        if (rule == keep::all) return true;
        // A's pieces are tested against B and B's against A.
        const contourInsideTest*& ready = fromA ? insideB : insideA;
        if (!ready) ready = &(fromA ? madeB : madeA).emplace(fromA ? b : a);
        return (ready->entityInside(piece) != 0) == (rule == keep::inside);
    }
    bool byTwins() override { return ruleA != keep::all && ruleB != keep::all; }
    void keepsTwins(const profileEntity& piece, bool& inA, bool& inB) override
    {
        // A's piece lies inside B as its twin, B's piece in its place, lies inside A.
        if (!insideB) insideB = &madeB.emplace(b);
        const bool inside = insideB->entityInside(piece) != 0;
        inA = inside == (ruleA == keep::inside);
        inB = inside == (ruleB == keep::inside);
    }
    void droppedA(bool dropped) override { droppedFromA = dropped; }
    void droppedB(bool) override {}
    bool goOn(const contourList& outA, const contourList& outB, bool firstA) override
    {
        return firstA ? keptA(outA) : keptB(outB);
    }
    // Whether each copy leaves the operation going on, as filterA and filterB of keepAndTrace
    // answer with no shared pieces.
    bool keptA(const contourList& outA) const
    {
        if (ruleA == keep::all) return true;
        return !(needKeptA && outA.empty()) && droppedFromA;
    }
    static bool keptB(const contourList& outB) { return !outB.empty(); }

private:
    const contourList& a;
    const contourList& b;
    keep ruleA, ruleB;
    bool needKeptA;
    const contourInsideTest* insideA;
    const contourInsideTest* insideB;
    std::optional<contourInsideTest> madeA, madeB;
    bool droppedFromA = false;
};

// 1 when the pieces were made and kept by the rule, 0 when they were made whole, -1 when the
// operation ends before tracing.
int prepare(const contourList& a, const contourList& b, prepared& p, const contourBoxes* boxesA, operationRule& rule)
{
    if (a.empty() || b.empty()) return -1;
    // Neither contour is copied unless A meets B in two points or more.
    int overlap = 0;
    bool kept = false;
    if (contourSplitEachKeeping(a, b, overlap, 2, p.a, p.b, rule, kept, boxesA) < 2) return -1;
    if (kept) return rule.keptA(p.a) && rule.keptB(p.b) ? 1 : -1;
    p.twins = contourSameRecords(a, b) != 0;
    if (overlap) {
        int matched = 0;
        contourRemoveCoincident(p.a, p.b, p.matches, matched);
    }
    return 0;
}

// Keeps the pieces lying inside (or outside) the other, unsplit contour; 1 when one was dropped.
// ready is the other contour's inside test where the caller has one.
bool filter(contourList& pieces, const contourList& other, keep rule, const std::vector<const profileEntity*>* kept,
            const contourInsideTest* ready = nullptr)
{
    bool dropped = false;
    // Every piece is tested against the same contour: its ends and boxes are taken once, at the
    // first piece that is tested.
    std::optional<contourInsideTest> made;
    for (contourNode* n = pieces.head(); n;) {
        contourNode* following = n->next();
        bool keepIt = rule == keep::all;
        if (kept && std::find(kept->begin(), kept->end(), n->entity()) != kept->end()) {
            keepIt = rule != keep::all;
        } else if (rule != keep::all) {
            if (!ready) ready = &made.emplace(other);
            keepIt = (ready->entityInside(*n->entity()) != 0) == (rule == keep::inside);
        }
        if (!keepIt) {
            pieces.remove(n);
            dropped = true;
        }
        n = following;
    }
    return dropped;
}

// Both filters of twins that share no piece: each piece of B lies inside A as its twin, A's piece
// in its place, lies inside B, so each pair is tested once. The test is B's, or A's (the same).
void filterTwins(prepared& p, const contourList& b, keep ruleA, keep ruleB, const contourInsideTest* ready)
{
    std::optional<contourInsideTest> made;
    if (!ready) ready = &made.emplace(b);
    contourNode* twin = p.b.head();
    for (contourNode* n = p.a.head(); n && twin;) {
        contourNode* following = n->next();
        contourNode* twinFollowing = twin->next();
        const bool inside = ready->entityInside(*n->entity()) != 0;
        if (inside != (ruleA == keep::inside)) {
            p.a.remove(n);
            p.droppedFromA = true;
        }
        if (inside != (ruleB == keep::inside)) p.b.remove(twin);
        n = following;
        twin = twinFollowing;
    }
}

// The start (or end) points of a list's lines and arcs, taken once and sorted by x, for the
// tracing's searches: each finds the first node of the list, in its order and among those not yet
// taken, whose point equals the one asked, as findByStart and findByEnd do, without taking every
// node's point again at every search.
class endPoints {
public:
    // A short list, or one searched only a few times (most tracing follows the lists' own
    // order), is searched in place: sorting it would cost more than the searches spare. The
    // points are taken from the nodes still in the list at the search that sorts them.
    static constexpr int fewNodes = 32, fewSearches = 3;

    endPoints(const contourList& list, bool starts) : list_(list), starts_(starts) {}

    // The node leaves the list.
    void take(const contourNode* node)
    {
        if (!sorted_) return;
        auto at = std::lower_bound(nodes_.begin(), nodes_.end(), node, [](const auto& u, const contourNode* v) {
            return std::less<const contourNode*>()(u.first, v);
        });
        if (at != nodes_.end() && at->first == node) taken_[static_cast<std::size_t>(at->second)] = 1;
    }

    contourNode* find(const Dpoint2& q)
    {
        if (!sorted_ && (list_.count() <= fewNodes || ++searches_ <= fewSearches)) {
            contourNode* node = nullptr;
            return (starts_ ? list_.findByStart(q, node) : list_.findByEnd(q, node)) < 0 ? nullptr : node;
        }
        if (!sorted_) sort();
        // The difference from q's x rounds in the order of x, so the points within the tolerance
        // of it in x form one run of the sorted list.
        auto from =
            std::partition_point(points_.begin(), points_.end(), [&](const point& u) { return u.at.x - q.x < -1e-6; });
        int best = -1;
        for (auto u = from; u != points_.end() && u->at.x - q.x <= 1e-6; ++u)
            if ((best < 0 || u->position < best) && !taken_[static_cast<std::size_t>(u->position)] &&
                contourPointsEqual(u->at, q))
                best = u->position;
        return best < 0 ? nullptr : byPosition_[static_cast<std::size_t>(best)];
    }

private:
    void sort()
    {
        sorted_ = true;
        const contourList& list = list_;
        const bool starts = starts_;
        const std::size_t n = static_cast<std::size_t>(list.count());
        nodes_.reserve(n);
        byPosition_.reserve(n);
        points_.reserve(n);
        int position = 0;
        for (contourNode* node = list.head(); node; node = node->next(), ++position) {
            nodes_.push_back({node, position});
            byPosition_.push_back(node);
            const profileEntity* e = node->entity();
            if (!e || (e->kind != entityLine && e->kind != entityArc)) continue;
            const Dpoint2 p = starts ? geomEntityStart(*e) : geomEntityEnd(*e);
            // A point whose x is not a number equals none.
            if (!std::isnan(p.x)) points_.push_back({p, position});
        }
        std::sort(points_.begin(), points_.end(), [](const point& u, const point& v) {
            return u.at.x < v.at.x || (u.at.x == v.at.x && u.position < v.position);
        });
        taken_.assign(nodes_.size(), 0);
        std::sort(nodes_.begin(), nodes_.end(),
                  [](const auto& u, const auto& v) { return std::less<const contourNode*>()(u.first, v.first); });
    }

    struct point {
        Dpoint2 at;
        int position;
    };
    const contourList& list_;
    bool starts_;
    bool sorted_ = false;
    int searches_ = 0;
    std::vector<point> points_;
    // Every node with its position, by address.
    std::vector<std::pair<const contourNode*, int>> nodes_;
    std::vector<contourNode*> byPosition_;
    std::vector<std::uint8_t> taken_;
};

// Chains the kept pieces of A and B (B forwards, or backwards with every piece reversed) into
// regions; the number closed.
int trace(contourList& a, contourList& b, bool backwards, std::vector<contourList>& regions)
{
    const int nA = a.count(), nB = b.count();
    int count = 0, takenA = 0, takenB = 0;
    auto region = [&]() -> contourList& {
        while (regions.size() <= static_cast<std::size_t>(count)) regions.emplace_back();
        return regions[static_cast<std::size_t>(count)];
    };
    contourNode* cur = a.head();
    if (!cur) return 0;
    endPoints startsA(a, true), endsB(b, !backwards);
    Dpoint2 s = geomEntityStart(*cur->entity());
    while (takenA < nA && cur) {
        Dpoint2 e = geomEntityEnd(*cur->entity());
        contourNode* after = cur->next();
        startsA.take(cur);
        region().appendNode(a.unlink(cur));
        ++takenA;
        cur = after ? after : a.head();
        if (contourPointsEqual(e, s)) {
            ++count;
            if (!cur) break;
            s = geomEntityStart(*cur->entity());
            continue;
        }
        contourNode* bn = endsB.find(e);
        if (!bn) continue;
        while (takenB < nB && bn) {
            if (backwards) {
                profileEntity reversed;
                geomEntityReverse(*bn->entity(), reversed);
                *bn->entity() = reversed;
            }
            e = geomEntityEnd(*bn->entity());
            contourNode* following = backwards ? bn->prev() : bn->next();
            endsB.take(bn);
            region().appendNode(b.unlink(bn));
            ++takenB;
            bn = following ? following : (backwards ? b.tail() : b.head());
            if (contourPointsEqual(e, s)) {
                ++count;
                if (cur) s = geomEntityStart(*cur->entity());
                break;
            }
            if (contourNode* next = startsA.find(e)) {
                cur = next;
                break;
            }
        }
    }
    return count;
}

} // namespace

namespace {

// The common preparation, the pieces kept by the rules of the operation and their tracing: the
// number of regions closed, or -1 when the operation ends with 0 before tracing. A box keeps all
// its pieces and its contour all but the shared ones (both rules all).
int keepAndTrace(const contourList& a, const contourList& b, keep ruleA, keep ruleB, bool needKeptA, bool backwards,
                 std::vector<contourList>& regions, const contourInsideTest* insideA = nullptr,
                 const contourBoxes* boxesA = nullptr, const contourInsideTest* insideB = nullptr)
{
    prepared p;
    operationRule rule(a, b, ruleA, ruleB, needKeptA, insideA, insideB);
    const int made = prepare(a, b, p, boxesA, rule);
    if (made < 0) return -1;
    if (made > 0) return trace(p.a, p.b, backwards, regions);
    // With all of A's pieces shared with B, an intersection keeps none of A and the others trace
    // nothing: each ends with 0 whatever B keeps.
    if (p.a.empty()) return -1;
    // Either filter can end the operation with -1, and neither reads what the other keeps: the one
    // that tests fewer pieces against fewer entities goes first, so that a failure costs less.
    auto filterA = [&] {
        if (ruleA == keep::all) return true;
        p.droppedFromA = filter(p.a, b, ruleA, nullptr, insideB);
        if (needKeptA && p.a.empty()) return false;
        return p.droppedFromA || !p.matches.empty();
    };
    auto filterB = [&] {
        filter(p.b, a, ruleB, &p.matches, insideA);
        return !p.b.empty();
    };
    if (p.twins && p.matches.empty() && ruleA != keep::all && ruleB != keep::all) {
        filterTwins(p, b, ruleA, ruleB, insideB ? insideB : insideA);
        if ((needKeptA && p.a.empty()) || !p.droppedFromA || p.b.empty()) return -1;
        return trace(p.a, p.b, backwards, regions);
    }
    const bool bFirst = ruleA != keep::all && static_cast<long long>(p.b.count()) * a.count() <
                                                  static_cast<long long>(p.a.count()) * b.count();
    if (bFirst ? !filterB() || !filterA() : !filterA() || !filterB()) return -1;
    return trace(p.a, p.b, backwards, regions);
}

} // namespace

int contourIntersect(const contourList& a, const contourList& b, std::vector<contourList>& regions, int& count,
                     const contourInsideTest* insideA)
{
    regions.clear();
    count = 0;
    int n = keepAndTrace(a, b, keep::inside, keep::inside, true, false, regions, insideA);
    if (n < 0) return 0;
    count = n;
    return 1;
}

int contourDifference(const contourList& a, const contourList& b, std::vector<contourList>& regions, int& count,
                      const contourInsideTest* insideA)
{
    regions.clear();
    count = std::max(0, keepAndTrace(a, b, keep::outside, keep::inside, false, true, regions, insideA));
    return count > 0 ? 1 : 0;
}

int contourUnion(const contourList& a, const contourList& b, contourList& outer, std::vector<contourList>& holes,
                 int& holeCount, const contourInsideTest* insideA, const contourBoxes* boxesA,
                 const contourInsideTest* insideB)
{
    holes.clear();
    holeCount = 0;
    std::vector<contourList> regions;
    int count = keepAndTrace(a, b, keep::outside, keep::outside, false, false, regions, insideA, boxesA, insideB);
    if (count < 1) return 0;
    int largest = -1;
    double best = -1.0;
    for (int i = 0; i < count; ++i) {
        contourList& r = regions[static_cast<std::size_t>(i)];
        // A region left as it is keeps the area just taken.
        double area = contourSignedArea(r);
        if (area > 0.0) {
            contourNormalize(r);
            area = contourSignedArea(r);
        }
        double size = std::fabs(area);
        if (size > best) {
            best = size;
            largest = i;
        }
    }
    // The regions are this call's own: they are handed over, not copied, each read from its start
    // as a copy would be.
    auto handed = [&](int i) {
        contourList& r = regions[static_cast<std::size_t>(i)];
        r.rewind();
        return std::move(r);
    };
    outer = handed(largest);
    for (int i = 0; i < count; ++i)
        if (i != largest) holes.push_back(handed(i));
    holeCount = static_cast<int>(holes.size());
    return 1;
}

int contourBoxDifference(const contourList& box, const contourList& contour, std::vector<contourList>& regions,
                         int& count)
{
    regions.clear();
    count = std::max(0, keepAndTrace(box, contour, keep::all, keep::all, false, true, regions));
    return count > 0 ? 1 : 0;
}

namespace {

int toEntityLists(const std::vector<contourList>& regions, int count,
                  std::vector<std::unique_ptr<profileEntityList>>& out)
{
    for (int i = 0; i < count; ++i) out.push_back(regions[static_cast<std::size_t>(i)].toEntityList());
    return static_cast<int>(out.size());
}

} // namespace

int contourBoxWasteRegions(const geomBox& box, const profileEntityList& profile,
                           std::vector<std::unique_ptr<profileEntityList>>& out, int& count)
{
    out.clear();
    count = 0;
    if ((box.xmax - box.xmin) * (box.ymax - box.ymin) == geomProfileArea(profile, 1)) return 0;
    contourList boxContour;
    const Dpoint2 corners[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}};
    for (int i = 0; i < 4; ++i) boxContour.appendCopy(contourLine(corners[i], corners[(i + 1) % 4]));
    auto contour = contourFromEntityList(profile);
    if (!contour) return 0;
    std::vector<contourList> regions;
    int n = 0;
    if (!contourBoxDifference(boxContour, *contour, regions, n)) return 0;
    count = toEntityLists(regions, n, out);
    return 1;
}

int contourIntersectEntityLists(const profileEntityList& a, const profileEntityList& b,
                                std::vector<std::unique_ptr<profileEntityList>>& out, int& count)
{
    out.clear();
    count = 0;
    auto ca = contourFromEntityList(a);
    auto cb = contourFromEntityList(b);
    if (!ca || !cb) return 0;
    std::vector<contourList> regions;
    int n = 0;
    if (!contourIntersect(*ca, *cb, regions, n)) return 0;
    count = toEntityLists(regions, n, out);
    return 1;
}

std::unique_ptr<contourList> contourShiftedToOrigin(const contourList& contour, const Dpoint2& point)
{
    auto list = contour.toEntityList();
    auto moved = entityListTranslate(*list, {0.0, 0.0}, point);
    return contourFromEntityList(*moved);
}

} // namespace zorafit
