#pragma once

// The sliding-travel kernels: for one entity M of a moving part and one entity F of a placed part,
// how far M may slide along one axis, towards negative and towards positive coordinates, before it
// meets F. Axis 1 travels along x, axis 2 along y. A kernel writes signed travels of M into the
// positive slot P and the negative slot N of its axis; 0 means the entities touch now and that
// sense is blocked, a value below 1e-4 in both slots a near contact that blocks both. The result is
// 1 when the kernel ran to a result, 0 when the pair cannot meet along the axis (slots may have been
// written all the same: callers merge a pair only on 1).

#include "engine/geometry/primitives/profileEntity.h"
#include "engine/geometry/travel/segTravelBox.h"

namespace zorafit {

inline constexpr int travelAxisX = 1;
inline constexpr int travelAxisY = 2;

// Slot operations.
// d = to - from: below 1e-4 in magnitude both slots become d, else d tightens the slot of its sign.
int segTravelKeepGap(double& p, double& n, double from, double to);
// segTravelKeepGap for each of count (1 or 2) values; 0 for count 0, 1 otherwise.
int segTravelKeepCount(double& p, double& n, double from, const double* values, int count);
// Overwrites the slot of t's sign; both become 0 when |t| < 1e-4.
int segTravelSet(double t, double& p, double& n);
// Blocks the side on which a lies from b; within 1e-4 both (or, keepIfEqual set, nothing and 0).
int segTravelBlockSide(double a, double b, int keepIfEqual, double& p, double& n);
// The record for exchanged moving and fixed roles.
int segTravelMirror(travelRange& range);

// x where the horizontal line through p meets the line through a and b (1), or no hit (0).
int segTravelHorizontalHitX(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& x);
// y where the vertical line through p meets the line through a and b (1), or no hit (0).
int segTravelVerticalHitY(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& y);
// c lies between a and b, either order, with 1e-4 slack.
bool segTravelInRange(double c, double a, double b);
// The across coordinate of q lies strictly between those of a and b.
int segTravelAcrossStrictlyBetween(const Dpoint2& q, const Dpoint2& a, const Dpoint2& b, int axis);
double segTravelLineAngleRad(const profileEntity& m);

// Line pairs; mirrored is the run's mirrored-layout flag, which decides a line lying along another.
int segTravelLineLineX(const profileEntity& m, const profileEntity& f, double& right, double& left, int mirrored);
int segTravelLineLineY(const profileEntity& m, const profileEntity& f, double& up, double& down);

// A moving line against a fixed circle or arc.
int segTravelCircleToLinePosition(const profileEntity& m, const Dpoint2& c, double r, profileEntity& circleAt,
                                  Dpoint2& contact, int axis);
int segTravelCastToCircle(const Dpoint2& q, const profileEntity& circle, int axis, double values[2]);
int segTravelCastToArc(const Dpoint2& q, const profileEntity& arc, int axis, double values[2]);
int segTravelLineCircleEnds(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis,
                            int partCode);
int segTravelLineArcEnds(const profileEntity& m, const profileEntity& f, const Dpoint2& lo, const Dpoint2& hi,
                         double& p, double& n, int axis, int partCode);
int segTravelLineCircle(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis);
int segTravelLineArc(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis);

// Pairs of circles and arcs. Circle 1 slides (its across coordinate stays), circle 2 stays; mode 1
// is outside tangency, mode 0 inside tangency.
inline constexpr int tangentInside = 0;
inline constexpr int tangentOutside = 1;
int segTravelCircleTangentPositions(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, Dpoint2 positions[2],
                                    Dpoint2 contacts[2], int axis, int mode);
int segTravelOrderTangentPositions(const Dpoint2& c, Dpoint2 positions[2], Dpoint2 contacts[2], int axis);
int segTravelCircleSpanInside(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, int axis);
void segTravelSwapPointXY(Dpoint2& point);
int segTravelCircleCircle(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis);
int segTravelArcCircle(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis);
int segTravelArcArc(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis);
int segTravelArcCircleEnds(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis);
int segTravelArcArcEnds(const profileEntity& m, const profileEntity& f, double& p, double& n, int axis);

} // namespace zorafit
