#include "platform/draw/ArcDraw.h"

#include "platform/Transform2D.h"

#include <gtest/gtest.h>

#include <cmath>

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
