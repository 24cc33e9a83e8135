// The pair distance module side by side with GEOS on the same seeded pairs of 100-entity outlines
// (two in five entities arcs; GEOS gets them sampled at chord error 1e-4): the overlap code
// against GEOSRelate_r and the shortest distance against GEOSDistance_r, in pairs per second.
// Both sides start from their own prepared form: the module's drawings (it prepares its outlines
// on every call, as the by-name inquiries do), GEOS's polygons. The distances are timed on the
// pairs that do not overlap: of overlapping ones GEOS gives 0, the module the depth of the
// overlap, which is timed on its own.

#include <benchmark/benchmark.h>

#include <geos_c.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/geometry/pair/segPairMeasure.h"
#include "engine/geometry/pair/segPairRelation.h"
#include "tests/engine/geometry/pair/randomPairs.h"

using namespace zorafit;

namespace {

constexpr int pairCount = 64;
constexpr int entitiesPerOutline = 100;
constexpr double chordError = 1e-4;

std::vector<pairTest::randomPair>& pairs()
{
    static std::vector<pairTest::randomPair> all = [] {
        // The generator starts from a fixed seed and is used in a fixed order, so every run builds
        // the same pairs. They are built on the first call and shared after that; an index into
        // this vector names the same pair in `geosPairs::all`.
        std::mt19937 random(20261217u);
        std::vector<pairTest::randomPair> made;
        for (int i = 0; i < pairCount; ++i)
            made.push_back(pairTest::makeRandomPair(random, entitiesPerOutline));
        return made;
    }();
    return all;
}

// Appends points along an arc given by its start angle and sweep in degrees. The sign of the sweep
// carries through to the points, so a negative one runs clockwise; only the point count uses its
// absolute value.
void sampleArc(double cx, double cy, double r, double start, double sweep, std::vector<double>& xy)
{
    using std::numbers::pi;
    // A chord over the angle step leaves the arc by r * (1 - cos(step / 2)), which solved for
    // chordError gives this step. With r = 1 it is about 0.0283 rad, so a full circle takes 223
    // points. At a radius of chordError or less the acos argument would drop to 0 and, for still
    // smaller radii, below -1, where acos gives NaN; a fixed step is used there.
    double step = r > chordError ? 2 * std::acos(1 - chordError / r) : pi / 8;
    int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep * pi / 180) / step)));
    // The end point of the arc (k == n) is left out, because the next entity starts there, or
    // `ringOf` closes the ring on it. Adding it here would double the point.
    for (int k = 0; k < n; ++k) {
        double a = (start + sweep * k / n) * pi / 180;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
}

// Turns one closed outline into a GEOS ring. Lines give just their start point, as each entity
// ends where the next begins. The list must hold at least one entity, since the first point is
// read back to close the ring.
GEOSGeometry* ringOf(GEOSContextHandle_t h, const profileEntityList& list)
{
    std::vector<double> xy;
    for (int i = 0; i < list.count; ++i) {
        const profileEntity& e = *list.at(i);
        if (e.kind == entityLine) {
            xy.push_back(e.lineStart().x);
            xy.push_back(e.lineStart().y);
        } else {
            // An entity that is neither a line nor an arc is taken as a full circle: start 0,
            // sweep 360.
            sampleArc(e.centre().x, e.centre().y, e.radius(), e.kind == entityArc ? e.startAngle() : 0.0,
                      e.kind == entityArc ? e.sweep() : 360.0, xy);
        }
    }
    // GEOS accepts a linear ring only if its last coordinate equals its first, so the first point
    // is repeated exactly instead of being computed again.
    xy.push_back(xy[0]);
    xy.push_back(xy[1]);
    const unsigned n = static_cast<unsigned>(xy.size() / 2);
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, n, 2);
    for (unsigned i = 0; i < n; ++i)
        GEOSCoordSeq_setXY_r(h, seq, i, xy[2 * i], xy[2 * i + 1]);
    // The ring takes ownership of the sequence, so it is not destroyed here.
    return GEOSGeom_createLinearRing_r(h, seq);
}

GEOSGeometry* polygonOf(GEOSContextHandle_t h, const nestDrawing& d)
{
    GEOSGeometry* shell = nullptr;
    std::vector<GEOSGeometry*> holes;
    for (int i = 0; i < d.count; ++i) {
        const nestPartProfile& p = *d.at(i);
        GEOSGeometry* ring = ringOf(h, *p.entities);
        // A polygon has one shell: the first boundary profile becomes it, and whatever else the
        // drawing holds is passed as a hole.
        if (p.kind == profileBoundary && !shell)
            shell = ring;
        else
            holes.push_back(ring);
    }
    // The polygon takes over the shell and the hole rings, but not the array that lists them.
    // Destroying the polygon therefore frees its rings too.
    return GEOSGeom_createPolygon_r(h, shell, holes.data(), static_cast<unsigned>(holes.size()));
}

struct geosPairs {
    // Initialised before the constructor body runs, which needs the context to build polygons. The
    // destructor goes the other way round: geometries first, then the context they were made with.
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<std::pair<GEOSGeometry*, GEOSGeometry*>> all;
    geosPairs()
    {
        for (const auto& p : pairs())
            all.emplace_back(polygonOf(h, *p.first), polygonOf(h, *p.second));
    }
    ~geosPairs()
    {
        for (auto& [a, b] : all) {
            GEOSGeom_destroy_r(h, a);
            GEOSGeom_destroy_r(h, b);
        }
        GEOS_finish_r(h);
    }
};

geosPairs& geos()
{
    static geosPairs g;
    return g;
}

// The pairs whose relation is not an overlap, and those that overlap.
std::vector<int> pairsWhere(bool overlapping)
{
    nestEngine engine;
    nestEngineScope scope(engine);
    std::vector<int> out;
    for (int i = 0; i < pairCount; ++i) {
        std::unique_ptr<segPair> pair = segPairPrepare(*pairs()[i].first, *pairs()[i].second);
        int code = 0;
        segPairRelationOverlap(*pair, code);
        // Keeps the index when the pair's answer matches the one asked for, so the calls with true
        // and false split the pairs into two lists without a common index.
        if ((code == segRelationOverlap) == overlapping)
            out.push_back(i);
    }
    return out;
}

const std::vector<int>& apartPairs()
{
    static const std::vector<int> apart = pairsWhere(false);
    return apart;
}

void BM_PairOverlapCode(benchmark::State& state)
{
    nestEngine engine;
    nestEngineScope scope(engine);
    for (auto _ : state) {
        for (const auto& p : pairs()) {
            std::unique_ptr<segPair> pair = segPairPrepare(*p.first, *p.second);
            int code = 0;
            segPairRelationOverlap(*pair, code);
            benchmark::DoNotOptimize(code);
        }
    }
    // Items are pairs, not iterations: one pass over the vector counts as 64, so the rate reads as
    // pairs per second and compares directly with `BM_GeosRelate`.
    state.SetItemsProcessed(state.iterations() * pairCount);
}

void BM_PairDistance(benchmark::State& state)
{
    nestEngine engine;
    nestEngineScope scope(engine);
    for (auto _ : state) {
        for (int i : apartPairs()) {
            double d = 0;
            segPairMinDistance(*pairs()[i].first, *pairs()[i].second, segMeasureDistance, d);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(apartPairs().size()));
    state.counters["pairs"] = static_cast<double>(apartPairs().size());
}

void BM_PairOverlapDepth(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count. The
    // static list is chosen once, before the timed loop.
    static const std::vector<int> overlapping = pairsWhere(true);
    nestEngine engine;
    nestEngineScope scope(engine);
    for (auto _ : state) {
        for (int i : overlapping) {
            double d = 0;
            segPairMinDistance(*pairs()[i].first, *pairs()[i].second, segMeasureDistance, d);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(overlapping.size()));
    state.counters["pairs"] = static_cast<double>(overlapping.size());
}

void BM_GeosRelate(benchmark::State& state)
{
    geosPairs& g = geos();
    for (auto _ : state) {
        for (auto& [a, b] : g.all) {
            // GEOS returns the relation as a newly allocated string for the caller to release with
            // GEOSFree_r. Without that each pair would leak one, so the release is part of the
            // timed work.
            char* m = GEOSRelate_r(g.h, a, b);
            benchmark::DoNotOptimize(m);
            GEOSFree_r(g.h, m);
        }
    }
    state.SetItemsProcessed(state.iterations() * pairCount);
}

void BM_GeosDistance(benchmark::State& state)
{
    geosPairs& g = geos();
    for (auto _ : state) {
        for (int i : apartPairs()) {
            double d = 0;
            // The indices come from the module's own overlap test, so both distance benchmarks run
            // over exactly the same pairs.
            GEOSDistance_r(g.h, g.all[static_cast<std::size_t>(i)].first, g.all[static_cast<std::size_t>(i)].second,
                           &d);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(apartPairs().size()));
    state.counters["pairs"] = static_cast<double>(apartPairs().size());
}

} // namespace

BENCHMARK(BM_PairOverlapCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosRelate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairDistance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosDistance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairOverlapDepth)->Unit(benchmark::kMillisecond);
