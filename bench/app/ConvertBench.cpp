// File Conversion on a folder of 1,000 old binary parts (copies of a version-16 part): each read
// in its old form, checked and saved atomically in the current XML form, as the dialog's run does.

#include "app/FileConverter.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr int kParts = 1000;

void BM_ConvertOldParts(benchmark::State& state)
{
    RegisterNestClasses();
    const fs::path legacy = fs::path(TARNEX_TEST_DATA) / "part" / "legacy" / "legacy-v16.prt";
    tarnex::test::TempFolder folder("bench-convert");
    const tarnex::app::CFileConverter converter(CString(folder.path().u16string()),
                                                tarnex::app::CFileConverter::Kind::parts,
                                                tarnex::nest::NeutralNestServices());
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kParts; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "part-%04d.prt", i);
            fs::copy_file(legacy, folder / name, fs::copy_options::overwrite_existing);
        }
        state.ResumeTiming();
        const tarnex::app::CFileConverter::Counts counts = converter.Run([](const CString&) {});
        if (counts.Converted != kParts)
            state.SkipWithError("not every part was converted");
        benchmark::DoNotOptimize(counts);
    }
    state.counters["parts/s"] = benchmark::Counter(double(kParts), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ConvertOldParts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
