#pragma once

#include "common/curves/Bulge.h"

// Builders that fill bulge-arc data from what a drawing supplies. Each writes its out arc
// (degenerate flag 0 unless stated) and answers 1, or 0 when the arc cannot be made.
// "dir" is +1 for counter-clockwise, anything else clockwise.

namespace tarnex::curves {

struct PointTangents;

// tan of half the angle of the vector (a, c).
double HalfAngleTan(double a, double c);

// Through pm; collinear points (or coincident ends) give a straight arc.
void BulgeArc3P(const Point2& p0, const Point2& pm, const Point2& p1, BulgeArc* out);
void BulgeArcPolar(const Point2& centre, double radius, double startAngle, double sweep, int dir, BulgeArc* out);
// The half circle from centre + (r, 0) to centre - (r, 0), counter-clockwise.
void BulgeArcCircle(const Point2& centre, double radius, BulgeArc* out);
void BulgeArcCircleThrough(const Point2& centre, const Point2& p, BulgeArc* out);
// From p0 leaving along the tangent to p1; 0 for coincident ends, a null tangent or a
// tangent pointing straight back along the chord.
int BulgeArcStartTangent(const Point2& p0, const Point2& tangent, const Point2& p1, BulgeArc* out);
// From s to e about the centre c in the turning sense dir.
int BulgeArcCenter3P(const Point2& s, const Point2& e, const Point2& c, int dir, BulgeArc* out);
int BulgeArcTwoTangents(const Point2& p0, const Point2& p1, const Point2& t0, const Point2& t1, BulgeArc* out);
// The arc about the corner q joining q moved d to the right of each direction.
int BulgeArcCorner(const Point2& q, double d, const Point2& t0, const Point2& t1, BulgeArc* out);
int BulgeArcOffsetJoin(const Point2& a, const Point2& b, const Point2& t0, const Point2& t1, double d, BulgeArc* out);
void BulgeArcSet(const Point2& p0, const Point2& p1, double bulge, BulgeArc* out);
void BulgeArcStraight(const Point2& p0, const Point2& p1, BulgeArc* out);
// The arc moved by d; a degenerate arc becomes the circle of radius d about its centre, and
// an offset that fails or collapses gives a degenerate copy.
void BulgeArcOffsetCopy(const BulgeArc& arc, double d, BulgeArc* out);
int PointTangentsOffsetArc(const PointTangents& data, double d, BulgeArc* out);

} // namespace tarnex::curves
