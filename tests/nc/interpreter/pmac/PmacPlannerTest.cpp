#include "nc/interpreter/pmac/PmacPlanner.h"
#include "tests/nc/interpreter/pmac/PmacMoves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tarnex::nc;
using tarnex::nc::test::Arc;
using tarnex::nc::test::Line;

// A cutting acceleration of 0.5 g, J = 18000 in/s^3, Tb = 10 ms: A = 193.2 in/s^2 and
// A^2 / J = 2.07368 in/s, the speed change below which the blend never reaches A.
CPmacPlanner HalfG()
{
    CPmacPlanner p;
    p.dynamics.cuttingAccel = 0.5 * 32.2 * 12;
    p.dynamics.cuttingJerk = 18000;
    p.dynamics.minBlendMs = 10;
    return p;
}

TEST(PmacPlannerVelocityChangeTime, TheTwoCasesAndTheMinimumBlend)
{
    const CPmacPlanner p = HalfG();
    const double a = p.dynamics.cuttingAccel;
    const double j = p.dynamics.cuttingJerk;
    struct Case {
        double v1, v2, turn, dv, ta, ts;
    };
    const Case cases[] = {
        // 90 degrees at 300 in/min: dv = 5 sqrt 2 = 7.0711 above A^2/J, so ts = A/J = 10.733 ms and
        // ta = dv/A + ts = 36.600 + 10.733 = 47.333 ms.
        {5, 5, M_PI / 2, 5 * std::sqrt(2.0), 7.0710678118654755 / 193.2 + 193.2 / 18000, 193.2 / 18000},
        // 90 degrees at 60 in/min: dv = sqrt 2 below A^2/J, so ts = sqrt(dv/J) = 8.864 ms, ta = 2 ts.
        {1, 1, M_PI / 2, std::sqrt(2.0), 2 * std::sqrt(std::sqrt(2.0) / 18000), std::sqrt(std::sqrt(2.0) / 18000)},
        // Straight on at one speed: no change, so the minimum blend time: ta = Tb, ts = Tb / 2.
        {5, 5, 0, 0, 0.010, 0.005},
        // From rest to 1 in/s: dv = 1, ts = sqrt(1/18000) = 7.454 ms, ta = 14.907 ms.
        {0, 1, 0, 1, 2 * std::sqrt(1 / 18000.0), std::sqrt(1 / 18000.0)},
    };
    for (const Case& c : cases) {
        double ts = 0, ta = 0;
        EXPECT_NEAR(p.VelocityChangeTime(c.v1, c.v2, 0, c.turn, a, j, ts, ta), c.dv, 1e-12);
        EXPECT_NEAR(ta, c.ta, 1e-12) << c.v1 << " " << c.turn;
        EXPECT_NEAR(ts, c.ts, 1e-12) << c.v1 << " " << c.turn;
    }
}

TEST(PmacPlannerStopTaTs, RoundsUpAndKeepsTheHalfBlendFloor)
{
    CPmacPlanner p = HalfG();
    struct Case {
        PmacMove move;
        int ta, ts;
    };
    const Case cases[] = {
        // 300 in/min = 5 in/s above A^2/J: TS = 1000 A/J = 10.733, TA = 5000/A + TS = 36.613;
        // rounded up with 0.999: 37 and 11.
        {Line(0, 0, 10, 0, 300), 37, 11},
        // 60 in/min = 1 in/s below it: TS = sqrt(1/18000) 1000 = 7.454, TA = 14.907: 15 and 8.
        {Line(0, 0, 10, 0, 60), 15, 8},
        // 1 in/min: TS = 1.521 rounds up to 2, below Tb/2 = 5, so 10 and 5.
        {Line(0, 0, 10, 0, 1), 10, 5},
        // An arc of radius 1 at 60 in/min adds f = (1/1) 500 / 18000 = 0.0278 ms: 2f + 14.907 -> 15,
        // f + 7.454 -> 8.
        {Arc(1, 0, 0, 1, 0, 0, false, 60), 15, 8},
        // Radius 0.01 at 60 in/min: f = 100 x 500 / 18000 = 2.778 ms: TA = 5.556 + 14.907 -> 21,
        // TS = 2.778 + 7.454 -> 11.
        {Arc(0.01, 0, 0, 0.01, 0, 0, false, 60), 21, 11},
    };
    for (const Case& c : cases) {
        int ta = -1, ts = -1;
        p.StopTaTs(c.move, ta, ts);
        EXPECT_EQ(ta, c.ta) << c.move.feed;
        EXPECT_EQ(ts, c.ts) << c.move.feed;
    }
    // M124 keeps what the move had.
    p.m124 = true;
    int ta = 3, ts = 4;
    p.StopTaTs(cases[0].move, ta, ts);
    EXPECT_EQ(ta, 3);
    EXPECT_EQ(ts, 4);
}

TEST(PmacPlannerMoveLength, LinesArcsAndFullTurns)
{
    struct Case {
        PmacMove move;
        bool half;
        double length;
    };
    const Case cases[] = {
        {Line(0, 0, 3, 4, 100), false, 5},
        // A quarter turn counterclockwise of radius 2, and the same points clockwise: three quarters.
        {Arc(2, 0, 0, 2, 0, 0, false, 100), false, M_PI},
        {Arc(2, 0, 0, 2, 0, 0, true, 100), false, 3 * M_PI},
        // Start and end together: a full turn; half asked: half a turn.
        {Arc(2, 0, 2, 0, 0, 0, true, 100), false, 4 * M_PI},
        {Arc(2, 0, 0, 2, 0, 0, false, 100), true, 2 * M_PI},
    };
    for (const Case& c : cases) {
        PmacMove m = c.move;
        EXPECT_NEAR(CPmacPlanner::MoveLength(m, c.half), c.length, 1e-12);
        EXPECT_NEAR(m.length, c.length, 1e-12);
    }
    // Under compensation the offset points count.
    PmacMove m = Line(0, 0, 3, 4, 100);
    m.compensated = true;
    m.offsetStart = {0, 1};
    m.offsetEnd = {6, 9};
    EXPECT_NEAR(CPmacPlanner::MoveLength(m, false), 10, 1e-12);
}

TEST(PmacPlannerPlanMove, OneLineFromRestToRest)
{
    // 10 inches at 300 in/min with neither predecessor nor successor: TA = 37, TS = 11 at both ends
    // (see StopTaTs); 10 / 5 = 2 s is far above TA, so the feed stays.
    const CPmacPlanner p = HalfG();
    PmacMove m = Line(0, 0, 10, 0, 300);
    p.PlanMove(m, nullptr, 0, false);
    EXPECT_EQ(m.feed, 300);
    EXPECT_EQ(m.ta, 37);
    EXPECT_EQ(m.ts, 11);
    EXPECT_EQ(m.stopTa, 37);
    EXPECT_EQ(m.stopTs, 11);
    EXPECT_DOUBLE_EQ(m.length, 10);
    // Duration: from rest TA/2 + 20 = 18 + 20, then 10 in at 5 in/s = 2000, then the stop 37/2 = 18.
    bool moving = false;
    EXPECT_EQ(p.BlockTimeMs(m, moving), 38 + 2000 + 18);
    EXPECT_FALSE(moving);
}

// Times beyond whole milliseconds are held at the largest one instead of wrapping round.
TEST(PmacPlannerPlanMove, TimesBeyondTheRangeOfWholeMillisecondsStayAtItsEnd)
{
    const CPmacPlanner p = HalfG();
    // A stop on an arc of radius 1e-300 at 300 in/min: its centripetal term is about 1e301 ms.
    const PmacMove tight = Arc(1e-300, 0, 1e-300, 0, 0, 0, false);
    int ta = 0, ts = 0;
    p.StopTaTs(tight, ta, ts);
    EXPECT_EQ(ta, 2147483647);
    EXPECT_EQ(ts, 2147483647);
    // 1e12 inches at 1 in/min.
    PmacMove far = Line(0, 0, 1e12, 0, 1);
    CPmacPlanner::MoveLength(far, false);
    bool moving = true;
    EXPECT_EQ(p.BlockTimeMs(far, moving), 2147483647);
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
    EXPECT_EQ(RoundToInt(-1e300), -2147483647 - 1);
    EXPECT_EQ(RoundToInt(2.5), 3);
}

TEST(PmacPlannerPlanMove, TwoCollinearLinesTakeTheMinimumBlend)
{
    // dv = 0 and no centripetal term: TA = Tb = 10, TS = 5.
    CPmacPlanner p = HalfG();
    PmacMove a = Line(0, 0, 5, 0, 300);
    PmacMove b = Line(5, 0, 10, 0, 300);
    b.previous = &a;
    p.PlanMove(a, &b, 0, false);
    EXPECT_EQ(b.ta, 10);
    EXPECT_EQ(b.ts, 5);
    EXPECT_EQ(a.stopTa, 0);
    EXPECT_EQ(b.feed, 300);
    // The first line blends into the second, so its duration has no stop: 38 + 1000.
    bool moving = false;
    EXPECT_EQ(p.BlockTimeMs(a, moving), 38 + 1000);
    EXPECT_TRUE(moving);

    // Outside trace mode the defaults are the floor: 61 and 26.
    b.trace = false;
    p.PlanMove(a, &b, 0, false);
    EXPECT_EQ(b.ta, 61);
    EXPECT_EQ(b.ts, 26);
    // With G123 overrides in trace mode they are the floor instead.
    b.trace = true;
    b.taOverride = 40;
    b.tsOverride = 30;
    p.PlanMove(a, &b, 0, false);
    EXPECT_EQ(b.ta, 40);
    EXPECT_EQ(b.ts, 30);
}

TEST(PmacPlannerPlanMove, RightAngleCornerAt300)
{
    // dv = 5 sqrt 2: TA = 47.333 -> 47, TS = 10.733 -> 11 (rounded to the nearest).
    const CPmacPlanner p = HalfG();
    PmacMove a = Line(0, 0, 5, 0, 300);
    PmacMove b = Line(5, 0, 5, 5, 300);
    b.previous = &a;
    p.PlanMove(a, &b, 0, false);
    EXPECT_EQ(b.ta, 47);
    EXPECT_EQ(b.ts, 11);
    EXPECT_EQ(a.feed, 300);
    EXPECT_EQ(b.feed, 300);
}

TEST(PmacPlannerPlanMove, ArcAtItsCentripetalLimit)
{
    // Radius 0.1 at 400 in/min: v^2/r = 444 in/s^2 above A = 193.2, so the feed becomes
    // int(sqrt(193.2 x 0.1) x 60 + 0.5) = int(263.727 + 0.5) = 264.
    const CPmacPlanner p = HalfG();
    PmacMove arc = Arc(0.1, 0, -0.1, 0, 0, 0, false, 400);
    p.LimitArcFeed(arc);
    EXPECT_EQ(arc.feed, 264);

    // Planned from rest: the same limit, and at 264 in/min the half turn of 0.314 in lasts
    // 0.0714 s, above its TA, so the fit keeps it.
    arc.feed = 400;
    p.PlanMove(arc, nullptr, 0, false);
    EXPECT_EQ(arc.feed, 264);

    // A line into it, straight on at the tangent point. The arc's side is limited to
    // v2 = sqrt(A r) = 4.3955 in/s with the centripetal acceleration v2^2 / r = A = 193.2 in/s^2;
    // the line has none. C = 193.2 x 2.6 / (2 x 18000) = 13.953 ms. dv = 6.6667 - 4.3955 = 2.2712,
    // above A^2/J: ts = C + A/J = 24.687 -> 25, ta = 2 C + dv/A + A/J = 27.907 + 11.756 + 10.733
    // = 50.396 -> 50.
    PmacMove line = Line(0.1, -1, 0.1, 0, 400);
    PmacMove arc2 = Arc(0.1, 0, -0.1, 0, 0, 0, false, 400);
    arc2.previous = &line;
    p.PlanMove(line, &arc2, 0, false);
    EXPECT_EQ(line.feed, 400);
    EXPECT_EQ(arc2.ta, 50);
    EXPECT_EQ(arc2.ts, 25);
}

TEST(PmacPlannerPlanMove, TooShortForItsTaLowersTheFeed)
{
    // 0.01 inch from rest to rest at 300 in/min. A feed fits when T = 0.01 / v is at least TA (the
    // stop TA is the same). The bisection between 1 and 300, rounding halves up:
    //   300: TA 37, T 0.0020 high   -> (1 + 300) / 2 = 151
    //   151: TA 24, T 0.0040 high   -> 76
    //    76: TA 17, T 0.0079 high   -> 39
    //    39: TA 13, T 0.0154 fits   -> (39 + 76) / 2 = 58
    //    58: TA 15, T 0.0103 high   -> 49
    //    49: TA 14, T 0.0122 high   -> 44
    //    44: TA 13, T 0.0136 fits   -> 47
    //    47: TA 14, T 0.0128 high   -> 46
    //    46: TA 14, T 0.0130 high   -> 45
    //    45: TA 13, T 0.0133 fits   -> 46
    //    46: high, and (45 + 46) / 2 rounds to 46 itself: the fit ends there.
    // (Below 124 in/min the blend never reaches A: TS = sqrt(v/J) 1000, TA = 2 TS, both rounded up.)
    const CPmacPlanner p = HalfG();
    PmacMove m = Line(0, 0, 0.01, 0, 300);
    p.PlanMove(m, nullptr, 0, false);
    EXPECT_EQ(m.feed, 46);
    EXPECT_EQ(m.ta, 14);
    EXPECT_EQ(m.ts, 7);
    EXPECT_EQ(m.stopTa, 14);
    // Duration: 14/2 + 20, then max(0.01 / 0.7667 s = 13 ms, TA 14), then the stop 7.
    bool moving = false;
    EXPECT_EQ(p.BlockTimeMs(m, moving), 27 + 14 + 7);
}

} // namespace

namespace {

// Seeded random chains of lines, arcs, corners and rapids, planned as the translation plans them
// (each cut with its successor, a rapid successor or none meaning a stop, rapids not planned).
TEST(PmacPlannerProperty, PlannedValuesStayWithinTheirLimits)
{
    struct Machine {
        double accelG;
        int jerk;
        int blend;
        int rapidFeed;
    };
    const Machine machines[] = {{0.5, 18000, 10, 5868}, {1.5, 40000, 6, 3000}};
    for (const Machine& machine : machines) {
        CPmacPlanner p;
        p.dynamics.cuttingAccel = machine.accelG * 32.2 * 12;
        p.dynamics.cuttingJerk = machine.jerk;
        p.dynamics.minBlendMs = machine.blend;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::mt19937 random(seed);
            std::uniform_real_distribution<double> unit(0, 1);
            std::vector<PmacMove> moves(60);
            std::vector<int> programmed(moves.size());
            double x = 0, y = 0, heading = 0;
            for (size_t i = 0; i < moves.size(); ++i) {
                PmacMove& m = moves[i];
                m.start = {x, y};
                const double kind = unit(random);
                m.feed = 1 + static_cast<int>(unit(random) * (machine.rapidFeed - 1));
                m.trace = unit(random) < 0.7;
                if (kind < 0.15) {
                    m.rapid = true;
                    heading = unit(random) * 2 * M_PI;
                    const double d = 0.01 + unit(random) * 20;
                    m.end = {x + d * std::cos(heading), y + d * std::sin(heading)};
                } else if (kind < 0.55) {
                    // A line, often at a sharp corner, sometimes very short.
                    heading += (unit(random) - 0.5) * (unit(random) < 0.3 ? 2 * M_PI : 0.5);
                    const double d = unit(random) < 0.2 ? 0.0005 + unit(random) * 0.01 : unit(random) * 5;
                    m.end = {x + d * std::cos(heading), y + d * std::sin(heading)};
                } else {
                    m.arc = true;
                    m.clockwise = unit(random) < 0.5;
                    const double r = unit(random) < 0.3 ? 0.005 + unit(random) * 0.1 : unit(random) * 5 + 0.01;
                    const double toCentre = heading + (m.clockwise ? -M_PI / 2 : M_PI / 2);
                    m.centre = {x + r * std::cos(toCentre), y + r * std::sin(toCentre)};
                    const double sweep = (0.01 + unit(random) * 6.2) * (m.clockwise ? -1 : 1);
                    const double a = std::atan2(y - m.centre.y, x - m.centre.x) + sweep;
                    m.end = {m.centre.x + r * std::cos(a), m.centre.y + r * std::sin(a)};
                    heading = a + (m.clockwise ? -M_PI / 2 : M_PI / 2);
                }
                x = m.end.x;
                y = m.end.y;
                m.junction = m.end;
                programmed[i] = m.feed;
                if (i > 0 && !moves[i - 1].rapid && !m.rapid)
                    m.previous = &moves[i - 1];
            }
            bool moving = false;
            for (size_t i = 0; i < moves.size(); ++i) {
                PmacMove& m = moves[i];
                if (m.rapid) {
                    moving = false;
                    continue;
                }
                PmacMove* next = i + 1 < moves.size() && !moves[i + 1].rapid ? &moves[i + 1] : nullptr;
                p.PlanMove(m, next, 0, false);
                const std::string where = "seed " + std::to_string(seed) + " move " + std::to_string(i);
                EXPECT_GE(m.feed, 1) << where;
                EXPECT_LE(m.feed, programmed[i]) << where;
                EXPECT_LE(m.feed, machine.rapidFeed) << where;
                if (m.arc) {
                    // The centripetal limit, give or take the half-unit rounding of the feed.
                    const double r = std::hypot(m.start.x - m.centre.x, m.start.y - m.centre.y);
                    const double v = (m.feed - 0.5) / 60;
                    EXPECT_LE(v * v / r, p.dynamics.cuttingAccel * (1 + 1e-9)) << where;
                }
                const int duration = p.BlockTimeMs(m, moving);
                EXPECT_GE(duration, m.ta) << where;
                EXPECT_GE(duration, 0) << where;
                for (int value : {m.feed, m.ta, m.ts, m.stopTa, m.stopTs}) {
                    EXPECT_GE(value, 0) << where;
                    EXPECT_LE(value, 32767) << where;
                }
                EXPECT_TRUE(std::isfinite(m.length)) << where;
            }
        }
    }
}

} // namespace

namespace {

// G125 S1: a half circle of radius 1 at 100 in/min leaving tangentially into a line at 600.
// 1 g: A = 386.4 in/s^2, J = 18000, A^2 / J = 8.2948 in/s.
//  The arc's own plan: the blend into the line, dv = 10 - 1.667 = 8.333 above A^2 / J: ts = A / J
//  = 0.021467, ta = dv / A + ts = 0.043034, plus the centripetal term C = 2.778 x 2.6 / 36000 =
//  0.000201 (TS + C, TA + 2C): the line's TA 43.
//  The transition feed: the arc at 600 (10 in/s) stays below A at r = 1 (100 in/s^2): F' = 600.
//  From 100 to 600 in the same direction: TA' = 43, TS' = 21.
//  L = (43 / 2000 + 43 / 2000) x 10 x 1.1 = 0.473, within half of the arc's pi: the transition
//  point lies 0.473 back from (0, 2) along the end tangent (heading -x): (0.473, 2).
//  The line is then entered at 600 with only the centripetal change: C = 100 x 2.6 / 36000 =
//  0.0072222, TA = 2C = 14, TS = 7.
TEST(PmacPlannerFeedTransition, ASlowArcLeavesAtTheLinesFeed)
{
    CPmacPlanner p;
    p.dynamics.cuttingAccel = 32.2 * 12;
    p.dynamics.cuttingJerk = 18000;
    p.dynamics.minBlendMs = 10;
    p.traceSubMode = 1;
    PmacMove arc = Arc(0, 0, 0, 2, 0, 1, false, 100);
    PmacMove line = Line(0, 2, -10, 2, 600);
    p.PlanMove(arc, &line, 0, false);
    ASSERT_TRUE(arc.endTransition);
    EXPECT_EQ(arc.feed, 100);
    EXPECT_EQ(arc.endTransitionFeed, 600);
    EXPECT_EQ(arc.endTransitionTa, 43);
    EXPECT_EQ(arc.endTransitionTs, 21);
    EXPECT_NEAR(arc.endTransitionLength, 0.473, 1e-12);
    EXPECT_NEAR(arc.endTransitionPoint.x, 0.473, 1e-9);
    EXPECT_NEAR(arc.endTransitionPoint.y, 2, 1e-9);
    EXPECT_EQ(line.ta, 14);
    EXPECT_EQ(line.ts, 7);

    // Without the sub-mode, a quarter circle with S1, or an arc not much slower: no transition.
    struct Case {
        const char* what;
        int subMode;
        PmacMove arc;
        int lineFeed;
    };
    const Case cases[] = {
        {"no sub-mode", 0, Arc(0, 0, 0, 2, 0, 1, false, 100), 600},
        {"a quarter turn under S1", 1, Arc(1, 1, 0, 2, 0, 1, false, 100), 600},
        {"half the line's feed", 1, Arc(0, 0, 0, 2, 0, 1, false, 300), 600},
    };
    for (const auto& c : cases) {
        p.traceSubMode = c.subMode;
        PmacMove a = c.arc;
        PmacMove l = Line(0, 2, -10, 2, c.lineFeed);
        p.PlanMove(a, &l, 0, false);
        EXPECT_FALSE(a.endTransition) << c.what;
    }
}

} // namespace

namespace {

// The pieces of a scaled arc and their lengths: a quarter of an ellipse with semi-axes a and b
// has the length a E(e) (complete elliptic integral): for a = 2, b = 1, a quarter of the perimeter 9.6884482.
TEST(PmacPlannerScaledArc, QuadrantPieces)
{
    // Half an ellipse about (4, 1), a = 2 along X, b = 1, counterclockwise from (6, 1) to (2, 1).
    PmacMove m = Arc(6, 1, 2, 1, 4, 1, false);
    CPmacPlanner::SplitScaledArc(m, 2, 1);
    ASSERT_EQ(m.pieces, 2);
    EXPECT_NEAR(m.pieceEnd[0].x, 4, 1e-12);
    EXPECT_NEAR(m.pieceEnd[0].y, 2, 1e-12);
    EXPECT_NEAR(m.pieceLength[0], 2.4221121, 1e-6);
    EXPECT_NEAR(m.pieceLength[1], 2.4221121, 1e-6);
    EXPECT_NEAR(CPmacPlanner::MoveLength(m, false), 2 * 2.4221121, 1e-6);

    // Clockwise from (6, 1) to (2, 1) runs through the bottom (4, 0).
    PmacMove cw = Arc(6, 1, 2, 1, 4, 1, true);
    CPmacPlanner::SplitScaledArc(cw, 2, 1);
    ASSERT_EQ(cw.pieces, 2);
    EXPECT_NEAR(cw.pieceEnd[0].y, 0, 1e-12);

    // Scales within 0.5% of each other, or a line: not cut.
    PmacMove near = Arc(6, 1, 2, 1, 4, 1, false);
    CPmacPlanner::SplitScaledArc(near, 1.004, 1);
    EXPECT_EQ(near.pieces, 0);
    // A full ellipse from a quadrant point keeps four pieces.
    PmacMove full = Arc(6, 1, 6, 1, 4, 1, false);
    CPmacPlanner::SplitScaledArc(full, 2, 1);
    ASSERT_EQ(full.pieces, 4);
    EXPECT_NEAR(CPmacPlanner::MoveLength(full, false), 4 * 2.4221121, 1e-6);
}

} // namespace
