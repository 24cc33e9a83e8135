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

} // namespace
