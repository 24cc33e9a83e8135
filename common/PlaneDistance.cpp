/*
 * Finds the nearest point on an arc or a segment, solves quadratics, and steps a given distance
 * along an arc or a line. The two distance functions return squared distances, so callers must
 * compare against squared limits, and both fall back to the nearer end point when the projection
 * misses the curve.
 */
#include "common/PlaneDistance.h"

#include "platform/RoundedPi.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kThreshold = 0.0001;

// Either output pointer may be null when the caller wants just the distance.
void SetOut(double* nx, double* ny, double x, double y)
{
    if (nx)
        *nx = x;
    if (ny)
        *ny = y;
}

double Sq(double x, double y) { return x * x + y * y; }

// The nearer end point; the end wins a tie.
double NearerEnd(double sx, double sy, double ex, double ey, double px, double py, double* nx, double* ny)
{
    const double dS = Sq(sx - px, sy - py);
    const double dE = Sq(ex - px, ey - py);
    if (dE > dS) {
        SetOut(nx, ny, sx, sy);
        return dS;
    }
    SetOut(nx, ny, ex, ey);
    return dE;
}

} // namespace

// Returns 0 with both roots untouched when there is no real solution, otherwise 1, even for a
// double root. A discriminant just below 0, such as -0.00005, counts as 0. The coefficient a must
// not be 0.
int SolveQuadratic(double& root1, double& root2, double a, double b, double c)
{
    double d = b * b - 4.0 * a * c;
    if (d < 0) {
        if (d > -kThreshold)
            d = 0;
        else
            return 0;
    }
    const double s = std::sqrt(d);
    root1 = (s - b) / (2.0 * a);
    root2 = (-b - s) / (2.0 * a);
    return 1;
}

double DistanceToArcSq(double sx, double sy, double ex, double ey, double cx, double cy, int clockwise, double px,
                       double py, double* nearX, double* nearY)
{
    const double r = std::sqrt(Sq(sx - cx, sy - cy));
    const double m = std::sqrt(Sq(px - cx, py - cy));
    // At the centre every arc point is equally near, so the start is reported; this also avoids
    // dividing by m.
    if (m < kThreshold) {
        SetOut(nearX, nearY, sx, sy);
        return r * r;
    }
    double alpha = std::atan2(sy - cy, sx - cx);
    double beta = std::atan2(ey - cy, ex - cx);
    // After the swap the arc runs counterclockwise from alpha to beta in both cases.
    if (clockwise)
        std::swap(alpha, beta);
    const double qx = cx + (r / m) * (px - cx);
    const double qy = cy + (r / m) * (py - cy);
    // Ends that nearly coincide mean a full circle, where the projected point needs no angle test.
    if (std::fabs(alpha - beta) > 0.005 / r) {
        double gamma = std::atan2(qy - cy, qx - cx);
        if (alpha < 0)
            alpha += tarnex::kTwoPiArcTest;
        if (beta < 0)
            beta += tarnex::kTwoPiArcTest;
        if (gamma < 0)
            gamma += tarnex::kTwoPiArcTest;
        // If alpha is not below beta, the arc crosses angle 0: from 350 to 10 degrees, 180 is
        // outside and 5 is inside.
        const bool outside = alpha < beta ? (gamma < alpha || gamma > beta) : (beta < gamma && gamma < alpha);
        if (outside)
            return NearerEnd(sx, sy, ex, ey, px, py, nearX, nearY);
    }
    SetOut(nearX, nearY, qx, qy);
    return Sq(qx - px, qy - py);
}

double DistanceToSegmentSq(double x1, double y1, double x2, double y2, double px, double py, double* nearX,
                           double* nearY)
{
    const double minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2), maxY = std::max(y1, y2);
    double nx = 0, ny = 0;
    // Nearly upright or level segments are handled apart because the slope or its inverse would
    // blow up below. A segment of no length ends up here too.
    if (std::fabs(x2 - x1) < kThreshold) {
        nx = x1;
        ny = std::clamp(py, minY, maxY);
    } else if (std::fabs(y2 - y1) < kThreshold) {
        nx = std::clamp(px, minX, maxX);
        ny = y1;
    } else {
        const double k = (y2 - y1) / (x2 - x1);
        const double b = y1 - k * x1;
        // The foot of the perpendicular: for (0,0) to (4,4) and point (4,0), xf = 4 / 2 = 2,
        // giving (2,2) and a squared distance of 8.
        const double xf = (py + px / k - b) / (k + 1.0 / k);
        if (xf < minX || xf > maxX)
            return NearerEnd(x1, y1, x2, y2, px, py, nearX, nearY);
        nx = xf;
        ny = b + k * xf;
    }
    SetOut(nearX, nearY, nx, ny);
    return Sq(nx - px, ny - py);
}

// Direction 0 with a positive s moves clockwise, any other direction counterclockwise. The radius
// must not be 0.
void PointOnArcAtDistance(double ax, double ay, double cx, double cy, double s, int direction, float& outX, float& outY)
{
    const double r = std::sqrt(Sq(ax - cx, ay - cy));
    const double phi = std::atan2(ay - cy, ax - cx);
    double delta = s / r;
    if (direction != 0)
        delta = -delta;
    outX = static_cast<float>(cx + r * std::cos(phi - delta));
    outY = static_cast<float>(cy + r * std::sin(phi - delta));
}

// The point (tx, ty) sets the heading and is no limit: a larger s passes it.
void PointAlongDirection(double ax, double ay, double tx, double ty, double s, float& outX, float& outY)
{
    const double phi = std::atan2(ty - ay, tx - ax);
    outX = static_cast<float>(ax + s * std::cos(phi));
    outY = static_cast<float>(ay + s * std::sin(phi));
}
