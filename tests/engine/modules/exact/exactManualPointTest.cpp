/*
 * Checks the vertical and horizontal travel computed for a manual point against hand-written sums,
 * over pairs of corner and direction. One frame and one pair of points serve every row, so a
 * differing result comes from the corner and direction alone.
 */
#include "engine/modules/exact/exactManualPoint.h"

#include <gtest/gtest.h>

using namespace zorafit;

TEST(ExactManualPoint, MovesByCornerAndDirection)
{
    manualPointFrame f;
    f.sheetMin = {1, 2};
    f.fullLength = 100;
    f.fullWidth = 50;
    f.usableLength = 96;
    f.usableWidth = 46;
    f.partOffset = {0.5, 0.25};
    f.sheetOffset = {0.125, 0};
    f.partWidth = 8;
    f.partHeight = 6;
    f.setWidth = 9;
    const Dpoint2 l{30, 20};
    const Dpoint2 p{4, 3};
    // Width left in the set beyond the part and its x offset: 0.5 here. It replaces partOffset.x
    // in rows that measure from the part's other side.
    const double r = 9 - 8 - 0.5;
    // Corner 1, direction 2 gives 20 - 0.25 - 3 = 16.75 and 30 - 0.5 - 4 = 25.5; direction 1 swaps
    // which coordinate of l feeds each axis.
    const struct {
        int corner;
        int direction;
        double vertical;
        double horizontal;
    } cases[] = {
        {1, 2, 20 - 0.25 - 3, 30 - 0.5 - 4},
        {1, 1, 30 - 0.25 - 3, 20 - r - 2 * 2 - 2 * (50 - 46 + 0.125) - 4},
        {2, 1, -30 - 0.25 - 6 - 3, 20 - 0.5 - 4},
        {2, 2, 20 - 0.25 - 3, 2 * (1 + 96) - 2 * 0.125 - 30 - 8 - r - 4},
        {3, 1, -30 - 0.25 - 6 - 3, 2 * (2 + 46) - 2 * 0.125 - 20 - 8 - r - 4},
        {3, 2, -20 - 0.25 - 6 - 3, -30 - 0.5 - 8 - 4},
        {4, 1, 30 - 0.25 - 3, -20 - 0.5 - 8 - 4},
        {4, 2, -20 - 0.25 - 6 - 3, 30 - r - 2 * 1 - 2 * (100 - 96 + 0.125) - 4},
        {7, 2, 20 - 0.25 - 3, 30 - 0.5 - 4}, // another corner: corner 1 along y
        {2, 9, 20 - 0.25 - 3, 30 - 0.5 - 4},
    };
    for (const auto& c : cases) {
        f.corner = c.corner;
        f.direction = c.direction;
        EXPECT_DOUBLE_EQ(fitModule2ManualPointTravel(l, manualPointVertical, f, p), c.vertical)
            << c.corner << " " << c.direction;
        EXPECT_DOUBLE_EQ(fitModule2ManualPointTravel(l, manualPointHorizontal, f, p), c.horizontal)
            << c.corner << " " << c.direction;
    }
}
