#pragma once

#include "common/curves/Curve.h"
#include "common/curves/CurvePool.h"
#include "common/curves/PtrList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace tarnex::curves::test {

// Every curve test runs in this fixture: no record, line, arc, list or node may outlive it.
class PoolChecked : public ::testing::Test {
protected:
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
    double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    Point2 InBox(double half) { return {Uniform(-half, half), Uniform(-half, half)}; }
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }

private:
    std::mt19937_64 engine_;
};

inline void ExpectNear(const Point2& actual, const Point2& expected, double tol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

} // namespace tarnex::curves::test
