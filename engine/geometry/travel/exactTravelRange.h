#pragma once

// The box tests and travel ranges the exact placement steps share: how far a moving box, contour
// profile or contour set may travel along x or y before it touches a fixed one, pruned by boxes at
// every level down to the exact entity pairs.

#include "engine/geometry/travel/segPartTravel.h"

namespace zorafit {

// Axis codes of the box limits.
inline constexpr int travelRangeAxisX = 1;
inline constexpr int travelRangeAxisY = 4;

// Narrows range by what the fixed box allows along the axis; 1 when the fixed box stops the moving
// one. overlap becomes 1 when the boxes already overlap along the axis.
int boxTravelLimits(const nestBox& moving, const nestBox& fixed, int axis, travelRange& range, int& overlap);
// 0 when the candidate cannot tighten the current range on any side; 1 otherwise, and always when
// the two agree within 1e-4.
int travelRangeWorthChecking(const travelRange& candidate, const travelRange& current);
// The length along the axis of the box that covers both; 1 (0 for another axis code).
int boxUnionSpan(const nestBox& a, const nestBox& b, int axis, double& span);

// The contour-set filter of part-distance type 1 and the sheet's class codes.
struct travelRangeFilter {
    int on = 0;
    int partDistanceType = 0;
};

// How far the moving set may travel towards the direction before it touches the fixed one: range
// starts unlimited and holds the narrowest travel; 1 when some entity pair makes contact.
int contourSetTravelRange(const contourSet& moving, const contourSet& fixed, int direction, travelRange& range,
                          const travelRangeFilter& filter, const segTravelSettings& settings);
// The same for one profile pair; range is narrowed, not reset.
int contourProfileTravelRange(const contourProfile& moving, const contourProfile& fixed, int direction,
                              travelRange& range, const segTravelSettings& settings);

} // namespace zorafit
