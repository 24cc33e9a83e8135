#include "engine/profiles/pair/cluPairOffsets.h"

#include <gtest/gtest.h>

#include "engine/profiles/cellmap/cmapRasterise.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

class PairOffsets : public engineTest::fixture {};

// Grows nothing: the offset drawing is a copy of the drawing, except on the call that is told
// to fail.
class copyGeometry final : public cmapPrepGeometry {
public:
    explicit copyGeometry(int failingCall = -1) : failingCall_(failingCall) {}
    bool offsetPartDrawing(const nestDrawing& drawing, double, int, nestDrawing& grown) override
    {
        if (calls_++ == failingCall_) return false;
        for (int p = 0; p < drawing.count; ++p) {
            double box[4];
            cmapProfileBox(*drawing.at(p), box);
            grown.append(cellMapTest::rectangleProfile(box[0], box[1], box[2] - box[0], box[3] - box[1]));
        }
        return true;
    }
    Dpoint2 profileCentroid(const nestPartProfile&) override { return {}; }

private:
    int failingCall_;
    int calls_ = 0;
};

// A pair of 10 x 4 plates side by side.
nestDrawing platePair()
{
    nestDrawing drawing(100, 15000);
    drawing.append(cellMapTest::rectangleProfile(0, 0, 10, 4));
    drawing.append(cellMapTest::rectangleProfile(10, 0, 10, 4));
    return drawing;
}

partToBeNested pairPart(double stepAngle)
{
    partToBeNested part;
    part.fitType = 3;
    part.stepAngle = stepAngle;
    part.cluster = std::make_unique<partClusterInfo>();
    part.cluster->kind = 3;
    return part;
}

TEST_F(PairOffsets, OrientationsFollowTheStepAngle)
{
    struct row {
        double step;
        std::vector<double> list;
        std::vector<double> expected;
    };
    std::vector<double> fives;
    for (int i = 0; i <= 18; ++i) fives.push_back(5.0 * i);
    for (const row& r : {row{3.0, {}, fives}, row{100.0, {}, {0, 100, 200, 300}}, row{200.0, {}, {0, 200}},
                         row{90.0, {}, {}}, row{30.0, {0, 90, 180}, {0, 90, 180}}}) {
        SCOPED_TRACE(r.step);
        partToBeNested part = pairPart(r.step);
        part.angles = r.list;
        EXPECT_EQ(cluPairAngles(part), r.expected);
    }
}

TEST_F(PairOffsets, PlatePairStepsAreItsBox)
{
    partToBeNested part = pairPart(90.0);
    nestDrawing pair = platePair();
    copyGeometry geometry;
    nestDrawing grown(100, 15000);
    ASSERT_TRUE(geometry.offsetPartDrawing(pair, 0.0, 1, grown));
    cmapPrepParams params;
    prepPairSteps steps;
    double x = -1.0, y = -1.0;
    ASSERT_EQ(cluComputePairOffsets(part, params, pair, grown, steps, x, y), 1);
    EXPECT_DOUBLE_EQ(x, 20.0);
    EXPECT_DOUBLE_EQ(y, 4.0);
    EXPECT_EQ(part.cluster->columnStepCells, 20);
    EXPECT_EQ(part.cluster->rowStepCells, 4);
}

TEST_F(PairOffsets, SmallestBlockAtNoTurnKeepsQuarterTurnsAndAFailedAngleNeverWins)
{
    // Every angle but the third (10 degrees) is measured; counted as a block of area 0 that one
    // would have turned the part to 10 degrees.
    for (int failing : {-1, 2}) {
        SCOPED_TRACE(failing);
        partToBeNested part = pairPart(3.0);
        part.cluster->columnStepCells = 7;
        part.cluster->rowStepCells = 7;
        copyGeometry geometry(failing);
        prepPairSteps steps;
        EXPECT_EQ(cluFindBestPairAngle(part, platePair(), cmapPrepParams{}, geometry, steps), 0);
        EXPECT_DOUBLE_EQ(part.stepAngle, 90.0);
        EXPECT_TRUE(part.angles.empty());
        EXPECT_EQ(part.cluster->columnStepCells, 0);
        EXPECT_EQ(part.cluster->rowStepCells, 0);
    }
}

} // namespace
