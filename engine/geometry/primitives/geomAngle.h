#pragma once

#include <bit>
#include <cstdint>

// Angles in degrees: trigonometry, wrapping, sweeps and direction tests. A direction angle is
// measured counter-clockwise from +x and lies in [0, 360).

namespace zorafit {

double geomDegToRad(double a);
double geomRadToDeg(double a);
double geomCosDeg(double a);
double geomSinDeg(double a);
double geomTanDeg(double a);
double geomAcosDeg(double x);
double geomAsinDeg(double x);
double geomAtan2Deg(double y, double x); // (-180, 180]
double geomAtanDeg(double x);

// The direction angle of the vector (x, y): 0 for a vector of length at most 1e-6, 90 or 270 for
// a vertical one, else atan2 brought into [0, 360).
double geomDirectionAngle(double x, double y);

// In place into [0, 360] (360 stays 360), and the same in radians into [0, 2 pi].
void geomWrapAngle360(double& a);
void geomWrapAngle2Pi(double& a);

// Counter-clockwise sweep from a to b in [0, 360]; equal directions give 0, never 360.
double geomAngleSweep(double a, double b);
// The same in radians, without the zero snap.
double geomAngleSweepRad(double a, double b);

int geomDirectionsParallel(double a, double b);
int geomDirectionsSame(double a, double b);
// Two directions meet on a circle of radius r within 1e-6 per axis.
int geomAnglesMeetOnRadius(double a, double b, double r);
// Angles that differ by 0 or 180 within 1e-6, without reduction by 360.
int geomAnglesParallel(double a, double b);

// Direction a lies on the counter-clockwise range from lo to hi, ends included.
int geomAngleBetween(double a, double lo, double hi);

// The directions last taken, by angle. The offsetter's crossing search and boxing take the same
// few angles again and again (an arc's ends against every segment near it, the axis points of
// every arc), and a value found here is the one the cosine and sine give, bit for bit. Each
// thread has its own table; an empty slot holds angle 0, whose cosine and sine are 1 and 0.
// The look-up is inline, and only a miss calls out: nearly every direction is found here, and
// the contour operations make millions of them.
struct geomDirectionSlot {
    std::uint64_t key = 0;
    double c = 1.0;
    double s = 0.0;
};
inline constexpr int geomDirectionSlotBits = 10;
extern thread_local constinit geomDirectionSlot geomDirectionSlots[1 << geomDirectionSlotBits];
// Sets the slot to the angle's cosine and sine.
void geomDirectionFill(geomDirectionSlot& slot, double degrees);

// The table's hit test (its key against the angle's bits) says nothing of the geometry: the
// fuzz build neither counts nor traces its branches, which cost more than the look-up itself.
#if defined(__clang__)
#define GEOM_DIRECTION_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define GEOM_DIRECTION_UNTRACED
#endif

// A direction by its cosine and sine, taken once where one range is tested against many directions.
struct geomDirection {
    // Zeros when made without an angle; made from one, both are set once from the kept table and
    // not zeroed first (a direction is made for every point an arc tests).
    double c, s;
    geomDirection() : c(0.0), s(0.0) {}
    // Left unset, for a holder that sets it before any read.
    struct unset {};
    explicit geomDirection(unset) {}
    GEOM_DIRECTION_UNTRACED explicit geomDirection(double degrees)
    {
        const auto key = std::bit_cast<std::uint64_t>(degrees);
        geomDirectionSlot& slot = geomDirectionSlots[(key * 0x9E3779B97F4A7C15ull) >> (64 - geomDirectionSlotBits)];
        if (slot.key != key) [[unlikely]]
            geomDirectionFill(slot, degrees);
        c = slot.c;
        s = slot.s;
    }
};
// The same range test on directions already taken; it answers as the test on their angles does.
int geomAngleBetween(const geomDirection& a, const geomDirection& lo, const geomDirection& hi);
// The same with the ends compared as points on a circle of radius r.
int geomAngleBetweenTol(double a, double lo, double hi, double r);
int geomAngleBetweenTol(const geomDirection& a, const geomDirection& lo, const geomDirection& hi, double r);

} // namespace zorafit
