#pragma once

// Distances and points on plain lines and arcs given as doubles, with a fixed absolute threshold
// of 0.0001 in the caller's units. The out pointers may be null.

// 1 with both real roots of a*x^2 + b*x + c = 0 (a discriminant just below 0 counts as 0);
// 0 when there are none (the roots are then not written). `a` must not be 0.
int SolveQuadratic(double& root1, double& root2, double a, double b, double c);

// Squared distance from (px, py) to the arc from (sx, sy) to (ex, ey) about (cx, cy), clockwise when
// `clockwise` is not 0; the radius is taken from the start point.
double DistanceToArcSq(double sx, double sy, double ex, double ey, double cx, double cy, int clockwise, double px,
                       double py, double* nearX, double* nearY);

// Squared distance from (px, py) to the segment (x1, y1)-(x2, y2).
double DistanceToSegmentSq(double x1, double y1, double x2, double y2, double px, double py, double* nearX,
                           double* nearY);

// The point reached by moving `s` along the circle about (cx, cy) from (ax, ay): clockwise for
// `direction` 0, counter-clockwise otherwise.
void PointOnArcAtDistance(double ax, double ay, double cx, double cy, double s, int direction, float& outX,
                          float& outY);

// The point at distance `s` from (ax, ay) towards (tx, ty).
void PointAlongDirection(double ax, double ay, double tx, double ty, double s, float& outX, float& outY);
