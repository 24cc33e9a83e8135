/*
 * Turns a layout into an ordered list of cutting records. seqRun settles the parameters, grows
 * every part's outline, sorts the instances into one group per torch count and sequences the
 * groups one after another. Within a group the hosts come first, since the neighbour search pairs
 * items of the same host, and the chain or band ordering then reads the neighbour lists. That
 * ordering reports each cut through seqAppendResult, which updates the cut flags, the neighbour
 * counts and the last cut position it steers by. One run context serves all groups, and a progress
 * callback returning 0 ends the run with 0.
 */
#include "engine/api/sequencing/sequencer/seqRun.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestError.h"
#include "engine/geometry/offset/offDrawing.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/api/sequencing/sequencer/seqGeometry.h"
#include "engine/api/sequencing/sequencer/seqOrder.h"

namespace zorafit {

namespace {

// Distances at most this are no distance: no thermal outline, no thermal test.
constexpr double distanceFloor = 1e-6;
// Added to the caller's neighbour distance to give the search radius: a distance of 10 searches at
// 15.
constexpr double searchRadiusGrowth = 5.0;
// The torch inquiry is read at most this often; a layout has far fewer torch groups.
constexpr int torchGroupReadLimit = 1000;
// How far beyond its box a pair can still meet: the box classification's slack, and in quick mode
// the integer truncation and growth by 1 of both boxes.
constexpr double sweepSlack = 1e-3;
constexpr double sweepSlackQuick = 2.5;

// The progress text with state 0; false when the caller asks to stop.
bool progress(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool progress(const char* format, ...)
{
    // vsnprintf cuts a longer text to 639 characters and the terminator, so a long part name
    // shortens the message and does no more.
    char text[640];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return nsIOCallShowProgressCB(0, text) != 0;
}

bool isLeadProfile(const nestPartProfile& p) { return p.kind == profileLeads || p.kind == profileAngleLeads; }

bool hasLeadProfile(const nestDrawing& d)
{
    // Empty slots in the drawing are passed over, so a drawing of nothing but empty slots has no
    // leads.
    for (int i = 0; i < d.count; ++i)
        if (d.at(i) && isLeadProfile(*d.at(i))) return true;
    return false;
}

bool isCircularSheet(const seqPartRecord& sheet)
{
    // Just a first profile made of one circle entity counts; a round sheet drawn as several arcs
    // is treated as an ordinary one. The test reads the sheet's drawing, which seqRun later
    // releases, so it has to come before that.
    if (sheet.shape != 0 || !sheet.drawing || sheet.drawing->count < 1) return false;
    const nestPartProfile* first = sheet.drawing->at(0);
    return first && first->entities && first->entities->count == 1 && first->entities->at(0)->kind == entityCircle;
}

// The part's drawing grown by d on every profile. The profiles' own offsets are the nesting's
// clearances; the sequencing grows by its own distance, so they are cleared on a copy first.
std::unique_ptr<nestDrawing> grownOutline(const nestDrawing& drawing, double d)
{
    auto copy = dwgCopyDrawing(drawing);
    for (int i = 0; i < copy->count; ++i) copy->itemAt(i)->offset = -1.0;
    auto out = dwgNewDrawing(dwgDrawingPage, dwgDrawingCapacity);
    double other = d, main = d;
    offOffsetDrawing(*copy, other, main, offModeGrow, 1, 1, *out);
    // outlinesCross compares profile 0 of two outlines and nothing else, so the largest profile
    // must stand first.
    seqLargestToFront(*out);
    return out;
}

geomBox extentsOr(const nestDrawing* d, const geomBox& fallback)
{
    // A grown outline that is missing or came out empty has no extents; the fallback, the part's
    // box grown by the same distance, keeps the item findable by its box.
    if (!d || d->count == 0) return fallback;
    geomBox box;
    dwgDrawingExtents(*d, box);
    return box;
}

geomBox unite(const geomBox& a, const geomBox& b)
{
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax)};
}

// The boxes in the order of their left edges, ties by index.
std::vector<int> sweepOrder(const std::vector<geomBox>& boxes)
{
    const int n = static_cast<int>(boxes.size());
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const geomBox& p = boxes[static_cast<std::size_t>(a)];
        const geomBox& q = boxes[static_cast<std::size_t>(b)];
        // The tie by index makes the order total, so equal left edges come out the same on every
        // run.
        return p.xmin != q.xmin ? p.xmin < q.xmin : a < b;
    });
    return order;
}

// The pairs of the sweep below found through a grid of cells instead: each box is entered in the
// cells its box reaching right and up by 2 slack covers, two boxes the sweep pairs always share
// a cell, and the pair is kept by the sweep's own test, earlier box first in the sweep's order.
// Only for boxes of finite, ordered corners; the lists come out the same.
std::vector<std::vector<int>> gridPartners(const std::vector<geomBox>& boxes, double slack, bool laterOnly)
{
    const int n = static_cast<int>(boxes.size());
    // Both boxes of a pair may be off by the slack, so gaps up to twice the slack still count: a
    // slack of 2.5 pairs boxes up to 5 apart.
    const double reach = 2.0 * slack;
    // The list must not be empty, since the union starts from its first box; seqBoxPartners checks
    // this.
    geomBox all = boxes.front();
    double sumW = 0.0, sumH = 0.0;
    for (const geomBox& b : boxes) {
        all = unite(all, b);
        sumW += b.xmax - b.xmin;
        sumH += b.ymax - b.ymin;
    }
    // Cells about as large as an average box, and not many more of them than boxes.
    double cell = std::max(std::max(sumW, sumH) / n + reach, 1e-9);
    // The spans include the reach, because boxes are entered that far beyond their edges. The loop
    // below doubles the cell until the grid is small enough. Four 10 by 10 boxes spread over 1000
    // by 1000 with no reach start at cell 10, about 10201 cells against a limit of 32; five
    // doublings give cell 320 and a grid of 4 by 4. Memory thus stays in proportion to the number
    // of boxes however scattered they are.
    const double spanX = all.xmax + reach - all.xmin, spanY = all.ymax + reach - all.ymin;
    while ((spanX / cell + 1.0) * (spanY / cell + 1.0) > 4.0 * n + 16.0) cell *= 2.0;
    const int cols = static_cast<int>(spanX / cell) + 1, rows = static_cast<int>(spanY / cell) + 1;
    auto cellOf = [&](double v, double origin, int count) {
        // The clamp keeps a value on the far edge inside the grid should rounding push it one cell
        // too far.
        return std::clamp(static_cast<int>(std::floor((v - origin) / cell)), 0, count - 1);
    };
    struct span {
        int x0, x1, y0, y1;
    };
    std::vector<span> spans(static_cast<std::size_t>(n));
    // Cell k owns the members from start[k] up to start[k + 1]. Counts go in one place further on,
    // so that the running sum turns them into starts: counts 2, 0, 3 become 0, 2, 2, 5, and the
    // third cell owns members 2 to 4.
    std::vector<int> start(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) + 1, 0);
    auto cellIndex = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) + x; };
    for (int i = 0; i < n; ++i) {
        const geomBox& b = boxes[static_cast<std::size_t>(i)];
        span& c = spans[static_cast<std::size_t>(i)];
        // The entry reaches right and up but not left and down. That is enough: for a pair within
        // reach, the larger of the two left edges and the larger of the two lower edges mark a
        // point that both entries cover.
        c = {cellOf(b.xmin, all.xmin, cols), cellOf(b.xmax + reach, all.xmin, cols), cellOf(b.ymin, all.ymin, rows),
             cellOf(b.ymax + reach, all.ymin, rows)};
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x) ++start[cellIndex(x, y) + 1];
    }
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<int> members(static_cast<std::size_t>(start.back()));
    {
        // A copy of the starts advances as the members are written, which leaves start itself
        // intact for the lookups below.
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int i = 0; i < n; ++i) {
            const span& c = spans[static_cast<std::size_t>(i)];
            for (int y = c.y0; y <= c.y1; ++y)
                for (int x = c.x0; x <= c.x1; ++x) members[static_cast<std::size_t>(fill[cellIndex(x, y)]++)] = i;
        }
    }
    std::vector<std::vector<int>> partners(static_cast<std::size_t>(n));
    // seen[j] holds the last i that j was tested against. Large boxes share several cells, and
    // without it the pair would be listed once per shared cell; as i changes with each round,
    // nothing has to be cleared.
    std::vector<int> seen(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const span& c = spans[static_cast<std::size_t>(i)];
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x) {
                const std::size_t k = cellIndex(x, y);
                for (int m = start[k]; m < start[k + 1]; ++m) {
                    const int j = members[static_cast<std::size_t>(m)];
                    // Each pair is handled from its smaller index, so j at or below i was met
                    // already or is the box itself.
                    if (j <= i || seen[static_cast<std::size_t>(j)] == i) continue;
                    seen[static_cast<std::size_t>(j)] = i;
                    // The sweep meets i first unless j's left edge is smaller (i < j breaks ties).
                    const geomBox& p = boxes[static_cast<std::size_t>(i)];
                    const geomBox& q = boxes[static_cast<std::size_t>(j)];
                    const bool iFirst = !(q.xmin < p.xmin);
                    const geomBox& o = iFirst ? p : q;
                    const geomBox& b = iFirst ? q : p;
                    // The x test is one-sided, which is why the order was settled first. With
                    // boxes from 0 to 1 and from 10 to 11 and no reach, 1 < 10 rejects the pair,
                    // while the wrong way round 11 < 0 would let it through.
                    if (o.xmax + reach < b.xmin || o.ymin > b.ymax + reach || b.ymin > o.ymax + reach) continue;
                    partners[static_cast<std::size_t>(i)].push_back(j);
                    if (!laterOnly) partners[static_cast<std::size_t>(j)].push_back(i);
                }
            }
    }
    // Cells are walked by position, so partners arrive in no index order; sorting gives the
    // ascending lists the sweep gives too.
    for (std::vector<int>& list : partners) std::sort(list.begin(), list.end());
    return partners;
}

} // namespace

// Lists for each box the indices of the boxes within twice the slack of it on both axes. With
// laterOnly a pair is entered just at its smaller index, for callers that test each pair once;
// otherwise it is entered at both.
std::vector<std::vector<int>> seqBoxPartners(const std::vector<geomBox>& boxes, double slack, bool laterOnly)
{
    const int n = static_cast<int>(boxes.size());
    // The grid turns coordinates into cell numbers, which needs finite values, and a box with
    // swapped corners could cover no cell at all. One such box sends the whole list through the
    // sweep.
    const bool ordered = std::all_of(boxes.begin(), boxes.end(), [](const geomBox& b) {
        return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax) &&
               b.xmin <= b.xmax && b.ymin <= b.ymax;
    });
    if (n > 0 && ordered) return gridPartners(boxes, slack, laterOnly);
    std::vector<int> order = sweepOrder(boxes);
    std::vector<std::vector<int>> partners(static_cast<std::size_t>(n));
    std::vector<int> active;
    const double reach = 2.0 * slack;
    for (int index : order) {
        const geomBox& b = boxes[static_cast<std::size_t>(index)];
        // Boxes arrive by left edge, so one that ends before this box begins cannot reach a later
        // one either and can be dropped for good.
        std::erase_if(active, [&](int a) { return boxes[static_cast<std::size_t>(a)].xmax + reach < b.xmin; });
        for (int a : active) {
            const geomBox& o = boxes[static_cast<std::size_t>(a)];
            if (o.ymin > b.ymax + reach || b.ymin > o.ymax + reach) continue;
            int lo = std::min(a, index), hi = std::max(a, index);
            partners[static_cast<std::size_t>(lo)].push_back(hi);
            if (!laterOnly) partners[static_cast<std::size_t>(hi)].push_back(lo);
        }
        active.push_back(index);
    }
    for (std::vector<int>& list : partners) std::sort(list.begin(), list.end());
    return partners;
}

namespace {

// Whether a hole of b holds a better (smaller) than the best found so far; the hole and its area.
bool holeOf(const seqItem& a, const seqItem& b, bool quick, int torchCopiesAsParts, int& hole, double& best)
{
    // A host must be of another part type and larger outside. The tests run from cheap to dear,
    // and placing the drawings waits until the boxes have met. best goes in as the area to beat
    // and comes out lowered, so calling this over several candidates leaves the smallest fitting
    // hole: for an item of area 50, holes of 120 and then 80 end at 80.
    if (b.partIndex == a.partIndex || b.outerArea <= a.outerArea) return false;
    // When torch copies count as parts, a copy may lie in a hole but cannot be a host.
    if (torchCopiesAsParts && b.isTorchCopy) return false;
    // Without a hole b holds nothing: neither drawing needs placing.
    if (seqProfileCount(b) <= 1) return false;
    if (quick ? !seqBoxesMeetQuick(a.box, b.box) : !seqBoxesMeet(a.box, b.box)) return false;
    const nestDrawing& placed = seqPlacedDrawing(b);
    const nestDrawing& mine = seqPlacedDrawing(a);
    if (mine.count < 1 || !mine.at(0)->entities || mine.at(0)->entities->count < 1) return false;
    Dpoint2 p1, p2;
    // Two points on the item's first entity stand for the whole item, which spares testing its
    // full outline against the hole.
    seqEntityTestPoints(*mine.at(0)->entities->at(0), p1, p2);
    bool found = false;
    // Holes start at 1 because preparePart has put the largest profile, the outside, at 0.
    for (int h = 1; h < placed.count; ++h) {
        const nestPartProfile& p = *placed.at(h);
        if (p.kind == profileBoundary || isLeadProfile(p) || !p.entities || p.entities->count == 0) continue;
        geomBox holeBox;
        geomProfileExtents(*p.entities, holeBox);
        if (quick ? !seqBoxesMeetQuick(holeBox, a.box) : !seqBoxesMeet(holeBox, a.box)) continue;
        double area = geomProfileArea(*p.entities, 1);
        // A hole no larger than the item cannot hold it. Of holes with equal area the first one
        // found stays, since a later one must be strictly smaller.
        if (area <= a.outerArea || area >= best) continue;
        if (!seqPointInProfile(p1, *p.entities) || !seqPointInProfile(p2, *p.entities)) continue;
        best = area;
        hole = h;
        found = true;
    }
    return found;
}

// Whether two shared outlines cross depends only on which they are and on the difference of their
// offsets, to the bit: pairs of items that repeat an arrangement, as the rows and columns of a
// nest do, share one outline test.
struct crossKey {
    const seqSharedOutline* first = nullptr;
    const seqSharedOutline* second = nullptr;
    // The bits of the difference are compared, not its value, so nearly equal arrangements stay
    // apart; they cost one more outline test but cannot borrow each other's answer.
    std::uint64_t dx = 0;
    std::uint64_t dy = 0;
    bool operator==(const crossKey&) const = default;
};

struct crossKeyHash {
    std::size_t operator()(const crossKey& k) const
    {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.first) * 0x9e3779b97f4a7c15ULL;
        // Mixing the parts in one by one makes the hash depend on their order, as equality does:
        // the same two outlines the other way round form a key of their own.
        for (std::uint64_t part : {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.second)), k.dx, k.dy})
            h = (h ^ part) * 0x100000001b3ULL + (h >> 29);
        return static_cast<std::size_t>(h);
    }
};

using crossMemo = std::unordered_map<crossKey, bool, crossKeyHash>;

// Whether the search (thermal: the thermal) outlines of two items cross.
bool outlinesCross(const seqItem& p, const seqItem& q, bool thermal)
{
    const seqSharedOutline* x = thermal ? p.thermal.get() : p.search.get();
    const seqSharedOutline* y = thermal ? q.thermal.get() : q.search.get();
    // Without an outline on either side there is no crossing, so such a pair does not become
    // neighbours even when its boxes meet.
    if (!x || !y || x->drawing->count == 0 || y->drawing->count == 0) return false;
    // The outlines lie at the origin and are shared by all instances of one orientation; the
    // offsets are handed over with them, so no item needs a moved copy.
    return seqOutlinesCross(*x->drawing->at(0)->entities, x->entityBoxes, p.offset, *y->drawing->at(0)->entities,
                            y->entityBoxes, q.offset);
}

// The same through a memo of the arrangements met before.
struct memoCross {
    // The keys hold bare outline addresses, so the memo must not outlive the outlines. It lives
    // within one neighbour search, and the items keep their outlines until that search is over.
    crossMemo& memo;
    bool operator()(const seqItem& p, const seqItem& q, bool thermal) const
    {
        const seqSharedOutline* x = thermal ? p.thermal.get() : p.search.get();
        const seqSharedOutline* y = thermal ? q.thermal.get() : q.search.get();
        if (!x || !y) return false;
        const crossKey key{x, y, std::bit_cast<std::uint64_t>(p.offset.x - q.offset.x),
                           std::bit_cast<std::uint64_t>(p.offset.y - q.offset.y)};
        // One lookup both finds a known arrangement and reserves the place for a new one; the
        // reserved false is overwritten at once with the real answer.
        auto [known, added] = memo.try_emplace(key, false);
        if (added) known->second = outlinesCross(p, q, thermal);
        return known->second;
    }
};

// The tests of one pair of the same host: thermal neighbours exclude each other, else neighbours.
// cross tells whether two items' outlines cross.
template <class Cross> void testPair(seqGroup& group, int i, int j, const seqRunValues& v, Cross&& cross)
{
    seqItem& a = group.items[static_cast<std::size_t>(i)];
    seqItem& b = group.items[static_cast<std::size_t>(j)];
    // Boxes are compared first in both modes. In quick mode their meeting settles the matter,
    // otherwise it just admits the pair to the outline test.
    bool searchMeets = v.quick ? seqBoxesMeetQuick(a.searchBox, b.searchBox) : seqBoxesMeet(a.searchBox, b.searchBox);
    if (v.thermalDistance > distanceFloor) {
        bool thermal = v.quick ? seqBoxesMeetQuick(a.thermalBox, b.thermalBox)
                               : seqBoxesMeet(a.thermalBox, b.thermalBox) && cross(a, b, true);
        if (thermal) {
            // Thermal neighbours are entered on both sides and the pair ends here, so an item is
            // not a neighbour and a thermal neighbour of the same item.
            a.thermalNeighbours.push_back(j);
            b.thermalNeighbours.push_back(i);
            return;
        }
    }
    if (searchMeets && (v.quick || cross(a, b, false))) {
        // Both sides are entered because seqAppendResult walks the cut item's own list to lower
        // the counts of the others; a one-sided entry would leave a count wrong.
        a.neighbours.push_back(j);
        b.neighbours.push_back(i);
    }
}

struct partPrep {
    Dpoint2 centroid;
    double netArea = 0.0;
    double outerArea = 0.0;
};

partPrep preparePart(seqPartRecord& part)
{
    partPrep prep;
    // This reorders the profiles of the part's own drawing. holeOf counts on the outside being
    // profile 0, and the placed drawings are made from this one, so it has to happen before
    // orient.
    prep.outerArea = seqLargestToFront(*part.drawing);
    int index = 0;
    double largest = 0.0;
    dwgDrawingNetArea(*part.drawing, index, largest, prep.netArea);
    prep.centroid = seqDrawingCentroid(*part.drawing);
    return prep;
}

// A part type mirrored and turned as its instances are, at the origin: its instances are these
// moved, so the turning, the boxes and the entity boxes are worked out once per orientation.
struct orientedPart {
    // Held by shared pointer, because each item of this orientation keeps the same drawing and
    // outlines instead of a copy.
    std::shared_ptr<const nestDrawing> drawing;
    std::shared_ptr<const seqSharedOutline> search;
    std::shared_ptr<const seqSharedOutline> thermal;
    geomBox box;
    geomBox searchBox;
    geomBox thermalBox;
    Dpoint2 refPoint;
};

std::shared_ptr<const seqSharedOutline> sharedOutline(const nestDrawing& outline, bool mirrored, double angle)
{
    auto shared = std::make_shared<seqSharedOutline>();
    shared->drawing = seqPlaceDrawing(outline, mirrored, angle, 0.0, 0.0);
    const nestDrawing& d = *shared->drawing;
    // Boxes are made for the entities of profile 0, the one profile outlinesCross looks at.
    if (d.count > 0 && d.at(0)->entities) shared->entityBoxes = seqEntityBoxes(*d.at(0)->entities);
    return shared;
}

orientedPart orient(const seqPartRecord& part, const partPrep& prep, bool mirrored, double angle, const seqRunValues& v)
{
    orientedPart o;
    o.drawing = seqPlaceDrawing(*part.drawing, mirrored, angle, 0.0, 0.0);
    dwgDrawingExtents(*o.drawing, o.box);
    o.refPoint = seqPlacePoint(prep.centroid, mirrored, angle, 0.0, 0.0);
    // In quick mode these grown boxes are the final ones; otherwise they stand in where a part has
    // no usable grown outline.
    geomBox grownSearch = seqGrowBox(o.box, v.searchRadius);
    geomBox grownThermal = seqGrowBox(o.box, v.thermalDistance);
    // Quick mode compares boxes alone, so the outlines are neither turned nor stored.
    if (v.quick) {
        o.searchBox = grownSearch;
        o.thermalBox = grownThermal;
        return o;
    }
    if (part.searchOutline) o.search = sharedOutline(*part.searchOutline, mirrored, angle);
    if (part.thermalOutline) o.thermal = sharedOutline(*part.thermalOutline, mirrored, angle);
    o.searchBox = extentsOr(o.search ? o.search->drawing.get() : nullptr, grownSearch);
    o.thermalBox = extentsOr(o.thermal ? o.thermal->drawing.get() : nullptr, grownThermal);
    return o;
}

void placeItem(seqItem& item, const orientedPart& o, const partPrep& prep, const seqInstanceRecord& inst)
{
    // Mirroring and turning are done already, so an instance differs from its orientation by a
    // shift. Boxes and the reference point are moved now, the drawing not until seqPlacedDrawing
    // is asked for it.
    const double dx = inst.x, dy = inst.y;
    item.orientedDrawing = o.drawing;
    item.box = seqMoveBox(o.box, dx, dy);
    item.refPoint = {o.refPoint.x + dx, o.refPoint.y + dy};
    item.netArea = prep.netArea;
    item.outerArea = prep.outerArea;
    item.searchBox = seqMoveBox(o.searchBox, dx, dy);
    item.thermalBox = seqMoveBox(o.thermalBox, dx, dy);
    item.search = o.search;
    item.thermal = o.thermal;
    item.offset = {dx, dy};
}

// The items of torch group k; false when the caller stopped the run.
bool buildGroup(seqLayoutList& layout, int k, const seqParameters& params, const seqRunValues& v, seqGroup& group)
{
    group.torchCount = k;
    // Entry 0 of the layout is the sheet, so parts begin at 1.
    for (int p = 1; p < layout.count; ++p) {
        seqPartRecord& part = *layout.itemAt(p);
        partPrep prep = preparePart(part);
        const int n = part.instances ? part.instances->count : 0;
        // Maps the position of an instance in the part's list to its item index in this group, so
        // that a torch copy can name its master's item.
        std::vector<int> itemOf(static_cast<std::size_t>(n), 0);
        std::map<std::pair<double, int>, orientedPart> orientations;
        for (int m = 0; m < n; ++m) {
            const seqInstanceRecord& inst = *part.instances->at(m);
            if (inst.torchCount != k) continue;
            if (group.items.size() >= static_cast<std::size_t>(seqGroupCapacity))
                parray1DefaultError(parray1IndexRefused);
            seqItem item;
            item.partIndex = p;
            // An item's index is its position in group.items. Partner lists, cut flags and hosts
            // all use it as a subscript, so items must not be reordered or removed later.
            item.itemIndex = static_cast<int>(group.items.size());
            item.id = inst.id;
            item.isTorchCopy = inst.isTorchCopy;
            if (params.torchCopiesAsParts && inst.isTorchCopy && inst.masterIndex >= 1 && inst.masterIndex <= n) {
                item.masterPart = p;
                // masterIndex counts from 1: master 3 is entry 2.
                item.masterItem = itemOf[static_cast<std::size_t>(inst.masterIndex - 1)];
            }
            itemOf[static_cast<std::size_t>(m)] = item.itemIndex;
            // The angle is matched exactly, so two nearly equal angles merely get an orientation
            // each. Any mirrored value other than 1 counts as not mirrored.
            auto key = std::pair{inst.angle, inst.mirrored == 1 ? 1 : 0};
            auto found = orientations.find(key);
            if (found == orientations.end())
                found = orientations.emplace(key, orient(part, prep, key.second == 1, inst.angle, v)).first;
            placeItem(item, found->second, prep, inst);
            group.items.push_back(std::move(item));
        }
        if (!progress("Initialised Part %s For Sequencing ", part.name.c_str())) return false;
    }
    return true;
}

// Whether an item of group 1 lies inside a hole of an item of the group.
bool anyHostedIn(const seqGroup& singles, const seqGroup& multi, const seqRunValues& v, int torchCopiesAsParts)
{
    for (const seqItem& a : singles.items)
        for (const seqItem& b : multi.items) {
            int hole = 0;
            // Starts afresh for each pair, since it matters here whether some hole fits and not
            // which is smallest.
            double best = 1e10;
            if (holeOf(a, b, v.quick, torchCopiesAsParts, hole, best)) return true;
        }
    return false;
}

// Gives the torch counts in cutting order. With four groups that is 1, 4, 3, 2, or 4, 3, 2, 1 when
// the most torches are to go first. That wish is dropped if a single-torch item lies in a hole of
// a multi-torch item: hosts are looked for within one group, so nothing else would get the inner
// item cut before the part around it.
std::vector<int> groupOrder(const std::vector<seqGroup>& groups, const seqRunValues& v, const seqParameters& params)
{
    const int count = static_cast<int>(groups.size());
    std::vector<int> order;
    order.push_back(1);
    for (int k = count; k >= 2; --k) order.push_back(k);
    if (params.cutWithMaxTorchesFirst != 1) return order;
    for (int k = count; k >= 2; --k) {
        const seqGroup& multi = groups[static_cast<std::size_t>(k - 1)];
        if (!multi.items.empty() && anyHostedIn(groups[0], multi, v, params.torchCopiesAsParts)) return order;
    }
    order.clear();
    for (int k = count; k >= 1; --k) order.push_back(k);
    return order;
}

void indexHosts(seqGroup& group)
{
    // Item indices are added in ascending order, so each host's list is ascending too.
    group.byHost.clear();
    for (const seqItem& item : group.items) group.byHost[item.host].push_back(item.itemIndex);
}

bool sequenceGroup(seqRunContext& run, seqGroup& group, const seqParameters& params)
{
    const seqRunValues& v = run.values;
    // holeOf refuses a host of the item's own part type, so with a single type there is nothing to
    // find and quick mode skips the search.
    if (!(v.quick && v.partTypes == 1) && !seqFindHosts(group, v, params.torchCopiesAsParts)) return false;
    // Has to follow the host search, which changes the key the items are filed under.
    indexHosts(group);
    if (!seqNeighbourSearch(group, v, run.block.search)) return false;
    // Sized anew for each group, as the marks are per item. run.lastCut is left alone and carries
    // over from the group before.
    run.mark.assign(group.items.size(), 0);
    run.stamp = 0;
    // Bands are used for direction 1 from corner 1; a circular sheet with other settings goes
    // through the ordinary chain.
    if (v.circular && v.direction == 1 && v.corner == 1) return seqBands(run, group) != 0;
    return seqChain(run, group, seqHost{}, v.startPoint, v.windowFar) != 0;
}

} // namespace

// The corners run anticlockwise from the lower left. The window is a square whose side is a tenth
// of the longer box side, reaching inwards from the corner: for a 3000 by 1500 box and corner 3, c
// is 300, start is (3000, 1500) and far is (2700, 1200).
void seqCornerWindow(const geomBox& box, int corner, Dpoint2& start, Dpoint2& far)
{
    double c = std::fabs(std::max((box.xmax - box.xmin) / 10.0, (box.ymax - box.ymin) / 10.0));
    switch (corner) {
    case 2:
        start = {box.xmax, box.ymin};
        far = {box.xmax - c, box.ymin + c};
        break;
    case 3:
        start = {box.xmax, box.ymax};
        far = {box.xmax - c, box.ymax - c};
        break;
    case 4:
        start = {box.xmin, box.ymax};
        far = {box.xmin + c, box.ymax - c};
        break;
    default:
        start = {box.xmin, box.ymin};
        far = {box.xmin + c, box.ymin + c};
        break;
    }
}

void seqDeriveValues(const seqParameters& p, seqRunValues& v)
{
    // Negative and negligible distances become 0, which switches the thermal tests off.
    v.thermalDistance = p.thermalDistance > distanceFloor ? p.thermalDistance : 0.0;
    v.searchRadius = p.maxNeighborDistance + searchRadiusGrowth;
    // Keeps the search reaching at least as far as the thermal distance. A neighbour distance of
    // 10 gives 15; a thermal distance of 12 leaves that alone, while 20 raises it to 35.
    if (v.searchRadius - distanceFloor < v.thermalDistance) v.searchRadius += v.thermalDistance;
    v.quick = p.quickSeqGen == 1;
    v.byLeads = p.seqByLeadEnts == 1;
    // A corner outside 1 to 4 has no start window of its own: it counts as the first.
    v.corner = p.sequenceCorner >= 1 && p.sequenceCorner <= 4 ? p.sequenceCorner : 1;
    v.direction = p.sequenceDirection == 1 ? 1 : 2;
    v.style = p.sequenceStyle;
}

// Returns 0, with an error shown, when the wanted thermal distance exceeds that of a multi-torch
// group: 12 against 10 fails, 8 passes. Reading ends at the first answer that is not 1 or has at
// most one torch. Without an inquiry there is nothing to compare and the check passes.
int seqThermalCheck(seqBlock& block)
{
    if (!block.torchInquiry) return 1;
    for (int read = 0; read < torchGroupReadLimit; ++read) {
        int torches = 0, instances = 0;
        double distance = 0.0, first = 0.0, second = 0.0;
        if (block.torchInquiry(&torches, &distance, &first, &second, &instances) != 1 || torches <= 1) return 1;
        if (std::fabs(block.params.thermalDistance) - std::fabs(distance) > distanceFloor) {
            nestReportMessage(nestMsgSeqThermalDistance, nestSeverity::error, nestOutput::shown);
            return 0;
        }
    }
    return 1;
}

int seqFindHosts(seqGroup& group, const seqRunValues& v, int torchCopiesAsParts)
{
    std::vector<geomBox> boxes;
    boxes.reserve(group.items.size());
    for (const seqItem& item : group.items) boxes.push_back(item.box);
    // Partners are wanted both ways, since either box of a pair may belong to the host.
    std::vector<std::vector<int>> partners = seqBoxPartners(boxes, v.quick ? sweepSlackQuick : sweepSlack, false);
    for (seqItem& a : group.items) {
        // Also an upper bound: a hole of this area or more is not considered.
        double best = 1e10;
        int bestItem = -1, bestHole = 0;
        for (int b : partners[static_cast<std::size_t>(a.itemIndex)]) {
            int hole = 0;
            // Success means the hole beat the best so far, so the last success is the smallest
            // hole over all candidates.
            if (holeOf(a, group.items[static_cast<std::size_t>(b)], v.quick, torchCopiesAsParts, hole, best))
                bestItem = b, bestHole = hole;
        }
        if (bestItem >= 0) {
            seqItem& host = group.items[static_cast<std::size_t>(bestItem)];
            // The hole is part of the host's identity, so items in two holes of one part have
            // different hosts and are sequenced apart.
            a.host = {host.partIndex, host.itemIndex, bestHole};
            // Several items may share a hole; it is listed once, so that its contents are not
            // taken up again for each of them.
            if (std::find(host.hostedHoles.begin(), host.hostedHoles.end(), bestHole) == host.hostedHoles.end())
                host.hostedHoles.push_back(bestHole);
        }
        if (!seqInstanceProgress("Initialised Instance", a, " For Sequencing")) return 0;
    }
    return 1;
}

int seqNeighbourSearch(seqGroup& group, const seqRunValues& v, seqSearchKind kind)
{
    const int n = static_cast<int>(group.items.size());
    std::vector<std::vector<int>> partners;
    if (kind == seqSearchKind::sweep) {
        std::vector<geomBox> boxes;
        boxes.reserve(group.items.size());
        for (const seqItem& item : group.items)
            boxes.push_back(v.thermalDistance > distanceFloor ? unite(item.searchBox, item.thermalBox)
                                                              : item.searchBox);
        // Only later partners are listed, so each pair is tested once, with i below j as in the
        // full search below. Both kinds thus fill the neighbour lists in the same order.
        partners = seqBoxPartners(boxes, v.quick ? sweepSlackQuick : sweepSlack, true);
    }
    auto sameHost = [&](int i, int j) {
        // Items in different holes, or one inside a hole and one outside, cannot be neighbours.
        // The hosts must therefore be known before this search.
        return group.items[static_cast<std::size_t>(i)].host == group.items[static_cast<std::size_t>(j)].host;
    };
    auto reported = [&](int i) {
        return seqInstanceProgress("Neighborhood search for Instance", group.items[static_cast<std::size_t>(i)], "");
    };
    if (kind == seqSearchKind::sweep) {
        crossMemo memo;
        for (int i = 0; i < n; ++i) {
            for (int j : partners[static_cast<std::size_t>(i)])
                if (sameHost(i, j)) testPair(group, i, j, v, memoCross{memo});
            if (!reported(i)) return 0;
        }
    } else {
        // The reference: every pair, and every outline test on its own.
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j)
                if (sameHost(i, j)) testPair(group, i, j, v, outlinesCross);
            if (!reported(i)) return 0;
        }
    }
    // Nothing after the search reads the outlines, and the last item to let go frees them. A
    // second outline search over the same items would find no crossings.
    for (seqItem& item : group.items) {
        item.search.reset();
        item.thermal.reset();
    }
    seqOpenNeighbourLists(group);
    return 1;
}

void seqOpenNeighbourLists(seqGroup& group)
{
    group.cut.assign(group.items.size(), 0);
    for (seqItem& item : group.items) {
        // The count starts at the full list and seqAppendResult takes one off per neighbour cut:
        // an item with three neighbours stands at 1 once two of them are done.
        item.uncutNeighbours = static_cast<int>(item.neighbours.size());
        item.openNeighbours = item.neighbours;
        group.cut[static_cast<std::size_t>(item.itemIndex)] = item.isCut ? 1 : 0;
    }
}

bool seqInstanceProgress(std::string_view lead, const seqItem& item, std::string_view tail)
{
    // Formatted by hand: there is one text per item and step, and a printf costs more than the step.
    char text[160];
    // One byte is held back for the terminator, so out may come to rest at end and still be
    // written to.
    char* end = text + sizeof text - 1;
    char* out = text;
    auto put = [&](std::string_view s) {
        // A text that does not fit is cut at the end of the buffer.
        std::size_t n = std::min(s.size(), static_cast<std::size_t>(end - out));
        std::memcpy(out, s.data(), n);
        out += n;
    };
    // When the digits do not fit, to_chars returns end, so out stays within the buffer here too.
    auto number = [&](int value) { out = std::to_chars(out, end, value).ptr; };
    put(lead);
    put(" (");
    number(item.partIndex);
    put(",");
    number(item.itemIndex);
    put(")");
    put(tail);
    *out = '\0';
    return nsIOCallShowProgressCB(0, text) != 0;
}

const nestDrawing& seqPlacedDrawing(const seqItem& item)
{
    // The first call writes the moved drawing into the item, even through a const reference, and
    // later calls reuse it. Items that no host test gets this far with are spared the copy.
    if (!item.placedDrawing) item.placedDrawing = seqMoveDrawing(*item.orientedDrawing, item.offset.x, item.offset.y);
    return *item.placedDrawing;
}

int seqProfileCount(const seqItem& item)
{
    // Moving a drawing does not change its profiles, so the count can be read without placing it.
    return item.placedDrawing ? item.placedDrawing->count : item.orientedDrawing->count;
}

// Records one cut and brings the group's state up to date. It must be called once per item, as
// each call takes one off every neighbour's count. previousPart and previousItem go into the
// record unchanged.
void seqAppendResult(seqRunContext& run, seqGroup& group, int index, int previousPart, int previousItem)
{
    seqItem& item = group.items[static_cast<std::size_t>(index)];
    seqResultRecord record;
    record.partIndex = item.partIndex;
    record.itemIndex = item.itemIndex;
    record.id = item.id;
    // Numbers start at 1 in each group, while block.results gathers the records of all groups in
    // one list.
    record.sequenceNumber = static_cast<int>(group.results.size()) + 1;
    record.host = item.host;
    record.previousPart = previousPart;
    record.previousItem = previousItem;
    run.block.results->append(record);
    group.results.push_back(record);
    item.isCut = 1;
    if (group.cut.size() < group.items.size()) group.cut.resize(group.items.size(), 0);
    group.cut[static_cast<std::size_t>(index)] = 1;
    for (int n : item.neighbours) --group.items[static_cast<std::size_t>(n)].uncutNeighbours;
    // The lower right corner of the item's box stands for the position where its cutting ended.
    run.lastCut = {item.box.xmax, item.box.ymin};
}

int seqRun(seqBlock& block)
{
    seqParameters& params = block.params;
    seqLayoutList& layout = *block.layout;
    // Results of an earlier run are dropped at once. After a stop, the list holds whatever was
    // appended up to then.
    block.results = std::make_unique<seqResultList>(seqListPage, seqListCapacity);
    block.resultCursor = -1;

    seqPartRecord& sheet = *layout.itemAt(0);
    seqRunValues v;
    v.circular = isCircularSheet(sheet);
    // One part without leads rules out ordering by leads for the whole layout, so the search ends
    // at the first. The setting is changed in the caller's block.
    for (int p = 1; p < layout.count; ++p) {
        if (!hasLeadProfile(*layout.itemAt(p)->drawing)) {
            nestReportMessage(nestMsgSeqNoLeadEntities, nestSeverity::error, nestOutput::shown);
            params.seqByLeadEnts = 0;
            break;
        }
    }
    // Ordering by leads needs real outlines, so it overrides quick mode and the style. This must
    // precede seqDeriveValues, which copies both settings.
    if (params.seqByLeadEnts == 1) {
        params.sequenceStyle = 1;
        params.quickSeqGen = 0;
    }
    seqDeriveValues(params, v);
    v.partTypes = layout.count - 1;

    if (sheet.shape == 0 && sheet.drawing) {
        dwgDrawingExtents(*sheet.drawing, v.sheetBox);
        int largest = 0;
        double largestArea = 0.0, net = 0.0;
        dwgDrawingNetArea(*sheet.drawing, largest, largestArea, net);
        dwgSwapProfileToFront(largest, *sheet.drawing);
        // The circle test and the sheet's box have been taken by now, and nothing further on reads
        // the sheet's drawing.
        sheet.drawing.reset();
    } else {
        v.sheetBox = {0.0, 0.0, sheet.length, sheet.width};
    }
    seqCornerWindow(v.sheetBox, v.corner, v.startPoint, v.windowFar);

    for (int p = 1; p < layout.count; ++p) {
        seqPartRecord& part = *layout.itemAt(p);
        part.searchOutline = grownOutline(*part.drawing, v.searchRadius);
        if (params.thermalDistance > distanceFloor)
            part.thermalOutline = grownOutline(*part.drawing, v.thermalDistance);
        if (!progress("Analysed Part %s For Sequencing ", part.name.c_str())) return 0;
    }

    // At least one group is made, as groupOrder begins with group 1 and looks into it.
    const int groupCount = std::max(params.torchGroupCount, 1);
    std::vector<seqGroup> groups(static_cast<std::size_t>(groupCount));
    // A group takes the instances whose torch count equals its number, so a count outside 1 to
    // groupCount leads to no item and no record.
    for (int k = 1; k <= groupCount; ++k)
        if (!buildGroup(layout, k, params, v, groups[static_cast<std::size_t>(k - 1)])) return 0;

    // The last cut position begins at the start corner, for the time before anything is cut.
    seqRunContext run{block, v, v.startPoint, {}, 0};
    for (int k : groupOrder(groups, v, params)) {
        seqGroup& group = groups[static_cast<std::size_t>(k - 1)];
        if (group.items.empty()) continue;
        if (!sequenceGroup(run, group, params)) return 0;
    }
    // Reached just on a complete run; a stopped one returns without announcing a result count.
    nsIOCallShowSequenceResultCB(block.results->count);
    return 1;
}

} // namespace zorafit
