#pragma once

// What a closed contour B would sweep over in a fixed closed contour A when moved by d to the
// right, the left, up or down: at the first strip swept by a leading piece of B that reaches
// into A, the parts of A outside B and the strip, and the parts of A the strip covers.

#include <vector>

#include "engine/geometry/contour/contourList.h"

namespace zorafit {

// 1 when some strip reaches into A: regions (count closed) are A outside the union of B and the
// strip, and the parts of A inside the strip are appended to covered. A keeps its shape but its
// entities are split where moved entities of B met it; B is unchanged.
int contourSweepOverlap(contourList& a, const contourList& b, double d, int& count, std::vector<contourList>& regions,
                        contourArray& covered);

} // namespace zorafit
