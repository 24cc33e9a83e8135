#pragma once

#include "common/curves/Vector2.h"

// Line data: the point at t is (1 - t) p0 + t p1.

namespace tarnex::curves {

struct LineSeg {
    Point2 p0;
    Point2 p1;
};

inline LineSeg LineSegSet(const Point2& p0, const Point2& p1) { return {p0, p1}; }

// Point and n derivatives at t; nothing written for n < 0.
void LineSegEvaluate(const LineSeg& line, double t, int n, Point2* out);
void LineSegPointTangent(const LineSeg& line, double t, Point2* point, Point2* tangent);
double LineSegLength(const LineSeg& line, double u, double v);
// Unclamped parameter of the foot of p (0 for a line shorter than DistanceTolerance); the foot when asked.
double LineSegProject(const LineSeg& line, const Point2& p, Point2* foot);
// Both ends moved by d along the unit right normal.
void LineSegOffset(const LineSeg& line, double d, LineSeg* out);
void LineSegReverse(const LineSeg& line, LineSeg* out);
void LineSegBulgeSegment(const LineSeg& line, double u, double v, Point2* p, Point2* q, double* bulge);
// 1 when p lies within tol of the line between parameters u and v, measured across the
// dominant axis; with its parameter and that distance.
int LineSegFindPoint(const LineSeg& line, double u, double v, const Point2& p, double tol, double* t, double* distance);

} // namespace tarnex::curves
