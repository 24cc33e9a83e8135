#include "engine/geometry/pair/segCandidateSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/geometry/pair/segGapScan.h"
#include "engine/geometry/pair/segPairMeasure.h"
#include "engine/geometry/pair/segPairRelation.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

namespace {

std::unique_ptr<segCandidateList> newCandidates()
{
    return std::make_unique<segCandidateList>(segCandidatePage, segCandidateCapacity);
}

bool crossesAny(const segEntityList& list, const profileEntity& e)
{
    const segEntity moved = segEntityPrepared(e);
    Dpoint2 x[2];
    return !segEachEntity(list, [&](int, const segEntity& b) {
        int n = geomIntersectEntities(moved.entity, b.entity, nullptr, x);
        return !(n > 0 && !segIntersectionIsTouch(moved, b, x, n));
    });
}

bool crosses(const profileEntity& a, const segEntity& b)
{
    Dpoint2 x[2];
    int n = geomIntersectEntities(a, b.entity, nullptr, x);
    return n > 0 && !segIntersectionIsTouch(segEntityPrepared(a), b, x, n);
}

void shiftX(profileEntity& e, double d) { entityMoveGeometry(e, d, 0.0); }

// The largest gap over ranges of places, for the selection sort below: the first place in a
// range whose gap exceeds a given one by more than geomCoincidence is found through the tree of maxima.
class gapMaxima {
public:
    explicit gapMaxima(const std::vector<double>& gaps)
    {
        while (leaves_ < gaps.size()) leaves_ *= 2;
        max_.assign(2 * leaves_, -std::numeric_limits<double>::infinity());
        for (std::size_t i = 0; i < gaps.size(); ++i) max_[leaves_ + i] = gaps[i];
        for (std::size_t i = leaves_ - 1; i >= 1; --i) max_[i] = std::max(max_[2 * i], max_[2 * i + 1]);
    }
    void set(std::size_t place, double gap)
    {
        std::size_t i = leaves_ + place;
        max_[i] = gap;
        for (i /= 2; i >= 1; i /= 2) max_[i] = std::max(max_[2 * i], max_[2 * i + 1]);
    }
    // The first place in first .. last whose gap g has g - base > geomCoincidence; -1 when none has.
    // The leftmost such place from first on: it climbs from first's leaf, trying each right
    // sibling on the way (together they hold every later place, in order), then descends into the
    // first that holds one. A loop, not a recursion: fewer steps and tests of places a call.
    long long firstAbove(std::size_t first, std::size_t last, double base) const
    {
        std::size_t i = leaves_ + first;
        if (!above(i, base)) {
            for (;;) {
                if (i % 2 == 0 && above(i + 1, base)) {
                    ++i;
                    break;
                }
                i /= 2;
                if (i == 1) return -1;
            }
            while (i < leaves_) i = above(2 * i, base) ? 2 * i : 2 * i + 1;
        }
        const std::size_t place = i - leaves_;
        return place <= last ? static_cast<long long>(place) : -1;
    }

private:
    bool above(std::size_t node, double base) const { return max_[node] - base > geomCoincidence; }
    std::size_t leaves_ = 1;
    std::vector<double> max_;
};

} // namespace

int segCandidateCompare(const segCandidate& a, const segCandidate& b)
{
    if (std::fabs(a.gap - b.gap) <= geomCoincidence) return 0;
    return a.gap < b.gap ? -1 : 1;
}

void segCandidateSwap(segCandidate& a, segCandidate& b) { std::swap(a, b); }

// The candidates in the order of the selection sort by segCandidateCompare, which treats gaps
// within geomCoincidence as equal. When every gap is finite and no two lie within geomCoincidence of each other, that
// compare is a strict order and the selection sort's result is the one ascending order, which a
// sort by gap gives in n log n. Otherwise the selection sort runs as it stands, with each pass's
// scan taken through its leaders only: the scan's best moves to the next place whose gap exceeds
// the best's by more than geomCoincidence (with finite gaps the compare's "less"), and the largest gap over a
// range says whether, and where, that place is. Gaps that are not finite take the plain scan.
void segSortCandidates(segCandidateList& list)
{
    const int n = list.count;
    if (n < 2) return;
    std::vector<segCandidate> items(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) items[static_cast<std::size_t>(i)] = *list.at(i);
    const bool finite =
        std::all_of(items.begin(), items.end(), [](const segCandidate& c) { return std::isfinite(c.gap); });
    std::vector<segCandidate> sorted = items;
    bool strict = finite;
    if (strict) {
        std::sort(sorted.begin(), sorted.end(),
                  [](const segCandidate& a, const segCandidate& b) { return a.gap < b.gap; });
        for (std::size_t i = 0; i + 1 < sorted.size() && strict; ++i)
            if (segCandidateCompare(sorted[i], sorted[i + 1]) == 0) strict = false;
    }
    if (!strict) {
        std::vector<double> gaps(static_cast<std::size_t>(n));
        std::vector<int> place(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            gaps[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i)].gap;
            place[static_cast<std::size_t>(i)] = i;
        }
        auto swapPlaces = [&](int a, int b) {
            std::swap(gaps[static_cast<std::size_t>(a)], gaps[static_cast<std::size_t>(b)]);
            std::swap(place[static_cast<std::size_t>(a)], place[static_cast<std::size_t>(b)]);
        };
        if (finite) {
            gapMaxima maxima(gaps);
            for (int i = 0; i + 1 < n; ++i) {
                const std::size_t last = static_cast<std::size_t>(n - i - 1);
                std::size_t best = 0;
                for (long long next; best < last && (next = maxima.firstAbove(best + 1, last, gaps[best])) >= 0;)
                    best = static_cast<std::size_t>(next);
                if (best != last) {
                    swapPlaces(static_cast<int>(best), static_cast<int>(last));
                    maxima.set(best, gaps[best]);
                    maxima.set(last, gaps[last]);
                }
            }
        } else {
            const double* g = gaps.data();
            for (int i = 0; i + 1 < n; ++i) {
                const int last = n - i - 1;
                int best = 0;
                // segCandidateCompare(best, k) < 0, on the gaps.
                for (int k = 1; k <= last; ++k)
                    if (!(std::fabs(g[best] - g[k]) <= geomCoincidence) && g[best] < g[k]) best = k;
                if (best != last) swapPlaces(best, last);
            }
        }
        for (int i = 0; i < n; ++i)
            sorted[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(place[static_cast<std::size_t>(i)])];
    }
    for (int i = 0; i < n; ++i) *list.at(i) = sorted[static_cast<std::size_t>(i)];
}

void segBoxTakeMaxMin(const geomBox& a, geomBox& b)
{
    b.xmin = std::max(a.xmin, b.xmin);
    b.ymin = std::min(a.ymin, b.ymin);
    b.xmax = std::max(a.xmax, b.xmax);
    b.ymax = std::min(a.ymax, b.ymax);
}

int segScanGapCandidates(const segProfile& a, const segProfile& b, segCandidateList& list, int i, int j)
{
    int found = 0;
    segGapRecord record;
    for (int m = 0; m < a.count() && b.entities; ++m) {
        const profileEntity& e = a[m].entity;
        segEachEntity(*b.entities, [&](int k, const segEntity& other) {
            int r = segGapPairDispatch(e, other.entity, record, segPairTypeX);
            if (r) found = 1;
            if (r == 1)
                list.append({record.slot[1], static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j),
                             static_cast<std::uint16_t>(k)});
            return true;
        });
    }
    return found;
}

int segScanGapChecked(const segProfile& a, const segProfile& b, segCandidateList& list, double& gap)
{
    int found = 0;
    segGapRecord record;
    for (int m = 0; m < a.count() && b.entities; ++m) {
        const segEntity& e = a[m];
        const bool accepted = !segEachEntity(*b.entities, [&](int k, const segEntity& other) {
            int r = segGapPairDispatch(e.entity, other.entity, record, segPairTypeX);
            if (r && segEntityNudgeCrosses(e, other, record.slot[1])) {
                gap = record.slot[1];
                return false;
            }
            if (r) found = 1;
            if (r == 1) list.append({record.slot[1], 0, 0, static_cast<std::uint16_t>(k)});
            return true;
        });
        if (accepted) return 1;
    }
    return found;
}

int segEntityShiftPenetrates(const segEntityList& list, const segEntity& se, double gap)
{
    const double s = gap + 0.1;
    profileEntity e = se.entity;
    if (e.kind == entityLine) {
        const Dpoint2 a = e.lineStart(), b = e.lineEnd();
        double len = geomDistance(a, b);
        if (len <= geomCoincidence) return 0;
        shiftX(e, -s);
        const Dpoint2 p = e.lineStart(), q = e.lineEnd();
        const double ux = (q.x - p.x) / len, uy = (q.y - p.y) / len;
        if (segPointInProfileOpen(list, {p.x + 0.1 * ux, p.y + 0.1 * uy}) ||
            segPointInProfileOpen(list, {q.x - 0.1 * ux, q.y - 0.1 * uy}))
            return 1;
        return crossesAny(list, e) ? 1 : 0;
    }
    if (e.kind == entityArc) {
        if (geomEntityLength(e) <= geomCoincidence) return 0;
        shiftX(e, -s);
        e.setStartAngle(e.startAngle() + 0.5);
        e.setSweep(e.sweep() - 0.5);
        if (segPointInProfileOpen(list, geomEntityStart(e)) || segPointInProfileOpen(list, geomEntityEnd(e))) return 1;
        return crossesAny(list, e) ? 1 : 0;
    }
    return 1;
}

int segEntityNudgeCrosses(const segEntity& a, const segEntity& b, double gap)
{
    const double s = gap + 0.5;
    const profileEntity& e = a.entity;
    if ((e.kind == entityLine || e.kind == entityArc) && geomEntityLength(e) <= geomCoincidence) return 0;
    profileEntity left = e;
    shiftX(left, -s);
    if (left.kind == entityArc) {
        left.setStartAngle(left.startAngle() + 0.5);
        left.setSweep(left.sweep() - 0.5);
    }
    if (crosses(left, b)) return 1;
    profileEntity right = e;
    shiftX(right, s);
    return crosses(right, b) ? 1 : 0;
}

int segPairCandidateScan(const segPair& pair, double& gap)
{
    auto list = newCandidates();
    const segProfileView a = pair.first.view(), b = pair.second.view();
    for (int i = 0; i < a.count; ++i)
        for (int j = 0; j < b.count; ++j)
            if (a[i].boundary() && b[j].boundary()) segScanGapCandidates(a[i], b[j], *list, i, j);
    segSortCandidates(*list);
    for (int c = 0; c < list->count; ++c) {
        const segCandidate& k = *list->at(c);
        if (k.firstProfile >= a.count || k.secondProfile >= b.count) continue;
        const segProfile& p = a[k.firstProfile];
        const segProfile& q = b[k.secondProfile];
        if (!p.entities || k.entity >= q.count()) continue;
        if (segEntityShiftPenetrates(*p.entities, q[k.entity], k.gap)) {
            gap = k.gap;
            return segSlideFound;
        }
    }
    gap = 0.0;
    return segSlideNone;
}

int segSlideSearchBothWays(segPair& pair, double& value)
{
    double v = 0.0;
    int r = segPairCandidateScan(pair, v);
    if (r == segSlideNone) {
        std::swap(pair.first, pair.second);
        double w = 0.0;
        int again = segPairCandidateScan(pair, w);
        std::swap(pair.first, pair.second);
        if (again == segSlideNone) {
            r = segSlideFound;
            v = pair.second.box.xmin - pair.first.box.xmin;
        } else {
            r = again;
            v = -w;
        }
    }
    if (r != 0) value = v;
    return r;
}

int segPairCandidateCollect(const segPair& pair, double& gap)
{
    auto list = newCandidates();
    bool found = false;
    double accepted = 0.0;
    const segProfileView a = pair.first.view(), b = pair.second.view();
    for (int i = 0; i < a.count; ++i) {
        for (int j = 0; j < b.count; ++j) {
            // The scan writes the gap only when it accepts a pair.
            double g = -1.0;
            if (segScanGapChecked(a[i], b[j], *list, g)) found = true;
            if (g != -1.0) accepted = g;
        }
    }
    gap = found ? accepted : 0.0;
    return found ? segSlideFound : 0;
}

int segPairCandidateGap(const nestDrawing& first, const nestDrawing& second, double& gap)
{
    gap = 0.0;
    std::unique_ptr<segPair> pair = segPairPrepare(first, second);
    return segSlideSearchBothWays(*pair, gap);
}

} // namespace zorafit
