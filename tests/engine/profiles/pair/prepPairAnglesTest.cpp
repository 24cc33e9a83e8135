#include "engine/profiles/pair/prepPairAngles.h"

#include "engine/profiles/pair/geomLowestCentroidAngle.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"
#include "tests/engine/support/entityBuilders.h"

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

// The turn of 5-degree steps that brings the outline's centroid lowest over its bottom: the
// wedge on its long side (centroid 1.29 up at 220 against 1.67 at 0); a plate is lowest flat,
// and its last equal turn, the full one, is 0.
TEST_F(PairAngles, LowestCentroidTurn)
{
    using engineTest::line;
    struct shape {
        std::vector<std::pair<double, double>> points;
        double angle;
    };
    for (const shape& s : {shape{{{0, 0}, {6, 0}, {0, 5}}, 220.0}, shape{{{0, 0}, {10, 0}, {10, 4}, {0, 4}}, 0.0}}) {
        nestDrawing drawing(10, 10);
        auto list = std::make_unique<profileEntityList>(10, 100);
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const auto& [x0, y0] = s.points[i];
            const auto& [x1, y1] = s.points[(i + 1) % s.points.size()];
            list->append(line(x0, y0, x1, y1));
        }
        drawing.append(engineTest::profile(profileBoundary, std::move(list)));
        EXPECT_EQ(geomLowestCentroidAngle(drawing), s.angle) << s.points.size();
    }
    EXPECT_EQ(geomLowestCentroidAngle(nestDrawing(10, 10)), 0.0);
}

} // namespace
