/*
 * Joins the editor's models to their page widgets and shows the pages that the editor lists. The
 * constructor builds the models, then the widgets, and parks the widgets in hidden_; SyncPages
 * moves the listed ones into the tab host and takes them back when the list changes. Changes
 * reported to the editor enable Apply. OnApply checks the open page, lets the editor apply and
 * then refills the widgets, and OnOK adds the closing. MakeConfigWindow ties the view to its frame
 * through callbacks.
 */
#include "config/ui/ConfigView.h"

#include "config/editor/CfgPrefsModel.h"
#include "config/editor/CommPost1Model.h"
#include "config/editor/CommPost2Model.h"
#include "config/editor/MachCfgController.h"
#include "config/editor/MachCfgModel.h"
#include "config/editor/PostingModels.h"
#include "config/editor/ProcParmCfgModel.h"
#include "config/editor/ReportOptsModel.h"
#include "config/editor/TimeStudyModels.h"
#include "config/ui/CfgPrefsPage.h"
#include "config/ui/CommPostPages.h"
#include "config/ui/GenFrame.h"
#include "config/ui/MachCfgPage.h"
#include "config/ui/PostingPages.h"
#include "config/ui/ProcParmCfgPage.h"
#include "config/ui/ReportOptsPage.h"
#include "config/ui/TimeStudyPages.h"
#include "platform/Interaction.h"
#include "platform/SharedTextIds.h"
#include "platform/StringTable.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/QtText.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::ui {

using config::ConfigPage;

namespace {

// The pages in a scrolled area: a window the document area cannot hold at the user's font shows
// its pages in part, with OK, Cancel and Apply below them in reach. It asks for what the pages
// need, not the few lines a scrolled area asks for by default (the window's first size).
class CPagesArea : public QScrollArea {
public:
    explicit CPagesArea(QWidget* parent) : QScrollArea(parent)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
    }
    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QScrollArea::sizeHint();
    }
};

} // namespace

CConfigView::CConfigView(CConfigData& config, IInteraction& interaction, bool inches, QWidget* parent)
    : QWidget(parent), interaction_(interaction),
      editor_(std::make_unique<config::CConfigEditorModel>(config, interaction, inches))
{
    setObjectName(QStringLiteral("configView"));
    auto* layout = new QVBoxLayout(this);
    pagesArea_ = new CPagesArea(this);
    host_ = new CPropertyPageHost(pagesArea_);
    host_->setObjectName(QStringLiteral("id%1").arg(kIdFrame));
    pagesArea_->setWidget(host_);
    layout->addWidget(pagesArea_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("id%1").arg(kIdOk));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("id%1").arg(kIdCancel));
    apply_ = new QPushButton(QStringLiteral("Apply"), this);
    apply_->setObjectName(QStringLiteral("id%1").arg(kIdApply));
    apply_->setEnabled(false);
    for (QPushButton* b : {ok, cancel, apply_})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    QObject::connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });

    editor_->ModifiedChanged = [this](bool modified) { apply_->setEnabled(modified); };
    editor_->Applied = [this] {
        if (ConfigChanged)
            ConfigChanged();
    };
    // Must run before SyncPages, which takes the page widgets out of hidden_. The rows are told
    // metric, the opposite of inches.
    AddModelPages(!inches);
    editor_->PagesSwapped = [this](const config::PageSwap&) { SyncPages(); };
    host_->ActivePageChanged = [this](int) { GrowToThePages(); };
    SyncPages();
    // As large as its largest page needs (a larger font makes them larger), at least the usual
    // size; the document area then keeps it inside.
    resize(sizeHint().expandedTo(QSize(760, 620)));
}

CConfigView::~CConfigView()
{
    // The pages show the models' members: they go first.
    delete host_;
    // Left to the QWidget base, the host would be deleted only after the members, so its pages
    // would outlive their models. The pages that are not in the host belong to hidden_ and go
    // next.
    host_ = nullptr;
    hidden_.clear();
}

// Works in three steps: the models, then the page widgets that take references to them, then the
// change reporting for each widget. At the end every widget is owned by hidden_, while widgets_
// keeps plain pointers for lookup.
void CConfigView::AddModelPages(bool metric)
{
    machine_ = std::make_unique<config::CMachCfgModel>(*editor_);
    sets_ = std::make_unique<config::CMachCfgController>(*editor_, *machine_);
    timeStudy_ = std::make_unique<config::CTimeStudyModel>(*editor_);
    fanucTimes_ = std::make_unique<config::CFanucTimesModel>(*editor_);
    rv70Times_ = std::make_unique<config::CRV70TimeStudyModel>(*editor_);
    commPost1_ = std::make_unique<config::CCommPost1Model>(*editor_);
    commPost2_ = std::make_unique<config::CCommPost2Model>(*editor_);
    prefs_ = std::make_unique<config::CCfgPrefsModel>(*editor_);
    report_ = std::make_unique<config::CReportOptsModel>(*editor_);
    procParm_ = std::make_unique<config::CProcParmCfgModel>(*editor_);
    rv10_ = std::make_unique<config::COlderPostModel>(*editor_, false);
    rv30_ = std::make_unique<config::COlderPostModel>(*editor_, true);
    rv20_ = std::make_unique<config::CPartialZPostModel>(*editor_, false);
    rv70_ = std::make_unique<config::CPartialZPostModel>(*editor_, true);
    simple1_ = std::make_unique<config::CSimplePost1Model>(*editor_);
    simple2_ = std::make_unique<config::CSimplePost2Model>(*editor_);
    fiber_ = std::make_unique<config::CKVFiberOptsModel>(*editor_);
    // OpticalProbe counts for every type, the ProbeAlignMacro of rv30_ only for types 2 and 4.
    // With OpticalProbe 0 and ProbeAlignMacro 1, type 2 gives true and type 1 gives false.
    editor_->ProbeAvailable = [this] {
        const int type = editor_->MachineType();
        return commPost2_->OpticalProbe != 0 || ((type == 2 || type == 4) && rv30_->ProbeAlignMacro != 0);
    };
    // Clears the settings in both models whatever the machine type is, so none stays set behind a
    // page that is not shown. Only members change here; no control is touched.
    editor_->MacroPositioningLost = [this] {
        commPost2_->EdgeDetectMacro = 0;
        commPost2_->Probe.ProbeAlignMacro = commPost2_->Probe.ProbeCalibration = 0;
        rv30_->ProbeAlignMacro = rv30_->ProbeCalibration = 0;
    };
    // The macro executor of the control the chosen type posts for.
    editor_->MacroExecutor = [this] {
        const int type = editor_->MachineType();
        return type == 2 || type == 4 ? rv30_->MacroExecutor : rv10_->MacroExecutor;
    };

    machinePage_ = new CMachCfg(*editor_, *machine_, *sets_);
    widgets_[ConfigPage::Machine] = machinePage_;
    widgets_[ConfigPage::TimeStudy] = new CTimeStudyPage(2511, *timeStudy_, metric);
    widgets_[ConfigPage::FanucTimes] = new CTimeStudyPage(2512, *fanucTimes_, metric);
    widgets_[ConfigPage::RV70TimeStudy] = new CTimeStudyPage(2539, *rv70Times_, metric);
    widgets_[ConfigPage::CommPost1] = new CCommPost1(*commPost1_, metric);
    auto* commPost2 = new CCommPost2(*commPost2_, *editor_, metric);
    widgets_[ConfigPage::CommPost2] = commPost2;
    // The fiber machine has no posting pages of its own for custom code: Machine Config opens it.
    machinePage_->OpenCustomCode = [this, commPost2] { return commPost2->OpenCustomCode(machinePage_); };
    widgets_[ConfigPage::Preferences] = new CCfgPrefs(*prefs_, metric);
    widgets_[ConfigPage::ReportOpts] = new CReportOpts(*report_, metric);
    widgets_[ConfigPage::PostRV10] =
        new COlderPost(2509, QStringLiteral("Posting Options RV-10"), *rv10_, *editor_, metric);
    widgets_[ConfigPage::PostRV30] =
        new COlderPost(2520, QStringLiteral("Posting Options RV-30"), *rv30_, *editor_, metric);
    widgets_[ConfigPage::PostRV20] = new CPartialZPost(2510, QStringLiteral("Posting Options RV-20"), *rv20_, metric);
    widgets_[ConfigPage::PostRV70] = new CPartialZPost(2538, QStringLiteral("Posting Options RV70"), *rv70_, metric);
    widgets_[ConfigPage::SimplePost1] = new CSimplePost1(*simple1_, *editor_);
    widgets_[ConfigPage::SimplePost2] = new CSimplePost2(*simple2_, metric);
    {
        auto* fiber = new CConfigRowsPage(2544, QStringLiteral("KV Fiber Options"), fiber_->Rows(), metric, 1);
        // The rapid speed stays in inches per minute in either display: its unit says so.
        fiber->AddUnitTexts({{3160, u"ipm"}});
        widgets_[ConfigPage::KVFiberOpts] = fiber;
    }
    processPage_ = new CProcParmCfg(*editor_, *procParm_);
    widgets_[ConfigPage::ProcParm] = processPage_;
    for (auto& [page, widget] : widgets_) {
        widget->SetInteraction(&interaction_);
        // A row page already uses ModifiedChanged for its own re-arming, so it is hooked through
        // Changed instead; setting ModifiedChanged on it would replace that handler. Machine and
        // ProcParm are kept out of the second branch; both were given the editor when they were
        // made.
        if (auto* rows = dynamic_cast<CConfigRowsPage*>(widget))
            rows->Changed = [this] { editor_->SetModified(true); };
        else if (page != ConfigPage::Machine && page != ConfigPage::ProcParm)
            widget->ModifiedChanged = [this, w = widget](bool modified) {
                if (!modified)
                    return;
                // The page's flag is cleared so that its next edit is reported as well; the
                // editor's own flag is the one that lasts until an apply.
                w->SetModified(false);
                editor_->SetModified(true);
            };
        hidden_[page].reset(widget);
    }
}

CPropertyPageBase* CConfigView::Widget(ConfigPage page) const
{
    const auto it = widgets_.find(page);
    return it == widgets_.end() ? nullptr : it->second;
}

// Rebuilds the tabs from the editor's list. Each page widget is owned either by the host or by
// hidden_, and this is where ownership passes between them, so a page keeps its widget and its
// controls while it is off the tabs.
void CConfigView::SyncPages()
{
    // The machine page stays first and current; the others follow the editor's list.
    if (host_->PageCount() == 0) {
        // Happens on the first call only, since the loop below never removes the page at index 0.
        host_->AddPage(hidden_[ConfigPage::Machine].release());
        hidden_.erase(ConfigPage::Machine);
    }
    while (host_->PageCount() > 1) {
        // Taking the last page each time leaves the indexes of the others as they are.
        std::unique_ptr<CPropertyPageBase> page = host_->RemovePage(host_->PageCount() - 1);
        // Finds the page's kind by its pointer and parks it under that kind. After the move the
        // pointer is null and matches no further widget, so the loop can run on.
        for (const auto& [kind, widget] : widgets_)
            if (widget == page.get())
                hidden_[kind] = std::move(page);
    }
    const int type = editor_->ShownType();
    for (ConfigPage page : editor_->Pages()) {
        if (page == ConfigPage::Machine)
            continue;
        auto it = hidden_.find(page);
        // Skips a listed page that has no widget, and a second listing of the same page, whose
        // entry was erased when it was added.
        if (it == hidden_.end() || !it->second)
            continue;
        host_->AddPage(it->second.release());
        hidden_.erase(it);
        host_->SetPageTitle(host_->PageCount() - 1, Q(config::PageTitle(page, type)));
    }
    GrowToThePages();
}

// Runs again after each change of the active page or of the page list. The timer is bound to the
// view, so a call still waiting when the view is destroyed is dropped.
void CConfigView::GrowToThePages()
{
    // Once the pages are laid out, when their needs are known: the window grows to them as far as
    // the document area allows; beyond that they scroll.
    QTimer::singleShot(0, this, [this] {
        // The parent is the sub-window only once the view has been set into its frame. Without
        // one, or when it is maximized or outside a document area, the size is left alone.
        auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!window || window->isMaximized() || !window->mdiArea())
            return;
        // What the pages need beyond what their scrolled area shows.
        const QSize need = host_->sizeHint().expandedTo(host_->minimumSizeHint());
        const QSize shown = pagesArea_->viewport()->size();
        // If the pages need 900 x 700 and 760 x 650 is shown, 140 x 50 is missing. A window of 800
        // x 720 then wants 940 x 770, and a document area of 920 x 760 holds it to that size. Room
        // to spare counts as zero, so it does not shrink the window.
        const QSize more(std::max(0, need.width() - shown.width()), std::max(0, need.height() - shown.height()));
        const QRect area = window->mdiArea()->viewport()->rect();
        const QSize room = (window->size() + more).boundedTo(area.size());
        if (room == window->size())
            return;
        // Moves the window left or up just enough to keep its far edges inside. QRect::right() is
        // the last column, hence the 1: in an area 920 wide starting at 0, a window 900 wide at x
        // 50 moves to 919 + 1 - 900 = 20.
        const QPoint at(std::min(window->x(), area.right() + 1 - room.width()),
                        std::min(window->y(), area.bottom() + 1 - room.height()));
        window->setGeometry(QRect(at, room));
    });
}

void CConfigView::ReloadPageWidgets()
{
    // Covers the pages off the tabs too, so they do not keep old values in their controls.
    for (const auto& [page, widget] : widgets_) {
        widget->UpdateData(false);
        widget->UpdateControls();
    }
}

std::vector<QString> CConfigView::Titles() const
{
    std::vector<QString> titles;
    for (int i = 0; i < host_->PageCount(); ++i)
        titles.push_back(host_->PageTitle(i));
    return titles;
}

// False means that the open page refused to be left or that the editor did not apply; the widgets
// are then not reloaded, and OnOK keeps the window open.
bool CConfigView::OnApply()
{
    CPropertyPageBase* page = host_->ActivePage();
    // The open page has not been left yet, so its controls are checked here, before the editor
    // applies its working copy.
    if (page && !page->OnKillActive())
        return false;
    if (!editor_->ApplyAll())
        return false;
    ReloadPageWidgets();
    return true;
}

bool CConfigView::OnOK()
{
    if (!OnApply())
        return false;
    closing_ = true;
    if (CloseWindow)
        CloseWindow();
    return true;
}

bool CConfigView::OnCancel()
{
    if (editor_->IsModified() &&
        !interaction_.AskYesNo(CString(std::string(StringTableText(kAskCancelUnsavedChanges))), false))
        return false;
    // Set before CloseWindow, because closing makes the frame ask HasUnsavedChanges. The editor is
    // still modified at this point, and without the flag the user would be asked a second time.
    closing_ = true;
    if (CloseWindow)
        CloseWindow();
    return true;
}

bool CConfigView::HasUnsavedChanges() const { return !closing_ && editor_->IsModified(); }

// The frame is returned without being shown, and it deletes itself when closed, so a caller must
// not keep a plain pointer beyond that.
CGenFrm* MakeConfigWindow(CConfigData& config, IInteraction& interaction, bool inches, std::function<void()> changed,
                          ProcParmHooks hooks)
{
    auto* frame = new CGenFrm;
    frame->setObjectName(QStringLiteral("configFrame"));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    auto* view = new CConfigView(config, interaction, inches, frame);
    view->ConfigChanged = std::move(changed);
    view->ProcessPage().Hooks = std::move(hooks);
    frame->setWidget(view);
    frame->setWindowTitle(QStringLiteral("Configuration"));
    frame->SetInteraction(&interaction);
    // The view is a child of the frame, so the frame can hold it by plain pointer.
    frame->HasUnsavedChanges = [view] { return view->HasUnsavedChanges(); };
    // The guarded pointer turns null once the frame is destroyed, and a later CloseWindow then
    // does nothing.
    QPointer<CGenFrm> guarded(frame);
    view->CloseWindow = [guarded] {
        if (guarded)
            guarded->close();
    };
    return frame;
}

} // namespace tarnex::ui
