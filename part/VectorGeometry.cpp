// Measures and constructions on single path elements and pairs of them.

#include "part/VectorGeometry.h"

#include "common/MachineKind.h"
#include "common/PlaneDistance.h"
#include "part/PartConstants.h"
#include "part/PartServices.h"

#include <algorithm>
#include <cmath>

using namespace tarnex::part;

namespace {

// Below this a line counts as vertical, horizontal or parallel.
constexpr float kLineTolerance = 0.001f;
// Elements with these flags end where something happens, so an arc carrying one is not continued.
constexpr uint16_t kJointFlags = 0x283B;

bool IsArcKind(uint8_t g) { return g == kClockwiseArc || g == kCounterClockwiseArc; }

float Hypot(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// Sweep from angle a to angle b in the travel direction, in [0, 2 pi).
float SweepBetween(float a, float b, bool clockwise)
{
    // Travelling from 0.5 to 1.0 gives 0.5 counterclockwise, but -0.5 and so about 5.78 clockwise.
    // Equal angles give 0, not a full turn.
    float s = clockwise ? a - b : b - a;
    while (s < 0)
        s += kTwoPi;
    while (s >= kTwoPi)
        s -= kTwoPi;
    return s;
}

struct Rect {
    float minX, maxX, minY, maxY;
    // The borders belong to the rectangle. A horizontal or vertical segment has a rectangle
    // without thickness, so computed points need some widening to be found in it.
    bool Holds(float x, float y, float widen = 0) const
    {
        return x >= minX - widen && x <= maxX + widen && y >= minY - widen && y <= maxY + widen;
    }
};

Rect RectOf(float x1, float y1, float x2, float y2)
{
    return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

CFloatBox BoxOf(float x1, float y1, float x2, float y2)
{
    CFloatBox b;
    b.SetPoint(x1, y1);
    b.Expand(x2, y2);
    return b;
}

// Two infinite lines through point pairs; `tol` decides vertical and parallel.
int LinesMeet(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2, float tol,
              ElementPoint& out)
{
    // Vertical is judged by the difference in x, before any slope is formed, because the slope
    // divides by that difference.
    const bool aVertical = std::fabs(ax2 - ax1) <= tol;
    const bool bVertical = std::fabs(bx2 - bx1) <= tol;
    if (aVertical && bVertical)
        return 0;
    // The vertical line supplies x, and the other line's equation gives y there.
    if (aVertical || bVertical) {
        const float x = aVertical ? ax1 : bx1;
        const float m = aVertical ? (by2 - by1) / (bx2 - bx1) : (ay2 - ay1) / (ax2 - ax1);
        const float k = aVertical ? by1 - m * bx1 : ay1 - m * ax1;
        out = {x, m * x + k};
        return 1;
    }
    const float m1 = (ay2 - ay1) / (ax2 - ax1), k1 = ay1 - m1 * ax1;
    const float m2 = (by2 - by1) / (bx2 - bx1), k2 = by1 - m2 * bx1;
    // The tolerance applies to the difference of the slopes, not to an angle. The same test keeps
    // the divisor below away from 0.
    if (std::fabs(m1 - m2) < tol)
        return 0;
    // Solves m1 x + k1 = m2 x + k2. For y = x and y = -x + 2 this is (2 - 0) / (1 + 1) = 1, so the
    // lines meet at (1, 1).
    const float x = (k2 - k1) / (m1 - m2);
    out = {x, m1 * x + k1};
    return 1;
}

// The line through two points with a circle.
int LineMeetsCircle(float x1, float y1, float x2, float y2, float cx, float cy, float r, float tol, ElementPoint& p1,
                    ElementPoint& p2)
{
    if (std::fabs(x2 - x1) <= tol) {
        const float x0 = x1;
        if (std::fabs(x0 - cx) > r + 1e-4f)
            return 0;
        // The check above lets a line pass up to 1e-4 outside the circle, where the difference is
        // slightly negative; fabs keeps the root real.
        const float root = std::sqrt(std::fabs(r * r - (x0 - cx) * (x0 - cx)));
        p1 = {x0, cy + root};
        p2 = {x0, cy - root};
        return 1;
    }
    if (std::fabs(y2 - y1) < tol) {
        const float y0 = y1;
        if (std::fabs(y0 - cy) > r + 1e-4f)
            return 0;
        const float root = std::sqrt(std::fabs(r * r - (y0 - cy) * (y0 - cy)));
        p1 = {cx + root, y0};
        p2 = {cx - root, y0};
        return 1;
    }
    // Putting y = m x + k into the circle's equation gives a quadratic in x. The terms are formed
    // in double because large squares are subtracted from each other, which would cost a float its
    // small digits.
    const double m = (double(y2) - y1) / (double(x2) - x1);
    const double k = y1 - m * x1;
    double r1 = 0, r2 = 0;
    if (!SolveQuadratic(r1, r2, m * m + 1, 2 * (m * (k - cy) - cx),
                        (k - cy) * (k - cy) - double(r) * r + double(cx) * cx))
        return 0;
    p1 = {float(r1), float(m * r1 + k)};
    p2 = {float(r2), float(m * r2 + k)};
    return 1;
}

int CirclesMeet(float c1x, float c1y, float r1, float c2x, float c2y, float r2, ElementPoint& p1, ElementPoint& p2)
{
    const double dx = double(c2x) - c1x, dy = double(c2y) - c1y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Concentric circles have no single meeting point; callers expect none.
    if (d <= 0 || d > double(r1) + r2 || std::fabs(double(r1) - r2) > d)
        return 0;
    // a is the distance from the first centre, along the line of centres, to the chord through
    // both meeting points. Two circles of radius 5 with centres 6 apart give a = 36 / 12 = 3 and a
    // half chord of 4.
    const double a = (double(r1) * r1 - double(r2) * r2 + d * d) / (2 * d);
    const double px = c1x + a * dx / d, py = c1y + a * dy / d;
    // This is the half chord divided by d, because dx and dy below still have length d. At a
    // tangency rounding can make the difference negative, so it is held at 0.
    const double h = std::sqrt(std::max(0.0, double(r1) * r1 - a * a)) / d;
    p1 = {float(px - dy * h), float(py + dx * h)};
    p2 = {float(px + dy * h), float(py - dx * h)};
    return 1;
}

} // namespace

// Expects an angle already brought into [0, 2 pi), since a negative one falls through to 4. An
// angle on an axis belongs to the quadrant that begins there.
int AngleQuadrant(float angle)
{
    if (angle >= 0 && angle < kHalfPi)
        return 1;
    if (angle >= kHalfPi && angle < kPi)
        return 2;
    if (angle >= kPi && angle < kThreeHalfPi)
        return 3;
    return 4;
}

bool AnglesCoincide(float a, float b)
{
    const float d = std::fabs(a - b);
    // The second limit is about 2 pi - 0.009 and catches angles on both sides of the zero
    // direction: 0.002 and 6.281 differ by 6.279 and coincide. Both angles must come from the same
    // single turn.
    return d < 0.009f || d > 6.2741804f;
}

// Measured at the end point, so changing X or Y without the centre changes the radius too.
float CVector::Radius() const { return Hypot(X - CX, Y - CY); }

// Works out the clockwise sweep first and takes the rest of the turn for a counterclockwise arc.
// From angle 0 to pi/2 that is 3/2 pi clockwise and pi/2 counterclockwise. startAngle is the plain
// atan2 value, which may be negative, and a line leaves it untouched.
float CVector::Sweep(float sx, float sy, float* startAngle) const
{
    if (!IsArcKind(G))
        return 0;
    const float a = std::atan2(sy - CY, sx - CX);
    const float b = std::atan2(Y - CY, X - CX);
    if (startAngle)
        *startAngle = a;
    float e = a - b;
    if (e < 0)
        e += kTwoPi;
    return G == kClockwiseArc ? e : kTwoPi - e;
}

float CVector::Length(float sx, float sy, bool fullCircle) const
{
    if (!IsArcKind(G))
        return Hypot(X - sx, Y - sy);
    const float r = Radius();
    const float length = r * Sweep(sx, sy);
    // When start and end coincide, Sweep gives 0 clockwise but 2 pi counterclockwise. fullCircle
    // turns the first case into a whole circumference; without it such an arc measures 0.
    if (fullCircle && length < 0.001f)
        return r * kTwoPi;
    return length;
}

float CVector::PointAngle(float x, float y) const
{
    float a = std::atan2(y - CY, x - CX);
    if (a < 0)
        a += kTwoPi;
    return a;
}

// An arc's direction is its radius direction turned a quarter to the travel side: a clockwise arc
// starting right of its centre sets off at -pi/2, straight down. The results are not brought back
// into one turn, so compare them with care.
void CVector::TangentAngle(float sx, float sy, float& startDir, float& endDir) const
{
    if (!IsArcKind(G)) {
        startDir = endDir = std::atan2(Y - sy, X - sx);
        return;
    }
    const float turn = G == kClockwiseArc ? -kHalfPi : kHalfPi;
    startDir = std::atan2(sy - CY, sx - CX) + turn;
    endDir = std::atan2(Y - CY, X - CX) + turn;
}

// Makes this element the first `length` of the source, measured from (sx, sy) along the line or
// around the arc. Flags are cleared, while feed, process and dwell keep the values they had here.
void CVector::MakeTangentSegment(float length, const CVector& source, float sx, float sy)
{
    G = source.G;
    Opts = 0;
    if (!IsArcKind(source.G)) {
        const float dir = std::atan2(source.Y - sy, source.X - sx);
        X = sx + length * std::cos(dir);
        Y = sy + length * std::sin(dir);
        return;
    }
    const float r = source.Radius();
    float a = std::atan2(sy - source.CY, sx - source.CX);
    // Arc length divided by radius is the angle to turn: a length of 1 on a radius of 2 turns 0.5.
    // The source's radius must therefore not be 0.
    a += source.G == kClockwiseArc ? -length / r : length / r;
    X = source.CX + r * std::cos(a);
    Y = source.CY + r * std::sin(a);
    CX = source.CX;
    CY = source.CY;
    ArcTol = source.ArcTol;
}

uint8_t CVector::Rotate(float px, float py, float angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](float& x, float& y) {
        // Both differences are taken before x is overwritten, since the new y needs the old x. A
        // positive angle turns counterclockwise: (1, 0) about the origin by pi/2 becomes (0, 1).
        const double dx = x - px, dy = y - py;
        x = float(dx * c - dy * s + px);
        y = float(dx * s + dy * c + py);
    };
    turn(X, Y);
    // The centre has to turn with the end point to keep the radius. A line's CX and CY are not
    // used and stay.
    if (IsArcKind(G))
        turn(CX, CY);
    return G;
}

void CVector::Midpoint(float sx, float sy, float& outX, float& outY) const
{
    if (!IsArcKind(G)) {
        outX = (sx + X) / 2;
        outY = (sy + Y) / 2;
        return;
    }
    const float s = std::atan2(sy - CY, sx - CX);
    const float e = std::atan2(Y - CY, X - CX);
    float h = s - e;
    if (h < 0)
        h += kTwoPi;
    // h is the clockwise sweep, so a counterclockwise arc covers 2 pi - h. From 0 to pi/2, h is
    // 3/2 pi: the middle lies at pi/4 counterclockwise and at -3/4 pi clockwise.
    const float a = G == kCounterClockwiseArc ? s + (kTwoPi - h) / 2 : s - h / 2;
    const float r = Radius();
    outX = CX + r * std::cos(a);
    outY = CY + r * std::sin(a);
}

float CVector::ArcExtents(float sx, float sy, CFloatBox& box) const
{
    box.SetPoint(X, Y);
    box.Expand(sx, sy);
    const float r = Radius();
    float l = PointAngle(sx, sy);
    float h = PointAngle(X, Y);
    // After the swap the arc runs counterclockwise from l to h for both kinds, so the tests below
    // are written for one direction.
    if (G == kClockwiseArc)
        std::swap(l, h);
    // An arc from 6.1 to 0.2 passes the zero direction, so the circle's rightmost point joins the
    // box.
    if (l > kThreeHalfPi && h < kHalfPi)
        box.Expand(CX + r, CY);
    else if (l < kHalfPi && kHalfPi < h)
        box.Expand(CX, CY + r);
    else if (l < kPi && kPi < h)
        box.Expand(CX - r, CY);
    else if (l < kThreeHalfPi && kThreeHalfPi < h)
        box.Expand(CX, CY - r);
    return r;
}

// Dwell and the joint flags are tested on this element alone, so swapping the two arcs can change
// the answer. End points are not compared; the caller has to know that the arcs adjoin.
bool CVector::IsContinuationOf(const CVector& o) const
{
    if (G != o.G || !IsArcKind(G) || Dwell != 0)
        return false;
    // Feed and tolerance must agree as well as the circle, because one merged element can hold a
    // single value of each.
    if (std::fabs(Radius() - o.Radius()) > 0.001f || std::fabs(CX - o.CX) > 0.001f || std::fabs(CY - o.CY) > 0.001f ||
        std::fabs(ArcTol - o.ArcTol) > 0.001f || F != o.F)
        return false;
    if ((Opts & VectorFlag::Interruption) || (o.Opts & VectorFlag::Interruption) || (Opts & kJointFlags))
        return false;
    const bool ownProcess = Opts & VectorFlag::ProcessChange;
    if (ownProcess != bool(o.Opts & VectorFlag::ProcessChange))
        return false;
    // Arcs of different processes stay apart: a merged arc keeps only the first one's process.
    return !ownProcess || Process == o.Process;
}

namespace {

// Whether (px, py) lies on the element at least `minLength` from its start (or, with `fromEnd`,
// before its end).
bool PointOnElement(const CVector& v, float sx, float sy, float px, float py, float minLength, bool fromEnd)
{
    // The rectangle test does not measure the distance from the line, nor does the arc branch
    // check the point's radius. The caller must pass a point already known to lie on the infinite
    // line or the full circle.
    if (!v.IsArc()) {
        if (!RectOf(sx, sy, v.X, v.Y).Holds(px, py, 1e-4f))
            return false;
        return (fromEnd ? Hypot(v.X - px, v.Y - py) : Hypot(px - sx, py - sy)) >= minLength;
    }
    const bool cw = v.G == kClockwiseArc;
    const float a = std::atan2(sy - v.CY, sx - v.CX), b = std::atan2(v.Y - v.CY, v.X - v.CX);
    const float c = std::atan2(py - v.CY, px - v.CX);
    float o = cw ? a - b : b - a;
    // o is the sweep of the whole arc and m the part between the point and the chosen end. For a
    // clockwise arc from 0 to -pi/2 and a point at -pi/4, o is pi/2 and m is pi/4 from either end.
    float m = fromEnd ? (cw ? c - b : b - c) : (cw ? a - c : c - a);
    if (m < 0)
        m += kTwoPi;
    // A sweep near 0 counts as a full turn, so an arc that ends at its start accepts points all
    // round the circle.
    if (o < 1e-4f)
        o += kTwoPi;
    return m <= o + 1e-4f && v.Radius() * m >= minLength;
}

} // namespace

bool CVector::IsPointAfterStart(float sx, float sy, float px, float py, float minLength) const
{
    return PointOnElement(*this, sx, sy, px, py, minLength, false);
}

bool CVector::IsPointBeforeEnd(float sx, float sy, float px, float py, float minLength) const
{
    return PointOnElement(*this, sx, sy, px, py, minLength, true);
}

bool CVector::CrossAxis(float sx, float sy, int axis, float value, float& out, float tol) const
{
    const bool vertical = axis == 1; // x = value, answer a y
    if (IsArcKind(G)) {
        CFloatBox box;
        const float r = ArcExtents(sx, sy, box);
        const float lo = vertical ? box.MinX : box.MinY, hi = vertical ? box.MaxX : box.MaxY;
        if (value < lo - tol || value > hi + tol)
            return false;
        const float centre = vertical ? CX : CY; // coordinate along the crossed axis
        const float other = vertical ? CY : CX;  // coordinate of the answer
        // Squared half chord at `value`. The tolerance above can admit a value just outside the
        // circle, which makes this negative and means no crossing.
        const float d = r * r - (value - centre) * (value - centre);
        if (d < 0)
            return false;
        const float plus = other + std::sqrt(d);
        const float olo = vertical ? box.MinY : box.MinX, ohi = vertical ? box.MaxY : box.MaxX;
        // The upper or right-hand root is taken if it lies in the arc's box, otherwise the other
        // one, without a further test. With r = 5 about the origin and value 3 the roots are 4 and
        // -4; a box that ends at y = 0 selects -4.
        out = (plus < olo - tol || plus > ohi + tol) ? other - std::sqrt(d) : plus;
        return true;
    }
    if (vertical) {
        if (value < std::min(sx, X) - tol || value > std::max(sx, X) + tol)
            return false;
        // A vertical line on x = value has no single y to answer with, and the division below
        // would be by nearly 0.
        if (std::fabs(X - sx) < kLineTolerance)
            return false;
        out = sy + (Y - sy) * (value - sx) / (X - sx);
        return true;
    }
    if (value < std::min(sy, Y) - tol || value > std::max(sy, Y) + tol)
        return false;
    // Must come before the slope, which a vertical line does not have.
    if (std::fabs(X - sx) < kLineTolerance) {
        out = X; // a vertical line crossed by a horizontal one
        return true;
    }
    const float slope = (Y - sy) / (X - sx);
    if (std::fabs(Y - sy) < kLineTolerance || std::fabs(slope) < kLineTolerance)
        return false;
    out = sx + (value - sy) / slope;
    return true;
}

int CVector::GetProcessIndex(const CPartServices& services) const
{
    // This machine kind uses the process number directly as the index; on others the remainder
    // makes numbers a whole slot count apart share a slot.
    return tarnex::IsMachine(services.MachineInfo().MachineType(), tarnex::MachineKind::RV10_160i)
               ? Process
               : Process % kProcessSlotCount;
}

bool CVector::UsesSecondProcessBank(const CPartServices& services) const
{
    // The cast wraps negative differences to large numbers, so one comparison tests for 12 to 23:
    // 11 becomes 255 and fails, 23 becomes 11 and passes.
    return tarnex::IsMachine(services.MachineInfo().MachineType(), tarnex::MachineKind::RV10_160i) &&
           static_cast<uint8_t>(Process - 12) < 12;
}

void CVector::MakeOffsetElement(OffsetElement& out, float sx, float sy, float a1, float a2, float d) const
{
    out.G = G;
    // a1 and a2 are the travel directions at start and end, and a positive d moves to the right of
    // travel: heading along +x with d = 0.1 lowers y by 0.1.
    out.StartX = sx + d * std::cos(a1 - kHalfPi);
    out.StartY = sy + d * std::sin(a1 - kHalfPi);
    out.EndX = X + d * std::cos(a2 - kHalfPi);
    out.EndY = Y + d * std::sin(a2 - kHalfPi);
    // The centre stays, so the offset arc is concentric with the original, and its radius follows
    // from the moved points.
    out.CX = CX;
    out.CY = CY;
    out.StartDir = a1;
    out.EndDir = a2;
}

// Pairs of elements.

int IntersectLines(const CVector& a, float asx, float asy, const CVector& b, float bsx, float bsy, ElementPoint& out)
{
    // The lines are unbounded here, so the point may lie outside both elements; callers that need
    // it on them must check.
    return LinesMeet(asx, asy, a.X, a.Y, bsx, bsy, b.X, b.Y, kLineTolerance, out);
}

int IntersectLineCircle(const CVector& line, float lsx, float lsy, const CVector& arc, float asx, float asy,
                        ElementPoint& p1, ElementPoint& p2)
{
    // Takes the radius from the arc's start, whereas Radius() takes it from the end.
    const float r = Hypot(asx - arc.CX, asy - arc.CY);
    return LineMeetsCircle(lsx, lsy, line.X, line.Y, arc.CX, arc.CY, r, kLineTolerance, p1, p2);
}

int IntersectCircles(const CVector& a, const CVector& b, ElementPoint& p1, ElementPoint& p2)
{
    return CirclesMeet(a.CX, a.CY, a.Radius(), b.CX, b.CY, b.Radius(), p1, p2);
}

namespace {

// Every meeting point of the two elements' lines or circles: 0, 1 or 2 of them.
int MeetingPoints(const CVector& a, float asx, float asy, const CVector& b, float bsx, float bsy, ElementPoint pts[2])
{
    const bool aArc = IsArcKind(a.G), bArc = IsArcKind(b.G);
    if (!aArc && !bArc)
        return IntersectLines(a, asx, asy, b, bsx, bsy, pts[0]);
    // The helpers answer 1 for success with both points filled, which becomes a count of 2 here.
    if (aArc && bArc)
        return IntersectCircles(a, b, pts[0], pts[1]) ? 2 : 0;
    if (!aArc)
        return IntersectLineCircle(a, asx, asy, b, bsx, bsy, pts[0], pts[1]) ? 2 : 0;
    return IntersectLineCircle(b, bsx, bsy, a, asx, asy, pts[0], pts[1]) ? 2 : 0;
}

} // namespace

bool IntersectVectors(const CVector& first, float fsx, float fsy, CVector& second, float ssx, float ssy, float tol)
{
    ElementPoint pts[2];
    const int n = MeetingPoints(first, fsx, fsy, second, ssx, ssy, pts);
    if (n == 0)
        return false;
    ElementPoint p = pts[0];
    // first begins where second should end, so the candidate nearer to first's start is the one
    // that belongs to this joint.
    if (n == 2 && Hypot(pts[1].X - fsx, pts[1].Y - fsy) < Hypot(pts[0].X - fsx, pts[0].Y - fsy))
        p = pts[1];
    // The difference is how far the joint would move along first: if 10 remain from the old start
    // and 9.98 from p, it moves 0.02. Moves beyond tol are refused.
    if (std::fabs(first.Length(fsx, fsy, false) - first.Length(p.X, p.Y, false)) > tol)
        return false;
    const float oldX = second.X, oldY = second.Y;
    const float before = second.Length(ssx, ssy, false);
    // second is changed on trial, because its new length can be measured only with the new end
    // point. If that length shifts by more than tol, the old end is put back, so a false return
    // leaves second unchanged.
    second.X = p.X;
    second.Y = p.Y;
    if (std::fabs(before - second.Length(ssx, ssy, false)) <= tol)
        return true;
    second.X = oldX;
    second.Y = oldY;
    return false;
}

bool ElementsCross(const CVector& a, float asx, float asy, const CVector& b, float bsx, float bsy)
{
    if (!BoxOf(asx, asy, a.X, a.Y).Overlaps(BoxOf(bsx, bsy, b.X, b.Y)))
        return false;
    const Rect ra = RectOf(asx, asy, a.X, a.Y), rb = RectOf(bsx, bsy, b.X, b.Y);
    ElementPoint pts[2];
    const int n = MeetingPoints(a, asx, asy, b, bsx, bsy, pts);
    // The points come from unbounded lines and full circles, so each must also lie within both
    // rectangles. Borders count as inside, so elements that share an end point can be reported as
    // crossing.
    for (int i = 0; i < n; ++i)
        if (ra.Holds(pts[i].X, pts[i].Y) && rb.Holds(pts[i].X, pts[i].Y))
            return true;
    return false;
}

bool SegmentCrossesSegment(float x1, float y1, float x2, float y2, const CVector& element, float sx, float sy,
                           ElementPoint& out)
{
    // A local point keeps `out` untouched unless the crossing is confirmed. Parallel segments,
    // including ones that overlap, give false.
    ElementPoint p;
    if (!LinesMeet(x1, y1, x2, y2, sx, sy, element.X, element.Y, kLineTolerance, p))
        return false;
    if (!RectOf(x1, y1, x2, y2).Holds(p.X, p.Y, kLineTolerance) ||
        !RectOf(sx, sy, element.X, element.Y).Holds(p.X, p.Y, kLineTolerance))
        return false;
    out = p;
    return true;
}

bool SegmentCrossesArc(float x1, float y1, float x2, float y2, const CVector& arc, float sx, float sy,
                       ElementPoint& out)
{
    ElementPoint pts[2];
    if (!LineMeetsCircle(x1, y1, x2, y2, arc.CX, arc.CY, arc.Radius(), kLineTolerance, pts[0], pts[1]))
        return false;
    const Rect seg = RectOf(x1, y1, x2, y2), el = RectOf(sx, sy, arc.X, arc.Y);
    // The first point that passes wins, in the order LineMeetsCircle gives them and not by
    // distance from (x1, y1); on a vertical segment the upper one is tried first.
    for (const ElementPoint& p : pts) {
        if (std::fabs(p.X - x1) <= kLineTolerance && std::fabs(p.Y - y1) <= kLineTolerance)
            continue; // the segment starts on the arc: that is where it comes from
        if (seg.Holds(p.X, p.Y, kLineTolerance) && el.Holds(p.X, p.Y, kLineTolerance)) {
            out = p;
            return true;
        }
    }
    return false;
}

// Offset records.

namespace {

// The unbounded line or full circle that an offset record lies on, in double. `arc` tells which
// group is filled. For a vertical line only x is to be used, since the tangent behind m and k is
// meaningless there.
struct OffsetCurve {
    bool arc;
    // line: through (x, y) with direction dir; vertical when flagged
    bool vertical;
    double x, y, m, k;
    // circle
    double cx, cy, r;
};

OffsetCurve CurveOf(const OffsetElement& e, bool second)
{
    OffsetCurve c{};
    c.arc = IsArcKind(e.G);
    if (c.arc) {
        c.cx = e.CX;
        c.cy = e.CY;
        // The radius is taken at the joint: the end of the first record or the start of the
        // second.
        const double px = second ? e.StartX : e.EndX, py = second ? e.StartY : e.EndY;
        c.r = std::hypot(px - c.cx, py - c.cy);
        return c;
    }
    c.vertical = std::fabs(e.StartX - e.EndX) < 1e-4f;
    c.x = c.vertical ? e.EndX : e.StartX;
    c.y = e.StartY;
    // The slope comes from the stored direction rather than from the two offset points, and k
    // makes the line pass through the start.
    c.m = std::tan(double(e.StartDir));
    c.k = c.y - c.m * c.x;
    return c;
}

// Line into circle: the real roots as points.
int LineIntoCircle(const OffsetCurve& line, const OffsetCurve& circle, ElementPoint pts[2])
{
    double r1 = 0, r2 = 0;
    if (line.vertical) {
        // (x0 - cx)^2 + (y - cy)^2 = r^2 in y
        const double dx = line.x - circle.cx;
        if (!SolveQuadratic(r1, r2, 1, -2 * circle.cy, circle.cy * circle.cy + dx * dx - circle.r * circle.r))
            return 0;
        pts[0] = {float(line.x), float(r1)};
        pts[1] = {float(line.x), float(r2)};
        return 2;
    }
    // For y = x and a circle of radius 5 about (1, 0) the equation is 2x^2 - 2x - 24 = 0, with
    // roots 4 and -3 and so the points (4, 4) and (-3, -3).
    const double m = line.m, k = line.k;
    if (!SolveQuadratic(r1, r2, m * m + 1, 2 * (m * (k - circle.cy) - circle.cx),
                        (k - circle.cy) * (k - circle.cy) - circle.r * circle.r + circle.cx * circle.cx))
        return 0;
    pts[0] = {float(r1), float(m * r1 + k)};
    pts[1] = {float(r2), float(m * r2 + k)};
    return 2;
}

int CircleIntoCircle(const OffsetCurve& a, const OffsetCurve& b, ElementPoint pts[2])
{
    // Subtracting one circle's equation from the other leaves a line through their common points,
    // so meeting that line with one circle is enough. Its slope divides by the difference in cy,
    // hence the separate branch for centres at equal height.
    if (std::fabs(a.cy - b.cy) >= 0.001) {
        // Radical line y = m x + k of the two circles.
        const double m = -(b.cx - a.cx) / (b.cy - a.cy);
        const double k =
            (a.r * a.r - b.r * b.r - a.cx * a.cx + b.cx * b.cx - a.cy * a.cy + b.cy * b.cy) / (2 * (b.cy - a.cy));
        OffsetCurve line{};
        line.m = m;
        line.k = k;
        return LineIntoCircle(line, a, pts);
    }
    if (std::fabs(b.cx - a.cx) < 1e-12)
        return 0;
    // With centres at equal height the common line is vertical: radii 5 and 5 about (0, 0) and (6,
    // 0) give x = 36 / 12 = 3 and then y = 4 and -4.
    const double x = (a.r * a.r - b.r * b.r - a.cx * a.cx + b.cx * b.cx) / (2 * (b.cx - a.cx));
    OffsetCurve line{};
    line.vertical = true;
    line.x = x;
    return LineIntoCircle(line, a, pts);
}

// Sweep from a to b about the record's centre in its travel direction, in [0, 2 pi).
float RecordSweep(const OffsetElement& e, float a, float b) { return SweepBetween(a, b, e.G == kClockwiseArc); }

float AngleAbout(const OffsetElement& e, float x, float y)
{
    float a = std::atan2(y - e.CY, x - e.CX);
    if (a < 0)
        a += kTwoPi;
    return a;
}

// Picks the meeting point that belongs to the joint. Travel is measured from the start on the
// first record and back from the end on the second, so on both a larger sweep within the arc lies
// nearer the joint.
ElementPoint ChooseOnArc(const OffsetElement& e, bool isFirst, const ElementPoint& p1, const ElementPoint& p2)
{
    const float s = AngleAbout(e, e.StartX, e.StartY);
    const float end = AngleAbout(e, e.EndX, e.EndY);
    const float o = RecordSweep(e, s, end);
    const float a1 = AngleAbout(e, p1.X, p1.Y), a2 = AngleAbout(e, p2.X, p2.Y);
    const float u = isFirst ? RecordSweep(e, s, a1) : RecordSweep(e, a1, end);
    const float v = isFirst ? RecordSweep(e, s, a2) : RecordSweep(e, a2, end);
    // For a corner loop the point lies beyond the arc's own sweep o: p1 wins if it is past o and
    // reached before p2. With o = 1.5, sweeps of 1.8 and 4.0 choose p1.
    if (e.CornerLoop)
        return (0 < u - o && u - o < v - o) ? p1 : p2;
    // p1 off the arc leaves p2. Otherwise p1 wins if p2 is off the arc or farther from the joint:
    // with o = 1.5, sweeps of 1.4 and 0.2 choose p1, 0.2 and 1.4 choose p2.
    if (u >= o)
        return p2;
    if (u > v || v > o)
        return p1;
    return p2;
}

} // namespace

// This record comes before the joint and `other` after it. Their meeting point becomes the centre
// of `out`, whose other fields stay. A path heading along +x to (0, 0) and then down, offset by 1,
// gives the lines y = -1 and x = -1 and so the centre (-1, -1). On false `out` is unchanged.
bool OffsetElement::IntersectCentre(const OffsetElement& other, CVector& out) const
{
    const OffsetCurve a = CurveOf(*this, false), b = CurveOf(other, true);
    if (!a.arc && !b.arc) {
        double x = 0, y = 0;
        if (a.vertical && b.vertical)
            return false;
        // A vertical line has no usable slope, so its x goes into the other line's equation.
        if (a.vertical) {
            x = a.x;
            y = b.m * x + b.k;
        } else if (b.vertical) {
            x = b.x;
            y = a.m * x + a.k;
        } else {
            if (std::fabs(a.m - b.m) < 1e-9)
                return false; // parallel offset lines never meet
            x = (b.k - a.k) / (a.m - b.m);
            y = a.m * x + a.k;
        }
        out.CX = float(x);
        out.CY = float(y);
        return true;
    }
    ElementPoint pts[2];
    int n = 0;
    if (a.arc && b.arc)
        n = CircleIntoCircle(a, b, pts);
    else if (a.arc)
        n = LineIntoCircle(b, a, pts);
    else
        n = LineIntoCircle(a, b, pts);
    if (n == 0)
        return false;
    // With two arcs the first record decides; the second is consulted only when the first is a
    // line.
    const ElementPoint p =
        IsArcKind(G) ? ChooseOnArc(*this, true, pts[0], pts[1]) : ChooseOnArc(other, false, pts[0], pts[1]);
    out.CX = p.X;
    out.CY = p.Y;
    return true;
}
