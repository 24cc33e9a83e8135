#include "engine/placement/grid/gridPairChoice.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorafit {
namespace {

TEST(GridPairChoice, CandidateCount)
{
    struct countCase {
        double step;
        bool angleList;
        int count;
    };
    const countCase cases[] = {
        {30, false, 4},  {45, false, 3}, {90, false, 2},
        {360, false, 2}, {30, true, 2},  {0.01, false, 9001}, // a fine step: a longer table, not a fixed one of 400
        {0, false, 2},
    };
    for (const countCase& c : cases) EXPECT_EQ(gridCandidateCount(c.step, c.angleList), c.count) << c.step;
}

gridPairCandidate block(double w, double h, double cs, double rs, double area = 1e12)
{
    gridPairCandidate c;
    c.blockWidth = w;
    c.blockHeight = h;
    c.columnStep = cs;
    c.rowStep = rs;
    c.blockArea = area;
    return c;
}

TEST(GridPairChoice, CountsOnFrame)
{
    // 1000 x 500 frame, block 100 x 60 at steps 90 x 50: 11 x 9; turned 5 x 19.
    gridPairCandidate c = block(100, 60, 90, 50);
    gridCountCandidate(c, 1000, 500, false, false, false);
    EXPECT_EQ(c.count, 11 * 9);
    EXPECT_EQ(c.countTurned, 5 * 19);
    // A tall block counts on the turned sheet; a two-angle list on an oriented sheet turns back.
    gridPairCandidate tall = block(60, 100, 50, 90);
    gridCountCandidate(tall, 1000, 500, false, false, false);
    EXPECT_EQ(tall.count, 9 * 11);
    gridCountCandidate(tall, 1000, 500, true, true, false);
    EXPECT_EQ(tall.count, 19 * 5);
    gridCountCandidate(tall, 1000, 500, true, true, true);
    EXPECT_EQ(tall.count, 9 * 11);
    // Blocks larger than the frame both ways: none, not a product of two negative counts.
    EXPECT_EQ(gridClustersOnFrame(10, 10, block(100, 100, 5, 5)), 0);
    EXPECT_EQ(gridBlocksAlong(100, 20, 0), 0);
}

TEST(GridPairChoice, ChoosesCandidate)
{
    struct choiceCase {
        std::vector<double> areas;
        int chosen;
    };
    const choiceCase cases[] = {
        {{100, 90}, 1},
        {{100, 100}, 0},               // tolerance 1: a tie keeps the first
        {{100, 101}, 0},               // three candidates or fewer: no tolerance
        {{100, 100.5, 200, 300}, 1},   // four: within 1 % takes over
        {{100, 100.5, 100.8, 300}, 2}, // the best stays 100, so 100.8 takes over again
        {{100, 102, 103, 104}, 0},
        {{1e12, 50}, 1}, // candidate 0 failed
    };
    for (const choiceCase& c : cases) {
        std::vector<gridPairCandidate> candidates;
        for (double a : c.areas) candidates.push_back(block(0, 0, 0, 0, a));
        EXPECT_EQ(gridChooseCandidate(candidates), c.chosen) << c.areas.size() << " " << c.areas[1];
        for (std::size_t i = 0; i < candidates.size(); ++i)
            EXPECT_EQ(candidates[i].chosen, static_cast<int>(i) == c.chosen);
    }
}

TEST(GridPairChoice, TrialRules)
{
    EXPECT_TRUE(gridSameAngleBetter(true, 5, 200, 4, 100));
    EXPECT_TRUE(gridSameAngleBetter(true, 4, 99, 4, 100));
    EXPECT_FALSE(gridSameAngleBetter(true, 4, 100, 4, 100));
    EXPECT_TRUE(gridSameAngleBetter(false, 1, 100, 9, 100)); // by area: a tie takes the later
    EXPECT_FALSE(gridSameAngleBetter(false, 9, 101, 1, 100));

    struct startCase {
        int mode;
        double step, first;
        bool pip;
        double angle, delta;
    };
    const startCase starts[] = {
        {1, 30, 0, false, 90, 1.5}, {1, 200, 0, false, 90, 5}, {2, 30, 45, false, 45, 1.5},
        {2, 30, 45, true, 35, 1},   {2, 30, 5, true, 5, 1.5},
    };
    for (const startCase& s : starts) {
        const gridRefineStart r = gridRefineStartOf(s.mode, s.step, s.first, s.pip);
        EXPECT_DOUBLE_EQ(r.angle, s.angle);
        EXPECT_DOUBLE_EQ(r.delta, s.delta);
    }
    EXPECT_TRUE(gridRefineBetter(2, 0, 0, 6, 6, 70, 70));
    EXPECT_FALSE(gridRefineBetter(2, 0, 0, 5, 6, 90, 70));
    EXPECT_FALSE(gridRefineBetter(1, 101, 100, 0, 0, 0, 0));
}

TEST(GridPairChoice, FillsQuantityAndUtilisation)
{
    // 1000 x 500, block 100 x 60 at 90 x 50: 99 clusters; used 1000 x 460.
    const gridPairCandidate c = block(100, 60, 90, 50);
    EXPECT_TRUE(gridClustersFillQuantity(198, 2, 1000, 500, c));
    EXPECT_FALSE(gridClustersFillQuantity(197, 2, 1000, 500, c));
    EXPECT_FALSE(gridClustersFillQuantity(198, 0, 1000, 500, c));
    EXPECT_NEAR(gridUsedUtilisation(c, 1000, 500, 99, 4000), 99 * 4000 * 100.0 / (1000.0 * 460.0), 1e-9);
    EXPECT_EQ(gridUsedUtilisation(c, 50, 50, 0, 4000), 0.0);

    EXPECT_EQ(gridCellSteps(90, 2, true, false), 46);
    EXPECT_EQ(gridCellSteps(90, 2, false, false), 0);
    EXPECT_EQ(gridCellSteps(90, 2, true, true), 0);
    EXPECT_EQ(gridCellSteps(1e9, 1, true, false), 32767);
}

// Two parts on one rectangular sheet: the most clusters, counted with the sheet turned for all
// candidates when that gives the most, capped at half the minimum quantity, then the smaller
// block; the single part is the first choice to beat; a candidate that was not built takes no part.
TEST(GridPairChoice, ChoosesByCount)
{
    auto counted = [](int count, int turned, double area) {
        gridPairCandidate c;
        c.count = count;
        c.countTurned = turned;
        c.blockArea = area;
        return c;
    };
    struct countChoice {
        const char* what;
        std::vector<gridPairCandidate> candidates;
        int minimum;
        int chosen;
        gridSingleMeasure single = {};
    };
    const countChoice cases[] = {
        {"more clusters win", {counted(10, 4, 50), counted(12, 3, 60)}, 100, 1},
        {"the turned count counts", {counted(10, 4, 50), counted(3, 14, 60)}, 100, 1},
        {"both over the cap: the smaller block", {counted(10, 4, 60), counted(12, 3, 50)}, 16, 1},
        {"a full tie stays with the first", {counted(8, 8, 50), counted(8, 8, 50)}, 100, 0},
        {"not built takes no part", {counted(99, 99, 1e12), counted(2, 2, 60)}, 100, 1},
        {"none built", {counted(9, 9, 1e12)}, 100, -1},
        {"the turned counts stay out when they are not larger", {counted(10, 2, 50), counted(3, 10, 40)}, 100, 0},
        {"the turned counts replace all", {counted(10, 30, 50), counted(20, 2, 40)}, 30, 0},
        {"the single part stays without a pair of more clusters", {counted(6, 6, 50)}, 100, -1, {6, 40}},
        {"a smaller block within 1e-6 leaves the single part", {counted(6, 6, 39.9999995)}, 100, -1, {6, 40}},
        {"a smaller block beats the single part", {counted(6, 6, 39)}, 100, 0, {6, 40}},
        {"more clusters beat the single part", {counted(7, 6, 50)}, 100, 0, {6, 40}},
        {"the single count is capped too", {counted(8, 8, 50)}, 16, 0, {9, 60}},
    };
    for (const countChoice& c : cases) {
        std::vector<gridPairCandidate> candidates = c.candidates;
        EXPECT_EQ(gridChooseByCount(candidates, c.minimum, c.single), c.chosen) << c.what;
        for (int u = 0; u < static_cast<int>(candidates.size()); ++u)
            EXPECT_EQ(candidates[static_cast<std::size_t>(u)].chosen, u == c.chosen) << c.what;
    }
}

// Two parts to nest switch the part-hole maps (only on the part's counting frame), the flat end
// and the order-wide direction trials; a grid-generation method switches the flat end alone.
TEST(GridPairChoice, TwoPartSwitches)
{
    struct switchCase {
        int parts;
        bool frameTaken;
        int method;
        gridRunSwitches expected;
    };
    const switchCase cases[] = {
        {2, true, 0, {true, true, true}},    {2, false, 0, {false, true, true}}, {1, true, 0, {false, false, false}},
        {3, true, 0, {false, false, false}}, {1, true, 1, {false, false, true}}, {2, false, 1, {false, true, true}},
    };
    for (const switchCase& c : cases)
        EXPECT_EQ(gridTwoPartSwitches(c.parts, c.frameTaken, c.method), c.expected)
            << c.parts << " " << c.frameTaken << " " << c.method;
}

} // namespace
} // namespace zorafit
