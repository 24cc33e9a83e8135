/*
 * Stores an entity's curve, with lines and arcs inside the entity itself and other kinds as a
 * record the object owns. The setters join a record from Whole to its data through Hold, which
 * lets go of the curve held before; a box is computed only after that, because it needs the data
 * in place.
 */
#include "cad/EntityCurve.h"

#include "common/curves/CurveBox.h"
#include "common/curves/CurveBuild.h"

#include <memory>

using namespace tarnex::curves;

CEntityCurve& CEntityCurve::operator=(CurvePtr curve)
{
    // The old curve goes first, so assigning null leaves none.
    reset();
    if (!curve)
        return *this;
    if (CurveLineData(curve.get()) || CurveArcData(curve.get()))
        CopyFrom(*curve);
    else
        curve_ = curve.release();
    return *this;
}

void CEntityCurve::CopyFrom(const Curve& curve)
{
    if (const LineSeg* line = CurveLineData(&curve))
        Hold(curve, data_.line, *line);
    else if (const BulgeArc* arc = CurveArcData(&curve))
        Hold(curve, data_.arc, *arc);
    else
        reset();
}

Curve* CEntityCurve::SetLine(const Point2& p0, const Point2& p1, bool box)
{
    Hold(Whole(CURVE_LINE, {0.0, 1}, {1.0, 2}), data_.line, LineSegSet(p0, p1));
    if (box)
        CurveUpdateBox(curve_);
    return curve_;
}

Curve* CEntityCurve::SetArc(const BulgeArc& arc, bool box)
{
    Hold(Whole(CURVE_ARC, {0.0, 0}, {1.0, 0}), data_.arc, arc);
    if (box)
        CurveUpdateBox(curve_);
    return curve_;
}

void CEntityCurve::UpdateBox()
{
    if (curve_)
        CurveUpdateBox(curve_);
}

Curve* CEntityCurve::SetCircle(const Point2& centre, double radius)
{
    BulgeArc arc;
    CurveCircleData(centre, radius, &arc);
    Hold(Whole(CURVE_ARC, {0.0, 0}, CurveArcEnd(2.0)), data_.arc, arc);
    CurveUpdateBox(curve_);
    return curve_;
}

Curve CEntityCurve::Whole(int kind, CurveParam start, CurveParam end)
{
    Curve record;
    record.kind = kind;
    record.start = start;
    record.end = end;
    return record;
}

void CEntityCurve::reset()
{
    // `record_` and its data are members of this object, so releasing them would hand the kernel
    // memory it did not allocate.
    if (curve_ != &record_)
        CurveRelease(curve_);
    curve_ = nullptr;
}
