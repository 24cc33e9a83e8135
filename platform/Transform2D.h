#pragma once

#include <cstdint>

// A logical coordinate: rounded half away from zero, held to the integer range (a value that is
// not a number gives 0), since points of a damaged drawing can lie far outside any device.
int32_t RoundHalfAway(double v);

// Places 2D geometry: mirrors x, rotates, shifts, then scales (the scale applies to the offset
// too). Set once, then applied to every point of a part.
class CTransform2D {
public:
    // Angle in degrees, counter-clockwise.
    void Set(double scale, double offsetX, double offsetY, double angleDegrees, int32_t mirror);
    void Apply(double x, double y, double& outX, double& outY) const;
    // Apply, then each coordinate rounded to the nearest integer, halves away from zero.
    void ApplyRounded(double x, double y, int32_t& outX, int32_t& outY) const;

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
