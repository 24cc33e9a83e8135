// The part queries that run for every click and every nested part: loading a part file, its
// areas and extents, and the hit and containment tests, on the sample parts.
#include "part/Part.h"
#include "platform/Transform2D.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times the part queries on three sample files. The load benchmark reads its file in every
// iteration, while the other three load a part once before the loop and then query that same
// object. The two point tests move their probe a little after each call, so the calls don't all
// ask about the same spot.
const std::string kSamples = std::string(TARNEX_TEST_DATA) + "/../../data/parts/";

CString Sample(const char* name) { return CString((kSamples + name).c_str()); }

void BM_LoadPartFile(benchmark::State& state)
{
    for (auto _ : state) {
        // A new part for each iteration keeps a load from meeting an earlier one's contents; its
        // construction and destruction are timed too.
        CPart part;
        benchmark::DoNotOptimize(part.Load(Sample("flange.prt"), true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadPartFile);

void BM_AreasAndExtents(benchmark::State& state)
{
    CPart part;
    part.Load(Sample("bracket.prt"), true);
    for (auto _ : state) {
        // One iteration covers every feature and then the outline, so an item in the report is a
        // whole part, not a feature.
        for (CPartFeature* f : part.Features) {
            f->ComputeArea();
            f->UpdateExtents(part.Services(), false, true);
        }
        part.Outline->ComputeArea();
        part.UpdateSizeFromOutline();
        benchmark::DoNotOptimize(part.SizeX);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AreasAndExtents);

void BM_FindFeatureAt(benchmark::State& state)
{
    CPart part;
    part.Load(Sample("flange.prt"), true);
    float x = -3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(part.FindFeatureAt(x, 0.5f, 0.2f, nullptr, nullptr, nullptr, 0, false));
        // Sweeps x from -3 to just past 3 in steps of 0.01, about 600 probes, then starts again.
        x = x > 3 ? -3 : x + 0.01f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindFeatureAt);

void BM_ContainsPoint(benchmark::State& state)
{
    CPart part;
    part.Load(Sample("plate.prt"), true);
    CTransform2D t;
    // Scale one and zero offsets, so the probe is given in the outline's own coordinates.
    t.Set(1, 0, 0, 0, 0);
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(part.Outline->ContainsPoint(x, 1.5f, t));
        x = x > 5 ? 0 : x + 0.01f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContainsPoint);

} // namespace
