// Reading a large DXF drawing into the drawing model: the file named by TARNEX_BENCH_DXF (made by
// dxf_read_bench.py with ezdxf from a fixed seed), read from memory so that the disk stays out;
// and every drawing of the folder TARNEX_BENCH_DXF_FOLDER (the sample drawings), one after another.
#include "cad/CadFile.h"
#include "platform/FileIO.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

void BM_ReadSampleDrawings(benchmark::State& state)
{
    const char* folder = std::getenv("TARNEX_BENCH_DXF_FOLDER");
    std::vector<std::string> drawings;
    std::error_code ec;
    if (folder)
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".dxf") {
                std::string bytes;
                if (tarnex::ReadFileBytes(entry.path().string().c_str(), bytes) == tarnex::ReadResult::ok)
                    drawings.push_back(std::move(bytes));
            }
    if (drawings.empty()) {
        state.SkipWithError("TARNEX_BENCH_DXF_FOLDER names no folder of drawings");
        return;
    }
    for (auto _ : state)
        for (const std::string& bytes : drawings) {
            CCadFile drawing;
            if (!drawing.ReadDxfBytes(bytes, {})) {
                state.SkipWithError("a drawing did not read");
                return;
            }
            benchmark::DoNotOptimize(drawing.Entities.GetCount());
        }
    state.counters["drawings"] = double(drawings.size());
}
BENCHMARK(BM_ReadSampleDrawings)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
