#include "engine/geometry/offset/offLoops.h"

#include "engine/geometry/primitives/geomIntersect.h"
#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

#include <random>

using namespace zorafit;

namespace {

offBox boxOf(const profileEntity& e)
{
    auto list = engineTest::entities({e});
    return offSourceBoxes(*list).front();
}

int kernelCount(const profileEntity& e, const Dpoint2& p, double d)
{
    Dpoint2 q[2];
    return geomIntersectCircleEntity(p, d, e, nullptr, q);
}

} // namespace

// The distance probe passes over an entity only where the kernel would find no point: a pass
// over an entity that the circle meets would keep a loop that touches the source twice.
TEST(offProbeMissesEntity, PassesOverOnlyWhatTheCircleMisses)
{
    profileEntity unbounded = engineTest::line(0, 0, 10, 0);
    unbounded.unbounded = 1;
    const struct {
        const char* what;
        profileEntity e;
        Dpoint2 p;
        double d;
        bool misses;
    } cases[] = {
        {"a line well clear", engineTest::line(0, 0, 10, 0), {5, 3}, 1, true},
        {"a line clear on its other side", engineTest::line(10, 0, 0, 0), {5, -3}, 1, true},
        {"an upright line clear", engineTest::line(0, 0, 0, 10), {-2.5, 5}, 1, true},
        {"a slanted line clear", engineTest::line(0, 0, 10, 10), {0, 3}, 2, true},
        {"a line the circle touches", engineTest::line(0, 0, 10, 0), {5, 1}, 1, false},
        {"a line within the margin", engineTest::line(0, 0, 10, 0), {5, 1.00005}, 1, false},
        {"a line the circle crosses", engineTest::line(0, 0, 10, 0), {5, 0.5}, 1, false},
        {"a line nearly upright, which the kernel takes as upright",
         engineTest::line(0, 0, 5e-7, 1),
         {3, 0.5},
         1,
         false},
        {"an unbounded line", unbounded, {5, 3}, 1, false},
        {"an arc on a circle far away", engineTest::arc(10, 0, 2, 0, 90), {0, 0}, 1, true},
        {"an arc on a circle around the probe", engineTest::arc(0, 0, 5, 0, 90), {0.5, 0}, 1, true},
        {"an arc on a circle inside the probe", engineTest::arc(0, 0, 0.2, 0, 90), {0.1, 0}, 1, true},
        {"an arc on a circle the probe touches", engineTest::arc(3, 0, 2, 90, 180), {0, 0}, 1, false},
        {"an arc on a circle the probe touches inside", engineTest::arc(0, 0, 2, 90, 180), {-1, 0}, 1, false},
        {"an arc on the probe's own circle", engineTest::arc(0, 0, 1, 0, 90), {0, 0}, 1, false},
        {"a circle the probe crosses", engineTest::circle(1.5, 0, 1), {0, 0}, 1, false},
        {"a circle far away", engineTest::circle(5, 5, 1), {0, 0}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool misses = offProbeMissesEntity(boxOf(c.e), c.p, c.d);
        EXPECT_EQ(misses, c.misses);
        if (misses) {
            EXPECT_EQ(kernelCount(c.e, c.p, c.d), 0);
        }
    }
}

// Over seeded random lines, arcs and probes at or near touching: every entity passed over is one
// the kernel finds no point on, and most of those far off are passed over.
TEST(offProbeMissesEntity, AgreesWithTheKernelNearTouching)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0), unit(0.0, 1.0);
    int passed = 0;
    for (int i = 0; i < 20000; ++i) {
        profileEntity e;
        if (i % 2 == 0) {
            // Lines on the thousandths grid, as outlines give them, many upright or level.
            auto grid = [&] { return std::round(coordinate(random) * 1000.0) / 1000.0; };
            double x1 = grid(), y1 = grid(), x2 = i % 6 == 0 ? x1 : grid(), y2 = i % 10 == 0 ? y1 : grid();
            e = engineTest::line(x1, y1, x2, y2);
        } else {
            e = engineTest::arc(coordinate(random), coordinate(random), 0.01 + 10.0 * unit(random),
                                360.0 * unit(random), 360.0 * unit(random) - 180.0);
        }
        const double d = 0.02 + 4.0 * unit(random);
        // A probe at the touching distance from a point of the entity, nudged by up to 1e-3.
        Dpoint2 on;
        geomEntityStartPoint(e, on);
        if (e.kind == entityArc) {
            const double a = (e.startAngle() + e.sweep() * unit(random)) * 0.017453292519943295;
            on = {e.centre().x + e.radius() * std::cos(a), e.centre().y + e.radius() * std::sin(a)};
        } else {
            const double t = unit(random);
            on = {e.lineStart().x + t * (e.lineEnd().x - e.lineStart().x),
                  e.lineStart().y + t * (e.lineEnd().y - e.lineStart().y)};
        }
        const double angle = 6.283185307179586 * unit(random);
        const double reach = i % 3 == 0 ? d * (1.0 + 4.0 * unit(random)) : d + 1e-3 * (2.0 * unit(random) - 1.0);
        const Dpoint2 p{on.x + reach * std::cos(angle), on.y + reach * std::sin(angle)};
        const int count = kernelCount(e, p, d);
        if (!offProbeMissesEntity(boxOf(e), p, d)) continue;
        ++passed;
        ASSERT_EQ(count, 0) << "entity " << i << " passed over where the kernel finds " << count;
    }
    EXPECT_GT(passed, 2000) << "the test passes over the far entities";
}
