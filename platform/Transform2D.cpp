#include "platform/Transform2D.h"

#include "platform/RoundedPi.h"

#include <cmath>
#include <cstdint>

int32_t RoundHalfAway(double v)
{
    if (!(v == v))
        return 0;
    const double r = v >= 0 ? v + 0.5 : v - 0.5;
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(r);
}

void CTransform2D::Set(double scale, double offsetX, double offsetY, double angleDegrees, int32_t mirror)
{
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    mirror_ = mirror;
    angle_ = angleDegrees / tarnex::kDegreesPerRadian;
    cosine_ = std::cos(angle_);
    sine_ = std::sin(angle_);
}

void CTransform2D::Apply(double x, double y, double& outX, double& outY) const
{
    if (mirror_)
        x = -x;
    double rx = x * cosine_ - y * sine_;
    double ry = x * sine_ + y * cosine_;
    rx += offsetX_;
    ry += offsetY_;
    outX = scale_ * rx;
    outY = scale_ * ry;
}

void CTransform2D::ApplyRounded(double x, double y, int32_t& outX, int32_t& outY) const
{
    double tx = 0, ty = 0;
    Apply(x, y, tx, ty);
    outX = RoundHalfAway(tx);
    outY = RoundHalfAway(ty);
}
