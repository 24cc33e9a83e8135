#pragma once

#include "common/curves/Box2.h"
#include "common/curves/Vector3.h"

#include <memory>

// 3D line data: a segment from p0 (t = 0) to p1 (t = 1).
namespace tarnex::curves {

struct LineSeg3 {
    Point3 p0;
    Point3 p1;
};

// A new segment; a missing end is the origin.
std::unique_ptr<LineSeg3> LineSeg3New(const Point3* p0, const Point3* p1);
std::unique_ptr<LineSeg3> LineSeg3Copy(const LineSeg3& line);
// Point and n derivatives.
int LineSeg3Evaluate(const LineSeg3& line, double t, int n, Point3* out);
// The unclamped parameter of the foot of the perpendicular from p, and the foot.
double LineSeg3Project(const LineSeg3& line, const Point3& p, Point3* foot);
void LineSeg3Box(const LineSeg3& line, double u, double v, Box3* box);
double LineSeg3Length(const LineSeg3& line);
void LineSeg3Reverse(LineSeg3* line);
// The points at u and v and a null bulge vector.
void LineSeg3BulgeSegment(const LineSeg3& line, double u, double v, Point3* p, Point3* q, Point3* w);

} // namespace tarnex::curves
