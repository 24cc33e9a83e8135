#include "engine/geometry/primitives/geomOnEntity.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace zorafit;

TEST(geomPointOnSegment, WidensEachEndByTheCoincidenceLength)
{
    struct segmentCase {
        Dpoint2 a, b, p;
        int on;
    };
    const segmentCase cases[] = {
        {{0, 0}, {10, 0}, {5, 0}, 1},
        {{0, 0}, {10, 0}, {10.0000005, 0}, 1},
        {{0, 0}, {10, 0}, {10.000002, 0}, 0},
        {{0, 0}, {10, 0}, {-0.0000005, 0}, 1},
        {{0, 0}, {10, 0}, {5, 0.00001}, 0},
        {{0, 0}, {3, 4}, {1.5, 2}, 1},
        {{0, 0}, {3, 4}, {6, 8}, 0},
        {{1, 1}, {1, 1.0000005}, {1, 1}, 0},
        {{0, 0}, {0, -10}, {0, -10.0000005}, 1},
        // A segment barely longer than the coincidence length is widened by nearly its length.
        {{0, 0}, {0, 1.1e-6}, {0, -0.99e-6}, 1},
        {{0, 0}, {0, 1.1e-6}, {0, 2.09e-6}, 1},
        {{0, 0}, {0, 1.1e-6}, {0, -1.1e-6}, 0},
    };
    for (const segmentCase& c : cases) {
        EXPECT_EQ(geomPointOnSegment(c.a, c.b, c.p), c.on) << c.p.x << "," << c.p.y;
        EXPECT_EQ(geomPointOnSegmentFirst(c.p, c.a, c.b), c.on);
    }
}

TEST(geomPointOnSegmentParametric, HorizontalVerticalAndSlanted)
{
    struct segmentCase {
        Dpoint2 a, b, p;
        int on;
    };
    const segmentCase cases[] = {
        {{0, 0}, {10, 0}, {5, 0}, 1},  {{0, 0}, {10, 0}, {11, 0}, 0}, {{0, 0}, {0, 10}, {0, 3}, 1},
        {{0, 0}, {0, 10}, {0, -1}, 0}, {{0, 0}, {4, 4}, {2, 2}, 1},   {{0, 0}, {4, 4}, {5, 5}, 0},
        {{0, 0}, {4, 4}, {-1, -1}, 0}, {{0, 0}, {4, 4}, {2, 2.1}, 0}, {{2, 2}, {-2, -2}, {0, 0}, 1},
    };
    for (const segmentCase& c : cases)
        EXPECT_EQ(geomPointOnSegmentParametric(c.a, c.b, c.p), c.on) << c.p.x << "," << c.p.y;
}

TEST(geomPointOnSegmentParametric, NearlyFlatSegments)
{
    // A point away from the start whose offset across the segment's long axis is within the slack
    // while the segment's own is not still lies on it; one behind the start still does not.
    struct segmentCase {
        Dpoint2 a, b, p;
        int on;
    };
    const segmentCase cases[] = {
        {{0, 0}, {2, 4e-5}, {0.02, 4e-7}, 1},
        {{0, 0}, {2, 4e-5}, {-0.02, -4e-7}, 0},
        {{0, 0}, {4e-5, 2}, {4e-7, 0.02}, 1},
        {{1, 1}, {-1, 1 - 4e-5}, {0.98, 1 - 4e-7}, 1},
    };
    for (const segmentCase& c : cases)
        EXPECT_EQ(geomPointOnSegmentParametric(c.a, c.b, c.p), c.on) << c.p.x << "," << c.p.y;
}

TEST(geomPointOnRay, OnlyAheadOfItsStart)
{
    EXPECT_EQ(geomPointOnRay({0, 0}, 45, {2, 2}), 1);
    EXPECT_EQ(geomPointOnRay({0, 0}, 45, {-2, -2}), 0);
    EXPECT_EQ(geomPointOnRay({0, 0}, 45, {0, 0}), 1);
    EXPECT_EQ(geomPointOnRay({0, 0}, 45, {2, 2.1}), 0);
}

TEST(geomPointOnArc, RadiusAndAngularTests)
{
    const Dpoint2 c{0, 0};
    struct arcCase {
        double r, start, sweep;
        Dpoint2 p;
        int loose, strict;
    };
    const arcCase cases[] = {
        {1, 0, 90, {0, 1}, 1, 1},                 // the end direction counts
        {1, 0, 90, {0.7071075, 0.7071075}, 1, 0}, // within 1e-5 of the radius, not within 1e-6
        {1, 0, 90, {0, 1.000002}, 1, 0},
        {1, 0, 90, {0, 1.00002}, 0, 0},
        {1, 0, 90, {-1, 0}, 0, 0},
        {1, 90, -90, {0.6, 0.8}, 1, 1},
        {1, 90, -90, {-0.6, 0.8}, 0, 0},
        {1, 0, 360, {-0.6, -0.8}, 1, 1},
        {1, 0, -360, {0.6, -0.8}, 1, 1},
        {1, 10, 5e-7, {1, 0}, 0, 0},
        {5e-7, 0, 90, {0, 5e-7}, 0, 0},
        {2, 300, 120, {2, 0}, 1, 1}, // across 0 degrees
    };
    for (const arcCase& a : cases) {
        EXPECT_EQ(geomPointOnArc(c, a.r, a.start, a.sweep, a.p), a.loose) << a.p.x << "," << a.p.y;
        EXPECT_EQ(geomPointOnArcStrict(c, a.r, a.start, a.sweep, a.p), a.strict) << a.p.x << "," << a.p.y;
    }
}

TEST(geomArcExtremePoints, AxisPointsOffTheArcBecomeItsEnds)
{
    Dpoint2 out[4];
    geomArcExtremePoints({0, 0}, 1, 0, 90, out);
    EXPECT_NEAR(out[0].x, 1, 1e-12); // largest x: on the arc
    EXPECT_NEAR(out[1].y, 1, 1e-12); // largest y: on the arc
    EXPECT_NEAR(out[2].x, 0, 1e-12); // smallest x: the end point (0, 1)
    EXPECT_NEAR(out[2].y, 1, 1e-12);
    EXPECT_NEAR(out[3].x, 1, 1e-12); // smallest y: the start point (1, 0)
    EXPECT_NEAR(out[3].y, 0, 1e-12);
}

// The range tests answer from a point's direction by division wherever that answer is sure, and
// by its angle elsewhere: every answer is the angle's, at the range's ends, just inside and
// outside them, on the axes and everywhere around, for ranges below and above half a turn.
TEST(geomArcAngleContains, GivesTheAnglesAnswerNearAndFarFromTheEnds)
{
    struct arcCase {
        Dpoint2 c;
        double r, start, sweep;
    };
    const arcCase arcs[] = {
        {{0, 0}, 1, 30, 60},          {{3, -2}, 0.25, 350, 20}, {{-5, 7}, 40, 90, -135},      {{1e3, 1e3}, 2.5, 0, 270},
        {{0.5, 0.5}, 1e-3, 180, 180}, {{-2, 0}, 7, 270, -300},  {{10, -10}, 100, 123.456, 5}, {{0, 0}, 3, 0, 90},
    };
    for (const arcCase& a : arcs) {
        double lo = a.start, hi = a.start;
        if (a.sweep >= 0.0) {
            hi = a.start + a.sweep;
            geomWrapAngle360(hi);
        } else {
            lo = a.start + a.sweep;
            geomWrapAngle360(lo);
        }
        std::vector<double> directions;
        for (double end : {lo, hi, 0.0, 90.0, 180.0, 270.0})
            for (double off : {0.0, 1e-12, -1e-12, 1e-9, -1e-9, 1e-7, -1e-7, 1e-5, -1e-5, 1e-3, -1e-3, 0.5, -0.5})
                directions.push_back(end + off);
        for (int k = 0; k < 72; ++k) directions.push_back(k * 5.0 + 0.3);
        // Where the tests' own thresholds fall: parallel directions and ends met on the radius.
        const double parallel = std::asin(geomParallelSine) * 180.0 / geomPi;
        const double meet = geomCoincidence / a.r * 180.0 / geomPi;
        for (double end : {lo, hi})
            for (double threshold : {parallel, meet})
                for (int k = -20; k <= 20; ++k)
                    for (double side : {1.0, -1.0}) directions.push_back(end + side * threshold * (1 + k * 1e-11));
        for (double angle : directions)
            for (double radius : {a.r, a.r * (1 + 1e-9), a.r - 1e-6, 2 * a.r, 1e-7, 0.0}) {
                const Dpoint2 p{a.c.x + radius * geomCosDeg(angle), a.c.y + radius * geomSinDeg(angle)};
                const int loose = geomPointsEqual(p, a.c) ? 1 : geomAngleBetween(geomLineAngle(a.c, p), lo, hi);
                const int strict =
                    geomPointsEqual(p, a.c) ? 1 : geomAngleBetweenTol(geomLineAngle(a.c, p), lo, hi, a.r);
                ASSERT_EQ(geomArcAngleContains(a.c, a.r, a.start, a.sweep, p), loose)
                    << a.start << " " << a.sweep << " at " << angle << ", " << radius;
                ASSERT_EQ(geomArcAngleContainsStrict(a.c, a.r, a.start, a.sweep, p), strict)
                    << a.start << " " << a.sweep << " at " << angle << ", " << radius;
            }
    }
}

// The axis test answers from the angles alone where an axis direction lies clear of the range's
// ends: it must give on's answer for every axis point, at ends on, near and past an axis, with
// sweeps either way, past a whole turn and at large start angles.
TEST(geomArcRange, AxisPointsAnswerAsOn)
{
    std::vector<double> starts, sweeps;
    for (double axis : {0.0, 90.0, 180.0, 270.0, 360.0, -90.0, 720.0})
        for (double off : {0.0, 1e-9, -1e-9, 1e-6, -1e-6, 9e-4, -9e-4, 1.1e-3, -1.1e-3, 0.5, -0.5, 45.0})
            starts.push_back(axis + off);
    for (double w : {90.0, -90.0, 180.0, -180.0, 1e-3, -1e-3, 2e-3, 179.9995, 180.0005, 270.0, -270.0, 359.9, -359.9,
                     360.0, 400.0, -400.0, 1e-7, 0.0})
        sweeps.push_back(w);
    std::uint64_t seed = 12345;
    auto unit = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < 400; ++i) {
        starts.push_back(720.0 * unit() - 360.0);
        sweeps.push_back(720.0 * unit() - 360.0);
    }
    for (double r : {1.0, 2e-3, 5e-4, 3000.0})
        for (const Dpoint2 c : {Dpoint2{0.0, 0.0}, Dpoint2{-12.5, 7.25}, Dpoint2{9.99e5, -9.99e5}, Dpoint2{2e6, 0.0}})
            for (double start : starts)
                for (double sweep : sweeps) {
                    const geomArcRange range(c, r, start, sweep);
                    Dpoint2 axis[4];
                    geomCircleAxisPoints(c, r, axis);
                    int on[4];
                    range.onAxes(on);
                    for (int k = 0; k < 4; ++k) {
                        ASSERT_EQ(on[k], range.on(axis[k])) << "centre " << c.x << "," << c.y << " r " << r << " start "
                                                            << start << " sweep " << sweep << " quarter " << k;
                    }
                }
}
