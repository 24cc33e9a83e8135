#include "engine/profiles/pair/cluPairOffsets.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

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

// Measures what each common cut is asked between: the profiles and member numbers of the
// neighbours, with a fixed overlap per direction.
class recordingCuts final : public prepPairSteps {
public:
    double commonCutOverlap(partToBeNested&, const nestDrawing& block, const nestDrawing& neighbour, int mode) override
    {
        if (mode == 1) {
            for (int p = 0; p < block.count; ++p) {
                double box[4];
                cmapProfileBox(*block.at(p), box);
                besideRows.insert({box[1], block.at(p)->memberNo});
            }
            for (int p = 0; p < neighbour.count; ++p) besideMembers.insert(neighbour.at(p)->memberNo);
            return 0.5;
        }
        std::set<int> members;
        for (int p = 0; p < neighbour.count; ++p) members.insert(neighbour.at(p)->memberNo);
        up.push_back({neighbour.count, members});
        return up.size() <= upAnswers.size() ? upAnswers[up.size() - 1] : 0.25;
    }
    std::vector<double> upAnswers;                 // the overlaps upwards, in the order asked (then 0.25)
    std::vector<std::pair<int, std::set<int>>> up; // each upward neighbour: its profiles and members
    std::set<std::pair<double, int>> besideRows;   // bottom and member of each block profile
    std::set<int> besideMembers;
};

// With exact distance the plate pair's steps shrink by the cuts it shares: beside unless punched
// with the first tool kind, above unless punched with the second. Cut on its common edge the pair
// shares its cut with a row of pairs at its own row step (a copy each side within the block's
// width, numbered apart by the element's copies; none when the column step is the whole width);
// otherwise with the row of pairs stacked at its height, the pair straight above among them: a
// pair at a slant may meet the pair below first. Cut on its common edge, the row comes down onto
// the cut with the pairs at a slant no farther than onto the cut with the pair straight above,
// asked on its own (not at all where the two share no cut), or it would come into that pair.
TEST_F(PairOffsets, CommonCutsShortenTheStepsAsToolAndEdgeAllow)
{
    using upward = std::vector<std::pair<int, std::set<int>>>;
    const upward slantThenAbove{{4, {-2, 2}}, {2, {0}}};
    struct row {
        int commonEdge, punchKind;
        std::vector<double> upAnswers;
        double x, y;
        upward up;
    };
    const row rows[] = {
        {0, 0, {}, 19.5, 3.75, {{6, {-2, 0, 2}}}},
        {0, 2, {}, 19.5, 4.0, {}},
        {1, 0, {}, 19.5, 3.75, slantThenAbove},
        {1, 0, {2.0, 0.25}, 19.5, 3.75, slantThenAbove},
        {1, 0, {2.0, 0.0}, 19.5, 4.0, slantThenAbove},
        {1, 1, {}, 20.0, 4.0, {}},
        {1, 2, {}, 19.5, 4.0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "edge " << r.commonEdge << " punch kind " << r.punchKind);
        partToBeNested part = pairPart(90.0);
        part.commonEdge = r.commonEdge;
        part.commonPunchKind = r.punchKind;
        part.cluster->members.at(0)->positions.resize(2);
        nestDrawing pair = platePair();
        copyGeometry geometry;
        nestDrawing grown(100, 15000);
        ASSERT_TRUE(geometry.offsetPartDrawing(pair, 0.0, 1, grown));
        cmapPrepParams params;
        params.exactDistance = 1;
        recordingCuts steps;
        steps.upAnswers = r.upAnswers;
        double x = -1.0, y = -1.0;
        ASSERT_EQ(cluComputePairOffsets(part, params, pair, grown, steps, x, y), 1);
        EXPECT_DOUBLE_EQ(x, r.x);
        EXPECT_DOUBLE_EQ(y, r.y);
        EXPECT_EQ(steps.up, r.up);
        // The block to the right is numbered past the element's copies and meets the block
        // with its copies one row step up and down, so slanted neighbours count too.
        using rowSteps = std::set<std::pair<double, int>>;
        const bool beside = r.punchKind != 1;
        const rowSteps column = beside ? rowSteps{{-4.0, -1}, {0.0, 0}, {4.0, -1}} : rowSteps{};
        EXPECT_EQ(steps.besideRows, column);
        EXPECT_EQ(steps.besideMembers, beside ? std::set<int>{2} : std::set<int>{});
    }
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
