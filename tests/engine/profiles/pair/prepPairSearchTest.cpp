#include "engine/profiles/pair/prepPairSearch.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/profiles/pair/pairTestShapes.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using cellMapTest::dense;
using cellMapTest::mapOf;

namespace {

class PairSearch : public engineTest::fixture {};

TEST_F(PairSearch, KindsPlaceTheSecondCopyWhereItFillsTheBoxBest)
{
    struct row {
        dense cells;
        int kind;
        int built;
        int arrangement;
        int columnShift, rowShift;
    };
    for (const row& r : {
             row{pairTest::full(10, 10), 1, 1, 2, 0, 10}, // a rectangle stacks edge to edge
             row{pairTest::full(10, 10), 2, 2, 1, 10, 0},
             row{pairTest::full(10, 10), 3, 3, 2, 0, 10}, // equal pairs: the stacked one, tried first
             row{pairTest::full(4, 10), 3, 3, 2, 0, 4},   // the squarer box
             row{pairTest::full(10, 4), 3, 3, 1, 4, 0},
             row{pairTest::stairs(), 12, 12, 1, 0, 5},     // interlocked within the row
             row{pairTest::full(10, 10), 12, 1, 2, 0, 10}, // no interlock: built as kind 1
         }) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " rows " << r.cells.size());
        cellMapPtr map = mapOf(r.cells, int(r.cells[0].size()));
        prepPairSearchValues values;
        values.pairArea = 2.0 * double(r.cells.size() * r.cells[0].size());
        prepPairPlacement placement;
        int pitch = 0;
        ASSERT_EQ(prepPairSearch(r.kind, *map, *map, values, prepPairOrders{}, placement, &pitch), r.built);
        EXPECT_EQ(placement.arrangement, r.arrangement);
        EXPECT_EQ(placement.columnShift, r.columnShift);
        EXPECT_EQ(placement.rowShift, r.rowShift);
        if (r.built == 12) {
            EXPECT_EQ(pitch, 11);
        }
    }
    // The worth-pairing test's trials are reused, and the cluster's cut-off refuses a loose pair.
    cellMapPtr step = mapOf(pairTest::stairs(), 10);
    prepPairOrders orders;
    ASSERT_EQ(prepPairKindCount(*step, *step, prepPairShape{}, 1.0, 100.0, 0.0, orders), 4);
    prepPairSearchValues values;
    values.pairArea = 100.0;
    prepPairPlacement placement;
    ASSERT_EQ(prepPairSearch(2, *step, *step, values, orders, placement), 2);
    EXPECT_EQ(placement.columnShift, 5);
    values.cutOff = 90.0;
    EXPECT_EQ(prepPairSearch(3, *step, *step, values, prepPairOrders{}, placement), 0);
}

// The orders and arrangements of the trials compared within 1e-6: order 1 replaces order 0 only
// when better by that much, by the ratio where kind 3's utilisations agree, by the utilisation
// alone for kinds 1 and 2; kind 3 goes side by side only when that is better, a tie stays stacked.
TEST_F(PairSearch, TrialsCompareWithinTheTolerance)
{
    struct fits {
        double utilisation, ratio;
    };
    struct orderCase {
        const char* what;
        int kind;
        fits stacked[2], beside[2];
        int arrangement; // 2 stacked, 1 side by side
        int offset;      // the order taken: its fit's offset is 10 + order
    };
    const orderCase cases[] = {
        {"kind 1: the second order barely better stays out",
         1,
         {{50, 0.5}, {50.0000005, 0.5}},
         {{0, 0}, {0, 0}},
         2,
         10},
        {"kind 1: the second order better", 1, {{50, 0.5}, {50.001, 0.4}}, {{0, 0}, {0, 0}}, 2, 11},
        {"kind 1: a squarer box alone does not count", 1, {{50, 0.5}, {50, 0.9}}, {{0, 0}, {0, 0}}, 2, 10},
        {"kind 2: a squarer box alone does not count", 2, {{0, 0}, {0, 0}}, {{50, 0.5}, {50, 0.9}}, 1, 10},
        {"kind 3: equal utilisations, the squarer box", 3, {{50, 0.5}, {50.0000005, 0.9}}, {{1, 1}, {1, 1}}, 2, 11},
        {"kind 3: a squarer box by less than 1e-6", 3, {{50, 0.5}, {50, 0.5000005}}, {{1, 1}, {1, 1}}, 2, 10},
        {"kind 3: side by side fills better", 3, {{50, 0.5}, {40, 0.5}}, {{50.001, 0.1}, {40, 0.1}}, 1, 10},
        {"kind 3: side by side barely better stays stacked",
         3,
         {{50, 0.5}, {40, 0.5}},
         {{50.0000005, 0.5}, {40, 0.1}},
         2,
         10},
        {"kind 3: a full tie stays stacked", 3, {{50, 0.5}, {40, 0.5}}, {{50, 0.5}, {40, 0.5}}, 2, 10},
    };
    cellMapPtr map = mapOf(pairTest::full(4, 4), 4);
    for (const orderCase& c : cases) {
        SCOPED_TRACE(c.what);
        prepPairOrders orders;
        for (int order = 0; order < 2; ++order) {
            orders.tried[order] = true;
            orders.stackedFound[order] = c.stacked[order].utilisation > 0.0;
            orders.besideFound[order] = c.beside[order].utilisation > 0.0;
            orders.stacked[order] = {c.stacked[order].utilisation, 10 + order, c.stacked[order].ratio};
            orders.beside[order] = {c.beside[order].utilisation, 10 + order, c.beside[order].ratio};
        }
        prepPairPlacement placement;
        ASSERT_EQ(prepPairSearch(c.kind, *map, *map, prepPairSearchValues{}, orders, placement), c.kind);
        EXPECT_EQ(placement.arrangement, c.arrangement);
        EXPECT_EQ(c.arrangement == 2 ? placement.rowShift : placement.columnShift, c.offset);
    }
}

} // namespace
