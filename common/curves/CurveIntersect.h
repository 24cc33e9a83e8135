#pragma once

#include "common/curves/Bulge.h"
#include "common/curves/Curve.h"
#include "common/curves/LineSeg.h"

// Intersections of line and arc records. Hits come back in parallel caller arrays: the
// parameter on each curve, the point, and a code: 1 crossing, 2 tangency, -1 a single
// touching point of two pieces on one line or circle, -2 an end of a stretch they share.
// The optional tangency array marks two distinct hits that are within the distance
// tolerance of a tangency. Results are the hit count, or -1 (the curves coincide, nothing
// written), -4 (a kind pair that is not served) or -25 (one record given twice).

namespace tarnex::curves {

// Room the callers give the arrays: the piecewise arc path can find two hits for each of
// four piece pairs before the range filter.
inline constexpr int kCurveHitCapacity = 8;

inline constexpr int kIntersectCoincident = -1;
inline constexpr int kIntersectUnsupported = -4;
inline constexpr int kIntersectSameCurve = -25;

enum HitCode : int {
    HIT_CROSSING = 1,
    HIT_TANGENT = 2,
    HIT_TOUCH = -1,
    HIT_OVERLAP_END = -2,
};

int CurveIntersect(const Curve* a, const Curve* b, double* tA, double* tB, Point2* points, int* codes, int* tangency);
// Keeps the hits inside both records' ranges, compacting every array (tangency too, when given).
int CurveHitsInRange(const Curve* a, const Curve* b, double* tA, double* tB, Point2* points, int* codes, int* tangency,
                     int count);
int CurveIntersectKinds(const Curve* a, const Curve* b, double* tA, double* tB, Point2* points, int* codes,
                        int* tangency);

// Unbounded lines; points may be null.
int LineLineIntersect(const LineSeg& l1, const LineSeg& l2, double* tA, double* tB, Point2* points, int* codes,
                      int* tangency);
// The line against the arc's whole circle (parameters 0..2).
int LineArcIntersect(const LineSeg& line, const BulgeArc& arc, double* tL, double* tA, Point2* points, int* codes,
                     int* tangency);
int ArcArcIntersect(const BulgeArc& a, const BulgeArc& b, double* tA, double* tB, Point2* points, int* codes,
                    int* tangency);
// The arc data on 0..1 only.
int BulgeArcLineHits(const BulgeArc& arc, const LineSeg& line, double* tA, double* tL, Point2* points, int* codes);
int BulgeArcArcHits(const BulgeArc& a, const BulgeArc& b, double* tA, double* tB, Point2* points, int* codes);
// End points of the stretch shared by two pieces known to lie on one line.
int LineSegOverlap(const LineSeg& s, double a, double b, const LineSeg& l, double c, double d, double* tA, double* tB,
                   Point2* points, int* codes);
// The solvers with parameter windows [a, b] on the first curve and [c, d] on the second.
int LineLineIntersectIn(const LineSeg& l1, double a, double b, const LineSeg& l2, double c, double d, double* tA,
                        double* tB, Point2* points, int* codes);
int LineArcIntersectIn(const LineSeg& line, double a, double b, const BulgeArc& arc, double c, double d, double* tL,
                       double* tA, Point2* points, int* codes);
int ArcArcIntersectIn(const BulgeArc& arcA, double a, double b, const BulgeArc& arcB, double c, double d, double* tA,
                      double* tB, Point2* points, int* codes);
// End points of the stretch shared by two arcs on one circle, windows in 0..2.
int ArcOverlapEnds(const BulgeArc& arcA, double a, double b, const BulgeArc& arcB, double c, double d, double* tA,
                   double* tB, Point2* points, int* codes);
int BulgeArcOverlapEnds(const BulgeArc& arcA, const BulgeArc& arcB, double* tA, double* tB, Point2* points, int* codes);
// Stable ascending order by the first parameter.
int SortHitsByFirst(double* tA, double* tB, Point2* points, int* codes, int count);

} // namespace tarnex::curves
