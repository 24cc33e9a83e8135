// Paged arrays: filling page by page, reading back and sorting, in items per second.

#include "engine/base/parray1.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace zorafit;

static void BM_parray1FillAndRead(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Built anew inside the timed loop, so constructing and destroying the array counts along
        // with the appends and reads.
        parray1<double> array(50, 40000);
        for (int i = 0; i < n; ++i)
            array.append(i * 0.5);
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += *array.at(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_parray1FillAndRead)->Arg(1000)->Arg(40000);

static void BM_parray1QuickSort(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(7);
    std::vector<int> values(static_cast<std::size_t>(n));
    for (int& v : values)
        v = static_cast<int>(random());
    for (auto _ : state) {
        // Each iteration sorts the same unsorted values from a fresh array; the refill is untimed,
        // but the array's destruction comes after ResumeTiming and is counted.
        state.PauseTiming();
        parray1<int> array(30, 50000);
        for (int v : values)
            array.append(v);
        state.ResumeTiming();
        // Compares rather than returning a - b, which would overflow for values spread over the
        // whole int range, such as 2000000000 and -2000000000.
        parray1QuickSort(array, 0, n, [](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); });
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_parray1QuickSort)->Arg(1000)->Arg(30000);
