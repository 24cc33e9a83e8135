// Curve-curve intersection of line, arc and circle pairs and the closest-point query, on
// seeded random records so that runs compare.
#include "common/curves/ArcData.h"
#include "common/curves/Composite.h"
#include "common/curves/CurveBuild.h"
#include "common/curves/CurveIntersect.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace tarnex::curves;

namespace {

enum Kind { kLine, kArc, kCircle };

class Seeded {
public:
    explicit Seeded(std::uint64_t seed) : engine_(seed) {}
    // The top 53 bits of a draw, as many as a double holds exactly, times 2^-53 give a fraction
    // from 0 up to but not including 1. With lo -10 and hi 10, a fraction of 0.75 gives 5.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    // Braces evaluate left to right, so x takes the first draw and y the second.
    Point2 InBox(double half) { return {Uniform(-half, half), Uniform(-half, half)}; }

private:
    std::mt19937_64 engine_;
};

CurvePtr Make(Seeded& rng, Kind kind)
{
    switch (kind) {
    case kLine:
        return CurveMakeLine(rng.InBox(10), rng.InBox(10));
    case kArc:
        return CurveMakeArcBulge(rng.InBox(10), rng.InBox(10), rng.Uniform(-2, 2));
    case kCircle:
        // A radius of at least 1 keeps the circle from shrinking to a point. Centre and radius
        // together reach at most 12 from the origin along an axis.
        return CurveMakeCircle(rng.InBox(6), rng.Uniform(1, 6));
    }
    return nullptr;
}

// Pairs are drawn in one box so that most of them overlap and reach the exact solvers.
void IntersectPairs(benchmark::State& state, Kind a, Kind b)
{
    // Both curves of a pair come from this one generator, so they differ even when a and b are the
    // same kind. The fixed seed gives each run the same pairs.
    Seeded rng(1234);
    std::vector<CurvePtr> first;
    std::vector<CurvePtr> second;
    // The pairs are built before the timed loop, so the construction cost stays out of the result.
    for (int i = 0; i < 1024; ++i) {
        first.push_back(Make(rng, a));
        second.push_back(Make(rng, b));
    }
    // One set of output buffers serves all calls, so the loop allocates nothing of its own for
    // results.
    double tA[kCurveHitCapacity];
    double tB[kCurveHitCapacity];
    Point2 points[kCurveHitCapacity];
    int codes[kCurveHitCapacity];
    int tangency[kCurveHitCapacity];
    size_t i = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const int n = CurveIntersect(first[i].get(), second[i].get(), tA, tB, points, codes, tangency);
        // A negative result counts as no hits and can't lower the sum.
        hits += n > 0 ? n : 0;
        benchmark::DoNotOptimize(points);
        // Wraps after the last pair. The iteration count need not be a multiple of 1024, so the
        // hit average may weigh early pairs more: 1536 iterations use the first 512 pairs twice.
        i = (i + 1) % first.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits/pair"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

void BM_IntersectLineLine(benchmark::State& state) { IntersectPairs(state, kLine, kLine); }
void BM_IntersectLineArc(benchmark::State& state) { IntersectPairs(state, kLine, kArc); }
void BM_IntersectLineCircle(benchmark::State& state) { IntersectPairs(state, kLine, kCircle); }
void BM_IntersectArcArc(benchmark::State& state) { IntersectPairs(state, kArc, kArc); }
void BM_IntersectArcCircle(benchmark::State& state) { IntersectPairs(state, kArc, kCircle); }
void BM_IntersectCircleCircle(benchmark::State& state) { IntersectPairs(state, kCircle, kCircle); }

void BM_ClosestPointArc(benchmark::State& state)
{
    Seeded rng(99);
    std::vector<BulgeArc> arcs;
    std::vector<Point2> queries;
    for (int i = 0; i < 1024; ++i) {
        arcs.push_back(BulgeArcMake(rng.InBox(10), rng.Uniform(-2, 2), rng.InBox(10)));
        // The query box is wider than the box of the end points, so some queries can fall outside
        // it.
        queries.push_back(rng.InBox(12));
    }
    size_t i = 0;
    for (auto _ : state) {
        double t = 0;
        Point2 nearest;
        benchmark::DoNotOptimize(BulgeArcClosestPoint(arcs[i], 0, 2, queries[i], &t, &nearest));
        benchmark::DoNotOptimize(nearest);
        i = (i + 1) % arcs.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// A contour of `range(0)` segments, half of them arcs.
void BM_ClosestPointComposite(benchmark::State& state)
{
    Seeded rng(7);
    auto composite = CompositeNew(0, 0);
    Point2 p{0, 0};
    ChainAppendStraight(composite.get(), p);
    for (int k = 0; k < state.range(0); ++k) {
        // Each vertex lies at most 2 per axis from the one before, which makes a connected random
        // walk that may cross itself.
        p = Point2Add(p, rng.InBox(2));
        // Odd k draws a bulge and even k passes 0 without a draw, so 16 segments alternate as 8
        // straight and 8 bulged.
        ChainAppendPoint(composite.get(), p, k % 2 ? rng.Uniform(-1, 1) : 0.0);
    }
    const double end = static_cast<double>(state.range(0));
    std::vector<Point2> queries;
    // Queries stay within 1 per axis of a vertex, and the modulus starts over at the first vertex
    // when there are fewer than 256.
    for (int i = 0; i < 256; ++i)
        queries.push_back(Point2Add(ChainVertex(*composite, i % composite->count), rng.InBox(1)));
    size_t i = 0;
    for (auto _ : state) {
        double t = 0;
        Point2 nearest;
        benchmark::DoNotOptimize(CompositeClosestPoint(*composite, 0, end, queries[i], &t, &nearest));
        benchmark::DoNotOptimize(nearest);
        i = (i + 1) % queries.size();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_IntersectLineLine);
BENCHMARK(BM_IntersectLineArc);
BENCHMARK(BM_IntersectLineCircle);
BENCHMARK(BM_IntersectArcArc);
BENCHMARK(BM_IntersectArcCircle);
BENCHMARK(BM_IntersectCircleCircle);
BENCHMARK(BM_ClosestPointArc);
// Two contour sizes, 16 and 256 segments, show how the query time grows with length.
BENCHMARK(BM_ClosestPointComposite)->Arg(16)->Arg(256);
