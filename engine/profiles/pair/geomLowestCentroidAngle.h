#pragma once

// The turn that brings a part's centroid lowest over its bottom edge.

#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// For the drawing's first profile, the rotation of 0, 5, ..., 360 degrees whose centroid lies
// lowest above the profile's bottom; a later angle takes over when lower or within 1e-6, and a
// full turn is 0. 0 for a drawing without a first profile.
double geomLowestCentroidAngle(const nestDrawing& drawing);

} // namespace zorafit
