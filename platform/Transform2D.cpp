/*
 * Stores the placement and works out the angle's sine and cosine once, so that Apply needs no
 * trigonometry per point.
 */
#include "platform/Transform2D.h"

#include "platform/RoundedPi.h"

#include <cmath>
#include <cstdint>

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
