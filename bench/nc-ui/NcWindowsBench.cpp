// The NC program windows on a program of 200,000 blocks of seeded lines and arcs: the plot window
// opening it (the plot, the frame and its first paint at 1920 x 1080) against the plot alone, and
// the NC editor opening it, coloured, to its first paint (its first screens; the rest follows
// between events) and with the whole program taken in.

#include "bench/nc/NcProgramGenerator.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/editor/ColorNCDoc.h"
#include "nc/interpreter/NcProgramText.h"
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

#include <fstream>
#include <memory>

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

const CString& ProgramPath()
{
    static tarnex::test::TempFolder folder("bench-nc-windows");
    static const CString path = [] {
        const std::string file = (folder / "large.cnc").string();
        std::ofstream(file, std::ios::binary) << tarnex::bench::GenerateNcProgram(kBlocks, 7);
        return CString(file);
    }();
    return path;
}

std::unique_ptr<tarnex::nc::CPlotDoc> LoadPlot()
{
    CNcProgramList programs;
    programs.LoadMain(ProgramPath());
    static const CConfigData defaults;
    tarnex::nc::GlobalInterpreter().SetConfig(&defaults);
    auto plot = std::make_unique<tarnex::nc::CPlotDoc>();
    plot->Load(programs);
    return plot;
}

void BM_PlotDocLoad(benchmark::State& state)
{
    ProgramPath();
    size_t moves = 0;
    for (auto _ : state) {
        auto plot = LoadPlot();
        moves = plot->sheets.empty() ? 0 : plot->sheets[0]->moves.size();
        benchmark::DoNotOptimize(plot);
    }
    state.counters["moves"] = static_cast<double>(moves);
}

void BM_PlotWindowOpen(benchmark::State& state)
{
    tarnex::uitest::EnsureWidgetApplication();
    ProgramPath();
    CLaserReg settings;
    CLaserReg::SetDefaultColors(settings.ColorItems);
    CConfigData config;
    for (auto _ : state) {
        CBenchHost host;
        auto doc = std::make_unique<tarnex::nc::CPlotWindowDoc>(LoadPlot());
        auto frame = std::make_unique<tarnex::nc::ui::CPlotFrame>(*doc, host, settings, config);
        frame->resize(1920, 1080);
        frame->PlotView()->OnInitialUpdate();
        frame->PlotView()->ZoomExtents();
        QImage picture = frame->grab().toImage();
        benchmark::DoNotOptimize(picture);
    }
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

BENCHMARK(BM_PlotDocLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlotWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NcEditorOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NcEditorWholeProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
