// The NC program windows on a program of 200,000 blocks of seeded lines and arcs: the plot window
// opening it (the plot, the frame and its first paint at 1920 x 1080) against the plot alone, also
// with the kerf's compensation on, and the two taken in pairs for their ratio, and
// the NC editor opening it, coloured, to its first paint (its first screens; the rest follows
// between events) and with the whole program taken in.

#include "bench/nc/NcProgramGenerator.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/editor/ColorNCDoc.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "nc/ui/ColorNCView.h"
#include "nc/ui/PlotFrame.h"
#include "platform/Document.h"
#include "platform/Interaction.h"
#include "platform/ui/DocumentHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/WidgetApplication.h"

#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kBlocks = 200000;

// The main window as far as the windows ask of it.
class CBenchHost final : public tarnex::ui::IDocumentHost {
public:
    tarnex::IInteraction& Interaction() override { return quiet_; }
    bool Inches() const override { return true; }
    void AddUnitsListener(QObject*, std::function<void(bool)>) override {}
    QPrinter& Printer() override { return printer_; }
    void PreparePrint(tarnex::ui::PrintKind) override {}
    void EnableFrames(bool, const QWidget*) override {}
    bool OpenDocumentFile(const CString&) override { return false; }
    tarnex::CDocumentBase* FindDocument(const CString&) const override { return nullptr; }
    bool CloseDocument(const CString&) override { return true; }
    void AddDocument(std::unique_ptr<tarnex::CDocumentBase> document, tarnex::ui::CDocFrame*) override
    {
        documents_.push_back(std::move(document));
    }
    bool Mail(const std::vector<CString>&) override { return true; }
    bool OpenWithShell(const CString&) override { return true; }
    void ShowStatus(const CString&) override {}

private:
    tarnex::CHeadlessInteraction quiet_;
    QPrinter printer_;
    std::vector<std::unique_ptr<tarnex::CDocumentBase>> documents_;
};

// The program, and the same with the kerf's compensation on (G41 after its first line), as the
// writer's programs have it: the plot draws it without the compensation and takes its figures
// from a second run, after the window's first paint.
const CString& ProgramPath(bool compensated = false)
{
    static tarnex::test::TempFolder folder("bench-nc-windows");
    static const std::array<CString, 2> paths = [] {
        const std::string text = tarnex::bench::GenerateNcProgram(kBlocks, 7);
        const std::string plain = (folder / "large.cnc").string(), kerf = (folder / "large-g41.cnc").string();
        std::ofstream(plain, std::ios::binary) << text;
        const size_t firstLine = text.find('\n') + 1;
        std::ofstream(kerf, std::ios::binary) << text.substr(0, firstLine) << "G41\n" << text.substr(firstLine);
        return std::array<CString, 2>{CString(plain), CString(kerf)};
    }();
    return paths[compensated ? 1 : 0];
}

// The configuration the plots run on: the generator keeps end points and centres on the table,
// not every arc's circle, so without limits of travel (with them the plot stopped at line 69,765).
const CConfigData& PlotConfig()
{
    static const CConfigData config = [] {
        CConfigData c;
        c.TravelMinX = c.TravelMinY = c.TravelMaxX = c.TravelMaxY = 0;
        return c;
    }();
    return config;
}

// The plot as the window loads it: its moves, its figures left for after the first paint. Null
// when the program did not plot to its end.
std::unique_ptr<tarnex::nc::CPlotDoc> LoadPlot(bool compensated)
{
    auto programs = std::make_unique<CNcProgramList>();
    programs->LoadMain(ProgramPath(compensated));
    tarnex::nc::GlobalInterpreter().SetConfig(&PlotConfig());
    auto plot = std::make_unique<tarnex::nc::CPlotDoc>();
    if (plot->LoadFiguresLater(std::move(programs)) != tarnex::nc::kEndOfProgram)
        return nullptr;
    return plot;
}

// The program written and plotted once, untimed, before the first benchmark: the first plot of a
// process meets memory it has not touched yet, and made whichever benchmark ran first a third slower.
void WarmUp()
{
    static const bool done = [] {
        ProgramPath();
        return LoadPlot(false) != nullptr;
    }();
    benchmark::DoNotOptimize(done);
}

// The plot alone.
void BM_PlotDocLoad(benchmark::State& state)
{
    const bool compensated = state.range(0) != 0;
    WarmUp();
    size_t moves = 0;
    bool pending = false;
    for (auto _ : state) {
        auto plot = LoadPlot(compensated);
        if (!plot) {
            state.SkipWithError("the program did not plot to its end");
            break;
        }
        moves = plot->sheets.empty() ? 0 : plot->sheets[0]->moves.size();
        pending = plot->FiguresPending();
        benchmark::DoNotOptimize(plot);
    }
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["figures later"] = pending;
}

// The figures' run of the compensated program, after the window's first paint.
void BM_PlotFiguresLater(benchmark::State& state)
{
    ProgramPath();
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = LoadPlot(true);
        state.ResumeTiming();
        if (!plot || !plot->FiguresPending()) {
            state.SkipWithError("no figures left for later");
            break;
        }
        plot->TakePendingFigures();
        benchmark::DoNotOptimize(plot->sheets);
    }
}

// The window opened on the program, painted once.
QImage OpenWindow(bool compensated, const CLaserReg& settings, const CConfigData& config, bool& plotted)
{
    // The main window stands before a program is opened in it, its printer made once.
    static CBenchHost& host = *new CBenchHost;
    auto plot = LoadPlot(compensated);
    plotted = plot != nullptr;
    if (!plot)
        return {};
    auto doc = std::make_unique<tarnex::nc::CPlotWindowDoc>(std::move(plot));
    auto frame = std::make_unique<tarnex::nc::ui::CPlotFrame>(*doc, host, settings, config);
    frame->resize(1920, 1080);
    frame->PlotView()->OnInitialUpdate();
    frame->PlotView()->ZoomExtents();
    return frame->grab().toImage();
}

// What the plot window's benchmarks open it with, the program plotted once and the window opened
// once, untimed: the first window of a process meets screen-sized pictures' memory it has not
// touched yet, on this machine a tenth of an open, which the plot alone, warmed up, does not meet.
struct CWindowSetup {
    CLaserReg Settings;
    CConfigData Config;
    CWindowSetup()
    {
        tarnex::uitest::EnsureWidgetApplication();
        WarmUp();
        CLaserReg::SetDefaultColors(Settings.ColorItems);
        static const bool opened = [this] {
            bool plotted = false;
            benchmark::DoNotOptimize(OpenWindow(false, Settings, Config, plotted));
            return plotted;
        }();
        benchmark::DoNotOptimize(opened);
    }
};

void BM_PlotWindowOpen(benchmark::State& state)
{
    const bool compensated = state.range(0) != 0;
    const CWindowSetup setup;
    const CLaserReg& settings = setup.Settings;
    const CConfigData& config = setup.Config;
    for (auto _ : state) {
        bool plotted = false;
        QImage picture = OpenWindow(compensated, settings, config, plotted);
        if (!plotted) {
            state.SkipWithError("the program did not plot to its end");
            break;
        }
        benchmark::DoNotOptimize(picture);
    }
}

// The window's open over the plot alone, each pair taken one right after the other (in turn
// first), so that a machine whose speed moves from one second to the next moves both alike: the
// median of the pairs' ratios, and the medians of each, in processor time.
double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_PlotWindowOverPlot(benchmark::State& state)
{
    const bool compensated = state.range(0) != 0;
    const CWindowSetup setup;
    const CLaserReg& settings = setup.Settings;
    const CConfigData& config = setup.Config;
    std::vector<double> plots, opens, ratios;
    for (auto _ : state) {
        double plot = 0, open = 0;
        bool plotted = true;
        for (int turn = 0; turn < 2; ++turn) {
            const double start = ThreadMs();
            if ((turn == 0) == (plots.size() % 2 == 0)) {
                auto alone = LoadPlot(compensated);
                plotted = plotted && alone != nullptr;
                alone.reset();
                plot = ThreadMs() - start;
            } else {
                bool opened = false;
                benchmark::DoNotOptimize(OpenWindow(compensated, settings, config, opened));
                plotted = plotted && opened;
                open = ThreadMs() - start;
            }
        }
        if (!plotted) {
            state.SkipWithError("the program did not plot to its end");
            break;
        }
        plots.push_back(plot);
        opens.push_back(open);
        ratios.push_back(open / plot);
    }
    state.counters["plot alone ms"] = Median(plots);
    state.counters["open ms"] = Median(opens);
    state.counters["ratio"] = Median(ratios);
}

void BM_NcEditorOpen(benchmark::State& state)
{
    tarnex::uitest::EnsureWidgetApplication();
    ProgramPath();
    CLaserReg settings;
    CLaserReg::SetDefaultColors(settings.ColorItems);
    int coloured = 0;
    for (auto _ : state) {
        tarnex::nc::CColorNCDoc doc;
        doc.Load(ProgramPath());
        auto view = std::make_unique<tarnex::nc::ui::CColorNCView>(doc, settings);
        view->resize(1920, 1080);
        QImage picture = view->grab().toImage();
        coloured = view->ColouredLines();
        benchmark::DoNotOptimize(picture);
    }
    state.counters["coloured lines"] = coloured;
}

void BM_NcEditorWholeProgram(benchmark::State& state)
{
    tarnex::uitest::EnsureWidgetApplication();
    ProgramPath();
    CLaserReg settings;
    CLaserReg::SetDefaultColors(settings.ColorItems);
    int lines = 0;
    for (auto _ : state) {
        tarnex::nc::CColorNCDoc doc;
        doc.Load(ProgramPath());
        auto view = std::make_unique<tarnex::nc::ui::CColorNCView>(doc, settings);
        view->FinishLoading();
        view->resize(1920, 1080);
        QImage picture = view->grab().toImage();
        lines = view->document()->blockCount();
        benchmark::DoNotOptimize(picture);
    }
    state.counters["lines"] = lines;
}

BENCHMARK(BM_PlotDocLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlotWindowOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlotWindowOverPlot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_PlotFiguresLater)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NcEditorOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NcEditorWholeProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
