/*
 * Answers questions about a planar arc held as two end points and a signed bulge: the parameter of
 * a point, boxes, offsets, angles, lengths, nearest points and axis extremes. ChordOf supplies the
 * chord with the sine and cosine of half the sweep, from which offsets, directions and projections
 * are formed without a centre. Parameters 0..1 lie on the arc and 1..2 on its complement, so
 * several functions split their window at 1. The searches build on one another:
 * BulgeArcParamOfPoint projects a point, BulgeArcClosestPoint chooses between arc and complement,
 * and BulgeArcAxisExtremes feeds it the outermost points of the circle.
 */
#include "common/curves/ArcData.h"

#include "common/curves/CurveTolerance.h"
#include "common/curves/Polynomial.h"

#include <cmath>
#include <new>
#include <numbers>

namespace tarnex::curves {

namespace {

struct Chord {
    double dx;
    double dy;
    double len;
    double w; // cos(sweep / 2)
    double s; // sin(sweep / 2)
};

Chord ChordOf(const BulgeArc& arc)
{
    const double b = arc.bulge;
    Chord c;
    c.dx = arc.x1 - arc.x0;
    c.dy = arc.y1 - arc.y0;
    c.len = std::hypot(c.dx, c.dy);
    // Half-angle formulas from b = tan(sweep/4), with no trigonometric calls. b = 1 gives s = 1
    // and w = 0; s takes the sign of b, w does not depend on it.
    c.s = 2.0 * b / (1.0 + b * b);
    c.w = 1.0 - b * c.s;
    return c;
}

Point2 PointAt(const BulgeArc& arc, double t)
{
    Point2 p;
    BulgeArcPointDeriv(arc, t, &p, nullptr);
    return p;
}

int InWindow(double t, double u, double v)
{
    const double tol = ParamTolerance();
    return u - tol <= t && t <= v + tol ? 1 : 0;
}

} // namespace

// Projects p along the ray from the centre and solves for the parameter there. u and v are p in
// the chord's own frame, in chord lengths, so the chord must not be null. g equals s^2 times the
// squared distance from the centre, in the same units. For the half circle from (1,0) to (-1,0)
// and p = (0,2), e = 1, f = 0 and r = 1 give 1 / (1 - 0 + 1) = 0.5.
int BulgeArcParamOfPoint(const BulgeArc& arc, const Point2& p, double* t, Point2* projected)
{
    const double tol = ParamTolerance();
    const Chord c = ChordOf(arc);
    const double l2 = c.dx * c.dx + c.dy * c.dy;
    const Point2 q = {p.x - arc.x0, p.y - arc.y0};
    const double u = (c.dx * q.x + c.dy * q.y) / l2;
    const double v = (c.dx * q.y - c.dy * q.x) / l2;
    const double e = c.w * u - c.s * v;
    const double f = u - 0.5;
    const double g = e * e - 2.0 * c.w * e * f + f * f;
    if (g < -tol)
        return 0;
    const double r = g > tol ? std::sqrt(g) : 0.0;
    double param = 0.0;
    if (f > 0.0) {
        // Past the middle of the chord r - f cancels; r - f = (g - f^2) / (r + f) gives the
        // same quotient without the loss, which matters close to the end point.
        const double den = r + f + e - 2.0 * c.w * f;
        if (std::fabs(den) <= tol) {
            *t = 0.5;
            return 0;
        }
        param = (r + f) / den;
    } else if (std::fabs(e - f + r) <= tol) {
        Point2 centre;
        const int atCentre = BulgeArcCenter(arc, &centre) && Point2Equal(p, centre);
        // Opposite the arc's middle the parameter runs off to infinity, and at the centre no
        // direction is preferred; both cases write 0.5 and answer 0.
        if (std::fabs(e) > tol || atCentre) {
            *t = 0.5;
            return 0;
        }
        param = 1.0 / (1.0 - c.w);
    } else {
        param = e / (e - f + r);
    }
    *t = param;
    // t is already written when the projection falls outside the arc, so callers must go by the
    // answer and not by t; projected stays untouched.
    if (param < -tol || param > 1.0 + tol)
        return 0;
    if (projected)
        *projected = PointAt(arc, param);
    return 1;
}

int BulgeArcExtremeParams(const BulgeArc& arc, int axis, double out[2])
{
    const Chord c = ChordOf(arc);
    const double dk = axis == 0 ? c.dx : c.dy;
    const double nk = axis == 0 ? -c.dy : c.dx;
    double roots[2];
    int m[2];
    // The coefficients are one coordinate of the start direction, the chord and the end direction;
    // together they form the numerator of the derivative.
    const int n = BernsteinQuadraticRoots(c.w * dk - c.s * nk, dk, c.w * dk + c.s * nk, roots, m);
    const double tol = ParamTolerance();
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (roots[i] >= -tol && roots[i] <= 1.0 + tol)
            out[count++] = roots[i];
    return count;
}

void BulgeArcDataBox(const BulgeArc& arc, double t0, double t1, Box2* box)
{
    BoxFromPoint(box, PointAt(arc, t0));
    BulgeArcDataBoxAdd(arc, t0, t1, box);
}

// Adds the far end and the extremes inside the window, but not the point at t0, which the box must
// already contain.
void BulgeArcDataBoxAdd(const BulgeArc& arc, double t0, double t1, Box2* box)
{
    BoxAddPoint(box, PointAt(arc, t1));
    for (int axis = 0; axis < 2; ++axis) {
        double params[2];
        const int n = BulgeArcExtremeParams(arc, axis, params);
        for (int i = 0; i < n; ++i)
            if (InWindow(params[i], t0, t1))
                BoxAddPoint(box, PointAt(arc, params[i]));
    }
}

// Moves each end square to its own tangent, to the right of travel for positive x. The sweep and
// so the bulge stay, and the chord is scaled by 1 + 2 * s * k. The answer is 0 once that factor
// nears zero or turns negative: a counter-clockwise half circle of radius 1 moved by -1 has k =
// -0.5 and collapses. Except for a null chord, out is written even then.
int BulgeArcOffset(const BulgeArc& arc, double x, BulgeArc* out)
{
    const Chord c = ChordOf(arc);
    if (std::fabs(c.dx) <= DistanceTolerance() && std::fabs(c.dy) <= DistanceTolerance())
        return 0;
    const double k = x / c.len;
    const BulgeArc in = arc;
    out->x0 = in.x0 + k * (c.w * c.dy - c.s * c.dx);
    out->y0 = in.y0 + k * (-c.w * c.dx - c.s * c.dy);
    out->x1 = in.x1 + k * (c.w * c.dy + c.s * c.dx);
    out->y1 = in.y1 + k * (-c.w * c.dx + c.s * c.dy);
    out->bulge = in.bulge;
    return c.s * k > ParamTolerance() - 0.5 ? 1 : 0;
}

// Sets the radius to |x| instead of adding x: both ends are scaled about the centre by signedX /
// r, so radius 2 with x = 3 and a positive bulge scales by 1.5. A negative factor carries the ends
// through the centre, and the answer is then 0. Without a centre, out keeps the original ends.
int BulgeArcRadiusOffset(const BulgeArc& arc, double x, BulgeArc* out)
{
    const double signedX = arc.bulge > 0.0 ? x : -x;
    const BulgeArc in = arc;
    Point2 centre;
    const double r = BulgeArcRadius(in);
    out->x0 = in.x0;
    out->y0 = in.y0;
    out->x1 = in.x1;
    out->y1 = in.y1;
    out->bulge = in.bulge;
    if (BulgeArcCenter(in, &centre) && r > 0.0) {
        const double k = signedX / r;
        const Point2 p0 = Point2AddScaled(centre, Point2Subtract(BulgeArcStart(in), centre), k);
        const Point2 p1 = Point2AddScaled(centre, Point2Subtract(BulgeArcEnd(in), centre), k);
        out->x0 = p0.x;
        out->y0 = p0.y;
        out->x1 = p1.x;
        out->y1 = p1.y;
    }
    return signedX > 0.0 ? 1 : 0;
}

int BulgeArcInfo(const BulgeArc& arc, Point2* centre, Point2* end, double* radius, double* startAngle, double* sweep,
                 int* direction)
{
    // The end point needs no centre, so it is delivered even when the answer is 0 for a straight
    // arc.
    if (end)
        *end = BulgeArcEnd(arc);
    Point2 c;
    if (!BulgeArcCenter(arc, &c))
        return 0;
    const double r = BulgeArcRadius(arc);
    if (radius && r < 0.0)
        return 0;
    if (centre)
        *centre = c;
    if (radius)
        *radius = r;
    if (startAngle)
        *startAngle = Vector2Angle(Point2Subtract(BulgeArcStart(arc), c));
    if (sweep)
        *sweep = BulgeSweep(arc.bulge);
    if (direction)
        *direction = BulgeArcDirection(arc);
    return 1;
}

double BulgeArcHeight(const BulgeArc& arc) { return std::fabs(arc.bulge) * ChordOf(arc).len / 2.0; }

// The chord's right-hand unit normal times the signed bulge, which points from the chord's middle
// to the arc's middle for both turning senses. The chord must have length.
void BulgeArcBulgeVector(const BulgeArc& arc, Point2* out)
{
    const Chord c = ChordOf(arc);
    *out = {-arc.bulge * -c.dy / c.len, -arc.bulge * c.dx / c.len};
}

void BulgeArcGet(const BulgeArc& arc, Point2* start, Point2* end, double* bulge)
{
    if (start)
        *start = BulgeArcStart(arc);
    if (end)
        *end = BulgeArcEnd(arc);
    if (bulge)
        *bulge = arc.bulge;
}

double BulgeArcBulge(const BulgeArc& arc) { return arc.bulge; }

// The chord turned back by half the sweep, clockwise for a positive bulge; its length remains that
// of the chord, not 1.
void BulgeArcStartDirection(const BulgeArc& arc, Point2* out)
{
    const Chord c = ChordOf(arc);
    *out = {c.w * c.dx + c.s * c.dy, c.w * c.dy - c.s * c.dx};
}

void BulgeArcEndDirection(const BulgeArc& arc, Point2* out)
{
    const Chord c = ChordOf(arc);
    *out = {c.w * c.dx - c.s * c.dy, c.w * c.dy + c.s * c.dx};
}

double BulgeArcChordCurvature(const BulgeArc& arc)
{
    const Chord c = ChordOf(arc);
    if (c.len <= DistanceTolerance())
        return 0.0;
    const double b = arc.bulge;
    return 4.0 * b / ((1.0 + b * b) * c.len);
}

void BulgeArcHalves(const BulgeArc& arc, BulgeArc* first, BulgeArc* second)
{
    const BulgeArc in = arc;
    // t = 0.5 is the middle by angle as well, so one bulge serves both halves.
    const double half = BulgeHalf(in.bulge);
    const Point2 mid = PointAt(in, 0.5);
    *first = BulgeArcMake(BulgeArcStart(in), half, mid, in.degenerate);
    *second = BulgeArcMake(mid, half, BulgeArcEnd(in), in.degenerate);
}

int BulgeArcSubEnds(const BulgeArc& arc, double u, double v, Point2* pu, Point2* pv, double* bulge)
{
    *pu = PointAt(arc, u);
    *pv = PointAt(arc, v);
    *bulge = BulgeSubArc(arc.bulge, u, v);
    return 1;
}

// Finds the arc of which the given one is the part from u to v. Under (t - u) / (v - u) the new
// ends 0 and 1 become parameters of the given arc: u = 0, v = 0.5 asks for 0 to 2. Equal u and v
// would divide by zero.
int BulgeArcExtend(const BulgeArc& arc, double u, double v, BulgeArc* out)
{
    if (std::fabs(v - u) <= ParamTolerance())
        return 0;
    BulgeArcSubArc(arc, -u / (v - u), (1.0 - u) / (v - u), out);
    return 1;
}

// The centre must be square to the tangent at p and equally far from p and q; both conditions give
// this combination of d and tangent. o is twice the squared cross product, so a tangent along the
// chord fails. p = (0,0), tangent (0,1), q = (2,0) give 4/8 of d, the centre (1,0).
int CircleCentreFromTangent(const Point2& p, const Point2& tangent, const Point2& q, Point2* centre)
{
    const Point2 d = Point2Subtract(q, p);
    if (Vector2IsNull(d) || Vector2IsNull(tangent))
        return 0;
    const double g = Vector2Dot(d, d);
    const double m = g * Vector2Dot(tangent, tangent);
    const double h = Vector2Dot(d, tangent);
    const double o = 2.0 * (m - h * h);
    if (std::fabs(o) <= ParamTolerance())
        return 0;
    *centre = Point2AddTwoScaled(p, d, m / o, tangent, -g * h / o);
    return 1;
}

void BulgeArcFlipBulge(BulgeArc* arc) { arc->bulge = -arc->bulge; }

// The angle functions work on |b|: the parameterisation is the same for both turning senses,
// and the angles asked for are unsigned.
double BulgeArcAngleAtParam(const BulgeArc& arc, double t)
{
    const double b = std::fabs(arc.bulge);
    if (t <= 1.0)
        return BulgeAngleAtParam(t, b);
    return BulgeSweep(b) + BulgeAngleAtParam(t - 1.0, 1.0 / b);
}

double BulgeArcParamAtAngle(const BulgeArc& arc, double phi)
{
    const double b = std::fabs(arc.bulge);
    const double sweep = BulgeSweep(b);
    if (phi <= sweep)
        return BulgeParamAtAngle(phi, b);
    return 1.0 + BulgeParamAtAngle(phi - sweep, 1.0 / b);
}

double BulgeArcSweepBetween(const BulgeArc& arc, double u, double v)
{
    const double tol = ParamTolerance();
    const double b = arc.bulge;
    if (std::fabs(u) <= tol && std::fabs(v - 1.0) <= tol)
        return std::fabs(BulgeSweep(b));
    if (std::fabs(u) <= tol && std::fabs(v - 2.0) <= tol)
        return 2.0 * std::numbers::pi;
    if (v <= 1.0)
        return std::fabs(BulgeSweep(BulgeSubArc(b, u, v)));
    if (u >= 1.0)
        return std::fabs(BulgeSweep(BulgeSubArc(1.0 / b, u - 1.0, v - 1.0)));
    // Both bulges share the sign of b, so the two sweeps add up instead of cancelling before the
    // absolute value is taken.
    return std::fabs(BulgeSweep(BulgeSubArc(b, u, 1.0)) + BulgeSweep(BulgeSubArc(1.0 / b, 0.0, v - 1.0)));
}

double BulgeArcLengthBetween(const BulgeArc& arc, double u, double v)
{
    if (arc.degenerate)
        return 0.0;
    const double tol = DistanceTolerance();
    auto subLength = [](const BulgeArc& a, double from, double to) {
        BulgeArc sub;
        BulgeArcSubArc(a, from, to, &sub);
        return BulgeArcLength(sub);
    };
    BulgeArc complement;
    const int hasComplement = BulgeArcComplement(arc, &complement);
    if (std::fabs(u) <= tol && std::fabs(v - 1.0) <= tol)
        return BulgeArcLength(arc);
    // An arc without a complement ends at 1, so a larger v is clipped there. With one, a window
    // across 1 is measured in two parts: 0.5..1.5 is the arc from 0.5 to 1 plus the complement
    // from 0 to 0.5.
    if (v < 1.0 || !hasComplement)
        return subLength(arc, u, std::fmin(v, 1.0));
    if (std::fabs(u) <= tol && std::fabs(v - 2.0) <= tol)
        return BulgeArcLength(arc) + BulgeArcLength(complement);
    if (u <= 1.0)
        return subLength(arc, u, 1.0) + subLength(complement, 0.0, v - 1.0);
    return subLength(complement, u - 1.0, v - 1.0);
}

int BulgeArcLocatePoint(const BulgeArc& arc, const Point2& p, double tol, double* t, double* distance)
{
    double param = 0.0;
    Point2 projected;
    if (!BulgeArcParamOfPoint(arc, p, &param, &projected))
        return 0;
    // tol is held against Point2DistanceL1, while the distance reported is Point2Distance. Unlike
    // BulgeArcParamOfPoint, this leaves t untouched on failure.
    if (Point2DistanceL1(projected, p) > tol)
        return 0;
    *t = param;
    if (distance)
        *distance = Point2Distance(projected, p);
    return 1;
}

int BulgeArcFindPoint(const BulgeArc& arc, double u, double v, const Point2& p, double tol, double* t, double* distance)
{
    // A degenerate arc stands for its centre, so the point is compared with that and the window is
    // not consulted. t is set to 0.5 even when the point is too far away.
    if (arc.degenerate) {
        Point2 centre;
        if (!BulgeArcCenter(arc, &centre))
            return 0;
        *t = 0.5;
        if (Point2DistanceL1(centre, p) > tol)
            return 0;
        if (distance)
            *distance = Point2Distance(centre, p);
        return 1;
    }
    double param = 0.0;
    double dist = 0.0;
    if (BulgeArcLocatePoint(arc, p, tol, &param, &dist) && InWindow(param, u, v)) {
        *t = param;
        if (distance)
            *distance = dist;
        return 1;
    }
    if (v <= 1.0 + ParamTolerance())
        return 0;
    BulgeArc complement;
    if (!BulgeArcComplement(arc, &complement) || !BulgeArcLocatePoint(complement, p, tol, &param, &dist))
        return 0;
    // Shifts the complement's own 0..1 to 1..2 before it is compared with the window.
    param += 1.0;
    if (!InWindow(param, u, v))
        return 0;
    *t = param;
    if (distance)
        *distance = dist;
    return 1;
}

namespace {

// The centre rule: a point on the centre is equally near to every point of the window.
int CentreAnswer(const BulgeArc& arc, double u, double v, const Point2& p, double* t, Point2* nearest)
{
    Point2 centre;
    if (!BulgeArcCenter(arc, &centre) || !Point2Equal(centre, p))
        return 0;
    const double mid = (u + v) / 2.0;
    *t = mid;
    if (nearest)
        BulgeArcPointTangent(arc, mid, nearest, nullptr);
    return 1;
}

} // namespace

// Works by projection and does not fall back to a window end, so a projection outside the window
// gives 0. Up to v = 1 only the arc is tried; beyond it the complement competes, and the arc wins
// a tie. The centre rule comes last, because the projection itself refuses a point at the centre.
int BulgeArcClosestPoint(const BulgeArc& arc, double u, double v, const Point2& p, double* t, Point2* nearest)
{
    double ta = 0.0;
    Point2 pa;
    if (v <= 1.0) {
        if (BulgeArcParamOfPoint(arc, p, &ta, &pa)) {
            if (!InWindow(ta, u, v))
                return 0;
            *t = ta;
            if (nearest)
                *nearest = pa;
            return 1;
        }
        return CentreAnswer(arc, u, v, p, t, nearest);
    }
    const double tol = ParamTolerance();
    const int validA = u < 1.0 && BulgeArcParamOfPoint(arc, p, &ta, &pa) && InWindow(ta, u, v);
    double tb = 0.0;
    Point2 pb;
    BulgeArc complement;
    // The complement's last point is the arc's start again, so a hit there is left out and that
    // point is reported only as parameter 0, never as 2.
    const int validB = BulgeArcComplement(arc, &complement) && BulgeArcParamOfPoint(complement, p, &tb, &pb) &&
                       InWindow(tb + 1.0, u, v) && tb <= 1.0 - tol;
    if (validA && (!validB || Point2Distance(pa, p) <= Point2Distance(pb, p))) {
        *t = ta;
        if (nearest)
            *nearest = pa;
        return 1;
    }
    if (validB) {
        *t = tb + 1.0;
        if (nearest)
            *nearest = pb;
        return 1;
    }
    return CentreAnswer(arc, u, v, p, t, nearest);
}

int BulgeArcCurvature(const BulgeArc& arc, double* k)
{
    if (arc.degenerate)
        return 0;
    *k = BulgeArcChordCurvature(arc);
    return 1;
}

// The circle's outermost points along the axis are the centre plus and minus r, and each is kept
// when its parameter lies in the window. An entry holds the parameter, 1 if it is on the
// complement, the coordinate, and the side, 1 for the largest and -1 for the smallest. A straight
// arc has no centre and adds nothing.
int BulgeArcAxisExtremes(const BulgeArc& arc, double u, double v, int axis, std::vector<CurveExtreme>* list)
{
    Point2 centre;
    if (!BulgeArcCenter(arc, &centre))
        return 0;
    const double r = BulgeArcRadius(arc);
    int count = 0;
    for (int side : {1, -1}) {
        Point2 candidate = centre;
        if (axis == 0)
            candidate.x += side * r;
        else
            candidate.y += side * r;
        double t = 0.0;
        if (!BulgeArcClosestPoint(arc, u, v, candidate, &t, nullptr))
            continue;
        try {
            list->push_back({t, t > 1.0 ? 1 : 0, axis == 0 ? candidate.x : candidate.y, side});
        } catch (const std::bad_alloc&) {
            // An entry already added for the first side stays in the list when memory runs out on
            // the second.
            return -1;
        }
        ++count;
    }
    return count;
}

} // namespace tarnex::curves
