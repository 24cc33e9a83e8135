#pragma once

// The exact side of the parallelogram grid: the outlines grown by half the separation are slid
// into contact, so that the turned copy and the neighbouring pairs keep exactly the separation
// wherever they meet, square to the pitch vector or at a slant.

#include <memory>

#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// A working drawing of the grid's own size.
std::unique_ptr<nestDrawing> prlgmNewDrawing();
// Copies of the drawing turned about the origin, moved, or with the other's profiles added.
std::unique_ptr<nestDrawing> prlgmTurned(const nestDrawing& drawing, double angle);
std::unique_ptr<nestDrawing> prlgmMoved(const nestDrawing& drawing, Dpoint2 by);
std::unique_ptr<nestDrawing> prlgmJoined(const nestDrawing& a, const nestDrawing& b);

// True and the distance the moving drawing may travel along the direction before it touches the
// fixed one; false when nothing lies in its way.
bool prlgmSlideAlong(const nestDrawing& moving, const nestDrawing& fixed, Dpoint2 direction, double& travel);

// The pitch vectors corrected on the grown pair: the row vector slid along itself into contact;
// the column vector slid along itself past every copy of the row, and replaced by the lattice
// vector of the copy it touches first, so that both lead to a pair in contact. A vector whose
// slide finds nothing stays as it was.
void prlgmExactPitch(const nestDrawing& grownPair, Dpoint2& row, Dpoint2& column);

} // namespace zorafit
