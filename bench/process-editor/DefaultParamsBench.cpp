// The default part properties table of 2000 process entries: its cells in millimetres, and the
// cells with the PDF of 59 pages written from them.

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/ProcParmEntry.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "process/editor/DefaultParamsPdf.h"
#include "process/editor/PartPropsCells.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// `owned` keeps the entries alive and `entries` lists the same objects in the same order, as the
// raw pointers that BuildPartPropsCells takes. The entries are on the heap, so their addresses
// hold while both vectors grow.
struct Setup {
    CConfigData config;
    std::vector<std::unique_ptr<CProcParmEntry>> owned;
    std::vector<CProcParmEntry*> entries;
    Setup()
    {
        const char16_t* names[] = {u"MS", u"SS", u"AL", u"brass"};
        for (int i = 0; i < 2000; ++i) {
            auto e = std::make_unique<CProcParmEntry>(CLaserReg{});
            // Entry 1234 becomes "AL 1.234": 1234 % 4 picks the third name, then come the
            // thousands and the remainder padded to three digits.
            e->Material = CString::Formatted(u"%s %i.%03i", names[i % 4], i / 1000, i % 1000);
            e->Process = i % 3;
            CDefaultPartProps& p = *e->Props;
            p.RampedStartStatus = i % 2;
            p.CornerRampStatus = i % 3 == 0;
            p.CornerRadiusStatus = 1;
            // Cycles through 0 to 0.49 in steps of 0.01, so the radius column holds 50 different
            // values.
            p.CornerRadius = 0.01f * float(i % 50);
            p.AutoTab = i % 5 == 0;
            p.ExactStopStatus = 1;
            p.ExactStopUseMaxAngle = 1;
            p.ExactStopMaxAngle = 95;
            // The raw pointer is taken before the move, which leaves `e` null.
            entries.push_back(e.get());
            owned.push_back(std::move(e));
        }
    }
};

Setup& Entries()
{
    // Built on the first call and shared by both benchmarks, which call it ahead of their timed
    // loops.
    static Setup setup;
    return setup;
}

void BM_PartPropsCells(benchmark::State& state)
{
    Setup& s = Entries();
    for (auto _ : state) {
        const tarnex::process::CPartPropsCells cells = tarnex::process::BuildPartPropsCells(s.entries, s.config, false);
        benchmark::DoNotOptimize(cells.Rows.data());
    }
    // The 2000 must match the number of entries made in Setup, or the items per second are wrong.
    state.SetItemsProcessed(int64_t(state.iterations()) * 2000);
}
BENCHMARK(BM_PartPropsCells)->Unit(benchmark::kMillisecond);

void BM_DefaultParamsPdf(benchmark::State& state)
{
    Setup& s = Entries();
    tarnex::test::TempFolder temp{"tarnex-bench-defaultpdf"};
    const CString path = tarnex::FromNative((temp / "DefaultParameters.pdf").string());
    tarnex::CHeadlessInteraction ui;
    for (auto _ : state) {
        // Built inside the loop, so the time covers the table as well as the writing of the PDF.
        const tarnex::process::CPartPropsCells cells = tarnex::process::BuildPartPropsCells(s.entries, s.config, false);
        const auto result = tarnex::process::WriteDefaultParamsPdf(cells, u"Bench", CString(), path, ui,
                                                                   [](const CString&) { return false; });
        if (result != tarnex::process::PdfResult::Saved)
            state.SkipWithError("the PDF was not written");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2000);
}
BENCHMARK(BM_DefaultParamsPdf)->Unit(benchmark::kMillisecond);

} // namespace
