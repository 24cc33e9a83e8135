/*
 * Builds, evaluates and measures 3D curve records and carries curves between space and a plane.
 * The constructors end in WithData, which takes over the data, sets kind and range and computes
 * the box from them. Queries choose their work by kind; an arc stores only its own half of the
 * parameter range, and its complement, which serves t from 1 to 2, is worked out on demand. The
 * two conversions build a fresh record in the frame o, u, v, then put the source's range back and
 * recompute the box.
 */
#include "common/curves/Curve3.h"

#include "common/curves/Composite3.h"
#include "common/curves/CurveBox.h"
#include "common/curves/CurveBuild.h"
#include "common/curves/CurveTolerance.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tarnex::curves {

namespace {

template <class T> T* NewData(const T& value) { return new (std::nothrow) T(value); }

// Owns data from the moment of the call, also on failure, so callers must not free it afterwards.
// The cleanup needs the kind because an untyped pointer cannot be deleted as it stands.
Curve3Ptr WithData(int kind, void* data, CurveParam start, CurveParam end)
{
    Curve3Ptr curve = Curve3New();
    if (!curve || !data) {
        if (data && kind == CURVE_LINE)
            delete static_cast<LineSeg3*>(data);
        else if (data && kind == CURVE_ARC)
            delete static_cast<BulgeArc3*>(data);
        else if (data && kind == CURVE_COMPOSITE)
            delete static_cast<Polyline3*>(data);
        return nullptr;
    }
    curve->kind = kind;
    curve->data = data;
    curve->start = start;
    curve->end = end;
    Curve3UpdateBox(curve.get());
    return curve;
}

Curve3Ptr FinishArc(const BulgeArc3& arc) { return WithData(CURVE_ARC, NewData(arc), {0.0, 0}, {1.0, 0}); }

bool ArcPointNearest(const BulgeArc3& arc, const Point3& p, double* t, Point3* nearest)
{
    return Arc3ClosestParam(arc, p, t, nearest) == 1;
}

} // namespace

double BulgeArc3Radius(const BulgeArc3& arc) { return arc.degenerate ? 0.0 : Arc3Radius(arc); }

int BulgeArc3Center(const BulgeArc3& arc, Point3* centre) { return Arc3Centre(arc, centre); }

int BulgeArc3Normal(const BulgeArc3& arc, Point3* normal) { return arc.degenerate ? 0 : Arc3Normal(arc, normal); }

double BulgeArc3Bulge(const BulgeArc3& arc) { return arc.degenerate ? 0.0 : Arc3Bulge(arc); }

double BulgeArc3AngleAtParam(const BulgeArc3& arc, double t) { return Arc3AngleAtParam(arc, t); }

double BulgeArc3ParamAtAngle(const BulgeArc3& arc, double phi) { return Arc3ParamAtAngle(arc, phi); }

void BulgeArc3BulgeSegment(const BulgeArc3& arc, double u, double v, Point3* p, Point3* q, Point3* w)
{
    Arc3BulgeSegment(arc, u, v, p, q, w);
}

void BulgeArc3Reverse(BulgeArc3* arc) { Arc3Reverse(*arc, arc); }

std::unique_ptr<BulgeArc3> BulgeArc3Copy(const BulgeArc3& arc)
{
    return std::unique_ptr<BulgeArc3>(new (std::nothrow) BulgeArc3(arc));
}

int BulgeArc3Plane(const BulgeArc3& arc, Point3* normal, double* offset)
{
    if (arc.degenerate)
        return 1;
    return Arc3Plane(arc, normal, offset);
}

// Swaps 3 and 4, keeps 0, 1, 2 and 5, and folds everything else into 7. Curve3KindFrom2D undoes
// the swap but folds the rest into 6, so 3 goes to 4 and back, while 9 becomes 7 and then 6.
int Curve3KindTo2D(int kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 5:
        return kind;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return 7;
    }
}

int Curve3KindFrom2D(int kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 5:
        return kind;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return 6;
    }
}

// The record owns its data, and the kind chooses the type to delete it as, so kind must not change
// while data is held. Answers 0 for null, else 1.
int Curve3Free(Curve3* curve)
{
    if (!curve)
        return 0;
    switch (curve->kind) {
    case CURVE_LINE:
        delete static_cast<LineSeg3*>(curve->data);
        break;
    case CURVE_ARC:
        delete static_cast<BulgeArc3*>(curve->data);
        break;
    case CURVE_COMPOSITE:
        delete static_cast<Polyline3*>(curve->data);
        break;
    default:
        break;
    }
    delete curve;
    return 1;
}

LineSeg3* Curve3LineData(const Curve3* c)
{
    return c && c->kind == CURVE_LINE ? static_cast<LineSeg3*>(c->data) : nullptr;
}
BulgeArc3* Curve3ArcData(const Curve3* c)
{
    return c && c->kind == CURVE_ARC ? static_cast<BulgeArc3*>(c->data) : nullptr;
}
Polyline3* Curve3CompositeData(const Curve3* c)
{
    return c && c->kind == CURVE_COMPOSITE ? static_cast<Polyline3*>(c->data) : nullptr;
}

Curve3Ptr Curve3New() { return Curve3Ptr(new (std::nothrow) Curve3()); }

Curve3Ptr Curve3MakeLine(const Point3& p0, const Point3& p1)
{
    return WithData(CURVE_LINE, NewData(LineSeg3{p0, p1}), {0.0, 1}, {1.0, 2});
}

Curve3Ptr Curve3MakeLineVector(const Point3& p, const Point3& v) { return Curve3MakeLine(p, Point3Add(p, v)); }

// The angle a turns about the z axis from x, and e lifts out of the xy plane; the direction has
// length 1, so the line is ModelScale() long. With a = 0 and e = 0 it runs along x.
Curve3Ptr Curve3MakeLineAngles(const Point3& p, double a, double e)
{
    const Point3 dir = {std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)};
    return Curve3MakeLine(p, Point3AddScaled(p, dir, ModelScale()));
}

Curve3Ptr Curve3MakeArcBulgeVector(const Point3& p0, const Point3& p1, const Point3& w)
{
    BulgeArc3 arc;
    Arc3Make(p0, p1, w, &arc);
    return FinishArc(arc);
}

Curve3Ptr Curve3MakeArc3P(const Point3& p0, const Point3& pm, const Point3& p1)
{
    BulgeArc3 arc;
    Arc3Through3Points(p0, pm, p1, &arc);
    return FinishArc(arc);
}

// Finds the arc's middle point and leaves the rest to Curve3MakeArc3P. The bulge is the height of
// the arc over half its chord, and e is the unit vector across the chord. For p0 = (0, 0, 0), p1 =
// (2, 0, 0), n = (0, 0, 1) and bulge 1, e is (0, -1, 0) and the middle (1, -1, 0): a half circle,
// counterclockwise seen from the tip of n. Without a direction across the chord the answer is
// null.
Curve3Ptr Curve3MakeArcBulgeNormal(const Point3& p0, const Point3& p1, const Point3& n, double bulge)
{
    const Point3 d = Point3Subtract(p1, p0);
    Point3 e;
    if (!Vector3CrossUnit(d, n, &e))
        return nullptr;
    const Point3 m = Point3AddScaled(Point3Mid(p0, p1), e, bulge * Vector3Length(d) / 2.0);
    return Curve3MakeArc3P(p0, m, p1);
}

Curve3Ptr Curve3MakeArcTangent(const Point3& p0, const Point3& tangent, const Point3& p1)
{
    BulgeArc3 arc;
    Arc3FromStartTangent(p0, tangent, p1, &arc);
    return FinishArc(arc);
}

Curve3Ptr Curve3MakeArcCenter(const Point3& p0, const Point3& p1, const Point3& centre)
{
    BulgeArc3 arc;
    if (!Arc3AboutCentre(p0, p1, centre, &arc))
        return nullptr;
    return FinishArc(arc);
}

Curve3Ptr Curve3MakeArcCenterDir(const Point3& p0, const Point3& p1, const Point3& centre, int dir)
{
    BulgeArc3 arc;
    if (!Arc3FromCentreDir(p0, p1, centre, dir, &arc))
        return nullptr;
    return FinishArc(arc);
}

// The data holds one half of the circle; the range 0..2 brings in the complement as the other
// half, with the end in piece 1.
Curve3Ptr Curve3MakeCircle(const Point3& centre, double radius, const Point3& normal)
{
    BulgeArc3 arc;
    if (!Arc3HalfCircle(centre, radius, normal, &arc))
        return nullptr;
    return WithData(CURVE_ARC, NewData(arc), {0.0, 0}, {2.0, 1});
}

// Ownership passes on to WithData, which deletes the data if no record can be made. The range
// counts segments across the chains: chains of 3 and 2 segments give 0..5 with end piece 4, the
// last segment.
Curve3Ptr Curve3MakeComposite(std::unique_ptr<Polyline3> data)
{
    if (!data)
        return nullptr;
    int segments = 0;
    Composite3ForEachChain(*data, [&](const PolylineChain3& c, int) {
        segments += Chain3SegmentCount(c);
        return 0;
    });
    return WithData(CURVE_COMPOSITE, data.release(), {0.0, 0}, {double(segments), segments - 1});
}

Curve3Ptr Curve3Copy(const Curve3* curve)
{
    if (!curve)
        return nullptr;
    void* data = nullptr;
    switch (curve->kind) {
    case CURVE_LINE:
        data = NewData(*Curve3LineData(curve));
        break;
    case CURVE_ARC:
        data = NewData(*Curve3ArcData(curve));
        break;
    case CURVE_COMPOSITE: {
        auto copy = Composite3Copy(*Curve3CompositeData(curve));
        if (!copy)
            return nullptr;
        data = copy.release();
        break;
    }
    default:
        return nullptr;
    }
    Curve3Ptr c = WithData(curve->kind, data, curve->start, curve->end);
    // WithData has just computed a box from the range; the source's replaces it, so the copy
    // carries the same box whatever it held.
    if (c)
        c->box = curve->box;
    return c;
}

void Curve3UpdateBox(Curve3* curve)
{
    const double u = curve->start.t, v = curve->end.t;
    switch (curve->kind) {
    case CURVE_LINE:
        LineSeg3Box(*Curve3LineData(curve), u, v, &curve->box);
        return;
    case CURVE_ARC: {
        const BulgeArc3& arc = *Curve3ArcData(curve);
        BulgeArc3 rest;
        if (v <= 1.0 + ParamTolerance() || !Arc3Complement(arc, &rest)) {
            Arc3WindowBox(arc, u, std::min(v, 1.0), &curve->box);
            return;
        }
        // A range reaching into the complement gets the box of the whole circle.
        Arc3WindowBox(arc, 0.0, 1.0, &curve->box);
        // A range 0.5..1.5 thus gets the same box as 0..2: it encloses the range but need not be
        // tight.
        Box3AddPoint(&curve->box, rest.p0);
        Arc3WindowBoxAdd(rest, 0.0, 1.0, &curve->box);
        return;
    }
    case CURVE_COMPOSITE:
        Composite3Box(*Curve3CompositeData(curve), u, v, &curve->box);
        return;
    default:
        return;
    }
}

int Curve3Evaluate(const Curve3* curve, double t, int n, Point3* out)
{
    if (!curve)
        return 0;
    switch (curve->kind) {
    case CURVE_LINE:
        return LineSeg3Evaluate(*Curve3LineData(curve), t, n, out);
    case CURVE_ARC: {
        const BulgeArc3& arc = *Curve3ArcData(curve);
        // A degenerate arc is a single point for every t: its centre if Arc3Centre gives one, else
        // the middle between its ends. The derivatives are zero because the point does not move.
        if (arc.degenerate) {
            if (!Arc3Centre(arc, &out[0]))
                out[0] = Point3Mid(arc.p0, arc.p1);
            for (int k = 1; k <= n; ++k)
                out[k] = Point3Zero();
            return 1;
        }
        t = std::clamp(t, 0.0, 2.0);
        BulgeArc3 rest;
        // t = 1.25 reads the complement at 0.25. The shift by 1 does not change derivatives with
        // respect to t. At exactly 1 the arc itself answers, and without a complement larger
        // values are held at the arc's end.
        if (t > 1.0 && Arc3Complement(arc, &rest))
            return Arc3Derivatives(rest, t - 1.0, n, out);
        return Arc3Derivatives(arc, std::min(t, 1.0), n, out);
    }
    case CURVE_COMPOSITE:
        return Composite3Evaluate(*Curve3CompositeData(curve), t, n, out);
    default:
        return 0;
    }
}

int Curve3Sample(const Curve3* curve, double t, Point3* point) { return Curve3Evaluate(curve, t, 0, point); }

// Evaluation goes into a local pair, so on failure neither output is touched, and either may be
// null.
int Curve3PointTangentAt(const Curve3* curve, double t, Point3* point, Point3* tangent)
{
    Point3 out[2];
    if (!Curve3Evaluate(curve, t, 1, out))
        return 0;
    if (point)
        *point = out[0];
    if (tangent)
        *tangent = out[1];
    return 1;
}

int Curve3TangentAt(const Curve3* curve, double t, Point3* tangent)
{
    return Curve3PointTangentAt(curve, t, nullptr, tangent);
}

int Curve3StartPoint(const Curve3* c, Point3* p) { return c ? Curve3Sample(c, c->start.t, p) : 0; }
int Curve3EndPoint(const Curve3* c, Point3* p) { return c ? Curve3Sample(c, c->end.t, p) : 0; }
int Curve3StartTangent(const Curve3* c, Point3* t) { return c ? Curve3TangentAt(c, c->start.t, t) : 0; }
int Curve3EndTangent(const Curve3* c, Point3* t) { return c ? Curve3TangentAt(c, c->end.t, t) : 0; }
int Curve3StartPointTangent(const Curve3* c, Point3* p, Point3* t)
{
    return c ? Curve3PointTangentAt(c, c->start.t, p, t) : 0;
}
int Curve3EndPointTangent(const Curve3* c, Point3* p, Point3* t)
{
    return c ? Curve3PointTangentAt(c, c->end.t, p, t) : 0;
}

// Samples n points evenly in t, not in length, with both ends included; a null start or end means
// the record's own. For n = 5 over 0..2 the step is 0.5 and the points lie at 0, 0.5, 1, 1.5 and
// 2. n must be at least 2, as the step divides by n - 1. A failure part way leaves the earlier
// points written.
int Curve3SamplePoints(const Curve3* curve, const CurveParam* start, const CurveParam* end, int n, Point3* points,
                       Point3* startTangent, Point3* endTangent)
{
    if (n <= 1 || !curve)
        return 0;
    const double t0 = start ? start->t : curve->start.t;
    const double t1 = end ? end->t : curve->end.t;
    if (!Curve3PointTangentAt(curve, t0, &points[0], startTangent))
        return 0;
    const double step = (t1 - t0) / (n - 1);
    for (int i = 1; i <= n - 2; ++i)
        if (!Curve3Sample(curve, t0 + i * step, &points[i]))
            return 0;
    return Curve3PointTangentAt(curve, t1, &points[n - 1], endTangent);
}

int Curve3MidTangent(const Curve3* curve, int sense, Point3* point, Point3* tangent)
{
    if (!curve || !Curve3PointTangentAt(curve, (curve->start.t + curve->end.t) / 2.0, point, tangent))
        return 0;
    if (sense == -1 && tangent)
        *tangent = Vector3Negate(*tangent);
    return 1;
}

double Curve3Length(const Curve3* curve)
{
    if (!curve)
        return 0.0;
    const double u = curve->start.t, v = curve->end.t, tol = DistanceTolerance();
    switch (curve->kind) {
    case CURVE_LINE:
        return LineSeg3Length(*Curve3LineData(curve)) * (v - u);
    case CURVE_ARC: {
        const BulgeArc3& arc = *Curve3ArcData(curve);
        BulgeArc3 rest;
        if (std::fabs(u) <= tol && std::fabs(v - 1.0) <= tol)
            return Arc3Length(arc);
        if (std::fabs(u) <= tol && std::fabs(v - 2.0) <= tol && Arc3Complement(arc, &rest))
            return Arc3Length(arc) + Arc3Length(rest);
        BulgeArc3 sub;
        Arc3SubArc(arc, u, v, &sub);
        return Arc3Length(sub);
    }
    case CURVE_COMPOSITE:
        return Composite3Length(*Curve3CompositeData(curve), u, v);
    default:
        return 0.0;
    }
}

int Curve3NearestPoint(const Curve3* curve, const Point3& p, CurveParam* param, Point3* nearest)
{
    if (!curve)
        return 0;
    const double u = curve->start.t, v = curve->end.t, ptol = ParamTolerance();
    switch (curve->kind) {
    case CURVE_LINE: {
        const LineSeg3& l = *Curve3LineData(curve);
        Point3 foot;
        // Param and nearest are filled even when the foot lies outside the range; the answer is
        // then 0, but the caller can still read the foot.
        const double t = LineSeg3Project(l, p, &foot);
        *param = {t, 1};
        if (nearest)
            *nearest = foot;
        return u <= t && t <= v ? 1 : 0;
    }
    case CURVE_ARC: {
        const BulgeArc3& arc = *Curve3ArcData(curve);
        BulgeArc3 rest;
        const bool hasRest = Arc3Complement(arc, &rest) == 1;
        double t = 0.0, tr = 0.0;
        Point3 q, qr;
        bool found = false;
        // The range decides which halves are searched: the arc alone, the complement alone, or
        // both when it straddles t = 1, where a tie goes to the complement. It is not used to clip
        // the t found within a half.
        if (v <= 1.0 + ptol || !hasRest) {
            found = ArcPointNearest(arc, p, &t, &q);
        } else if (u >= 1.0 - ptol) {
            found = ArcPointNearest(rest, p, &t, &q);
            // The complement's own 0..1 is moved to 1..2: 0.3 there becomes 1.3 and so piece 1.
            t += 1.0;
        } else if (!ArcPointNearest(arc, p, &t, &q)) {
            found = ArcPointNearest(rest, p, &t, &q);
            t += 1.0;
        } else {
            found = true;
            if (ArcPointNearest(rest, p, &tr, &qr) && Point3Distance(qr, p) <= Point3Distance(q, p)) {
                t = tr + 1.0;
                q = qr;
            }
        }
        if (!found)
            return 0;
        *param = {t, int(t)};
        if (nearest)
            *nearest = q;
        return 1;
    }
    case CURVE_COMPOSITE: {
        double t = 0.0;
        Point3 q;
        if (!Composite3ClosestPoint(*Curve3CompositeData(curve), u, v, p, &t, &q))
            return 0;
        *param = {t, int(t)};
        if (nearest)
            *nearest = q;
        return 1;
    }
    default:
        return 0;
    }
}

int Curve3IsClosed(const Curve3* curve)
{
    if (!curve)
        return 0;
    const double ptol = ParamTolerance();
    if (std::fabs(curve->end.t - curve->start.t) <= ptol)
        return 1;
    if (curve->kind == CURVE_LINE)
        return 0;
    // An arc is judged by its range alone: it has to cover 0..2, within the tolerance, to go right
    // round.
    if (curve->kind == CURVE_ARC)
        return curve->start.t <= ptol && curve->end.t >= 2.0 - ptol ? 1 : 0;
    Point3 a, b;
    if (!Curve3StartPoint(curve, &a) || !Curve3EndPoint(curve, &b))
        return 0;
    const double tol = DistanceTolerance();
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol ? 1 : 0;
}

// The chains feed one accumulator, so the plane has to suit them together, not each by itself.
// Here 0 means a plane was found, unlike the 1 for success elsewhere; with another answer normal
// and offset stay unwritten.
int Curve3Planarity(const Polyline3& composite, Point3* normal, double* offset)
{
    PlaneAccumulator acc;
    Composite3ForEachChain(composite, [&](const PolylineChain3& chain, int) {
        Chain3PlaneAccumulate(chain, &acc);
        return 0;
    });
    const int result = PlaneAccumulatorResult(acc);
    if (result == 0) {
        *normal = acc.normal;
        *offset = acc.offset;
    }
    return result;
}

int Curve3OnPlane(const Curve3* curve, const Point3& n, double offset)
{
    if (!curve)
        return 0;
    const double tol = DistanceTolerance();
    switch (curve->kind) {
    case CURVE_LINE: {
        const LineSeg3& l = *Curve3LineData(curve);
        // Both ends on the plane put the whole segment on it. The difference is a true distance
        // only when n has unit length.
        return std::fabs(Vector3Dot(n, l.p0) - offset) <= tol && std::fabs(Vector3Dot(n, l.p1) - offset) <= tol;
    }
    case CURVE_ARC:
        return Arc3OnPlane(*Curve3ArcData(curve), n, offset);
    case CURVE_COMPOSITE:
        return Composite3ForEachChain(
                   *Curve3CompositeData(curve),
                   [&](const PolylineChain3& chain, int) { return Chain3OnPlane(chain, n, offset) ? 0 : 1; }) == 0
                   ? 1
                   : 0;
    default:
        return 0;
    }
}

CurvePtr Curve3ToPlane(const Curve3* curve, const Point3& o, const Point3& u, const Point3& v)
{
    if (!curve)
        return nullptr;
    CurvePtr result;
    switch (curve->kind) {
    case CURVE_LINE: {
        const LineSeg3& l = *Curve3LineData(curve);
        Point2 a, b;
        FramePointTo2D(l.p0, o, u, v, &a);
        FramePointTo2D(l.p1, o, u, v, &b);
        result = CurveMakeLine(a, b);
        break;
    }
    case CURVE_ARC: {
        BulgeArc arc;
        if (!Arc3To2D(*Curve3ArcData(curve), o, u, v, &arc))
            return nullptr;
        // The record is rebuilt from ends and bulge, so the degenerate flag has to be copied over
        // separately.
        result = CurveMakeArcBulge(BulgeArcStart(arc), BulgeArcEnd(arc), arc.bulge);
        if (result)
            CurveArcData(result.get())->degenerate = arc.degenerate;
        break;
    }
    case CURVE_COMPOSITE: {
        const Polyline3& p = *Curve3CompositeData(curve);
        auto plane = std::unique_ptr<Polyline>(new (std::nothrow) Polyline());
        // The first chain is written into the polyline itself; the further ones are made as
        // objects of their own and handed over below. A failure on one of them returns null, and
        // the smart pointers free what was built.
        if (!plane || !Chain3To2D(p, o, u, v, plane.get(), nullptr))
            return nullptr;
        for (const auto& chain : p.further) {
            std::unique_ptr<PolylineChain> made;
            if (!Chain3To2D(*chain, o, u, v, nullptr, &made))
                return nullptr;
            plane->further.push_back(std::move(made));
        }
        result = CurveMakeComposite(std::move(plane));
        break;
    }
    default:
        return nullptr;
    }
    if (!result)
        return nullptr;
    // The constructor set a default range and its box; the source's range, pieces included,
    // replaces it, so the box must be computed again.
    result->start = curve->start;
    result->end = curve->end;
    CurveUpdateBox(result.get());
    return result;
}

Curve3Ptr CurveToSpace(const Curve* curve, const Point3& o, const Point3& u, const Point3& v)
{
    if (!curve)
        return nullptr;
    Curve3Ptr result;
    switch (curve->kind) {
    case CURVE_LINE: {
        const LineSeg& l = *CurveLineData(curve);
        Point3 a, b;
        FramePointTo3D(l.p0, o, u, v, &a);
        FramePointTo3D(l.p1, o, u, v, &b);
        result = Curve3MakeLine(a, b);
        break;
    }
    case CURVE_ARC: {
        BulgeArc3 arc;
        if (!Arc2To3D(*CurveArcData(curve), o, u, v, &arc))
            return nullptr;
        // FinishArc sets 0..1, but the source range is restored below, so a circle over 0..2 stays
        // a circle.
        result = FinishArc(arc);
        break;
    }
    case CURVE_COMPOSITE: {
        const Polyline& p = *CurveCompositeData(curve);
        auto space = std::unique_ptr<Polyline3>(new (std::nothrow) Polyline3());
        if (!space || !Chain2To3D(p, o, u, v, space.get(), nullptr))
            return nullptr;
        for (const auto& chain : p.further) {
            std::unique_ptr<PolylineChain3> made;
            if (!Chain2To3D(*chain, o, u, v, nullptr, &made))
                return nullptr;
            space->further.push_back(std::move(made));
        }
        result = Curve3MakeComposite(std::move(space));
        break;
    }
    default:
        return nullptr;
    }
    if (!result)
        return nullptr;
    result->start = curve->start;
    result->end = curve->end;
    Curve3UpdateBox(result.get());
    return result;
}

// The frame is the x and y axes lifted to z: the 2D point (3, 4) at height 5 becomes (3, 4, 5).
Curve3Ptr CurveToSpaceAtHeight(const Curve* curve, double z)
{
    return CurveToSpace(curve, {0, 0, z}, {1, 0, 0}, {0, 1, 0});
}

} // namespace tarnex::curves
