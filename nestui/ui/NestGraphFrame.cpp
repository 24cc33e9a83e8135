/*
 * Runs the layout window of a nest: a pane of layout figures or a cut-sequence pane above one
 * view, with mode_ deciding which pane shows and which buttons work. The handlers change the
 * model, the nest or clicks_ and then bring panes and drawing into line through SetMode,
 * ShowLayout or InvalidatePicture. SetMode also passes the mode to the view and its editor, so a
 * mode change has to go through it and not through mode_ alone. The animation runs on the frame's
 * own QTimer: OnStart starts it, and OnTick advances it and returns to sequencing once it has
 * ended. Controls are found by their object name "id<number>" inside one pane, because both panes
 * use some of the same numbers.
 */
#include "nestui/ui/NestGraphFrame.h"

#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestSequenceCheck.h"
#include "nest/NestSequencing.h"
#include "nestui/AutoSequence.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/NestFrame.h"
#include "nestui/ui/NestGraphView.h"
#include "nestui/ui/SequenceDialogs.h"
#include "platform/Commands.h"
#include "platform/StringTable.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/SortingListCtrl.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Colours.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace tarnex::nestui::ui {
namespace {
// "Resequence" and its question before the whole nest is sequenced again.
constexpr int kTextResequence = 414;
constexpr int kTextAskResequenceNest = 417;

// The animation's timer is the frame's.
class CFrameTimer : public tarnex::nestui::ISequenceTimer {
public:
    explicit CFrameTimer(QTimer& timer) : timer_(timer) {}
    // QTimer restarts a timer that is already running with the new period, so no Stop is needed
    // before a second Start.
    void Start(int periodMs) override { timer_.start(periodMs); }
    void Stop() override { timer_.stop(); }

private:
    // Borrowed: the timer is a child object of the frame and is deleted after the frame's own
    // members, so it outlives this hook.
    QTimer& timer_;
};
} // namespace

void CGraphWindowDialogs::EditParts(const std::vector<CString>& files)
{
    // The files are opened one after another in the order given; an empty list opens nothing.
    for (const CString& file : files)
        host_.OpenDocumentFile(file);
}

void CGraphWindowDialogs::CreateStructuredGroup(const std::vector<CGroupMember>& members)
{
    // An unset std::function tests false, so the command does nothing until an opener has been
    // stored.
    if (const GroupOpener& open = StructuredGroupOpener())
        open(host_, members);
}

CGraphWindowDialogs::GroupOpener& CGraphWindowDialogs::StructuredGroupOpener()
{
    // One opener for the whole program, made at the first call. It is returned by reference so
    // that the caller can assign to it, and windows already open see the new one too.
    static GroupOpener opener;
    return opener;
}

// The order of the body matters: the view's callbacks, then timer, hook and animation, then
// dialogs and clicks, then both panes. The first RefreshLayoutPane comes last because it writes
// into controls of both panes.
CNestGraphFrame::CNestGraphFrame(CNestGraphDoc& doc, CNestFrame& owner, tarnex::ui::IDocumentHost& host)
    : CGraphFrm(doc, host, new CNestGraphView(doc, owner.NestDocument(), model_)), doc_(doc), owner_(owner),
      model_(owner.NestDocument())
{
    SetShowCursorPosition(true);
    // The cast relies on GraphView() giving back the view that the base class was handed above.
    view_ = static_cast<CNestGraphView*>(GraphView());
    view_->SetInteraction(&host.Interaction());
    // An edit keeps the zoom and the selection: the extents, the pane and the owner's summary are
    // renewed, but the view is not fitted again as ShowLayout does.
    view_->OnLayoutChanged = [this] {
        UpdateExtents();
        RefreshLayoutPane();
        owner_.RefreshSummaryPage();
    };
    view_->OnShowLayout = [this] { ShowLayout(); };
    view_->OnSequenceClick = [this](double x, double y, bool shift) { OnSequenceClick(x, y, shift); };
    windowDialogs_ = std::make_unique<CGraphWindowDialogs>(host);
    view_->SetLayoutDialogs(*windowDialogs_);
    timer_ = new QTimer(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { OnTick(); });
    timerHook_ = std::make_unique<CFrameTimer>(*timer_);
    // The animation is given a reference to the hook, so the hook is made first; as the earlier
    // member it is also destroyed later.
    animation_ = std::make_unique<CSequenceAnimation>(*timerHook_);
    // A clicked part or cutoff asks its new number in "Change Cutting Sequence".
    sequenceDialogs_ = std::make_unique<CSequenceDialogs>(this);
    clicks_ = std::make_unique<CSequenceClicks>(owner.NestDocument(), *sequenceDialogs_);
    // The hit test is lent to clicks_ by way of the view's editor. It takes the same model
    // coordinates that OnSequenceClick passes on.
    clicks_->FindInstance = [this](double x, double y) -> const CPartInstance* {
        return view_->Editor().FindInstanceAt(x, y).Instance;
    };
    pane_ = new QWidget(this);
    pane_->setObjectName(QStringLiteral("id1383"));
    auto* grid = new QGridLayout(pane_);
    // Puts a caption in one cell and its value label in the next, named so that PaneControl finds
    // it: kCopies at row 2, column 0 gives the caption there and "id1447" at row 2, column 1.
    auto label = [&](int id, const QString& caption, int row, int column) {
        grid->addWidget(new QLabel(caption, pane_), row, column);
        auto* value = new QLabel(pane_);
        value->setObjectName(QStringLiteral("id%1").arg(id));
        value->setMinimumWidth(60);
        grid->addWidget(value, row, column + 1);
    };
    label(kSheet, QStringLiteral("Sheet:"), 0, 0);
    label(kUtilization, QStringLiteral("Utilization:"), 0, 2);
    label(kNumber, QStringLiteral("Layout #:"), 1, 0);
    label(kCount, QStringLiteral("of"), 1, 2);
    label(kCopies, QStringLiteral("Copies:"), 2, 0);
    label(kProcesses, QStringLiteral("Processes:"), 2, 2);
    parts_ = new tarnex::ui::CSortingListCtrl(pane_);
    parts_->setObjectName(QStringLiteral("id%1").arg(kParts));
    parts_->setHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Part Name"), QStringLiteral("Order #"), QStringLiteral("Quantity")});
    // The column type decides how rows compare when sorted: as integers 10 comes after 9, as text
    // it would come before it.
    parts_->SetColumnType(0, tarnex::ui::CSortingListCtrl::integer);
    parts_->SetColumnType(1, tarnex::ui::CSortingListCtrl::textNoCase);
    parts_->SetColumnType(2, tarnex::ui::CSortingListCtrl::textNoCase);
    parts_->SetColumnType(3, tarnex::ui::CSortingListCtrl::integer);
    parts_->setSelectionMode(QAbstractItemView::NoSelection);
    parts_->setRootIsDecorated(false);
    parts_->setMaximumHeight(140);
    grid->addWidget(parts_, 0, 4, 4, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [&](int id, const QString& text, void (CNestGraphFrame::*run)()) {
        auto* b = new QPushButton(text, pane_);
        b->setObjectName(QStringLiteral("id%1").arg(id));
        // run is copied into the handler because the parameter is gone by the time of a click. A
        // null run leaves the button without a handler.
        if (run)
            QObject::connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        buttons->addWidget(b);
        return b;
    };
    button(kPrevious, QStringLiteral("Previous"), &CNestGraphFrame::OnPrevious);
    button(kNext, QStringLiteral("Next"), &CNestGraphFrame::OnNext);
    button(kRedoCutoffs, QStringLiteral("Redo Cutoffs"), &CNestGraphFrame::OnRedoCutoffs);
    button(kSequencing, QStringLiteral("Sequencing"), &CNestGraphFrame::OnSequencing);
    auto* colours = new QCheckBox(QStringLiteral("Display process colors"), pane_);
    colours->setObjectName(QStringLiteral("id%1").arg(kProcessColours));
    // Set before the connect below, so that taking over the view's state does not fire toggled and
    // write the setting back.
    colours->setChecked(view_->ProcessColours());
    QObject::connect(colours, &QCheckBox::toggled, this, [this](bool on) {
        view_->SetProcessColours(on);
        // The settings may be absent; the choice then lasts only as long as this view.
        if (CLaserReg* s = owner_.NestDocument().Services().Settings)
            s->ViewProcessColors = on ? 1 : 0;
    });
    buttons->addWidget(colours);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 4);
    grid->setColumnStretch(4, 1);
    // Inserting the pane into the layout around the view also moves it from the frame to the
    // view's parent widget. Index 0 places it at the top.
    if (auto* body = qobject_cast<QVBoxLayout*>(view_->parentWidget()->layout()))
        body->insertWidget(0, pane_);
    // Needs pane_ to be in place already: the sequence pane goes in at index 1, just below it, and
    // takes its minimum size from pane_'s hint.
    BuildSequencePane();

    // Save and Save As are the nest's.
    doc_.Commands().Add(kIdFileSave, u"&Save\tCtrl+S", "document-save", [this] { owner_.SaveDocument(); });
    doc_.Commands().Add(kIdFileSaveAs, u"Save &As...", "document-save-as", [this] { owner_.SaveDocumentAs(); });
    doc_.SetTitle(model_.Title());
    UpdateExtents();
    RefreshLayoutPane();
}

CNestGraphFrame::~CNestGraphFrame() = default;

// Searches below the layout pane only. kSheet, kNumber, kNext and kPrevious exist in both panes,
// so a search from the frame could find the wrong one. An id that this pane lacks gives null.
QWidget* CNestGraphFrame::PaneControl(int id) const
{
    return pane_->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

void CNestGraphFrame::UpdateExtents()
{
    // The view's GetExtents answers from these document fields, so they must be set before the
    // view is fitted to the drawing.
    const CNestGraphModel::CExtents e = model_.Extents();
    doc_.MinX = e.MinX, doc_.MinY = e.MinY, doc_.MaxX = e.MaxX, doc_.MaxY = e.MaxY;
    doc_.Width = e.Width, doc_.Height = e.Height;
}

void CNestGraphFrame::ShowLayout()
{
    // Selection and any drag or placing belong to the layout being left, so they are dropped
    // before anything is drawn. The extents follow, because FitToDrawing works from them.
    view_->Editor().ClearSelection();
    view_->Editor().EndTransient();
    UpdateExtents();
    view_->OnInitialUpdate();
    view_->FitToDrawing();
    RefreshLayoutPane();
}

void CNestGraphFrame::RefreshLayoutPane()
{
    // Every text comes from this one snapshot of the model, so number, count and rows agree with
    // each other.
    const CNestGraphModel::CPane pane = model_.Pane();
    auto set = [this](int id, const CString& text) {
        if (auto* l = qobject_cast<QLabel*>(PaneControl(id)))
            l->setText(Q(text));
    };
    set(kSheet, pane.Sheet);
    set(kUtilization, pane.Utilization);
    set(kNumber, pane.Number);
    set(kCopies, pane.Copies);
    set(kCount, pane.Count);
    set(kProcesses, pane.Processes);
    PaneControl(kUtilization)->setToolTip(Q(pane.Tooltip));
    parts_->clear();
    for (const CNestGraphModel::CRow& row : pane.Rows) {
        // An item built with the list as parent adds itself to it and is owned by it; the clear()
        // above deletes those of the last refresh.
        auto* item = new QTreeWidgetItem(parts_, {Q(row.Number), Q(row.PartName), Q(row.Order), Q(row.Quantity)});
        item->setBackground(0, tarnex::ui::ToQColor(row.Colour));
    }
    // Stepping is off while animating or resequencing even if the model could step, since both
    // work on one particular layout. OnNext and OnPrevious test the same modes.
    const bool step = model_.CanStep() && (mode_ == kModeLayouts || mode_ == kModeSequencing);
    PaneControl(kNext)->setEnabled(step);
    PaneControl(kPrevious)->setEnabled(step);
    // Null until BuildSequencePane has run, and SequenceControl uses it without a test.
    if (sequencePane_) {
        SequenceControl(kNext)->setEnabled(step);
        SequenceControl(kPrevious)->setEnabled(step);
        // The two figures share one label here: number 2 and count 5 read "2 of 5".
        if (auto* l = qobject_cast<QLabel*>(SequenceControl(kNumber)))
            l->setText(Q(pane.Number) + QStringLiteral(" of ") + Q(pane.Count));
        if (auto* l = qobject_cast<QLabel*>(SequenceControl(kSheet)))
            l->setText(Q(pane.Sheet));
    }
}

QWidget* CNestGraphFrame::SequenceControl(int id) const
{
    // Can be called only after BuildSequencePane. As in PaneControl, the search stays inside its
    // own pane because of the shared numbers.
    return sequencePane_->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

void CNestGraphFrame::BuildSequencePane()
{
    sequencePane_ = new QWidget(this);
    sequencePane_->setObjectName(QStringLiteral("id%1").arg(kSequencePane));
    auto* grid = new QGridLayout(sequencePane_);
    // Gives the widget back so that it can be named inside the addWidget call.
    auto named = [](QWidget* w, int id) {
        w->setObjectName(QStringLiteral("id%1").arg(id));
        return w;
    };
    grid->addWidget(new QLabel(QStringLiteral("Sheet:"), sequencePane_), 0, 0);
    grid->addWidget(named(new QLabel(sequencePane_), kSheet), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Layout #:"), sequencePane_), 1, 0);
    grid->addWidget(named(new QLabel(sequencePane_), kNumber), 1, 1);
    auto* prompt = new QLabel(sequencePane_);
    named(prompt, kPrompt);
    grid->addWidget(prompt, 2, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    auto button = [&](int id, const QString& text, void (CNestGraphFrame::*run)()) {
        auto* b = new QPushButton(text, sequencePane_);
        named(b, id);
        QObject::connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        buttons->addWidget(b);
        return b;
    };
    button(kPrevious, QStringLiteral("Previous"), &CNestGraphFrame::OnPrevious);
    button(kNext, QStringLiteral("Next"), &CNestGraphFrame::OnNext);
    button(kPartList, QStringLiteral("Part List"), &CNestGraphFrame::OnPartList);
    button(kAutoSeq, QStringLiteral("Auto Seq."), &CNestGraphFrame::OnAutoSeq);
    button(kResequence, QTableText(kTextResequence), &CNestGraphFrame::OnResequence);
    button(kStart, QStringLiteral("Start"), &CNestGraphFrame::OnStart)
        ->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    button(kPause, QStringLiteral("Pause"), &CNestGraphFrame::OnPause)
        ->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-stop")));
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 6);
    auto* byFeature = new QRadioButton(QStringLiteral("by Feature"), sequencePane_);
    auto* byPart = new QRadioButton(QStringLiteral("by Part"), sequencePane_);
    named(byFeature, kByFeature);
    named(byPart, kByPart);
    // Radio buttons under one parent exclude each other by default, so no button group is needed.
    // They have no handler: SequenceOptions reads the choice when the mode is next set or an
    // animation starts.
    byFeature->setChecked(true);
    auto* animate = new QLabel(QStringLiteral("Animate:"), sequencePane_);
    animate->setObjectName(QStringLiteral("animateBy"));
    grid->addWidget(animate, 0, 2);
    grid->addWidget(byFeature, 0, 3);
    grid->addWidget(byPart, 1, 3);
    auto* rapid = new QCheckBox(QStringLiteral("Display rapid moves"), sequencePane_);
    named(rapid, kRapidMoves);
    rapid->setChecked(view_->RapidMoves());
    QObject::connect(rapid, &QCheckBox::toggled, this, [this](bool on) { view_->SetRapidMoves(on); });
    grid->addWidget(rapid, 2, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Fast"), sequencePane_), 0, 4);
    auto* speed = new QSlider(Qt::Horizontal, sequencePane_);
    named(speed, kSpeed);
    // A higher value is slower: 0 is the "Fast" end on the left, 9 the "Slow" end on the right,
    // and speed_ starts at 5.
    speed->setRange(0, 9);
    speed->setValue(speed_);
    speed->setMinimumWidth(120);
    speed->setMaximumWidth(240);
    // speed_ keeps the value for the next OnStart, while SetSpeed passes it to the animation at
    // once.
    QObject::connect(speed, &QSlider::valueChanged, this, [this](int v) {
        speed_ = v;
        animation_->SetSpeed(v);
    });
    grid->addWidget(speed, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Slow"), sequencePane_), 0, 6);
    grid->setColumnStretch(7, 1);
    if (auto* body = qobject_cast<QVBoxLayout*>(view_->parentWidget()->layout()))
        body->insertWidget(1, sequencePane_);
    // The two panes share one place: one shows at a time.
    sequencePane_->setMinimumSize(pane_->minimumSizeHint());
    // mode_ starts as kModeLayouts without a call of SetMode, so the pane has to be hidden here.
    sequencePane_->hide();
}

CSequenceOptions CNestGraphFrame::SequenceOptions() const
{
    const CLaserReg* s = owner_.NestDocument().Services().Settings;
    CSequenceOptions options;
    // Graphics types 1 and 2 count as shaded; any other type, or no settings at all, does not.
    options.Shaded = s && (s->GraphicsType == 1 || s->GraphicsType == 2);
    if (auto* byPart = qobject_cast<QRadioButton*>(SequenceControl(kByPart)))
        options.ByPart = byPart->isChecked();
    return options;
}

void CNestGraphFrame::SetMode(int mode)
{
    // Set first, because RefreshLayoutPane at the end reads it to enable Next and Previous.
    mode_ = mode;
    pane_->setVisible(mode == kModeLayouts);
    sequencePane_->setVisible(mode != kModeLayouts);
    // The view keeps only a pointer to the animation, which stays owned by this frame.
    view_->SetSequenceDisplay(mode, animation_.get(), SequenceOptions());
    // While animating, Auto Seq. and Resequence are off and Pause is on; Start stays on because it
    // then holds or continues the run. While resequencing, only Resequence of these four is on, as
    // the way back.
    SequenceControl(kAutoSeq)->setEnabled(mode == kModeSequencing);
    SequenceControl(kResequence)->setEnabled(mode == kModeSequencing || mode == kModeResequencing);
    SequenceControl(kStart)->setEnabled(mode != kModeResequencing);
    SequenceControl(kPause)->setEnabled(mode == kModeAnimating);
    // Shaded graphics animate whole parts and draw no rapid moves.
    const bool shaded = SequenceOptions().Shaded;
    // Hiding keeps the check marks, so SequenceOptions still reports the choice made earlier.
    for (const int id : {kByFeature, kByPart, kRapidMoves})
        SequenceControl(id)->setVisible(!shaded);
    if (auto* animate = sequencePane_->findChild<QLabel*>(QStringLiteral("animateBy")))
        animate->setVisible(!shaded);
    UpdateSequenceTexts();
    RefreshLayoutPane();
}

void CNestGraphFrame::UpdateSequenceTexts()
{
    // Prompt and button caption both come from clicks_, whose state can change with a click even
    // when the mode stays the same.
    if (auto* l = qobject_cast<QLabel*>(SequenceControl(kPrompt)))
        l->setText(Q(clicks_->Prompt()));
    if (auto* b = qobject_cast<QPushButton*>(SequenceControl(kResequence)))
        b->setText(Q(clicks_->ButtonText()));
}

void CNestGraphFrame::OnSequencing()
{
    view_->Editor().ClearSelection();
    CNest& nest = owner_.NestDocument().Nest();
    if (nest.LayoutList.IsEmpty() || !model_.CurrentLayout())
        return;
    // Any result other than -1 marks the nest as changed, and 0 also ends the command here; so 0
    // does both and leaves the mode as it was.
    const int sequenced = tarnex::nest::EnsureSequenced(nest);
    if (sequenced != -1)
        owner_.NestDocument().MarkNestChanged(0);
    if (sequenced == 0)
        return;
    SetMode(kModeSequencing);
}

void CNestGraphFrame::OnPartList()
{
    animation_->Stop();
    // The toggle ends the resequencing, so that clicks_ does not stay in it while the layouts are
    // shown. This mode is entered only with a current layout.
    if (mode_ == kModeResequencing)
        clicks_->ToggleResequence(*model_.CurrentLayout());
    SetMode(kModeLayouts);
}

void CNestGraphFrame::OnAutoSeq()
{
    CNestDocument& doc = owner_.NestDocument();
    CNestLayout* layout = model_.CurrentLayout();
    // The layout is tested first, so no question is asked when there is nothing to sequence.
    if (!layout || !Host().Interaction().AskYesNo(CString(std::string(StringTableText(kTextAskResequenceNest))), false))
        return;
    // The undo state has to be taken before ResequenceNest; taken later it would hold the new
    // order.
    layout->SaveUndoState();
    doc.SetModified(true);
    ResequenceNest(doc.Nest());
    doc.MarkNestChanged(0);
    view_->InvalidatePicture();
}

void CNestGraphFrame::OnResequence()
{
    if (CNestLayout* layout = model_.CurrentLayout()) {
        clicks_->ToggleResequence(*layout);
        // The mode is taken from clicks_ after the toggle, so one button both starts and ends
        // resequencing.
        SetMode(clicks_->Mode());
    }
}

void CNestGraphFrame::OnStart()
{
    // During an animation the Start button holds and continues it instead of beginning again.
    if (mode_ == kModeAnimating) {
        animation_->TogglePause();
        return;
    }
    CNestDocument& doc = owner_.NestDocument();
    const CNestLayout* layout = model_.CurrentLayout();
    if (!layout)
        return;
    const int sequenced = tarnex::nest::EnsureSequenced(doc.Nest());
    if (sequenced != -1)
        doc.MarkNestChanged(0);
    if (sequenced == 0)
        return;
    // The mode goes first so that the view already draws as in an animation: the picture then
    // holds only the sheet, and OnDrawOver adds the steps done so far.
    SetMode(kModeAnimating);
    animation_->Start(doc.Nest(), *layout, SequenceOptions(), speed_);
    view_->InvalidatePicture();
}

void CNestGraphFrame::StopAnimation()
{
    // Ends in sequencing mode whatever the mode was before, which is why RedrawSequence tests for
    // an animation before calling it.
    animation_->Stop();
    SetMode(kModeSequencing);
}

// Ends the animation altogether; holding it for a while is done by Start through TogglePause.
void CNestGraphFrame::OnPause() { StopAnimation(); }

void CNestGraphFrame::RedrawSequence()
{
    if (mode_ == kModeLayouts)
        return;
    if (mode_ == kModeAnimating)
        StopAnimation();
    view_->InvalidatePicture();
}

void CNestGraphFrame::OnTick()
{
    animation_->Tick();
    // A repaint is enough, without a new picture, because the steps are drawn over the picture.
    // Running is asked after the Tick, as that one may have been the last.
    view_->viewport()->update();
    if (!animation_->Running())
        StopAnimation();
}

void CNestGraphFrame::OnSequenceClick(double x, double y, bool shift)
{
    CNestLayout* layout = model_.CurrentLayout();
    if (!layout)
        return;
    const double scale = view_->Mapping().Scale();
    // The last value is 10 divided by the view's scale, so it shrinks as the view zooms in: a
    // scale of 20 gives 0.5, a scale of 100 gives 0.1. A scale that is not positive uses 0.1 and
    // avoids the division.
    const bool changed = clicks_->Click(*layout, x, y, shift, scale > 0 ? 10.0 / scale : 0.1);
    // A click can itself change the mode. SetMode renews the texts too, so they are updated
    // separately only when the mode stays.
    if (clicks_->Mode() != mode_)
        SetMode(clicks_->Mode());
    else
        UpdateSequenceTexts();
    if (changed)
        view_->InvalidatePicture();
}

void CNestGraphFrame::ShowProcesses()
{
    // Renews this one label and leaves the parts list alone, which RefreshLayoutPane would
    // rebuild.
    if (auto* l = qobject_cast<QLabel*>(PaneControl(kProcesses)))
        l->setText(Q(model_.ProcessesText()));
}

void CNestGraphFrame::OnNext()
{
    // The buttons are disabled in the other modes; this test also covers calls that do not come
    // from a button.
    if (mode_ != kModeLayouts && mode_ != kModeSequencing)
        return;
    model_.Next();
    ShowLayout();
}

void CNestGraphFrame::OnPrevious()
{
    if (mode_ != kModeLayouts && mode_ != kModeSequencing)
        return;
    model_.Previous();
    ShowLayout();
}

void CNestGraphFrame::OnRedoCutoffs()
{
    // The layout's cutoffs are made anew: the one selected is gone.
    view_->Editor().ClearSelection();
    // The picture is drawn again only when the model reports that it redid the cutoffs.
    if (model_.RedoCutoffs())
        view_->InvalidatePicture();
}

void CNestGraphFrame::closeEvent(QCloseEvent* event)
{
    if (owner_.NestDocument().IsRunning()) {
        Host().Interaction().ShowMessage(u"Stop the nest run first.", MessageKind::warning);
        // An ignored close event keeps the window open, and the base class never sees it.
        event->ignore();
        return;
    }
    CGraphFrm::closeEvent(event);
}

} // namespace tarnex::nestui::ui
