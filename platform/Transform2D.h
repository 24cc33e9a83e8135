#pragma once

#include <cstdint>

// A logical coordinate: rounded half away from zero, held to the integer range (a value that is
// not a number gives 0), since points of a damaged drawing can lie far outside any device.
// Inline, as the views round several points for every segment they draw.
inline int32_t RoundHalfAway(double v)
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

// Places 2D geometry: mirrors x, rotates, shifts, then scales (the scale applies to the offset
// too). Set once, then applied to every point of a part.
class CTransform2D {
public:
    // Angle in degrees, counter-clockwise.
    void Set(double scale, double offsetX, double offsetY, double angleDegrees, int32_t mirror);
    void Apply(double x, double y, double& outX, double& outY) const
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
    // Apply, then each coordinate rounded to the nearest integer, halves away from zero.
    void ApplyRounded(double x, double y, int32_t& outX, int32_t& outY) const
    {
        double tx = 0, ty = 0;
        Apply(x, y, tx, ty);
        outX = RoundHalfAway(tx);
        outY = RoundHalfAway(ty);
    }

    int32_t Mirror() const { return mirror_; }
    double Scale() const { return scale_; }
    double OffsetX() const { return offsetX_; }
    double OffsetY() const { return offsetY_; }
    double Angle() const { return angle_; }
    double Cosine() const { return cosine_; }
    double Sine() const { return sine_; }

private:
    int32_t mirror_ = 0;
    double scale_ = 1.0;
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
    double angle_ = 0.0;
    double cosine_ = 1.0;
    double sine_ = 0.0;
};
