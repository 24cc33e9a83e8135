#include "engine/profiles/pair/prepOverlapPair.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/profiles/pair/pairTestShapes.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using cellMapTest::dense;
using cellMapTest::mapOf;
using pairTest::stairs;

namespace {

class OverlapPair : public engineTest::fixture {};

TEST_F(OverlapPair, AlignedPairUnlessTheOverlapLeavesClearlyMoreRoom)
{
    cellMapPtr step = mapOf(stairs(), 10);
    prepPairOrders orders;
    ASSERT_EQ(prepPairKindCount(*step, *step, prepPairShape{}, 1.0, 100.0, 0.0, orders), 4);
    struct row {
        double difference;
        double material;
        int arrangement;
        int rowShift;
    };
    // Both pairs leave 25 free cells in a box of 150; the overlapping one (the second copy five
    // rows above the first, a negative shift) needs the lead the difference cut-off asks for, and
    // is not searched when the map fills more than the material cut-off.
    for (const row& r : {row{7.0, 85.0, 2, 5}, row{-1.0, 85.0, 1, -5}, row{-1.0, 40.0, 2, 5}}) {
        SCOPED_TRACE(r.difference);
        prepOverlapPairValues values;
        values.pairArea = 100.0;
        values.differenceCutOff = r.difference;
        values.materialCutOff = r.material;
        prepPairPlacement placement;
        ASSERT_EQ(prepOverlapPair(*step, *step, values, orders, placement), 1);
        EXPECT_EQ(placement.arrangement, r.arrangement);
        EXPECT_EQ(placement.rowShift, r.rowShift);
        EXPECT_EQ(placement.columnShift, 0);
        EXPECT_EQ(placement.moved, 1);
        EXPECT_NEAR(placement.utilisation, 100.0 * 100.0 / 150.0, 1e-9);
        // Searching the aligned shifts finds the same stacked pair.
        values.searchShifts = true;
        prepPairPlacement searched;
        ASSERT_EQ(prepOverlapPair(*step, *step, values, prepPairOrders{}, searched), 1);
        EXPECT_EQ(searched.arrangement, r.arrangement);
        EXPECT_EQ(searched.rowShift, r.rowShift);
    }
    // A copy that fills its box gains nothing from the pair.
    cellMapPtr square = mapOf(dense(10, std::vector<bool>(10, true)), 10);
    prepPairPlacement placement;
    EXPECT_EQ(prepOverlapPair(*square, *square, prepOverlapPairValues{}, orders, placement), 0);
}

} // namespace
