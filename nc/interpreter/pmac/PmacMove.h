#pragma once

// One move of the motion translation as the planner sees it. Lengths are inches, feeds inches per
// minute, times milliseconds.
namespace tarnex::nc {

struct PmacPoint {
    double x = 0, y = 0;
};

// Bits of a move's flags word: the head state (0 down, 1 partly up, 2 fully up), a pierce being
// prepared, assist gas on, shutter open.
inline constexpr int kHeadStateMask = 3;
inline constexpr int kPiercePreparation = 4;
inline constexpr int kAssistGasOn = 8;
inline constexpr int kShutterOpen = 16;

struct PmacMove;

// The part of a move that a new block starts from: the block before's values, most of them
// overwritten when the block moves.
struct PmacMoveCarried {
    int flags = 2;
    int feed = 0;
    // Blend into this move, and the stop at its end (0 when it blends into the next move).
    int ta = 0, ts = 0;
    int stopTa = 0, stopTs = 0;
    double length = 0;
    // Driven at a different feed inside the move.
    double extraLength = 0;

    bool rapid = false;
    bool arc = false;
    bool clockwise = false;
    PmacPoint start, end, centre;
    // Under cutter compensation the offset path (offset negative for G41, positive for G42).
    bool compensated = false;
    double offset = 0;
    PmacPoint offsetStart, offsetEnd;
    // Where the move ends after compensation or rounding, and the corner arc that may follow it
    // (around the programmed corner to the next move's offset start).
    PmacPoint junction, cornerCentre, cornerEnd;
    bool arcKerfCorner = false;
    // An inserted corner-rounding arc; an arc written as two half arcs; a short arc cut as a line.
    bool radiusCommand = false;
    bool bigArc = false;
    bool arcToLine = false;
    // The motion text is enclosed in "BSTART" ... "BSTOP".
    bool wrap = false;
    PmacMove* previous = nullptr;

    // G123 overrides and the G125 trace flag.
    int taOverride = 0, tsOverride = 0;
    bool trace = true;

    // Feed transitions at the start and at the end of the move.
    bool startTransition = false;
    double startTransitionLength = 0;
    int startTransitionFeed = 0;
    int startTransitionTa = 0, startTransitionTs = 0;
    PmacPoint startTransitionPoint;
    bool endTransition = false;
    double endTransitionLength = 0;
    int endTransitionFeed = 0;
    int endTransitionTa = 0, endTransitionTs = 0;
    PmacPoint endTransitionPoint;

    // An arc under unequal X and Y scales, cut at the quadrant points it passes (0 pieces when it
    // is not cut).
    int pieces = 0;
    // A smart rapid (below).
    bool smartRapid = false;
};

// The rest is filled in by the planning of the move itself and read only under `pieces` and
// `smartRapid`, which a new block clears: it is not copied from the block before.
struct PmacMove : PmacMoveCarried {
    // The pieces' end points and lengths.
    PmacPoint pieceEnd[4];
    double pieceLength[4] = {0, 0, 0, 0};

    // A smart rapid: its three timed segments (to the middle, the middle, to the next cut), and
    // the path as its text drives it: from the cut's end to the four path points, the middle at
    // the rapid feed and, with a slowdown, from its start at the reduced feed.
    double segmentLength[3] = {0, 0, 0};
    double segmentSpeed[3] = {0, 0, 0}; // in/s
    int segmentTa[3] = {0, 0, 0};
    int segmentTs[3] = {0, 0, 0};
    PmacPoint path[4];
    bool slowdown = false;
    PmacPoint slowdownStart;
    int rapidFeed = 0, slowdownFeed = 0;
};

} // namespace tarnex::nc
