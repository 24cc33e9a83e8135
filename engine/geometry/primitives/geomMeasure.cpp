/*
 * Measures contours by walking their entity lists and summing boundary integrals, giving length,
 * signed area, centroid and a second-moment ratio, and totals boundary and hole areas over a
 * nestDrawing. Lines and arcs contribute the signed integral of y dx, so direction of travel
 * matters until geomProfileArea flips or drops the sign. The drawing routines take unsigned areas
 * and let a profile's kind decide between adding and subtracting. Arc areas go through a
 * per-thread table keyed by the arc's bits, so no lock is needed. The centroid takes its area from
 * the caller, which must measure it first.
 */
#include "engine/geometry/primitives/geomMeasure.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace zorafit {

namespace {

// The arc's start direction in [0, 360) and its parameter range in radians.
void arcRange(const profileEntity& e, double& t1, double& t2)
{
    Dpoint2 centre = e.centre();
    Dpoint2 start;
    geomPointOnCircle(centre, e.radius(), e.startAngle(), start);
    double a = geomLineAngle(centre, start);
    t1 = a * geomPi / 180.0;
    // The end is not wrapped back into one turn, because t2 - t1 must stay the signed sweep: a
    // start of 270 with a sweep of 180 ends at 450 degrees, not 90.
    t2 = (a + e.sweep()) * geomPi / 180.0;
}

// Null entries are skipped. The visitor cannot stop the walk, so a routine that leaves early, as
// geomProfileCentroid does at a circle, needs its own loop.
template <class Visit> void forEachEntity(const profileEntityList& list, Visit visit)
{
    for (int i = 0; i < list.count; ++i)
        if (const profileEntity* e = list.at(i)) visit(*e);
}

bool leadProfile(const nestPartProfile& p) { return p.kind == profileLeads || p.kind == profileAngleLeads; }
bool punchProfile(const nestPartProfile& p) { return p.punch == 1 || p.punch == 5; }
bool boundaryLike(const nestPartProfile& p) { return p.kind == profileBoundary || (p.kind >= 11 && p.kind <= 15); }

// Unsigned, so the direction a profile is drawn in cannot change a net area; a profile without
// entities counts as zero.
double profileAreaOf(const nestPartProfile& p) { return p.entities ? geomProfileArea(*p.entities, 1) : 0.0; }

// Hands over the position in the drawing, counting null entries too, so an index stored by a
// visitor works with drawing.at.
template <class Visit> void forEachProfile(const nestDrawing& drawing, Visit visit)
{
    for (int i = 0; i < drawing.count; ++i)
        if (const nestPartProfile* p = drawing.at(i)) visit(i, *p);
}

} // namespace

// Signed trapezoid between the line and the x axis: (0,2) to (3,4) gives (2+4)*3/2 = 9, the
// reverse gives -9, and a vertical line gives 0.
double geomLineEntityArea(const profileEntity& e)
{
    double x1 = e.lineStart().x, y1 = e.lineStart().y, x2 = e.lineEnd().x, y2 = e.lineEnd().y;
    return (y1 + y2) * (x2 - x1) / 2.0;
}

namespace {

// The areas of the arcs last measured, by the bits of their five values: a contour's area is taken
// again after each operation that keeps its arcs, and the value kept is the one the sum below
// gives, bit for bit. The empty slot's key, an arc of zeros, has the area it holds, zero.
struct arcAreaSlot {
    std::uint64_t key[5] = {0, 0, 0, 0, 0};
    double area = 0.0;
};
constexpr int arcAreaSlotBits = 9;
// 512 slots for each thread, one candidate slot per key; a colliding arc simply replaces the
// earlier one.
thread_local constinit arcAreaSlot arcAreaSlots[1 << arcAreaSlotBits];

// Integrates y dx with x = xc + r cos t and y = yc + r sin t; f is the antiderivative, and xc
// drops out of dx. Counter-clockwise travel counts negative: radius 1 about the origin with a
// sweep of 360 gives -pi.
[[gnu::noinline]] double arcAreaOf(const profileEntity& e)
{
    double yc = e.centre().y;
    double r = e.radius();
    double t1 = 0.0, t2 = 0.0;
    arcRange(e, t1, t2);
    auto f = [&](double t) { return r * (yc * std::cos(t) - r * t / 2.0 + r * std::sin(2.0 * t) / 4.0); };
    return f(t2) - f(t1);
}

} // namespace

// Untraced in the fuzz build, as the direction table's look-up: its key test tells nothing of the
// input.
GEOM_DIRECTION_UNTRACED double geomArcEntityArea(const profileEntity& e)
{
    std::uint64_t key[5];
    std::uint64_t hash = 0;
    for (int i = 0; i < 5; ++i) {
        key[i] = std::bit_cast<std::uint64_t>(e.geometry[i]);
        hash = (hash ^ key[i]) * 0x9E3779B97F4A7C15ull;
    }
    // The top nine bits pick the slot, since the multiplication carries the influence of lower
    // bits upwards.
    arcAreaSlot& slot = arcAreaSlots[hash >> (64 - arcAreaSlotBits)];
    // The whole key is compared, so a hash collision costs a recalculation but never returns
    // another arc's area. Anything new that arcAreaOf reads from the entity must join the key.
    if (((slot.key[0] ^ key[0]) | (slot.key[1] ^ key[1]) | (slot.key[2] ^ key[2]) | (slot.key[3] ^ key[3]) |
         (slot.key[4] ^ key[4])) != 0) [[unlikely]] {
        for (int i = 0; i < 5; ++i) slot.key[i] = key[i];
        slot.area = arcAreaOf(e);
    }
    return slot.area;
}

double geomEntityArea(const profileEntity& e)
{
    switch (e.kind) {
    case entityLine:
        return geomLineEntityArea(e);
    case entityCircle:
        return geomPi * e.radius() * e.radius();
    case entityArc:
        return geomArcEntityArea(e);
    default:
        return 0.0;
    }
}

double geomEntityLength(const profileEntity& e)
{
    switch (e.kind) {
    case entityLine:
        return geomDistance(e.lineStart(), e.lineEnd());
    case entityCircle:
        return geomTwoPi * e.radius();
    case entityArc:
        return std::fabs(geomPi * e.radius() * e.sweep() / 180.0);
    default:
        return 0.0;
    }
}

// Expects a closed contour with its entities running head to tail. Unless absFlag is 1 the sign
// tells the direction: the unit square taken counter-clockwise sums to -1 and returns 1, taken
// clockwise it returns -1.
double geomProfileArea(const profileEntityList& list, int absFlag)
{
    if (list.count <= 0) return 0.0;
    double sum = 0.0;
    const profileEntity* last = nullptr;
    forEachEntity(list, [&](const profileEntity& e) {
        sum += geomEntityArea(e);
        last = &e;
    });
    // The integral of y dx runs against the enclosed area; a circle's term is positive already.
    if (last && last->kind != entityCircle) sum = -sum;
    if (sum < 0.0 && absFlag == 1) sum = -sum;
    return sum;
}

double geomProfileLength(const profileEntityList& list)
{
    double sum = 0.0;
    forEachEntity(list, [&](const profileEntity& e) { sum += geomEntityLength(e); });
    return sum;
}

// R and S gather the integrals of xy dx and xy dy, which for a counter-clockwise contour are
// -area*cx and area*cy. The area must therefore carry its sign, as geomProfileArea gives it
// without absFlag 1; an absolute area would negate both coordinates of a clockwise contour.
void geomProfileCentroid(const profileEntityList& list, double area, double& cx, double& cy)
{
    double R = 0.0;
    double S = 0.0;
    for (int i = 0; i < list.count; ++i) {
        const profileEntity* pe = list.at(i);
        if (!pe) continue;
        const profileEntity& e = *pe;
        if (e.kind == entityLine) {
            double x1 = e.lineStart().x, y1 = e.lineStart().y, x2 = e.lineEnd().x, y2 = e.lineEnd().y;
            R += (y2 - y1) * (x2 * x2 + x2 * x1 + x1 * x1) / 3.0 - (x2 + x1) * (x1 * y2 - y1 * x2) / 2.0;
            S += (x2 - x1) * (y2 * y2 + y2 * y1 + y1 * y1) / 3.0 - (y2 + y1) * (y1 * x2 - x1 * y2) / 2.0;
        } else if (e.kind == entityCircle) {
            // A circle settles the answer at once, whatever was summed before it and whatever area
            // was passed.
            cx = e.centre().x;
            cy = e.centre().y;
            return;
        } else if (e.kind == entityArc) {
            double xc = e.centre().x, yc = e.centre().y, r = e.radius();
            Dpoint2 s, t;
            geomPointOnCircle({xc, yc}, r, e.startAngle(), s);
            geomArcEndPoint({xc, yc}, r, e.startAngle(), e.sweep(), t);
            double t1 = 0.0, t2 = 0.0;
            arcRange(e, t1, t2);
            double P = (std::sin(2.0 * t2) - std::sin(2.0 * t1)) / 2.0;
            double Q = t2 - t1;
            R += xc * yc * (t.x - s.x) + (r * r * xc / 2.0) * (P - Q) +
                 (yc / 2.0) * ((t.x - xc) * (t.x - xc) - (s.x - xc) * (s.x - xc)) -
                 ((t.y - yc) * (t.y - yc) * (t.y - yc) - (s.y - yc) * (s.y - yc) * (s.y - yc)) / 3.0;
            S += xc * yc * (t.y - s.y) + (r * r * yc / 2.0) * (P + Q) +
                 (xc / 2.0) * ((t.y - yc) * (t.y - yc) - (s.y - yc) * (s.y - yc)) -
                 ((t.x - xc) * (t.x - xc) * (t.x - xc) - (s.x - xc) * (s.x - xc) * (s.x - xc)) / 3.0;
        }
    }
    if (std::fabs(area) > geomCoincidence) {
        cx = -R / area;
        cy = S / area;
    } else {
        // A vanishing area cannot be divided by, so the origin stands for "no centroid" and looks
        // the same as a real one there.
        cx = 0.0;
        cy = 0.0;
    }
}

double geomProfileSecondMomentRatio(const profileEntityList& list, double a, double b, double c)
{
    double sum = 0.0;
    forEachEntity(list, [&](const profileEntity& e) {
        if (e.kind == entityLine) {
            double X1 = e.lineStart().x - a, Y1 = e.lineStart().y - b, X2 = e.lineEnd().x - a, Y2 = e.lineEnd().y - b;
            sum += (Y2 - Y1) * (X2 - X1) / 12.0 *
                   (3.0 * X2 * X2 + 2.0 * X1 * X2 + X1 * X1 + Y2 * Y2 + 2.0 * Y1 * Y2 + 3.0 * Y1 * Y1);
        } else if (e.kind == entityCircle) {
            double r = e.radius();
            sum += geomPi * r * r * r * r;
        } else if (e.kind == entityArc) {
            double xc = e.centre().x, yc = e.centre().y, r = e.radius();
            double t1 = e.startAngle() * geomPi / 180.0;
            double tw = e.sweep() * geomPi / 180.0;
            double t2 = t1 + tw;
            sum += r * r *
                   ((xc * xc + yc * yc) / 2.0 + tw * r * r / 4.0 + 2.0 * xc * r * (std::sin(t2) - std::sin(t1)) / 3.0 +
                    2.0 * yc * r * (std::cos(t1) - std::cos(t2)) / 3.0);
        }
    });
    // c must not be zero; the result takes its sign from c.
    return std::fabs(sum) / c;
}

// Net is boundaries minus holes: a boundary of 100 with holes of 10 and 5 gives 85. The largest
// may be of any kind not skipped, and the first of equals wins. An index of 0 with largest 0 means
// nothing had area.
int dwgDrawingNetArea(const nestDrawing& drawing, int& index, double& largest, double& net)
{
    index = 0;
    largest = 0.0;
    net = 0.0;
    forEachProfile(drawing, [&](int i, const nestPartProfile& p) {
        if (leadProfile(p) || punchProfile(p) || p.grownCopy) return;
        double area = profileAreaOf(p);
        if (p.kind == profileHole) net -= area;
        if (p.kind == profileBoundary) net += area;
        if (area > largest) {
            largest = area;
            index = i;
        }
    });
    return 1;
}

// Only leads are left out here; punch profiles and grown copies count, unlike in
// dwgDrawingNetArea. Boundaries of 100 and 50 with a hole of 30 give a total of 150 and a net of
// 120.
int dwgDrawingBoundaryAndNetArea(const nestDrawing& drawing, int& index, double& boundaryTotal, double& net)
{
    index = 0;
    double largest = 0.0;
    double total = 0.0;
    double sum = 0.0;
    forEachProfile(drawing, [&](int i, const nestPartProfile& p) {
        if (leadProfile(p)) return;
        double area = profileAreaOf(p);
        if (p.kind == profileHole) sum -= area;
        if (p.kind == profileBoundary) {
            sum += area;
            total += area;
        }
        if (area > largest) {
            largest = area;
            index = i;
        }
    });
    boundaryTotal = total;
    net = sum;
    return 1;
}

// Subtracts every hole not skipped from the single largest boundary-like profile, wherever the
// hole lies.
int dwgLargestBoundaryNetArea(const nestDrawing& drawing, int& index, double& largest, double& result)
{
    index = 0;
    largest = 0.0;
    auto skipped = [](const nestPartProfile& p) { return leadProfile(p) || p.punch == 1; };
    forEachProfile(drawing, [&](int i, const nestPartProfile& p) {
        if (skipped(p) || !boundaryLike(p)) return;
        double area = profileAreaOf(p);
        // A later profile within 1e-6 of the largest takes its place.
        if (area > largest - geomCoincidence) {
            // Largest can drop slightly here, and since it starts at 0 even a profile of zero area
            // can set the index.
            largest = area;
            index = i;
        }
    });
    result = largest;
    if (drawing.count > 1)
        forEachProfile(drawing, [&](int, const nestPartProfile& p) {
            if (!skipped(p) && p.kind == profileHole) result -= profileAreaOf(p);
        });
    return 1;
}

} // namespace zorafit
