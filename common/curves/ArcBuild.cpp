/*
 * Turns descriptions of a planar arc, such as three points, a centre, tangents or an offset
 * corner, into two end points and a signed bulge, positive for counter-clockwise. The builders
 * reduce their input to the tangent of a quarter of the sweep and pass it to BulgeArcMake; the
 * centre builder gets there through the three-point or the start-tangent one. BulgeArcOffsetCopy
 * also maintains the degenerate flag, which marks an arc that an offset could not keep.
 */
#include "common/curves/ArcBuild.h"

#include "common/curves/ArcData.h"
#include "common/curves/Curve.h"
#include "common/curves/CurveTolerance.h"

#include <cmath>

namespace tarnex::curves {

double HalfAngleTan(double a, double c)
{
    const double r = std::hypot(a, c);
    // Both forms equal tan(angle/2); the sign of a picks the one that adds magnitudes instead of
    // cancelling them. (3,4) gives 4 / (3 + 5) = 0.5 and (-3,4) gives (5 + 3) / 4 = 2.
    if (a >= 0.0)
        return c / (a + r);
    return (r - a) / c;
}

void BulgeArc3P(const Point2& p0, const Point2& pm, const Point2& p1, BulgeArc* out)
{
    double bulge = 0.0;
    if (!Point2Equal(p0, p1)) {
        double u = 0.0;
        double v = 0.0;
        Point2ComplexRatio(p0, p1, pm, &u, &v);
        // u and v place pm along and across the chord, in chord lengths. Without this test v = 0
        // with pm beyond an end would divide 0 by 0. For u = 0.5, v = -0.5, e is 0 and the bulge
        // 1, a half circle.
        if (std::fabs(v) > ParamTolerance()) {
            const double e = u * (1.0 - u) - v * v;
            bulge = -v / (std::sqrt(v * v + e * e) + e);
        }
    }
    *out = BulgeArcMake(p0, bulge, p1);
}

// sweep is an unsigned angle below a full turn, since dir alone supplies the sign and tan(sweep/4)
// has no finite value at 2 * pi.
void BulgeArcPolar(const Point2& centre, double radius, double startAngle, double sweep, int dir, BulgeArc* out)
{
    const double end = dir == 1 ? startAngle + sweep : startAngle - sweep;
    const double bulge = dir == 1 ? std::tan(sweep / 4.0) : -std::tan(sweep / 4.0);
    const Point2 p0 = {centre.x + radius * std::cos(startAngle), centre.y + radius * std::sin(startAngle)};
    const Point2 p1 = {centre.x + radius * std::cos(end), centre.y + radius * std::sin(end)};
    *out = BulgeArcMake(p0, bulge, p1);
}

void BulgeArcCircle(const Point2& centre, double radius, BulgeArc* out)
{
    *out = BulgeArcMake({centre.x + radius, centre.y}, 1.0, {centre.x - radius, centre.y});
}

void BulgeArcCircleThrough(const Point2& centre, const Point2& p, BulgeArc* out)
{
    *out = BulgeArcMake(p, 1.0, {2.0 * centre.x - p.x, 2.0 * centre.y - p.y});
}

int BulgeArcStartTangent(const Point2& p0, const Point2& tangent, const Point2& p1, BulgeArc* out)
{
    const Point2 d = Point2Subtract(p1, p0);
    if (Vector2IsNull(d) || Vector2IsNull(tangent))
        return 0;
    const double tl = Vector2Length(tangent) * Vector2Length(d);
    // The bulge is the tangent of half the angle from tangent to chord. den is compared relative
    // to tl, so the lengths of both vectors drop out of the test.
    const double den = tl + Vector2Dot(tangent, d);
    // A tangent straight back along the chord asks for a whole circle, which has no bulge.
    if (den <= ParamTolerance() * tl)
        return 0;
    *out = BulgeArcMake(p0, Vector2Cross(tangent, d) / den, p1);
    return 1;
}

int BulgeArcCenter3P(const Point2& s, const Point2& e, const Point2& c, int dir, BulgeArc* out)
{
    const Point2 p = Point2Subtract(s, c);
    const Point2 q = Point2Subtract(e, c);
    const double r0 = Vector2LengthSq(p);
    const double r1 = Vector2LengthSq(q);
    // With equal radii the arc is built through its middle point m. Opposite radii make p + q
    // vanish, so m is then p turned by a right angle. Otherwise k stretches p + q to the radius,
    // and its sign flips when dir asks for the longer way round.
    if (std::fabs(r0 - r1) <= DistanceTolerance()) {
        Point2 m;
        const double pq = Vector2Dot(p, q);
        if (std::fabs(r0 + pq) <= ParamTolerance() * r0) {
            m = Point2Add(c, dir == 1 ? Point2{-p.y, p.x} : Point2{p.y, -p.x});
        } else {
            double k = std::sqrt(r0 * 0.5 / (r0 + pq));
            if ((dir == 1) != (Vector2Cross(p, q) > 0.0))
                k = -k;
            m = Point2AddScaled(c, Point2Add(p, q), k);
        }
        BulgeArc3P(s, m, e, out);
        return 1;
    }
    // With unequal radii c cannot be the centre; the arc leaves s square to its radius and still
    // ends at e.
    Point2 tangent = dir == 1 ? Point2{-p.y, p.x} : Point2{p.y, -p.x};
    Vector2ScaleL1(tangent, &tangent);
    return BulgeArcStartTangent(s, tangent, e, out);
}

int BulgeArcTwoTangents(const Point2& p0, const Point2& p1, const Point2& t0, const Point2& t1, BulgeArc* out)
{
    const Point2 d = Point2Subtract(p1, p0);
    Point2 u0;
    Point2 u1;
    if (Vector2IsNull(d) || !Vector2ScaleL1(t0, &u0) || !Vector2ScaleL1(t1, &u1))
        return 0;
    // On a true arc both tangents make the same angle with the chord, so h0 and h1 agree; for
    // other input the bulge is their mean.
    const double h0 = HalfAngleTan(Vector2Dot(u0, d), Vector2Cross(u0, d));
    const double h1 = HalfAngleTan(Vector2Dot(d, u1), Vector2Cross(d, u1));
    if (std::fabs(h0) <= ParamTolerance() || std::fabs(h1) <= ParamTolerance())
        return 0;
    *out = BulgeArcMake(p0, (h0 + h1) / 2.0, p1);
    return 1;
}

int BulgeArcCorner(const Point2& q, double d, const Point2& t0, const Point2& t1, BulgeArc* out)
{
    Point2 u0;
    Point2 u1;
    if (!Vector2Normalize(t0, &u0) || !Vector2Normalize(t1, &u1))
        return 0;
    const double c = Vector2Dot(u0, u1);
    const double s = Vector2Cross(u0, u1);
    // tan of a quarter of the turning angle, in the form that stays accurate on each side of
    // a right angle; the sign follows the turn on both.
    double bulge = 0.0;
    // A right-angle turn gives 1 / (sqrt(2) + 1), about 0.414. A full reversal, c = -1, would make
    // the first form 0/0, while the second gives 2/2 = 1, a half circle.
    if (c >= 0.0)
        bulge = s / (std::sqrt(2.0 * (1.0 + c)) + 1.0 + c);
    else
        bulge = std::copysign((std::sqrt(2.0 * (1.0 - c)) - std::fabs(s)) / (1.0 - c), s);
    *out = BulgeArcMake(Point2AddScaledPerp(q, u0, d), bulge, Point2AddScaledPerp(q, u1, d));
    return 1;
}

int BulgeArcOffsetJoin(const Point2& a, const Point2& b, const Point2& t0, const Point2& t1, double d, BulgeArc* out)
{
    Point2 u0;
    Point2 u1;
    if (!Vector2Normalize(t0, &u0) || !Vector2Normalize(t1, &u1))
        return 0;
    const double k = Vector2Dot(u0, u1) + 1.0;
    // This divisor vanishes as the two directions become opposite, so a reversal is refused here,
    // unlike in BulgeArcCorner.
    const double den = std::sqrt(2.0 * k) + k;
    if (den <= ParamTolerance())
        return 0;
    *out = BulgeArcMake(Point2AddScaledPerp(a, u0, d), Vector2Cross(u0, u1) / den, Point2AddScaledPerp(b, u1, d));
    return 1;
}

void BulgeArcSet(const Point2& p0, const Point2& p1, double bulge, BulgeArc* out)
{
    *out = BulgeArcMake(p0, bulge, p1);
}

void BulgeArcStraight(const Point2& p0, const Point2& p1, BulgeArc* out) { *out = BulgeArcMake(p0, 0.0, p1); }

void BulgeArcOffsetCopy(const BulgeArc& arc, double d, BulgeArc* out)
{
    const BulgeArc in = arc;
    if (in.degenerate) {
        BulgeArcRadiusOffset(in, d, out);
        out->degenerate = 0;
        return;
    }
    BulgeArc moved;
    if (BulgeArcOffset(in, d, &moved) && BulgeArcRadius(moved) > DistanceTolerance()) {
        *out = moved;
        out->degenerate = 0;
        return;
    }
    *out = in;
    // The unmoved geometry is kept with the flag set, so the centre survives and a later offset
    // can grow a circle from it again.
    out->degenerate = 1;
}

int PointTangentsOffsetArc(const PointTangents& data, double d, BulgeArc* out)
{
    if (std::fabs(d) <= DistanceTolerance())
        return 0;
    if (!BulgeArcCorner(data.point, d, data.tangentIn, data.tangentOut, out))
        return 0;
    out->degenerate = 0;
    return 1;
}

} // namespace tarnex::curves
