// The part-editing road: a part named at the start opens in the part window, and the road edits
// it as a user does with the mouse: an exact stop clicked onto a corner in mode 5, a hole's lead
// lengthened in the lead dialog in mode 2, a window dragged around two holes in mode 4 for their
// corner radii, the cut order clicked after "Resequence" in mode 3, and the part saved. After each
// edit the screen is taken as partedit/xvfb-edit-NAME.png with its check file (the view's place,
// its background and the colour the edit drew).
//   tarnex-ui-roads bracket.prt       with TARNEX_UI_ROAD=part-editing

#include "app/ui/MainFrame.h"
#include "part/Part.h"
#include "partedit/dialogs/ui/LeadEdit.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/PartDocument.h"
#include "partedit/editor/ui/PartWindow.h"
#include "tests/partedit/ui/PartRoadSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace tarnex::roads {

namespace {

QPoint Device(const CPartView& view, double x, double y)
{
    return view.ToDevice(view.Mapping().ToLogical(x, y)).toPoint();
}

void ClickAt(CPartView& view, double x, double y)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, Device(view, x, y));
}

// A step on the part window: why it failed, if it did.
CStep Edit(const char* name, std::function<std::string(CPartFrame&)> act)
{
    return CStep{name,
                 [act = std::move(act)]() -> std::string {
                     CPartFrame* part = LastPartWindow();
                     if (!part)
                         return "the part window is gone";
                     return act(*part);
                 },
                 {}};
}

std::string ExactStop(CPartFrame& part)
{
    if (std::string why = PickMode(part, kIdModeExactStop); !why.empty())
        return why;
    Settle();
    CPart& p = part.PartDocument().Part();
    if (!p.Outline)
        return "the part has no outline";
    CVector* corner = nullptr;
    for (CVector* v : p.Outline->VectorList) {
        const float a = p.Outline->CornerAngleAt(v);
        if (v != p.Outline->VectorList.GetTail() && a >= 0 && a <= p.ESAngle && !(v->Opts & VectorFlag::ExactStop))
            corner = v;
    }
    if (!corner)
        return "the outline has no corner for an exact stop";
    ClickAt(part.View(), corner->X, corner->Y);
    Settle();
    if (!(corner->Opts & VectorFlag::ExactStop))
        return "the click put no exact stop on the corner";
    if (!part.windowTitle().endsWith(QLatin1Char('*')))
        return "the edit did not mark the part modified";
    const CDisplayList list = Painted(part);
    if (list.Markers.empty())
        return "the view drew no exact-stop marker";
    return WriteCheck(part, QStringLiteral("xvfb-edit-exact-stop"), list.Markers.front().Fill,
                      QStringLiteral("exact-stop marker"));
}

std::string Lead(CPartFrame& part)
{
    if (std::string why = PickMode(part, kIdModeLeadIn); !why.empty())
        return why;
    Settle();
    CPartFeature* hole = part.PartDocument().Part().Features.GetHead();
    if (!hole)
        return "the part has no hole";
    bool answered = false;
    // The dialog is modal: it is answered from the event loop while the click waits for it.
    QTimer::singleShot(600, [&answered] {
        auto* dialog = dynamic_cast<ui::CLeadEdit*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->grab().save(ShotFolder() + QStringLiteral("/partedit/xvfb-edit-lead-dialog.png"));
        uitest::TypeInto(uitest::Find(dialog, ui::CLeadEdit::Model::kInLength), QStringLiteral("0.25"));
        uitest::Click(uitest::Find(dialog, ui::kIdOk));
        answered = true;
    });
    ClickAt(part.View(), hole->Extents.MaxX, (hole->Extents.MinY + hole->Extents.MaxY) / 2);
    Settle();
    if (!answered)
        return "the click opened no lead dialog";
    if (hole->Lead.LeadInLength != 0.25f)
        return "the lead dialog's length did not reach the hole";
    const std::optional<uint32_t> lead =
        StrokeColour(Painted(part), [](const CDrawnStroke& s) { return s.Kind == StrokeKind::LeadIn; });
    if (!lead)
        return "the view drew no lead-in";
    return WriteCheck(part, QStringLiteral("xvfb-edit-lead"), *lead, QStringLiteral("lead-in"));
}

std::string Window(CPartFrame& part)
{
    if (std::string why = PickMode(part, kIdModeCornerRadius); !why.empty())
        return why;
    Settle();
    CPart& p = part.PartDocument().Part();
    const int before = [&] {
        int n = 0;
        p.ForEachPath([&](CPartFeature& f) { n += f.VectorList.GetCount(); });
        return n;
    }();
    // Around the two left-hand holes of the bracket: the square and the circle.
    CPartView& view = part.View();
    const QPoint a = Device(view, 0.3, 0.2), b = Device(view, 2.2, 3.6);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(view.viewport(), (a + b) / 2);
    QTest::mouseMove(view.viewport(), b);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, b);
    Settle();
    int after = 0;
    p.ForEachPath([&](CPartFeature& f) { after += f.VectorList.GetCount(); });
    if (after <= before)
        return "the window added no corner radius";
    const std::optional<uint32_t> outline =
        StrokeColour(Painted(part), [](const CDrawnStroke& s) { return s.Path == DrawnPath::Feature; });
    if (!outline)
        return "the view drew no hole";
    return WriteCheck(part, QStringLiteral("xvfb-edit-window"), *outline, QStringLiteral("holes"));
}

std::string Resequence(CPartFrame& part)
{
    if (std::string why = PickMode(part, kIdModeSequence); !why.empty())
        return why;
    Settle();
    CPart& p = part.PartDocument().Part();
    std::vector<CPartFeature*> order;
    for (CPartFeature* f : p.Features)
        order.insert(order.begin(), f);
    part.RunPaneCommand(CSequencePane::kResequence);
    for (CPartFeature* f : order)
        ClickAt(part.View(), f->Extents.MaxX, (f->Extents.MinY + f->Extents.MaxY) / 2);
    Settle();
    std::vector<CPartFeature*> now;
    for (CPartFeature* f : p.Features)
        now.push_back(f);
    if (now != order)
        return "the clicks did not give their order";
    const std::optional<uint32_t> rapid =
        StrokeColour(Painted(part), [](const CDrawnStroke& s) { return s.Kind == StrokeKind::Rapid; });
    if (!rapid)
        return "the view drew no rapid";
    return WriteCheck(part, QStringLiteral("xvfb-edit-resequenced"), *rapid, QStringLiteral("rapid"));
}

std::vector<CStep> PartEditing(app::CMainFrame& frame)
{
    std::vector<CStep> steps;
    steps.push_back(OpenedStep(frame, "xvfb-edit-opened"));
    steps.push_back(Edit("xvfb-edit-exact-stop", ExactStop));
    steps.push_back(Edit("xvfb-edit-lead", Lead));
    steps.push_back(Edit("xvfb-edit-window", Window));
    steps.push_back(Edit("xvfb-edit-resequenced", Resequence));
    CStep save = Edit("xvfb-edit-saved", [&frame](CPartFrame& part) -> std::string {
        if (!frame.RunCommand(tarnex::kIdFileSave))
            return "File Save did not run";
        Settle();
        if (part.windowTitle().endsWith(QLatin1Char('*')))
            return "the saved part is still marked modified";
        return {};
    });
    save.shoot = false;
    steps.push_back(save);
    return steps;
}

const CRoadRegistration kPartEditing{CRoad{"part-editing", "partedit", PartEditing}};

} // namespace

} // namespace tarnex::roads
