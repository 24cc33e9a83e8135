#include "cad/EntityCurve.h"

#include "common/curves/CurveBox.h"

#include <memory>

using namespace tarnex::curves;

CEntityCurve& CEntityCurve::operator=(CurvePtr curve)
{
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
    reset();
    if (const LineSeg* line = CurveLineData(&curve)) {
        std::construct_at(&data_.line, *line);
        record_ = curve;
        record_.data = &data_.line;
        curve_ = &record_;
    } else if (const BulgeArc* arc = CurveArcData(&curve)) {
        std::construct_at(&data_.arc, *arc);
        record_ = curve;
        record_.data = &data_.arc;
        curve_ = &record_;
    }
}

Curve* CEntityCurve::SetLine(const Point2& p0, const Point2& p1)
{
    reset();
    std::construct_at(&data_.line, LineSegSet(p0, p1));
    record_ = Curve{};
    record_.kind = CURVE_LINE;
    record_.data = &data_.line;
    record_.start = {0.0, 1};
    record_.end = {1.0, 2};
    CurveUpdateBox(&record_);
    curve_ = &record_;
    return curve_;
}

Curve* CEntityCurve::SetArc(const BulgeArc& arc)
{
    reset();
    std::construct_at(&data_.arc, arc);
    record_ = Curve{};
    record_.kind = CURVE_ARC;
    record_.data = &data_.arc;
    record_.start = {0.0, 0};
    record_.end = {1.0, 0};
    CurveUpdateBox(&record_);
    curve_ = &record_;
    return curve_;
}

void CEntityCurve::reset()
{
    if (curve_ != &record_)
        CurveRelease(curve_);
    curve_ = nullptr;
}
