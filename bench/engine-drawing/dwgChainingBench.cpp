// Chaining loose primitives into loops: a plate outline of many small segments with holes,
// shuffled and partly reversed with a fixed seed, as a part drawing comes from CAD.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/geometry/assembly/dwgChain.h"
#include "engine/geometry/primitives/dwgDrawing.h"

using namespace zorafit;

namespace {

// Appends a closed polygon of n chords. The end of one chord and the start of the next use the
// same expression and match exactly. Only the closing point may differ by rounding, as it is
// computed once at angle 0 and once at a full turn.
void addRing(std::vector<profileEntity>& out, double cx, double cy, double r, int n)
{
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n;
        double b = 2 * std::numbers::pi * (i + 1) / n;
        out.push_back(
            geomMakeLine(cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b), cy + r * std::sin(b)));
    }
}

void BM_AssembleLoops(benchmark::State& state)
{
    const int segments = static_cast<int>(state.range(0));
    std::vector<profileEntity> all;
    // Half the segments form the outline and the ten holes share the rest: for 200 that is 100 +
    // 10 * 10, for 2000 it is 1000 + 10 * 100. Hole centres run from -50 to 40 at a spacing of 10,
    // so circles of radius 3 stay apart and inside the radius of 100.
    addRing(all, 0, 0, 100, segments / 2);
    for (int h = 0; h < 10; ++h)
        addRing(all, -50 + 10 * h, 0, 3, segments / 20);
    std::mt19937 random(7);
    std::shuffle(all.begin(), all.end(), random);
    dwgChainItemList items(dwgAssemblyPage, dwgAssemblyCapacity);
    for (std::size_t i = 0; i < all.size(); ++i) {
        dwgChainItem item;
        item.entity = all[i];
        // Reversal follows the shuffle, so neighbours in a loop often point opposite ways and the
        // chaining has to turn them. The old start is saved first because setting the new start
        // overwrites it.
        if (i % 2) {
            Dpoint2 s = item.entity.lineStart();
            item.entity.setLineStart(item.entity.lineEnd());
            item.entity.setLineEnd(s);
        }
        items.append(item);
    }
    for (auto _ : state) {
        std::unique_ptr<dwgChainItemList> chains;
        dwgChainPrimitives(items, chains, dwgChainChooseNext, 1, 0, dwgChainCounterClockwise, 0.01);
        benchmark::DoNotOptimize(chains.get());
    }
    state.SetItemsProcessed(state.iterations() * items.count);
}

} // namespace

BENCHMARK(BM_AssembleLoops)->Arg(200)->Arg(2000);
