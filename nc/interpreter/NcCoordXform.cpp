/*
 * Folds the offsets, the rotation, the scaling and the unit factor into one affine matrix, X = a*x
 * + b*y + c and Y = d*x + e*y + f. The setters that take lengths divide them by the unit factor in
 * force, then rebuild the matrix, so Apply and Inverse are plain arithmetic on it. A new unit
 * factor leaves the stored lengths as they are, so it has to be set before lengths given in that
 * unit.
 */
#include "nc/interpreter/NcCoordXform.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Below this |a| the matrix is solved through b and d (a rotation near 90 degrees).
constexpr double kSmallA = 0.00001;
constexpr double kKilopascalsPerPsi = 6.892;

} // namespace

// The unit factor goes back to 1 as well, so a metric factor has to be set again afterwards.
void CNcCoordXform::Reset()
{
    *this = CNcCoordXform();
    Recompute();
}

// Scales about the scaling centre, then turns about the rotation centre, then adds the offsets; m
// and n bring both centres into c and f. With scale 2 about x = 1, no rotation, no offsets and
// unit factor 1, m = 1 * 2 + 0 - 1 = 1 and c = -1, so x = 1 maps to 2 - 1 = 1: the centre stays
// put.
void CNcCoordXform::Recompute()
{
    const double t = angle_ * kRadiansPerDegree;
    const double ct = std::cos(t), st = std::sin(t);
    const double m = scaleCx_ * scaleX_ + rotX_ - scaleCx_;
    const double n = scaleCy_ * scaleY_ + rotY_ - scaleCy_;
    a_ = scaleX_ * ct / unit_;
    b_ = -scaleY_ * st / unit_;
    d_ = scaleX_ * st / unit_;
    e_ = scaleY_ * ct / unit_;
    const int w = selected_ - 1;
    c_ = shiftX_ + localX_ + externalX_ + workX_[w] - (m * ct - n * st - rotX_);
    f_ = shiftY_ + localY_ + externalY_ + workY_[w] - (n * ct + m * st - rotY_);
}

void CNcCoordXform::Apply(double x, double y, double& outX, double& outY) const
{
    outX = a_ * x + b_ * y + c_;
    outY = d_ * x + e_ * y + f_;
}

void CNcCoordXform::Inverse(double X, double Y, double& outX, double& outY) const
{
    // With a near 0, X depends on y alone, so y comes from the first equation and x from the
    // second; the other branch would divide by a.
    if (std::fabs(a_) < kSmallA) {
        outY = (X - c_) / b_;
        outX = (Y - e_ * outY - f_) / d_;
    } else {
        outY = (a_ * Y - d_ * X + d_ * c_ - a_ * f_) / (a_ * e_ - d_ * b_);
        outX = (X - b_ * outY - c_) / a_;
    }
}

bool CNcCoordXform::ScaleRadius(double& r) const
{
    // Scales 2 and -3 with unit factor 1 turn a radius of 1 into 3, and the result is true.
    const double s = std::fabs(scaleX_) >= std::fabs(scaleY_) ? scaleX_ : scaleY_;
    r *= std::fabs(s / unit_);
    return IsMirrored();
}

void CNcCoordXform::SetLocalOffset(double x, double y)
{
    localX_ = x / unit_;
    localY_ = y / unit_;
    Recompute();
}

void CNcCoordXform::AddShift(double dx, double dy)
{
    shiftX_ += dx / unit_;
    shiftY_ += dy / unit_;
    Recompute();
}

void CNcCoordXform::SetExternalOffset(double x, double y)
{
    externalX_ = x / unit_;
    externalY_ = y / unit_;
    Recompute();
}

void CNcCoordXform::SetWorkOffset(int n, double x, double y)
{
    if (n < 1 || n > 6)
        return;
    workX_[n - 1] = x / unit_;
    workY_[n - 1] = y / unit_;
    Recompute();
}

void CNcCoordXform::SelectWorkOffset(int n)
{
    // Recompute uses selected_ as an index without a check, so it must stay within 1 to 6.
    if (n < 1 || n > 6)
        return;
    selected_ = n;
    Recompute();
}

void CNcCoordXform::SetRotation(double angle, double cx, double cy)
{
    // Without an angle the centre cancels out of the matrix, so clearing it moves no point.
    if (std::fabs(angle) < 0.001) {
        angle_ = rotX_ = rotY_ = 0;
    } else {
        angle_ = angle;
        rotX_ = cx / unit_;
        rotY_ = cy / unit_;
    }
    Recompute();
}

void CNcCoordXform::SetScale(double sx, double sy, double cx, double cy)
{
    // A scale of 0 would leave a matrix with no inverse; the scaling in force is kept, centre
    // included.
    if (std::fabs(sx) < 0.0001 || std::fabs(sy) < 0.0001)
        return;
    scaleX_ = sx;
    scaleY_ = sy;
    scaleCx_ = cx / unit_;
    scaleCy_ = cy / unit_;
    Recompute();
}

void CNcCoordXform::SetUnitFactor(double u)
{
    unit_ = u;
    Recompute();
}

double CNcCoordXform::ConvertPressure(double value) const
{
    return std::fabs(unit_ - 1.0) < 0.0001 ? value : value / kKilopascalsPerPsi;
}

void CNcCoordXform::GetExternalOffset(double& x, double& y, bool stored) const
{
    x = Out(externalX_, stored);
    y = Out(externalY_, stored);
}

bool CNcCoordXform::GetWorkOffset(int n, double& x, double& y, bool stored) const
{
    if (n < 1 || n > 6) {
        x = y = 0;
        return false;
    }
    x = Out(workX_[n - 1], stored);
    y = Out(workY_[n - 1], stored);
    return true;
}

// Sums the offsets alone; what the rotation and scaling centres add to c and f is not in it.
void CNcCoordXform::GetTotalOffset(double& x, double& y, bool stored) const
{
    x = Out(shiftX_ + localX_ + externalX_ + workX_[selected_ - 1], stored);
    y = Out(shiftY_ + localY_ + externalY_ + workY_[selected_ - 1], stored);
}

void CNcCoordXform::GetShift(double& x, double& y, bool stored) const
{
    x = Out(shiftX_, stored);
    y = Out(shiftY_, stored);
}

void CNcCoordXform::GetLocalOffset(double& x, double& y, bool stored) const
{
    x = Out(localX_, stored);
    y = Out(localY_, stored);
}

void CNcCoordXform::GetRotationCentre(double& x, double& y, bool stored) const
{
    x = Out(rotX_, stored);
    y = Out(rotY_, stored);
}

void CNcCoordXform::GetScaleCentre(double& x, double& y, bool stored) const
{
    x = Out(scaleCx_, stored);
    y = Out(scaleCy_, stored);
}
