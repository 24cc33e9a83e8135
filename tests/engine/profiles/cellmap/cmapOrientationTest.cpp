/*
 * Checks how a part's rotation angles are listed, either from a step angle or from the part's own
 * angles, with quarter turns added. cmapOrientationList returns items plus a quarter flag, and
 * angleListBuild takes a count and such a flag and returns bare angles. The two order stepped
 * angles differently, which the layout tests pin down.
 */
#include "engine/profiles/cellmap/cmapOrientation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zorafit;

namespace {

std::vector<double> anglesOf(const std::vector<orientationItem>& items)
{
    std::vector<double> out;
    for (const orientationItem& item : items) {
        // Checked while collecting, so each layout comparison also proves that new items start as
        // not done.
        EXPECT_EQ(item.done, 0);
        out.push_back(item.angle);
    }
    return out;
}

TEST(CmapOrientationList, StepAnglesGiveTheirCounts)
{
    struct row {
        double step;
        int count;
        int quarter;
    };
    // Steps of 90 or more give just the four quarter turns. A step of 60 does not reach 90, so the
    // list is refined to 30 degrees, 12 angles. A step that does not divide 360 sets the flag and
    // repeats each step angle at four quarter turns: 50 gives 8 steps x 4 = 32, and 7 gives 52 x 4
    // = 208.
    for (row c : {row{360, 4, 0}, row{180, 4, 0}, row{90, 4, 0}, row{60, 12, 0}, row{45, 8, 0}, row{50, 32, 1},
                  row{7, 208, 1}, row{5, 72, 0}, row{1, 360, 0}}) {
        cmapOrientationInput part;
        part.stepAngle = c.step;
        std::vector<orientationItem> items;
        int quarter = -1;
        ASSERT_TRUE(cmapOrientationList(part, items, quarter));
        EXPECT_EQ(int(items.size()), c.count) << c.step;
        EXPECT_EQ(quarter, c.quarter) << c.step;
    }
}

TEST(CmapOrientationList, AngleLayouts)
{
    cmapOrientationInput part;
    std::vector<orientationItem> items;
    int quarter = 0;
    part.stepAngle = 180;
    cmapOrientationList(part, items, quarter);
    EXPECT_EQ(anglesOf(items), (std::vector<double>{0, 90, 180, 270}));
    part.stepAngle = 60;
    cmapOrientationList(part, items, quarter);
    EXPECT_EQ(items[11].angle, 330.0);
    part.stepAngle = 50;
    cmapOrientationList(part, items, quarter);
    std::vector<double> stepped = anglesOf(items);
    EXPECT_EQ(std::vector<double>(stepped.begin(), stepped.begin() + 8),
              (std::vector<double>{0, 90, 180, 270, 50, 140, 230, 320}));
    // Item 31 is the last of the eighth group, which starts at 7 x 50 = 350. Adding 270 gives 620,
    // which is brought back below 360 as 260.
    EXPECT_EQ(items[31].angle, 350.0 + 270.0 - 360.0);

    part.ownAngles = {0, 90};
    cmapOrientationList(part, items, quarter);
    // The pair 0 and 90 is repeated at each quarter turn. Duplicates stay, and 90 + 270 stays 360
    // instead of becoming 0, unlike the stepped angles above.
    EXPECT_EQ(anglesOf(items), (std::vector<double>{0, 90, 90, 180, 180, 270, 270, 360}));
    EXPECT_EQ(quarter, 0);
    part.fitType = 3;
    part.optionBit1 = 1;
    part.firstElementAngle = 30;
    cmapOrientationList(part, items, quarter);
    // With this fit type and option bit the first element's angle and its quarter turns replace
    // the own angles, although those are still set.
    EXPECT_EQ(anglesOf(items), (std::vector<double>{30, 120, 210, 300}));
}

TEST(CmapOrientationList, UnusableStepsAreRefused)
{
    for (double step : {0.0, -90.0, 0.5, 1.0 / 0.0}) {
        cmapOrientationInput part;
        part.stepAngle = step;
        // The list starts with three items, so the check below shows that a refusal empties it.
        std::vector<orientationItem> items(3);
        int quarter = 0;
        EXPECT_FALSE(cmapOrientationList(part, items, quarter)) << step;
        EXPECT_TRUE(items.empty());
    }
}

TEST(AngleListBuild, OwnAnglesGetTheMissingQuarterTurns)
{
    cmapOrientationInput part;
    part.ownAngles = {0, 90, 45, 45.00001};
    std::vector<double> angles;
    ASSERT_TRUE(angleListBuild(part, 16, 0, angles));
    // 45.00001 is dropped as a repeat of 45. The turns of 0 that are missing, 180 and 270, follow,
    // then those of 45; the turns of 90 are already present. Eight angles result although 16 was
    // passed.
    EXPECT_EQ(angles, (std::vector<double>{0, 90, 45, 180, 270, 135, 225, 315}));
}

TEST(AngleListBuild, SteppedAngles)
{
    cmapOrientationInput part;
    part.stepAngle = 50;
    std::vector<double> angles;
    ASSERT_TRUE(angleListBuild(part, 32, 1, angles));
    EXPECT_EQ(angles.size(), 32u);
    // Here the eight steps 0 to 350 come first and the quarter turns after them, so entry 8 is 0 +
    // 90; cmapOrientationList puts that angle at entry 1.
    EXPECT_EQ(angles[8], 90.0);
    part.stepAngle = 45;
    ASSERT_TRUE(angleListBuild(part, 8, 0, angles));
    EXPECT_EQ(angles, (std::vector<double>{0, 45, 90, 135, 180, 225, 270, 315}));
}

} // namespace
