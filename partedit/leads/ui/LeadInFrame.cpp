/*
 * Puts the segment bar above the drawing and carries values between bar, model and view.
 * CommitSegment takes the bar's values into the current segment, and ShowSegment fills the bar
 * from the model. Rebuild has the model build the lead again, then renews the box, the bar and the
 * picture. Finished edits, saves and bar commands other than Delete commit first, so the model
 * works on what the user sees.
 */
#include "partedit/leads/ui/LeadInFrame.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "partedit/leads/ui/LeadInBar.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/DocumentHost.h"

#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnex::partedit {

namespace {
constexpr char16_t kLeadColours[] = u"Custom Lead-ins";

std::vector<CString> ProcessNames(const CConfigData& config)
{
    // On that machine the list doubles in order: with twelve names, the auxiliary twin of index 3
    // is at index 15.
    std::vector<CString> names(std::begin(config.ProcessNames), std::end(config.ProcessNames));
    // The control with 24 processes has twelve auxiliary ones after them.
    if (IsMachine(config.MachineType, MachineKind::RV10_160i))
        for (const CString& name : config.ProcessNames)
            names.push_back(name + CString(u" (Aux.)"));
    return names;
}
} // namespace

CLeadInView::CLeadInView(CLeadInDoc& document, const CLaserReg& settings)
    : ui::CGraphView(&document), document_(document), settings_(settings)
{
    setObjectName(QStringLiteral("leadInView"));
}

uint32_t CLeadInView::GetBackColor() const { return settings_.GetColor(CString(kLeadColours), CString(), 2); }

void CLeadInView::OnDraw(draw::CDrawSurface& surface)
{
    const CLeadDocument& model = document_.Model();
    model.Lead().Draw(surface, model.Current(), surface.Transform(), settings_);
}

CLeadInFrame::CLeadInFrame(CLeadInDoc& document, ui::IDocumentHost& host, const CConfigData& config,
                           CLaserReg& settings, QWidget* parent)
    : ui::CGraphFrm(document, host, new CLeadInView(document, settings), true, parent), document_(document),
      settings_(settings), view_(static_cast<CLeadInView*>(GraphView()))
{
    SetShowCursorPosition(true);
    setObjectName(QStringLiteral("leadInFrame"));
    bar_ = new CLeadInBar(document_.Model(), ProcessNames(config), this);
    bar_->SetInteraction(&host.Interaction());
    auto* body = view_->parentWidget();
    static_cast<QVBoxLayout*>(body->layout())->insertWidget(0, bar_);
    bar_->Command = [this](int id) { RunBarCommand(id); };
    bar_->Edited = [this](bool rebuild) {
        if (!rebuild) {
            document_.MarkModified();
            return;
        }
        // A refused value is shown and the bar then shows the segment as it stayed.
        CommitSegment();
        Rebuild();
    };
    document_.BeforeSave = [this] { return CommitSegment(); };
    const CString extension(document_.Model().Extension());
    SetSaveAs({CString(document_.Model().IsLeadIn() ? u"Lead in Files (*.ldn)" : u"Lead out Files (*.ldt)"), extension,
               [this] { return settings_.LeadInPath; },
               // The folder of the file chosen is where the next lead is looked for.
               [this](const CString& folder) { settings_.LeadInPath = folder; }});
    commands_.Add(kIdEmailFile, CString(u"&Email File..."), "mail-send", [this] { Email(); });
    document_.Model().SetInch(InchUnits());
}

// The hook captures this frame, so it is cleared in case the document is saved after the frame is
// gone.
CLeadInFrame::~CLeadInFrame() { document_.BeforeSave = {}; }

void CLeadInFrame::InitialUpdate()
{
    view_->OnInitialUpdate();
    // The bar was built before the model took the window's unit, so its labels are set again here.
    bar_->SetUnitLabels();
    ShowSegment();
    // Runs once control is back in the event loop. With the view as context, Qt drops the call if
    // the view is destroyed first.
    QTimer::singleShot(0, view_, [view = view_] { view->ZoomExtents(); });
}

bool CLeadInFrame::CommitSegment()
{
    // A refusal leaves the stored segment alone, though the model's bar values may already hold
    // some of the new input.
    if (!bar_->UpdateData(true))
        return false;
    document_.Model().StoreSegment();
    return true;
}

void CLeadInFrame::ShowSegment()
{
    bar_->UpdateData(false);
    bar_->UpdateControls();
}

void CLeadInFrame::Rebuild()
{
    // The order matters: the box is read from the newly built path, and the view is fitted after
    // the box is renewed.
    document_.Model().Rebuild();
    document_.UpdateExtents();
    document_.MarkModified();
    ShowSegment();
    view_->FitToDrawing();
    view_->InvalidatePicture();
}

void CLeadInFrame::RunBarCommand(int id)
{
    CLeadDocument& model = document_.Model();
    // Delete discards the segment the bar is showing, so a refused value there must not block it.
    if (id != CLeadInBar::kDelete && !CommitSegment())
        return;
    switch (id) {
    case CLeadInBar::kNext:
        model.Next();
        break;
    case CLeadInBar::kPrev:
        model.Prev();
        break;
    case CLeadInBar::kInsertBefore:
        model.InsertBefore();
        break;
    case CLeadInBar::kInsertAfter:
        model.InsertAfter();
        break;
    case CLeadInBar::kDelete:
        model.DeleteCurrent();
        break;
    default:
        return;
    }
    // Stepping changes which segment is current but not the path, so the picture is redrawn
    // without a rebuild and the document is not marked modified.
    if (id == CLeadInBar::kNext || id == CLeadInBar::kPrev) {
        ShowSegment();
        view_->InvalidatePicture();
        return;
    }
    Rebuild();
}

void CLeadInFrame::SetInchUnits(bool inch)
{
    // What the bar holds goes into the segment in the old unit, checked or not.
    bar_->UpdateData(true);
    // The exchange takes its unit from the model, so this must come after the bar is read and
    // before it is filled again.
    document_.Model().SetInch(inch);
    ui::CGraphFrm::SetInchUnits(inch);
    bar_->SetUnitLabels();
    ShowSegment();
}

} // namespace tarnex::partedit
