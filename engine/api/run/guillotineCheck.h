#pragma once

// The guillotine check of a candidate position: the four sides of the part's box, extended as far
// as guillotine cuts would run, judged against the sheet's cuts and the three guillotine
// distances; an accepted box adds its new cuts, a refused one gives the shift to try next.

#include <array>

#include "engine/api/run/guillotineCut.h"

namespace zorafit {

inline constexpr int guillotineBottom = 0;
inline constexpr int guillotineTop = 1;
inline constexpr int guillotineLeft = 2;
inline constexpr int guillotineRight = 3;

// Side states.
inline constexpr int guillotineSideOpen = 0; // not judged, or refused without a shift
inline constexpr int guillotineSideAccepted = 1;
inline constexpr int guillotineSideTooClose = 2;
inline constexpr int guillotineSideRatio = 3;

struct guillotineSetup {
    double halfKerf = 0.0;   // (cutter diameter + clearance) / 2
    double minimumGap = 0.0; // no cut closer than this to another or across a thinner part
    double smallGap = 0.0;   // below it, gap and part size must keep the ratio
    double ratio = 1.0;
    int corner = 1;    // 1 to 4
    int direction = 2; // 1 along X, 2 along Y
};

struct guillotineEvaluation {
    std::array<guillotineCutLine, 4> sides; // bottom, top, left, right
    std::array<double, 4> gaps{};
    int result = 0; // 1 accepted, 0 refused, -1 a side crosses a cut
};

// Judges the box (x, y, w, h) against the working list; on acceptance its new sides are appended
// as accepted cuts. The result.
int guillotineEvaluate(guillotineCutList& working, const guillotineSetup& setup, double x, double y, double w, double h,
                       guillotineEvaluation& out);
// The rows or columns, in cells of the resolution, to move by after a refused evaluation: a row
// shift wins over a column shift.
void guillotineShift(const guillotineEvaluation& evaluation, const guillotineSetup& setup, double resolution, int& rows,
                     int& columns);

} // namespace zorafit
