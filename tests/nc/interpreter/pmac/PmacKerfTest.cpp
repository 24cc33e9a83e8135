#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/pmac/PmacPlanner.h"
#include "platform/StringTable.h"
#include "tests/nc/interpreter/pmac/PmacMoves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tarnex::nc;
using tarnex::nc::test::Arc;
using tarnex::nc::test::Line;

const double kDeg = M_PI / 180;

TEST(PmacKerf, JunctionsOfCompensatedCorners)
{
    // Alpha Min 5 degrees, Alpha Max 175, a kerf offset of 0.05 (positive: G42, to the right).
    const CPmacPlanner p;
    struct Case {
        const char* what;
        PmacMove m, n;
        PmacPoint junction;
        bool cornerArc;
    };
    const Case cases[] = {
        // A left turn of 90 degrees with the offset on the outside: the offset lines y = -0.05 and
        // x = 1.05 meet beyond the corner.
        {"outside square corner", Line(0, 0, 1, 0, 300, 0.05), Line(1, 0, 1, 1, 300, 0.05), {1.05, -0.05}, false},
        // The same corner with G41: the lines y = 0.05 and x = 0.95 meet inside it.
        {"inside square corner", Line(0, 0, 1, 0, 300, -0.05), Line(1, 0, 1, 1, 300, -0.05), {0.95, 0.05}, false},
        // A turn of 2 degrees, below Alpha Min: the midpoint of (1, -0.05) and n's offset start
        // (1 + 0.05 sin 2, -0.05 cos 2).
        {"gentle turn",
         Line(0, 0, 1, 0, 300, 0.05),
         Line(1, 0, 1 + std::cos(2 * kDeg), std::sin(2 * kDeg), 300, 0.05),
         {1 + 0.025 * std::sin(2 * kDeg), -0.025 * (1 + std::cos(2 * kDeg))},
         false},
        // Straight back, 180 degrees, above Alpha Max: the offset ends are joined by a corner arc.
        {"reversal", Line(0, 0, 1, 0, 300, 0.05), Line(1, 0, 0, 0, 300, 0.05), {1, -0.05}, true},
        // A line into a counterclockwise arc about (-1, 0), turning left by 90 degrees, G41: the
        // offset line y = 0.05 cuts the offset circle of radius 0.95 where (x + 1)^2 = 0.9; of
        // x = -1 +- 0.948683 the one nearer the corner (0, 0) is taken.
        {"line into arc",
         Line(-1, 0, 0, 0, 300, -0.05),
         Arc(0, 0, -1, 1, -1, 0, false, 300, -0.05),
         {-1 + std::sqrt(0.9), 0.05},
         false},
        // Into an arc of radius 0.02 about (-0.02, 0) with G41: the offset circle through (-0.05, 0)
        // has radius 0.03 and the offset line y = 0.05 misses it, so a corner arc joins them.
        {"line misses the offset circle",
         Line(-1, 0, 0, 0, 300, -0.05),
         Arc(0, 0, -0.04, 0, -0.02, 0, false, 300, -0.05),
         {0, 0.05},
         true},
    };
    for (const Case& c : cases) {
        PmacMove m = c.m;
        PmacMove n = c.n;
        EXPECT_EQ(p.OffsetCorner(m, n, false), kOk) << c.what;
        EXPECT_NEAR(m.junction.x, c.junction.x, 1e-12) << c.what;
        EXPECT_NEAR(m.junction.y, c.junction.y, 1e-12) << c.what;
        EXPECT_EQ(m.arcKerfCorner, c.cornerArc) << c.what;
        if (c.cornerArc) {
            // Around the programmed corner to the next move's offset start.
            EXPECT_NEAR(m.cornerCentre.x, m.end.x, 1e-12) << c.what;
            EXPECT_NEAR(m.cornerCentre.y, m.end.y, 1e-12) << c.what;
            EXPECT_NEAR(m.cornerEnd.x, n.offsetStart.x, 1e-12) << c.what;
            EXPECT_NEAR(m.cornerEnd.y, n.offsetStart.y, 1e-12) << c.what;
            EXPECT_TRUE(m.wrap) << c.what;
        }
    }
}

// The corner arc after a compensated move adds the time of its chord, from the move's offset end
// to the next move's offset start, at the move's feed.
TEST(PmacKerf, ACornerArcAddsTheTimeOfItsChord)
{
    const CPmacPlanner p;
    // Straight back under G42 with an offset of 0.05: the chord from (1, -0.05) to (1, 0.05) is
    // 0.1 inch, 100 ms at 60 in/min; the line itself takes 1000 ms.
    PmacMove m = Line(0, 0, 1, 0, 60, 0.05);
    PmacMove n = Line(1, 0, 0, 0, 60, 0.05);
    ASSERT_EQ(p.OffsetCorner(m, n, false), kOk);
    ASSERT_TRUE(m.arcKerfCorner);
    CPmacPlanner::MoveLength(m, false);
    m.ta = 10;
    bool moving = true;
    EXPECT_EQ(p.BlockTimeMs(m, moving), 1000 + 100);
}

TEST(PmacKerf, JunctionsFarFromTheCornerFail)
{
    // A left turn of 170 degrees with the offset outside: the offset lines meet offset / cos 85
    // from the corner, 0.08 / 0.08716 = 0.918 inch (joined) and 0.1 / 0.08716 = 1.147 (7129).
    const CPmacPlanner p;
    const double ex = 1 + std::cos(170 * kDeg), ey = std::sin(170 * kDeg);
    PmacMove m = Line(0, 0, 1, 0, 300, 0.08);
    PmacMove n = Line(1, 0, ex, ey, 300, 0.08);
    EXPECT_EQ(p.OffsetCorner(m, n, false), kOk);
    EXPECT_NEAR(std::hypot(m.junction.x - 1, m.junction.y), 0.08 / std::cos(85 * kDeg), 1e-9);
    m = Line(0, 0, 1, 0, 300, 0.1);
    n = Line(1, 0, ex, ey, 300, 0.1);
    EXPECT_EQ(p.OffsetCorner(m, n, false), kKerfJoinFailed);
    // The failure has a text for the user.
    EXPECT_EQ(tarnex::StringTableText(kKerfJoinFailed), "Cannot join the compensated moves at this corner.");

    // At the program end, or where the offset changes, the move ends at its own offset end.
    m = Line(0, 0, 1, 0, 300, 0.05);
    n = Line(1, 0, 1, 1, 300, 0.05);
    EXPECT_EQ(p.OffsetCorner(m, n, true), kOk);
    EXPECT_NEAR(m.junction.x, 1, 1e-12);
    EXPECT_NEAR(m.junction.y, -0.05, 1e-12);
    n = Line(1, 0, 1, 1, 300, -0.05);
    p.OffsetCorner(m, n, false);
    EXPECT_NEAR(m.junction.y, -0.05, 1e-12);
    // Only the next move compensated: this one ends at its offset start.
    m = Line(0, 0, 1, 0, 300, 0);
    p.OffsetCorner(m, n, false);
    EXPECT_NEAR(m.junction.x, 0.95, 1e-12);
    EXPECT_NEAR(m.junction.y, 0, 1e-12);
}

} // namespace

namespace {

TEST(PmacCornerRounding, TangentPointsAndFailures)
{
    const CPmacPlanner p;
    struct Case {
        const char* what;
        PmacMove m, n;
        double r;
        int status;
        bool made;
        PmacPoint t1, centre, t2;
        bool clockwise;
    };
    const double x = -1 + std::sqrt(0.64 - 0.04);
    const Case cases[] = {
        // A left square corner at (2, 0) with R 0.5: centre (1.5, 0.5), counterclockwise.
        {"left", Line(0, 0, 2, 0), Line(2, 0, 2, 2), 0.5, kOk, true, {1.5, 0}, {1.5, 0.5}, {2, 0.5}, false},
        {"right", Line(0, 0, 2, 0), Line(2, 0, 2, -2), 0.5, kOk, true, {1.5, 0}, {1.5, -0.5}, {2, -0.5}, true},
        // R 3 would touch the first line at x = -1, before its start.
        {"too large", Line(0, 0, 2, 0), Line(2, 0, 2, 2), 3, kCornerRadiusTooLarge, false, {}, {}, {}, false},
        // Half a degree: no rounding.
        {"gentle", Line(0, 0, 2, 0), Line(2, 0, 4, 2 * std::tan(0.5 * kDeg)), 0.5, kOk, false, {}, {}, {}, false},
        // Into a counterclockwise arc of radius 1 about (-1, 0) with R 0.2: the centre lies on
        // y = 0.2 at 0.8 from (-1, 0), x = -1 + sqrt(0.6); it touches the arc at (-1, 0) plus the
        // unit vector towards it.
        {"line into arc",
         Line(-1, 0, 0, 0),
         Arc(0, 0, -1, 1, -1, 0, false),
         0.2,
         kOk,
         true,
         {x, 0},
         {x, 0.2},
         {-1 + (x + 1) / 0.8, 0.25},
         false},
    };
    for (const Case& c : cases) {
        PmacMove m = c.m, n = c.n, arc;
        bool made = true;
        EXPECT_EQ(p.RoundCorner(m, c.r, arc, n, made), c.status) << c.what;
        EXPECT_EQ(made, c.made) << c.what;
        if (!c.made) {
            EXPECT_DOUBLE_EQ(m.end.x, c.m.end.x) << c.what;
            continue;
        }
        EXPECT_NEAR(m.end.x, c.t1.x, 1e-12) << c.what;
        EXPECT_NEAR(m.end.y, c.t1.y, 1e-12) << c.what;
        EXPECT_NEAR(arc.centre.x, c.centre.x, 1e-12) << c.what;
        EXPECT_NEAR(arc.centre.y, c.centre.y, 1e-12) << c.what;
        EXPECT_NEAR(n.start.x, c.t2.x, 1e-12) << c.what;
        EXPECT_NEAR(n.start.y, c.t2.y, 1e-12) << c.what;
        EXPECT_TRUE(arc.arc && arc.radiusCommand) << c.what;
        EXPECT_EQ(arc.clockwise, c.clockwise) << c.what;
    }
}

} // namespace
