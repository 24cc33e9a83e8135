#include "engine/profiles/pair/prepPairAngles.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

class PairAngles : public engineTest::fixture {};

TEST_F(PairAngles, HalfTurnPairsFromTheListOrTheStepAngle)
{
    struct row {
        std::vector<double> list;
        double step;
        double first, second;
        int found;
    };
    for (const row& r : {row{{0, 90, 180}, 90, 0, 180, 1}, row{{90, 45, 270, 0}, 90, 90, 270, 1},
                         row{{}, 90, 0, 180, 1}, row{{}, 360, 360, 360, 0}, row{{30}, 90, 30, 30, 0}}) {
        partToBeNested part;
        part.angles = r.list;
        part.stepAngle = r.step;
        prepPairAngleChoice choice;
        ASSERT_EQ(prepChoosePairAngles(part, false, nullptr, choice), 1);
        EXPECT_EQ(choice.found, r.found);
        EXPECT_DOUBLE_EQ(choice.first, r.first);
        EXPECT_DOUBLE_EQ(choice.second, r.second);
    }
}

TEST_F(PairAngles, SingleGridTakesTheAngleNearestTheAxis)
{
    partToBeNested part;
    part.angles = {0, 90, 180};
    prepPairAngleChoice choice;
    // Needs the member's outline, and fails without it.
    EXPECT_EQ(prepChoosePairAngles(part, true, nullptr, choice), 0);
    nestDrawing member(100, 15000);
    member.append(cellMapTest::rectangleProfile(0, 4, 2, 2)); // centroid (1, 5)
    ASSERT_EQ(prepChoosePairAngles(part, true, &member, choice), 1);
    EXPECT_EQ(choice.found, 0);
    EXPECT_DOUBLE_EQ(choice.single, 90.0); // turned a quarter, the centroid lies 1 off the axis
}

} // namespace
