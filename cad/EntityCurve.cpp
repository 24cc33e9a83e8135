#include "cad/EntityCurve.h"

#include <memory>

using namespace tarnex::curves;

CEntityCurve& CEntityCurve::operator=(CurvePtr curve)
{
    reset();
    if (!curve)
        return *this;
    if (const LineSeg* line = CurveLineData(curve.get())) {
        std::construct_at(&data_.line, *line);
        record_ = *curve;
        record_.data = &data_.line;
        curve_ = &record_;
    } else if (const BulgeArc* arc = CurveArcData(curve.get())) {
        std::construct_at(&data_.arc, *arc);
        record_ = *curve;
        record_.data = &data_.arc;
        curve_ = &record_;
    } else {
        curve_ = curve.release();
    }
    return *this;
}

void CEntityCurve::reset()
{
    if (curve_ != &record_)
        CurveRelease(curve_);
    curve_ = nullptr;
}
