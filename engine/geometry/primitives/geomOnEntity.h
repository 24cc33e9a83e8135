#pragma once

// Whether a point lies on a line, a segment, a ray or an arc, with the kernel's tolerances.

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

// p lies within 1e-6 of the line through q at the angle.
int geomPointOnLineAtAngle(const Dpoint2& q, double angle, const Dpoint2& p);
// p on the segment a-b, widened by 1e-6 of length at each end; a degenerate segment holds nothing.
int geomPointOnSegment(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p);
int geomPointOnSegmentFirst(const Dpoint2& p, const Dpoint2& a, const Dpoint2& b);
// The same question answered through the parameters along x and y.
int geomPointOnSegmentParametric(const Dpoint2& a, const Dpoint2& b, const Dpoint2& p);
int geomPointOnRay(const Dpoint2& q, double angle, const Dpoint2& p);

// A segment with its direction angle and that angle's cosine and sine, taken once where one
// segment meets several tests; each test answers as its form on the two points does.
struct geomSegmentFrame {
    Dpoint2 a, b;
    double angle;
    geomDirection u;
    geomSegmentFrame(const Dpoint2& from, const Dpoint2& to);
};
int geomPointOnLineAlong(const Dpoint2& q, const geomDirection& u, const Dpoint2& p);
int geomPointOnSegment(const geomSegmentFrame& s, const Dpoint2& p);
int geomPointOnSegmentParametric(const geomSegmentFrame& s, const Dpoint2& p);

// The angular part of the arc tests: the direction of p from the centre lies on the arc.
int geomArcAngleContains(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p);
int geomArcAngleContainsStrict(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p);
// Radius within 1e-5 and the angular test; the strict form within 1e-6 and ends compared as points.
int geomPointOnArc(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p);
// geomPointOnArc for each of n points of one arc, the arc's range taken once: on[i] as
// geomPointOnArc answers for points[i].
void geomPointsOnArc(const Dpoint2& c, double r, double start, double sweep, const Dpoint2* points, int n, int* on);
int geomPointOnArcStrict(const Dpoint2& c, double r, double start, double sweep, const Dpoint2& p);

// An arc whose directions of its range are taken once, at the first point that needs them, where
// several points are tested against one arc: on answers as geomPointOnArc, onStrict as
// geomPointOnArcStrict.
class geomArcRange {
public:
    geomArcRange(const Dpoint2& c, double r, double start, double sweep);
    int on(const Dpoint2& p) const;
    int onStrict(const Dpoint2& p) const;
    // The angular parts alone (geomArcAngleContains and its strict form).
    int contains(const Dpoint2& p) const;
    int containsStrict(const Dpoint2& p) const;
    // on for each of the circle's own axis points in geomCircleAxisPoints' order, as on answers.
    void onAxes(int (&answers)[4]) const;

private:
    const geomDirection& from() const;
    Dpoint2 c_;
    double r_;
    double lo_ = 0.0, hi_ = 0.0;
    // Reals where flags would do, from when the fuzz build traced the kernel's integer comparisons.
    double whole_ = -1.0;        // the answer for every direction, or -1 when the direction decides
    mutable double taken_ = 0.0; // 1 once the directions are taken
    // Set at the first test that needs them (the sanitizer build pays for every zeroing).
    mutable geomDirection from_{geomDirection::unset{}}, to_{geomDirection::unset{}};
};

// The arc's points of largest x, largest y, smallest x and smallest y.
void geomArcExtremePoints(const Dpoint2& c, double r, double start, double sweep, Dpoint2 out[4]);

} // namespace zorafit
