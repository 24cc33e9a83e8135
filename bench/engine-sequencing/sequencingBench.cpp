// Cut sequencing of a nested sheet of 500, 2000 and 5000 placed instances, in normal and quick
// generation, once with the pruned neighbourhood search and once with every pair tested. Both
// searches must give the same order; the benchmark stops if they do not.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "engine/api/zorafit.h"
#include "engine/base/nestEngine.h"
#include "engine/api/sequencing/sequencer/seqBlock.h"
#include "tests/engine/support/autoSeqSheets.h"
#include "tests/support/TempFolder.h"

using namespace autoSeqTest;

namespace {

int ignoreError(int, int, int, const char*) { return 1; }

// A sheet of cells 40 wide: rectangles, discs and rings with a rectangle in their hole, turned
// and mirrored in a fixed pattern; count instances in all.
layout gridSheet(int count, int quick)
{
    layout l;
    l.quick = quick;
    l.maxNeighborDistance = 10;
    const int columns = static_cast<int>(std::ceil(std::sqrt(count * 1.5)));
    l.length = columns * 40.0;
    int id = 1;
    for (int k = 0; id <= count; ++k) {
        double x = (k % columns + 0.5) * 40.0, y = (k / columns + 0.5) * 40.0;
        double angle = 90.0 * (k % 4);
        int mirror = (k / 3) % 2;
        switch (k % 5) {
        case 0:
            l.parts.push_back({"ring", id++, x, y, angle, mirror});
            if (id <= count)
                l.parts.push_back({"inner", id++, x, y, angle, 0});
            break;
        case 1:
        case 3:
            l.parts.push_back({"plate", id++, x, y, angle, mirror});
            break;
        default:
            l.parts.push_back({"disc", id++, x, y, 0, 0});
            break;
        }
        l.width = (k / columns + 1) * 40.0;
    }
    std::stable_sort(l.parts.begin(), l.parts.end(),
                     [](const placedPart& a, const placedPart& b) { return a.part < b.part; });
    return l;
}

struct benchEngine {
    benchEngine()
    {
        shapes()["ring"] = ring(34, 22);
        shapes()["inner"] = rectangle(14, 10);
        shapes()["plate"] = rectangle(30, 18);
        shapes()["disc"] = disc(14);
        NOpenZorafit(folder.path().c_str(), 0, ignoreError);
        installSequencingCallbacks(ignoreError);
    }
    ~benchEngine() { NCloseZorafit(); }
    tarnex::test::TempFolder folder{"tarnex-sequencing-bench"};
};

benchEngine& engineOnce()
{
    static benchEngine e;
    return e;
}

std::string orderOf(const layout& l, zorafit::seqSearchKind search)
{
    zorafit::seqBlockOf(zorafit::nestCurrentEngine()).search = search;
    outcome o = sequence(l);
    if (o.result != 1 || o.order.size() != l.parts.size()) {
        std::fprintf(stderr, "sequencing failed: result %d, %zu of %zu parts\n", o.result, o.order.size(),
                     l.parts.size());
        std::exit(1);
    }
    return orderText(o.order);
}

void BM_Sequence(benchmark::State& state, zorafit::seqSearchKind search)
{
    engineOnce();
    const int count = static_cast<int>(state.range(0));
    const int quick = static_cast<int>(state.range(1));
    layout l = gridSheet(count, quick);
    // Same order from both searches, checked once per size and mode.
    static std::map<std::pair<int, int>, bool> checked;
    if (!checked[{count, quick}]) {
        if (orderOf(l, zorafit::seqSearchKind::sweep) != orderOf(l, zorafit::seqSearchKind::allPairs)) {
            std::fprintf(stderr, "the two searches gave different orders for %d instances\n", count);
            std::exit(1);
        }
        checked[{count, quick}] = true;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(orderOf(l, search));
    state.SetItemsProcessed(state.iterations() * count);
}

// The neighbourhood search alone, in processor time (the machine may be shared): from the
// progress report after the last item's host detection to the first report of the order.
double searchStart = 0.0, searchEnd = 0.0;
bool searchTimed = false;

double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int timeSearch(int, const char* text)
{
    const std::string t = text ? text : "";
    if (t.starts_with("Initialised Instance"))
        searchStart = processorSeconds(), searchTimed = false;
    if (t.starts_with("Sequenced") && !searchTimed)
        searchEnd = processorSeconds(), searchTimed = true;
    return 1;
}

void BM_NeighbourSearch(benchmark::State& state, zorafit::seqSearchKind search)
{
    engineOnce();
    layout l = gridSheet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    zorafit::nestEngine& engine = zorafit::nestCurrentEngine();
    zorafit::seqBlockOf(engine).search = search;
    nestProgressCB previous = engine.callbacks.progress;
    engine.callbacks.progress = timeSearch;
    for (auto _ : state) {
        outcome o = sequence(l);
        benchmark::DoNotOptimize(o.order.data());
        state.SetIterationTime(searchEnd - searchStart);
    }
    engine.callbacks.progress = previous;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int quick : {0, 1})
        for (int count : {500, 2000, 5000})
            b->Args({count, quick});
    b->ArgNames({"instances", "quick"})->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Sequence, pruned, zorafit::seqSearchKind::sweep)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Sequence, allPairs, zorafit::seqSearchKind::allPairs)->Apply(sizes);
BENCHMARK_CAPTURE(BM_NeighbourSearch, pruned, zorafit::seqSearchKind::sweep)->Apply(sizes)->UseManualTime();
BENCHMARK_CAPTURE(BM_NeighbourSearch, allPairs, zorafit::seqSearchKind::allPairs)->Apply(sizes)->UseManualTime();

} // namespace
