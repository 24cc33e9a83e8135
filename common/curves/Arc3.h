#pragma once

#include "common/curves/Box2.h"
#include "common/curves/PlaneAccumulator.h"
#include "common/curves/Vector3.h"

// 3D arc data: two end points and a bulge vector W whose length is the bulge tan(sweep/4) and
// which points from the chord's middle to the arc's middle, so that no plane is stored. W null
// is a straight segment. The arc runs over 0..1 as a rational quadratic; the same evaluation is
// symmetric in its ends for a given W, so exchanging the ends traces the same arc backwards.
namespace tarnex::curves {

struct BulgeArc3 {
    Point3 p0;
    Point3 w;
    Point3 p1;
    int degenerate = 0; // 1 when the arc stands for a single point; not read here
};

// Evaluation and measures.
int Arc3PointDeriv(const BulgeArc3& arc, double t, Point3* point, Point3* deriv);
// Point and n derivatives; 0 when the homogeneous quotient fails (values before it are written).
int Arc3Derivatives(const BulgeArc3& arc, double t, int n, Point3* out);
void Arc3StartDirection(const BulgeArc3& arc, Point3* out);
void Arc3EndDirection(const BulgeArc3& arc, Point3* out);
void Arc3MidPoint(const BulgeArc3& arc, Point3* out);
void Arc3Weights(const BulgeArc3& arc, double* w, double* g);
double Arc3Bulge(const BulgeArc3& arc);
Point3* Arc3BulgeVectorOf(BulgeArc3* arc);
double Arc3Height(const BulgeArc3& arc);
double Arc3Length(const BulgeArc3& arc);
double Arc3Curvature(const BulgeArc3& arc);
// The radius, -1 (and no centre) for a straight arc.
double Arc3CentreRadius(const BulgeArc3& arc, Point3* centre);
double Arc3Radius(const BulgeArc3& arc);
int Arc3Centre(const BulgeArc3& arc, Point3* centre);
// Unit axis about which the arc turns counter-clockwise; 0 when it has none.
int Arc3Normal(const BulgeArc3& arc, Point3* normal);
// 0 with the normal and the offset n.p0; 1 when the arc has no normal.
int Arc3Plane(const BulgeArc3& arc, Point3* normal, double* offset);
int Arc3Info(const BulgeArc3& arc, Point3* centre, Point3* end, double* radius, Point3* normal, double* sweep);
int Arc3OnPlane(const BulgeArc3& arc, const Point3& n, double offset);
int Arc3InPlane(const BulgeArc3& arc, const Point3& n);
// Angle swept from the start at t; t over 1 is on the complement.
double Arc3AngleAtParam(const BulgeArc3& arc, double t);
double Arc3ParamAtAngle(const BulgeArc3& arc, double phi);
void Arc3PlaneAccumulate(const BulgeArc3& arc, PlaneAccumulator* acc);

// Searches and boxes.
int Arc3ExtremeParams(const BulgeArc3& arc, int axis, double out[2]);
void Arc3WindowBox(const BulgeArc3& arc, double t0, double t1, Box3* box);
void Arc3WindowBoxAdd(const BulgeArc3& arc, double t0, double t1, Box3* box);
int Arc3ClosestParam(const BulgeArc3& arc, const Point3& q, double* t, Point3* point);

// Derived arcs and constructions; the degenerate flag is left to the caller.
void Arc3SubArc(const BulgeArc3& arc, double u, double v, BulgeArc3* out);
void Arc3BulgeSegment(const BulgeArc3& arc, double u, double v, Point3* p, Point3* q, Point3* w);
void Arc3Halves(const BulgeArc3& arc, BulgeArc3* first, BulgeArc3* second);
// The rest of the circle, bulge 1/b; 0 for a straight arc, which has none.
int Arc3Complement(const BulgeArc3& arc, BulgeArc3* out);
// The same arc traced from its end: the ends exchange, W stays.
void Arc3Reverse(const BulgeArc3& source, BulgeArc3* destination);
void Arc3Get(const BulgeArc3& arc, Point3* p0, Point3* p1, Point3* w);
void Arc3Make(const Point3& p0, const Point3& p1, const Point3& w, BulgeArc3* out);
void Arc3Straight(const Point3& p0, const Point3& p1, BulgeArc3* out);
BulgeArc3* Arc3Copy(const BulgeArc3* source, BulgeArc3* destination);
void Arc3ThreePointBulge(const Point3& p0, const Point3& m, const Point3& p1, Point3* w);
void Arc3Through3Points(const Point3& p0, const Point3& m, const Point3& p1, BulgeArc3* out);
int Arc3FromChordBulge(const Point3& p0, const Point3& p1, const Point3& n, double x, BulgeArc3* out);
void Arc3FromStartTangent(const Point3& p0, const Point3& tangent, const Point3& p1, BulgeArc3* out);
int Arc3HalfCircle(const Point3& c, double r, const Point3& n, BulgeArc3* out);
int Arc3AboutCentre(const Point3& p0, const Point3& p1, const Point3& c, BulgeArc3* out);
int Arc3FromCentreDir(const Point3& p0, const Point3& p1, const Point3& c, int dir, BulgeArc3* out);

// Curvature and centre of curvature of a point with its first two derivatives: 1, 0 when the
// first derivative is null, -1 when the curve is straight there (the curvature is still written).
struct CurvatureInput3 {
    Point3 a;
    Point3 u;
    Point3 v;
};
int CurvatureCentre3(const CurvatureInput3& in, double* curvature, Point3* centre);

} // namespace tarnex::curves
