/*
 * Runs the main window of one nest: it builds the tab pages and the command buttons, starts the
 * nest run and keeps a single layout window beside itself. Which pages exist depends on the kind
 * of nest, so code that touches a page checks its pointer or the kind first; the cut-sequence page
 * is there for both. Edits come back through OnDocumentChanged, which refreshes the affected page
 * and then the buttons. The layout window is held by a QPointer, because it can close on its own,
 * and is tested before use. While a run is on, neither a second run nor closing is let through.
 */
#include "nestui/ui/NestFrame.h"

#include "nestui/ui/GridPartListPage.h"

#include "nest/ui/BestSheetDlg.h"

#include "nest/Nest.h"
#include "nest/run/NestRun.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/CutSequencePage.h"
#include "nestui/ui/NestGraphFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "nestui/ui/NestLayoutPage.h"
#include "nestui/ui/NestOutput.h"
#include "nestui/ui/NestSummaryPage.h"
#include "nestui/ui/PartListPage.h"
#include "nestui/ui/RunInteraction.h"
#include "nestui/ui/SheetListPage.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/WaitDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {
// "No valid nest was found"
constexpr int kNoValidNest = 201;
const char16_t* const kStopRunFirst = u"Stop the nest run first.";

QString FilterOf(const CString& mfc)
{
    // "Nest Files (*.nst) |*.nst||": the description before the first bar.
    const QString text = QString::fromStdU16String(mfc.Str());
    // The trim drops the blank before the bar, so the sample gives "Nest Files (*.nst)". A text
    // without a bar is taken whole.
    return text.section(QLatin1Char('|'), 0, 0).trimmed();
}
} // namespace

CNestFrame::CNestFrame(CNestDocument& document, tarnex::ui::IDocumentHost& host, QWidget* parent)
    : CDocFrame(document, host, true, parent), doc_(document)
{
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new tarnex::ui::CPropertyPageHost(body);
    std::vector<tarnex::ui::CPropertyPageBase*> pages;
    // The cut-sequence page is the grid nest's own for a grid nest.
    sequencePage_ = MakeCutSequencePage(doc_, host.Inches(), pages_);
    // The hooks look at graph_ when they are called, not now: the layout window does not exist yet
    // and may come and go many times.
    sequencePage_->Model().Hooks.RedrawSequence = [this] {
        if (graph_)
            graph_->RedrawSequence();
    };
    sequencePage_->Model().Hooks.RedrawDivisions = [this] {
        if (graph_)
            graph_->View().InvalidatePicture();
    };
    if (doc_.IsGridNest()) {
        gridPartPage_ = new CGridPartListPage(doc_, host, pages_);
        // A preprocessed first part sets the sheet size the sequence page shows.
        gridPartPage_->SheetSizeChanged = [this] { RefreshSequencePage(); };
        pages = {gridPartPage_, sequencePage_};
    } else {
        partPage_ = new CPartListPage(doc_, host, pages_);
        sheetPage_ = new CSheetListPage(doc_, host, pages_);
        layoutPage_ = new CNestLayoutPage(doc_, host.Inches(), pages_);
        summaryPage_ = new CNestSummaryPage(doc_, pages_);
        // The order has to follow kPartPage to kSummaryPage, 0 to 4. In a grid nest those numbers
        // do not apply: its sequence page is at index 1.
        pages = {partPage_, sheetPage_, layoutPage_, sequencePage_, summaryPage_};
    }
    for (tarnex::ui::CPropertyPageBase* page : pages) {
        page->SetInteraction(&host.Interaction());
        pages_->AddPage(page);
    }
    layout->addWidget(pages_, 1);
    // A page shown first at a larger font may need more room than the window was opened with:
    // the window grows to what the page needs, as far as the window area allows.
    pages_->ActivePageChanged = [this](int) {
        // Once the page is laid out, when its needs are known.
        QTimer::singleShot(0, this, [this] {
            // Takes the larger value in each direction, then caps it at the window area. A 760 x
            // 560 window whose page needs 900 x 500 in an area of 850 x 700 becomes 850 x 560.
            QSize room = size().expandedTo(minimumSizeHint());
            if (QMdiArea* area = mdiArea())
                room = room.boundedTo(area->viewport()->size());
            if (room != size() && !isMaximized())
                resize(room);
        });
    };
    commandPane_ = new QWidget(body);
    commandPane_->setObjectName(QStringLiteral("id1395"));
    auto* buttons = new QHBoxLayout(commandPane_);
    for (const auto& [id, text] : {std::pair{kCreateNest, "Create Nest"}, std::pair{kViewNest, "View Nest"},
                                   std::pair{kViewReport, "View Report"}, std::pair{kCreateNc, "Create NC"}}) {
        auto* button = new QPushButton(QString::fromUtf8(text), commandPane_);
        // Button() finds the buttons by this name, so the connections below work only once the
        // buttons are made and named.
        button->setObjectName(QStringLiteral("id%1").arg(id));
        buttons->addWidget(button);
    }
    layout->addWidget(commandPane_);
    QObject::connect(Button(kCreateNest), &QPushButton::clicked, this, [this] { OnCreateNest(); });
    QObject::connect(Button(kViewNest), &QPushButton::clicked, this, [this] { OpenGraphWindow(); });
    // Settings and Config are dereferenced here, so the document's services must hold both before
    // a frame is made.
    output_ = std::make_unique<CNestOutput>(*this, *doc_.Services().Settings, *doc_.Services().Config);
    QObject::connect(Button(kViewReport), &QPushButton::clicked, this, [this] { output_->ViewReport(); });
    QObject::connect(Button(kCreateNc), &QPushButton::clicked, this, [this] { output_->CreateNc(); });
    commands_.Add(CNestOutput::kIdZipFile, u"Zip File...", "package-x-generic", [this] { output_->Zip(); });
    SetView(pages_, nullptr, body);

    tarnex::ui::CSaveAsSpec spec;
    spec.Filter = CString(FilterOf(doc_.SaveAsFilter()).toStdU16String());
    spec.Extension = doc_.Extension();
    spec.Folder = [this] { return doc_.SaveAsFolder(); };
    spec.StoreFolder = [this](const CString& folder) { doc_.StoreSaveAsFolder(folder); };
    SetSaveAs(std::move(spec));
    // Makes the save ask the current page first, so that a value still in its controls is taken or
    // refused.
    doc_.BeforeSave = [this] { return ValidateCurrentPage(); };
    UpdateButtons();
}

// The hook captures this frame, while the document is only referenced and may live longer; left in
// place, it would call into a destroyed frame.
CNestFrame::~CNestFrame() { doc_.BeforeSave = {}; }

std::vector<tarnex::ui::CFrameMenu> CNestFrame::Menus() const { return {{u"&Nest", {CNestOutput::kIdZipFile}}}; }

QPushButton* CNestFrame::Button(int id) const
{
    return commandPane_->findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
}

bool CNestFrame::ValidateCurrentPage()
{
    tarnex::ui::CPropertyPageBase* page = pages_->ActivePage();
    // Having no active page counts as valid.
    return !page || page->OnKillActive();
}

void CNestFrame::RefreshSummaryPage()
{
    if (summaryPage_)
        summaryPage_->Refresh();
}

void CNestFrame::RefreshSequencePage() { sequencePage_->Refresh(); }

void CNestFrame::UpdateButtons()
{
    Button(kCreateNest)->setEnabled(!doc_.IsRunning());
    Button(kViewNest)->setEnabled(doc_.Nest().NestValid != 0);
    const CNest& nest = doc_.Nest();
    // The report needs a valid nest, valid NC output and a report that is not empty; Create NC
    // asks for the valid nest alone, but not during a run.
    Button(kViewReport)->setEnabled(nest.NestValid && nest.CNCValid && !nest.Report.IsEmpty());
    Button(kCreateNc)->setEnabled(nest.NestValid && !doc_.IsRunning());
}

void CNestFrame::OnDocumentChanged(const CDocChange& change)
{
    // The base class handles the change first; the buttons are updated at the end for every kind
    // of change, including those the switch passes over.
    CDocFrame::OnDocumentChanged(change);
    switch (change.What) {
    case CNestDocument::kChangePartAdded:
        if (partPage_)
            partPage_->AppendRow(change.Item);
        break;
    case CNestDocument::kChangeMaterial:
        if (sheetPage_)
            sheetPage_->FillMaterials();
        RefreshSequencePage();
        break;
    case CNestDocument::kChangeResult:
        // A changed result leaves the layout window showing old layouts, so it is closed rather
        // than redrawn.
        CloseGraphWindow();
        RefreshSummaryPage();
        break;
    case CNestDocument::kChangeNest:
        if (graph_)
            graph_->ShowProcesses();
        break;
    default:
        break;
    }
    UpdateButtons();
}

// Goes through fixed stages: check the page, mark the old result invalid, open the layout window,
// run, then report. NestValid is cleared before the run, so a value other than 0 afterwards comes
// from this run.
void CNestFrame::OnCreateNest()
{
    if (doc_.IsRunning()) {
        Host().Interaction().ShowMessage(kStopRunFirst, MessageKind::warning);
        return;
    }
    // Comes before anything is changed, so a refused value leaves the previous result as it was.
    if (!ValidateCurrentPage())
        return;
    CNest& nest = doc_.Nest();
    doc_.SaveParametersAsDefaults();
    nest.NestValid = 0;
    RefreshSummaryPage();
    // Held by a QPointer, which turns null if the window is destroyed meanwhile; that is why graph
    // is tested again after the run.
    QPointer<CNestGraphFrame> graph = OpenGraphWindow();
    // The run makes new layouts: the cut-sequence display and its animation leave the old ones.
    if (graph && graph->Mode() != CNestGraphFrame::kModeLayouts)
        graph->OnPartList();
    CNestGraphView* view = graph ? &graph->View() : nullptr;
    doc_.SetModified(true);
    // Cleared before the wait window gets its address, or a stop from an earlier run would end
    // this one at once.
    nest.CancelRequested = 0;
    int result = 0;
    {
        // The inner block ends the wait window before the messages and the sheet results below
        // appear.
        tarnex::ui::CWaitDialog wait(&nest.CancelRequested, nest.SilentRun == 0, window());
        CRunInteraction run(Host().Interaction(), wait);
        // Marks the run for the whole document: during it OnCreateNest and RefusesToClose turn the
        // user away.
        doc_.SetRunning(true);
        result = nest.RunNesting(view, &run);
        doc_.SetRunning(false);
        if (graph) {
            // Leaves live drawing and goes to the first layout, so the window shows the finished
            // result and not the last state drawn during the run.
            graph->View().EndLive();
            graph->Model().SetCurrentIndex(0);
            graph->ShowLayout();
        }
        // A run with a result other than 0, or of a grid nest, closes the wait window at once;
        // otherwise it stays until the user closes it.
        if (result != 0 || nest.GridNest) {
            wait.Close();
        } else {
            // Its Close after the run shares the stop's flag: closing is no stop.
            const int stopped = nest.CancelRequested;
            wait.WaitForClose();
            nest.CancelRequested = stopped;
        }
    }
    if (result == tarnex::nest::kRunRefusedBusy)
        return;
    nest.CollectUsedProcesses();
    RefreshSummaryPage();
    UpdateButtons();
    if (graph)
        graph->RefreshLayoutPane();
    if (!nest.NestValid) {
        CloseGraphWindow();
        // The message says why: which parts were left out, how many and for what.
        const CString leftOut = nest.LeftOutText();
        // The reasons follow after a blank line when there are some; otherwise the plain status
        // text stands alone.
        Host().Interaction().ShowMessage(leftOut.IsEmpty() ? StatusText(kNoValidNest)
                                                           : StatusText(kNoValidNest) + CString(u"\n\n") + leftOut,
                                         MessageKind::error);
        return;
    }
    Host().ShowStatus(nest.RunEndLine());
    // Automatic sheet selection shows the sizes it tried and the one it kept.
    if (!nest.SheetTrialResults.IsEmpty() && nest.SilentRun == 0) {
        tarnex::nest::ui::CBestSheetDlg results(nest.SheetTrialResults, nest.SheetTrialChosen, window());
        results.DoModal();
    }
}

bool CNestFrame::HandleTabKeys(const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return false;
    if (key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier))
        return pages_->NextPage(false), true;
    // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with Shift is accepted as well.
    // Both go to the previous page.
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier)))
        return pages_->NextPage(true), true;
    return false;
}

void CNestFrame::SetInchUnits(bool inches)
{
    sequencePage_->SetInches(inches);
    // A grid nest has no layout or sheet page, so it must return before the two calls at the end.
    if (gridPartPage_) {
        gridPartPage_->Repaint(inches);
        return;
    }
    layoutPage_->SetInches(inches);
    sheetPage_->SetInches(inches);
}

CNestGraphFrame* CNestFrame::OpenGraphWindow()
{
    if (graph_) {
        if (graph_->isMinimized())
            graph_->showNormal();
        graph_->raise();
        return graph_;
    }
    auto document = std::make_unique<CNestGraphDoc>();
    // Taken before the move below empties the pointer; the host owns the document from then on.
    CNestGraphDoc& doc = *document;
    auto* frame = new CNestGraphFrame(doc, *this, Host());
    Host().AddDocument(std::move(document), frame);
    graph_ = frame;
    frame->ShowLayout();
    return frame;
}

CNestGraphFrame* CNestFrame::GraphWindow() const { return graph_.data(); }

void CNestFrame::CloseGraphWindow()
{
    if (graph_)
        graph_->CloseWithoutAsking();
    // Cleared at once, so the next OpenGraphWindow makes a new window instead of raising one that
    // is on its way out.
    graph_ = nullptr;
}

bool CNestFrame::RefusesToClose()
{
    if (!doc_.IsRunning())
        return false;
    Host().Interaction().ShowMessage(kStopRunFirst, MessageKind::warning);
    return true;
}

void CNestFrame::closeEvent(QCloseEvent* event)
{
    // A window manager's close does not honour the disabled windows of a run.
    if (RefusesToClose()) {
        event->ignore();
        return;
    }
    CDocFrame::closeEvent(event);
    // The base class may still turn the close down, and then the layout window has to stay open
    // with its nest.
    if (event->isAccepted())
        CloseGraphWindow();
}

} // namespace tarnex::nestui::ui
