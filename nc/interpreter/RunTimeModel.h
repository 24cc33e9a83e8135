#pragma once

class CConfigData;

// The motion-time model of the run-time estimate: the closed forms that give a move's time from
// its length and the machine's speeds, accelerations and ramp times, and the parameters each
// machine family takes from the time-study values of the configuration. Lengths are inches.
namespace tarnex::nc {

// The four motion models.
enum class RunTimeFamily {
    A, // machine types 14 and 15; the feed moves of the PPMAC controls too
    B, // the other full-feature controls
    C, // machine type 11
    D, // the older controls
};

RunTimeFamily RunTimeFamilyOf(const CConfigData& config);
// True when the feed moves follow family A's model (families A and the PPMAC controls).
bool FeedsUseJerkModel(const CConfigData& config);

// What the estimate reads of the configuration, in the units of its family (see each field).
struct RunTimeParams {
    RunTimeFamily family = RunTimeFamily::B;
    double speed = 0;                                   // A: in/s; B and D: in/ms; C: 0.02 in/ms
    double rapidAccel = 0;                              // A: in/s^2; B: in/ms^2
    double rapidRampTime = 0;                           // C, D: s
    double cuttingAccel = 0;                            // A, B: in/s^2
    double rampTime = 0;                                // Ts, A and B: ms
    double shortMoveLimit = 0;                          // A, B: in
    double jerk = 0;                                    // in/s^3
    double feedRampTime = 0;                            // C, D: s
    double lookAheadFactor = 0;                         // C, D
    double cuttingRampTime = 0;                         // family A feeds: ms
    double extraTime = 0;                               // s per rapid and per first feed move
    double mCodeTime = 0;                               // s
    double m25Time = 0, pierceEndTime = 0, g89Time = 0; // s
    double arcSpeedFactor = 0;                          // C, D
    // M41 from the raised state, M41 from the M47 state, M42, M47; seconds.
    double headTimes[4] = {};
};

RunTimeParams LoadRunTimeParams(const CConfigData& config);

// Family A: a jerk-limited move of length D at speed V, ramp time T (s), acceleration A.
double JerkLimitedTime(double D, double V, double T, double A);
// Families C and D: V in in/s, T in s; 0 when D, V or T is 0.
double RampTime(double D, double V, double T);

// Family B's rapid: V in in/ms, A in in/ms^2, Ts in ms. Besides the time (s) it gives the
// acceleration time TA and the S-curve time TS of the move (ms).
struct PmacRapidOptions {
    bool heavyMachine = false; // rapid acceleration x 0.7 above 8 inches
    bool fastShortRapids = false;
    double minimumBlendTime = 0; // ms
    double jerk = 0;             // in/s^3
    double shortMoveLimit = 0;   // in
};
double PmacRapidTime(double D, double V, double A, double Ts, const PmacRapidOptions& options, int& ta, int& ts);

double MinimumTime(double D, double v, double t);
double LookAheadTime(double v, double k, double L);

} // namespace tarnex::nc
