#pragma once

// Gap kernels of two entities along one axis: the shortest travel parallel to the axis, in either
// sense, after which the first entity touches the second. A kernel writes the same value into
// both slots of its axis: segNoContact when no contact was found, 0 when the entities touch now,
// else the travel's magnitude; it returns 1 when it ran to a result and 0 when the pair cannot
// come into contact along the axis. The contact points of the candidate it keeps go to the
// module's current contact record, the first entity's point first unless a kernel says otherwise.

#include "engine/geometry/pair/segPairRecords.h"

namespace zorafit {

// Axis modes: along x (across is y) and along y (across is x).
inline constexpr int segAlongX = 1;
inline constexpr int segAlongY = 2;

// Result operations on the two slots of one axis.
int segSetGapBoth(double travel, double& slotA, double& slotB);
int segKeepMinGap(double& slotA, double& slotB, double candidate);
int segKeepMinCount(double& slotA, double& slotB, const double* candidates, int count);
int segSetGapZero(double a, double b, int keepIfEqual, double& slotA, double& slotB);

// P's across coordinate lies between A's and B's, either order, with slack 1e-4.
int segAcrossBetween(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, int mode);
void segSwapPointXY(Dpoint2& p);
void segSwapContactPoints();
// Where the horizontal (vertical) line through P meets the line through A and B; 0 for no hit.
int segHorizontalHitX(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& x);
int segVerticalHitY(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& y);
double segLineAngleRad(const profileEntity& line);

// Point casts along an axis. The segment casts write the hit into (x1, y1) of the current contact,
// the arc and circle casts into (x2, y2).
int segCastPointToSegmentX(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& distance);
int segCastPointToSegmentY(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b, double& distance);
int segCastPointToArc(const Dpoint2& p, const profileEntity& arc, int mode, double distances[2]);
int segCastPointToCircle(const Dpoint2& p, const profileEntity& circle, int mode, double distances[2]);
// Where a circle of centre c and radius r sliding along the axis touches the line's extension:
// the moved circle and the tangent point; 0 for a line parallel to the travel.
int segCircleToLinePosition(const profileEntity& line, const Dpoint2& c, double r, profileEntity& moved,
                            Dpoint2& tangent, int mode);

// Tangent positions of a circle sliding along the axis against another circle: kind 1 outer,
// kind 0 inner. Returns how many.
int segCircleTangentPositions(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, Dpoint2 positions[2],
                              Dpoint2 contacts[2], int mode, int kind);
void segOrderTangentPositions(const Dpoint2& c1, Dpoint2 positions[2], Dpoint2 contacts[2], int mode);
int segCircleSpanInside(const Dpoint2& c1, double r1, const Dpoint2& c2, double r2, int mode);

// The kernels. In a mixed pair the line comes first, else the arc.
int segGapLineLineX(const profileEntity& line1, const profileEntity& line2, double& slotA, double& slotB);
int segGapLineLineY(const profileEntity& line1, const profileEntity& line2, double& slotA, double& slotB);
int segGapLineCircle(const profileEntity& line, const profileEntity& circle, double& slotA, double& slotB, int mode);
int segGapLineArc(const profileEntity& line, const profileEntity& arc, double& slotA, double& slotB, int mode);
int segGapCircleCircle(const profileEntity& circle1, const profileEntity& circle2, double& slotA, double& slotB,
                       int mode);
int segGapArcCircle(const profileEntity& arc, const profileEntity& circle, double& slotA, double& slotB, int mode);
int segGapArcArc(const profileEntity& arc1, const profileEntity& arc2, double& slotA, double& slotB, int mode);

// End-point fall-backs. part 1 casts only the line's end points, 2 only the other entity's, 3 both.
int segGapLineArcEnds(const profileEntity& line, const profileEntity& arc, const Dpoint2& boxMin, const Dpoint2& boxMax,
                      double& slotA, double& slotB, int mode, int part);
int segGapLineCircleEnds(const profileEntity& line, const profileEntity& circle, double& slotA, double& slotB, int mode,
                         int part);
int segGapArcArcEnds(const profileEntity& arc1, const profileEntity& arc2, double& slotA, double& slotB, int mode);
int segGapArcCircleEnds(const profileEntity& arc, const profileEntity& circle, double& slotA, double& slotB, int mode);

} // namespace zorafit
