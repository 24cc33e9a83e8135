#include "engine/geometry/primitives/geomAngle.h"

#include "engine/base/nestSession.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace zorafit {

double geomDegToRad(double a) { return a * geomPi / 180.0; }
double geomRadToDeg(double a) { return a * 180.0 / geomPi; }
double geomCosDeg(double a) { return std::cos(geomDegToRad(a)); }
double geomSinDeg(double a) { return std::sin(geomDegToRad(a)); }
double geomTanDeg(double a) { return std::tan(geomDegToRad(a)); }
double geomAcosDeg(double x) { return geomRadToDeg(std::acos(x)); }
double geomAsinDeg(double x) { return geomRadToDeg(std::asin(x)); }
double geomAtanDeg(double x) { return geomRadToDeg(std::atan(x)); }
double geomAtan2Deg(double y, double x) { return geomRadToDeg(std::atan2(y, x)); }

namespace {

// The angles last taken by the arc tangent, by the bits of the vector's coordinates: a segment's
// angle is taken again for every entity it meets, and the value kept is the one the arc tangent
// gives, bit for bit (signed zeros and each not-a-number keep their own keys). The arc tangent's
// branch never sees a vector of two zeros, so the empty slot's key is never found.
struct angleSlot {
    std::uint64_t y = 0, x = 0;
    double degrees = 0.0;
};
constexpr int angleSlotBits = 10;
thread_local constinit angleSlot angleSlots[1 << angleSlotBits];

[[gnu::noinline]] double fillAngle(angleSlot& slot, double y, double x)
{
    slot = {std::bit_cast<std::uint64_t>(y), std::bit_cast<std::uint64_t>(x), geomAtan2Deg(y, x)};
    return slot.degrees;
}

// Untraced in the fuzz build, as the direction table's look-up: its key test tells nothing of the
// input.
GEOM_DIRECTION_UNTRACED double keptAtan2Deg(double y, double x)
{
    const auto ky = std::bit_cast<std::uint64_t>(y), kx = std::bit_cast<std::uint64_t>(x);
    angleSlot& slot = angleSlots[((ky * 0x9E3779B97F4A7C15ull) ^ (kx * 0xC2B2AE3D27D4EB4Full)) >> (64 - angleSlotBits)];
    if (slot.y != ky || slot.x != kx) [[unlikely]]
        return fillAngle(slot, y, x);
    return slot.degrees;
}

} // namespace

double geomDirectionAngle(double x, double y)
{
    if (std::sqrt(x * x + y * y) <= geomCoincidence) return 0.0;
    if (std::fabs(x) <= geomCoincidence) return y > -geomCoincidence ? 90.0 : 270.0;
    // Along the x axis the arc tangent is exact, a signed zero or pi, and costs nothing.
    double a = y == 0.0 && x > 0.0   ? geomRadToDeg(y)
               : y == 0.0 && x < 0.0 ? geomRadToDeg(std::copysign(geomPi, y))
                                     : keptAtan2Deg(y, x);
    return a < 0.0 ? a + 360.0 : a;
}

void geomWrapAngle360(double& a) { nestWrapAngle360(a); }
void geomWrapAngle2Pi(double& a) { nestWrapAnglePeriod(a, geomTwoPi); }

double geomAngleSweep(double a, double b)
{
    geomWrapAngle360(a);
    geomWrapAngle360(b);
    if (std::fabs(b - a) < geomCoincidence) return 0.0;
    if (b < a) b += 360.0;
    return b - a;
}

double geomAngleSweepRad(double a, double b)
{
    geomWrapAngle2Pi(a);
    geomWrapAngle2Pi(b);
    if (a > b) b += geomTwoPi;
    return b - a;
}

thread_local constinit geomDirectionSlot geomDirectionSlots[1 << geomDirectionSlotBits];

void geomDirectionFill(geomDirectionSlot& slot, double degrees)
{
    slot = {std::bit_cast<std::uint64_t>(degrees), geomCosDeg(degrees), geomSinDeg(degrees)};
}

namespace {

// The range tests below compare each direction with two others several times: its cosine and sine
// are taken once, and the same values give the same comparisons bit for bit.
using unitDirection = geomDirection;

double cross(const unitDirection& a, const unitDirection& b) { return a.c * b.s - b.c * a.s; }

bool parallel(const unitDirection& a, const unitDirection& b) { return std::fabs(cross(a, b)) < geomParallelSine; }

bool same(const unitDirection& a, const unitDirection& b) { return parallel(a, b) && a.c * b.c + a.s * b.s > 0.0; }

bool meetOnRadius(const unitDirection& a, const unitDirection& b, double r)
{
    return std::fabs(r * a.c - r * b.c) <= geomCoincidence && std::fabs(r * a.s - r * b.s) <= geomCoincidence;
}

// Steps 2 to 4 of the range test: inside the open range from lo to hi.
int strictlyBetween(const unitDirection& a, const unitDirection& lo, const unitDirection& hi)
{
    if (cross(lo, hi) > 0.0) return cross(lo, a) > 0.0 && cross(a, hi) > 0.0 ? 1 : 0;
    return cross(lo, a) > 0.0 || cross(a, hi) > 0.0 ? 1 : 0;
}

} // namespace

int geomDirectionsParallel(double a, double b) { return parallel(unitDirection(a), unitDirection(b)) ? 1 : 0; }

int geomDirectionsSame(double a, double b) { return same(unitDirection(a), unitDirection(b)) ? 1 : 0; }

int geomAnglesMeetOnRadius(double a, double b, double r)
{
    return meetOnRadius(unitDirection(a), unitDirection(b), r) ? 1 : 0;
}

int geomAnglesParallel(double a, double b)
{
    double d = std::fabs(a - b);
    return d <= geomCoincidence || std::fabs(d - 180.0) <= geomCoincidence ? 1 : 0;
}

int geomAngleBetween(const geomDirection& a, const geomDirection& lo, const geomDirection& hi)
{
    if (same(a, lo) || same(a, hi)) return 1;
    return strictlyBetween(a, lo, hi);
}

int geomAngleBetween(double a, double lo, double hi)
{
    return geomAngleBetween(geomDirection(a), geomDirection(lo), geomDirection(hi));
}

int geomAngleBetweenTol(const geomDirection& a, const geomDirection& lo, const geomDirection& hi, double r)
{
    if (meetOnRadius(a, lo, r) || meetOnRadius(a, hi, r)) return 1;
    return strictlyBetween(a, lo, hi);
}

int geomAngleBetweenTol(double a, double lo, double hi, double r)
{
    return geomAngleBetweenTol(geomDirection(a), geomDirection(lo), geomDirection(hi), r);
}

} // namespace zorafit
