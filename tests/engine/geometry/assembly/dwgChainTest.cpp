/*
 * Tests how loose lines, arcs and circles are joined end to end into chains, and how each chain is
 * marked closed or open. The fixture's helper wraps the primitives as items, runs the chaining and
 * hands back the resulting list, while the engine's error callback records the warnings that the
 * tests then count. Closed results are checked by their area and by whether their ends meet.
 */
#include "engine/geometry/assembly/dwgChain.h"

#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/offset/offProfile.h"
#include "tests/engine/geometry/offset/offsetFixtures.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

namespace {

class dwgChainPrimitivesTest : public engineTest::fixture {
protected:
    // Must be in place before chaining runs, since openWarnings counts what this callback has
    // recorded.
    dwgChainPrimitivesTest() { engine.callbacks.error = engineTest::recordError; }

    // Chains the primitives in the order given. Orientation 2 gives counter-clockwise rings and 1
    // clockwise ones.
    std::unique_ptr<dwgChainItemList> chain(std::initializer_list<profileEntity> primitives, int orientation = 2,
                                            double tolerance = 0.01)
    {
        dwgChainItemList items(100, 40000);
        for (const profileEntity& e : primitives) {
            dwgChainItem item;
            item.entity = e;
            items.append(item);
        }
        std::unique_ptr<dwgChainItemList> result;
        // An ASSERT cannot be used in a function that returns a value, so after a failure here the
        // caller may still receive a null list.
        EXPECT_EQ(dwgChainPrimitives(items, result, dwgChainChooseNext, 1, 0, orientation, tolerance), 1);
        return result;
    }

    // Counts over the whole test so far, not just the last call to chain.
    int openWarnings()
    {
        int n = 0;
        for (const engineTest::report& r : errors())
            if (r.number == 8) ++n;
        return n;
    }
};

int closedCount(const dwgChainItemList& list)
{
    int n = 0;
    for (int i = 0; i < list.count; ++i)
        if (list.at(i)->closed == dwgChainClosed) ++n;
    return n;
}

} // namespace

TEST_F(dwgChainPrimitivesTest, ScrambledSquareClosesCounterClockwise)
{
    auto r = chain({line(1, 1, 1, 0), line(0, 0, 0, 1), line(0, 0, 1, 0), line(0, 1, 1, 1)});
    ASSERT_EQ(r->count, 1);
    const dwgChainItem& square = *r->at(0);
    EXPECT_EQ(square.closed, dwgChainClosed);
    ASSERT_EQ(square.list->count, 4);
    EXPECT_TRUE(offsetTest::closesWithin(*square.list, 1e-12));
    EXPECT_NEAR(geomProfileArea(*square.list, 0), 1, 1e-12);
    EXPECT_EQ(openWarnings(), 0);

    // The same square with orientation 1 has its area negated, from 1 to -1.
    auto cw = chain({line(1, 1, 1, 0), line(0, 0, 0, 1), line(0, 0, 1, 0), line(0, 1, 1, 1)}, 1);
    EXPECT_NEAR(geomProfileArea(*cw->at(0)->list, 0), -1, 1e-12);
}

TEST_F(dwgChainPrimitivesTest, CirclesCloseAloneAndAFullArcDoesNot)
{
    auto r = chain({circle(0, 0, 1), circle(0, 0, 2)});
    ASSERT_EQ(r->count, 2);
    EXPECT_EQ(closedCount(*r), 2);
    EXPECT_EQ(r->at(0)->list->count, 1);
    // The arc's ends coincide after 360 degrees, yet it stays open: a lone entity closes only as a
    // circle. The single warning also shows that the two circles above raised none.
    auto lone = chain({arc(0, 0, 1, 0, 360)});
    ASSERT_EQ(lone->count, 1);
    EXPECT_EQ(lone->at(0)->closed, dwgChainOpen);
    EXPECT_EQ(openWarnings(), 1);
}

TEST_F(dwgChainPrimitivesTest, OpenChainsAreReportedWithTheirEnds)
{
    auto r = chain({line(0, 0, 1, 0), line(1, 0, 1, 1)});
    ASSERT_EQ(r->count, 1);
    EXPECT_EQ(r->at(0)->closed, dwgChainOpen);
    ASSERT_EQ(openWarnings(), 1);
    // The text names the free ends of the whole chain, not those of one line, with six decimals.
    EXPECT_NE(errors().back().text.find("( 0.000000, 0.000000 ) to ( 1.000000, 1.000000 )"), std::string::npos)
        << errors().back().text;
}

TEST_F(dwgChainPrimitivesTest, DuplicateLineIsLeftAsAnOpenChain)
{
    // The second line repeats the first in reverse. One of the two goes into the ring and the
    // other is left as a chain of its own.
    auto r = chain({line(0, 0, 1, 0), line(1, 0, 0, 0), line(1, 0, 1, 1), line(1, 1, 0, 1), line(0, 1, 0, 0)});
    ASSERT_EQ(r->count, 2);
    EXPECT_EQ(closedCount(*r), 1);
    EXPECT_EQ(openWarnings(), 1);
}

TEST_F(dwgChainPrimitivesTest, GapsWithinTheToleranceAreSnapped)
{
    // Both gaps are 0.005, below the tolerance of 0.01: 1 to 1.005 along x, and (0.003, 0.004) to
    // the origin. The check to 1e-9 then passes only if the ends were really moved together.
    auto r = chain({line(0, 0, 1, 0), line(1.005, 0, 1, 1), arc(0.5, 1, 0.5, 0, 180), line(0, 1, 0.003, 0.004)});
    ASSERT_EQ(r->count, 1);
    EXPECT_EQ(r->at(0)->closed, dwgChainClosed);
    EXPECT_TRUE(offsetTest::closesWithin(*r->at(0)->list, 1e-9));
}

TEST_F(dwgChainPrimitivesTest, SpurIsLeftOpenAndTheSquareCloses)
{
    // At (1, 0) the chain can go on to the spur or up the square's side; taking the spur would
    // leave the square unclosed.
    auto r = chain({line(0, 0, 1, 0), line(1, 0, 2, -1), line(1, 0, 1, 1), line(1, 1, 0, 1), line(0, 1, 0, 0)});
    EXPECT_EQ(closedCount(*r), 1);
    EXPECT_EQ(openWarnings(), 1);
}

TEST_F(dwgChainPrimitivesTest, IntersectingModeMergesCrossingRingsAndKeepsOpenChainsOpen)
{
    offFlags flags;
    flags.primsMayIntersect = 1;
    offFlagsScope scope(flags);
    auto r = chain({circle(0, 0, 1), circle(1, 0, 1), line(10, 10, 11, 10)});
    ASSERT_EQ(r->count, 2);
    EXPECT_EQ(r->at(0)->list->count, 2) << "the first ring's entity, then the second's";
    int open = 0;
    for (int i = 0; i < r->count; ++i)
        if (r->at(i)->closed == dwgChainOpen) ++open;
    EXPECT_EQ(open, 1) << "the stray line is not marked closed";
}

// The fifth argument is 1 here and 0 in the fixture's helper. With it set, two lines that share
// only their start give 0 and no list, where the helper's calls would return the open chain.
TEST(dwgChainChooseNext, CheckOnlyStopsAtTheFirstOpenChain)
{
    dwgChainItemList items(10, 100);
    dwgChainItem item;
    item.entity = line(0, 0, 1, 0);
    items.append(item);
    item.entity = line(0, 0, 0, 1);
    items.append(item);
    nestEngine engine;
    nestEngineScope scope(engine);
    std::unique_ptr<dwgChainItemList> result;
    EXPECT_EQ(dwgChainPrimitives(items, result, dwgChainChooseNext, 1, 1, 2, 0.01), 0);
    EXPECT_FALSE(result);
}
