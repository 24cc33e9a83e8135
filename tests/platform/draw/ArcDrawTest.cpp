#include "platform/draw/ArcDraw.h"

#include "platform/Transform2D.h"
#include "platform/draw/DrawSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using tarnex::draw::CArcDraw;

namespace {

CTransform2D Placement(double scale, int mirror = 0)
{
    CTransform2D t;
    t.Set(scale, 0, 0, 0, mirror);
    return t;
}

std::vector<QPoint> FromLast(QPoint start, double cx, double cy, double ex, double ey, const CTransform2D& t, int dir,
                             size_t limit = tarnex::draw::kArcPointLimit)
{
    std::vector<QPoint> pts{start};
    CArcDraw::AppendArcFromLast(pts, limit, cx, cy, ex, ey, t, dir);
    return pts;
}

// An arc drawn from `start`, segment by segment and appended as a run, against the points its
// point array has, which come from each point's own angle.
void ExpectDrawnAsItsPointArray(QPoint start, double cx, double cy, double ex, double ey, const CTransform2D& t,
                                int direction, const std::string& what)
{
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    std::vector<tarnex::draw::CCapturedLine> lines;
    {
        tarnex::draw::CDrawSurface surface(painter);
        surface.SetCapture(&lines);
        surface.MoveTo(start);
        CArcDraw::DrawArcFromCurrent(surface, cx, cy, ex, ey, t, direction);
    }
    const auto expected = FromLast(start, cx, cy, ex, ey, t, direction);
    std::vector<QPoint> appended{start};
    CArcDraw::AppendDrawnArc(appended, start, cx, cy, ex, ey, t, direction);
    EXPECT_EQ(appended, expected) << what;
    ASSERT_EQ(lines.size() + 1, expected.size()) << what;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].A, expected[i]) << what << ", segment " << i;
        EXPECT_EQ(lines[i].B, expected[i + 1]) << what << ", segment " << i;
    }
}

} // namespace

TEST(CArcDraw, ArcBelowHalfAUnitIsOneSegmentToItsEnd)
{
    const auto pts = FromLast(QPoint(0, 0), 0.2, 0, 0.4, 0, Placement(1), 1);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1], QPoint(0, 0));
}

TEST(CArcDraw, QuarterArcUsesStepsOfAtLeastThreeDegreesAndEndsOnItsEnd)
{
    const auto pts = FromLast(QPoint(10, 0), 0, 0, 0, 10, Placement(1), 1);
    ASSERT_GE(pts.size(), 3u);
    EXPECT_LE(pts.size(), 1u + 30u);
    EXPECT_EQ(pts.back(), QPoint(0, 10));
    for (const QPoint& p : pts) {
        EXPECT_NEAR(std::hypot(p.x(), p.y()), 10.0, 0.75);
        EXPECT_GE(p.x(), 0);
        EXPECT_GE(p.y(), 0);
    }
}

TEST(CArcDraw, DirectionAndMirrorChooseTheWayRound)
{
    struct Case {
        int direction;
        int mirror;
        bool shortWay;
    } cases[] = {{1, 0, true}, {0, 0, false}, {0, 1, true}, {1, 1, false}};
    for (const Case& c : cases) {
        const CTransform2D t = Placement(1, c.mirror);
        // Under a mirror the model points (-10, 0) and (0, 10) land on (10, 0) and (0, 10).
        const auto pts = FromLast(QPoint(10, 0), 0, 0, 0, 10, t, c.direction);
        bool wentThroughThirdQuadrant = false;
        for (const QPoint& p : pts)
            wentThroughThirdQuadrant |= p.x() < -2 && p.y() < -2;
        EXPECT_EQ(!wentThroughThirdQuadrant, c.shortWay) << c.direction << " " << c.mirror;
        EXPECT_EQ(pts.back(), QPoint(0, 10));
    }
}

TEST(CArcDraw, EqualStartAndEndMakeAFullTurnInAnArray)
{
    const auto pts = FromLast(QPoint(10, 0), 0, 0, 10, 0, Placement(1), 1);
    EXPECT_GT(pts.size(), 15u);
    EXPECT_EQ(pts.back(), QPoint(10, 0));
    bool reachedFarSide = false;
    for (const QPoint& p : pts)
        reachedFarSide |= p.x() <= -9;
    EXPECT_TRUE(reachedFarSide);
}

TEST(CArcDraw, ArrayStopsAtItsLimitAndReportsThatCount)
{
    std::vector<QPoint> pts(tarnex::draw::kArcPointLimit - 3, QPoint(100, 0));
    const size_t n = CArcDraw::AppendArcFromLast(pts, tarnex::draw::kArcPointLimit, 0, 0, 100, 0, Placement(1), 1);
    EXPECT_EQ(n, tarnex::draw::kArcPointLimit);
    EXPECT_EQ(pts.size(), tarnex::draw::kArcPointLimit);
}

TEST(CArcDraw, AppendArcClosesAFullCircleWithinTheTolerance)
{
    std::vector<QPoint> pts;
    CArcDraw::AppendArc(pts, tarnex::draw::kArcPointLimit, 1, 0, 0, 0, 1.00001, 0, Placement(10), 0, 0.0001);
    EXPECT_GT(pts.size(), 8u);
    EXPECT_EQ(pts.back(), QPoint(10, 0));
    // Outside the tolerance the same points are a tiny arc.
    pts.clear();
    CArcDraw::AppendArc(pts, tarnex::draw::kArcPointLimit, 1, 0, 0, 0, 1, 0.001, Placement(10), 1, 0.0001);
    EXPECT_EQ(pts.size(), 1u);
}

TEST(CArcDraw, FlattenedArcsStayWithinHalfAUnitOfTheCircleBeyondTheRoundingOfTheirPoints)
{
    // Radius and sweep in logical units and degrees, at a scale from model units, at radii where
    // the step's lower bound for its model radius does not take over; the points are whole
    // units, each within half a unit of its true place along each axis.
    const double rounding = std::sqrt(0.5);
    struct Case {
        double radius;
        double sweep;
        double scale;
        int direction;
    } cases[] = {{1.5, 180, 1, 1}, {3, 90, 96, 1},     {4, 300, 1000, 0}, {10, 45, 1, 0},
                 {25, 359, 96, 1}, {60, 120, 1000, 1}, {180, 200, 96, 0}, {1000, 30, 1, 1},
                 {5000, 90, 1, 0}, {20000, 10, 96, 1}, {250000, 2, 96, 0}};
    for (const Case& c : cases) {
        const double rModel = c.radius / c.scale;
        const double a0 = 0.3, a1 = c.direction == 1 ? a0 + c.sweep * std::numbers::pi / 180
                                                     : a0 - c.sweep * std::numbers::pi / 180;
        // The centre off the unit grid, as a placed arc's is.
        const double cx = 0.37 / c.scale, cy = -0.21 / c.scale;
        const double sx = cx + rModel * std::cos(a0), sy = cy + rModel * std::sin(a0);
        const double ex = cx + rModel * std::cos(a1), ey = cy + rModel * std::sin(a1);
        std::vector<QPoint> pts;
        CArcDraw::AppendArc(pts, tarnex::draw::kArcPointLimit, sx, sy, cx, cy, ex, ey, Placement(c.scale), c.direction,
                            1e-9);
        ASSERT_GE(pts.size(), 2u) << c.radius;
        const double ox = 0.37, oy = -0.21;
        double worst = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            const double r = std::hypot(pts[i].x() - ox, pts[i].y() - oy);
            EXPECT_LE(std::fabs(r - c.radius), rounding + 1e-9) << c.radius << " " << c.sweep << " point " << i;
            if (i == 0)
                continue;
            // The chord's point nearest the centre, where it lies farthest inside the circle.
            const double ax = pts[i - 1].x() - ox, ay = pts[i - 1].y() - oy;
            const double dx = pts[i].x() - pts[i - 1].x(), dy = pts[i].y() - pts[i - 1].y();
            const double len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0;
            worst = std::max(worst, c.radius - std::hypot(ax + t * dx, ay + t * dy));
        }
        EXPECT_LE(worst, 0.5 + rounding) << c.radius << " " << c.sweep << " " << c.scale;
    }
}

TEST(CArcDraw, ADrawnArcHasThePointsOfItsPointArray)
{
    // A drawn arc counts its whole steps from the angle between its start and end; the point
    // array takes them from each one's own angle. Both give the same points: at counts a hair
    // off a whole number, at sweeps of nearly nothing and nearly a whole turn, both ways,
    // mirrored, and where the sweep is a whole number of steps of the lower bound from the
    // rounded start (`steps`), where only the angles can tell.
    constexpr double kBound = 0.0523605899293132;
    struct Case {
        double radius;      // logical units
        double from, sweep; // degrees
        double scale;
        int direction, mirror;
        int steps = 0;
    } cases[] = {{10, 0, 90, 1, 1, 0},         {10, 90, 90, 1, 0, 1},       {10, 0, 90.0000001, 1, 1, 0},
                 {10, 0, 89.9999999, 1, 1, 0}, {5000, 30, 180, 1, 0, 0},    {16, 12, 0.5, 13.8, 1, 0},
                 {16, 12, 359.9, 13.8, 0, 0},  {40, 200, 359.99, 96, 1, 1}, {2.5, 350, 20, 1, 1, 0},
                 {64, 181, 179, 13.8, 0, 1},   {300, -45, 270, 96, 1, 0},   {1000, 10, 0, 96, 1, 0, 30},
                 {1000, 100, 0, 96, 0, 0, 30}, {1500, 33, 0, 96, 1, 0, 7},  {2000, 250, 0, 96, 0, 0, 19},
                 {1200, 71, 0, 96, 1, 0, 60},  {1800, 5, 0, 96, 0, 0, 100}, {1100, 300, 0, 96, 1, 0, 11}};
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const Case& c : cases) {
        const CTransform2D t = Placement(c.scale, c.mirror);
        const double rModel = c.radius / c.scale;
        const double cx = 0.37 / c.scale, cy = -0.21 / c.scale;
        const double a0 = c.from * std::numbers::pi / 180;
        int32_t sx = 0, sy = 0;
        t.ApplyRounded(cx + rModel * std::cos(a0), cy + rModel * std::sin(a0), sx, sy);
        const QPoint start(sx, sy);
        // From the start as drawn, which is rounded.
        const double drawnFrom = c.steps ? std::atan2(sy / c.scale - cy, sx / c.scale - cx) : a0;
        const double sweep = c.steps ? c.steps * kBound : c.sweep * std::numbers::pi / 180;
        const double a1 = drawnFrom + (c.direction == 1 ? 1 : -1) * (c.mirror ? -1 : 1) * sweep;
        const double ex = cx + rModel * std::cos(a1), ey = cy + rModel * std::sin(a1);
        std::vector<tarnex::draw::CCapturedLine> lines;
        {
            tarnex::draw::CDrawSurface surface(painter);
            surface.SetCapture(&lines);
            surface.MoveTo(start);
            CArcDraw::DrawArcFromCurrent(surface, cx, cy, ex, ey, t, c.direction);
        }
        const auto expected = FromLast(start, cx, cy, ex, ey, t, c.direction);
        std::vector<QPoint> appended{start};
        CArcDraw::AppendDrawnArc(appended, start, cx, cy, ex, ey, t, c.direction);
        EXPECT_EQ(appended, expected) << c.radius << " " << c.from << " " << c.sweep << " " << c.steps;
        ASSERT_EQ(lines.size() + 1, expected.size()) << c.radius << " " << c.from << " " << c.sweep << " " << c.steps;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].A, expected[i]) << c.radius << " " << c.sweep << " segment " << i;
            EXPECT_EQ(lines[i].B, expected[i + 1]) << c.radius << " " << c.sweep << " segment " << i;
        }
    }
}

TEST(CArcDraw, ADrawnArcHasThePointsOfItsPointArrayAtEveryRadiusAndSweep)
{
    // Seeded arcs from a tenth of a unit to ten thousand, at several scales and both ways,
    // mirrored or not, and arcs at radii where the step's lower bound just takes over or just does
    // not (`boundary`): drawn, and appended alone, each has the points its point array has, which
    // come from each point's own angle.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    const double bounds[] = {0.0523605899293132, 0.0052360589929313205, 0.000523605899293132};
    for (int n = 0; n < 20000; ++n) {
        const double scale = std::pow(10.0, -1 + 4 * unit(rng));
        const int direction = unit(rng) < 0.5 ? 1 : 0, mirror = unit(rng) < 0.3 ? 1 : 0;
        double radius = std::pow(10.0, -1 + 5 * unit(rng));
        const bool boundary = n % 10 == 9;
        if (boundary) {
            // acos(1 - f) = bound, f the half unit over the model radius, give or take a hair.
            const double bound = bounds[size_t(unit(rng) * 3)];
            const double rModel = 0.5 / scale / (1 - std::cos(bound)) * (1 + (unit(rng) - 0.5) * 1e-6);
            if ((bound == bounds[0] && rModel > 100) || (bound == bounds[1] && (rModel <= 100 || rModel > 1000)) ||
                (bound == bounds[2] && rModel <= 1000))
                continue;
            radius = rModel * scale;
        }
        const CTransform2D t = Placement(scale, mirror);
        const double rModel = radius / scale;
        const double cx = (unit(rng) - 0.5) * 40 / scale, cy = (unit(rng) - 0.5) * 40 / scale;
        const double a0 = 2 * std::numbers::pi * unit(rng), sweep = 2 * std::numbers::pi * unit(rng);
        int32_t sx = 0, sy = 0;
        t.ApplyRounded(cx + rModel * std::cos(a0), cy + rModel * std::sin(a0), sx, sy);
        const QPoint start(sx, sy);
        const double a1 = a0 + (direction == 1 ? 1 : -1) * (mirror ? -1 : 1) * sweep;
        const double ex = cx + rModel * std::cos(a1), ey = cy + rModel * std::sin(a1);
        std::vector<tarnex::draw::CCapturedLine> lines;
        {
            tarnex::draw::CDrawSurface surface(painter);
            surface.SetCapture(&lines);
            surface.MoveTo(start);
            CArcDraw::DrawArcFromCurrent(surface, cx, cy, ex, ey, t, direction);
        }
        const auto expected = FromLast(start, cx, cy, ex, ey, t, direction, std::numeric_limits<size_t>::max());
        std::vector<QPoint> appended{start};
        CArcDraw::AppendDrawnArc(appended, start, cx, cy, ex, ey, t, direction);
        const auto what = [&] {
            return testing::Message() << "arc " << n << ": radius " << radius << ", scale " << scale << ", sweep "
                                      << sweep;
        };
        ASSERT_EQ(appended, expected) << what();
        ASSERT_EQ(lines.size() + 1, expected.size()) << what();
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].A, expected[i]) << what() << ", segment " << i;
            ASSERT_EQ(lines[i].B, expected[i + 1]) << what() << ", segment " << i;
        }
    }
}

TEST(CArcDraw, ADrawnArcHasThePointsOfItsPointArrayAtSweepsNearAWholeCountOfItsSteps)
{
    // Where the half unit's sagitta sets the step, sweeps a whole number of steps from the start
    // as drawn, and a hair either side of it, both ways, at radii about two logical units, where
    // the step's angle is no longer taken from a series, and beyond: the count from approximate
    // angles must be the point array's or stand back for the angles.
    const double radii[] = {1.2, 1.99, 2, 2.01, 2.6, 11, 47, 310};
    const double scales[] = {1, 13.8, 96};
    const int counts[] = {1, 3, 7};
    const double hairs[] = {-1e-5, -1e-6, -1e-8, -1e-11, 0, 1e-11, 1e-8, 1e-6, 1e-5};
    constexpr double kBound = 0.0523605899293132;
    for (const double radius : radii)
        for (const double scale : scales) {
            const CTransform2D t = Placement(scale);
            const double rModel = radius / scale, c = 0.5 / scale;
            const double step = std::acos((rModel - c) / rModel);
            ASSERT_GT(step, kBound) << radius;
            const double cx = 0.37 / scale, cy = -0.21 / scale;
            int32_t sx = 0, sy = 0;
            t.ApplyRounded(cx + rModel * std::cos(0.4), cy + rModel * std::sin(0.4), sx, sy);
            // From the start as drawn, which is rounded.
            const double from = std::atan2(sy / scale - cy, sx / scale - cx);
            for (const int count : counts)
                for (const double hair : hairs)
                    for (const int direction : {0, 1}) {
                        const double sweep = count * step + hair;
                        if (sweep >= 2 * std::numbers::pi)
                            continue;
                        const double a1 = from + (direction == 1 ? sweep : -sweep);
                        const double ex = cx + rModel * std::cos(a1), ey = cy + rModel * std::sin(a1);
                        ExpectDrawnAsItsPointArray(QPoint(sx, sy), cx, cy, ex, ey, t, direction,
                                                   "radius " + std::to_string(radius) + ", scale " +
                                                       std::to_string(scale) + ", " + std::to_string(count) +
                                                       " steps and " + std::to_string(hair) + ", direction " +
                                                       std::to_string(direction));
                    }
        }
}
