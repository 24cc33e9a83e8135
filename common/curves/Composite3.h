#pragma once

#include "common/curves/Polyline3.h"

#include <memory>
#include <vector>

// The data of a 3D composite curve as one range, as for the 2D composite: the first chain's
// segments come first, then those of each further chain in order.
namespace tarnex::curves {

std::unique_ptr<Polyline3> Composite3New(int count, int capacity);
std::unique_ptr<Polyline3> Composite3Copy(const Polyline3& composite);
std::unique_ptr<Polyline3> Composite3FromPoints(const Point3* points, int n);
// The part u..v: the first chain's part, then the non-empty parts of the further chains.
std::unique_ptr<Polyline3> Composite3SubRange(const Polyline3& composite, double u, double v);
// One more than the total number of segments.
int Composite3VertexCount(const Polyline3& composite);
int Composite3SegmentCount(const Polyline3& composite);
// A copy of global segment i; 0 when there is none.
int Composite3SegmentAt(const Polyline3& composite, int i, BulgeArc3* out);
int Composite3Evaluate(const Polyline3& composite, double t, int n, Point3* out);
double Composite3Length(const Polyline3& composite, double u, double v);
int Composite3Box(const Polyline3& composite, double u, double v, Box3* box);
// The first chain that has a nearest point in the window answers.
int Composite3ClosestPoint(const Polyline3& composite, double u, double v, const Point3& p, double* t, Point3* nearest);
int Composite3FirstPoint(const Polyline3& composite, Point3* out);
int Composite3LastPoint(const Polyline3& composite, Point3* out);
int Composite3IsClosed(const Polyline3& composite);
PolylineChain3* Composite3FirstChain(Polyline3* composite);
PolylineChain3* Composite3LastChain(Polyline3* composite);
int Composite3SetStartPoint(Polyline3* composite, const Point3& p);
Polyline3* Composite3Close(Polyline3* composite);
// The chain appends applied to the last chain; the composite, or null on failure.
Polyline3* Composite3AppendPoint(Polyline3* composite, const Point3& p, const Point3& w);
Polyline3* Composite3AppendStraight(Polyline3* composite, const Point3& p);
Polyline3* Composite3AppendArc3P(Polyline3* composite, const Point3& middle, const Point3& end);
Polyline3* Composite3AppendArcCentre(Polyline3* composite, const Point3& centre, const Point3& end);
Polyline3* Composite3AppendTangentArc(Polyline3* composite, const Point3& end);
Polyline3* Composite3AppendArcWithTangent(Polyline3* composite, const Point3& end, const Point3& tangent);
Polyline3* Composite3AppendTangentFoot(Polyline3* composite, const Point3& p);
Polyline3* Composite3AppendJoined(Polyline3* composite, const Point3& p, const Point3& q, const Point3& w, double tol);
Polyline3* Composite3RemoveLast(Polyline3* composite);

// Visits the first chain and each further chain with the global parameter at which it starts;
// stops at the first visit that answers non-zero and returns that answer.
template <class F> int Composite3ForEachChain(const Polyline3& composite, F&& visit)
{
    int c = 0;
    if (const int r = visit(static_cast<const PolylineChain3&>(composite), c))
        return r;
    c += Chain3SegmentCount(composite);
    for (const auto& chain : composite.further) {
        if (const int r = visit(*chain, c))
            return r;
        c += Chain3SegmentCount(*chain);
    }
    return 0;
}

} // namespace tarnex::curves
