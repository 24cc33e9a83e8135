#pragma once

// A grid-fit part nested as a cluster of itself: the one-element cluster it becomes before its
// layout is chosen, the test for a circular part, and the circle pattern such a part is laid
// out in.

#include <string_view>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

// The part becomes a cluster of kind 4 of one element, the named drawing with two placements;
// no steps, block or cut-off yet.
void gridMakeSelfCluster(partToBeNested& part, std::string_view name);

struct gridCircle {
    Dpoint2 centre;      // of the offset circle
    double radius = 0.0; // of the offset circle
    double offset = 0.0; // how far the offset circle lies outside the drawn one
};

// True when the largest profile of each drawing is one circle and neither holds lead profiles;
// out then describes the offset circle.
bool dwgIsCirclePair(const nestDrawing& drawing, const nestDrawing& offsetDrawing, gridCircle& out);

// The circle laid out in rows: staggered by 60 degrees (grid type 1, two circles per cluster),
// or square (type 0, one), its cell maps written from the drawings. The part's quantities
// become clusters (warning 653 when whole clusters leave the minimum short). The part maps'
// result, which is also the part's prepared flag.
int gridCirclePattern(partToBeNested& part, const cmapAnalysisParams& params, int gridType, const nestDrawing& drawing,
                      const nestDrawing& offsetDrawing, const gridCircle& circle, cmapPrepGeometry& geometry,
                      prepPairSteps& steps);

// The cluster's quantities as whole clusters of its element's placements.
void gridQuantitiesAsClusters(partToBeNested& part);

} // namespace zorafit
