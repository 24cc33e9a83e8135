#include "config/ConfigData.h"
#include "nc/interpreter/pmac/PmacMotionPlanner.h"
#include "part/PartServices.h"
#include "tests/nc/interpreter/pmac/PmacMoves.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex::nc;
using tarnex::nc::test::Line;
using tarnex::part::CMotionRecord;

// Rapids of 3000 in/min (50 in/s) at 1.5 g (579.6 in/s^2) with a jerk of 25000 in/s^3, so
// Amax^2 / Jmax = 13.437 in/s; Tb = 10 ms, lead-out 15 ms, lead-in 0.
CPmacPlanner RapidMachine()
{
    CPmacPlanner p;
    p.dynamics.maxAccel = 1.5 * 32.2 * 12;
    p.dynamics.maxJerk = 25000;
    p.dynamics.maxSpeed = 50;
    p.dynamics.minBlendMs = 10;
    return p;
}

TEST(PmacSmartRapid, StraightOnWithSlowdown)
{
    // The cut ends at (0, 0) heading +x at 300 in/min (V0 = 5); the next starts at (20, 0) heading
    // +x at 300 (V5 = 5).
    //  Lead-out L1 = (Tb/2 + D) V0 / 1000 = (5 + 15) 5 / 1000 = 0.1: P1 = (0.1, 0).
    //  Lead-in L4 = (5 + 0) 5 / 1000 = 0.025: P4 = (19.975, 0).
    //  Search: v = 25: dv = 20 above 13.437, TA1 = 20/579.6 + 579.6/25000 = 0.0577 <= Tm = 0.79:
    //  feasible; v = 50: dv = 45, TA = 45/579.6 + 0.023184 = 0.100824, Tm = 0.40: feasible at Vmax.
    //  Vr = 50, the speed step becomes 2.5 in/s.
    //  TA2 = 0.1008 > 0.05: slowdown with h = 22.5: TA' = 22.5/579.6 + 0.023184 = 0.062004,
    //  Ls = 27.5 TA' = 1.70511, Tm' = (19.775 - 1.70511) / 50 = 0.3614 passes both tests.
    //  Extensions: X1 = (0.100824/2 + 0.005 + 0.001) 5 = 0.282059, X4 = (0.100824 + 0.001) 5.
    //  Round 1: e1 = -0.001, e3 = (0.062004 + 0.01)/2 - X4/5 = -0.0658 below -0.003: the
    //  extensions are set again from the halved change, X4 = (0.062004 + 0.001) 5 = 0.315019.
    //  Round 2: e1 = -0.001, e2 < 0, e3 = -0.0270: it fits.
    //  P2 = 0.1 + X1 = 0.382059, P3 = 19.975 - X4 = 19.659981; the slowdown starts
    //  Dm - Ls = 19.277921 - 1.705107 after P2, at 17.954874, and runs at 50 - 22.5 = 27.5 in/s.
    CPmacPlanner p = RapidMachine();
    const PmacMove cut = Line(-1, 0, 0, 0, 300);
    const PmacMove next = Line(20, 0, 21, 0, 300);
    PmacSmartRapidPlan plan;
    ASSERT_TRUE(p.PlanSmartRapid(cut, next, -1, -1, plan));
    EXPECT_NEAR(plan.p[0].x, 0.1, 1e-12);
    EXPECT_NEAR(plan.p[1].x, 0.38205937888198757, 1e-12);
    EXPECT_NEAR(plan.p[2].x, 19.659980621118013, 1e-12);
    EXPECT_NEAR(plan.p[3].x, 19.975, 1e-12);
    EXPECT_DOUBLE_EQ(plan.rapidSpeed, 50);
    ASSERT_TRUE(plan.slowdown);
    EXPECT_NEAR(plan.slowdownStart.x, 17.954874037267082, 1e-9);
    EXPECT_DOUBLE_EQ(plan.reducedSpeed, 27.5);
    EXPECT_EQ(plan.ta1, 101);
    EXPECT_EQ(plan.ts1, 23);
    EXPECT_EQ(plan.ta2, 62);
    EXPECT_EQ(plan.ts2, 23);
    EXPECT_DOUBLE_EQ(p.speedStep, 2.5);

    CPmacText text;
    ASSERT_TRUE(AppendSmartRapidText(plan, 10, 300, text));
    EXPECT_EQ(text.View(), "CALL5A10S5LINX0.1Y0\rCALL5A101S23F3000X0.3821Y0X17.9549Y0\rCALL5A62S23F1650X19.66Y0\r"
                           "F300X19.975Y0BSTOP");
}

TEST(PmacSmartRapid, FallsBackWhenNothingFits)
{
    struct Case {
        const char* what;
        PmacMove cut, next;
    };
    const Case cases[] = {
        // Straight on with a gap of 0.3 inch at 300 in/min: P1 = 0.1 and P4 = 0.275 leave a middle
        // segment of 0.075 inch from P2 = 0.15 to P3 = 0.225, so only speeds near the cut's 5 in/s
        // pass the search (at v = 25 the corner alone takes 0.058 s against Tm = 0.003 s). The
        // refinement then trades the extensions against the middle and lowers the speed round
        // by round, and no plan fits within its 21 rounds and above the 10% floor.
        {"short gap", Line(-1, 0, 0, 0, 300), Line(0.3, 0, 1.3, 0, 300)},
        // A cut without a feed cannot lead out.
        {"no feed", Line(-1, 0, 0, 0, 0), Line(5, 0, 6, 0, 300)},
    };
    for (const Case& c : cases) {
        CPmacPlanner p = RapidMachine();
        PmacSmartRapidPlan plan;
        EXPECT_FALSE(p.PlanSmartRapid(c.cut, c.next, -1, -1, plan)) << c.what;
    }
}

TEST(PmacMotionPlanner, ThePartModelPlansThroughTheConfiguration)
{
    CConfigData config;
    config.ContourAccel = 0.5f;
    config.MaxCuttingJerk = 18000;
    config.RapidAccel = 1.5f;
    config.SmartRapidJerk = 25000;
    config.RapidSpeed = 3000;
    CPmacPlanner planner;
    CPmacMotionPlanner motion(planner, config);
    tarnex::part::CPartServices services;
    RegisterMotionPlanner(services, motion);
    ASSERT_EQ(services.Planner, &motion);
    services.Planner->Reset();

    // A right-angle corner at 300 in/min: 47 ms into the second line (dv = 5 sqrt 2, see the
    // planner's tests); the second line then stops.
    CMotionRecord a, b;
    tarnex::nc::test::RightAngleCorner(a, b);
    services.Planner->BlendMoves(a, b);
    EXPECT_DOUBLE_EQ(b.BlendTimeMs, 47);
    services.Planner->PlanMove(b, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(b.BlendTimeMs, 47);
    EXPECT_EQ(b.Feed, 300);

    // The straight smart rapid of the planner's tests: its points land in the records.
    CMotionRecord cut, rapid, next;
    cut.StartX = -1;
    cut.Feed = 300;
    rapid.EndX = 20;
    rapid.Rapid = true;
    rapid.Previous = &cut;
    next.StartX = 20;
    next.EndX = 21;
    next.Feed = 300;
    next.Previous = &rapid;
    EXPECT_GT(services.Planner->PlanTransition(cut, rapid, next, 0, 0), 0);
    EXPECT_NEAR(cut.Points[0][0], 0.1, 1e-12);
    EXPECT_NEAR(rapid.Points[0][0], 0.38205937888198757, 1e-12);
    EXPECT_NEAR(rapid.Points[1][0], 19.659980621118013, 1e-12);
    EXPECT_NEAR(rapid.Points[2][0], 19.975, 1e-12);
    EXPECT_TRUE(rapid.FourthPoint);
    EXPECT_NEAR(rapid.Points[3][0], 17.954874037267082, 1e-9);
    EXPECT_EQ(rapid.Feed, 3000);
}

} // namespace
