// The allocation tracker: registering and removing blocks, in blocks per second.

#include "engine/base/nestMemory.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace zorafit;

static void BM_trackerTrackUntrack(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The 64-byte blocks are allocated once before timing, so the loop measures only the tracker's
    // calls, on the same addresses each pass.
    std::vector<std::vector<char>> blocks(static_cast<std::size_t>(n), std::vector<char>(64));
    nestAllocTracker tracker;
    for (auto _ : state) {
        for (auto& b : blocks)
            tracker.track(b.data(), nestTagPagedArray);
        for (auto& b : blocks)
            tracker.untrack(b.data());
    }
    // One item is a track and untrack pair: n = 1000 counts 1000 per iteration.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_trackerTrackUntrack)->Arg(1000)->Arg(20000);
