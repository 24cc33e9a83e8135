/*
 * Checks the free functions behind aligning a nozzle with two holes: crosshair size, hole
 * matching, moving a hole to a picked point and the question asked at OK.
 */
#include "nestui/AlignHolesModel.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex::nestui;

TEST(AlignHoles, CrosshairHalfLengths)
{
    // 0.1 is raised to 0.25 and 3 lowered to 2.5; the values between pass unchanged.
    const double cases[][2] = {{0.1, 0.25}, {0.25, 0.25}, {1, 1}, {1.99, 1.99}, {2, 2}, {3, 2.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CrosshairHalfLength(c[0]), c[1]) << c[0];
}

TEST(AlignHoles, ACircleMatchesTheHoleUnderIt)
{
    const CProbeHole holes[2] = {{10, 10, 1}, {50, 20, 0.5}};
    struct Case {
        double x, y, radius, minX, maxX;
        int match;
    };
    // The result is the hole's number from 1, or 0 for none. The last two rows fail on the range 0
    // to 96, by -1 and by 100.
    const Case cases[] = {
        {10.0005, 10, 0.7, 9, 11, 1},                             // 1.4 times the diameter, 0.0005 off
        {10.0005, 10, 0.8, 9, 11, 0},                             // 1.6 times
        {10.002, 10, 0.5, 9, 11, 0},                              // too far off
        {50, 20.0009, 0.25, 49, 51, 2}, {10, 10, 0.5, -1, 11, 0}, // its X extent reaches out of the nozzle's range
        {10, 10, 0.5, 9, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchProbeHole(c.x, c.y, c.radius, c.minX, c.maxX, holes, 0, 96), c.match) << c.x << " " << c.radius;
}

TEST(AlignHoles, APickMovesTheNearerHoleAndATieMovesHole2)
{
    CProbeHole holes[2] = {{0, 0, 1}, {10, 0, 1}};
    // Both holes are 5 away, and index 1 wins. It now lies at 5, so the pick at 1, 1 is nearer to
    // index 0.
    EXPECT_EQ(PickHole(holes, 5, 0, 0.25), 1);
    EXPECT_DOUBLE_EQ(holes[1].X, 5);
    EXPECT_DOUBLE_EQ(holes[1].D, 0.5);
    EXPECT_EQ(PickHole(holes, 1, 1, 0.5), 0);
    EXPECT_DOUBLE_EQ(holes[0].Y, 1);
    EXPECT_DOUBLE_EQ(holes[1].X, 5);
}

TEST(AlignHoles, TheQuestionAtOk)
{
    struct Case {
        bool m1, m2, uses;
        int question;
    };
    const Case cases[] = {
        {true, true, true, 0},
        {true, false, true, kAskHole2NotOverHole},
        {false, true, true, kAskHole1NotOverHole},
        {false, false, true, kAskNeitherOverHole},
        {false, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlignOkQuestion(c.m1, c.m2, c.uses), c.question) << c.m1 << c.m2 << c.uses;
}

} // namespace
