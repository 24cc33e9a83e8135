/*
 * Grows, tests, moves and turns an axis-aligned box in place. The tests rely on each minimum being
 * no greater than its maximum, an order that Expand, Offset and Rotate keep. Expand extends
 * whatever the box already holds, so SetPoint must come first unless the origin belongs in it.
 */
#include "part/FloatBox.h"

#include <algorithm>
#include <cmath>

void CFloatBox::Expand(float x, float y)
{
    if (y > MaxY)
        MaxY = y;
    if (y < MinY)
        MinY = y;
    if (x > MaxX)
        MaxX = x;
    if (x < MinX)
        MinX = x;
}

bool CFloatBox::Contains(float x, float y) const { return MinX <= x && x <= MaxX && MinY <= y && y <= MaxY; }

bool CFloatBox::Overlaps(const CFloatBox& o) const
{
    return !(MinY > o.MaxY || o.MinY > MaxY || o.MinX > MaxX || MinX > o.MaxX);
}

void CFloatBox::Offset(float dx, float dy)
{
    MaxY += dy;
    MinY += dy;
    MinX += dx;
    MaxX += dx;
}

// Takes radians. A 2 by 2 box turned by 45 degrees becomes about 2.83 square, and turning it back
// widens it to 4.
void CFloatBox::Rotate(double angle)
{
    const double w = std::fabs(MaxX - MinX) / 2.0;
    const double h = std::fabs(MaxY - MinY) / 2.0;
    const double cx = (double(MinX) + MaxX) / 2.0;
    const double cy = (double(MinY) + MaxY) / 2.0;
    const double c = std::cos(angle), s = std::sin(angle);
    // Start values lie beyond float range, so the first corner replaces them.
    double loX = 1e300, hiX = -1e300, loY = 1e300, hiY = -1e300;
    for (const double sx : {-w, w})
        for (const double sy : {-h, h}) {
            const double x = sx * c - sy * s, y = sx * s + sy * c;
            loX = std::min(loX, x);
            hiX = std::max(hiX, x);
            loY = std::min(loY, y);
            hiY = std::max(hiY, y);
        }
    MinX = static_cast<float>(cx + loX);
    MaxX = static_cast<float>(cx + hiX);
    MinY = static_cast<float>(cy + loY);
    MaxY = static_cast<float>(cy + hiY);
}
