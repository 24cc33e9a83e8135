// The order construction on small hand-made groups: items are boxes with their centres as
// reference points, and their neighbour and thermal lists are given.

#include "engine/api/sequencing/sequencer/seqOrder.h"

#include <gtest/gtest.h>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

// What a test gives for one item; its position in the list becomes the item's index. A default
// host puts all such items in one group of the host map.
struct itemSpec {
    geomBox box = {};
    std::vector<int> neighbours = {};
    std::vector<int> thermal = {};
    seqHost host = {};
};

// A progress answer of 1 lets the chain go on; the last test answers 0 to stop it.
int keepGoing(int, const char*) { return 1; }

class SeqOrder : public engineTest::fixture {
protected:
    // Sets up a 100 by 100 sheet with its start window at corner 1, and the result list that the
    // block needs before anything is appended. Tests that change the values must do so before they
    // call context().
    SeqOrder()
    {
        engine.callbacks.progress = keepGoing;
        block.results = std::make_unique<seqResultList>(seqListPage, seqListCapacity);
        values.sheetBox = {0, 0, 100, 100};
        seqCornerWindow(values.sheetBox, 1, values.startPoint, values.windowFar);
    }

    // Neighbour lists are made symmetric; every item is of part type 1 and has id 100 + index.
    void build(const std::vector<itemSpec>& specs)
    {
        group.items.clear();
        for (std::size_t i = 0; i < specs.size(); ++i) {
            seqItem item;
            item.partIndex = 1;
            item.itemIndex = static_cast<int>(i);
            item.id = 100 + static_cast<int>(i);
            item.box = specs[i].box;
            item.refPoint = {(item.box.xmin + item.box.xmax) / 2, (item.box.ymin + item.box.ymax) / 2};
            item.host = specs[i].host;
            // Unlike the neighbours, the thermal lists are taken as given, so a test that wants a
            // pair hot both ways has to name it on both items.
            item.thermalNeighbours = specs[i].thermal;
            item.placedDrawing = dwgNewDrawing(10, 100);
            dwgAddRectangleProfile(item.box, *item.placedDrawing);
            group.items.push_back(std::move(item));
        }
        for (std::size_t i = 0; i < specs.size(); ++i)
            for (int n : specs[i].neighbours) {
                // Adds b once only, so a pair named from both sides does not end up twice in a
                // list.
                auto link = [&](int a, int b) {
                    std::vector<int>& list = group.items[static_cast<std::size_t>(a)].neighbours;
                    if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
                };
                link(static_cast<int>(i), n);
                link(n, static_cast<int>(i));
            }
        // The host map holds item indexes and is rebuilt from nothing, as build may run several
        // times in one test.
        group.byHost.clear();
        for (seqItem& item : group.items) group.byHost[item.host].push_back(item.itemIndex);
        // Has to come after the lists are complete, because it works from them; a test that edits
        // neighbours afterwards calls it again.
        seqOpenNeighbourLists(group);
    }

    // Begins at the start point that the values hold at the time of the call.
    seqRunContext context() { return seqRunContext{block, values, values.startPoint, {}, 0}; }

    // The item indexes in the order in which the group's results were appended.
    std::vector<int> order() const
    {
        std::vector<int> ids;
        for (const seqResultRecord& r : group.results) ids.push_back(r.itemIndex);
        return ids;
    }

    static geomBox at(double x, double y, double half = 5) { return {x - half, y - half, x + half, y + half}; }

    seqBlock block;
    seqRunValues values;
    seqGroup group;
};

} // namespace

TEST_F(SeqOrder, EqualDistancesOnEitherSideGoToTheSmallerCornerFrameCoordinate)
{
    struct tieCase {
        int corner;
        int direction;
        int expected; // 1 left, 2 right, 3 below, 4 above
    };
    // Corner 2 lies at the right end of the sheet, so its frame counts x leftwards: the item at 70
    // is 30 from that side and the one at 30 is 70, and the right one wins. Direction 2 decides
    // between below and above in the same way, with corners 3 and 4 counting y downwards.
    const tieCase cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 2}, {4, 1, 1}, {1, 2, 3}, {4, 2, 4}, {3, 2, 4}, {2, 2, 3}};
    for (const tieCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "corner " << c.corner << " direction " << c.direction);
        values.corner = c.corner;
        values.direction = c.direction;
        build({{at(50, 50), {1, 2, 3, 4}}, {at(30, 50)}, {at(70, 50)}, {at(50, 30)}, {at(50, 70)}});
        // Item 0 keeps just the two neighbours along the direction under test, both 20 away, so
        // that nothing but the tie rule can decide.
        if (c.direction == 1) group.items[3].neighbours.clear(), group.items[4].neighbours.clear();
        if (c.direction == 1) group.items[0].neighbours = {1, 2};
        if (c.direction == 2) group.items[0].neighbours = {3, 4};
        // The lists were edited after build had opened them.
        seqOpenNeighbourLists(group);
        group.results.clear();
        seqRunContext run = context();
        // Item 0 must stand in the results as the item from which the next one is sought.
        seqAppendResult(run, group, 0, 0, 0);
        int next = -1;
        ASSERT_EQ(seqScoreNext(run, group, 0, next), 1);
        EXPECT_EQ(next, c.expected);
    }
}

TEST_F(SeqOrder, TheChainStepsBackToTheLatestItemWithAnOpenNeighbour)
{
    // 0 - 1 - 2 along the bottom, 3 a neighbour of 0 but too hot to follow 2, 4 alone right of 2.
    build({{at(10, 10), {1, 3}}, {at(30, 10), {2}}, {at(50, 10)}, {at(45, 40)}, {at(70, 10)}});
    group.items[2].thermalNeighbours = {3};
    group.items[3].thermalNeighbours = {2};
    seqRunContext run = context();
    // From 0 the chain takes 1, at 20, before 3, at about 46, and then 2. Items 2 and 1 have no
    // uncut neighbour left, so it steps back to 0 and finds 3. Item 4 has no neighbours and needs
    // a new chain.
    ASSERT_EQ(seqChain(run, group, seqHost{}, values.startPoint, values.windowFar), 1);
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Item 3 was reached through 0, but the record names 2, the item before it in cutting order.
    EXPECT_EQ(group.results[3].previousItem, 2) << "the item cut just before";
    // The first record has no predecessor and shows part 0, while the items here are of part type
    // 1.
    EXPECT_EQ(group.results[0].previousPart, 0);
    // Sequence numbers count from 1, so the record at index 2 has number 3.
    EXPECT_EQ(group.results[2].sequenceNumber, 3);
    EXPECT_EQ(block.results->count, 5);
}

TEST_F(SeqOrder, ItemsNoChainReachesStartNewChainsFromTheLastCut)
{
    // Once 0 and 1 are cut, item 3 lies 30 from item 1 and item 2 about 86, centre to centre, so 3
    // starts the next chain although its index is higher.
    build({{at(10, 10), {1}}, {at(30, 10)}, {at(80, 80)}, {at(60, 10)}});
    seqRunContext run = context();
    ASSERT_EQ(seqChain(run, group, seqHost{}, values.startPoint, values.windowFar), 1);
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(group.results[2].previousItem, 1) << "a new chain still follows the item cut before it";
    // Item 2's box runs from 75 to 85 both ways, so the last cut is left at its lower right corner
    // and not at its centre (80, 80).
    EXPECT_DOUBLE_EQ(run.lastCut.x, 85);
    EXPECT_DOUBLE_EQ(run.lastCut.y, 75);
}

TEST_F(SeqOrder, StartChoicePrefersItemsTouchingTheWindow)
{
    // Item 1 is nearer the corner by distance but outside the window; item 2 touches it.
    build({{at(60, 60)}, {at(12, 2, 1)}, {at(9, 30, 22)}});
    seqRunContext run = context();
    values.windowFar = {10, 10};
    run.values = values;
    std::vector<int> all{0, 1, 2};
    // The box of item 2 reaches down to y 8 and over x 0 to 10, so it touches the window although
    // its centre is about 31 from the corner. Item 1 is only about 12 away but starts at x 11.
    // With the window cut to 5, item 2 no longer touches either.
    EXPECT_EQ(seqChooseStart(run, group, all, values.startPoint, {10, 10}), 2);
    EXPECT_EQ(seqChooseStart(run, group, all, values.startPoint, {5, 5}), 1) << "none touches: the nearest";
    group.items[1].isCut = 1;
    group.items[2].isCut = 1;
    EXPECT_EQ(seqChooseStart(run, group, all, values.startPoint, {5, 5}), 0) << "the only one left";
    group.items[0].isCut = 1;
    // With every item cut there is no start, which is answered by -1.
    EXPECT_EQ(seqChooseStart(run, group, all, values.startPoint, {5, 5}), -1);
}

TEST_F(SeqOrder, BandsCoverTheSheetBoxFromItsOwnLeftEdge)
{
    values.sheetBox = {-100, -100, 100, 100};
    values.circular = true;
    // Band width 4: x -100 lies on the first band's closed left edge, 100 on the last's right.
    build({{at(-100, 0, 1)}, {at(-99, 50, 1)}, {at(-98, -50, 1)}, {at(1, 10, 1)}, {at(1, -10, 1)}, {at(100, 0, 1)}});
    struct bandCase {
        int style;
        std::vector<int> expected;
    };
    // Both styles go up through the first band, y -50, 0, 50. In the band from 0 to 4, style 1
    // comes back down, 10 before -10, while style 2 goes up again.
    for (const bandCase& c : {bandCase{1, {2, 0, 1, 3, 4, 5}}, bandCase{2, {2, 0, 1, 4, 3, 5}}}) {
        SCOPED_TRACE(c.style);
        values.style = c.style;
        // The two styles run over the same group, so the cut marks, the group's results and the
        // block's count all have to be cleared first.
        for (seqItem& item : group.items) item.isCut = 0;
        group.results.clear();
        block.results->count = 0;
        seqRunContext run = context();
        ASSERT_EQ(seqBands(run, group), 1);
        EXPECT_EQ(order(), c.expected);
    }
}

TEST_F(SeqOrder, AStopAnswerEndsTheChain)
{
    engine.callbacks.progress = [](int, const char*) { return 0; };
    build({{at(10, 10), {1}}, {at(30, 10)}});
    seqRunContext run = context();
    EXPECT_EQ(seqChain(run, group, seqHost{}, values.startPoint, values.windowFar), 0);
    // The first item is already recorded when the stop answer takes effect, so one result remains
    // and its neighbour is never cut.
    EXPECT_EQ(group.results.size(), 1u);
}
