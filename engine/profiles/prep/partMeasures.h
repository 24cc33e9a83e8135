#pragma once

// The measures that choose how a part is turned before nesting: the direction of the long side of
// its smallest bounding rectangle, of the edge it rests on lowest, or of its longest straight edge.
// The first profile of the drawing is the part's outer boundary. Every angle is a direction in
// degrees: turning the drawing by minus it lays that side or edge along the x axis.

#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// Tried at whole degrees 0 to 89; the later of two equal areas wins. The sides of the rectangle
// go out when given. An empty drawing gives 0 with both sides 0.
double partMinRectangleAngle(const nestDrawing& drawing, float* longSide, float* shortSide);
// The edge of the boundary that, laid along the x axis, keeps the centroid lowest above the
// boundary's lowest point; the later of two equal edges wins; 0 without a line or arc.
double partRestingEdgeAngle(const nestDrawing& drawing);
// The longest line of the boundary, or an arc flat enough to count as one (its chord at least 0.7
// of its length), whose chord may tie; 0 without such an edge.
double partLongestEdgeAngle(const nestDrawing& drawing);

} // namespace zorafit
