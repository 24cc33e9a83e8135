#include "platform/draw/ArcDraw.h"

#include "platform/draw/DrawSurface.h"
#include "platform/Transform2D.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace tarnex::draw {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Normalised(double a) { return a < 0 ? a + kTwoPi : a; }

struct ArcPlan {
    double cx = 0, cy = 0; // centre, logical units (unrounded)
    double r = 0;          // logical units
    double start = 0, end = 0;
    double step = 0;
    // The step's cosine and sine, and the start's offset from the centre, r long.
    double stepCos = 1, stepSin = 0;
    double ux = 0, uy = 0;
    bool increasing = true;
    QPoint endPoint;
    // The whole steps that fit before the end, when they are known without the angles; -1 when
    // the walk compares its angles with the end's.
    int steps = -1;
};

// The step angle for a radius in model units at the transform's scale, with its cosine and sine,
// which come from the radius without a call of their own where the angle does.
void SetStep(ArcPlan& p, double rModel, double scale)
{
    const double c = 0.5 / (scale > 0 ? scale : 1.0);
    const double d = rModel < c ? kTwoPi : std::acos((rModel - c) / rModel);
    const double m = rModel > 1000 ? 0.000523605899293132 : rModel > 100 ? 0.0052360589929313205 : 0.0523605899293132;
    p.step = std::max(d, m);
    if (d < m) {
        p.stepCos = std::cos(m);
        p.stepSin = std::sin(m);
    } else if (rModel >= c) {
        const double f = c / rModel;
        p.stepCos = 1 - f;
        p.stepSin = std::sqrt(f * (2 - f));
    }
}

// The whole steps before the end of an arc drawn from the start's offset (sx, sy) to the end's
// (ex, ey) from the centre, from the one angle between them instead of the start's and the end's:
// the count their angles give differs only where a step's angle lies within a few units in the
// last place of the end's, far inside the margin. Within the margin of a whole count, of no
// sweep or of a whole turn, the angles decide.
bool WholeSteps(ArcPlan& p, double sx, double sy, double ex, double ey)
{
    constexpr double kMargin = 1e-9;
    const double between = std::atan2(sx * ey - sy * ex, sx * ex + sy * ey);
    if (!std::isfinite(between) || !std::isfinite(p.step) || !(p.step > 0) || std::fabs(between) < kMargin)
        return false;
    const double sweep =
        p.increasing ? (between > 0 ? between : between + kTwoPi) : (between < 0 ? -between : kTwoPi - between);
    const double q = sweep / p.step, whole = std::floor(q);
    if ((q - whole) * p.step < kMargin || (whole + 1 - q) * p.step < kMargin || whole > 1e6)
        return false;
    p.steps = int(whole);
    return true;
}

// sx, sy: the start in logical units. `full` forces a whole turn; `turnOnEqual` makes equal angles
// a whole turn (point arrays) instead of nothing (drawing).
ArcPlan Plan(double sx, double sy, double cx, double cy, double ex, double ey, const CTransform2D& t, int direction,
             bool full, bool turnOnEqual)
{
    ArcPlan p;
    t.Apply(cx, cy, p.cx, p.cy);
    double lex = 0, ley = 0;
    t.Apply(ex, ey, lex, ley);
    p.endPoint = QPoint(RoundHalfAway(lex), RoundHalfAway(ley));
    p.r = std::sqrt((lex - p.cx) * (lex - p.cx) + (ley - p.cy) * (ley - p.cy));
    const double scale = std::fabs(t.Scale());
    SetStep(p, scale > 0 ? p.r / scale : p.r, scale);
    const double dx = sx - p.cx, dy = sy - p.cy, length = std::sqrt(dx * dx + dy * dy);
    p.ux = length > 0 ? dx * (p.r / length) : p.r;
    p.uy = length > 0 ? dy * (p.r / length) : 0;
    p.increasing = (direction == 1) != (t.Mirror() != 0);
    if (!full && !turnOnEqual && WholeSteps(p, dx, dy, lex - p.cx, ley - p.cy))
        return p;
    p.start = Normalised(std::atan2(dy, dx));
    p.end = Normalised(std::atan2(ley - p.cy, lex - p.cx));
    if (full) {
        p.end = p.increasing ? p.start + kTwoPi : p.start - kTwoPi;
        return p;
    }
    // Angles of a damaged drawing may not be numbers: no turn is added to them.
    if (!std::isfinite(p.start) || !std::isfinite(p.end)) {
    } else if (p.increasing) {
        while (turnOnEqual ? p.end <= p.start : p.end < p.start)
            p.end += kTwoPi;
    } else {
        while (turnOnEqual ? p.start <= p.end : p.start < p.end)
            p.start += kTwoPi;
    }
    return p;
}

// Calls visit(point) for each segment end; false from visit stops early.
template <class Emit> void Walk(const ArcPlan& p, Emit&& visit)
{
    // A step that is not a positive number (a damaged arc) draws the chord to the end.
    if (!(p.step > 0) || !std::isfinite(p.cx + p.cy + p.r + p.start)) {
        visit(p.endPoint);
        return;
    }
    const int segments = 5 + int(kTwoPi / p.step);
    // Each point is the last turned by the step: a sine and cosine a point cost more than the
    // rest of a short segment, and the turns drift by far less than a unit over a whole circle.
    const double turnCos = p.stepCos, turnSin = p.increasing ? p.stepSin : -p.stepSin;
    double ux = p.ux, uy = p.uy;
    double a = p.start;
    // Where every point lies well within the integers, as on any screen, each is rounded as
    // RoundHalfAway rounds it without its tests for the ends of the range.
    constexpr double kWithin = 1 << 30;
    const bool within = std::fabs(p.cx) + 2 * p.r < kWithin && std::fabs(p.cy) + 2 * p.r < kWithin;
    const auto round = [within](double v) { return within ? int32_t(v >= 0 ? v + 0.5 : v - 0.5) : RoundHalfAway(v); };
    const bool counted = p.steps >= 0;
    for (int i = 0; i < segments; ++i) {
        const double next = p.increasing ? a + p.step : a - p.step;
        if (counted ? i == p.steps : p.increasing ? p.end < next : p.end > next) {
            visit(p.endPoint);
            return;
        }
        const double x = ux * turnCos - uy * turnSin;
        uy = ux * turnSin + uy * turnCos;
        ux = x;
        if (!visit(QPoint(round(p.cx + ux), round(p.cy + uy))))
            return;
        a = next;
    }
}

bool IsFullCircle(double sx, double sy, double ex, double ey, double tolerance)
{
    return std::fabs(sx - ex) < tolerance && std::fabs(sy - ey) < tolerance;
}

size_t AppendPlan(std::vector<QPoint>& points, size_t limit, const ArcPlan& plan)
{
    Walk(plan, [&](QPoint q) {
        if (points.size() >= limit)
            return false;
        points.push_back(q);
        return true;
    });
    return points.size();
}

// The segments handed to the surface a few dozen at a time, which costs less than one by one.
void DrawPlan(CDrawSurface& dc, const ArcPlan& plan)
{
    // Left unset until written: zeroing 64 points would cost a short arc as much as its walk.
    constexpr size_t kPoints = 64;
    union Buffer {
        Buffer() {}
        QPoint points[kPoints];
    } buffer;
    size_t n = 0;
    Walk(plan, [&](QPoint q) {
        if (n == kPoints) {
            dc.LinesTo(buffer.points, n);
            n = 0;
        }
        std::construct_at(&buffer.points[n++], q);
        return true;
    });
    dc.LinesTo(buffer.points, n);
}

} // namespace

void CArcDraw::DrawArc(CDrawSurface& dc, double sx, double sy, double cx, double cy, double ex, double ey,
                       const CTransform2D& t, int direction, double tolerance)
{
    double lsx = 0, lsy = 0;
    t.Apply(sx, sy, lsx, lsy);
    dc.MoveTo(QPoint(RoundHalfAway(lsx), RoundHalfAway(lsy)));
    DrawPlan(dc, Plan(lsx, lsy, cx, cy, ex, ey, t, direction, IsFullCircle(sx, sy, ex, ey, tolerance), false));
}

void CArcDraw::DrawArcFromCurrent(CDrawSurface& dc, double cx, double cy, double ex, double ey, const CTransform2D& t,
                                  int direction)
{
    const QPoint s = dc.CurrentPosition();
    const ArcPlan plan = Plan(s.x(), s.y(), cx, cy, ex, ey, t, direction, false, false);
    DrawPlan(dc, plan);
}

size_t CArcDraw::AppendArc(std::vector<QPoint>& points, size_t limit, double sx, double sy, double cx, double cy,
                           double ex, double ey, const CTransform2D& t, int direction, double tolerance)
{
    double lsx = 0, lsy = 0;
    t.Apply(sx, sy, lsx, lsy);
    return AppendPlan(points, limit,
                      Plan(lsx, lsy, cx, cy, ex, ey, t, direction, IsFullCircle(sx, sy, ex, ey, tolerance), true));
}

size_t CArcDraw::AppendArcFromLast(std::vector<QPoint>& points, size_t limit, double cx, double cy, double ex,
                                   double ey, const CTransform2D& t, int direction)
{
    if (points.empty())
        return 0;
    const QPoint s = points.back();
    return AppendPlan(points, limit, Plan(s.x(), s.y(), cx, cy, ex, ey, t, direction, false, true));
}

} // namespace tarnex::draw
