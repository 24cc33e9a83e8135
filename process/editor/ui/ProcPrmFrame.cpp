/*
 * Shows one parameter library document as a window with tabs for the pages its sheet currently
 * wants. Values pass from the page widgets through sheet_ into the document's record, and
 * StoreForSave drives both steps before a save or a print. A changed set of pages comes back
 * through PagesChanged to SyncPages, which moves widgets between the tabs and offTabs_ without
 * destroying them. Edits in a widget mark the document as changed.
 */
#include "process/editor/ui/ProcPrmFrame.h"

#include "config/ConfigData.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/Icons.h"
#include "process/editor/ui/ConvProcFileDlg.h"
#include "process/editor/ui/ProcPrmPrint.h"
#include "process/editor/ui/ProcPrmPageWidget.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::process::ui {

namespace {

QPointer<CProcPrmFrame>& Last()
{
    static QPointer<CProcPrmFrame> last;
    return last;
}

// Every page of the sheet has its widget.
constexpr ProcPage kWindowPages[] = {ProcPage::Pierce,   ProcPage::RapidPierce, ProcPage::RampRv10,
                                     ProcPage::RampRv20, ProcPage::Cut,         ProcPage::Fabric,
                                     ProcPage::DynPower, ProcPage::Focus,       ProcPage::FocusSingle,
                                     ProcPage::Aux,      ProcPage::Notes};

} // namespace

CProcPrmFrame::CProcPrmFrame(CProcPrmDocument& document, tarnex::ui::IDocumentHost& host, QWidget* parent)
    : CDocFrame(document, host, true, parent), document_(document), sheet_(document, !host.Inches())
{
    setObjectName(QStringLiteral("libraryFrame"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    pages_ = new tarnex::ui::CPropertyPageHost(body);
    pages_->setObjectName(QStringLiteral("libraryPages"));
    layout->addWidget(pages_);

    sheet_.LoadPages();
    for (ProcPage kind : kWindowPages) {
        auto* widget = new CProcPrmPageWidget(kind, sheet_);
        widget->SetInteraction(&host.Interaction());
        // Only true is passed on, so clearing the flags in OnDocumentChanged cannot mark the
        // document as changed again.
        widget->ModifiedChanged = [this](bool modified) {
            if (modified)
                document_.Change(CProcPrmDocument::kChangeContents);
        };
        // widgets_ keeps a plain pointer to the page widget, while ownership lies in offTabs_ at
        // first and passes to the page host once the page has a tab.
        widgets_[kind] = widget;
        offTabs_[kind].reset(widget);
    }
    // Connected before RebuildPages, because the tabs are still empty here and SyncPages is what
    // fills them.
    sheet_.PagesChanged = [this] { SyncPages(); };
    sheet_.RebuildPages();
    SetView(body, nullptr, body);

    document_.BeforeSave = [this] { return StoreForSave(); };
    commands_.Add(
        kIdConvert, CString(u"&Convert..."), "document-save-as", [this] { ConvertFile(); },
        [this] { return !document_.Path().IsEmpty(); });
    SetSaveAs({CString(u"Parameter Library Files (*.lib)"), CString(u".lib"), {}, {}});
    UpdateFrameIcon();
}

// Both callbacks capture this frame; they are dropped first so that neither the document nor the
// sheet can call into it while it is being destroyed or after.
CProcPrmFrame::~CProcPrmFrame()
{
    document_.BeforeSave = {};
    sheet_.PagesChanged = {};
}

CProcPrmPageWidget* CProcPrmFrame::PageWidget(ProcPage page) const
{
    const auto it = widgets_.find(page);
    return it == widgets_.end() ? nullptr : it->second;
}

std::vector<ProcPage> CProcPrmFrame::ShownPages() const
{
    std::vector<ProcPage> shown;
    for (int i = 0; i < pages_->PageCount(); ++i)
        shown.push_back(static_cast<CProcPrmPageWidget*>(pages_->Page(i))->Kind());
    return shown;
}

bool CProcPrmFrame::SelectPage(ProcPage page)
{
    CProcPrmPageWidget* widget = PageWidget(page);
    return widget && pages_->SetActivePage(pages_->PageIndex(widget));
}

// Removes the tabs the sheet no longer wants, then adds the missing ones at their place in the
// sheet's order. Pages without a widget are left out of wanted, as the at() lookup below would
// throw for them.
void CProcPrmFrame::SyncPages()
{
    std::vector<ProcPage> wanted;
    for (ProcPage kind : sheet_.Pages())
        if (widgets_.count(kind))
            wanted.push_back(kind);
    const auto onTabs = [this](ProcPage kind) { return pages_->PageIndex(widgets_.at(kind)) >= 0; };
    // Runs from the last tab down, so that removing one does not shift those still to be looked
    // at.
    for (int i = pages_->PageCount() - 1; i >= 0; --i) {
        const ProcPage kind = static_cast<CProcPrmPageWidget*>(pages_->Page(i))->Kind();
        if (std::find(wanted.begin(), wanted.end(), kind) == wanted.end())
            offTabs_[kind] = pages_->RemovePage(i);
    }
    const auto putOnTabs = [&](ProcPage kind) {
        const auto at = std::find(wanted.begin(), wanted.end(), kind);
        // The index is the number of wanted pages before this one that already have a tab: with
        // Pierce, Cut and Notes wanted and Pierce and Notes shown, Cut gets index 1 and lands
        // between them.
        const int index = int(std::count_if(wanted.begin(), at, onTabs));
        pages_->InsertPage(index, offTabs_[kind].release());
        offTabs_.erase(kind);
    };
    // The page to keep current goes on first, so that no other page is activated on the way.
    const ProcPage active = sheet_.Active();
    if (pages_->PageCount() == 0 && widgets_.count(active))
        putOnTabs(active);
    for (ProcPage kind : wanted)
        if (!onTabs(kind))
            putOnTabs(kind);
    if (CProcPrmPageWidget* widget = PageWidget(active); widget && pages_->ActivePage() != widget)
        pages_->SetActivePage(pages_->PageIndex(widget));
}

std::vector<tarnex::ui::CFrameMenu> CProcPrmFrame::Menus() const { return {{CString(u"&Library"), {kIdConvert}}}; }

bool CProcPrmFrame::PrintTo(QPrinter& printer)
{
    // The printout is made from the record, so the pages are stored first; a refused value stops
    // the print and leaves printedPages_ as it was.
    if (!StoreForSave())
        return false;
    printedPages_ = PrintProcPrm(printer, document_.Record(), sheet_.IsMetric(), document_.Path());
    return printedPages_ > 0;
}

int CProcPrmFrame::PrintPageCount(QPrinter& printer)
{
    // The pages as they would print: a page that refuses its values is said when printing.
    if (!sheet_.StorePages().Passed())
        return 0;
    return ProcPrmPageCount(printer, document_.Record(), sheet_.IsMetric(), document_.Path());
}

void CProcPrmFrame::ConvertFile()
{
    CConvProcFileDlg dialog(document_.Path(), document_.Record().GetLibraryFamily(),
                            document_.Record().Config().GetLibraryFamily(), this);
    if (dialog.DoModal() != tarnex::ui::kIdOk)
        return;
    if (document_.Convert(dialog.NewFile(), dialog.NewLaserFamily()) != kStatusSuccess)
        return;
    // The pages take the record as stored, with what its new laser code shows.
    sheet_.LoadPages();
    // Widgets without a tab are rebuilt as well, since RebuildPages may bring them onto the tabs.
    for (const auto& [kind, widget] : widgets_)
        widget->Rebuild();
    sheet_.RebuildPages();
    UpdateFrameIcon();
}

// Reads the active page's controls, then stores the sheet's pages in the record. It gives false
// when the page refuses its input or when StorePages fails; in the second case the message is
// shown and the focus goes to the named control if the active page has it.
bool CProcPrmFrame::StoreForSave()
{
    if (auto* page = pages_->ActivePage(); page && !page->UpdateData(true))
        return false;
    const CPageCheck check = sheet_.StorePages();
    if (check.Passed())
        return true;
    Host().Interaction().ShowMessage(check.Message, MessageKind::warning);
    if (auto* page = static_cast<CProcPrmPageWidget*>(pages_->ActivePage()))
        if (QWidget* control = page->Control(check.Id))
            control->setFocus();
    return false;
}

void CProcPrmFrame::SetInchUnits(bool inches)
{
    // The current page is read first so that what was typed converts with it.
    if (auto* page = pages_->ActivePage())
        page->UpdateData(true);
    sheet_.SetMetric(!inches);
    if (auto* page = static_cast<CProcPrmPageWidget*>(pages_->ActivePage()))
        page->Refresh();
}

void CProcPrmFrame::OnDocumentChanged(const CDocChange& change)
{
    CDocFrame::OnDocumentChanged(change);
    if (change.What == CProcPrmDocument::kChangeModified && !document_.IsModified())
        for (const auto& [kind, widget] : widgets_)
            widget->SetModified(false);
    if (change.What == CProcPrmDocument::kChangePath)
        UpdateFrameIcon();
}

void CProcPrmFrame::UpdateFrameIcon() { setWindowIcon(tarnex::ui::Icon(document_.FrameIconName().ToUtf8())); }

bool OpenProcPrmWindow(tarnex::ui::IDocumentHost& host, const CConfigData& config, const CString& path)
{
    auto document = std::make_unique<CProcPrmDocument>(config, host.Interaction());
    if (document->Load(path) != kStatusSuccess)
        return false;
    // The reference is taken while the pointer is still held here; the document itself stays where
    // it is when its ownership goes to the host.
    CProcPrmDocument& doc = *document;
    auto* frame = new CProcPrmFrame(doc, host);
    host.AddDocument(std::move(document), frame);
    Last() = frame;
    return true;
}

// The window opened last, or null once that one is destroyed, even if earlier ones are still open;
// the QPointer clears itself.
CProcPrmFrame* LastProcPrmWindow() { return Last().data(); }

} // namespace tarnex::process::ui
