// Reading a large DXF drawing into the drawing model: the file named by TARNEX_BENCH_DXF (made by
// dxf_read_bench.py with ezdxf from a fixed seed), read from memory so that the disk stays out.
#include "cad/CadFile.h"
#include "platform/FileIO.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void BM_ReadDxf(benchmark::State& state)
{
    const char* path = std::getenv("TARNEX_BENCH_DXF");
    std::string bytes;
    if (!path || tarnex::ReadFileBytes(path, bytes) != tarnex::ReadResult::ok) {
        state.SkipWithError("TARNEX_BENCH_DXF names no readable drawing");
        return;
    }
    int64_t entities = 0;
    for (auto _ : state) {
        CCadFile drawing;
        const CadReadResult r = drawing.ReadDxfBytes(bytes, {});
        if (!r) {
            state.SkipWithError("the drawing did not read");
            return;
        }
        entities = drawing.Entities.GetCount();
        benchmark::DoNotOptimize(entities);
    }
    state.counters["curves"] = double(entities);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
