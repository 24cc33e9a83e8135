#include "engine/geometry/primitives/geomAngle.h"

#include "engine/geometry/primitives/geomTolerance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using namespace zorafit;

TEST(geomDirectionAngle, FollowsTheZeroAndVerticalRules)
{
    struct angleCase {
        double x, y, angle;
    };
    const angleCase cases[] = {
        {0, 5, 90}, {1e-7, -5, 270}, {-1, 0, 180}, {0, 0, 0}, {1, 1, 45}, {-1, -1, 225}, {5e-7, 5e-7, 0},
    };
    for (const angleCase& c : cases) EXPECT_NEAR(geomDirectionAngle(c.x, c.y), c.angle, 1e-12) << c.x << "," << c.y;
    double nearlyFull = geomDirectionAngle(1, -1e-9);
    EXPECT_LT(nearlyFull, 360.0);
    EXPECT_GT(nearlyFull, 359.999);
}

TEST(geomWrapAngle, KeepsTheUpperEnd)
{
    const std::pair<double, double> degrees[] = {{360, 360}, {720.5, 0.5}, {-30, 330}, {-720, 0}};
    for (auto [in, out] : degrees) {
        double a = in;
        geomWrapAngle360(a);
        EXPECT_DOUBLE_EQ(a, out) << in;
    }
    double r = geomTwoPi;
    geomWrapAngle2Pi(r);
    EXPECT_DOUBLE_EQ(r, geomTwoPi);
    r = -geomPi / 2;
    geomWrapAngle2Pi(r);
    EXPECT_DOUBLE_EQ(r, 1.5 * geomPi);
}

TEST(geomAngleSweep, CountsCounterClockwise)
{
    struct sweepCase {
        double a, b, sweep;
    };
    const sweepCase cases[] = {{10, 10, 0}, {350, 10, 20}, {10, 350, 340}, {-10, 10, 20}, {370, 10, 0}, {0, 180, 180}};
    for (const sweepCase& c : cases) EXPECT_NEAR(geomAngleSweep(c.a, c.b), c.sweep, 1e-9) << c.a << " to " << c.b;
    EXPECT_NEAR(geomAngleSweepRad(1.5 * geomPi, 0.5 * geomPi), geomPi, 1e-12);
    EXPECT_NEAR(geomAngleSweepRad(0.5, 0.5), 0.0, 1e-15);
}

TEST(geomDirections, ParallelAndSame)
{
    EXPECT_EQ(geomDirectionsParallel(10, 190), 1);
    EXPECT_EQ(geomDirectionsSame(10, 190), 0);
    EXPECT_EQ(geomDirectionsSame(10, 370), 1);
    EXPECT_EQ(geomDirectionsParallel(10, 10.001), 0);
    EXPECT_EQ(geomAnglesParallel(0, 180), 1);
    EXPECT_EQ(geomAnglesParallel(10, 10.0000005), 1);
    EXPECT_EQ(geomAnglesParallel(0, 359.9999999), 0) << "no reduction by 360";
    EXPECT_EQ(geomAnglesMeetOnRadius(0, 1e-5, 1.0), 1);
    EXPECT_EQ(geomAnglesMeetOnRadius(0, 1e-3, 1.0), 0);
}

TEST(geomAngleBetween, RangesOfLessAndMoreThanHalfATurn)
{
    struct betweenCase {
        double a, lo, hi;
        int inside;
    };
    const betweenCase cases[] = {
        {45, 0, 90, 1},    {135, 0, 90, 0},  {0, 0, 90, 1},    {90, 0, 90, 1},     {10, 350, 20, 1},
        {180, 350, 20, 0}, {180, 0, 270, 1}, {300, 0, 270, 0}, {-45, 300, 330, 1}, {725, 0, 10, 1},
    };
    for (const betweenCase& c : cases)
        EXPECT_EQ(geomAngleBetween(c.a, c.lo, c.hi), c.inside) << c.a << " in " << c.lo << ".." << c.hi;
    // With the radius, ends are met as points: 1e-5 degree on a unit circle is within 1e-6.
    EXPECT_EQ(geomAngleBetweenTol(-1e-5, 0, 90, 1.0), 1);
    EXPECT_EQ(geomAngleBetweenTol(-1e-5, 0, 90, 1000.0), 0);
}

// Directions are kept by angle once taken: whatever was taken before, in whatever order, a
// direction is the cosine and sine of its own angle, bit for bit (minus zero and zero differ).
TEST(geomDirection, IsTheCosineAndSineOfItsAngleWhateverWasTakenBefore)
{
    std::vector<double> angles = {0.0, -0.0, 90.0, 180.0, 270.0, 359.99999999999994, 1e-300, -45.0, 720.0};
    // Neighbours one unit in the last place apart share all but their lowest bits.
    for (int i = 0; i < 2000; ++i) {
        const double a = i * 0.18 - 17.3;
        angles.insert(angles.end(), {a, std::nextafter(a, -1e9), std::nextafter(a, 1e9)});
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t k = 0; k < angles.size(); ++k) {
            const double a = angles[pass == 1 ? angles.size() - 1 - k : (k * 7919) % angles.size()];
            const geomDirection u(a);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(u.c), std::bit_cast<std::uint64_t>(geomCosDeg(a))) << a;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(u.s), std::bit_cast<std::uint64_t>(geomSinDeg(a))) << a;
        }
    }
}

// The arc tangent's angles are kept by the vector's two coordinates: thousands of vectors sharing
// one coordinate, more than the kept angles, meet in the table, and each still has its own angle,
// bit for bit.
TEST(geomDirectionAngle, IsTheArcTangentOfItsOwnVectorWhateverWasTakenBefore)
{
    std::vector<std::pair<double, double>> vectors = {{1e300, -1e-300}, {-1.0, 1e-300}};
    for (int i = 0; i < 3000; ++i) {
        const double v = i * 0.37 - 551.0 + 1e-3;
        for (double shared : {1.0, -7.25, 1e6}) vectors.insert(vectors.end(), {{shared, v}, {v, shared}});
        vectors.push_back({std::nextafter(v, 1e9), v});
    }
    auto reference = [](double x, double y) {
        const double a = std::atan2(y, x) * 180.0 / geomPi;
        return a < 0.0 ? a + 360.0 : a;
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t k = 0; k < vectors.size(); ++k) {
            const auto [x, y] = vectors[pass == 1 ? vectors.size() - 1 - k : (k * 7919) % vectors.size()];
            if (std::fabs(x) <= geomCoincidence) continue;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(geomDirectionAngle(x, y)),
                      std::bit_cast<std::uint64_t>(reference(x, y)))
                << x << "," << y;
        }
    }
}
