/*
 * Draws a library of parametric plates and brackets as lines, arcs and circles in a CCadFile.
 * MakeShapes ties a name, a picture id and a table of labelled defaults to a generator function,
 * and holds the pair as a CTableShape. BuildDrawing empties the drawing's entities, lets the
 * generator read the values through V and add its geometry, then computes the extents. A generator
 * and its table entry share nothing but the parameter indices, so the two must be changed
 * together. Index 7 is set apart: SetValue keeps it as a whole number in Count.
 */
#include "cad/shapes/Shape.h"

#include "cad/CadFile.h"
#include "platform/RoundedPi.h"

#include <algorithm>
#include <cmath>

using tarnex::curves::Point2;

namespace {

// The shapes' dimensions were worked out with pi to six figures.
using tarnex::kHalfPiSixFigures;
using tarnex::kPiSixFigures;
using tarnex::kTwoPiSixFigures;

// Uses the first layer the drawing has, so a shape lands on the caller's layer; the library's own
// layer is asked for only while there is none.
CLayerItem* ShapeLayer(CCadFile& d)
{
    return d.Layers.IsEmpty() ? d.FindOrAddLayer(CString(u"ShapeLib")) : d.Layers.GetHead();
}
void L(CCadFile& d, double x1, double y1, double x2, double y2) { d.AddEntity(ShapeLayer(d))->SetLine(x1, y1, x2, y2); }
// The centre comes between the start and the end, and cw is the direction of travel from start to
// end.
void A(CCadFile& d, double sx, double sy, double cx, double cy, double ex, double ey, bool cw)
{
    d.AddEntity(ShapeLayer(d))->SetArc(sx, sy, cx, cy, ex, ey, cw ? 1 : 0);
}
void A(CCadFile& d, Point2 s, Point2 c, Point2 e, bool cw) { A(d, s.x, s.y, c.x, c.y, e.x, e.y, cw); }
void L(CCadFile& d, Point2 a, Point2 b) { L(d, a.x, a.y, b.x, b.y); }
void Circle(CCadFile& d, double r, double cx, double cy) { d.AddEntity(ShapeLayer(d))->SetCircle(r, cx, cy); }
// A diameter under 0.001 means no hole, so entering 0 leaves it out.
void Hole(CCadFile& d, double D, double cx, double cy)
{
    if (std::fabs(D) >= 0.001)
        Circle(d, D / 2, cx, cy);
}
// Drops the sign and turns anything under 0.001 into exactly 0, so that callers draw square
// corners without tiny arcs: -0.25 gives 0.25, 0.0005 gives 0.
double Radius(double r)
{
    r = std::fabs(r);
    return r < 0.001 ? 0.0 : r;
}
Point2 P(double x, double y) { return {x, y}; }
Point2 operator+(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
Point2 operator*(Point2 a, double s) { return {a.x * s, a.y * s}; }

// Shapes are declared by a generator and a picture; the values live in the base.
class CTableShape : public CShape {
public:
    using Gen = void (*)(const CTableShape&, CCadFile&);
    CTableShape(const char16_t* name, int picture, Gen gen) : picture_(picture), gen_(gen) { Name = CString(name); }
    void Generate(CCadFile& drawing) const override { gen_(*this, drawing); }
    int GetPictureId() const override { return picture_; }
    // Lets the generators, which are plain functions outside the class, read a parameter.
    double V(int i) const { return Value(i); }
    using CShape::Param;

private:
    int picture_;
    Gen gen_;
};

void Slots(CCadFile& d, int n, double first, double step, double w, double e, double f)
{
    // e and f are the heights of the arc centres, not of the slot's ends: a slot reaches w/2 below
    // e and w/2 above f. `step` runs from one left side to the next, so it includes the slot's
    // width.
    for (int i = 0; i < n; ++i) {
        const double x = first + i * step;
        L(d, x, e, x, f);
        L(d, x + w, f, x + w, e);
        A(d, x, f, x + w / 2, f, x + w, f, true);
        A(d, x + w, e, x + w / 2, e, x, e, true);
    }
}

// The outline of a rectangle with a cut-out (sign -1) or a tab (+1) of width a and depth b centred
// in its top edge.
void TopNotch(CCadFile& d, double X, double Y, double a, double b, double R, int sign)
{
    // m is the left side of the cut-out or tab, yb the level of its far edge. With X = 8, Y = 6, a
    // = 4 and b = 2, m is 2 and yb is 4 for a cut-out, 8 for a tab. The straight edges stop R
    // short of their corners to leave room for the arcs.
    const double m = (X - a) / 2;
    const double yb = Y + sign * b;
    L(d, 0, R, 0, Y - R);
    L(d, R, Y, m - R, Y);
    if (sign < 0) {
        L(d, m, Y - R, m, yb + R);
        L(d, m + R, yb, m + a - R, yb);
        L(d, m + a, yb + R, m + a, Y - R);
    } else {
        L(d, m, Y + R, m, yb - R);
        L(d, m + R, yb, m + a - R, yb);
        L(d, m + a, yb - R, m + a, Y + R);
    }
    L(d, X - m + R, Y, X - R, Y);
    L(d, X, Y - R, X, R);
    L(d, X - R, 0, R, 0);
    if (R < 0.001)
        return;
    // One arc at each corner, tangent to its two edges.
    A(d, 0, Y - R, R, Y - R, R, Y, true);
    // The outline runs clockwise, so outward corners turn clockwise and inward ones the other way.
    // The inward pair is at the bottom of a cut-out but at the foot of a tab.
    if (sign < 0) {
        A(d, m - R, Y, m - R, Y - R, m, Y - R, true);
        A(d, m, yb + R, m + R, yb + R, m + R, yb, false);
        A(d, m + a - R, yb, m + a - R, yb + R, m + a, yb + R, false);
        A(d, m + a, Y - R, m + a + R, Y - R, m + a + R, Y, true);
    } else {
        A(d, m - R, Y, m - R, Y + R, m, Y + R, false);
        A(d, m, yb - R, m + R, yb - R, m + R, yb, true);
        A(d, m + a - R, yb, m + a - R, yb - R, m + a, yb - R, true);
        A(d, m + a, Y + R, m + a + R, Y + R, m + a + R, Y, false);
    }
    A(d, X - R, Y, X - R, Y - R, X, Y - R, true);
    A(d, X, R, X - R, R, X - R, 0, true);
    A(d, R, 0, R, R, 0, R, true);
}

void Flange(const CTableShape& s, CCadFile& d)
{
    const double D1 = s.V(0), D2 = s.V(1), D3 = s.V(2), D4 = s.V(3);
    const int n = s.Count;
    Circle(d, D1 / 2, D1 / 2, D1 / 2);
    if (D2 / 2 > 0)
        Circle(d, D2 / 2, D1 / 2, D1 / 2);
    if (n > 0 && D4 > 0)
        for (int i = 0; i < n; ++i) {
            // The first hole sits at the top and the others follow counter-clockwise. With D1 = 8,
            // D3 = 6 and four holes, the first two lie at about (4, 7) and (1, 4).
            const double t = kHalfPiSixFigures + i * kTwoPiSixFigures / n;
            Circle(d, D4 / 2, D1 / 2 + std::cos(t) * D3 / 2, D1 / 2 + std::sin(t) * D3 / 2);
        }
}

void Rectangle(const CTableShape& s, CCadFile& d)
{
    CShape::AddRoundedRectangle(d, 0, 0, s.V(0), s.V(1), s.V(2));
    Hole(d, s.V(6), s.V(4), s.V(5));
}

void Frame(const CTableShape& s, CCadFile& d)
{
    const double X = s.V(0), Y = s.V(1), Xi = s.V(4), Yi = s.V(5);
    CShape::AddRoundedRectangle(d, 0, 0, X, Y, s.V(2));
    // Centres the opening. For 4 by 3 in 8 by 6 it runs from (2, 1.5) to (6, 4.5).
    const double a = (X - Xi) / 2, b = (Y - Yi) / 2;
    CShape::AddRoundedRectangle(d, a, b, a + Xi, b + Yi, s.V(6));
}

void FourHoles(CCadFile& d, double X, double Y, double Xc, double Yc, double D)
{
    // Xc and Yc are distances from the nearest edges, so the holes mirror about both centre lines:
    // 1 and 1 in an 8 by 6 plate give (1, 1), (1, 5), (7, 1) and (7, 5).
    Hole(d, D, Xc, Yc);
    Hole(d, D, Xc, Y - Yc);
    Hole(d, D, X - Xc, Yc);
    Hole(d, D, X - Xc, Y - Yc);
}

void Cover(const CTableShape& s, CCadFile& d)
{
    CShape::AddRoundedRectangle(d, 0, 0, s.V(0), s.V(1), s.V(2));
    if (std::fabs(s.V(6)) >= 0.001)
        FourHoles(d, s.V(0), s.V(1), s.V(4), s.V(5), s.V(6));
}

void TwoHoles(const CTableShape& s, CCadFile& d)
{
    CShape::AddRoundedRectangle(d, 0, 0, s.V(0), s.V(1), s.V(2));
    const double F = s.V(3), E = s.V(4), C = s.V(5), D = s.V(6), G = s.V(8);
    if (std::fabs(D) >= 0.001) {
        Hole(d, D, E, C);
        // F and G are measured from the first hole, not from the plate's corner.
        Hole(d, D, E + F, C + G);
    }
}

void SlottedPlate(const CTableShape& s, CCadFile& d)
{
    const double X = s.V(0), Y = s.V(1), W = s.V(4), H = s.V(5), S = s.V(6);
    const int n = s.Count;
    CShape::AddRoundedRectangle(d, 0, 0, X, Y, s.V(2));
    if (n <= 0)
        return;
    // S is the gap between slots, and the whole row is centred. Five slots 0.5 wide with gaps of
    // 0.5 take 4.5 of a width of 8, so the first starts at 1.75.
    const double first = (X - ((n - 1) * S + n * W)) / 2;
    double e = Y / 2, f = Y / 2;
    // H is the full height with the round ends. With Y = 6, H = 4 and W = 0.5, e is 1.25 and f is
    // 4.75. A slot wider than it is high keeps both centres at mid-height and becomes a round
    // hole.
    if (!(W > H)) {
        e = (Y - H + W) / 2;
        f = H + e - W;
    }
    Slots(d, n, first, W + S, W, e, f);
}

void OffsetSlots(const CTableShape& s, CCadFile& d)
{
    const double X = s.V(0), Y = s.V(1), C = s.V(3), W = s.V(4), H = s.V(5), S = s.V(6), B = s.V(8);
    CShape::AddRoundedRectangle(d, 0, 0, X, Y, s.V(2));
    if (s.Count <= 0)
        return;
    // B is the height of the slots' lowest point, so the arc centre lies W/2 above it. With B = 1,
    // H = 3 and W = 0.5 the centres are at 1.25 and 3.75, and the slot ends at 1 and 4.
    const double e = W / 2 + B;
    Slots(d, s.Count, C, W + S, W, e, H + e - W);
}

void Trapezoid(const CTableShape& s, CCadFile& d)
{
    // X1 and X2 are how far the top corners are set in from the left and the right.
    const double X = s.V(0), Y = s.V(1), X1 = s.V(4), X2 = s.V(5);
    L(d, 0, 0, X1, Y);
    L(d, X1, Y, X - X2, Y);
    L(d, X - X2, Y, X, 0);
    L(d, X, 0, 0, 0);
}

void LBracket(const CTableShape& s, CCadFile& d)
{
    const double X = std::fabs(s.V(0)), Y = std::fabs(s.V(1)), a = std::fabs(s.V(2)), b = std::fabs(s.V(3));
    const double R = Radius(s.V(4));
    // A cut larger than the plate, or one with no size, leaves the plain rectangle.
    if (X < a || Y < b || a < 0.001 || b < 0.001) {
        CShape::AddRoundedRectangle(d, 0, 0, X, Y, R);
        return;
    }
    L(d, 0, R, 0, Y - R);
    L(d, R, Y, a - R, Y);
    // b is measured down from the top edge. With Y = 6, a = 4 and b = 2 the inner corner is at (4,
    // 4).
    L(d, a, Y - R, a, Y - b + R);
    L(d, a + R, Y - b, X - R, Y - b);
    L(d, X, Y - b - R, X, R);
    L(d, X - R, 0, R, 0);
    if (R < 0.001)
        return;
    A(d, 0, Y - R, R, Y - R, R, Y, true);
    A(d, a - R, Y, a - R, Y - R, a, Y - R, true);
    A(d, a, Y - b + R, a + R, Y - b + R, a + R, Y - b, false);
    A(d, X - R, Y - b, X - R, Y - b - R, X, Y - b - R, true);
    A(d, X, R, X - R, R, X - R, 0, true);
    A(d, R, 0, R, R, 0, R, true);
}

void Notch(const CTableShape& s, CCadFile& d)
{
    const double X = std::fabs(s.V(0)), Y = std::fabs(s.V(1)), a = std::fabs(s.V(2)), b = std::fabs(s.V(3));
    const double R = Radius(s.V(4));
    if (X < a || Y < b || a < 0.001 || b < 0.001)
        CShape::AddRoundedRectangle(d, 0, 0, X, Y, R);
    else
        TopNotch(d, X, Y, a, b, R, -1);
}

void Tab(const CTableShape& s, CCadFile& d)
{
    const double X = std::fabs(s.V(0)), Y = std::fabs(s.V(1)), a = std::fabs(s.V(2)), b = std::fabs(s.V(3));
    const double R = Radius(s.V(4));
    // Unlike Notch, b is not compared with Y: the tab rises above the plate, so the plate's height
    // does not limit it.
    if (X < a || a < 0.001 || b < 0.001)
        CShape::AddRoundedRectangle(d, 0, 0, X, Y, R);
    else
        TopNotch(d, X, Y, a, b, R, 1);
}

void Lug(const CTableShape& s, CCadFile& d)
{
    const double W = s.V(0), H = s.V(1), D = s.V(2);
    // The straight part above the half-round foot. For W = 8 and H = 8 it is 4; when H is no more
    // than W/2 only the half disc remains.
    const double a = std::max(0.0, H - W / 2);
    if (a > 0) {
        L(d, 0, W / 2, 0, W / 2 + a);
        L(d, W, W / 2, W, W / 2 + a);
    }
    L(d, 0, W / 2 + a, W, W / 2 + a);
    A(d, 0, W / 2, W / 2, W / 2, W, W / 2, false);
    Hole(d, D, W / 2, W / 2);
}

void Link(const CTableShape& s, CCadFile& d)
{
    const double W = s.V(0), H = s.V(1), D1 = s.V(2), D2 = s.V(3);
    // Both ends are half circles, so they take W of the height. For 4 by 8 the centres lie at
    // heights 2 and 6; when H is no more than W the outline is one circle.
    const double a = std::max(0.0, H - W);
    if (a > 0) {
        L(d, 0, W / 2, 0, W / 2 + a);
        L(d, W, W / 2, W, W / 2 + a);
    }
    A(d, 0, W / 2, W / 2, W / 2, W, W / 2, false);
    A(d, 0, W / 2 + a, W / 2, W / 2 + a, W, W / 2 + a, true);
    Hole(d, D1, W / 2, W / 2 + a);
    Hole(d, D2, W / 2, W / 2);
}

void Horseshoe(const CTableShape& s, CCadFile& d)
{
    const double W = s.V(0), H = s.V(1), T = s.V(2), D = s.V(3), step = s.V(4);
    const int n = s.Count;
    const double a = std::max(0.0, H - W / 2);
    if (a > 0) {
        L(d, 0, W / 2, 0, W / 2 + a);
        L(d, T, W / 2, T, W / 2 + a);
        L(d, W - T, W / 2, W - T, W / 2 + a);
        L(d, W, W / 2, W, W / 2 + a);
    }
    L(d, 0, W / 2 + a, T, W / 2 + a);
    L(d, W - T, W / 2 + a, W, W / 2 + a);
    A(d, T, W / 2, W / 2, W / 2, W - T, W / 2, false);
    A(d, W, W / 2, W / 2, W / 2, 0, W / 2, true);
    if (n < 1)
        return;
    // The holes follow the middle of the band, an arc of radius w that runs on into the two arms.
    const double w = (W - T) / 2;
    const Point2 c{W / 2, W / 2};
    Point2 p1{W / 2, T / 2}, p2{W / 2, T / 2};
    // Length of the middle line from its lowest point to the end of one arm. pairStep uses it up,
    // and the last `a` of it is the straight arm.
    double left = (2 * a + w * kPiSixFigures) / 2;
    auto turn = [&c](Point2 p, double angle) {
        const double x = p.x - c.x, y = p.y - c.y;
        return Point2{c.x + x * std::cos(angle) - y * std::sin(angle), c.y + x * std::sin(angle) + y * std::cos(angle)};
    };
    bool onArc = true;
    // Moves p1 up the left side and p2 up the right by the same length along the middle line, then
    // puts a hole at both. The calls depend on one another, as the points, `left` and onArc carry
    // over.
    auto pairStep = [&](double length) {
        const double angle = length / w;
        left -= length;
        if (onArc && a < left) {
            p1 = turn(p1, -angle);
            p2 = turn(p2, angle);
        } else if (onArc) {
            // The step that leaves the arc is split: f is the share still on it, the rest goes
            // straight up. With an arm of 4, 4.6 left before the step and a step of 1, f is 0.6
            // and the points rise 0.4.
            const double f = (length + left - a) / length;
            p1 = turn(p1, -f * angle);
            p2 = turn(p2, f * angle);
            p1.y += (1 - f) * length;
            p2.y += (1 - f) * length;
            onArc = false;
        } else {
            p1.y += length;
            p2.y += length;
        }
        Hole(d, D, p1.x, p1.y);
        Hole(d, D, p2.x, p2.y);
    };
    int pairs = n / 2;
    // An odd count has a hole at the lowest point. An even count starts with half a step to either
    // side, which leaves one full step between the first two holes.
    if (n % 2) {
        Hole(d, D, p1.x, p1.y);
    } else {
        pairStep(step / 2);
        --pairs;
    }
    for (int i = 0; i < pairs; ++i)
        pairStep(step);
}

void SplitRing(const CTableShape& s, CCadFile& d)
{
    const double r1 = s.V(0) / 2, r2 = s.V(1) / 2;
    const double A_ = s.V(7);
    // The angle is the gap. Without a gap, or with one of a full turn or more, two whole circles
    // are drawn.
    if (A_ <= 0 || A_ >= 360) {
        Circle(d, r1, r1, r1);
        Circle(d, r2, r1, r1);
        return;
    }
    const double t = A_ * kPiSixFigures / 180;
    // The ring runs counter-clockwise from t round to 0, so a gap of 45 degrees leaves 315 of
    // ring. The two lines below close its ends.
    const Point2 o{r1 + r1 * std::cos(t), r1 + r1 * std::sin(t)}, i{r1 + r2 * std::cos(t), r1 + r2 * std::sin(t)};
    A(d, o, P(r1, r1), P(2 * r1, r1), false);
    A(d, i, P(r1, r1), P(r1 + r2, r1), false);
    L(d, o, i);
    L(d, 2 * r1, r1, r1 + r2, r1);
}

void RightTriangle(const CTableShape& s, CCadFile& d)
{
    const double X = s.V(0), Y = s.V(1);
    L(d, 0, 0, 0, Y);
    L(d, X, 0, 0, Y);
    L(d, X, 0, 0, 0);
    Hole(d, s.V(6), s.V(4), s.V(5));
}

void Triangle(const CTableShape& s, CCadFile& d)
{
    const double L1 = s.V(0), L2 = s.V(1), t = s.V(7) * kPiSixFigures / 180;
    const double px = L2 * std::cos(t), py = std::fabs(L2 * std::sin(t));
    // An angle over 90 degrees puts the apex left of the base's start, so the triangle is moved
    // right to begin at 0. With L2 = 6 at 120 degrees, px is about -3 and the base starts at 3.
    const double g = px < 0 ? -px : 0;
    L(d, g, 0, g + px, py);
    L(d, g + px, py, L1 + g, 0);
    L(d, L1 + g, 0, g, 0);
}

void Cross(const CTableShape& s, CCadFile& d)
{
    // X1 and Y1 are the sizes of the corners cut away, not of the arms: X = 3 with X1 = 1 leaves
    // an arm 1 wide.
    const double X = s.V(0), Y = s.V(1), X1 = s.V(2), Y1 = s.V(3), D = s.V(4);
    L(d, X1, 0, X - X1, 0);
    L(d, X1, 0, X1, Y1);
    L(d, X - X1, 0, X - X1, Y1);
    L(d, 0, Y1, X1, Y1);
    L(d, 0, Y1, 0, Y - Y1);
    L(d, 0, Y - Y1, X1, Y - Y1);
    L(d, X - X1, Y1, X, Y1);
    L(d, X, Y1, X, Y - Y1);
    L(d, X - X1, Y - Y1, X, Y - Y1);
    L(d, X1, Y - Y1, X1, Y);
    L(d, X1, Y, X - X1, Y);
    L(d, X - X1, Y - Y1, X - X1, Y);
    if (D > 0)
        Circle(d, D / 2, X / 2, Y / 2);
}

// Where the line through p along dir meets the vertical line x = k.
Point2 AtX(Point2 p, Point2 dir, double k)
{
    // A vertical direction has no single crossing; the point keeps its own height, which avoids
    // dividing by zero.
    if (std::fabs(dir.x) < 1e-12)
        return {k, p.y};
    const double t = (k - p.x) / dir.x;
    return p + dir * t;
}

void Angle(const CTableShape& s, CCadFile& d)
{
    const double L_ = s.V(0), T = s.V(1);
    double R1 = s.V(2);
    const double R2 = s.V(3) > 0.001 ? s.V(3) : 0.0, R3 = s.V(4);
    double c = s.V(7) / 360.0 * kTwoPiSixFigures;
    // From half a turn on the two legs form one flat bar, 2 * L_ long, with no bend to round.
    if (c >= kPiSixFigures) {
        c = kPiSixFigures;
        R1 = 0;
    }
    const bool straight = c >= kPiSixFigures;
    // The first leg stands on x = 0 and ends at V; dir leads along the second leg and n2 points
    // out of its outer side. At 90 degrees with L_ = 4 and T = 1, V is (0, 4), Pp about (4, 4), Q
    // about (4, 3), and the inner corner W about (1, 3).
    const Point2 V{0, L_}, dir{std::sin(c), -std::cos(c)}, n2{std::cos(c), std::sin(c)};
    const Point2 Pp = V + dir * L_, Q = Pp - n2 * T;
    const Point2 W = AtX(Q, dir, T);
    // End faces.
    L(d, R2, 0, T - R2, 0);
    L(d, Pp - n2 * R2, Q + n2 * R2);
    if (R2 > 0.001) {
        A(d, 0, R2, R2, R2, R2, 0, false);
        A(d, T - R2, 0, T - R2, R2, T, R2, false);
        A(d, Q - dir * R2, Q - dir * R2 + n2 * R2, Q + n2 * R2, false);
        A(d, Pp - dir * R2, Pp - dir * R2 - n2 * R2, Pp - n2 * R2, true);
    }
    if (straight) {
        L(d, 0, R2, 0, 2 * L_ - R2);
        L(d, T, R2, T, 2 * L_ - R2);
        return;
    }
    Point2 outerA = V, outerB = V, innerA = W, innerB = W;
    if (R3 > 0.001) {
        // The centre lies R3 inside both outer sides: on the second side moved in by R3 and on x =
        // R3. The tangent points are straight across from it, so the arc meets both legs smoothly.
        const Point2 z1 = AtX(V - n2 * R3, dir, R3);
        outerA = {z1.x - R3, z1.y};
        outerB = z1 + n2 * R3;
        A(d, outerA, z1, outerB, true);
    }
    if (R1 > 0.001) {
        // The same for the inner corner, but its centre lies in the open angle, R1 beyond the
        // metal. Both arcs therefore turn clockwise.
        const Point2 z2 = AtX(Q - n2 * R1, dir, T + R1);
        innerA = {z2.x - R1, z2.y};
        innerB = z2 + n2 * R1;
        A(d, innerA, z2, innerB, true);
    }
    L(d, P(0, R2), outerA);
    L(d, P(T, R2), innerA);
    L(d, innerB, Q - dir * R2);
    L(d, outerB, Pp - dir * R2);
}

void Box(const CTableShape& s, CCadFile& d)
{
    const double X = s.V(0), Y = s.V(1), Hx = s.V(2), Hy = s.V(3);
    double R = s.V(4);
    // Three-quarter circles about the four inner corners cut relief into the plate; the edges
    // below stop R short to meet them. A smaller R becomes 0, and the edges then run to the
    // corners.
    if (R > 0.001) {
        A(d, Hx, Hy - R, Hx, Hy, Hx - R, Hy, false);
        A(d, Hx, Hy + Y + R, Hx, Hy + Y, Hx - R, Hy + Y, true);
        A(d, Hx + X, Hy - R, Hx + X, Hy, Hx + X + R, Hy, true);
        A(d, Hx + X, Hy + Y + R, Hx + X, Hy + Y, Hx + X + R, Hy + Y, false);
    } else {
        R = 0;
    }
    L(d, Hx, 0, Hx + X, 0);
    L(d, Hx, 0, Hx, Hy - R);
    L(d, Hx + X, 0, Hx + X, Hy - R);
    L(d, 0, Hy, Hx - R, Hy);
    L(d, 0, Hy, 0, Hy + Y);
    L(d, 0, Hy + Y, Hx - R, Hy + Y);
    L(d, Hx + X + R, Hy, 2 * Hx + X, Hy);
    L(d, 2 * Hx + X, Hy, 2 * Hx + X, Hy + Y);
    L(d, Hx + X + R, Hy + Y, 2 * Hx + X, Hy + Y);
    L(d, Hx, Hy + Y + R, Hx, 2 * Hy + Y);
    L(d, Hx, 2 * Hy + Y, Hx + X, 2 * Hy + Y);
    L(d, Hx + X, Hy + Y + R, Hx + X, 2 * Hy + Y);
}

// An open slot, 2r wide, cut down from the top edge at A_. `depth` ends at the arc's centre, so
// the slot reaches r deeper: a depth of 1 with r = 0.5 goes down 1.5.
void ShimSlot(CCadFile& d, double A_, double start, double r, double depth)
{
    L(d, start, A_, start, A_ - depth);
    A(d, start, A_ - depth, start + r, A_ - depth, start + 2 * r, A_ - depth, false);
    L(d, start + 2 * r, A_ - depth, start + 2 * r, A_);
}

void Shim(const CTableShape& s, CCadFile& d)
{
    const double A_ = std::fabs(s.V(0)), D1 = std::fabs(s.V(1)), D2 = std::fabs(s.V(2)), D3 = std::fabs(s.V(3));
    const double B = std::fabs(s.V(4)), R1 = std::fabs(s.V(5)), R2 = std::fabs(s.V(6)), D4 = std::fabs(s.V(8));
    // Positions along the top edge, left to right. With D3 = 1, both radii 0.5 and D4 = 2 the
    // slots span 1 to 2 and 4 to 5.
    const double u1 = D3 + 2 * R1, s2 = u1 + D4, u2 = s2 + 2 * R2;
    L(d, 0, 0, 0, A_);
    L(d, 0, A_, D3, A_);
    ShimSlot(d, A_, D3, R1, D1);
    L(d, u1, A_, s2, A_);
    ShimSlot(d, A_, s2, R2, D2);
    L(d, u2, A_, B, A_);
    L(d, B, A_, B, 0);
    L(d, B, 0, 0, 0);
}

void SingleShim(const CTableShape& s, CCadFile& d)
{
    // D3 is at index 2 here, but at 3 in Shim.
    const double A_ = std::fabs(s.V(0)), D1 = std::fabs(s.V(1)), D3 = std::fabs(s.V(2)), B = std::fabs(s.V(4));
    const double R1 = std::fabs(s.V(5)), u1 = D3 + 2 * R1;
    L(d, 0, 0, 0, A_);
    L(d, 0, A_, D3, A_);
    ShimSlot(d, A_, D3, R1, D1);
    L(d, u1, A_, B, A_);
    L(d, B, A_, B, 0);
    L(d, B, 0, 0, 0);
}

void PulleyCover(const CTableShape& s, CCadFile& d)
{
    const double R1 = std::fabs(s.V(0)), R3 = std::fabs(s.V(1)), D = std::fabs(s.V(2)), R2 = std::fabs(s.V(4));
    const double R4 = std::fabs(s.V(5));
    // The larger boss touches y = 0, and both centres share its height.
    const double cy = std::max(R3, R4);
    const Point2 c1{R3, cy}, c2{R3 + D, cy};
    Circle(d, R1, c1.x, c1.y);
    Circle(d, R2, c2.x, c2.y);
    if (R3 == R4) {
        A(d, R3, cy - R3, R3, cy, R3, cy + R3, true);
        A(d, R3 + D, cy - R4, R3 + D, cy, R3 + D, cy + R4, false);
        L(d, R3, cy - R3, R3 + D, cy - R4);
        L(d, R3, cy + R3, R3 + D, cy + R4);
        return;
    }
    // The outer common tangents: the tangent points lie where the circle over the centre line meets
    // the circle of radius |R4 - R3| about the larger boss; the sides are parallel to those rays.
    const bool rightLarger = R4 > R3;
    const Point2 big = rightLarger ? c2 : c1, small = rightLarger ? c1 : c2;
    const double rb = rightLarger ? R4 : R3, rs = rightLarger ? R3 : R4;
    Point2 t1, t2;
    const Point2 mid{(c1.x + c2.x) / 2, cy};
    // No crossing means that the larger boss encloses the smaller, so there are no outer tangents
    // to draw.
    if (!CShapePulleyCover::IntersectCircles(mid.x, mid.y, D / 2, big.x, big.y, rb - rs, t1, t2))
        return;
    // The centre line is a diameter of the helper circle, so the ray from big to t is square to
    // the tangent. Both contact points lie along that ray's direction, at each boss's own radius.
    // With radii 2 and 4 and D = 8, the upper side runs from about (1.5, 5.94) to (9, 7.87).
    auto side = [&](Point2 t, Point2& onBig, Point2& onSmall) {
        const double len = std::hypot(t.x - big.x, t.y - big.y);
        const Point2 n = len > 0 ? (t - big) * (1.0 / len) : Point2{0, 1};
        onBig = big + n * rb;
        onSmall = small + n * rs;
    };
    Point2 b1, s1, b2, s2;
    side(t1, b1, s1);
    side(t2, b2, s2);
    L(d, s1, b1);
    L(d, s2, b2);
    // Each boss is closed by its arc on the side away from the other.
    const Point2 p1a = rightLarger ? s1 : b1, p1b = rightLarger ? s2 : b2;
    const Point2 p2a = rightLarger ? b1 : s1, p2b = rightLarger ? b2 : s2;
    // Compares heights instead of relying on the order of the crossings. The left arc then runs
    // from top to bottom and the right one from bottom to top, both counter-clockwise round the
    // outside.
    const bool firstUp = p1a.y > p1b.y;
    A(d, firstUp ? p1a : p1b, c1, firstUp ? p1b : p1a, false);
    A(d, firstUp ? p2b : p2a, c2, firstUp ? p2a : p2b, false);
}

void RectPlate(const CTableShape& s, CCadFile& d)
{
    const double X = std::fabs(s.V(0)), Xc = std::fabs(s.V(1)), Xh = std::fabs(s.V(2)), R = std::fabs(s.V(3));
    const double Y = std::fabs(s.V(4)), Yc = std::fabs(s.V(5)), Yh = std::fabs(s.V(6)), D = std::fabs(s.V(8));
    const double R1 = std::fabs(s.V(9));
    CShape::AddRoundedRectangle(d, 0, 0, X, Y, R);
    if (D / 2 >= 0.001)
        FourHoles(d, X, Y, Xc, Yc, D);
    // R1 is a radius, while D above is a diameter.
    if (R1 > 0)
        Circle(d, R1, Xh, Yh);
}

// One row of a shape's table: the index its generator reads, the label and the default.
struct Param {
    int index;
    const char16_t* label;
    double value;
};

std::unique_ptr<CShape> Make(const char16_t* name, int picture, CTableShape::Gen gen, std::initializer_list<Param> ps)
{
    auto s = std::make_unique<CTableShape>(name, picture, gen);
    // Indices the table does not list keep what CShape starts with.
    for (const Param& p : ps)
        s->Param(p.index, p.label, p.value);
    return s;
}

} // namespace

// The value goes through SetValue, so that a default is stored just as a later entry is.
void CShape::Param(int index, const char16_t* label, double value)
{
    Labels[size_t(index)] = CString(label);
    SetValue(index, value);
}

void CShape::SetValue(int index, double v)
{
    // Index 7 drops its fraction, so 4.9 becomes 4; this holds for the shapes that keep an angle
    // there too. The others are stored as float, so 0.1 comes back as about 0.1000000015. Indices
    // outside the range are ignored.
    if (index == 7)
        Count = int32_t(v);
    else if (index >= 0 && index < kParameters)
        Values[size_t(index)] = float(v);
}

void CShape::BuildDrawing(CCadFile& drawing) const
{
    // A repeated build replaces the shape instead of adding to it. The layers stay, and ShapeLayer
    // goes on using the first.
    while (!drawing.Entities.IsEmpty())
        drawing.Entities.RemoveTail();
    Generate(drawing);
    drawing.ComputeExtents();
}

void CShape::AddRoundedRectangle(CCadFile& d, double x0, double y0, double x1, double y1, double r)
{
    r = Radius(r);
    // Runs clockwise from the left side, with straight edges that stop r short of the corners. For
    // 8 by 6 with r = 0.25 the left side goes from 0.25 to 5.75.
    L(d, x0, y0 + r, x0, y1 - r);
    if (r > 0)
        A(d, x0, y1 - r, x0 + r, y1 - r, x0 + r, y1, true);
    L(d, x0 + r, y1, x1 - r, y1);
    if (r > 0)
        A(d, x1 - r, y1, x1 - r, y1 - r, x1, y1 - r, true);
    L(d, x1, y1 - r, x1, y0 + r);
    if (r > 0)
        A(d, x1, y0 + r, x1 - r, y0 + r, x1 - r, y0, true);
    L(d, x1 - r, y0, x0 + r, y0);
    if (r > 0)
        A(d, x0 + r, y0, x0 + r, y0 + r, x0, y0 + r, true);
}

std::vector<std::unique_ptr<CShape>> MakeShapes()
{
    std::vector<std::unique_ptr<CShape>> v;
    // The numbers in braces are the indices the generator reads, and gaps are allowed. Index 7
    // holds a count here, but whole degrees for the split ring, the triangle and the angle.
    v.push_back(
        Make(u"Flange", 450, Flange, {{0, u"D1:", 8}, {1, u"D2:", 4}, {2, u"D3:", 6}, {3, u"D4:", 1}, {7, u"N:", 4}}));
    v.push_back(Make(u"Rectangle", 451, Rectangle,
                     {{0, u"X:", 8}, {1, u"Y:", 6}, {2, u"R:", 0.25}, {4, u"Xc:", 4}, {5, u"Yc:", 3}, {6, u"D:", 1}}));
    v.push_back(
        Make(u"Rectangular Frame", 453, Frame,
             {{0, u"X:", 8}, {1, u"Y:", 6}, {2, u"R:", 0.25}, {4, u"Xi:", 4}, {5, u"Yi:", 3}, {6, u"Ri:", 0.25}}));
    v.push_back(
        Make(u"Rectangular Cover", 454, Cover,
             {{0, u"X:", 8}, {1, u"Y:", 6}, {2, u"R:", 0.25}, {4, u"Xc:", 1}, {5, u"Yc:", 1}, {6, u"D:", 0.5}}));
    v.push_back(Make(u"Two Holes", 487, TwoHoles,
                     {{0, u"X:", 8},
                      {1, u"Y:", 6},
                      {2, u"R:", 0.25},
                      {3, u"F:", 4},
                      {4, u"E", 1},
                      {5, u"C:", 1},
                      {6, u"D:", 0.5},
                      {8, u"G:", 3}}));
    v.push_back(Make(u"Slotted Plate", 461, SlottedPlate,
                     {{0, u"X:", 8},
                      {1, u"Y:", 6},
                      {2, u"R:", 0.25},
                      {4, u"W:", 0.5},
                      {5, u"H:", 4},
                      {6, u"S:", 0.5},
                      {7, u"N:", 5}}));
    v.push_back(Make(u"Offset Slots", 490, OffsetSlots,
                     {{0, u"X:", 8},
                      {1, u"Y:", 6},
                      {2, u"R:", 0.25},
                      {3, u"C:", 1},
                      {4, u"W:", 0.5},
                      {5, u"H:", 3},
                      {6, u"S:", 0.5},
                      {7, u"N:", 3},
                      {8, u"B:", 1}}));
    v.push_back(Make(u"Trapezoid", 462, Trapezoid, {{0, u"X:", 8}, {1, u"Y:", 6}, {4, u"X1:", 2}, {5, u"X2:", 2}}));
    v.push_back(Make(u"L Bracket", 458, LBracket,
                     {{0, u"X:", 8}, {1, u"Y:", 6}, {2, u"A:", 4}, {3, u"B:", 2}, {4, u"R:", 0.25}}));
    v.push_back(
        Make(u"Notch", 459, Notch, {{0, u"X:", 8}, {1, u"Y:", 6}, {2, u"A:", 4}, {3, u"B:", 2}, {4, u"R:", 0.25}}));
    v.push_back(Make(u"Tab", 460, Tab, {{0, u"X:", 8}, {1, u"Y:", 6}, {2, u"A:", 4}, {3, u"B:", 2}, {4, u"R:", 0.25}}));
    v.push_back(Make(u"Lug", 457, Lug, {{0, u"W:", 8}, {1, u"H:", 8}, {2, u"D:", 2}}));
    v.push_back(Make(u"Link", 483, Link, {{0, u"W:", 4}, {1, u"H:", 8}, {2, u"D1:", 2}, {3, u"D2:", 2}}));
    v.push_back(Make(u"Horseshoe", 456, Horseshoe,
                     {{0, u"W:", 8}, {1, u"H:", 8}, {2, u"T:", 1}, {3, u"D:", 0.5}, {4, u"L:", 1}, {7, u"N:", 5}}));
    v.push_back(Make(u"Split Ring", 455, SplitRing, {{0, u"D1:", 8}, {1, u"D2:", 3}, {7, u"A:", 45}}));
    v.push_back(Make(u"Right Triangle", 448, RightTriangle,
                     {{0, u"X:", 8}, {1, u"Y:", 6}, {4, u"Xc:", 2}, {5, u"Yc:", 2}, {6, u"D:", 1}}));
    v.push_back(Make(u"Triangle", 452, Triangle, {{0, u"L1:", 8}, {1, u"L2:", 6}, {7, u"A:", 70}}));
    v.push_back(Make(u"Cross", 466, Cross, {{0, u"X", 3}, {1, u"Y", 3}, {2, u"X1", 1}, {3, u"Y1", 1}, {4, u"D", 0.5}}));
    v.push_back(Make(u"Angle", 467, Angle,
                     {{0, u"L", 4}, {1, u"T", 1}, {2, u"R1", 0}, {3, u"R2", 0}, {4, u"R3", 0}, {7, u"A", 45}}));
    v.push_back(
        Make(u"Box", 468, Box, {{0, u"X:", 2}, {1, u"Y:", 2}, {2, u"Hx:", 2}, {3, u"Hy:", 2}, {4, u"R:", 0.5}}));
    v.push_back(Make(u"Shim", 486, Shim,
                     {{0, u"A:", 4},
                      {1, u"D1:", 1},
                      {2, u"D2:", 1},
                      {3, u"D3:", 1},
                      {4, u"B:", 6},
                      {5, u"R1:", 0.5},
                      {6, u"R2:", 0.5},
                      {8, u"D4:", 2}}));
    v.push_back(Make(u"Single Shim", 489, SingleShim,
                     {{0, u"A:", 4}, {1, u"D1:", 1}, {2, u"D3:", 1}, {4, u"B:", 6}, {5, u"R1:", 0.5}}));
    v.push_back(Make(u"Pulley Cover", 484, PulleyCover,
                     {{0, u"R1:", 1.5}, {1, u"R3:", 2}, {2, u"D:", 8}, {4, u"R2:", 3}, {5, u"R4:", 4}}));
    // Shares its name with the cover above; the picture id tells the two apart.
    v.push_back(Make(u"Rectangular Cover", 485, RectPlate,
                     {{0, u"X:", 8},
                      {1, u"Xc:", 1},
                      {2, u"Xh:", 4},
                      {3, u"R:", 0.25},
                      {4, u"Y:", 6},
                      {5, u"Yc:", 1},
                      {6, u"Yh:", 3},
                      {8, u"D:", 0.5},
                      {9, u"R1:", 0.5}}));
    return v;
}

namespace CShapePulleyCover {

bool IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, Point2& p, Point2& q)
{
    const double d = std::hypot(x2 - x1, y2 - y1);
    // Too far apart, one inside the other, or the same centre: no crossing points can be given.
    if (d > r1 + r2 || d < std::fabs(r1 - r2) || d == 0)
        return false;
    // f is the distance from the first centre to the common chord, h half the chord. Two circles
    // of radius 5 with centres 8 apart give f = 4 and h = 3. The limit at 0 keeps rounding at a
    // touch from reaching the root as a negative number.
    const double f = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - f * f));
    const double ux = (x2 - x1) / d, uy = (y2 - y1) / d;
    const double mx = x1 + f * ux, my = y1 + f * uy;
    // p lies to the left of the way from the first centre to the second, q to the right.
    p = {mx - h * uy, my + h * ux};
    q = {mx + h * uy, my - h * ux};
    return true;
}

bool IntersectLineCircle(double ax, double ay, double bx, double by, double cx, double cy, double r, Point2& p,
                         Point2& q)
{
    const double dx = bx - ax, dy = by - ay;
    const double a = dx * dx + dy * dy;
    // Two points that nearly coincide give no direction, and the division by a below needs one.
    if (a < 1e-9)
        return false;
    const double b = 2 * (dx * (ax - cx) + dy * (ay - cy));
    const double c = (ax - cx) * (ax - cx) + (ay - cy) * (ay - cy) - r * r;
    double disc = b * b - 4 * a * c;
    if (disc < -1e-9)
        return false;
    // Rounding at a tangent can fall on either side of zero; both cases give one touching point,
    // returned as p and q alike.
    if (std::fabs(disc) <= 1e-9)
        disc = 0;
    const double s = std::sqrt(disc);
    // The line has no ends here: t may lie outside 0 to 1. p comes first on the way from a to b.
    // From (0, 0) to (10, 0) with a circle of radius 5 about (5, 3), t is 0.1 and 0.9, so the
    // points are (1, 0) and (9, 0).
    const double t1 = (-b - s) / (2 * a), t2 = (-b + s) / (2 * a);
    p = {ax + t1 * dx, ay + t1 * dy};
    q = {ax + t2 * dx, ay + t2 * dy};
    return true;
}

} // namespace CShapePulleyCover
