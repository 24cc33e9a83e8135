#pragma once

#include "nc/interpreter/pmac/PmacMove.h"
#include "nc/interpreter/pmac/PmacSettings.h"
#include "nc/interpreter/pmac/PmacText.h"

// The motion planner of the translation: the feed a move can reach, the blend times TA and TS
// into it and at its stop, its length and its duration, on a jerk-limited acceleration model.
// Inside, speeds are in/s and times seconds; the move records hold whole milliseconds. Nothing is
// allocated: it runs for every move of every plot.
namespace tarnex::nc {

// The nearest whole number, held within the range of int (0 for NaN): planned values come from
// programs, and a conversion out of range is undefined.
inline int RoundToInt(double v)
{
    if (!(v < 2147483647.0))
        return v != v ? 0 : 2147483647;
    if (!(v > -2147483648.0))
        return -2147483647 - 1;
    return static_cast<int>(v + 0.5);
}

// A corner rounding that does not fit between its two moves.
inline constexpr int kCornerRadiusTooLarge = 7078;
// A compensated corner whose junction lies more than an inch from the programmed corner.
inline constexpr int kKerfJoinFailed = 7129;

// A planned smart rapid: the path P1 (leaving the cut) to P4 (entering the next one), driven
// without a stop, with the optional slowdown on the middle segment.
struct PmacSmartRapidPlan {
    PmacPoint p[4];
    double leaveSpeed = 0, rapidSpeed = 0, enterSpeed = 0; // in/s
    bool slowdown = false;
    PmacPoint slowdownStart;
    double reducedSpeed = 0; // in/s, on the slowdown
    double slowdownLength = 0;
    // Milliseconds: the corner into the middle segment and the corner out of it.
    int ta1 = 0, ts1 = 0, ta2 = 0, ts2 = 0;
};

class CPmacPlanner {
public:
    PmacSettings settings;
    PmacDynamics dynamics;
    // M124 keeps the TA and TS of the moves as they are.
    bool m124 = false;
    // G125 S3: the successor's feed is not refitted.
    bool trace3 = false;
    // G125 S1 and S2: an arc much slower than the line it meets tangentially is entered or left
    // at the line's feed over a short transition; S2 also for arcs of three quarters or less.
    int traceSubMode = 0;

    // Takes the settings read from the store: the speed step starts at their smart-rapid step and
    // their minimum blend time holds until the next copy of the dynamics.
    void UseSettings(const PmacSettings& read);

    // Direction angles of a move at its start and its end.
    static double StartTangent(const PmacMove& m);
    static double EndTangent(const PmacMove& m);
    // The offset points under compensation, else the programmed ones.
    static PmacPoint StartOf(const PmacMove& m);
    static PmacPoint EndOf(const PmacMove& m);

    // Stores and returns the length; an arc's sweep runs in its direction from 0 to 2 pi, a sweep
    // shorter than 0.0001 inch is a full turn, and `half` asks for half a turn.
    static double MoveLength(PmacMove& m, bool half);
    // The length of the move's line or arc from s to e, half a circle when `half`.
    static double SpanLength(const PmacMove& m, PmacPoint s, PmacPoint e, bool half);
    // Cuts an arc whose X and Y scales differ by more than 0.5% at the quadrant points of its
    // scaled circle (axes along X and Y), at most four pieces, each with its end and length.
    static void SplitScaledArc(PmacMove& m, double sx, double sy);
    // Lowers an arc's feed to its centripetal limit at the cutting acceleration.
    void LimitArcFeed(PmacMove& m) const;
    // Adds the times of the speed change from v1 along a1 to v2 along a2 to ts and ta (seconds),
    // with the minimum blend time as the floor of ta; returns the speed change.
    double VelocityChangeTime(double v1, double v2, double a1, double a2, double accel, double jerk, double& ts,
                              double& ta) const;
    // The blend from or to rest at the move's feed (milliseconds, rounded up).
    void StopTaTs(const PmacMove& m, int& ta, int& ts) const;
    // Raises TA and TS to the overrides in trace mode or with an override, else to the defaults.
    void ApplyMinimumTaTs(const PmacMove& m, int& ta, int& ts) const;
    void ApplyMinimumTaTs(PmacMove& m) const { ApplyMinimumTaTs(m, m.ta, m.ts); }
    // The blend from m1 into m2, stored in m2; may lower an arc m1's feed to its centripetal limit.
    void BlendMoves(PmacMove& m1, PmacMove& m2) const;
    // Kind 0 an ordinary move, 1 the cut before a smart rapid, 2 the cut after one, 3 a move whose
    // successor takes its feed. `next` is null when the move stops.
    void FitFeedToMove(PmacMove& m, PmacMove* next, int kind, bool bigArc) const;
    void PlanMove(PmacMove& m, PmacMove* next, int kind, bool bigArc) const;
    // The feed transition between an arc and a line meeting tangentially; false when none fits
    // (the move is then planned by the feed fit).
    bool PlanFeedTransition(PmacMove& m, PmacMove& next) const;
    // The duration of a move leaving the look-ahead, in milliseconds. `moving` tells whether the
    // block before was a cut still in motion and is updated for the next block.
    int BlockTimeMs(const PmacMove& m, bool& moving) const;

    // Sets the offset points of a compensated move: its programmed points shifted by the offset
    // to the right of its tangent (a negative offset shifts left).
    static void OffsetPoints(PmacMove& m);
    // Joins the corner between m and its successor n: m's junction, or a corner arc after m.
    // `stops` is set at the program end and at a pallet wait. Returns kStatusSuccess, or 7129 when the
    // junction lies more than an inch from m's programmed end.
    int OffsetCorner(PmacMove& m, PmacMove& n, bool stops) const;
    // The end of a move that nothing follows (the program ends or waits): a compensated move
    // ends at its offset end.
    static void OffsetLastEnd(PmacMove& m);
    // The junction of the two offset paths; under kerf compensation a gentle turn meets at the
    // midpoint and a sharp outside turn (or offset paths that do not meet) gets a corner arc.
    // False when the paths do not meet and `kerf` is clear (a corner rounding).
    bool IntersectOffsets(PmacMove& m, const PmacMove& n, bool kerf, PmacPoint& junction) const;

    // Rounds the corner between m and n with radius r: m ends and n starts at the tangent points
    // and `arc` becomes the rounding arc between them. `made` is false for a corner turning by a
    // degree or less, which is left as it is. Returns kStatusSuccess or kCornerRadiusTooLarge.
    int RoundCorner(PmacMove& m, double r, PmacMove& arc, PmacMove& n, bool& made) const;

    // Plans a smart rapid between the end of the cut `cutEnd` and the start of `cutStart`; false
    // when none fits (the caller plans a plain rapid). A feed above 0 records the lead-out of the
    // block before as pending with that TA and feed, 0 clears it, below 0 leaves it.
    bool PlanSmartRapid(const PmacMove& cutEnd, const PmacMove& cutStart, int pendingTa, int pendingFeed,
                        PmacSmartRapidPlan& plan);
    // The resolution of the next smart rapid's speed search (in/s); each plan sets it to 5% of its
    // speed.
    double speedStep = 100.0 / 60.0;
    // The lead-in and lead-out extension times (G121 I and D).
    int leadInMs = 0;
    int leadOutMs = 15;

private:
    bool pending_ = false;
    int pendingTa_ = 0;
    int pendingFeed_ = 0;
};

// The rapid's motion text of a planned smart rapid, ending in "BSTOP"; false when it does not fit.
bool AppendSmartRapidText(const PmacSmartRapidPlan& plan, int minBlendMs, int nextFeed, CPmacText& text);

} // namespace tarnex::nc
