// A selection window in the exact-stop mode over the whole generated part of 5000 holes: every
// corner up to the maximum angle toggles, and the part is painted again as the window repaints
// it, into a 1920 x 1080 picture. Two windows a round trip, so each iteration starts from the
// same part.

#include "GeneratedPart.h"

#include "partedit/editor/EditModes.h"
#include "partedit/editor/MarkerPanes.h"
#include "partedit/editor/ModePens.h"
#include "partedit/editor/PartEditController.h"
#include "partedit/editor/PartRenderer.h"
#include "platform/Interaction.h"
#include "platform/Transform2D.h"
#include "platform/draw/DrawSurface.h"
#include "tests/support/GuiApplication.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

using namespace tarnex::partedit;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// The view of the benchmark: the mode, the pane models and a count of what was repainted.
struct BenchView : IEditorView {
    // The view owns the panes; Pane() lends out plain pointers that are valid only while this
    // vector keeps them.
    std::vector<std::unique_ptr<CSetupPane>> panes;
    // Counts requests of all three invalidate kinds alike. Nothing is painted in response, as the
    // benchmark draws the part itself.
    int repaints = 0;
    int Mode() const override { return kModeExactStop; }
    bool PullPane() override { return true; }
    CSetupPane* Pane(int mode) const override
    {
        // Linear search by mode; a mode without a pane gives null.
        for (auto& p : panes)
            if (p->Mode() == mode)
                return p.get();
        return nullptr;
    }
    void RefreshPane() override {}
    bool Inch() const override { return true; }
    // A fixed value near the scale the benchmark really draws with, about 17.8 pixels per inch.
    double Scale() const override { return 18; }
    void Invalidate(const CFloatBox&) override { ++repaints; }
    void InvalidateAll() override { ++repaints; }
    void InvalidateMarker(double, double) override { ++repaints; }
    void DrawMarkerNow(double, double, uint32_t) override {}
    void UpdateExtents() override {}
    void MarkModified() override {}
    void ViewCenter(double& x, double& y) const override { x = y = 0; }
};

// Every dialog reports a refusal or Cancel at once and leaves its values untouched, so no edit can
// wait for a user.
struct NoDialogs : IPartEditDialogs {
    bool EditLeads(CLeadEditValues&, ILeadPreview&) override { return false; }
    bool EditLeadsSimple(CLeadEditValues&) override { return false; }
    bool SequenceNumber(CSeqNumValues&, bool) override { return false; }
    bool SkipFeatures(int&) override { return false; }
    DialogEnd EditRamp(CRampSEData&, int, bool) override { return DialogEnd::Cancel; }
    DialogEnd ArcTolerance(double&) override { return DialogEnd::Cancel; }
    DialogEnd FeatureOffset(double&) override { return DialogEnd::Cancel; }
    DialogEnd Feedrate(int&) override { return DialogEnd::Cancel; }
    DialogEnd Dwell(double&) override { return DialogEnd::Cancel; }
    bool MachineCoordinates(double&, double&, bool, bool) override { return false; }
    bool EditText(CTextEtchData&, int&) override { return false; }
    bool AutoTabOptions(CTabSettings&) override { return false; }
    bool NewTab(CTabSettings&, bool) override { return false; }
};

// Questions return the default passed in by the caller, so a run can't stop on a message.
struct Quiet : tarnex::IInteraction {
    void ShowMessage(const CString&, tarnex::MessageKind) override {}
    bool AskYesNo(const CString&, bool d) override { return d; }
    int Choose(const CString&, const std::vector<CString>&, int d) override { return d; }
    void BeginProgress(const CString&, int) override {}
    bool StepProgress(int, const CString&) override { return true; }
    void EndProgress() override {}
};

void BM_ExactStopWindowWithRepaint(benchmark::State& state)
{
    // Qt reads the platform when the application object is created, so this has to come before
    // EnsureGuiApplication. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tarnex::test::EnsureGuiApplication();
    partedit_bench::Setup setup;
    CPart& part = *setup.part;
    BenchView view;
    CPaneContext context;
    context.Part = &part;
    context.Config = &setup.config;
    context.Settings = &setup.settings;
    // The panes get the same part, configuration and settings as the controller below, so both
    // sides see one state.
    view.panes = CreateSetupPanes(context);
    NoDialogs dialogs;
    Quiet quiet;
    CPartEditController editor(part, setup.config, setup.settings, view, dialogs, quiet);

    const CModePens pens = BuildModePens(kModeExactStop, setup.settings, 0, tarnex::draw::Rgb(255, 255, 255));
    // The tighter side decides: the part is 102.5 by 52, so 1920 / 102.5 = 18.73 beats 1080 / 52 =
    // 20.77, and 0.95 of it leaves a margin at a scale of about 17.8.
    const double scale = 0.95 * std::min(kWidth / part.SizeX, kHeight / part.SizeY);
    const double cx = part.MinX + part.SizeX / 2, cy = part.MinY + part.SizeY / 2;
    CTransform2D t;
    // The offsets are divided by the scale, so they are in part units. In x, 960 / 17.8 is about
    // 53.95, less the centre at 50.75 gives 3.2; added before scaling, it puts the part's centre
    // at pixel 960.
    t.Set(scale, (kWidth / 2.0 - scale * cx) / scale, (kHeight / 2.0 - scale * cy) / scale, 0, 0);
    CRenderOptions options;
    options.MachineType = setup.config.MachineType;
    options.FullFeatureControl = setup.config.IsFullFeatureControl();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    CFloatBox box;
    // One unit beyond the extents on each side, from -1.5 to 103 in x and -1 to 53 in y, so the
    // outline and its lead-in lie inside the window as well as the holes.
    box.MinX = part.MinX - 1;
    box.MinY = part.MinY - 1;
    box.MaxX = part.MaxX + 1;
    box.MaxY = part.MaxY + 1;
    for (auto _ : state) {
        editor.Window(box);
        image.fill(Qt::white);
        // Made after the fill and destroyed at the end of the iteration, so the image is never
        // filled while a painter is active on it.
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(1.0, 0, kHeight - 1, true);
        dc.SetTransform(t);
        CPartRenderer renderer(pens, setup.bridge->Services, options);
        renderer.Draw(dc, part);
        benchmark::DoNotOptimize(image.constBits());
    }
    // A total over all iterations of the run, not a figure per window.
    state.counters["repaints"] = view.repaints;
    // Items are holes, 5000 per iteration; the outline is held apart from Features and isn't
    // counted.
    state.SetItemsProcessed(state.iterations() * part.Features.GetCount());
}

} // namespace

BENCHMARK(BM_ExactStopWindowWithRepaint)->Unit(benchmark::kMillisecond);
