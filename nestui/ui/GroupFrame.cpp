/*
 * Joins a group document, its member list and its drawing in one window, and opens such windows
 * for loaded, new and layout-made groups. Requests from the bar or the view's menu arrive through
 * callbacks set in the constructor and go to the document as edits; OnDocumentChanged then refills
 * the list or redraws for the changes reported. The selection is held in both the list and the
 * view, so Select sets the two together. The host takes ownership of the document, and the frame
 * keeps only a reference to it.
 */
#include "nestui/ui/GroupFrame.h"

#include "config/LaserReg.h"
#include "nest/NestServices.h"
#include "nestui/GroupDocument.h"
#include "nestui/LayoutEditor.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/GroupBar.h"
#include "nestui/ui/GroupEdit.h"
#include "nestui/ui/GroupView.h"
#include "nestui/ui/PageGrid.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "platform/ui/DocumentHost.h"

#include <QBoxLayout>
#include <QPointer>
#include <QStatusBar>

#include <memory>

namespace tarnex::nestui::ui {
namespace {

QPointer<CGroupFrame>& Last()
{
    // A QPointer turns null by itself when the frame is destroyed, so nothing has to reset it on
    // close.
    static QPointer<CGroupFrame> last;
    return last;
}

QString FilterOf(const CString& mfc)
{
    // "Group Files (*.grp) |*.grp||": the description before the first bar.
    return QString::fromStdU16String(mfc.Str()).section(QLatin1Char('|'), 0, 0).trimmed();
}

} // namespace

CGroupFrame::CGroupFrame(CGroupDocument& doc, tarnex::ui::IDocumentHost& host)
    : CGraphFrm(doc, host, new CGroupView(doc)), doc_(doc)
{
    SetShowCursorPosition(true);
    // The cast holds because the base was given a CGroupView in the initializer list.
    view_ = static_cast<CGroupView*>(GraphView());
    view_->SetInteraction(&host.Interaction());
    bar_ = new CGroupBar(doc, this);
    if (auto* body = qobject_cast<QVBoxLayout*>(view_->parentWidget()->layout())) {
        // The view leaves the vertical layout and comes back in a row beside the bar. The row goes
        // in at the top with stretch 1, so it takes the spare height.
        body->removeWidget(view_);
        auto* row = new QHBoxLayout;
        row->addWidget(bar_);
        row->addWidget(view_, 1);
        body->insertLayout(0, row, 1);
    }
    bar_->OnAdd = [this] { OnAdd(); };
    bar_->OnDelete = [this] { OnDelete(); };
    bar_->OnEdit = [this] { OnEdit(); };
    bar_->OnOpenPart = [this] { OnOpenPart(); };
    bar_->OnImport = [this] { OnImport(); };
    // List and view cannot call each other in a loop: the view's Select does not raise OnSelected,
    // only Press does.
    bar_->OnSelected = [this](int index) { view_->Select(index); };
    bar_->OnStructured = [this](bool on) { SetStructured(on); };
    view_->OnSelected = [this](int index) { bar_->SelectMember(index); };
    view_->OnAddPart = [this] { OnAdd(); };
    view_->OnCopyPart = [this] { OnCopy(); };
    view_->OnDeletePart = [this] { OnDelete(); };

    ChooseMembers = [this](CMemberChoice& choice, bool add, const CString& name, int quantity) {
        CGroupEdit dialog(name, quantity, doc_.Group().Structured != 0, add, doc_.Services().Settings,
                          tarnex::nest::PartServicesOf(doc_.Services()), InchUnits(), this);
        // OK without a file counts as Cancel, so true comes with at least one file.
        if (dialog.DoModal() != QDialog::Accepted || dialog.ChosenFiles().empty())
            return false;
        choice.Files = dialog.ChosenFiles();
        choice.Quantity = dialog.Quantity();
        choice.Folder = dialog.CurrentFolder();
        return true;
    };

    tarnex::ui::CSaveAsSpec spec;
    spec.Filter = CString(FilterOf(doc_.SaveAsFilter()).toStdU16String());
    spec.Extension = u".grp";
    spec.Folder = [this] { return doc_.SaveAsFolder(); };
    spec.StoreFolder = [this](const CString& folder) { doc_.StoreSaveAsFolder(folder); };
    SetSaveAs(std::move(spec));
    ShowKind();
    if (doc_.MemberCount() > 0)
        Select(0);
}

std::vector<tarnex::ui::CFrameMenu> CGroupFrame::Menus() const
{
    return {{u"&Group", {CGroupView::kIdAddPart, CGroupView::kIdCopyPart, CGroupView::kIdDeletePart}}};
}

void CGroupFrame::ShowKind()
{
    const bool structured = doc_.Group().Structured != 0;
    StatusBar()->setVisible(structured);
    view_->setVisible(structured);
    // A plain group has nothing to draw: its window is the pane and no larger.
    const bool wasLimited = maximumWidth() < QWIDGETSIZE_MAX;
    // The old limit is lifted first, or the resizes below would be held to it. For a plain group
    // the view is already hidden here, so minimumSizeHint leaves the drawing out.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!structured) {
        const QSize least = minimumSizeHint();
        resize(least);
        setMaximumSize(least);
        return;
    }
    // A group made structured gets room for its drawing.
    if (wasLimited) {
        // A limited width means the window was sized for a plain group until now. Leaving the
        // maximized state first lets resize set the normal size: an InitialSize of 1000 x 400
        // against the default 900 x 560 gives 1000 x 560.
        const bool maximized = isMaximized();
        if (maximized)
            showNormal();
        resize(InitialSize().expandedTo(DefaultSize()));
        if (maximized)
            showMaximized();
    }
    view_->Fit();
}

void CGroupFrame::showEvent(QShowEvent* event)
{
    CGraphFrm::showEvent(event);
    ShowKind();
}

void CGroupFrame::Select(int index)
{
    bar_->SelectMember(index);
    view_->Select(index);
}

// The window is not touched here; the list, the visibility and the size follow when the document
// reports kChangeKind.
void CGroupFrame::SetStructured(bool structured) { doc_.SetStructured(structured); }

void CGroupFrame::OnDocumentChanged(const CDocChange& change)
{
    CGraphFrm::OnDocumentChanged(change);
    switch (change.What) {
    case CGroupDocument::kChangeKind:
        bar_->Fill();
        ShowKind();
        break;
    case CGroupDocument::kChangeMembers:
        bar_->Fill();
        // A negative item leaves the selection as it is.
        if (change.Item >= 0)
            Select(change.Item);
        view_->InvalidatePicture();
        break;
    case CGroupDocument::kChangePlace:
        view_->InvalidatePicture();
        break;
    default:
        break;
    }
}

void CGroupFrame::OnAdd()
{
    CMemberChoice choice;
    if (!ChooseMembers || !ChooseMembers(choice, true, CString(), 1))
        return;
    doc_.StoreSaveAsFolder(choice.Folder);
    // The first member of a structured group is fitted to the view before the next one goes to
    // the view's middle.
    bool fitted = doc_.MemberCount() > 0;
    // The callback gives a member its place. For a group that was empty, its first call fits the
    // view, and fitted, captured by reference, stops further fits. If it is never called, the Fit
    // after Select does that work.
    const int last = doc_.AddMembers(choice.Files, choice.Quantity, [this, &fitted](double& x, double& y) {
        if (!fitted)
            view_->Fit();
        fitted = true;
        view_->CentrePoint(x, y);
    });
    if (last >= 0) {
        Select(last);
        if (!fitted && doc_.Group().Structured)
            view_->Fit();
    }
}

void CGroupFrame::OnCopy()
{
    double cx = 0, cy = 0;
    view_->CentrePoint(cx, cy);
    const int copy = doc_.CopyMember(bar_->SelectedMember(), cx, cy);
    if (copy >= 0)
        Select(copy);
}

void CGroupFrame::OnDelete()
{
    const int index = bar_->SelectedMember();
    if (index < 0)
        return;
    // DeleteMember's result is the index to select next; a negative one matches no member when the
    // view draws.
    Select(doc_.DeleteMember(index));
}

void CGroupFrame::OnEdit()
{
    const int index = bar_->SelectedMember();
    const CGroupEntry* e = doc_.Member(index);
    if (!e)
        return;
    CMemberChoice choice;
    // ChooseMembers can be replaced from outside, so an empty file list is ruled out here before
    // front() is used. An edit takes the first file only.
    if (!ChooseMembers || !ChooseMembers(choice, false, e->Name, e->Quantity) || choice.Files.empty())
        return;
    doc_.StoreSaveAsFolder(choice.Folder);
    if (doc_.EditMember(index, choice.Files.front(), choice.Quantity))
        Select(index);
}

void CGroupFrame::OnOpenPart()
{
    if (const CGroupEntry* e = doc_.Member(bar_->SelectedMember()))
        Host().OpenDocumentFile(e->Name);
}

void CGroupFrame::OnImport()
{
    if (const CString path = ChoosePartList(doc_.Services(), this); !path.IsEmpty())
        Import(path);
}

void CGroupFrame::Import(const CString& path)
{
    KeepPartListFolder(doc_.Services(), path);
    doc_.ImportPartList(path);
    // The last member becomes the selection: three members and two imported ones give index 4.
    if (doc_.MemberCount() > 0)
        Select(doc_.MemberCount() - 1);
}

namespace {

std::unique_ptr<CGroupDocument> MakeDocument(tarnex::ui::IDocumentHost& host,
                                             const tarnex::nest::CNestServices& services)
{
    // The copy lets the document use this host's interaction while the caller's services stay
    // unchanged.
    tarnex::nest::CNestServices own = services;
    own.Interaction = &host.Interaction();
    return std::make_unique<CGroupDocument>(own);
}

CGroupFrame* Show(tarnex::ui::IDocumentHost& host, std::unique_ptr<CGroupDocument> document)
{
    // Moving the pointer below hands over ownership but leaves the document at its address, so the
    // reference the frame holds stays valid.
    CGroupDocument& doc = *document;
    auto* frame = new CGroupFrame(doc, host);
    host.AddDocument(std::move(document), frame);
    Last() = frame;
    return frame;
}

// One count serves both kinds of new group and never goes down: a plain Group1 is followed by a
// structured Group2.
int& NewCount()
{
    static int count = 0;
    return count;
}

} // namespace

bool OpenGroupWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services, const CString& path)
{
    std::unique_ptr<CGroupDocument> document = MakeDocument(host, services);
    // Loading comes before the window is made, so a failure leaves only the message, and the
    // unique_ptr drops the document.
    const int status = document->Load(path);
    if (status != kStatusSuccess) {
        host.Interaction().ShowMessage(StatusText(status) + CString(u" [") + path + CString(u"]"),
                                       MessageKind::warning);
        return false;
    }
    Show(host, std::move(document));
    return true;
}

bool NewGroupWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services)
{
    std::unique_ptr<CGroupDocument> document = MakeDocument(host, services);
    document->InitNew(CString::Formatted(u"Group%i", ++NewCount()));
    Show(host, std::move(document));
    return true;
}

bool NewStructuredGroupWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services,
                              const std::vector<CGroupMember>& members)
{
    std::unique_ptr<CGroupDocument> document = MakeDocument(host, services);
    document->InitNew(CString::Formatted(u"Group%i", ++NewCount()));
    // The members go in before the frame is built, because its constructor selects the first one
    // if there is any.
    document->TakeMembers(members);
    CGroupFrame* frame = Show(host, std::move(document));
    frame->View().Fit();
    return true;
}

CGroupFrame* LastGroupWindow() { return Last().data(); }

} // namespace tarnex::nestui::ui
