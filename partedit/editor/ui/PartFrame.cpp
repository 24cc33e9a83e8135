/*
 * Runs the part window: it builds the toolbar, the strip of setup panes and the editor around one
 * part view, and routes commands, pane buttons and timer ticks between them. Values move in two
 * directions: a pull takes what a pane holds into the model and may be refused, and a push writes
 * the model back to the pane. Editor commands, saving and closing pull first and stop when the
 * pull is refused. Mode and display unit are kept in modes_, which steers the window through its
 * IEditModeHost methods. The animation state sits in stepper_, driven by timer_, and the view is
 * told the step count after each change.
 */
#include "partedit/editor/ui/PartFrame.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/MarkerPanes.h"
#include "partedit/editor/PartPrintLayout.h"
#include "partedit/editor/SelectionMethods.h"
#include "partedit/editor/ui/PaneWidget.h"
#include "partedit/editor/PartDocument.h"
#include "partedit/editor/PartEditCommands.h"
#include "partedit/editor/PartEditController.h"
#include "partedit/editor/ui/PartEditDialogs.h"
#include "partedit/editor/ui/PartOutsideServices.h"
#include "partedit/editor/ui/PartView.h"
#include "platform/Interaction.h"
#include "platform/StringTable.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/Icons.h"
#include "platform/ui/QtText.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace tarnex::partedit {

namespace {

// The buttons and commands of the panes that the window carries out itself.
const std::set<int>& OwnPaneCommands()
{
    // Each of these ids has its own case in OnPaneButton. CommandAvailable counts them as
    // available without asking the editor, so an id added here without a case there would show an
    // enabled button that falls through to the editor.
    static const std::set<int> ids = {CSequencePane::kAnimate, CAnimatePane::kPlay, CAnimatePane::kPause,
                                      CAnimatePane::kStop};
    return ids;
}

// The toolbar picture of a mode command.
std::string ModeIcon(int command)
{
    switch (command) {
    case kIdModeGeneral:
        return "tarnex-mode-general";
    case kIdModeProcess:
        return "tarnex-mode-process";
    case kIdModeSequence:
        return "tarnex-mode-sequence";
    case kIdModeLeadIn:
        return "tarnex-mode-lead-in";
    case kIdModeText:
        return "tarnex-mode-text";
    case kIdModeCornerRadius:
        return "tarnex-mode-corner-radius";
    case kIdModeCornerLoop:
        return "tarnex-mode-corner-loop";
    case kIdModeOptionalGas:
        return "tarnex-mode-optional-gas";
    case kIdModeOptionalStandoff:
        return "tarnex-mode-optional-standoff";
    case kIdModeExactStop:
        return "tarnex-mode-exact-stop";
    case kIdModeDwell:
        return "tarnex-mode-dwell";
    case kIdModeRampedStart:
        return "tarnex-mode-ramped-start";
    case kIdModeCornerRamp:
        return "tarnex-mode-corner-ramp";
    case kIdModeFeedrate:
        return "tarnex-mode-feedrate";
    case kIdModeOffset:
        return "tarnex-mode-offset";
    case kIdMore:
        return "tarnex-mode-more";
    default:
        // A command without a picture gets an empty icon name.
        return {};
    }
}

} // namespace

// What the editor reaches of the window: its mode, panes, view and document.
class CFrameEditorView final : public IEditorView {
public:
    // Holds references only. The frame owns this object, and the document has to outlive the
    // frame.
    CFrameEditorView(CPartFrame& frame, CPartView& view, CPartDocument& document, std::function<bool()> inch)
        : frame_(frame), view_(view), document_(document), inch_(std::move(inch))
    {}
    int Mode() const override { return frame_.Mode(); }
    bool PullPane() override { return frame_.PullCurrentPane(); }
    CSetupPane* Pane(int mode) const override { return frame_.PaneOfMode(mode); }
    void RefreshPane() override
    {
        if (CPaneWidget* widget = frame_.CurrentPane())
            widget->Refresh();
    }
    bool Inch() const override { return inch_(); }
    double Scale() const override { return view_.Mapping().Scale(); }
    void Invalidate(const CFloatBox& box) override { view_.InvalidateBox(box); }
    void InvalidateAll() override { view_.InvalidatePicture(); }
    void InvalidateMarker(double x, double y) override
    {
        // Clearing the id makes a second call harmless: it finds no marker to remove and just
        // repaints the point.
        if (marker_) {
            view_.RemoveOverlay(marker_);
            marker_ = 0;
        }
        // A box without size: for x 2.5 and y 1 both corners are (2.5, 1). How much around the
        // point is repainted is up to InvalidateBox.
        CFloatBox box;
        box.MinX = box.MaxX = float(x);
        box.MinY = box.MaxY = float(y);
        view_.InvalidateBox(box);
    }
    void DrawMarkerNow(double x, double y, uint32_t colour) override
    {
        // One id is kept, so the old marker has to go before a new one is shown; otherwise its id
        // would be overwritten and nothing here could remove it.
        if (marker_)
            view_.RemoveOverlay(marker_);
        marker_ = view_.ShowPointMarker(x, y, colour);
        // repaint() paints at once, where update() would wait for the event loop. The marker
        // therefore shows even if the caller keeps working or opens a dialog next.
        view_.viewport()->repaint();
    }
    void UpdateExtents() override { document_.UpdateExtents(); }
    void MarkModified() override { frame_.MarkModified(); }
    void ViewCenter(double& x, double& y) const override
    {
        view_.ScreenToModel(view_.viewport()->rect().center(), x, y);
    }

private:
    CPartFrame& frame_;
    CPartView& view_;
    CPartDocument& document_;
    std::function<bool()> inch_;
    // The overlay id of the marker now shown; 0 means none.
    int marker_ = 0;
};

// The view is created inside the call to the base class, so view_ is fetched back through
// GraphView(). The static_cast holds because the object passed in is a CPartView.
CPartFrame::CPartFrame(CPartDocument& document, ui::IDocumentHost& host, const CConfigData& config, CLaserReg& settings,
                       QWidget* parent)
    : ui::CGraphFrm(document, host, new CPartView(document, config, settings), true, parent), document_(document),
      config_(config), settings_(settings), view_(static_cast<CPartView*>(GraphView())), modes_(*this, host.Inches()),
      noEdit_(std::make_unique<CNoPartEditCommands>()), stepper_(*this)
{
    SetShowCursorPosition(true);
    setObjectName(QStringLiteral("partFrame"));
    // edit_ is declared before noEdit_ and so cannot be set from it in the initialiser list. From
    // here on it is not null, because SetEditCommands replaces null with noEdit_; the other
    // methods call through it without a test.
    edit_ = noEdit_.get();
    view_->SetInteraction(&host.Interaction());
    view_->SetEditCommands(edit_);
    view_->Edited = [this] { MarkModified(); };
    // Asked at the time of use, so it follows mode changes. A mode without a pane gives method 0.
    view_->SelectionMethod = [this] {
        const CSetupPane* pane = PaneOfMode(Mode());
        return pane ? pane->SelectionMethod() : 0;
    };
    // A negative method means the command selects nothing in this mode. The pull comes before the
    // change because the push afterwards rewrites the whole pane, and typed values not yet taken
    // would be lost. A refused pull leaves the method as it was.
    view_->SelectCommand = [this](int command) {
        CPaneWidget* widget = CurrentPane();
        const int method = MethodOfSelectCommand(Mode(), command);
        if (!widget || method < 0 || !widget->Pull())
            return;
        widget->Model().SetSelectionMethod(method);
        widget->Push();
    };

    timer_.setObjectName(QStringLiteral("animationTimer"));
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { AnimationTick(); });

    // The context must be complete before BuildPanes, which creates the panes from it. Its
    // callbacks ask the window at each call, so they see the current unit and the current editor.
    context_.Part = &document_.Part();
    context_.Config = &config_;
    context_.Settings = &settings_;
    context_.Inch = [this] { return modes_.InchUnits(); };
    context_.MarkModified = [this] { MarkModified(); };
    context_.CommandAvailable = [this](int id) { return CommandAvailable(id); };

    // A refused pane value is reported to the document as false. Both save hooks capture this
    // window, which is why the destructor clears them.
    document_.BeforeSave = [this] { return PullCurrentPane(); };
    document_.AfterSave = [this] {
        if (auto* servo = dynamic_cast<CServoPane*>(PaneOfMode(kModeServoHold)))
            settings_.PartM38PValue = servo->PValue();
    };

    // The order matters. The toolbar looks its buttons up among the commands, so these are added
    // first, and the pane strip is inserted at the place below the toolbar, so the toolbar has to
    // be in the layout already.
    AddModeCommands();
    AddOutsideCommands();
    BuildToolBar();
    BuildPanes();
    auto inch = [this] { return modes_.InchUnits(); };
    editView_ = std::make_unique<CFrameEditorView>(*this, *view_, document_, inch);
    auto dialogs = std::make_unique<CWindowedPartEditDialogs>(*this, config_, settings_, inch);
    dialogs->ModelBoxOnScreen = [this](double minX, double minY, double maxX, double maxY) {
        // The two corners can arrive in either vertical order, so the rectangle is normalised,
        // then rounded outwards to whole pixels. Corners (10.4, 80.6) and (50.2, 20.3) give the
        // top left (10, 20) with width 41 and height 61. The top left alone is moved to screen
        // coordinates; the size stays the same.
        const QPointF a = view_->ToDevice(view_->Mapping().ToLogical(minX, minY));
        const QPointF b = view_->ToDevice(view_->Mapping().ToLogical(maxX, maxY));
        const QRect local = QRectF(a, b).normalized().toAlignedRect();
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    };
    // The hook belongs to the windowed class, so it is set before the pointer goes into dialogs_,
    // which knows only the interface.
    dialogs_ = std::move(dialogs);
    // Comes after editView_ and dialogs_ because it is handed references to both. It is also
    // declared after them, so it is destroyed first.
    controller_ = std::make_unique<CPartEditController>(document_.Part(), config_, settings_, *editView_, *dialogs_,
                                                        host.Interaction());
    // Until this line the panes worked with noEdit_. The call also refreshes the current pane, so
    // its buttons show what the real editor offers.
    SetEditCommands(controller_.get());
    SetSaveAs({CString(u"Parts (*.prt)"), CString(u".prt"), {}, {}});
}

CPartFrame::~CPartFrame()
{
    // The timer and the document's hooks call into this window, and the document can live on after
    // it. Left in place, the hooks would run on a destroyed object at the next save.
    timer_.stop();
    document_.BeforeSave = {};
    document_.AfterSave = {};
}

// ---- Building ----

void CPartFrame::AddModeCommands()
{
    for (int command : EditModeCommands()) {
        // The mode number is copied into the check below, which compares it with the current mode
        // at each call. The checked state is therefore not stored and cannot drift from modes_.
        const CEditModeInfo& info = EditModeInfo(EditModeOfCommand(command));
        const int mode = info.Mode;
        commands_.Add(
            command, CommandTipText(info.CommandText), ModeIcon(command),
            [this, command] { modes_.SelectByCommand(command); }, {}, [this, mode] { return Mode() == mode; });
    }
    // The menu opens under its button, or at the mouse pointer when the toolbar has no such
    // button. exec returns once the menu is closed, and the menu is then deleted here, as
    // CreateMoreMenu leaves it to the caller.
    commands_.Add(kIdMore, CString(u"Extra menus"), ModeIcon(kIdMore), [this] {
        QMenu* menu = CreateMoreMenu();
        const QPoint below = moreButton_ ? moreButton_->mapToGlobal(QPoint(0, moreButton_->height())) : QCursor::pos();
        menu->exec(below);
        delete menu;
    });
    // Print and preview remember their page orientation as "Part Landscape".
    commands_.Add(
        kIdFilePrint, CString(u"&Print...\tCtrl+P"), "document-print", [this] { PrintWithDialog(false); },
        [this] { return CanPrint(); });
    commands_.Add(
        kIdFilePrintPreview, CString(u"Print Pre&view"), "document-print-preview", [this] { PrintWithDialog(true); },
        [this] { return CanPrint(); });
    // Save first takes the pane's values; a refused value keeps the file as it is.
    commands_.Add(
        kIdFileSave, CString(u"&Save\tCtrl+S"), "document-save",
        [this] {
            if (PullCurrentPane())
                SaveDocument();
        },
        [this] { return document_.CanSave(); });
    commands_.Add(
        kIdFileSaveAs, CString(u"Save &As..."), "document-save-as",
        [this] {
            if (PullCurrentPane())
                SaveDocumentAs();
        },
        [this] { return document_.CanSave(); });
}

void CPartFrame::AddOutsideCommands()
{
    commands_.Add(kIdExportCadFile, CString(u"&Export CAD File\tCtrl+D"), "document-export",
                  [this] { OnExportCadFile(); });
    // The part goes with the custom lead files it uses.
    commands_.Add(kIdEmailFile, CString(u"&Email File..."), "mail-send", [this] { OnEmailFile(); });
}

void CPartFrame::BuildToolBar()
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("toolbar%1").arg(EditModeToolbarResource(config_.MachineType)));
    toolbar_->setIconSize(QSize(24, 24));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The machine type decides which buttons appear and in what order. The commands themselves are
    // registered for every mode, whatever the machine.
    for (int id : EditModeToolbar(config_.MachineType)) {
        const CCommand* command = commands_.Find(id);
        QAction* action = nullptr;
        if (!command) {
            // A place of a mode this machine has not: nothing handles it.
            action = toolbar_->addAction(QString());
            // The disabled blank still gets its id below. The loops that set the check marks find
            // no command for it and pass over it.
            action->setEnabled(false);
        } else {
            const CEditModeInfo* info = nullptr;
            // A negative mode marks a button that is not an edit mode; it is labelled "More".
            if (const int mode = EditModeOfCommand(id); mode >= 0)
                info = &EditModeInfo(mode);
            const QString text = info ? Q(CommandButtonText(info->CommandText)) : QStringLiteral("More");
            action = toolbar_->addAction(ui::Icon(command->IconName), text);
            action->setToolTip(Q(command->Label()));
            action->setCheckable(command->IsCheckable());
            // A checkable action flips its own mark when clicked, so a click on the button of the
            // current mode would clear it although the mode stays. All marks are therefore set
            // again from the commands after each run.
            QObject::connect(action, &QAction::triggered, this, [this, id] {
                commands_.Run(id);
                for (QAction* a : toolbar_->actions())
                    if (const CCommand* c = commands_.Find(a->data().toInt()); c && c->IsCheckable())
                        a->setChecked(c->IsChecked());
            });
        }
        // The id kept here is what the loops over the toolbar use to find the command of an
        // action.
        action->setData(id);
        action->setObjectName(QStringLiteral("cmd%1").arg(id));
        if (id == kIdMore)
            moreButton_ = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action));
    }
    for (QAction* a : toolbar_->actions())
        if (const CCommand* c = commands_.Find(a->data().toInt()); c && c->IsCheckable())
            a->setChecked(c->IsChecked());
    // The cast relies on the view's parent having a vertical box layout. Index 0 puts the toolbar
    // above the view.
    auto* body = View().parentWidget();
    static_cast<QVBoxLayout*>(body->layout())->insertWidget(0, toolbar_);
}

void CPartFrame::BuildPanes()
{
    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("paneStrip"));
    auto* layout = new QVBoxLayout(strip_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // panes_ owns the models; each widget refers to its model and belongs to the strip.
    panes_ = CreateSetupPanes(context_);
    const bool metric = !modes_.InchUnits();
    for (auto& pane : panes_) {
        auto* widget = new CPaneWidget(*pane, metric, strip_);
        widget->setAutoFillBackground(true);
        widget->SetInteraction(&Host().Interaction());
        widget->ButtonPressed = [this](int id) { OnPaneButton(id); };
        widget->Changed = [this](int id, int status) { OnPaneChanged(id, status); };
        widget->SpeedChanged = [this](int speed) { stepper_.SpeedChanged(speed); };
        // All pane widgets share one layout and start hidden, since a hidden widget takes no room
        // in it. Switching panes is then just a matter of showing one and hiding another.
        widget->hide();
        layout->addWidget(widget);
        widgets_[pane->PaneId()] = widget;
        // The animate pane has no access to the stepper, so its play and pause conditions are
        // asked through these two hooks.
        if (auto* animate = dynamic_cast<CAnimatePane*>(pane.get())) {
            animate->CanPlay = [this] { return stepper_.CanPlay(); };
            animate->CanPause = [this] { return stepper_.CanPause(); };
        }
    }
    // The strip keeps the height of the tallest pane, so the view stays put as modes change.
    int height = 0;
    // Hidden widgets still report a size hint. With hints of 90, 140 and 110 the strip is fixed at
    // 140.
    for (auto& [id, widget] : widgets_) {
        (void)id;
        height = std::max(height, widget->sizeHint().height());
    }
    strip_->setFixedHeight(height);
    if (CPaneWidget* general = PaneWidget(EditModeInfo(kModeGeneral).PaneId))
        general->show();
    auto* body = View().parentWidget();
    // Index 1 is directly below the toolbar, which BuildToolBar put at index 0.
    static_cast<QVBoxLayout*>(body->layout())->insertWidget(1, strip_);
}

void CPartFrame::InitialUpdate()
{
    // A later call does nothing, so the servo value, the window size and the zoom are not reset
    // under the user.
    if (initialised_)
        return;
    initialised_ = true;
    // A window larger than the document area would hang over its edges: it is fitted into it, at
    // its top left corner.
    if (const QWidget* area = parentWidget();
        area && area->width() > 0 && area->height() > 0 && (width() > area->width() || height() > area->height())) {
        // Each side is limited on its own. In an area of 1000 by 700, a window of 1100 by 760
        // becomes 1000 by 700, and one of 1100 by 600 becomes 1000 by 600.
        resize(std::min(width(), area->width()), std::min(height(), area->height()));
        move(0, 0);
    }
    view_->OnInitialUpdate();
    RefreshReconvertState();
    // The servo hold starts with the P value last saved.
    if (auto* servo = dynamic_cast<CServoPane*>(PaneOfMode(kModeServoHold)))
        servo->SetPValue(settings_.PartM38PValue);
    modes_.PushCurrentPane();
    SetUnitLabels(modes_.InchUnits());
    view_->SetEditMode(Mode());
    UpdateStatusPane();
    // Once the window has its size the part fills the view.
    QTimer::singleShot(0, view_, [view = view_] { view->ZoomExtents(); });
}

// ---- Panes ----

CSetupPane* CPartFrame::Pane(int paneId) const
{
    CPaneWidget* widget = PaneWidget(paneId);
    return widget ? &widget->Model() : nullptr;
}

CPaneWidget* CPartFrame::PaneWidget(int paneId) const
{
    // An id without a pane gives null, which pulling, pushing and showing treat as nothing to do.
    auto it = widgets_.find(paneId);
    return it == widgets_.end() ? nullptr : it->second;
}

CSetupPane* CPartFrame::PaneOfMode(int mode) const
{
    // The sequence mode has two panes, sequence and animate. This gives the sequence pane even
    // while the animate pane is the one on screen.
    if (mode == kModeSequence)
        return Pane(kPaneSequence);
    return Pane(EditModeInfo(mode).PaneId);
}

CPaneWidget* CPartFrame::CurrentPane() const { return PaneWidget(modes_.ModePane()); }

bool CPartFrame::PullPane(int paneId)
{
    CPaneWidget* widget = PaneWidget(paneId);
    // A missing pane counts as success, so a mode without a pane does not block saving, closing or
    // editor commands. False means that the widget refused its values.
    return !widget || widget->Pull();
}

void CPartFrame::PushPane(int paneId)
{
    if (CPaneWidget* widget = PaneWidget(paneId)) {
        // The unit is set before the push, so that the values are written in the unit now
        // displayed.
        widget->SetMetric(!modes_.InchUnits());
        widget->Push();
    }
}

void CPartFrame::ShowPane(int paneId, bool shown)
{
    if (CPaneWidget* widget = PaneWidget(paneId))
        widget->setVisible(shown);
}

void CPartFrame::SetViewMode(int mode)
{
    // A mode change also ends the display of the animation. The toolbar marks are then read again,
    // because the mode may have been changed by something other than a toolbar click.
    view_->SetAnimation(false, 0);
    view_->SetEditMode(mode);
    for (QAction* a : toolbar_->actions())
        if (const CCommand* c = commands_.Find(a->data().toInt()); c && c->IsCheckable())
            a->setChecked(c->IsChecked());
    UpdateStatusPane();
}

void CPartFrame::SetUnitLabels(bool inch)
{
    for (auto& [id, widget] : widgets_) {
        (void)id;
        widget->SetMetric(!inch);
    }
}

void CPartFrame::SetInchUnits(bool inch)
{
    ui::CGraphFrm::SetInchUnits(inch);
    // Panes, dialogs and editor view read the unit from modes_, so telling the base class alone
    // would leave them in the old unit.
    modes_.SetInchUnits(inch);
    view_->InvalidatePicture();
}

void CPartFrame::MarkModified() { document_.MarkModified(); }

void CPartFrame::SetEditCommands(IPartEditCommands* commands)
{
    // The window does not own the given object: it must stay alive until another one, or null, is
    // set. The pane is refreshed because the availability of its buttons depends on the editor.
    edit_ = commands ? commands : noEdit_.get();
    view_->SetEditCommands(edit_);
    if (CPaneWidget* widget = CurrentPane())
        widget->Refresh();
}

bool CPartFrame::CommandAvailable(int id) const
{
    switch (id) {
    case CGeneralPane::kCreateNc:
        return CanCreateNc();
    case CGeneralPane::kReconvert:
        return true;
    case CSetupNotesPane::kCustomize:
        // The button is offered when the program has supplied a function for it; an empty one
        // counts as unavailable.
        return static_cast<bool>(PartOutsideServices().CustomizeSetup);
    default:
        return OwnPaneCommands().count(id) != 0 || edit_->IsAvailable(id);
    }
}

void CPartFrame::RunPaneCommand(int id) { OnPaneButton(id); }

void CPartFrame::OnPaneButton(int id)
{
    // The cases are the commands that the window carries out itself, and each returns. Whatever is
    // left goes to the editor in a fixed order: test, pull, run, push, repaint.
    switch (id) {
    case CSequencePane::kAnimate:
        Animate();
        return;
    case CAnimatePane::kPlay:
        PlayAnimation();
        return;
    case CAnimatePane::kPause:
        stepper_.Pause();
        if (CPaneWidget* widget = PaneWidget(kPaneAnimate))
            widget->Refresh();
        return;
    case CAnimatePane::kStop:
        StopAnimation();
        return;
    case CGeneralPane::kCreateNc:
        OnCreateNc();
        return;
    case CGeneralPane::kReconvert:
        OnReconvert();
        return;
    case CSetupNotesPane::kCustomize:
        OnCustomizeSetup();
        return;
    default:
        break;
    }
    // Tested here as well, because RunPaneCommand can bring in an id whose button is disabled.
    if (!edit_->IsAvailable(id))
        return;
    // The editor reads the pane's values from the part.
    if (!PullCurrentPane())
        return;
    edit_->Command(id);
    // The pane is looked up again after the command, and the push shows the values the command
    // changed in the part. Without it the next pull would write the old ones back.
    if (CPaneWidget* widget = CurrentPane())
        widget->Push();
    view_->InvalidatePicture();
}

void CPartFrame::OnPaneChanged(int id, int status)
{
    (void)id;
    // Extents, picture and status are renewed for a failed change too. The status decides about
    // the message alone, and a status without text stays silent.
    document_.UpdateExtents();
    view_->InvalidatePicture();
    UpdateStatusPane();
    if (status != kStatusSuccess) {
        const std::string_view text = StringTableText(status);
        if (!text.empty())
            Host().Interaction().ShowMessage(CString(text), MessageKind::warning);
    }
}

QMenu* CPartFrame::CreateMoreMenu()
{
    const CMoreMenu more = MoreMenu(config_);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu%1").arg(more.Resource));
    for (const CMoreMenuItem& item : more.Items) {
        QAction* action = menu->addAction(Q(CString(item.Text)));
        action->setObjectName(QStringLiteral("cmd%1").arg(item.Command));
        const CCommand* command = commands_.Find(item.Command);
        // An item is enabled when the menu table marks it as handled and a command is registered
        // for it. Otherwise it stays visible but grey.
        action->setEnabled(item.Handled && command != nullptr);
        if (command && command->IsCheckable()) {
            action->setCheckable(true);
            action->setChecked(command->IsChecked());
        }
        // Copied because the item belongs to the local menu table, which is gone by the time the
        // action is triggered.
        const int id = item.Command;
        QObject::connect(action, &QAction::triggered, this, [this, id] {
            commands_.Run(id);
            SetViewMode(Mode());
        });
    }
    return menu;
}

// ---- Animation ----

void CPartFrame::StartTimer(int intervalMs) { timer_.start(intervalMs); }

void CPartFrame::KillTimer() { timer_.stop(); }

void CPartFrame::Animate()
{
    // The sequence pane is about to be hidden, so its values are taken first. A refused value
    // keeps it on screen and the animation does not start.
    if (!PullPane(kPaneSequence))
        return;
    PushPane(kPaneAnimate);
    ShowPane(kPaneAnimate, true);
    ShowPane(kPaneSequence, false);
    stepper_.Begin();
    view_->SetAnimation(true, 0);
    // Refreshed after Begin, because the play and pause buttons ask the stepper for its state.
    if (CPaneWidget* widget = PaneWidget(kPaneAnimate))
        widget->Refresh();
}

void CPartFrame::PlayAnimation()
{
    auto* animate = static_cast<CAnimatePane*>(Pane(kPaneAnimate));
    if (!PullPane(kPaneAnimate))
        return;
    // The speed is read after the pull, so it is the one now shown in the pane.
    stepper_.Play(animate->Speed());
    view_->SetAnimation(true, stepper_.StepCount());
    if (CPaneWidget* widget = PaneWidget(kPaneAnimate))
        widget->Refresh();
}

void CPartFrame::StopAnimation()
{
    // The result is ignored on purpose of the flow: stopping goes through even when the pane
    // refuses a value. The rest undoes Animate by bringing the sequence pane back and hiding the
    // animate pane.
    PullPane(kPaneAnimate);
    PushPane(kPaneSequence);
    ShowPane(kPaneSequence, true);
    ShowPane(kPaneAnimate, false);
    stepper_.Stop();
    view_->SetAnimation(false, 0);
}

void CPartFrame::EndAnimation()
{
    // Unlike StopAnimation this leaves the panes alone; it is the mode switching's call through
    // IEditModeHost, which shows and hides panes separately.
    stepper_.End();
    view_->SetAnimation(false, 0);
}

void CPartFrame::AnimationTick()
{
    // A tick that arrives when the stepper is not running is dropped, since the method can also be
    // called directly.
    if (!stepper_.Running())
        return;
    auto* animate = static_cast<CAnimatePane*>(Pane(kPaneAnimate));
    // The unit is read anew at each tick, so a change in the pane's model counts from the next
    // tick on. The cast requires the pane's unit numbers to match the values of the stepper's
    // Unit.
    stepper_.Tick(document_.Part(), CAnimationStepper::Unit(animate->Unit()));
    view_->SetAnimation(true, stepper_.StepCount());
    if (CPaneWidget* widget = PaneWidget(kPaneAnimate))
        widget->Refresh();
}

// ---- Lead edits ----

void CPartFrame::RedrawFeatureWithRapids(const CPartFeature& feature)
{
    CPart& part = document_.Part();
    if (&feature == part.Outline.get()) {
        view_->InvalidatePicture();
        return;
    }
    CFloatBox box = feature.Extents;
    const auto& services = part.Services();
    const CPartFeature* before = nullptr;
    const CPartFeature* after = nullptr;
    bool found = false;
    // Finds the neighbours in cutting order. With features A, B and C, an edit of B gives A before
    // and C after. For A there is none before, and for C the search ends without a successor.
    for (const CPartFeature* f : part.Features) {
        if (found) {
            after = f;
            break;
        }
        if (f == &feature)
            found = true;
        else
            before = f;
    }
    // After the last feature the path goes on to the outline, so the rapid out of it ends there.
    if (!after)
        after = part.ActiveOutline();
    // The rapid into the feature starts where the cut before it ends, and the one out of it ends
    // at the next lead-in. Both points are taken into the box, or remains of the old rapid lines
    // could stay on screen.
    if (before) {
        float x = 0, y = 0;
        before->GetCutEndPoint(services, x, y, false);
        box.Expand(x, y);
    }
    if (after)
        box.Expand(after->Lead.LeadInStartX, after->Lead.LeadInStartY);
    view_->InvalidateBox(box);
}

void CPartFrame::AfterLeadChange(CPartFeature& feature, const CFloatBox& before)
{
    // The caller copies the extents before its change, since they are overwritten on the next
    // line. The old area is repainted from that copy and the new one from the updated extents.
    view_->InvalidateBox(before);
    feature.UpdateExtents(document_.Part().Services(), false, true);
    RedrawFeatureWithRapids(feature);
}

void CPartFrame::ApplyLeadInPreview(CPartFeature& feature, double length, int angle, int exact, int16_t feed)
{
    const CFloatBox before = feature.Extents;
    // The order differs from this method's own parameters: feed comes before exact here.
    feature.ApplyLeadIn(document_.Part().Services(), length, angle, feed, exact);
    AfterLeadChange(feature, before);
}

void CPartFrame::ApplyCustomLeadInPreview(CPartFeature& feature, const CString& name)
{
    const CFloatBox before = feature.Extents;
    feature.ApplyCustomLeadIn(document_.Part().Services(), name, 1);
    AfterLeadChange(feature, before);
}

void CPartFrame::ApplyLeadOutPreview(CPartFeature& feature, double length, int angle)
{
    const CFloatBox before = feature.Extents;
    feature.ApplyLeadOut(document_.Part().Services(), float(length), angle);
    AfterLeadChange(feature, before);
}

void CPartFrame::ApplyCustomLeadOutPreview(CPartFeature& feature, const CString& name)
{
    const CFloatBox before = feature.Extents;
    feature.ApplyCustomLeadOut(document_.Part().Services(), name, 1);
    AfterLeadChange(feature, before);
}

void CPartFrame::MoveLead(CPartFeature& feature, double distance, bool counterClockwise)
{
    // The direction test below also covers clockwise paths: a clockwise move on one compares false
    // with false and goes forward, while mixed pairs go backward.
    const CFloatBox before = feature.Extents;
    // Counter-clockwise is forward along a counter-clockwise path.
    if (counterClockwise == (feature.CCW != 0))
        feature.MoveStartForward(distance);
    else
        feature.MoveStartBackward(distance);
    CPart& part = document_.Part();
    // The rapids now meet the feature at another point, so their clearances are worked out again
    // before anything is repainted.
    part.UpdateRapidClearances();
    view_->InvalidateBox(before);
    // The part's size and the document's extents come from the outline, so they follow a change to
    // it. Another feature needs just its own extents renewed.
    if (&feature == part.Outline.get()) {
        part.UpdateSizeFromOutline();
        document_.UpdateExtents();
    } else {
        feature.UpdateExtents(part.Services(), false, true);
    }
    RedrawFeatureWithRapids(feature);
}

void CPartFrame::MoveLeadCounterClockwise(CPartFeature& feature, double distance) { MoveLead(feature, distance, true); }

void CPartFrame::MoveLeadClockwise(CPartFeature& feature, double distance) { MoveLead(feature, distance, false); }

// ---- Printing ----

std::vector<CString> CPartFrame::PrintedNotes() const
{
    // Label and text of a note share one index, so both arrays passed on must have kSetupLineCount
    // entries.
    std::array<CString, CPart::kSetupLineCount> labels;
    for (int i = 0; i < CPart::kSetupLineCount; ++i)
        labels[size_t(i)] = settings_.SetupLines[i];
    return PrintedSetupNotes(labels.data(), document_.Part().SetupLines.data(), CPart::kSetupLineCount,
                             settings_.PrintBlankNotes != 0);
}

bool CPartFrame::PrintTo(QPrinter& printer)
{
    const bool printed = view_->PrintPart(printer, document_.Title(), PrintedNotes(), InchUnits());
    // The orientation used is the one the next print of a part starts with.
    settings_.PartLandscape = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    // The orientation has been stored by now even if printing reported failure.
    return printed;
}

void CPartFrame::PrintWithDialog(bool preview)
{
    QPrinter& printer = Host().Printer();
    // The stored orientation is applied just when the configuration asks for it, though PrintTo
    // records it either way. The printer belongs to the host, so the setting stays on it after a
    // cancelled dialog.
    if (config_.RememberPrintOrientation)
        printer.setPageOrientation(settings_.PartLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (preview) {
        QPrintPreviewDialog dialog(&printer, this);
        // The preview asks for a new painting whenever its page setup changes, and each one runs
        // through PrintTo. Turning the page in the preview therefore also updates the stored
        // orientation.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
        dialog.exec();
        return;
    }
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

// ---- Closing ----

void CPartFrame::closeEvent(QCloseEvent* event)
{
    // What the pane holds reaches the part before the question whether to save it.
    if (!IsClosing() && !PullCurrentPane()) {
        // Ignoring the event keeps the window open, so the refused value can be corrected.
        event->ignore();
        return;
    }
    // Stopped before the base class takes over, so that no animation tick arrives while it deals
    // with the close.
    timer_.stop();
    ui::CGraphFrm::closeEvent(event);
}

} // namespace tarnex::partedit
