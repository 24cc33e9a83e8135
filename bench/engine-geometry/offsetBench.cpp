// Offsets the benchmark outlines outward and inward, closed with loop removal and round corners
// as the nesting run does, and reports source entities offset per second.

#include <benchmark/benchmark.h>

#include "bench/engine-geometry/benchOutlines.h"
#include "engine/geometry/offset/offProfile.h"

using namespace zorafit;

namespace {

void offsetAll(benchmark::State& state, offSide side, double d, int removeLoops)
{
    auto all = offsetBench::outlines();
    long entities = 0;
    for (const auto& outline : all)
        entities += outline->count;
    for (auto _ : state) {
        for (const auto& outline : all) {
            std::unique_ptr<offLinkList> results;
            offOffsetProfile(*outline, d, side, 1, removeLoops, offCornerType::round, results);
            benchmark::DoNotOptimize(results->count);
        }
    }
    state.SetItemsProcessed(state.iterations() * entities);
    state.counters["entities"] = static_cast<double>(entities);
}

void BM_OffsetOutward(benchmark::State& state) { offsetAll(state, offSide::right, offsetBench::growDistance, 1); }
void BM_OffsetInward(benchmark::State& state) { offsetAll(state, offSide::left, offsetBench::shrinkDistance, 1); }
void BM_OffsetOutwardRawChain(benchmark::State& state)
{
    offsetAll(state, offSide::right, offsetBench::growDistance, 0);
}

} // namespace

BENCHMARK(BM_OffsetOutward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetInward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetOutwardRawChain)->Unit(benchmark::kMillisecond);
