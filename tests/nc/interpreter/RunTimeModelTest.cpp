#include "config/ConfigData.h"
#include "nc/interpreter/RunTimeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using namespace tarnex::nc;

TEST(RunTimeModelRampTime, HandWorkedValues)
{
    struct Case {
        double D, V, T, expected;
    };
    const Case cases[] = {
        // A 10-inch rapid of family C: 10 / 20 + 0.144.
        {10, 20, 0.144, 0.644},
        // J = 20 / (0.144 - 0.036); 1 inch lies above 2 J 0.036^2 = 0.48: sqrt(4 / J + 0.001296) + 0.036.
        {1, 20, 0.144, 0.18731424255502188},
        // 0.2 inch lies below it: 2 (4 0.2 0.036 / J)^0.33333.
        {0.2, 20, 0.144, 0.10755685766380461},
        {0, 20, 0.144, 0},
        {10, 0, 0.144, 0},
        {10, 20, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RampTime(c.D, c.V, c.T), c.expected, 1e-15) << c.D << " " << c.V << " " << c.T;
}

TEST(RunTimeModelJerkLimitedTime, HandWorkedValues)
{
    struct Case {
        double D, V, T, A, expected;
    };
    const Case cases[] = {
        // J = A / T; below the point where the ramp reaches V: 4 (D / 2J)^0.333333.
        {0.01, 100, 0.05, 386.09, 4 * std::pow(0.01 / (2 * 386.09 / 0.05), 0.333333)},
        // T above e = sqrt(V / J) and a long move: D / V + 2e.
        {100, 10, 0.5, 386.09, 10.227599194764577},
        // T below e, the ramp reaching V: (V - T A) / A + D / V + 2T.
        {50, 100, 0.02, 386.09, 0.77900696728742},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(JerkLimitedTime(c.D, c.V, c.T, c.A), c.expected, 1e-12) << c.D;
}

TEST(RunTimeModelPmacRapidTime, HandWorkedValues)
{
    // 6000 in/min, 1 g, jerk 8000 in/s^3: V = 0.1 in/ms, A = 1 / 2590.08 in/ms^2,
    // Ts = 386090 / 8000 = 48.26125 ms, o = V / A - Ts = 210.74675 ms; the ramp reaches V from
    // (3 Ts o + o^2 + 2 Ts^2) A = 30.7269 inches on.
    const double V = 0.1, A = 1 / 2590.08, Ts = 48.26125;
    PmacRapidOptions options;
    options.jerk = 8000;
    options.shortMoveLimit = 8000 * 2 * std::pow(Ts / 1000, 3); // 1.7985 inches
    options.minimumBlendTime = 20;
    int ta = 0, ts = 0;
    // 10 inches: o' = (sqrt(4 D / A + Ts^2) - 3 Ts) / 2 = 90.3497; (2 o' + 4 Ts) / 1000.
    EXPECT_NEAR(PmacRapidTime(10, V, A, Ts, options, ta, ts), 0.37373374999279896, 1e-12);
    EXPECT_EQ(ts, 48);
    EXPECT_EQ(ta, 90 + 96);
    // 40 inches: (D / V + Ts + V / A) / 1000.
    EXPECT_NEAR(PmacRapidTime(40, V, A, Ts, options, ta, ts), 0.7072692500000001, 1e-12);
    EXPECT_EQ(ta, 211 + 96);
    // Below the short-move limit: 4 Ts / 1000, TA = 2 TS.
    EXPECT_NEAR(PmacRapidTime(0.5, V, A, Ts, options, ta, ts), 0.193045, 1e-12);
    EXPECT_EQ(ta, 96);
    // With fast short rapids: max(20 / 2, min(Ts, 1000 (0.5 / 16000)^0.333333)) = 31.4981 ms.
    options.fastShortRapids = true;
    EXPECT_NEAR(PmacRapidTime(0.5, V, A, Ts, options, ta, ts), 0.12599254064957058, 1e-12);
    EXPECT_EQ(ts, 31);
    EXPECT_EQ(ta, 62);
}

TEST(RunTimeModelPmacRapidTime, HeavyMachinesAccelerateSlowerAboveEightInches)
{
    const double V = 0.1, A = 1 / 2590.08, Ts = 48.26125;
    PmacRapidOptions heavy, light;
    heavy.heavyMachine = true;
    int ta1 = 0, ts1 = 0, ta2 = 0, ts2 = 0;
    EXPECT_EQ(PmacRapidTime(9, V, A, Ts, heavy, ta1, ts1), PmacRapidTime(9, V, 0.7 * A, Ts, light, ta2, ts2));
    EXPECT_EQ(ta1, ta2);
    EXPECT_NE(PmacRapidTime(9, V, A, Ts, light, ta2, ts2), PmacRapidTime(9, V, A, Ts, heavy, ta1, ts1));
    EXPECT_EQ(PmacRapidTime(8, V, A, Ts, heavy, ta1, ts1), PmacRapidTime(8, V, A, Ts, light, ta2, ts2));
}

TEST(RunTimeModelPmacRapidTime, NoInputOverflowsTheAccelerationTimes)
{
    // Times past an int stop at its largest; a speed that is not a number adds no acceleration
    // time of its own, only the two blends.
    const struct {
        double D, V, A, Ts;
        int ta, ts;
    } cases[] = {
        {.D = 1e300, .V = 1e300, .A = 1e-300, .Ts = 1e300, .ta = INT_MAX, .ts = INT_MAX},
        {.D = 1, .V = std::nan(""), .A = 1, .Ts = 1, .ta = 2, .ts = 1},
    };
    for (const auto& c : cases) {
        PmacRapidOptions options;
        int ta = -1, ts = -1;
        PmacRapidTime(c.D, c.V, c.A, c.Ts, options, ta, ts);
        EXPECT_EQ(ta, c.ta) << c.D;
        EXPECT_EQ(ts, c.ts) << c.D;
    }
}

TEST(RunTimeModelSmallForms, MinimumAndLookAheadTimes)
{
    EXPECT_EQ(MinimumTime(10, 2, 1), 5);
    EXPECT_EQ(MinimumTime(1, 2, 1), 1);
    EXPECT_EQ(LookAheadTime(0, 30, 1), 0);
    // L below v^2 / k: 2 sqrt(L / k).
    EXPECT_NEAR(LookAheadTime(10, 25, 1), 2 * std::sqrt(1.0 / 25), 1e-15);
    // Otherwise (1 - 0.5 / v) ((v - 0.5) / k) + L / v.
    EXPECT_NEAR(LookAheadTime(10, 25, 8), 0.95 * (9.5 / 25) + 0.8, 1e-15);
}

TEST(RunTimeModelParams, EachFamilyReadsItsTimeStudy)
{
    CConfigData c;
    c.RapidSpeed = 6000;
    c.RapidAccel = 1.5f;
    c.ContourAccel = 0.5f;
    c.RapidJerk = 8000;
    c.RapidRampTime = 40;
    c.ContourRampTime = 30;
    c.RapidAccelTime = 150;
    c.CuttingAccelTime = 90;
    c.BeforeInterpolationTime = 96;
    c.M25Time = 250;
    c.G84Time = 120;
    c.G89Time = 80;
    c.ArcClampMaxFeed = 600;
    c.ArcClampRadius = 0.5f;
    const int32_t nonContact[4] = {500, 275, 525, 850};
    const int32_t contact[4] = {100, 200, 300, 400};
    std::copy(nonContact, nonContact + 4, c.NonContactZ);
    std::copy(contact, contact + 4, c.ContactZ);

    c.MachineType = 14;
    RunTimeParams a = LoadRunTimeParams(c);
    EXPECT_EQ(a.family, RunTimeFamily::A);
    EXPECT_EQ(a.speed, 100);
    EXPECT_DOUBLE_EQ(a.rapidAccel, 1.5 * 386.09);
    EXPECT_EQ(a.rampTime, 40);
    EXPECT_DOUBLE_EQ(a.shortMoveLimit, 8000 * 2 * 0.04 * 0.04 * 0.04);
    EXPECT_EQ(a.headTimes[3], 0.85); // family A always takes the first set
    EXPECT_EQ(a.extraTime, 0);

    c.MachineType = 5;
    c.HeadType = 0;
    RunTimeParams b = LoadRunTimeParams(c);
    EXPECT_EQ(b.family, RunTimeFamily::B);
    EXPECT_DOUBLE_EQ(b.speed, 0.1);
    EXPECT_DOUBLE_EQ(b.rapidAccel, 1.5 / 2590.08);
    EXPECT_DOUBLE_EQ(b.rampTime, 1.5 * 386090 / 8000);
    EXPECT_EQ(b.extraTime, 0.02);
    EXPECT_EQ(b.headTimes[0], 0.1);
    EXPECT_FALSE(FeedsUseJerkModel(c));
    c.MachineType = 16;
    EXPECT_EQ(LoadRunTimeParams(c).family, RunTimeFamily::B);
    EXPECT_TRUE(FeedsUseJerkModel(c));

    c.MachineType = 11;
    RunTimeParams cc = LoadRunTimeParams(c);
    EXPECT_EQ(cc.family, RunTimeFamily::C);
    EXPECT_EQ(cc.speed, 0.02);
    EXPECT_EQ(cc.rapidRampTime, 0.144);
    EXPECT_EQ(cc.feedRampTime, 0.096);
    EXPECT_EQ(cc.mCodeTime, 0.02);
    EXPECT_EQ(cc.m25Time, 0.25);
    EXPECT_DOUBLE_EQ(cc.arcSpeedFactor, std::sqrt(600.0 * 600.0 / (0.5 * 3600)));

    c.MachineType = 3;
    c.HeadType = 1;
    c.ArcClampRadius = 0.0005f;
    RunTimeParams d = LoadRunTimeParams(c);
    EXPECT_EQ(d.family, RunTimeFamily::D);
    EXPECT_DOUBLE_EQ(d.rapidRampTime, 0.15);
    EXPECT_DOUBLE_EQ(d.feedRampTime, 0.09);
    EXPECT_DOUBLE_EQ(d.lookAheadFactor, 3.3333333333333335 / 0.096);
    EXPECT_EQ(d.pierceEndTime, 0.12);
    EXPECT_EQ(d.arcSpeedFactor, 1e20);
    EXPECT_EQ(d.headTimes[0], 0.5);
}

} // namespace
