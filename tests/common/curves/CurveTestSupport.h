/*
 * Gives the curve tests a fixture that counts leaked objects, comparisons with a tolerance and a
 * generator of seeded random curves. A test makes one Random and passes it to AnyKind and
 * RandomCurve, which draw from it in turn. Each draw advances the same engine, so adding or
 * removing one changes the curves that follow it under the same seed.
 */
#pragma once

#include "common/curves/Composite.h"
#include "common/curves/Curve.h"
#include "common/curves/CurveBuild.h"
#include "common/curves/CurvePool.h"
#include "common/curves/PtrList.h"
#include "common/curves/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace tarnex::curves::test {

// Every curve test runs in this fixture: no record, line, arc, list or node may outlive it.
class PoolChecked : public ::testing::Test {
protected:
    // Runs after the test body, when its local smart pointers have already released what they own.
    // The counts are not reset between tests, so a leak in one test also fails the later ones in
    // the same process.
    void TearDown() override
    {
        EXPECT_EQ(CurvePoolLive(), 0) << "curve records leaked";
        EXPECT_EQ(LineSegPoolLive(), 0) << "line data leaked";
        EXPECT_EQ(BulgeArcPoolLive(), 0) << "arc data leaked";
        EXPECT_EQ(PtrListLiveLists(), 0) << "lists leaked";
        EXPECT_EQ(PtrListLiveNodes(), 0) << "list nodes leaked";
    }
};

// Seeded numbers that do not depend on the standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the factor scales
    // them to 0 up to but not including 1. An engine value of 2^63 becomes 2^52 * 2^-53 = 0.5, the
    // middle of the interval.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    // The braces fix the order of the draws: x comes before y.
    Point2 InBox(double half) { return {Uniform(-half, half), Uniform(-half, half)}; }
    // Gives 0 to n - 1; n must be positive, as it is the divisor.
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }

private:
    // The standard fixes this engine's output for a given seed.
    std::mt19937_64 engine_;
};

// The tolerance applies to each coordinate and not to the distance; 0 demands equal values.
inline void ExpectNear(const Point2& actual, const Point2& expected, double tol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

inline void ExpectNear3(const Point3& a, const Point3& b, double tol = 1e-9, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The bulge of a quarter circle.
inline const double kQuarter = std::tan(std::numbers::pi / 8);

enum class RandomKind { Line, Arc, PartialArc, Circle, Composite, TwoChains, FlatArc };

// The 7 is the number of enumerators, whose values run from 0 to 6. It must grow with the enum, or
// a kind added at the end is never drawn.
inline RandomKind AnyKind(Random& rng) { return static_cast<RandomKind>(rng.Below(7)); }

// A seeded record of the given kind with coordinates in -10..10; arcs and composites get
// non-trivial bulges of both signs and ranges that reach into the complement.
inline CurvePtr RandomCurve(Random& rng, RandomKind kind)
{
    // Sizes above 1 give arcs longer than a half circle.
    auto bulge = [&] { return (rng.Below(2) ? 1 : -1) * rng.Uniform(0.05, 2.5); };
    switch (kind) {
    case RandomKind::Line:
        return CurveMakeLine(rng.InBox(10), rng.InBox(10));
    case RandomKind::Arc:
        return CurveMakeArcBulge(rng.InBox(10), rng.InBox(10), bulge());
    case RandomKind::FlatArc:
        // Nearly straight: radii of hundreds or thousands of inches, as drawings export them.
        return CurveMakeArcBulge(rng.InBox(10), rng.InBox(10), (rng.Below(2) ? 1 : -1) * rng.Uniform(1e-4, 1e-3));
    case RandomKind::PartialArc: {
        CurvePtr arc = CurveMakeArcBulge(rng.InBox(10), rng.InBox(10), bulge());
        // The start is at most 1.2 and the end at least 0.05 later, so the range is never empty;
        // an end above 1 reaches the complement.
        const double u = rng.Uniform(0, 1.2);
        CurveSetRangeT(arc.get(), u, rng.Uniform(u + 0.05, 2));
        return arc;
    }
    case RandomKind::Circle:
        return CurveMakeCircle(rng.InBox(8), rng.Uniform(0.1, 5));
    case RandomKind::Composite:
    case RandomKind::TwoChains: {
        auto data = CompositeNew(0, 0);
        Point2 p = rng.InBox(8);
        ChainAppendStraight(data.get(), p);
        // Two to five segments, of which about one in three is straight.
        const int n = 2 + rng.Below(4);
        for (int i = 0; i < n; ++i) {
            p = Point2Add(p, rng.InBox(3));
            ChainAppendPoint(data.get(), p, rng.Below(3) ? bulge() / 2 : 0.0);
        }
        if (kind == RandomKind::TwoChains) {
            auto chain = ChainNew(0);
            p = rng.InBox(8);
            ChainAppendStraight(chain.get(), p);
            for (int i = 0; i < 2; ++i) {
                p = Point2Add(p, rng.InBox(3));
                ChainAppendPoint(chain.get(), p, bulge() / 2);
            }
            data->further.push_back(std::move(chain));
        }
        CurvePtr composite = CurveMakeComposite(std::move(data));
        if (rng.Below(2)) {
            const double end = composite->end.t;
            // The end is at least 2 here, one per segment, so the start leaves 0.5 or more and the
            // window is at least 0.1 long. With two chains it may cross from one to the other.
            const double u = rng.Uniform(0, end - 0.5);
            CurveSetRangeT(composite.get(), u, rng.Uniform(u + 0.1, end));
        }
        return composite;
    }
    }
    return nullptr;
}

} // namespace tarnex::curves::test
