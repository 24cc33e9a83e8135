// The text report window on a large report: a 100,000-line production report (Windows-1252, CR
// LF, about 7.5 MB) read and decoded, shown in its view and planned for print; and, for scale,
// the printing of all its pages to PDF.

#include "app/ReportDocuments.h"
#include "app/ui/ReportViewers.h"
#include "platform/StatusCodes.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kLines = 100000;

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_app_report";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

// The report file, written once: a header, then part lines of a sheet table, some with a degree
// sign and a plus-minus (bytes 0xB0 and 0xB1) and every fiftieth longer than a printed line.
const std::filesystem::path& ReportFile()
{
    static tarnex::test::TempFolder folder("bench-report");
    static const std::filesystem::path path = [] {
        const std::filesystem::path file = folder / "large.rpt";
        std::ofstream out(file, std::ios::binary);
        out << "                  PRODUCTION REPORT\r\n\r\nProgram Name: TEMP/job1.cnc\r\n";
        char line[400];
        for (int i = 3; i < kLines; ++i) {
            const int n =
                std::snprintf(line, sizeof line, "  /jobs/parts/P-%06d.prt  %5d  %8.3f in. x %8.3f in.  %s\r\n", i,
                              i % 40 + 1, 2.0 + i % 97, 1.0 + i % 53,
                              i % 7 == 0 ? "bend 90\xB0 \xB1"
                                           "0.005"
                                         : "MS 0.125");
            out.write(line, n);
            if (i % 50 == 0)
                out << std::string(230, 'L') << "\r\n", ++i;
        }
        return file;
    }();
    return path;
}

void BM_ReportLoadShowPlan(benchmark::State& state)
{
    EnsureApplication();
    const CString path(ReportFile().string());
    for (auto _ : state) {
        tarnex::app::CTextReportDocument document;
        if (document.Load(path) != tarnex::kStatusSuccess) {
            state.SkipWithError("the report could not be read");
            return;
        }
        tarnex::app::CReportView view(document);
        view.resize(720, 540);
        view.show();
        QCoreApplication::processEvents();
        // The page plan of a letter page at 600 dpi with the 10-point printer font.
        const tarnex::app::CReportPrintPlan plan = document.PrintPlan(6600, 100);
        benchmark::DoNotOptimize(plan.PageCount);
        if (document.LineCount() < kLines) {
            state.SkipWithError("the report lost lines");
            return;
        }
    }
    state.counters["lines"] = kLines;
    state.counters["lines/s"] =
        benchmark::Counter(double(kLines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportLoadShowPlan)->Unit(benchmark::kMillisecond)->Iterations(5);

// Decoding alone.
void BM_ReportDecode(benchmark::State& state)
{
    std::ifstream in(ReportFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        tarnex::app::CReportTextForm form;
        const QString text = tarnex::app::DecodeReportText(bytes, form);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(int64_t(bytes.size()) * int64_t(state.iterations()));
}
BENCHMARK(BM_ReportDecode)->Unit(benchmark::kMillisecond);

// Every page printed to PDF (letter, 300 dpi): what printing the whole report costs.
void BM_ReportPrintPdf(benchmark::State& state)
{
    EnsureApplication();
    tarnex::app::CTextReportDocument document;
    if (document.Load(CString(ReportFile().string())) != tarnex::kStatusSuccess) {
        state.SkipWithError("the report could not be read");
        return;
    }
    tarnex::test::TempFolder folder("bench-report-pdf");
    const QString family = tarnex::app::ReportFontFamily();
    for (auto _ : state) {
        QPdfWriter pdf(QString::fromStdString((folder / "large.pdf").string()));
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        if (!document.Print(pdf, family)) {
            state.SkipWithError("the report could not be printed");
            return;
        }
    }
}
BENCHMARK(BM_ReportPrintPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
