#pragma once

#include "common/curves/Vector2.h"
#include "common/curves/Vector3.h"

// Axis-aligned boxes in the plane and in space. The operations change the box they are
// given and return it.

namespace tarnex::curves {

struct Box2 {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
};

struct Box3 {
    double xmin = 0.0;
    double ymin = 0.0;
    double zmin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    double zmax = 0.0;
};

// The box with the two corners as given, not sorted.
Box2 BoxNew(const Point2& p, const Point2& q);
Box2* BoxFromPoint(Box2* box, const Point2& p);
Box2* BoxFromPoints(const Point2* points, int n, Box2* box);
// centre +- (|width| / 2, |height| / 2); a null centre is the origin.
Box2* BoxFromCenter(Box2* box, const Point2* centre, double width, double height);
Box2* BoxAddPoint(Box2* box, const Point2& p);
Box2* BoxUnion(Box2* box, const Box2& other);
Box2* BoxUnionOf(const Box2& a, const Box2& b, Box2* out);
Box2* BoxCopy(const Box2& box, Box2* out);
Box2* BoxInflate(Box2* box, double margin);
double BoxWidth(const Box2& box);
double BoxHeight(const Box2& box);
// Width plus height; 0.0 for no box.
double BoxExtent(const Box2* box);
Point2 BoxCenter(const Box2& box);
int BoxOverlapTol(const Box2& a, const Box2& b, double margin);
int BoxOverlap(const Box2& a, const Box2& b);
int BoxOverlapMargin(const Box2& a, const Box2& b, double m);
int BoxContainsPoint(const Box2& box, const Point2& p, double margin);

Box3* Box3FromPoint(Box3* box, const Point3& p);
Box3* Box3FromPoints(const Point3* points, int n, Box3* box);
Box3* Box3AddPoint(Box3* box, const Point3& p);
Box3* Box3Union(Box3* box, const Box3& other);
Box3* Box3UnionOf(const Box3& a, const Box3& b, Box3* out);
Box3* Box3Copy(const Box3& box, Box3* out);
Box3* Box3Inflate(Box3* box, double margin);
double Box3Extent(const Box3* box);
int Box3OverlapTol(const Box3& a, const Box3& b, double margin);
int Box3Overlap(const Box3& a, const Box3& b);
int Box3OverlapMargin(const Box3& a, const Box3& b, double m);
int Box3ContainsPoint(const Box3& box, const Point3& p, double margin);
// The cube p +- h.
Box3* Box3AroundPoint(Box3* box, const Point3& p, double h);
Box3* Box3OfParallelogram(Box3* box, const Point3& p, const Point3& u, const Point3& v);
// Grows a box that is already set by c +- u +- v.
Box3* Box3AddCenteredParallelogram(Box3* box, const Point3& c, const Point3& u, const Point3& v);
// Box of the circle about c with radius r in the plane with normal n; 0 for a null normal.
int Box3OfCircle(Box3* box, const Point3& c, double r, const Point3& n);

} // namespace tarnex::curves
