/*
 * Checks the steps that prepare a sequencing run: deriving the working values, placing the start
 * window, finding neighbours and hosts, and pairing boxes. The item tests fill a group by hand,
 * run one search over it and then read the lists which that search left in the items. Exact and
 * quick runs are compared where they may differ, and both kinds of neighbour search have to agree.
 * The partner lists are checked against a plain loop over all pairs.
 */
#include "engine/api/sequencing/sequencer/seqRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/api/sequencing/sequencer/seqGeometry.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

TEST(SeqRunValues, SearchRadiusThermalDistanceAndCorner)
{
    struct valueCase {
        double maxNeighbour;
        double thermal;
        int corner;
        double radius;
        double t;
        int usedCorner;
    };
    // With a neighbour distance of 10 the search radius stays 15 until the thermal distance
    // reaches 15, and from there it is the thermal distance plus 15: 14.9 gives 15, 15 gives 30
    // and 20 gives 35. A negative or tiny thermal distance such as 1e-7 becomes 0, and the corners
    // 0 and 5, outside 1 to 4, fall back to 1.
    const valueCase cases[] = {
        {10, 20, 1, 35, 20, 1}, {10, 0, 2, 15, 0, 2},       {10, -5, 3, 15, 0, 3},
        {10, 15, 4, 30, 15, 4}, {10, 14.9, 0, 15, 14.9, 1}, {10, 1e-7, 5, 15, 0, 1},
    };
    for (const valueCase& c : cases) {
        SCOPED_TRACE(c.thermal);
        seqParameters p;
        p.maxNeighborDistance = c.maxNeighbour;
        p.thermalDistance = c.thermal;
        p.sequenceCorner = c.corner;
        seqRunValues v;
        seqDeriveValues(p, v);
        EXPECT_DOUBLE_EQ(v.searchRadius, c.radius);
        EXPECT_DOUBLE_EQ(v.thermalDistance, c.t);
        EXPECT_EQ(v.corner, c.usedCorner);
    }
}

TEST(SeqCornerWindow, EachCornerOfA1000By500Sheet)
{
    struct windowCase {
        int corner;
        Dpoint2 start;
        Dpoint2 far;
    };
    // The corners run counterclockwise from the origin. The far point lies 100 into the sheet
    // along both axes, although the sheet is only half as high as it is wide, so the window is
    // square.
    const windowCase cases[] = {
        {1, {0, 0}, {100, 100}}, {2, {1000, 0}, {900, 100}}, {3, {1000, 500}, {900, 400}}, {4, {0, 500}, {100, 400}}};
    for (const windowCase& c : cases) {
        Dpoint2 start, far;
        seqCornerWindow({0, 0, 1000, 500}, c.corner, start, far);
        EXPECT_DOUBLE_EQ(start.x, c.start.x) << c.corner;
        EXPECT_DOUBLE_EQ(start.y, c.start.y) << c.corner;
        EXPECT_DOUBLE_EQ(far.x, c.far.x) << c.corner;
        EXPECT_DOUBLE_EQ(far.y, c.far.y) << c.corner;
    }
}

namespace {

int runKeepsGoing(int, const char*) { return 1; }

// Gives the tests an empty group and a progress callback that lets the searches run on. The group
// lives through a whole test, so loops over cases have to clear it or reset its items.
class SeqPreparation : public engineTest::fixture {
protected:
    SeqPreparation() { engine.callbacks.progress = runKeepsGoing; }

    static std::unique_ptr<nestDrawing> rectangleDrawing(const geomBox& box)
    {
        auto d = dwgNewDrawing(10, 100);
        dwgAddRectangleProfile(box, *d);
        return d;
    }

    // Items of part type 1 whose outlines are their boxes grown by the search radius and the
    // thermal distance.
    void addItem(const geomBox& box, const seqRunValues& v, int part = 1)
    {
        seqItem item;
        item.partIndex = part;
        // The index must equal the position in the group, because the searches and hosts refer to
        // items by it; add items only through here and in order.
        item.itemIndex = static_cast<int>(group.items.size());
        item.box = box;
        item.searchBox = seqGrowBox(box, v.searchRadius);
        item.thermalBox = seqGrowBox(box, v.thermalDistance);
        item.placedDrawing = rectangleDrawing(box);
        // A quick run works on the boxes alone, so its items get no outlines.
        if (!v.quick) {
            auto outline = [](const geomBox& b) {
                auto shared = std::make_shared<seqSharedOutline>();
                shared->drawing = rectangleDrawing(b);
                return shared;
            };
            item.search = outline(item.searchBox);
            // Without a thermal distance there is no thermal outline, and the pointer stays null.
            if (v.thermalDistance > 0) item.thermal = outline(item.thermalBox);
        }
        // The box's area serves as the outer area only because the outline is that same rectangle.
        item.outerArea = (box.xmax - box.xmin) * (box.ymax - box.ymin);
        group.items.push_back(std::move(item));
    }

    seqGroup group;
};

} // namespace

TEST_F(SeqPreparation, CloseItemsAreNeighboursOrThermalNeighbours)
{
    struct pairCase {
        const char* name;
        double secondX; // the second 20-wide square's left edge; the first spans 40 to 60
        double thermal;
        bool quick;
        bool neighbours;
        bool thermalNeighbours;
    };
    // Both squares are grown, so a thermal distance of 3 covers only 6 of the gap of 10 and the
    // pair stays ordinary neighbours, while 20 covers it easily. A hot pair is taken out of the
    // neighbour lists and not listed in both. The last two cases differ in the quick flag alone:
    // truncated boxes bridge a gap that the exact outlines do not.
    const pairCase cases[] = {
        {"gap 10", 70, 0, false, true, false},
        {"gap 10, hot", 70, 20, false, false, true},
        {"gap 10, warm", 70, 3, false, true, false},
        {"gap 40", 100, 0, false, false, false},
        {"gap 40, quick", 100, 0, true, false, false},
        {"gap 10, hot, quick", 70, 20, true, false, true},
        {"gap 31.5, quick reaches by truncation", 91.5, 0, true, true, false},
        {"gap 31.5", 91.5, 0, false, false, false},
    };
    for (const pairCase& c : cases) {
        SCOPED_TRACE(c.name);
        seqParameters p;
        p.thermalDistance = c.thermal;
        p.quickSeqGen = c.quick ? 1 : 0;
        seqRunValues v;
        seqDeriveValues(p, v);
        // The sweep and the search over all pairs must leave the same lists.
        for (seqSearchKind kind : {seqSearchKind::sweep, seqSearchKind::allPairs}) {
            // The group is built afresh for each search, as the one before has released the
            // outlines and filled the lists.
            group.items.clear();
            addItem({40, 40, 60, 60}, v);
            addItem({c.secondX, 40, c.secondX + 20, 60}, v);
            ASSERT_EQ(seqNeighbourSearch(group, v, kind), 1);
            EXPECT_EQ(group.items[0].neighbours.size(), c.neighbours ? 1u : 0u);
            EXPECT_EQ(group.items[1].neighbours.size(), c.neighbours ? 1u : 0u);
            EXPECT_EQ(group.items[0].thermalNeighbours.size(), c.thermalNeighbours ? 1u : 0u);
            // The count of uncut neighbours starts at the length of the list, as nothing has been
            // cut yet.
            EXPECT_EQ(group.items[0].uncutNeighbours, c.neighbours ? 1 : 0);
            EXPECT_FALSE(group.items[0].search) << "the search's outlines are released";
        }
    }
}

TEST_F(SeqPreparation, AnOutlineInsideAnotherIsNoNeighbourButItsBoxIs)
{
    // The exact run asks whether the outlines cross, and a small square in the middle of a large
    // one crosses nothing. The quick run sees only that the boxes overlap, so it does make them
    // neighbours.
    for (bool quick : {false, true}) {
        seqParameters p;
        p.quickSeqGen = quick ? 1 : 0;
        seqRunValues v;
        seqDeriveValues(p, v);
        group.items.clear();
        addItem({0, 0, 200, 200}, v);
        addItem({90, 90, 110, 110}, v);
        ASSERT_EQ(seqNeighbourSearch(group, v, seqSearchKind::sweep), 1);
        EXPECT_EQ(group.items[0].neighbours.size(), quick ? 1u : 0u) << quick;
    }
}

TEST_F(SeqPreparation, OnlyItemsOfOneHostAreNeighbours)
{
    seqRunValues v;
    seqDeriveValues(seqParameters{}, v);
    addItem({40, 40, 60, 60}, v);
    addItem({70, 40, 90, 60}, v);
    // The squares are 10 apart, as in the neighbouring pairs above, but one now lies in a hole of
    // part 2 and the other lies directly on the sheet.
    group.items[1].host = {2, 0, 1};
    ASSERT_EQ(seqNeighbourSearch(group, v, seqSearchKind::sweep), 1);
    EXPECT_TRUE(group.items[0].neighbours.empty());
}

TEST_F(SeqPreparation, AnItemGoesIntoTheSmallestHoleThatHoldsIt)
{
    seqRunValues v;
    seqDeriveValues(seqParameters{}, v);
    // A ring of part 2 with two holes, a bigger ring of part 3 around all, a square of part 1
    // in the smaller hole of part 2.
    addItem({10, 10, 20, 20}, v, 1);
    addItem({0, 0, 60, 30}, v, 2);
    // Profile 0 is the outline that addItem made, so the holes become profiles 1 and 2 and are
    // marked as holes afterwards.
    dwgAddRectangleProfile({5, 5, 25, 25}, *group.items[1].placedDrawing);
    dwgAddRectangleProfile({30, 2, 58, 28}, *group.items[1].placedDrawing);
    group.items[1].placedDrawing->itemAt(1)->kind = profileHole;
    group.items[1].placedDrawing->itemAt(2)->kind = profileHole;
    addItem({-50, -50, 100, 100}, v, 3);
    dwgAddRectangleProfile({-40, -40, 90, 90}, *group.items[2].placedDrawing);
    group.items[2].placedDrawing->itemAt(1)->kind = profileHole;
    for (int quick : {0, 1}) {
        SCOPED_TRACE(quick);
        v.quick = quick == 1;
        // Hosts and hosted holes stay in the items from one run to the next, so both are cleared
        // first.
        for (seqItem& item : group.items) item.host = {}, item.hostedHoles.clear();
        ASSERT_EQ(seqFindHosts(group, v, 0), 1);
        // A host names the part type, the item index and the index of the hole's profile. Item 0
        // fits both the hole of 20 by 20 in item 1 and the one of 130 by 130 in item 2, and the
        // smaller wins.
        EXPECT_EQ(group.items[0].host, (seqHost{2, 1, 1}));
        EXPECT_EQ(group.items[1].host, (seqHost{3, 2, 1}));
        EXPECT_EQ(group.items[2].host, seqHost{});
        // Only holes that hold something are listed; the second hole of item 1 is empty and stays
        // out.
        EXPECT_EQ(group.items[1].hostedHoles, std::vector<int>{1});
        EXPECT_EQ(group.items[2].hostedHoles, std::vector<int>{1});
    }
    // A torch copy sequenced as a part holds nothing.
    group.items[1].isTorchCopy = 1;
    for (seqItem& item : group.items) item.host = {}, item.hostedHoles.clear();
    // With the last argument 1 the torch copy is passed over, so item 0 falls to the next larger
    // hole that holds it, the one in part 3.
    ASSERT_EQ(seqFindHosts(group, v, 1), 1);
    EXPECT_EQ(group.items[0].host, (seqHost{3, 2, 1}));
}

// The partner lists against the sweep's rule written out pair by pair: of two boxes, the one with
// the smaller left edge (then index) first, paired when its right edge reaches the other's left
// edge and their y ranges meet, each grown by the slack. Boxes that touch exactly, a point, one box
// over all and (for the plain sweep) an inverted box are among them.
TEST(SeqBoxPartners, SameListsAsEveryPairUnderTheSweepRule)
{
    std::vector<geomBox> boxes;
    unsigned seed = 7;
    // A fixed seed gives the same boxes in every run. The unsigned product wraps by definition,
    // and its upper bits are scaled to a value from 0 up to but not including the range.
    auto next = [&](int range) {
        return static_cast<double>((seed = seed * 1103515245u + 12345u) >> 16) / 65536.0 * range;
    };
    for (int i = 0; i < 300; ++i) {
        // Whole coordinates make edges that touch exactly common, which is where a wrong
        // comparison would show.
        double x = std::floor(next(400)), y = std::floor(next(200));
        boxes.push_back({x, y, x + std::floor(next(30)), y + std::floor(next(30))});
    }
    boxes.push_back({50, 50, 50, 50});
    boxes.push_back({-10, -10, 500, 300});
    for (bool inverted : {false, true}) {
        // Added on the second pass, so the first pass covers ordinary boxes only. Its right edge,
        // 10, lies left of its left edge, 20.
        if (inverted) boxes.push_back({20, 20, 10, 30});
        for (double slack : {0.0, 1e-3, 2.5})
            for (bool laterOnly : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "slack " << slack << " later only " << laterOnly << " inverted " << inverted);
                const int n = static_cast<int>(boxes.size());
                std::vector<std::vector<int>> expected(static_cast<std::size_t>(n));
                // Both boxes grow by the slack, so a gap of twice the slack is still bridged: 2.5
                // reaches over 5.
                const double reach = 2.0 * slack;
                for (int i = 0; i < n; ++i)
                    for (int j = i + 1; j < n; ++j) {
                        const geomBox& p = boxes[static_cast<std::size_t>(i)];
                        const geomBox& q = boxes[static_cast<std::size_t>(j)];
                        // On equal left edges the lower index goes first. This matters for the
                        // inverted box: placed first it would end at 10 and miss a box starting at
                        // 20, but it has the highest index and so comes second on a tie.
                        const bool iFirst = p.xmin <= q.xmin;
                        const geomBox& o = iFirst ? p : q;
                        const geomBox& b = iFirst ? q : p;
                        if (o.xmax + reach < b.xmin || o.ymin > b.ymax + reach || b.ymin > o.ymax + reach) continue;
                        expected[static_cast<std::size_t>(i)].push_back(j);
                        // With laterOnly a pair stands only in the list of its lower index;
                        // otherwise each of the two lists the other.
                        if (!laterOnly) expected[static_cast<std::size_t>(j)].push_back(i);
                    }
                // The lists are compared element by element, so the partners have to come in
                // ascending order.
                for (auto& list : expected) std::sort(list.begin(), list.end());
                EXPECT_EQ(seqBoxPartners(boxes, slack, laterOnly), expected);
            }
    }
}
