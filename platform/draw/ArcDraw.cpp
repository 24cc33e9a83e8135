#include "platform/draw/ArcDraw.h"

#include "platform/draw/DrawSurface.h"
#include "platform/Transform2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace tarnex::draw {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Normalised(double a) { return a < 0 ? a + kTwoPi : a; }

// Two doubles, their bits, and two 32-bit integers, worked on at once in a vector register.
typedef double CPair __attribute__((vector_size(16)));
typedef int64_t CBits __attribute__((vector_size(16)));
typedef int32_t CInt32Pair __attribute__((vector_size(8)));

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

// What an arc's steps take from the transform alone, worked out once for a run of arcs.
struct ArcScale {
    double scale = 1;  // the transform's scale, unsigned
    double half = 0.5; // half a logical unit, in model units
};

ArcScale ScaleOf(const CTransform2D& t)
{
    const double scale = std::fabs(t.Scale());
    return {scale, 0.5 / (scale > 0 ? scale : 1.0)};
}

// The step angle for a radius in model units at the transform's scale, with its cosine and sine,
// which come from the radius without a call of their own where the angle does.
void SetStep(ArcPlan& p, double rModel, const ArcScale& s)
{
    const double c = s.half;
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

// How near a whole count of steps the angles decide instead.
constexpr double kCountMargin = 1e-9;

// The whole steps before the end of an arc drawn from the start's offset (sx, sy) to the end's
// (ex, ey) from the centre, from the one angle between them instead of the start's and the end's:
// the count their angles give differs only where a step's angle lies within a few units in the
// last place of the end's, far inside the margin. Within the margin of a whole count, of no
// sweep or of a whole turn, the angles decide.
bool WholeSteps(ArcPlan& p, double sx, double sy, double ex, double ey)
{
    const double between = std::atan2(sx * ey - sy * ex, sx * ex + sy * ey);
    if (!std::isfinite(between) || !std::isfinite(p.step) || !(p.step > 0) || std::fabs(between) < kCountMargin)
        return false;
    const double sweep =
        p.increasing ? (between > 0 ? between : between + kTwoPi) : (between < 0 ? -between : kTwoPi - between);
    const double q = sweep / p.step, whole = std::floor(q);
    if ((q - whole) * p.step < kCountMargin || (whole + 1 - q) * p.step < kCountMargin || whole > 1e6)
        return false;
    p.steps = int(whole);
    return true;
}

// atan2 within kApproximate of the library's, without its call: the arctangent's series to its
// ninth term about zero, after the ratio is taken below tan(pi/8), leaves out less than 3e-9.
constexpr double kApproximate = 1e-7;

double ApproximateAtan2(double y, double x)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double high = std::max(ax, ay), low = std::min(ax, ay);
    if (!(high > 0))
        return 0;
    // Above tan(pi/8) the ratio is turned back by pi/4, (t - 1) / (t + 1) from the sides at once:
    // one division, and the choice made by a factor of 0 or 1, since the branch would go either
    // way at random.
    constexpr double kTanEighth = 0.41421356237309503;
    const double wide = low > kTanEighth * high ? 1.0 : 0.0;
    const double t = (low - wide * high) / (high + wide * low);
    // The series in pairs of terms, which are worked out side by side rather than one after
    // another.
    const double t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    const double p01 = 1 - t2 * (1.0 / 3), p23 = 1.0 / 5 - t2 * (1.0 / 7);
    const double p45 = 1.0 / 9 - t2 * (1.0 / 11), p67 = 1.0 / 13 - t2 * (1.0 / 15);
    const double series = (p01 + t4 * p23) + t8 * ((p45 + t4 * p67) + t8 * (1.0 / 17));
    const double a = wide * (std::numbers::pi / 4) + t * series;
    // The octant's angle placed in its quadrant: pi/2 - a above the diagonal, pi less that left of
    // the y axis, negated below the x axis.
    constexpr double kPi = std::numbers::pi, kHalf = std::numbers::pi / 2;
    static constexpr double kOffset[8] = {0, kHalf, kPi, kPi - kHalf, -0.0, -kHalf, -kPi, -(kPi - kHalf)};
    static constexpr double kSign[8] = {1, -1, -1, 1, -1, 1, 1, -1};
    const int octant = int(ay > ax) | (int(x < 0) << 1) | (int(y < 0) << 2);
    return kOffset[octant] + kSign[octant] * a;
}

// acos(1 - f) within 3e-10 for 0 < f <= kSeriesStep, from its sine fs = sqrt(f (2 - f)) without
// a division or a root of its own: fs times the series of acos(1 - f) / fs in f to its tenth
// term, which are all positive and leave out less than that at the largest f.
constexpr double kSeriesStep = 0.25;

double StepAngle(double f, double fs)
{
    const double f2 = f * f, f4 = f2 * f2, f8 = f4 * f4;
    const double p01 = 1 + f * (1.0 / 3), p23 = 2.0 / 15 + f * (2.0 / 35);
    const double p45 = 8.0 / 315 + f * (8.0 / 693), p67 = 16.0 / 3003 + f * (16.0 / 6435);
    const double p89 = 128.0 / 109395 + f * (128.0 / 230945);
    return fs * (((p01 + f2 * p23) + f4 * (p45 + f2 * p67)) + f8 * p89);
}

// 1 / acos(1 - f) for the same f, within 1.2e-8 of itself where f is 0.5 / r, r the radius in
// logical units, as it is but for its roundings: fs / (2 f), with 1 / (2 f) taken as r, times the
// series of 2 f / (fs acos(1 - f)) to its eighth term. No division either: the divider, which the
// radius, the start's offset and the step's sine wait for, is left to them.
double StepsPerRadian(double f, double fs, double r)
{
    const double f2 = f * f, f4 = f2 * f2;
    const double p01 = 1 + f * (1.0 / 6), p23 = 11.0 / 180 + f * (191.0 / 7560);
    const double p45 = 2497.0 / 226800 + f * (14797.0 / 2993760);
    const double p67 = 92427157.0 / 40864824000 + f * (36740617.0 / 35026992000);
    return fs * r * ((p01 + f2 * p23) + f4 * (p45 + f2 * p67));
}

// The step and the whole steps of an arc as SetStep and WholeSteps give them, from approximate
// angles where the count they give stands well clear of where those two would decide otherwise:
// nearly every arc, at a fraction of their arctangent and arc cosine. False, setting nothing,
// where the count is too close to call.
bool ApproximateSteps(ArcPlan& p, double rModel, const ArcScale& s, double sx, double sy, double ex, double ey)
{
    const double c = s.half;
    if (!std::isfinite(rModel) || !std::isfinite(c))
        return false;
    const double m = rModel > 1000 ? 0.000523605899293132 : rModel > 100 ? 0.0052360589929313205 : 0.0523605899293132;
    double step = kTwoPi, stepCos = 1, stepSin = 0, stepError = 0, perStep = 1 / kTwoPi;
    if (rModel >= c) {
        // acos(1 - f) is the angle of (1 - f, sqrt(f (2 - f))), the step's own cosine and sine.
        const double f = c / rModel;
        const double fc = 1 - f, fs = std::sqrt(f * (2 - f));
        const bool series = f <= kSeriesStep;
        const double d = series ? StepAngle(f, fs) : ApproximateAtan2(fs, fc);
        if (d > m + 2 * kApproximate) {
            step = d, stepCos = fc, stepSin = fs, stepError = 2 * kApproximate;
            perStep = series ? StepsPerRadian(f, fs, p.r) : 1 / d;
        } else if (d < m - 2 * kApproximate) {
            step = m, stepCos = std::cos(m), stepSin = std::sin(m), perStep = 1 / m;
        } else {
            return false;
        }
    }
    const double cross = sx * ey - sy * ex, dot = sx * ex + sy * ey;
    if (!std::isfinite(cross) || !std::isfinite(dot))
        return false;
    const double between = ApproximateAtan2(cross, dot);
    if (std::fabs(between) < kCountMargin + 2 * kApproximate)
        return false;
    const double sweep =
        p.increasing ? (between > 0 ? between : between + kTwoPi) : (between < 0 ? -between : kTwoPi - between);
    // The count from the steps a radian holds; the tests of it against the step below stand back
    // wherever it is not the whole steps the sweep holds.
    const double q = sweep * perStep;
    if (!(q >= 0 && q < 1e6))
        return false;
    const double whole = double(int(q));
    // The sweep and the step each within their error of the library's: the count is theirs when
    // the sweep lies that far, and the margin, from both whole counts beside it.
    const double clear = kCountMargin + 2 * kApproximate + (whole + 1) * stepError + 1e-12;
    if (!(sweep - whole * step > clear) || !((whole + 1) * step - sweep > clear))
        return false;
    p.step = step;
    p.stepCos = stepCos;
    p.stepSin = stepSin;
    p.steps = int(whole);
    return true;
}

// sx, sy: the start in logical units. `full` forces a whole turn; `turnOnEqual` makes equal angles
// a whole turn (point arrays) instead of nothing (drawing).
ArcPlan Plan(double sx, double sy, double cx, double cy, double ex, double ey, const CTransform2D& t, const ArcScale& s,
             int direction, bool full, bool turnOnEqual)
{
    ArcPlan p;
    t.Apply(cx, cy, p.cx, p.cy);
    double lex = 0, ley = 0;
    t.Apply(ex, ey, lex, ley);
    p.endPoint = QPoint(RoundHalfAway(lex), RoundHalfAway(ley));
    p.r = std::sqrt((lex - p.cx) * (lex - p.cx) + (ley - p.cy) * (ley - p.cy));
    const double rModel = s.scale > 0 ? p.r / s.scale : p.r;
    const double dx = sx - p.cx, dy = sy - p.cy, length = std::sqrt(dx * dx + dy * dy);
    p.ux = length > 0 ? dx * (p.r / length) : p.r;
    p.uy = length > 0 ? dy * (p.r / length) : 0;
    p.increasing = (direction == 1) != (t.Mirror() != 0);
    const bool drawn = !full && !turnOnEqual;
    if (drawn && ApproximateSteps(p, rModel, s, dx, dy, lex - p.cx, ley - p.cy))
        return p;
    SetStep(p, rModel, s);
    if (drawn && WholeSteps(p, dx, dy, lex - p.cx, ley - p.cy))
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

// The points of an arc whose whole steps are counted (p.steps of them, then its end), written from
// `out` on: the walk without its tests of the angles, as a plot's arcs nearly all are.
QPoint* WriteCounted(const ArcPlan& p, QPoint* out)
{
    if (!std::isfinite(p.cx + p.cy + p.r + p.start)) {
        *out++ = p.endPoint;
        return out;
    }
    // Held apart from the plan, which the points written might otherwise be read back into.
    const double turnCos = p.stepCos, turnSin = p.increasing ? p.stepSin : -p.stepSin;
    const double cx = p.cx, cy = p.cy;
    const int steps = p.steps;
    const QPoint end = p.endPoint;
    double ux = p.ux, uy = p.uy;
    constexpr double kWithin = 1 << 30;
    if (std::fabs(cx) + 2 * p.r < kWithin && std::fabs(cy) + 2 * p.r < kWithin) {
        // Both coordinates at once in a vector register, each lane the very operations of the
        // scalar turn: ux cos + uy (-sin) is ux cos - uy sin exactly. Each is rounded as
        // RoundHalfAway rounds it, half its sign added and the sum truncated.
        const CPair turnFirst = {turnCos, turnSin}, turnSecond = {-turnSin, turnCos}, centre = {cx, cy};
        const CPair half = {0.5, 0.5};
        const CBits sign = {INT64_MIN, INT64_MIN};
        CPair u = {ux, uy};
        for (int i = 0; i < steps; ++i) {
            u = CPair{u[0], u[0]} * turnFirst + CPair{u[1], u[1]} * turnSecond;
            const CPair v = centre + u;
            const CPair away = (CPair)(((CBits)v & sign) | (CBits)half);
            const CInt32Pair rounded = __builtin_convertvector(v + away, CInt32Pair);
            out[i] = QPoint(rounded[0], rounded[1]);
        }
    } else {
        for (int i = 0; i < steps; ++i) {
            const double x = ux * turnCos - uy * turnSin;
            uy = ux * turnSin + uy * turnCos;
            ux = x;
            out[i] = QPoint(RoundHalfAway(cx + ux), RoundHalfAway(cy + uy));
        }
    }
    out[steps] = end;
    return out + steps + 1;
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
    if (plan.steps >= 0 && size_t(plan.steps) < kPoints) {
        dc.LinesTo(buffer.points, size_t(WriteCounted(plan, buffer.points) - buffer.points));
        return;
    }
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
    DrawPlan(dc,
             Plan(lsx, lsy, cx, cy, ex, ey, t, ScaleOf(t), direction, IsFullCircle(sx, sy, ex, ey, tolerance), false));
}

void CArcDraw::DrawArcFromCurrent(CDrawSurface& dc, double cx, double cy, double ex, double ey, const CTransform2D& t,
                                  int direction)
{
    const QPoint s = dc.CurrentPosition();
    const ArcPlan plan = Plan(s.x(), s.y(), cx, cy, ex, ey, t, ScaleOf(t), direction, false, false);
    DrawPlan(dc, plan);
}

void CArcDraw::AppendDrawnArc(std::vector<QPoint>& points, QPoint start, double cx, double cy, double ex, double ey,
                              const CTransform2D& t, int direction)
{
    points.resize(CDrawnArcs(t).Write(points, points.size(), start, cx, cy, ex, ey, direction));
}

CDrawnArcs::CDrawnArcs(const CTransform2D& t) : t_(t)
{
    const ArcScale s = ScaleOf(t);
    scale_ = s.scale;
    half_ = s.half;
}

size_t CDrawnArcs::Write(std::vector<QPoint>& points, size_t n, QPoint start, double cx, double cy, double ex,
                         double ey, int direction) const
{
    const ArcPlan plan = Plan(start.x(), start.y(), cx, cy, ex, ey, t_, {scale_, half_}, direction, false, false);
    // Made twice as long where it grows, so that a run's array is filled only a few times.
    const auto room = [&](size_t need) {
        if (need > points.size())
            points.resize(std::max(need, 2 * points.size()));
    };
    if (plan.steps < 0) {
        Walk(plan, [&](QPoint q) {
            room(n + 1);
            points[n++] = q;
            return true;
        });
        return n;
    }
    room(n + size_t(plan.steps) + 1);
    return size_t(WriteCounted(plan, points.data() + n) - points.data());
}

size_t CArcDraw::AppendArc(std::vector<QPoint>& points, size_t limit, double sx, double sy, double cx, double cy,
                           double ex, double ey, const CTransform2D& t, int direction, double tolerance)
{
    double lsx = 0, lsy = 0;
    t.Apply(sx, sy, lsx, lsy);
    return AppendPlan(
        points, limit,
        Plan(lsx, lsy, cx, cy, ex, ey, t, ScaleOf(t), direction, IsFullCircle(sx, sy, ex, ey, tolerance), true));
}

size_t CArcDraw::AppendArcFromLast(std::vector<QPoint>& points, size_t limit, double cx, double cy, double ex,
                                   double ey, const CTransform2D& t, int direction)
{
    if (points.empty())
        return 0;
    const QPoint s = points.back();
    return AppendPlan(points, limit, Plan(s.x(), s.y(), cx, cy, ex, ey, t, ScaleOf(t), direction, false, true));
}

} // namespace tarnex::draw
