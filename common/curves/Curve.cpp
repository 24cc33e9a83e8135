/*
 * Evaluates 2D curve records and edits their ranges, choosing the work by the record's kind and
 * casting the data pointer to match. Point, tangent, start, end and middle queries funnel into
 * CurveEvaluate or CurvePointTangentAt, which pass t on to the kind's own evaluator. The range
 * setters store the ends first and refresh the box last, because the box describes the range in
 * use. Offsets run in a fixed order: curve derivatives, speed, unit normal, then the sum.
 */
#include "common/curves/Curve.h"

#include "common/curves/Composite.h"
#include "common/curves/CurveBox.h"
#include "common/curves/CurvePool.h"
#include "common/curves/CurveTolerance.h"
#include "common/curves/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnex::curves {

// The kind must still be the one the data was made for, since it alone decides how the untyped
// pointer is given back.
void CurveReleaseData(Curve* curve)
{
    if (!curve->data)
        return;
    switch (curve->kind) {
    case CURVE_LINE:
        LineSegRelease(static_cast<LineSeg*>(curve->data));
        break;
    case CURVE_ARC:
        BulgeArcRelease(static_cast<BulgeArc*>(curve->data));
        break;
    case CURVE_COMPOSITE:
        std::unique_ptr<Polyline>(static_cast<Polyline*>(curve->data)).reset();
        break;
    case CURVE_POINT:
        std::unique_ptr<PointTangents>(static_cast<PointTangents*>(curve->data)).reset();
        break;
    default:
        break;
    }
    curve->data = nullptr;
}

// The kind check is what makes the cast from the untyped pointer valid. A line record whose data
// was released also gives null, so null does not prove another kind.
LineSeg* CurveLineData(const Curve* curve)
{
    return curve && curve->kind == CURVE_LINE ? static_cast<LineSeg*>(curve->data) : nullptr;
}

BulgeArc* CurveArcData(const Curve* curve)
{
    return curve && curve->kind == CURVE_ARC ? static_cast<BulgeArc*>(curve->data) : nullptr;
}

Polyline* CurveCompositeData(const Curve* curve)
{
    return curve && curve->kind == CURVE_COMPOSITE ? static_cast<Polyline*>(curve->data) : nullptr;
}

PointTangents* CurvePointData(const Curve* curve)
{
    return curve && curve->kind == CURVE_POINT ? static_cast<PointTangents*>(curve->data) : nullptr;
}

namespace {

// The arriving tangent at 0, the leaving one at 1; none elsewhere.
int TangentOfPoint(const PointTangents& data, double t, Point2* tangent)
{
    if (std::fabs(t) <= ParamTolerance())
        *tangent = data.tangentIn;
    else if (std::fabs(t - 1.0) <= ParamTolerance())
        *tangent = data.tangentOut;
    else
        return 0;
    return 1;
}

} // namespace

int PointTangentsEvaluate(const PointTangents& data, double t, int n, Point2* out)
{
    if (n < 0)
        return 1;
    out[0] = data.point;
    if (n == 0)
        return 1;
    // The point is already in out[0] here, so a failed tangent still leaves it usable;
    // CurveEvaluate relies on this when it answers 1 for a point record.
    if (!TangentOfPoint(data, t, &out[1]))
        return 0;
    for (int k = 2; k <= n; ++k)
        out[k] = Point2Zero();
    return 1;
}

int PointTangentsPointTangent(const PointTangents& data, double t, Point2* point, Point2* tangent)
{
    if (point)
        *point = data.point;
    return tangent ? TangentOfPoint(data, t, tangent) : 1;
}

// Answers 1 whenever the point was written; the kinds' own evaluators say more (a composite
// asked below 0, a point kind asked for a tangent away from its ends).
int CurveEvaluate(const Curve* curve, double t, int n, Point2* out)
{
    if (!curve || !curve->data)
        return 0;
    switch (curve->kind) {
    case CURVE_LINE:
        LineSegEvaluate(*CurveLineData(curve), t, n, out);
        return 1;
    case CURVE_ARC:
        return BulgeArcEvaluate(*CurveArcData(curve), t, n, out);
    case CURVE_COMPOSITE:
        // The composite's own answer is 0 below 0 though it writes the point at 0.
        return CompositeEvaluate(*CurveCompositeData(curve), std::max(t, 0.0), n, out);
    case CURVE_POINT:
        PointTangentsEvaluate(*CurvePointData(curve), t, n, out);
        return 1;
    default:
        return 0;
    }
}

int CurvePointAt(const Curve* curve, double t, Point2* point) { return CurveEvaluate(curve, t, 0, point); }

// The point kind's answer is passed on here, unlike in CurveEvaluate: asking a point record for a
// tangent at t = 0.5 gives 0, not 1.
int CurvePointTangentAt(const Curve* curve, double t, Point2* point, Point2* tangent)
{
    if (!curve || !curve->data)
        return 0;
    switch (curve->kind) {
    case CURVE_LINE:
        LineSegPointTangent(*CurveLineData(curve), t, point, tangent);
        return 1;
    case CURVE_ARC:
        return BulgeArcPointTangent(*CurveArcData(curve), t, point, tangent);
    case CURVE_COMPOSITE:
        return CompositePointTangent(*CurveCompositeData(curve), std::max(t, 0.0), point, tangent);
    case CURVE_POINT:
        return PointTangentsPointTangent(*CurvePointData(curve), t, point, tangent);
    default:
        return 0;
    }
}

int CurveTangentAt(const Curve* curve, double t, Point2* tangent)
{
    return CurvePointTangentAt(curve, t, nullptr, tangent);
}

double CurveTangentAngleAt(const Curve* curve, double t)
{
    Point2 tangent;
    if (!CurveTangentAt(curve, t, &tangent))
        return 0.0;
    return Vector2Angle(tangent);
}

int CurveStartPoint(const Curve* curve, Point2* point)
{
    return curve ? CurvePointAt(curve, curve->start.t, point) : 0;
}
int CurveEndPoint(const Curve* curve, Point2* point) { return curve ? CurvePointAt(curve, curve->end.t, point) : 0; }

int CurveStartTangent(const Curve* curve, Point2* tangent)
{
    return curve ? CurveTangentAt(curve, curve->start.t, tangent) : 0;
}

int CurveEndTangent(const Curve* curve, Point2* tangent)
{
    return curve ? CurveTangentAt(curve, curve->end.t, tangent) : 0;
}

int CurveStartPointTangent(const Curve* curve, Point2* point, Point2* tangent)
{
    return curve ? CurvePointTangentAt(curve, curve->start.t, point, tangent) : 0;
}

int CurveEndPointTangent(const Curve* curve, Point2* point, Point2* tangent)
{
    return curve ? CurvePointTangentAt(curve, curve->end.t, point, tangent) : 0;
}

double CurveStartAngle(const Curve* curve) { return curve ? CurveTangentAngleAt(curve, curve->start.t) : 0.0; }
double CurveEndAngle(const Curve* curve) { return curve ? CurveTangentAngleAt(curve, curve->end.t) : 0.0; }

// The middle is halfway in t, not in length. Normalizing replaces the averaged piece for lines,
// arcs and composites, so the average survives just for point records. A composite of three
// segments over 0..3 gives t = 1.5 and piece 1.
int CurveMidParam(const Curve* curve, CurveParam* out)
{
    CurveParam mid;
    mid.t = (curve->start.t + curve->end.t) / 2.0;
    mid.piece = (curve->start.piece + curve->end.piece) / 2;
    if (!CurveNormalizeParam(curve, &mid))
        return 0;
    *out = mid;
    return 1;
}

int CurveMidPoint(const Curve* curve, Point2* point)
{
    CurveParam mid;
    return CurveMidParam(curve, &mid) && CurvePointAt(curve, mid.t, point) ? 1 : 0;
}

int CurveMidTangent(const Curve* curve, int sense, Point2* point, Point2* tangent)
{
    CurveParam mid;
    if (!CurveMidParam(curve, &mid) || !CurvePointTangentAt(curve, mid.t, point, tangent))
        return 0;
    if (sense == -1 && tangent)
        *tangent = Vector2Negate(*tangent);
    return 1;
}

// Solves for the derivatives of the speed s = |c'| by differentiating s * s = c' . c' j times with
// the product rule. The terms i = 0 and i = j both hold s[0] * s[j], hence the division by 2 *
// s[0], which must not be zero. With c' = (3, 4) and c'' = (1, 0), s[0] is 5, the sum is 6 and
// s[1] is 0.6.
void SpeedDerivatives(const Point2* c, int n, double* s)
{
    std::vector<double> binomial(static_cast<size_t>((n + 1) * (n + 1)));
    BinomialTable(n + 1, binomial.data());
    auto choose = [&](int j, int i) { return binomial[static_cast<size_t>(j * (n + 1) + i)]; };
    s[0] = Vector2Length(c[1]);
    for (int j = 1; j <= n; ++j) {
        double sum = 0.0;
        for (int i = 0; i <= j; ++i)
            sum += choose(j, i) * Vector2Dot(c[i + 1], c[j - i + 1]);
        for (int i = 1; i <= j - 1; ++i)
            sum -= choose(j, i) * s[i] * s[j - i];
        s[j] = sum / (2.0 * s[0]);
    }
}

// Works from s * N = c' turned to the right. Differentiating k times gives a sum whose last term
// is s[0] * N[k]; the loop takes away the others, built from lower normals and higher speeds, and
// the division leaves N[k]. SpeedDerivatives must have filled s[0..n] first.
void UnitNormalDerivatives(const Point2* c, const double* s, int n, Point2* normal)
{
    std::vector<double> binomial(static_cast<size_t>((n + 1) * (n + 1)));
    BinomialTable(n + 1, binomial.data());
    for (int k = 0; k <= n; ++k) {
        Point2 v = Vector2PerpRight(c[k + 1]);
        for (int j = 0; j < k; ++j)
            v = Point2AddScaled(v, normal[j], -binomial[static_cast<size_t>(k * (n + 1) + j)] * s[k - j]);
        normal[k] = Point2Scale(v, 1.0 / s[0]);
    }
}

void OffsetDerivatives(const Point2* c, const Point2* normal, int n, double d, Point2* out)
{
    for (int k = 0; k <= n; ++k)
        out[k] = Point2AddScaled(c[k], normal[k], d);
}

int CurveOffsetEvaluate(const Curve* curve, double t, int n, double d, Point2* out)
{
    if (n < 0)
        return 0;
    // The normal's k-th derivative needs c[k + 1], so the curve is evaluated one order higher than
    // asked: n = 1 takes c[0..2].
    std::vector<Point2> c(static_cast<size_t>(n + 2));
    if (!CurveEvaluate(curve, t, n + 1, c.data()))
        return 0;
    // The steps below divide by this length, so a vanishing speed, which has no normal either, is
    // refused before out is touched.
    if (Vector2Length(c[1]) <= ParamTolerance())
        return 0;
    std::vector<double> s(static_cast<size_t>(n + 1));
    std::vector<Point2> normal(static_cast<size_t>(n + 1));
    SpeedDerivatives(c.data(), n, s.data());
    UnitNormalDerivatives(c.data(), s.data(), n, normal.data());
    OffsetDerivatives(c.data(), normal.data(), n, d, out);
    return 1;
}

int CurveOffsetPointAt(const Curve* curve, double t, double d, Point2* point)
{
    return CurveOffsetEvaluate(curve, t, 0, d, point);
}

// Derives piece from t and leaves t itself alone. Lines take piece 1, point records keep what they
// had, and an unknown kind answers null.
CurveParam* CurveNormalizeParam(const Curve* curve, CurveParam* param)
{
    switch (curve->kind) {
    case CURVE_LINE:
        param->piece = 1;
        return param;
    case CURVE_ARC:
        param->piece = param->t > 1.0 + ParamTolerance() ? 1 : 0;
        return param;
    case CURVE_COMPOSITE: {
        const Polyline* composite = CurveCompositeData(curve);
        const int last = composite ? CompositeSegmentCount(*composite) - 1 : 0;
        // Three segments give last = 2, so the end t = 3.0 lands in piece 2 instead of one past
        // the end. The outer max also holds the piece at 0 when there are no segments and last is
        // -1.
        param->piece = std::max(0, std::min(static_cast<int>(param->t), last));
        return param;
    }
    case CURVE_POINT:
        return param;
    default:
        return nullptr;
    }
}

Curve* CurveSetStart(Curve* curve, const CurveParam& param)
{
    curve->start = param;
    CurveUpdateBox(curve);
    return curve;
}

Curve* CurveSetEnd(Curve* curve, const CurveParam& param)
{
    curve->end = param;
    CurveUpdateBox(curve);
    return curve;
}

Curve* CurveSetStartChecked(Curve* curve, const CurveParam& param)
{
    return param.t > curve->end.t ? nullptr : CurveSetStart(curve, param);
}

Curve* CurveSetEndChecked(Curve* curve, const CurveParam& param)
{
    return param.t < curve->start.t ? nullptr : CurveSetEnd(curve, param);
}

// A null argument keeps the stored end, and the order is tested only when both are given. Both are
// written before the box is computed once for the final range.
Curve* CurveSetRange(Curve* curve, const CurveParam* start, const CurveParam* end)
{
    if (start && end && end->t < start->t)
        return nullptr;
    if (start)
        curve->start = *start;
    if (end)
        curve->end = *end;
    CurveUpdateBox(curve);
    return curve;
}

Curve* CurveSetStartT(Curve* curve, double t)
{
    CurveParam param{t, 0};
    CurveNormalizeParam(curve, &param);
    return CurveSetStart(curve, param);
}

Curve* CurveSetEndT(Curve* curve, double t)
{
    CurveParam param{t, 0};
    CurveNormalizeParam(curve, &param);
    return CurveSetEnd(curve, param);
}

Curve* CurveSetRangeT(Curve* curve, double t0, double t1)
{
    if (t1 < t0)
        return nullptr;
    CurveParam start{t0, 0};
    CurveParam end{t1, 0};
    CurveNormalizeParam(curve, &start);
    CurveNormalizeParam(curve, &end);
    return CurveSetRange(curve, &start, &end);
}

int CurveCompareParam(const Curve* curve, double t)
{
    if (t <= curve->start.t - ParamTolerance())
        return -1;
    if (t >= curve->end.t + ParamTolerance())
        return 1;
    return 0;
}

int CurveParamInside(const Curve* curve, double t) { return CurveCompareParam(curve, t) == 0 ? 1 : 0; }

Curve* CurveReverse(Curve* curve)
{
    if (!curve || !curve->data)
        return curve;
    // turn is the sum of a point's old and new t: 1 for a line or a lone arc, 2 for an arc with
    // its complement. A range 0.2..0.7 becomes 0.3..0.8 with 1, and 0.25..1.5 becomes 0.5..1.75
    // with 2.
    double turn = 1.0;
    if (LineSeg* line = CurveLineData(curve)) {
        LineSegReverse(*line, line);
    } else if (BulgeArc* arc = CurveArcData(curve)) {
        // A range reaching into the complement turns round on the reversed complement, which
        // maps every t of 0..2 to 2 - t; reversing only the arc data would split the range.
        BulgeArc complement;
        if (curve->end.t > 1.0 + ParamTolerance() && BulgeArcComplement(*arc, &complement)) {
            BulgeArcReverse(complement, arc);
            turn = 2.0;
        } else {
            BulgeArcReverse(*arc, arc);
        }
    } else {
        return curve;
    }
    CurveParam start{turn - curve->end.t, 0};
    CurveParam end{turn - curve->start.t, 0};
    CurveNormalizeParam(curve, &start);
    CurveNormalizeParam(curve, &end);
    // Normalizing set piece 1 at both ends, so a line gets back the pieces its record held; they
    // stay with their end and are not swapped.
    if (curve->kind == CURVE_LINE) {
        start.piece = curve->start.piece;
        end.piece = curve->end.piece;
    }
    curve->start = start;
    curve->end = end;
    CurveUpdateBox(curve);
    return curve;
}

} // namespace tarnex::curves
