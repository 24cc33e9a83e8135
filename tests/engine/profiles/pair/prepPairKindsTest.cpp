#include "engine/profiles/pair/prepPairKinds.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using cellMapTest::dense;
using cellMapTest::mapOf;

namespace {

class PairKinds : public engineTest::fixture {};

TEST_F(PairKinds, WorthPairingNeedsAnInterlockOrRoomInTheBox)
{
    cellMapPtr square = mapOf(dense(10, std::vector<bool>(10, true)), 10);
    // XX.
    // .XX
    cellMapPtr step = mapOf({{true, true, false}, {false, true, true}}, 3);
    struct row {
        const cellMap* map;
        prepPairShape shape;
        int count;
    };
    for (const row& r : {
             row{square.get(), {false, 0, 100.0, false}, 0}, // meets only edge to edge, fills its box
             row{square.get(), {false, 0, 60.0, false}, 4},  // room in the box
             row{step.get(), {false, 0, 100.0, false}, 4},   // interlocks beside
             row{step.get(), {true, 0, 50.0, false}, 0},     // symmetric about its box centre
             row{step.get(), {true, 1, 50.0, true}, 4},      // unless it has punch profiles
         }) {
        prepPairOrders orders;
        EXPECT_EQ(prepPairKindCount(*r.map, *r.map, r.shape, 1.0, 8.0, 0.0, orders), r.count);
        if (!r.shape.centredCentroid) {
            EXPECT_TRUE(orders.tried[1]);
        }
    }
    prepPairOrders orders;
    ASSERT_EQ(prepPairKindCount(*step, *step, {false, 0, 100.0, true}, 1.0, 8.0, 0.0, orders), 4);
    EXPECT_TRUE(orders.besideFound[0]);
    EXPECT_EQ(orders.beside[0].offset, 2);
    EXPECT_FALSE(orders.tried[1]); // one orientation: one order
}

TEST_F(PairKinds, SmallestBlockWinsAndTiesKeepTheEarlierKind)
{
    auto results = [](double a3, double a7, double a10, double a12, int kind12 = 12) {
        std::array<prepPairKindResult, 4> r;
        double areas[4] = {a3, a7, a10, a12};
        for (int k = 0; k < 4; ++k) {
            r[std::size_t(k)].kind = prepChoiceKinds[std::size_t(k)];
            r[std::size_t(k)].blockArea = areas[k];
        }
        r[3].kind = kind12;
        return r;
    };
    struct row {
        std::array<prepPairKindResult, 4> results;
        int winner;
    };
    for (const row& r : {
             row{results(100, 90, 95, 99), 1},
             row{results(100, 100 + 1e-7, 100, 100), 0}, // equal within 1e-6: the first of 3, 7, 10, 12
             row{results(0, 50, 60, 70), 1},             // a block of area 0 never wins
             row{results(100, 90, 1e8, 80, 1), 1},       // kind 12 built as kind 1 takes no part
             row{results(1e12, 1e12, 1e12, 1e12), -1},   // nothing measured
         }) {
        EXPECT_EQ(prepChoosePairKind(r.results), r.winner);
    }
}

} // namespace
