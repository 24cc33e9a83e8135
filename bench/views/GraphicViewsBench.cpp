// The graphic windows' own views on large work, 1920 x 1080, as the user pans and zooms them:
// each step (the view scrolled by a drag's step, or zoomed a notch) and the view's paint of the
// screen after it, beside the full repaint of the same view in the same run (the picture drawn
// again whole, as every paint did before the view kept it).
// - layout: 5,000 placed sample parts (bracket, flange, plate in turn, a quarter turn apart) on a
//   300 x 150 in. sheet; and the live drawing of a run placing them one by one;
// - part: 5,000 rectangular holes with lead-ins, lead-outs and two exact stops each, in the lead-in
//   mode (2) and the exact-stop mode (5);
// - drawing: 100,000 entities on eight layers at zoom extents, and panned at eight times;
// - plot: a program of 200,000 blocks, panned at eight times.

#include "bench/cad/GeneratedDrawing.h"
#include "bench/nc/NcProgramGenerator.h"
#include "bench/partedit-editor/GeneratedPart.h"
#include "cad/CadDocument.h"
#include "cad/ui/CadView.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "nc/ui/PlotView.h"
#include "nest/Nest.h"
#include "nest/NestServices.h"
#include "nest/Sheet.h"
#include "nestui/NestDocument.h"
#include "nestui/NestGraphModel.h"
#include "nestui/ui/NestGraphView.h"
#include "part/Part.h"
#include "partedit/editor/PartDocument.h"
#include "partedit/editor/ui/PartView.h"
#include "platform/StatusCodes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/WidgetApplication.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

using tarnex::ui::CGraphView;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

void EnsureApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tarnex::uitest::EnsureWidgetApplication();
}

// The view shown with a client of exactly 1920 x 1080 and fitted.
void Show(CGraphView& view)
{
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(kWidth, kHeight);
    view.show();
    view.OnInitialUpdate();
    view.ZoomExtents();
}

// The screen after a step: the view's paint of its whole client.
void Paint(CGraphView& view, QImage& screen)
{
    QPainter painter(&screen);
    view.Render(painter, screen.rect());
}

enum class Step { full, pan, zoom };

// Runs steps of one kind on the view at `zoom` times its fitted scale. A pan moves 40 by 24 pixels
// (a quick drag at 60 frames a second), turning back every 12 steps; a zoom goes a notch in and
// the next a notch out about the centre; a full repaint draws the picture again as it stands.
void Run(benchmark::State& state, CGraphView& view, double zoom, Step step)
{
    view.ZoomExtents();
    if (zoom != 1)
        view.SetScale(view.Mapping().Scale() * zoom);
    QImage screen(kWidth, kHeight, QImage::Format_RGB32);
    Paint(view, screen);
    int n = 0;
    int64_t drawn = 0;
    for (auto _ : state) {
        switch (step) {
        case Step::full:
            view.InvalidatePicture();
            break;
        case Step::pan: {
            const int sign = (n / 12) % 2 == 0 ? 1 : -1;
            view.PanBy(QPoint(40 * sign, 24 * sign));
            break;
        }
        case Step::zoom:
            view.OnCommand(n % 2 == 0 ? tarnex::ui::kIdZoomIn : tarnex::ui::kIdZoomOut);
            break;
        }
        Paint(view, screen);
        drawn += view.Picture().PixelsDrawn();
        ++n;
        benchmark::DoNotOptimize(screen.constBits());
    }
    // The share of the picture each step drew again, and that the picture is not empty.
    state.counters["drawnShare"] = double(drawn) / double(std::max(1, n)) / (double(kWidth) * kHeight);
    const QRgb back = screen.pixel(0, 0);
    int other = 0;
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8)
            other += screen.pixel(x, y) != back;
    if (other == 0)
        state.SkipWithError("the view showed nothing");
}

// --- layout ----------------------------------------------------------------------------------

constexpr int kInstances = 5000;
constexpr double kSheetLength = 300, kSheetWidth = 150;

struct CLayoutSetup {
    CLaserReg settings;
    tarnex::nest::CNestServices services;
    std::unique_ptr<tarnex::nestui::CNestDocument> doc;
    std::unique_ptr<tarnex::nestui::CNestGraphModel> model;
    tarnex::nestui::CNestGraphDoc graphDoc;
    std::unique_ptr<tarnex::nestui::ui::CNestGraphView> view;
    CNestLayout* layout = nullptr;

    CLayoutSetup()
    {
        EnsureApplication();
        CLaserReg::SetDefaultColors(settings.ColorItems);
        services.Settings = &settings;
        doc = std::make_unique<tarnex::nestui::CNestDocument>(services);
        doc->InitNew(u"bench");
        CNest& nest = doc->Nest();
        std::vector<CString> files;
        for (const char* n : {"bracket.prt", "flange.prt", "plate.prt"}) {
            const CString file = CString::FromUtf8(std::string(TARNEX_ROOT_DATA) + "/parts/" + n);
            if (nest.LoadPart(file, false) != tarnex::kStatusSuccess)
                return;
            files.push_back(file);
        }
        auto sheet = nest.NewSheetEntry();
        sheet->Name = u"big[1]";
        sheet->Length = float(kSheetLength);
        sheet->Width = float(kSheetWidth);
        nest.LoadSheet(*sheet);
        nest.SheetList.AddTail(std::move(sheet));
        auto l = std::make_unique<CNestLayout>();
        l->Sheet = u"big[1]";
        CNestLayout* made = l.get();
        nest.LayoutList.AddTail(std::move(l));
        std::vector<CInstanceList*> lists;
        for (size_t i = 0; i < files.size(); ++i) {
            auto list = std::make_unique<CInstanceList>();
            list->Part = files[i];
            list->ID = CString::Formatted(u"%i", int(i) + 1);
            lists.push_back(list.get());
            made->InstanceLists.AddTail(std::move(list));
        }
        // 100 columns of 50 rows, the parts in turn, each in a cell of 3 x 3 in.
        for (int i = 0; i < kInstances; ++i) {
            CInstanceList& list = *lists[size_t(i % 3)];
            const CPart* part = nest.FindPart(list.Part);
            auto inst = std::make_unique<CPartInstance>();
            inst->Id = i + 1;
            inst->XMatrix = (i % 100) * 3.0;
            inst->YMatrix = (i / 100) * 3.0;
            inst->Angle = (i % 4) * 90;
            inst->ComputeExtents(*part);
            list.Instances.AddTail(std::move(inst));
        }
        nest.NestValid = 1;
        model = std::make_unique<tarnex::nestui::CNestGraphModel>(*doc);
        const tarnex::nestui::CNestGraphModel::CExtents e = model->Extents();
        graphDoc.MinX = e.MinX, graphDoc.MinY = e.MinY, graphDoc.MaxX = e.MaxX, graphDoc.MaxY = e.MaxY;
        graphDoc.Width = e.Width, graphDoc.Height = e.Height;
        view = std::make_unique<tarnex::nestui::ui::CNestGraphView>(graphDoc, *doc, *model);
        Show(*view);
        layout = made;
    }
};

// Each view's work is made once and never destroyed, as the application is: at exit Qt's own
// globals go first, and a window destroyed after them crashes.
CLayoutSetup* Layout(benchmark::State& state)
{
    static CLayoutSetup& setup = *new CLayoutSetup;
    if (!setup.layout) {
        state.SkipWithError("the sample parts did not load");
        return nullptr;
    }
    return &setup;
}

void BM_LayoutFullRepaint(benchmark::State& state)
{
    if (CLayoutSetup* s = Layout(state))
        Run(state, *s->view, 1, Step::full);
}
void BM_LayoutZoomStep(benchmark::State& state)
{
    if (CLayoutSetup* s = Layout(state))
        Run(state, *s->view, 1, Step::zoom);
}
void BM_LayoutFullRepaintZoomed(benchmark::State& state)
{
    if (CLayoutSetup* s = Layout(state))
        Run(state, *s->view, 1.5, Step::full);
}
void BM_LayoutPanStep(benchmark::State& state)
{
    if (CLayoutSetup* s = Layout(state))
        Run(state, *s->view, 1.5, Step::pan);
}

// A run placing the 5,000 instances one by one on the fitted view: each goes into the picture and
// the screen repaints its box, as the run's live drawing does.
void BM_LayoutLiveDrawing(benchmark::State& state)
{
    CLayoutSetup* s = Layout(state);
    if (!s)
        return;
    tarnex::nestui::ui::CNestGraphView& view = *s->view;
    std::vector<std::pair<const CInstanceList*, const CPartInstance*>> placed;
    for (const CInstanceList* list : s->layout->InstanceLists)
        for (const CPartInstance* i : list->Instances)
            placed.emplace_back(list, i);
    QImage screen(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view.ShowSheet(s->layout->Sheet);
        view.ZoomExtents();
        Paint(view, screen);
        for (const auto& [list, instance] : placed) {
            view.DrawNewInstance(*list, *instance, 0xFF0000);
            const tarnex::ui::CModelBox box{instance->XLoc, instance->YLoc, instance->XLoc + instance->Length,
                                            instance->YLoc + instance->Height};
            QPainter painter(&screen);
            view.Render(painter, view.DeviceRect(box, 2));
        }
        benchmark::DoNotOptimize(screen.constBits());
    }
    view.EndLive();
    state.SetItemsProcessed(state.iterations() * int64_t(placed.size()));
    state.counters["msPerInstance"] = benchmark::Counter(double(state.iterations()) * double(placed.size()) * 1e-3,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// --- part ------------------------------------------------------------------------------------

struct CPartSetup {
    partedit_bench::Setup generated;
    std::unique_ptr<tarnex::partedit::CPartDocument> doc;
    std::unique_ptr<tarnex::partedit::CPartView> view;

    CPartSetup()
    {
        EnsureApplication();
        doc = std::make_unique<tarnex::partedit::CPartDocument>(generated.bridge->Services);
        doc->Part() = *generated.part;
        doc->UpdateExtents();
        view = std::make_unique<tarnex::partedit::CPartView>(*doc, generated.config, generated.settings);
        Show(*view);
    }
};

tarnex::partedit::CPartView& PartView(int mode)
{
    static CPartSetup& setup = *new CPartSetup;
    setup.view->SetEditMode(mode);
    return *setup.view;
}

void BM_PartFullRepaint(benchmark::State& state) { Run(state, PartView(int(state.range(0))), 1, Step::full); }
void BM_PartZoomStep(benchmark::State& state) { Run(state, PartView(int(state.range(0))), 1, Step::zoom); }
void BM_PartFullRepaintZoomed(benchmark::State& state) { Run(state, PartView(int(state.range(0))), 1.5, Step::full); }
void BM_PartPanStep(benchmark::State& state) { Run(state, PartView(int(state.range(0))), 1.5, Step::pan); }

// --- drawing ---------------------------------------------------------------------------------

struct CDrawingSetup {
    CLaserReg settings;
    tarnex::test::TempFolder folder{"bench-graphic-views-dxf"};
    std::unique_ptr<tarnex::cad::CCadDocument> doc;
    std::unique_ptr<tarnex::cad::ui::CCadView> view;
    bool read = false;

    CDrawingSetup()
    {
        EnsureApplication();
        CLaserReg::SetDefaultColors(settings.ColorItems);
        const std::string path = (folder / "large.dxf").string();
        std::ofstream(path, std::ios::binary) << tarnex::bench::GenerateDxf(7);
        doc = std::make_unique<tarnex::cad::CCadDocument>(tarnex::cad::kDxfTemplateId, CadReadOptions{}, 0);
        read = doc->Load(CString(path)) == tarnex::kStatusSuccess &&
               doc->Drawing().Entities.GetCount() >= tarnex::bench::kDrawingEntities;
        view = std::make_unique<tarnex::cad::ui::CCadView>(*doc, settings);
        Show(*view);
    }
};

tarnex::cad::ui::CCadView* DrawingView(benchmark::State& state)
{
    static CDrawingSetup& setup = *new CDrawingSetup;
    if (!setup.read) {
        state.SkipWithError("the generated drawing did not read");
        return nullptr;
    }
    return setup.view.get();
}

void BM_DrawingZoomExtents(benchmark::State& state)
{
    if (auto* view = DrawingView(state))
        Run(state, *view, 1, Step::full);
}
void BM_DrawingFullRepaintAt8(benchmark::State& state)
{
    if (auto* view = DrawingView(state))
        Run(state, *view, 8, Step::full);
}
void BM_DrawingPanStepAt8(benchmark::State& state)
{
    if (auto* view = DrawingView(state))
        Run(state, *view, 8, Step::pan);
}

// --- plot ------------------------------------------------------------------------------------

struct CPlotSetup {
    CLaserReg settings;
    CConfigData config;
    tarnex::test::TempFolder folder{"bench-graphic-views-plot"};
    std::unique_ptr<tarnex::nc::CPlotWindowDoc> doc;
    std::unique_ptr<tarnex::nc::ui::CPlotView> view;
    bool whole = false;

    CPlotSetup()
    {
        EnsureApplication();
        CLaserReg::SetDefaultColors(settings.ColorItems);
        const std::string path = (folder / "large.cnc").string();
        std::ofstream(path, std::ios::binary) << tarnex::bench::GenerateNcProgram(200000, 7);
        CNcProgramList programs;
        programs.LoadMain(CString(path));
        // The generator keeps end points and centres on the table, not every arc's circle: with
        // limits of travel the plot stopped at line 69,765.
        config.TravelMinX = config.TravelMinY = config.TravelMaxX = config.TravelMaxY = 0;
        tarnex::nc::GlobalInterpreter().SetConfig(&config);
        auto plot = std::make_unique<tarnex::nc::CPlotDoc>();
        whole = plot->Load(programs) == tarnex::nc::kEndOfProgram;
        doc = std::make_unique<tarnex::nc::CPlotWindowDoc>(std::move(plot));
        view = std::make_unique<tarnex::nc::ui::CPlotView>(*doc, settings);
        Show(*view);
    }
};

// The fitted paint of the whole program, which the plot window's first paint is.
void BM_PlotFullRepaint(benchmark::State& state)
{
    static CPlotSetup& setup = *new CPlotSetup;
    if (!setup.whole)
        return state.SkipWithError("the program did not plot to its end");
    Run(state, *setup.view, 1, Step::full);
}
void BM_PlotFullRepaintAt8(benchmark::State& state)
{
    static CPlotSetup& setup = *new CPlotSetup;
    if (!setup.whole)
        return state.SkipWithError("the program did not plot to its end");
    Run(state, *setup.view, 8, Step::full);
}
void BM_PlotPanStepAt8(benchmark::State& state)
{
    static CPlotSetup& setup = *new CPlotSetup;
    if (!setup.whole)
        return state.SkipWithError("the program did not plot to its end");
    Run(state, *setup.view, 8, Step::pan);
}

} // namespace

BENCHMARK(BM_LayoutFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutZoomStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutFullRepaintZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutPanStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutLiveDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PartFullRepaint)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartZoomStep)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartFullRepaintZoomed)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartPanStep)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingZoomExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingFullRepaintAt8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingPanStepAt8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotFullRepaintAt8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotPanStepAt8)->Unit(benchmark::kMillisecond);
