/*
 * Checks the column pitch and row step, in cells, that a grid of copies gets from one cell map,
 * for a single part and for a pair. Each case builds a part with its cluster and a map record,
 * runs the calculation, and reads both results back from the cluster.
 */
#include "engine/profiles/pair/cmapGridPitches.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/profiles/pair/pairTestShapes.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using cellMapTest::dense;
using cellMapTest::mapOf;
using pairTest::stairs;

namespace {

class GridPitches : public engineTest::fixture {};

TEST_F(GridPitches, OneCopyBesideAndUnderItself)
{
    struct row {
        bool square;
        double mapAngle;
        std::vector<double> angles;
        double direction;
        int kind;
        int pitch, step;
    };
    for (const row& r : {
             row{true, 0, {}, 0, 0, 10, 10}, row{false, 0, {}, 0, 0, 5, 10}, // the copies interlock along the row
             row{false, 90, {}, 0, 0, 10, 5},                                // a quarter-turned map swaps them
             row{false, 0, {0}, 90, 0, 10, 5}, // with an angle list the nesting direction decides
             row{false, 90, {}, 0, 12, 7, 5},  // a kind-12 map along the rows steps by its pair pitch
         }) {
        partToBeNested part;
        part.angles = r.angles;
        part.cluster = std::make_unique<partClusterInfo>();
        part.cluster->kind = r.kind;
        // Set for every row, but only kind 12 takes it up; 7 differs from the 5 and 10 the shapes
        // give, so a preset pitch can't pass for a measured one.
        part.cluster->interlockColumnStep = 7;
        angularCmap record;
        record.angle = r.mapAngle;
        // Stairs moved five columns put their top block in columns 6 to 10, free in rows 1 to 5,
        // hence pitch 5; a full square has no such room.
        record.cmap = r.square ? mapOf(dense(10, std::vector<bool>(10, true)), 10) : mapOf(stairs(), 10);
        ASSERT_EQ(cmapGridPitchesSingle(part, record, r.direction), 1);
        EXPECT_EQ(part.cluster->columnStepCells, r.pitch);
        EXPECT_EQ(part.cluster->rowStepCells, r.step);
    }
}

TEST_F(GridPitches, PairAtItsPresetPitch)
{
    partToBeNested part;
    part.cluster = std::make_unique<partClusterInfo>();
    part.cluster->kind = 12;
    part.cluster->interlockColumnStep = 5;
    angularCmap record;
    record.cmap = mapOf(stairs(), 10);
    ASSERT_EQ(cmapGridPitchesPair(part, record, 0.0), 1);
    EXPECT_EQ(part.cluster->columnStepCells, 5);
    // At pitch 5, a copy only five rows down would hit the bottom block of the copy to its left,
    // so the step is the full height.
    EXPECT_EQ(part.cluster->rowStepCells, 10);
}

} // namespace
