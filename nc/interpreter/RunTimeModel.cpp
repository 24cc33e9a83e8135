/*
 * Turns the configuration into the parameters of one motion family and evaluates the closed forms
 * that time a move. LoadRunTimeParams asks RunTimeFamilyOf for the family first, because the units
 * of its speeds and accelerations depend on it. The time functions keep no state and take plain
 * numbers, so the caller must pass them in the units each one expects: PmacRapidTime works in
 * milliseconds inside and returns seconds.
 */
#include "nc/interpreter/RunTimeModel.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace tarnex::nc {

namespace {

// Inches per second squared in one g, as the time study takes it.
constexpr double kGInchesPerSecond2 = 386.09;
// One g in inches per millisecond squared, inverted.
constexpr double kGDivisorPerMs2 = 2590.08;
// The jerk-phase time of families C and D, s.
constexpr double kJerkPhase = 0.036;

// Truncation of a time in milliseconds that saturates instead of overflowing.
int Truncate(double v)
{
    // NaN fails both range tests below, and converting it to int is undefined.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

// The first test that holds decides, so a configuration that meets several of them gets the
// earliest family; B is what remains.
RunTimeFamily RunTimeFamilyOf(const CConfigData& config)
{
    if (config.IsRV70OrKVFiberControl())
        return RunTimeFamily::A;
    if (IsMachine(config.MachineType, MachineKind::GenericPost))
        return RunTimeFamily::C;
    if (config.IsOlderControl())
        return RunTimeFamily::D;
    return RunTimeFamily::B;
}

bool FeedsUseJerkModel(const CConfigData& config) { return config.IsRV70OrKVFiberControl() || config.IsPpmacControl(); }

RunTimeParams LoadRunTimeParams(const CConfigData& config)
{
    RunTimeParams p;
    p.family = RunTimeFamilyOf(config);
    p.jerk = config.RapidJerk;
    p.cuttingRampTime = config.ContourRampTime;
    const double rapidAccelG = static_cast<double>(config.RapidAccel);
    const double contourAccelG = static_cast<double>(config.ContourAccel);
    switch (p.family) {
    case RunTimeFamily::A:
        p.speed = config.RapidSpeed / 60.0;
        p.rapidAccel = rapidAccelG * kGInchesPerSecond2;
        p.cuttingAccel = contourAccelG * kGInchesPerSecond2;
        p.rampTime = config.RapidRampTime;
        break;
    case RunTimeFamily::B:
        p.speed = config.RapidSpeed / 60000.0;
        p.rapidAccel = rapidAccelG / kGDivisorPerMs2;
        p.cuttingAccel = contourAccelG * kGInchesPerSecond2;
        // Time to reach the rapid acceleration at the given jerk, in ms: 0.5 g is 193.045 in/s^2,
        // which at 1930.45 in/s^3 takes 100 ms.
        p.rampTime = rapidAccelG * 386090.0 / p.jerk;
        p.extraTime = 0.02;
        break;
    case RunTimeFamily::C:
        p.speed = 0.02;
        p.rapidRampTime = 0.144;
        p.feedRampTime = 0.096;
        p.lookAheadFactor = 29.761904761904763;
        break;
    case RunTimeFamily::D:
        p.speed = config.RapidSpeed / 60000.0;
        p.rapidRampTime = config.RapidAccelTime / 1000.0;
        p.feedRampTime = config.CuttingAccelTime / 1000.0;
        p.lookAheadFactor = 3.3333333333333335 / (config.BeforeInterpolationTime / 1000.0);
        break;
    }
    if (p.family == RunTimeFamily::A || p.family == RunTimeFamily::B) {
        const double t = p.rampTime / 1000.0;
        // Length of a move made of four jerk phases of t each, too short to hold full
        // acceleration: 1930.45 in/s^3 and 0.1 s give about 3.86 in.
        p.shortMoveLimit = p.jerk * 2 * t * t * t;
    }
    if (p.family == RunTimeFamily::C || p.family == RunTimeFamily::D) {
        p.mCodeTime = 0.02;
        p.m25Time = config.M25Time / 1000.0;
        p.pierceEndTime = config.G84Time / 1000.0;
        p.g89Time = config.G89Time / 1000.0;
        const double maxFeed = config.ArcClampMaxFeed;
        const float radius = config.ArcClampRadius;
        // Multiplied by the square root of a radius this gives a speed in in/s; a feed of 600
        // in/min at radius 4 gives 10 / 2 = 5. A radius near zero yields a factor so large that it
        // sets no practical limit.
        p.arcSpeedFactor =
            std::fabs(radius) >= 0.001f ? std::sqrt(maxFeed * maxFeed / (static_cast<double>(radius) * 3600.0)) : 1e20;
    }
    const bool firstSet = config.HeadType == 1 || p.family == RunTimeFamily::A;
    const int32_t* head = firstSet ? config.NonContactZ : config.ContactZ;
    for (int i = 0; i < 4; ++i)
        p.headTimes[i] = head[i] / 1000.0;
    return p;
}

double JerkLimitedTime(double D, double V, double T, double A)
{
    // With A = 100 and T = 0.1 the jerk is 1000; V = 2.5 is then reached in two phases of e = 0.05
    // s, before full acceleration, and D = 1 takes 0.4 + 0.1 = 0.5 s.
    const double J = A / T;
    const double e = std::sqrt(V / J);
    const double jerkOnly = 4 * std::pow(D / (2 * J), 0.333333);
    if (T > e)
        return V > D / (2 * e) ? jerkOnly : D / V + 2 * e;
    // Half the time of a move that reaches A but not V, the positive root of D = A * f * (f - T);
    // its peak speed is (f - T) * A.
    const double f = (T * A + std::sqrt((T * A) * (T * A) + 4 * A * D)) / (2 * A);
    if (2 * T > f)
        return jerkOnly;
    if ((f - T) * A > V)
        return (V - T * A) / A + D / V + 2 * T;
    return 2 * f;
}

double RampTime(double D, double V, double T)
{
    if (D == 0 || V == 0 || T == 0)
        return 0;
    // Constant acceleration that reaches V in T once one jerk phase is taken off; the last two
    // branches cover moves that never reach V.
    const double J = V / (T - kJerkPhase);
    if (D > V * T)
        return D / V + T;
    if (D > 2 * J * kJerkPhase * kJerkPhase)
        return std::sqrt(4 * D / J + 0.001296) + kJerkPhase;
    return 2 * std::pow(4 * D * kJerkPhase / J, 0.33333);
}

double PmacRapidTime(double D, double V, double A, double Ts, const PmacRapidOptions& options, int& ta, int& ts)
{
    if (options.heavyMachine && D > 8)
        A *= 0.7;
    if (D < options.shortMoveLimit) {
        double t = Ts;
        if (options.fastShortRapids)
            t = std::max(options.minimumBlendTime / 2, std::min(Ts, 1000 * std::pow(D / (2 * options.jerk), 0.333333)));
        ts = Truncate(t + 0.5);
        ta = Truncate(2.0 * ts);
        return 4 * t / 1000;
    }
    ts = Truncate(Ts + 0.5);
    const double o = V / A - Ts;
    // The bound equals V * (V / A + Ts), the length needed to reach V; below it the
    // constant-acceleration phase is shortened to fit D. Only ta and ts are rounded, not the
    // returned time.
    if (D < (3 * Ts * o + o * o + 2 * Ts * Ts) * A) {
        const double shorter = (std::sqrt(4 * D / A + Ts * Ts) - 3 * Ts) / 2;
        ta = Truncate(Truncate(shorter + 0.5) + 2.0 * ts);
        return (2 * shorter + 4 * Ts) / 1000;
    }
    ta = Truncate(Truncate(o + 0.5) + 2.0 * ts);
    return (D / V + Ts + V / A) / 1000;
}

double MinimumTime(double D, double v, double t) { return std::max(D / v, t); }

double LookAheadTime(double v, double k, double L)
{
    if (v == 0 || k == 0 || L == 0)
        return 0;
    // Below v * v / k the speed never reaches v: v = 2, k = 4 and L = 0.25 give 0.5 s.
    if (L < v * v / k)
        return 2 * std::sqrt(L / k);
    return (1 - 0.5 / v) * ((v - 0.5) / k) + L / v;
}

} // namespace tarnex::nc
