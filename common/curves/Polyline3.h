#pragma once

#include "common/curves/Arc3.h"
#include "common/curves/Polyline.h"

#include <memory>
#include <vector>

// One chain of a 3D composite curve: vertices {x, y, z, wx, wy, wz} joined by 3D bulge arcs, the
// bulge vector of vertex i belonging to the segment from vertex i to vertex i + 1; the last
// vertex has no bulge vector. Parameters and the offset c of further chains are those of the 2D
// chain; so are the operations, with the differences of three dimensions.
namespace tarnex::curves {

struct PolylineChain3 {
    std::vector<double> vertices; // 6 * capacity - 3 doubles
    int count = 0;
    int capacity = 0;
};

struct Polyline3 : PolylineChain3 {
    std::vector<std::unique_ptr<PolylineChain3>> further;
};

std::unique_ptr<PolylineChain3> Chain3New(int capacity);
PolylineChain3* Chain3Init(PolylineChain3* chain, int capacity, int count);
void Chain3FreeVertices(PolylineChain3* chain);
// Copies count and vertices; the destination must already hold the capacity.
void Chain3CopyInto(const PolylineChain3& source, PolylineChain3* destination);
std::unique_ptr<PolylineChain3> Chain3Clone(const PolylineChain3& source);
// Room for n more vertices (capacity count + n + 10 when it grows); null when it cannot grow.
PolylineChain3* Chain3Grow(PolylineChain3* chain, int n);
int Chain3Count(const PolylineChain3& chain);
int Chain3Capacity(const PolylineChain3& chain);
int Chain3SegmentCount(const PolylineChain3& chain);
Point3 Chain3Vertex(const PolylineChain3& chain, int i);
BulgeArc3 Chain3Segment(const PolylineChain3& chain, int i);
void Chain3SetSegment(PolylineChain3* chain, int i, const BulgeArc3& arc);
int Chain3Locate(const PolylineChain3& chain, double* t, int* index);
int Chain3FirstPoint(const PolylineChain3* chain, Point3* out);
int Chain3LastPoint(const PolylineChain3* chain, Point3* out);
void Chain3SetFirst(PolylineChain3* chain, const Point3& p);
int Chain3IsClosed(const PolylineChain3& chain);
void Chain3FromPoints(const Point3* points, int n, PolylineChain3* chain);

int Chain3Evaluate(const PolylineChain3& chain, double t, int n, Point3* out);
int Chain3PointTangent(const PolylineChain3& chain, double t, Point3* point, Point3* tangent);
int Chain3CurvatureAt(const PolylineChain3& chain, double t, double* curvature);
double Chain3Length(const PolylineChain3& chain, double a, double b, int c);
int Chain3Box(const PolylineChain3& chain, double a, double b, int c, Box3* box);
int Chain3BoxAdd(const PolylineChain3& chain, double a, double b, int c, Box3* box);
int Chain3ClosestPoint(const PolylineChain3& chain, double a, double b, int c, const Point3& p, double* t,
                       Point3* nearest);

// Extremes of coordinate `axis` (0, 1, 2) inside the window, by global parameter; -1 when the
// list cannot grow.
int Chain3AxisExtremes(const PolylineChain3& chain, double a, double b, int c, int axis,
                       std::vector<CurveExtreme>* list);
// The part of the chain inside the window as a new chain in `target`; 0 when the window misses it.
int Chain3SubRange(const PolylineChain3& chain, double a, double b, int c, PolylineChain3* target);

PolylineChain3* Chain3AppendPoint(PolylineChain3* chain, const Point3& p, const Point3& w);
PolylineChain3* Chain3AppendStraight(PolylineChain3* chain, const Point3& p);
PolylineChain3* Chain3AppendArc3P(PolylineChain3* chain, const Point3& middle, const Point3& end);
// None and the chain unchanged when the centre is not on the chord's bisector.
PolylineChain3* Chain3AppendArcCentre(PolylineChain3* chain, const Point3& centre, const Point3& end);
PolylineChain3* Chain3AppendTangentArc(PolylineChain3* chain, const Point3& end);
PolylineChain3* Chain3AppendArcWithTangent(PolylineChain3* chain, const Point3& end, const Point3& tangent);
// A straight segment to the foot of P on the tangent line at the chain's end.
PolylineChain3* Chain3AppendTangentFoot(PolylineChain3* chain, const Point3& p);
// Appends the segment P to Q with bulge vector W at whichever end of the chain it meets; a chain
// of one segment may be turned round first. The same arc is kept whichever way it is traced.
PolylineChain3* Chain3AppendJoined(PolylineChain3* chain, const Point3& p, const Point3& q, const Point3& w,
                                   double tol);
PolylineChain3* Chain3RemoveLast(PolylineChain3* chain);
PolylineChain3* Chain3Close(PolylineChain3* chain);

// Planes: 0 one plane (normal and offset written), 1 no plane spanned, 2 not coplanar.
int Chain3Plane(const PolylineChain3& chain, Point3* normal, double* offset);
void Chain3PlaneAccumulate(const PolylineChain3& chain, PlaneAccumulator* acc);
int Chain3OnPlane(const PolylineChain3& chain, const Point3& n, double offset);

// Plane frames: origin O and axes X, Y.
void FramePointTo2D(const Point3& p, const Point3& o, const Point3& x, const Point3& y, Point2* out);
void FrameVectorTo2D(const Point3& v, const Point3& x, const Point3& y, Point2* out);
void FramePointTo3D(const Point2& uv, const Point3& o, const Point3& x, const Point3& y, Point3* out);
void FrameVectorTo3D(const Point2& uv, const Point3& x, const Point3& y, Point3* out);
// Arcs convert only on conformal axes (orthogonal, of equal length); 0 otherwise.
int Arc3To2D(const BulgeArc3& arc, const Point3& o, const Point3& x, const Point3& y, BulgeArc* out);
int Arc2To3D(const BulgeArc& arc, const Point3& o, const Point3& x, const Point3& y, BulgeArc3* out);
// The converted chain, into the target or a new chain when none is given; null when a segment
// cannot be converted (axes not conformal) or no chain can be made. A given target is then left
// unchanged.
PolylineChain* Chain3To2D(const PolylineChain3& source, const Point3& o, const Point3& x, const Point3& y,
                          PolylineChain* target, std::unique_ptr<PolylineChain>* made);
PolylineChain3* Chain2To3D(const PolylineChain& source, const Point3& o, const Point3& x, const Point3& y,
                           PolylineChain3* target, std::unique_ptr<PolylineChain3>* made);

} // namespace tarnex::curves
