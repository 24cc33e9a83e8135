// The part-editor road: a part named at the start opens in the part window; the road picks modes
// 0, 1, 2, 3, 5 and 16 on the window's toolbar as a user does, and in mode 3 plays the animation
// and pauses it. After each step the screen is taken as partedit/xvfb-mode-NN.png, and beside it
// partedit/xvfb-mode-NN.check tells the script where the view lies on the screen, its background
// colour and a colour the view drew (and, paused, one it has not drawn yet).
//   tarnex-ui-roads bracket.prt       with TARNEX_UI_ROAD=part-editor

#include "app/ui/MainFrame.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/PartRenderer.h"
#include "partedit/editor/ui/PaneWidget.h"
#include "partedit/editor/ui/PartFrame.h"
#include "partedit/editor/ui/PartView.h"
#include "partedit/editor/ui/PartWindow.h"
#include "tests/app/ui/roads/RoadRunner.h"
#include "tests/partedit/ui/PartRoadSupport.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolBar>

#include <cstdlib>
#include <functional>
#include <optional>

namespace tarnex::roads {

namespace {

using namespace tarnex::partedit;

struct CModeStep {
    int command;
    const char* name;
    // The stroke whose colour the picture must hold, and what it is.
    std::function<bool(const CDrawnStroke&)> stroke;
    const char* what;
};

CStep ModeStep(const CModeStep& m)
{
    return CStep{m.name,
                 [m]() -> std::string {
                     CPartFrame* part = LastPartWindow();
                     if (!part)
                         return "the part window is gone";
                     if (std::string why = PickMode(*part, m.command); !why.empty())
                         return why;
                     Settle();
                     const CDisplayList list = Painted(*part);
                     const std::optional<uint32_t> colour = StrokeColour(list, m.stroke);
                     if (!colour)
                         return std::string("the view drew no ") + m.what;
                     return WriteCheck(*part, QString::fromUtf8(m.name), *colour, QString::fromUtf8(m.what));
                 },
                 {}};
}

std::vector<CStep> PartEditor(app::CMainFrame& frame)
{
    std::vector<CStep> steps;
    steps.push_back(OpenedStep(frame, "xvfb-opened"));

    auto outline = [](const CDrawnStroke& s) { return s.Path == DrawnPath::Outline && s.Kind == StrokeKind::Element; };
    auto rapid = [](const CDrawnStroke& s) { return s.Kind == StrokeKind::Rapid; };
    const CModeStep modes[] = {
        // From mode 0 first elsewhere, so that each pick is a change.
        {kIdModeProcess, "xvfb-mode-01", outline, "outline in its process's pen"},
        {kIdModeGeneral, "xvfb-mode-00", outline, "outline in the general pen"},
        {kIdModeLeadIn, "xvfb-mode-02", rapid, "rapid"},
        {kIdModeSequence, "xvfb-mode-03", outline, "outline in the exterior pen"},
    };
    for (const CModeStep& m : modes)
        steps.push_back(ModeStep(m));

    // The animation: played fast and paused after a few elements; the outline, cut last, is not
    // drawn yet.
    steps.push_back(CStep{
        "xvfb-mode-03-animated",
        []() -> std::string {
            CPartFrame* part = LastPartWindow();
            CPaneWidget* sequence = part->CurrentPane();
            const CDisplayList whole = Painted(*part);
            const std::optional<uint32_t> exterior =
                StrokeColour(whole, [](const CDrawnStroke& s) { return s.Path == DrawnPath::Outline; });
            auto* animate = uitest::Find<QPushButton>(sequence, CSequencePane::kAnimate);
            if (!animate || !exterior)
                return "the sequence pane has no Animate button or the view no outline";
            uitest::Click(animate);
            CPaneWidget* pane = part->CurrentPane();
            if (!part->IsAnimating() || pane->PaneId() != int(kPaneAnimate))
                return "Animate did not show the animate pane";
            pane->SpeedSlider()->setValue(3);
            uitest::Click(uitest::Find<QPushButton>(pane, CAnimatePane::kPlay));
            if (!uitest::WaitFor([&] { return part->Animation().StepCount() >= 6; }, 5000))
                return "the animation did not advance";
            uitest::Click(uitest::Find<QPushButton>(pane, CAnimatePane::kPause));
            Settle();
            const CDisplayList list = Painted(*part);
            const std::optional<uint32_t> cut =
                StrokeColour(list, [](const CDrawnStroke& s) { return s.Path == DrawnPath::Feature; });
            if (!cut)
                return "the paused animation shows no cut element";
            if (StrokeColour(list, [](const CDrawnStroke& s) { return s.Path == DrawnPath::Outline; }))
                return "the outline is drawn after six steps";
            return WriteCheck(*part, QStringLiteral("xvfb-mode-03-animated"), *cut,
                              QStringLiteral("first features cut"), exterior, QStringLiteral("outline, not cut yet"));
        },
        {}});
    CStep stop{"xvfb-stopped",
               []() -> std::string {
                   CPartFrame* part = LastPartWindow();
                   uitest::Click(uitest::Find<QPushButton>(part->CurrentPane(), CAnimatePane::kStop));
                   if (part->IsAnimating())
                       return "Stop did not end the animation";
                   return {};
               },
               {}};
    stop.shoot = false;
    steps.push_back(stop);

    const CModeStep later[] = {
        {kIdModeExactStop, "xvfb-mode-05", outline, "outline in the exact-stop pen"},
        {kIdModeText, "xvfb-mode-16", outline, "outline in the text mode's pen"},
    };
    for (const CModeStep& m : later)
        steps.push_back(ModeStep(m));

    // The window closes without a question: nothing was edited.
    CStep close{"xvfb-closed",
                []() -> std::string {
                    CPartFrame* part = LastPartWindow();
                    part->close();
                    Settle();
                    if (QApplication::activeModalWidget())
                        return "closing the unedited part asked a question";
                    return {};
                },
                {}};
    close.shoot = false;
    steps.push_back(close);
    return steps;
}

const CRoadRegistration kPartEditor{CRoad{"part-editor", "partedit", PartEditor}};

} // namespace

} // namespace tarnex::roads
