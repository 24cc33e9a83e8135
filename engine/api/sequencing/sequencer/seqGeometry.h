#pragma once

// The geometry the cut sequencing reads of drawings: placing a part's drawing on the sheet, its
// area centroid, the angle-sum point-in-profile test and the crossing test of two outlines.

#include <memory>
#include <vector>

#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// The drawing mirrored first (x negated) when asked, then turned by angle (degrees) about the
// origin and moved by (x, y), into a new drawing sized for it.
std::unique_ptr<nestDrawing> seqPlaceDrawing(const nestDrawing& source, bool mirrored, double angle, double x,
                                             double y);

// A copy of the drawing moved by (dx, dy).
std::unique_ptr<nestDrawing> seqMoveDrawing(const nestDrawing& source, double dx, double dy);

// The point the placement maps (x, y) of the part's drawing to.
Dpoint2 seqPlacePoint(const Dpoint2& p, bool mirrored, double angle, double x, double y);

// Swaps the profile of largest absolute area to the front (lead profiles count with area 0);
// gives that area.
double seqLargestToFront(nestDrawing& drawing);

// The area centroid: the first profile adds, every other profile but lead entities subtracts,
// each only when its absolute area exceeds 0.001. The largest profile must be in front. A drawing
// without area gives the centre of its box.
Dpoint2 seqDrawingCentroid(const nestDrawing& drawing);

// Angle sum of the profile's entities seen from the point within 0.0001 of a full turn; a circle
// profile holds the points nearer its centre than its radius.
bool seqPointInProfile(const Dpoint2& p, const profileEntityList& profile);

// The points of an entity that must lie inside a hole for its item to be in that hole: a line's
// or an arc's two ends, a circle's leftmost and rightmost points.
void seqEntityTestPoints(const profileEntity& e, Dpoint2& first, Dpoint2& second);

// Some entity of one list meets some entity of the other, or two lines or two arcs share a stretch.
bool seqOutlinesCross(const profileEntityList& a, const profileEntityList& b);
// The same for lists placed at offsets, with the boxes of their entities made beforehand
// (seqEntityBoxes), so that only entities whose boxes come near each other are intersected.
bool seqOutlinesCross(const profileEntityList& a, const std::vector<geomBox>& boxesA, const Dpoint2& offsetA,
                      const profileEntityList& b, const std::vector<geomBox>& boxesB, const Dpoint2& offsetB);
std::vector<geomBox> seqEntityBoxes(const profileEntityList& list);

// Boxes of the kinds the sequencing tests: the engine's box classification says they are not
// apart, or (quick mode) the integer-truncated boxes grown by 1 overlap.
bool seqBoxesMeet(const geomBox& a, const geomBox& b);
bool seqBoxesMeetQuick(const geomBox& a, const geomBox& b);

geomBox seqGrowBox(const geomBox& box, double d);
geomBox seqMoveBox(const geomBox& box, double dx, double dy);

} // namespace zorafit
