#pragma once

#include "common/curves/Arc3.h"
#include "common/curves/Curve.h"
#include "common/curves/LineSeg3.h"
#include "common/curves/Polyline3.h"

#include <memory>

// The 3D curve record: a kind with its data (a LineSeg3, BulgeArc3 or Polyline3; owned), the box
// of the range in use and the range, as for the 2D record. A new record has kind 3 and no data
// until a constructor sets them. Also the two conversions between space and a plane frame
// (origin O, axes u and v): a 3D curve in the frame's plane coordinates and a 2D curve placed in
// space on the frame. Arcs convert only on conformal frames.
namespace tarnex::curves {

inline constexpr int CURVE3_NEW = 3;

struct Curve3 {
    int kind = CURVE3_NEW;
    void* data = nullptr;
    Box3 box;
    CurveParam start;
    CurveParam end;
};

int Curve3Free(Curve3* curve);
struct Curve3Deleter {
    void operator()(Curve3* curve) const { Curve3Free(curve); }
};
using Curve3Ptr = std::unique_ptr<Curve3, Curve3Deleter>;

// The arc data of records, safe for a degenerate arc (one that stands for a point): radius and
// bulge 0, no normal. BulgeArc3Plane answers 0 with the plane, 1 when the arc has no normal.
double BulgeArc3Radius(const BulgeArc3& arc);
int BulgeArc3Center(const BulgeArc3& arc, Point3* centre);
int BulgeArc3Normal(const BulgeArc3& arc, Point3* normal);
double BulgeArc3Bulge(const BulgeArc3& arc);
double BulgeArc3AngleAtParam(const BulgeArc3& arc, double t);
double BulgeArc3ParamAtAngle(const BulgeArc3& arc, double phi);
void BulgeArc3BulgeSegment(const BulgeArc3& arc, double u, double v, Point3* p, Point3* q, Point3* w);
void BulgeArc3Reverse(BulgeArc3* arc);
std::unique_ptr<BulgeArc3> BulgeArc3Copy(const BulgeArc3& arc);
int BulgeArc3Plane(const BulgeArc3& arc, Point3* normal, double* offset);

// Kind numbers between space and plane.
int Curve3KindTo2D(int kind);
int Curve3KindFrom2D(int kind);

LineSeg3* Curve3LineData(const Curve3* curve);
BulgeArc3* Curve3ArcData(const Curve3* curve);
Polyline3* Curve3CompositeData(const Curve3* curve);

Curve3Ptr Curve3New();
Curve3Ptr Curve3MakeLine(const Point3& p0, const Point3& p1);
Curve3Ptr Curve3MakeLineVector(const Point3& p, const Point3& v);
Curve3Ptr Curve3MakeLineAngles(const Point3& p, double azimuth, double elevation);
Curve3Ptr Curve3MakeArcBulgeVector(const Point3& p0, const Point3& p1, const Point3& w);
Curve3Ptr Curve3MakeArc3P(const Point3& p0, const Point3& pm, const Point3& p1);
Curve3Ptr Curve3MakeArcBulgeNormal(const Point3& p0, const Point3& p1, const Point3& n, double bulge);
Curve3Ptr Curve3MakeArcTangent(const Point3& p0, const Point3& tangent, const Point3& p1);
Curve3Ptr Curve3MakeArcCenter(const Point3& p0, const Point3& p1, const Point3& centre);
Curve3Ptr Curve3MakeArcCenterDir(const Point3& p0, const Point3& p1, const Point3& centre, int dir);
Curve3Ptr Curve3MakeCircle(const Point3& centre, double radius, const Point3& normal);
// A composite over its chains' whole range; null for no data.
Curve3Ptr Curve3MakeComposite(std::unique_ptr<Polyline3> data);
Curve3Ptr Curve3Copy(const Curve3* curve);
void Curve3UpdateBox(Curve3* curve);

int Curve3Evaluate(const Curve3* curve, double t, int n, Point3* out);
int Curve3Sample(const Curve3* curve, double t, Point3* point);
int Curve3TangentAt(const Curve3* curve, double t, Point3* tangent);
int Curve3PointTangentAt(const Curve3* curve, double t, Point3* point, Point3* tangent);
int Curve3StartPoint(const Curve3* curve, Point3* point);
int Curve3EndPoint(const Curve3* curve, Point3* point);
int Curve3StartTangent(const Curve3* curve, Point3* tangent);
int Curve3EndTangent(const Curve3* curve, Point3* tangent);
int Curve3StartPointTangent(const Curve3* curve, Point3* point, Point3* tangent);
int Curve3EndPointTangent(const Curve3* curve, Point3* point, Point3* tangent);
// n points evenly in parameter from start to end (null: the record's own), with the tangents
// at both ends (either may be null); 0 for fewer than two points.
int Curve3SamplePoints(const Curve3* curve, const CurveParam* start, const CurveParam* end, int n, Point3* points,
                       Point3* startTangent, Point3* endTangent);
// Sense -1 negates the tangent.
int Curve3MidTangent(const Curve3* curve, int sense, Point3* point, Point3* tangent);
double Curve3Length(const Curve3* curve);
// 1 when the nearest point lies in the record's range.
int Curve3NearestPoint(const Curve3* curve, const Point3& p, CurveParam* param, Point3* nearest);
int Curve3IsClosed(const Curve3* curve);
// 0 one plane n.p = d with d >= 0, 1 no plane spanned, 2 some vertices off the plane.
int Curve3Planarity(const Polyline3& composite, Point3* normal, double* offset);
int Curve3OnPlane(const Curve3* curve, const Point3& n, double offset);

CurvePtr Curve3ToPlane(const Curve3* curve, const Point3& o, const Point3& u, const Point3& v);
Curve3Ptr CurveToSpace(const Curve* curve, const Point3& o, const Point3& u, const Point3& v);
Curve3Ptr CurveToSpaceAtHeight(const Curve* curve, double z);

} // namespace tarnex::curves
