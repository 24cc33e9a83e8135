// The printout of a fibre library with 5000 lines of notes (over 50 pages): the layout of its
// texts on pages of an A4 printer at 1200 dpi, and the whole print into a PDF file.

#include "config/ConfigData.h"
#include "process/editor/ProcPrmPrintout.h"
#include "process/editor/ui/ProcPrmPrint.h"
#include "process/library/ProcPrmData.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <QPrinter>

namespace {

struct Setup {
    CConfigData config;
    CProcPrmData record{config};
    Setup()
    {
        config.MachineType = 12;
        record.SetDefaults(14);
        for (int i = 1; i <= 5000; ++i)
            record.processNotes +=
                CString::Formatted(CString(u"Note %d: check the nozzle and the lens before each sheet.\r\n"), i);
    }
};

Setup& Record()
{
    static Setup setup;
    return setup;
}

void BM_PrintoutLayout(benchmark::State& state)
{
    const Setup& s = Record();
    // An A4 page at 1200 dpi with the 8 and 10 point lines of a fixed-pitch font.
    const tarnex::process::CPrintMetrics page{0, 0, 9440, 13560, 133, 166};
    size_t pages = 0;
    for (auto _ : state) {
        const auto printout = tarnex::process::BuildProcPrmPrintout(s.record, false, CString(u"/lib/fiber.lib"),
                                                                    CString(u"19 Dec 2026 10:00"), page);
        pages = printout.size();
        benchmark::DoNotOptimize(printout.data());
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PrintoutLayout)->Unit(benchmark::kMillisecond);

void BM_PrintoutPdf(benchmark::State& state)
{
    tarnex::test::EnsureGuiApplication();
    const Setup& s = Record();
    tarnex::test::TempFolder folder("tarnex-bench-print");
    const QString file = QString::fromStdString((folder / "library.pdf").string());
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        pages = tarnex::process::ui::PrintProcPrm(printer, s.record, false, CString(u"/lib/fiber.lib"));
        if (pages == 0)
            state.SkipWithError("the PDF could not be painted");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintoutPdf)->Unit(benchmark::kMillisecond);

} // namespace
