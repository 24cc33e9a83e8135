/*
 * Runs the main window and owns the open documents together with the menus, toolbar and status bar
 * around them. A command id goes from its action through RunCommand along a chain that begins at
 * the active document frame and ends at this window, and UpdateCommandStates asks the same chain
 * what is enabled or checked. AddDocument ties a document to its frame, and the frame's
 * destruction drops the document again. The window's own commands have to exist before the menus
 * and the toolbar, whose actions read them. Closing offers modified documents for saving, closes
 * the frames and then writes the settings.
 */
#include "app/ui/MainFrame.h"

#include "app/Automation.h"
#include "app/SystemMemory.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/ComboToolBar.h"
#include "app/ui/FileConvertDlg.h"
#include "app/ui/FileDialogs.h"
#include "app/ui/FileToOpenBus.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/MainClient.h"
#include "app/ui/PartExplorer.h"
#include "app/ui/ReportViewers.h"
#include "app/ui/UpdateWindows.h"
#include "app/ui/WindowPlacement.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/editor/ProcParmCfgModel.h"
#include "config/ui/ColorDlg.h"
#include "config/ui/ConfigView.h"
#include "config/ui/GenFrame.h"
#include "nest/NestServices.h"
#include "nestui/reports/NestReport.h"
#include "platform/Path.h"
#include "platform/SettingsStore.h"
#include "platform/ui/DesktopServices.h"
#include "platform/ui/DocFrame.h"
#include "platform/ui/GraphView.h"
#include "platform/ui/Icons.h"
#include "platform/ui/PersistOpenDlg.h"
#include "process/editor/ui/LibrarySelect.h"
#include "process/editor/ui/ParmEditDlg.h"
#include "process/editor/ui/PartPropsGrid.h"
#include "program/ProgramObjects.h"
#include "platform/ui/QtText.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace tarnex::app {

namespace {

// Splits "Label\tShortcut".
void SetText(QAction& action, const QString& text)
{
    // "&Open...\tCtrl+O" gives the text "&Open..." and the key Ctrl+O; the ampersand stays in, as
    // Qt reads it as the mnemonic. A text without a tab leaves the action without a key.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        action.setText(text);
        return;
    }
    action.setText(text.left(tab));
    action.setShortcut(QKeySequence(text.mid(tab + 1).trimmed()));
}

// The text and icon of every command the menus and the toolbar show, whoever answers it. A
// command that a window adds of its own takes its text from that window's table.
struct KnownCommand {
    int id;
    const char* text;
    const char* icon;
};
// The order has no meaning here, since FindKnown searches by id; the menus and the toolbar keep
// orders of their own. The anti-aliased graphics command has an empty text because it is reached
// without a menu item.
constexpr KnownCommand kKnownCommands[] = {
    {CMainFrame::kIdNew, "&New\tCtrl+N", "document-new"},
    {CMainFrame::kIdOpen, "&Open...\tCtrl+O", "document-open"},
    {CMainFrame::kIdClose, "&Close", "window-close"},
    {CMainFrame::kIdSave, "&Save\tCtrl+S", "document-save"},
    {CMainFrame::kIdSaveAs, "Save &As...", "document-save-as"},
    {CMainFrame::kIdImportCad, "&Import CAD File  \tCtrl+I", "tarnex-import-cad"},
    {CMainFrame::kIdShapeLibrary, "S&hape Library\tCtrl+H", "tarnex-shape-library"},
    {CMainFrame::kIdExportCadFile, "&Export CAD File\tCtrl+D", "document-export"},
    {CMainFrame::kIdPlotNc, "P&lot NC File\tCtrl+L", "tarnex-plot-nc"},
    {CMainFrame::kIdFileConversion, "File Conversion", "tarnex-file-conversion"},
    {CMainFrame::kIdNewNest, "New Nest File", "tarnex-new-nest"},
    {CMainFrame::kIdNewGridNest, "New Grid Nest File", "tarnex-new-grid-nest"},
    {CMainFrame::kIdNewFixtureNest, "New Fixture Nest File", "tarnex-new-fixture-nest"},
    {CMainFrame::kIdPrint, "&Print...\tCtrl+P", "document-print"},
    {CMainFrame::kIdPrintPreview, "Print Pre&view", "document-print-preview"},
    {CMainFrame::kIdPrintSetup, "P&rint Setup...", "document-page-setup"},
    {CMainFrame::kIdEmail, "&Email File...", "mail-send"},
    {CMainFrame::kIdExit, "E&xit", "application-exit"},
    {CMainFrame::kIdUndo, "&Undo\tCtrl+Z", "edit-undo"},
    {CMainFrame::kIdRedo, "&Redo\tCtrl+Y", "edit-redo"},
    {CMainFrame::kIdCut, "Cu&t\tCtrl+X", "edit-cut"},
    {CMainFrame::kIdCopy, "&Copy\tCtrl+C", "edit-copy"},
    {CMainFrame::kIdPaste, "&Paste\tCtrl+V", "edit-paste"},
    {CMainFrame::kIdFind, "&Find...\tCtrl+F", "edit-find"},
    {CMainFrame::kIdFindNext, "Find &Next\tF3", ""},
    {CMainFrame::kIdReplace, "R&eplace...", "edit-find-replace"},
    {CMainFrame::kIdViewToolbar, "&Toolbar", ""},
    {CMainFrame::kIdViewStatusBar, "&Status Bar", ""},
    {CMainFrame::kIdPartExplorer, "Part Explorer", "tarnex-part-explorer"},
    {ui::kIdZoomIn, "Zoom In\tCtrl+PgUp", "zoom-in"},
    {ui::kIdZoomOut, "Zoom Out\tCtrl+PgDown", "zoom-out"},
    {ui::kIdZoomWindow, "Zoom Window", "tarnex-zoom-window"},
    {ui::kIdZoomExtents, "Zoom Extents\tCtrl+Home", "zoom-fit-best"},
    {CMainFrame::kIdConfiguration, "&Configuration...\tCtrl+G", "tarnex-configuration"},
    {CMainFrame::kIdEnglish, "&English", ""},
    {CMainFrame::kIdMetric, "&Metric", ""},
    {CMainFrame::kIdGraphicsSimple, "Simple (Original)", ""},
    {CMainFrame::kIdGraphicsShaded, "Shaded ", ""},
    {CMainFrame::kIdGraphicsSmooth, "", ""},
    {CMainFrame::kIdPreferences, "&Preferences", "tarnex-preferences"},
    {CMainFrame::kIdUpdate, "Check for &Updates...", "system-software-update"},
    {CMainFrame::kIdWindowCascade, "&Cascade", "tarnex-window-cascade"},
    {CMainFrame::kIdWindowTile, "&Tile", "tarnex-window-tile"},
    {CMainFrame::kIdWindowArrange, "&Arrange Icons", ""},
    {CMainFrame::kIdHelpIndex, "&Help Topics", "help-contents"},
    {CMainFrame::kIdAbout, "&About Tarnex...", "help-about"},
    {CMainFrame::kIdHelp, "Help\tF1", ""},
    {CMainFrame::kIdSendToControl, "Open NC file in Laser Control", "tarnex-send-to-control"},
    {CMainFrame::kIdMoveLeft, "Move Left", "go-previous"},
    {CMainFrame::kIdMoveRight, "Move Right", "go-next"},
    {CMainFrame::kIdMoveUp, "Move Up", "go-up"},
    {CMainFrame::kIdMoveDown, "Move Down", "go-down"},
    {CMainFrame::kIdIncrementUp, "Larger Move Increment", "list-add"},
    {CMainFrame::kIdIncrementDown, "Smaller Move Increment", "list-remove"},
    {CMainFrame::kIdRotateCcw, "Rotate Counter-Clockwise", "object-rotate-left"},
    {CMainFrame::kIdRotateCw, "Rotate Clockwise", "object-rotate-right"},
};

// Null sends EnsureAction on to the command chain for the text, and makes AddOwnCommands leave the
// command as it was added.
const KnownCommand* FindKnown(int id)
{
    for (const KnownCommand& known : kKnownCommands)
        if (known.id == id)
            return &known;
    return nullptr;
}

// The menus of the main window in order; 0 is a separator, a negative id marks the place of a
// sub-menu or list built apart.
enum : int { kUnitsMenu = -1, kGraphicsMenu = -2, kRecentList = -3 };
struct MenuSpec {
    const char* title;
    std::vector<int> ids;
};
const std::vector<MenuSpec>& MainMenus()
{
    // BuildMenus reads the first id of each menu, so none may be empty, and it knows the Window
    // menu by kIdWindowCascade standing first. Moving that id would leave the documents' own menus
    // without their place in the bar.
    static const std::vector<MenuSpec> menus = {
        {"&File",
         {CMainFrame::kIdNew,
          CMainFrame::kIdOpen,
          CMainFrame::kIdClose,
          CMainFrame::kIdSave,
          CMainFrame::kIdSaveAs,
          0,
          CMainFrame::kIdImportCad,
          CMainFrame::kIdShapeLibrary,
          CMainFrame::kIdExportCadFile,
          CMainFrame::kIdPlotNc,
          CMainFrame::kIdFileConversion,
          0,
          CMainFrame::kIdNewNest,
          CMainFrame::kIdNewGridNest,
          CMainFrame::kIdNewFixtureNest,
          0,
          CMainFrame::kIdPrint,
          CMainFrame::kIdPrintPreview,
          CMainFrame::kIdPrintSetup,
          CMainFrame::kIdEmail,
          0,
          kRecentList,
          0,
          CMainFrame::kIdExit}},
        {"&Edit",
         {CMainFrame::kIdUndo, CMainFrame::kIdRedo, 0, CMainFrame::kIdCut, CMainFrame::kIdCopy, CMainFrame::kIdPaste, 0,
          CMainFrame::kIdFind, CMainFrame::kIdFindNext, CMainFrame::kIdReplace}},
        {"&View",
         {CMainFrame::kIdViewToolbar, CMainFrame::kIdViewStatusBar, CMainFrame::kIdPartExplorer, 0, ui::kIdZoomIn,
          ui::kIdZoomOut, ui::kIdZoomWindow, ui::kIdZoomExtents}},
        {"&Options", {CMainFrame::kIdConfiguration, kUnitsMenu, kGraphicsMenu, 0, CMainFrame::kIdPreferences}},
        {"&Window", {CMainFrame::kIdWindowCascade, CMainFrame::kIdWindowTile, CMainFrame::kIdWindowArrange}},
        {"&Help", {CMainFrame::kIdHelpIndex, CMainFrame::kIdUpdate, 0, CMainFrame::kIdAbout}},
    };
    return menus;
}

// The toolbar's buttons in order, 0 a separator.
constexpr int kToolBar[] = {
    CMainFrame::kIdNew,
    CMainFrame::kIdOpen,
    CMainFrame::kIdSave,
    0,
    CMainFrame::kIdSendToControl,
    0,
    CMainFrame::kIdUndo,
    CMainFrame::kIdRedo,
    CMainFrame::kIdCut,
    CMainFrame::kIdCopy,
    CMainFrame::kIdPaste,
    CMainFrame::kIdPrint,
    0,
    CMainFrame::kIdAbout,
    CMainFrame::kIdConfiguration,
    0,
    ui::kIdZoomIn,
    ui::kIdZoomOut,
    ui::kIdZoomWindow,
    ui::kIdZoomExtents,
    0,
    CMainFrame::kIdPlotNc,
    CMainFrame::kIdImportCad,
    CMainFrame::kIdShapeLibrary,
    0,
    CMainFrame::kIdNewNest,
    CMainFrame::kIdNewGridNest,
    CMainFrame::kIdNewFixtureNest,
    0,
    CMainFrame::kIdMoveLeft,
    CMainFrame::kIdMoveRight,
    CComboToolBar::kIdMoveIncrement,
    CMainFrame::kIdIncrementUp,
    CMainFrame::kIdIncrementDown,
    CMainFrame::kIdMoveUp,
    CMainFrame::kIdMoveDown,
    CMainFrame::kIdRotateCcw,
    CMainFrame::kIdRotateCw,
};

// One key for a file however its path is written: "/nests/old/../job" and "/nests/job" compare
// equal, and symbolic links are followed. The weak form also takes a path whose last parts do not
// exist yet; if it fails, the absolute path serves without the links resolved.
std::string CanonicalKey(const CString& path)
{
    std::error_code error;
    const std::filesystem::path native(ToNative(path));
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(native, error);
    return (error ? std::filesystem::absolute(native, error) : canonical).lexically_normal().string();
}

} // namespace

// An open document, the window it shows in, and the main window listening to it.
struct CMainFrame::OpenDocument {
    // Members are destroyed in reverse order, so the subscription ends while the document it
    // listens to is still there. Keep the document first.
    std::unique_ptr<CDocumentBase> Document;
    // Does not own the frame, which belongs to the document area; it reads null once the frame is
    // deleted, so it is tested before use.
    QPointer<ui::CDocFrame> Frame;
    CDocSubscription Subscription;
};

CMainFrame::CMainFrame(program::CProgramObjects& objects, CSettingsStore& store, QWidget* parent)
    : QMainWindow(parent), objects_(objects), store_(store), interaction_(this), files_(store, interaction_),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Tarnex"));
    // The size a desktop gives a new main window, kept unless a saved placement replaces it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 3 / 4);
    // A material without a process library, met while writing a program, is answered by picking
    // one of the configuration's libraries.
    interaction_.SetLibraryChooser(process::ui::ChooseLibraryFile);
    client_ = new CMainClient(this);
    client_->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(client_);
    setAcceptDrops(true);
    partExplorer_ = new CPartExplorer(
        objects_.Settings(), objects_.Config(), objects_.PartServices(),
        [this](const CString& path) { OpenDocumentFile(path); }, this);
    partExplorer_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                               QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, partExplorer_);
    files_.OnPartOpened = [this](const CString& path) { partExplorer_->AddToHistory(path, true); };
    // Answers true when the file already has a window, which ActivateDocument has then brought to
    // the front.
    files_.OnAlreadyOpen = [this](const CString& path) { return ActivateDocument(path); };
    AddUnitsListener([this](bool inches) { partExplorer_->SetInches(inches); });
    // Command states are refreshed once after a burst of document changes.
    stateTimer_.setSingleShot(true);
    // A zero interval fires when control is back in the event loop. Each further start() before
    // that only restarts the same timer, so ten changes in a row cost one refresh.
    stateTimer_.setInterval(0);
    connect(&stateTimer_, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    // The commands come first, because EnsureAction asks them whether an action can be checked
    // while the menus and the toolbar are built.
    AddOwnCommands();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    connect(client_, &QMdiArea::subWindowActivated, this, [this] { OnActiveFrameChanged(); });

    connect(&clock_, &QTimer::timeout, this, &CMainFrame::TickClock);
    clock_.start(1000);
    // The first tick is made by hand, as the timer's own comes only after a second. It writes into
    // the clock pane, so the status bar has to be built by now.
    TickClock();
    // Reports written after an NC program open in this window's report viewers.
    reportDocuments_ = std::make_unique<CHostReportDocuments>(*this);
    // Hands out the address of the report documents, which therefore have to be made before it.
    RebuildReports();
    // The file dialogs keep their view beside the Part Explorer's last folder.
    ui::CPersistOpenDlg::SetProfile(&store_, CString(CLaserReg::kKey) + u"\\Settings");
    UpdateCommandStates();
    // Installed on the application rather than on this window, so that keys pressed in dialogs and
    // other windows are seen too.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame()
{
    // The file dialogs were given the store's address for the whole program; it is taken back
    // before this window goes.
    ui::CPersistOpenDlg::SetProfile(nullptr, CString());
    qApp->removeEventFilter(this);
    // The pane is hidden while the window's base tears it down, when this frame is gone.
    disconnect(partExplorer_, nullptr, this, nullptr);
    disconnect(client_, nullptr, this, nullptr);
    // The windows go while their documents are still there; then the documents.
    tearingDown_ = true;
    // Deleting a frame emits destroyed, whose handler would erase the entry from the list this
    // loop is walking. The flag set above keeps it from doing so.
    for (const auto& open : documents_)
        delete open->Frame.data();
    documents_.clear();
}

// Registers what the main window answers itself. After the action come two optional functions, the
// test for enabled and then the test for checked. The texts and icons are left empty here and
// filled at the end from the table of known commands, so a label has to be changed there.
void CMainFrame::AddOwnCommands()
{
    commands_.Add(
        kIdNew, CString(), "", [this] { OnFileNew(); }, [this] { return !files_.NewKinds().empty(); });
    commands_.Add(kIdOpen, CString(), "", [this] { OnFileOpen(); });
    commands_.Add(kIdPrintSetup, CString(), "", [this] { OnPrintSetup(); });
    commands_.Add(kIdExit, CString(), "", [this] { close(); });
    // isHidden() rather than isVisible(): before the main window shows, its toolbar is not visible
    // yet but is not hidden either, and the check mark has to be right then too.
    commands_.Add(
        kIdViewToolbar, CString(), "", [this] { toolBar_->setVisible(toolBar_->isHidden()); }, {},
        [this] { return !toolBar_->isHidden(); });
    commands_.Add(
        kIdViewStatusBar, CString(), "", [this] { statusBar()->setVisible(statusBar()->isHidden()); }, {},
        [this] { return !statusBar()->isHidden(); });
    commands_.Add(
        kIdPartExplorer, CString(), "", [this] { OnPartExplorer(); }, {},
        [this] { return !partExplorer_->isHidden(); });
    // Both commands compare with the same flag, so one of the two is checked and the other is not.
    for (const auto& [id, inches] : {std::pair{kIdEnglish, true}, std::pair{kIdMetric, false}})
        commands_.Add(
            id, CString(), "", [this, inch = inches] { SetInchUnits(inch); }, {},
            [this, inch = inches] { return inches_ == inch; });
    for (const auto& [id, type] :
         {std::pair{kIdGraphicsSimple, 0}, std::pair{kIdGraphicsShaded, 1}, std::pair{kIdGraphicsSmooth, 2}}) {
        std::function<bool()> checked;
        // The anti-aliased method has a command but no menu item, and so no check mark.
        if (type != 2)
            checked = [this, method = type] { return objects_.Settings().GraphicsType == method; };
        commands_.Add(
            id, CString(), "", [this, method = type] { SetGraphicsType(method); }, {}, checked);
    }
    commands_.Add(kIdPreferences, CString(), "", [this] { OnPreferences(); });
    commands_.Add(kIdConfiguration, CString(), "", [this] { OnConfiguration(); });
    commands_.Add(kIdAbout, CString(), "", [this] { OnAbout(); });
    commands_.Add(kIdHelpIndex, CString(), "", [this] { ShowHelpContents(help_, this); });
    commands_.Add(kIdHelp, CString(), "", [this] {
        // The focus's window, else the active document window's (a click on its frame leaves the focus
        // nowhere, and the help window may hold it).
        const QWidget* at = QApplication::focusWidget();
        // isAncestorOf answers only within one window, so a focus in a separate window, such as
        // the help window, falls back to the active document frame. That is null in turn when no
        // document window is current.
        ShowHelpAt(at && isAncestorOf(at) ? at : static_cast<const QWidget*>(ActiveFrame()), help_, this);
    });
    commands_.Add(kIdUpdate, CString(), "", [this] { OnCheckForUpdate(); });
    commands_.Add(kIdFileConversion, CString(), "", [this] { OnFileConversion(); });
    commands_.Add(kIdWindowCascade, CString(), "",
                  [this] { ui::CDocFrame::ArrangeWithoutKeeping([this] { client_->cascadeSubWindows(); }); });
    commands_.Add(kIdWindowTile, CString(), "", [this] {
        ui::CDocFrame::ArrangeWithoutKeeping([this] {
            // Without scroll bars the area's tiling widens the main window until every window has
            // the tile it needs, past the screen; with them it only lays them out wider.
            const Qt::ScrollBarPolicy h = client_->horizontalScrollBarPolicy(), v = client_->verticalScrollBarPolicy();
            client_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            client_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            client_->tileSubWindows();
            client_->setHorizontalScrollBarPolicy(h);
            client_->setVerticalScrollBarPolicy(v);
            // A window that cannot be as small as its tile stays inside the area all the same.
            for (QMdiSubWindow* window : client_->subWindowList())
                window->setGeometry(FitIntoArea(window->geometry(), client_->viewport()->rect()));
        });
    });
    // Minimized windows line up along the bottom of the area as they are; nothing to arrange.
    commands_.Add(kIdWindowArrange, CString(), "", [] {});
    // The texts and icons of the menus.
    for (const CCommand& command : commands_.All())
        if (const KnownCommand* known = FindKnown(command.Id)) {
            // The loop gives const references, so the command is looked up again by its id to be
            // changed.
            CCommand* own = commands_.Find(command.Id);
            own->Text = CString(known->text);
            own->IconName = known->icon;
        }
}

// There is one action for each id, made at its first use and shared by the menus, the toolbar and
// the window's keys, so a state set once shows in each place.
QAction* CMainFrame::EnsureAction(int id)
{
    const auto known = actions_.find(id);
    if (known != actions_.end())
        return known->second;
    // The table of known commands is asked first. An id missing there takes its text and icon from
    // whichever target in the present chain has it, and keeps them from then on.
    QString text;
    std::string icon;
    if (const KnownCommand* entry = FindKnown(id)) {
        text = QString::fromLatin1(entry->text);
        icon = entry->icon;
    } else if (const CRoutedCommand routed = RouteCommand(CommandChain(), id)) {
        text = Q(routed.Command->Text);
        icon = routed.Command->IconName;
    }
    auto* action = new QAction(this);
    SetText(*action, text);
    action->setObjectName(QStringLiteral("id%1").arg(id));
    action->setIcon(ui::Icon(icon));
    action->setEnabled(false);
    const CCommand* own = commands_.Find(id);
    action->setCheckable(own && own->IsCheckable());
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    actions_[id] = action;
    // UpdateCommandStates goes through this list only. The new action stays disabled until that
    // next runs, and the recent files, which are not in the list, keep the state they were made
    // with.
    routed_.push_back(id);
    return action;
}

// Negative ids are passed over: they mark places that only BuildMenus can fill. Sub-menus and the
// menus of document frames are filled here.
void CMainFrame::AddMenu(QMenu* menu, const std::vector<int>& ids)
{
    for (const int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else if (id > 0)
            menu->addAction(EnsureAction(id));
    }
}

void CMainFrame::BuildMenus()
{
    for (const MenuSpec& spec : MainMenus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(spec.title));
        // States are those of the moment the menu opens.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        for (const int id : spec.ids) {
            if (id == 0) {
                menu->addSeparator();
            } else if (id == kRecentList) {
                fileMenu_ = menu;
                // RebuildRecentMenu inserts the files before this separator. The table's own
                // separator follows it directly, and QMenu shows the two as one.
                recentEnd_ = menu->addSeparator();
            } else if (id == kUnitsMenu || id == kGraphicsMenu) {
                QMenu* sub = menu->addMenu(id == kUnitsMenu ? QStringLiteral("Units") : QStringLiteral("Graphics"));
                AddMenu(sub, id == kUnitsMenu ? std::vector<int>{kIdEnglish, kIdMetric}
                                              : std::vector<int>{kIdGraphicsSimple, kIdGraphicsShaded});
            } else {
                menu->addAction(EnsureAction(id));
            }
        }
        // ShowFrameMenus puts the menus of the active document in front of this one.
        if (spec.ids.front() == kIdWindowCascade)
            windowMenu_ = menu;
    }
    // Commands without a menu item keep their keys in the window.
    for (const int id : {kIdGraphicsSmooth, kIdHelp})
        addAction(EnsureAction(id));
    // From here on a change of the list rebuilds the entries. The loop above has to come first, as
    // it sets the menu and the separator that the rebuilding inserts at.
    files_.OnRecentChanged = [this] { RebuildRecentMenu(); };
    RebuildRecentMenu();
    // Closing the pane by its own button unchecks the command.
    connect(partExplorer_, &QDockWidget::visibilityChanged, this, [this] { ScheduleCommandStates(); });
}

void CMainFrame::RebuildRecentMenu()
{
    for (QAction* action : recentActions_) {
        // The id is read back from the object name after its two letters "id", so the map loses
        // its entry before the action is deleted and does not keep a dead pointer.
        actions_.erase(action->objectName().mid(2).toInt());
        delete action;
    }
    recentActions_.clear();
    const CRecentFileList& recent = files_.Recent();
    // An empty list shows its place greyed, as a fresh installation does.
    const int shown = recent.GetSize() == 0 ? 1 : recent.GetSize();
    for (int i = 0; i < shown; ++i) {
        auto* action = new QAction(this);
        // The ids run on from the first one by position: the third file in the list has
        // kIdRecentFile1 + 2.
        const int id = kIdRecentFile1 + i;
        action->setObjectName(QStringLiteral("id%1").arg(id));
        if (recent.GetSize() == 0) {
            action->setText(QStringLiteral("Recent File"));
            action->setEnabled(false);
        } else {
            action->setText(QString::fromStdU16String(CRecentFileList::MenuText(i, recent[i]).Str()));
            // Queued: the list, and so this action, is rebuilt by the opening.
            connect(
                action, &QAction::triggered, this, [this, i] { files_.OpenRecent(i); }, Qt::QueuedConnection);
        }
        fileMenu_->insertAction(recentEnd_, action);
        recentActions_.push_back(action);
        actions_[id] = action;
    }
}

void CMainFrame::OnFileToOpen()
{
    // The value may have been written by another process, while store_ holds what this one has
    // loaded. A second store reads the files afresh, and only the one value is taken over, so the
    // rest of store_ is not disturbed.
    CSettingsStore written(store_.UserFile(), store_.SystemFile());
    written.Load();
    CString path;
    if (!written.GetString(CString(CLaserReg::kKey), CString(kFileToOpenValue), path) || path.IsEmpty())
        return;
    // The value stays in the settings; this window's own write at close keeps it.
    store_.SetString(CString(CLaserReg::kKey), CString(kFileToOpenValue), path);
    // The opening waits for the next turn of the event loop, so that this call returns first, even
    // when the opener then stops at a message.
    QTimer::singleShot(0, this, [this, path] {
        raise();
        activateWindow();
        OpenDocumentFile(path);
    });
}

void CMainFrame::BuildToolBar()
{
    toolBar_ = new CComboToolBar(this);
    toolBar_->setObjectName(QStringLiteral("id%1").arg(0xE800));
    toolBar_->setWindowTitle(QStringLiteral("Standard"));
    toolBar_->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, toolBar_);
    // The buttons are the same actions the menus use. The increment box is a widget, not an
    // action, and so goes in by a way of its own.
    for (const int id : kToolBar) {
        if (id == 0) {
            toolBar_->addSeparator();
        } else if (id == CComboToolBar::kIdMoveIncrement) {
            toolBar_->addWidget(toolBar_->IncrementBox());
        } else {
            QAction* action = EnsureAction(id);
            if (action->toolTip().isEmpty())
                action->setToolTip(action->text());
            toolBar_->addAction(action);
        }
    }
    QFont boxFont(QStringLiteral("Segoe UI"));
    boxFont.setPointSize(9);
    toolBar_->IncrementBox()->setFont(boxFont);
}

void CMainFrame::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    bar->setFont(font);
    bar->showMessage(QStringLiteral("Ready"));
    struct PaneSpec {
        int id;
        // This text is only measured, never shown: it sets the least width of the pane in the
        // bar's font, so the clock, for one, does not shift the bar as its digits change.
        const char* widthTemplate;
        const char* text;
    };
    // The lock indicators cannot be read here, so they stay greyed as when their keys are off.
    const PaneSpec panes[] = {
        {kIdPaneConfig, "Current Configuration Name     ", ""},
        {kIdPaneCaps, "CAP", "CAP"},
        {kIdPaneNum, "NUM", "NUM"},
        {kIdPaneScroll, "SCRL", "SCRL"},
        {kIdPaneClock, "00:00:00 AM       ", ""},
    };
    const QFontMetrics metrics(font);
    for (const PaneSpec& spec : panes) {
        auto* pane = new QLabel(QString::fromLatin1(spec.text), bar);
        pane->setObjectName(QStringLiteral("id%1").arg(spec.id));
        pane->setFont(font);
        pane->setMinimumWidth(metrics.horizontalAdvance(QString::fromLatin1(spec.widthTemplate)));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (spec.id == kIdPaneCaps || spec.id == kIdPaneNum || spec.id == kIdPaneScroll)
            pane->setEnabled(false);
        bar->addPermanentWidget(pane);
        panes_[spec.id] = pane;
    }
}

// Null when no action was made for the id; unlike EnsureAction, this makes none.
QAction* CMainFrame::Action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QLabel* CMainFrame::Pane(int id) const
{
    const auto it = panes_.find(id);
    return it == panes_.end() ? nullptr : it->second;
}

void CMainFrame::ShowConfigName()
{
    QLabel* pane = panes_[kIdPaneConfig];
    pane->setText(QString::fromStdU16String(objects_.Config().Name.Str()));
    // repaint() draws at once, without waiting for the event loop.
    pane->repaint();
}

void CMainFrame::SetInchUnits(bool inches)
{
    // An unchanged unit stops here, so the listeners, frames and reports are not told or rebuilt
    // for nothing.
    if (inches == inches_)
        return;
    inches_ = inches;
    BroadcastUnits();
}

void CMainFrame::AddUnitsListener(QObject* owner, std::function<void(bool)> listener)
{
    // The first field records whether an owner was given at all. The owner pointer reads null both
    // for a listener without one and for one whose owner has died, and only the second kind may be
    // dropped.
    unitsListeners_.push_back({owner != nullptr, owner, std::move(listener)});
}

void CMainFrame::BroadcastUnits()
{
    toolBar_->SetUnits(inches_);
    // Listeners whose owner is gone are dropped; a listener may add others while it is told.
    std::erase_if(unitsListeners_, [](const UnitsListener& l) { return l.owned && !l.owner; });
    // The copy is what is walked, since a listener that adds another could move the storage of the
    // original list.
    const std::vector<UnitsListener> listeners = unitsListeners_;
    // The owner is tested again here, because a listener called earlier in this loop may have
    // deleted it.
    for (const UnitsListener& listener : listeners)
        if (!listener.owned || listener.owner)
            listener.call(inches_);
    for (ui::CDocFrame* frame : Frames())
        frame->SetInchUnits(inches_);
    // The reports were given the unit as a plain value, so they are made anew to take the other
    // one.
    RebuildReports();
    UpdateChecks();
}

void CMainFrame::UpdateChecks() { UpdateCommandStates(); }

// Leaves out frames that are gone or closing, so a caller can use what it gets without testing
// again. The order is the one in which the documents were added.
std::vector<ui::CDocFrame*> CMainFrame::Frames() const
{
    std::vector<ui::CDocFrame*> frames;
    for (const auto& open : documents_)
        if (open->Frame && !open->Frame->IsClosing())
            frames.push_back(open->Frame.data());
    return frames;
}

ui::CDocFrame* CMainFrame::ActiveFrame() const
{
    // The current window, also while the program is not the active one.
    const QMdiSubWindow* current = client_ ? client_->currentSubWindow() : nullptr;
    if (!current)
        return nullptr;
    // The current sub-window may be the configuration window, which belongs to no document;
    // nothing matches then and the answer is null.
    for (ui::CDocFrame* frame : Frames())
        if (frame == current)
            return frame;
    return nullptr;
}

ui::CDocFrame* CMainFrame::FrameOf(const CDocumentBase& document) const
{
    for (const auto& open : documents_)
        if (open->Document.get() == &document && open->Frame && !open->Frame->IsClosing())
            return open->Frame.data();
    return nullptr;
}

std::vector<ICommandTarget*> CMainFrame::CommandChain()
{
    // The active frame's targets come first and the main window last. Without an active document
    // only the main window's own commands can be found, and the rest end up disabled.
    std::vector<ICommandTarget*> chain;
    if (ui::CDocFrame* frame = ActiveFrame())
        chain = frame->CommandChain();
    chain.push_back(this);
    return chain;
}

bool CMainFrame::RunCommand(int id)
{
    // The route is looked up at the moment of use, so the command goes to the frame that is active
    // now, not to the one the last refresh saw. False when no target has the id.
    const CRoutedCommand routed = RouteCommand(CommandChain(), id);
    const bool ran = routed && routed.Target->Commands().Run(id);
    // The command may have closed this window's last document or the window itself.
    if (!tearingDown_)
        UpdateCommandStates();
    return ran;
}

void CMainFrame::UpdateCommandStates()
{
    // This refresh does the work of one that may be waiting, so the timer is stopped. The chain is
    // built once and used for each id.
    stateTimer_.stop();
    const std::vector<ICommandTarget*> chain = CommandChain();
    for (const int id : routed_) {
        QAction* action = actions_[id];
        const CRoutedCommand routed = RouteCommand(chain, id);
        // An id that nobody has now is disabled.
        action->setEnabled(routed && routed.Command->IsEnabled());
        const bool checkable = routed && routed.Command->IsCheckable();
        action->setCheckable(checkable);
        // Qt flips a checkable action by itself on a click; this sets the mark back to what the
        // command says. Choosing Metric when it is already set changes no unit, yet Qt removes the
        // mark, and the refresh in RunCommand restores it.
        if (checkable)
            action->setChecked(routed.Command->IsChecked());
    }
}

void CMainFrame::ScheduleCommandStates()
{
    if (!tearingDown_)
        stateTimer_.start();
}

void CMainFrame::OnActiveFrameChanged()
{
    if (tearingDown_)
        return;
    ui::CDocFrame* frame = ActiveFrame();
    // The menus are rebuilt only for a different frame. The second test covers a frame that was
    // deleted: the pointer to it then reads null, the same as no frame, while its menus still
    // stand in the bar.
    if (menusOf_ != frame || (!frame && !frameMenus_.empty()))
        ShowFrameMenus(frame);
    UpdateCommandStates();
}

void CMainFrame::ShowFrameMenus(ui::CDocFrame* frame)
{
    // Deleting a menu leaves its actions alone, as EnsureAction gave them to the main window. The
    // next frame with the same ids uses them again.
    for (QMenu* menu : frameMenus_)
        delete menu;
    frameMenus_.clear();
    menusOf_ = frame;
    if (!frame)
        return;
    for (const ui::CFrameMenu& spec : frame->Menus()) {
        auto* menu = new QMenu(Q(spec.Title), this);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        AddMenu(menu, spec.Ids);
        menuBar()->insertMenu(windowMenu_->menuAction(), menu);
        frameMenus_.push_back(menu);
    }
}

CMainFrame::OpenDocument* CMainFrame::FindOpen(const CString& path) const
{
    if (path.IsEmpty())
        return nullptr;
    // The key is compared, not the path as written, so one file is not opened in two windows
    // through two spellings. Documents without a path and frames that are closing do not match.
    const std::string key = CanonicalKey(path);
    for (const auto& open : documents_)
        if (open->Frame && !open->Frame->IsClosing() && !open->Document->Path().IsEmpty() &&
            CanonicalKey(open->Document->Path()) == key)
            return open.get();
    return nullptr;
}

CDocumentBase* CMainFrame::FindDocument(const CString& path) const
{
    const OpenDocument* open = FindOpen(path);
    return open ? open->Document.get() : nullptr;
}

bool CMainFrame::ActivateDocument(const CString& path)
{
    const OpenDocument* open = FindOpen(path);
    if (!open)
        return false;
    // Activating alone would leave a minimized window minimized.
    if (open->Frame->isMinimized())
        open->Frame->showNormal();
    client_->setActiveSubWindow(open->Frame.data());
    open->Frame->raise();
    return true;
}

bool CMainFrame::CloseDocument(const CString& path)
{
    // A file that is not open counts as closed. Otherwise close() may ask about changes, and false
    // means that the window stayed.
    const OpenDocument* open = FindOpen(path);
    return !open || open->Frame->close();
}

void CMainFrame::AddDocument(std::unique_ptr<CDocumentBase> document, ui::CDocFrame* frame)
{
    auto open = std::make_unique<OpenDocument>();
    open->Document = std::move(document);
    open->Frame = frame;
    open->Subscription = open->Document->Listen([this](const CDocChange&) { ScheduleCommandStates(); });
    // Kept as a mark to compare with, not to be followed: ForgetDocument only looks for the entry
    // that has this address.
    const CDocumentBase* raw = open->Document.get();
    // The entry has to be listed before the frame is shown, as activation leads to ActiveFrame,
    // which finds only frames in this list.
    documents_.push_back(std::move(open));
    connect(frame, &QObject::destroyed, this, [this, raw] {
        if (!tearingDown_)
            ForgetDocument(raw);
    });
    client_->addSubWindow(frame);
    // An invalid size means that the frame has no wish of its own and keeps what the area gave it.
    const QSize size = frame->InitialSize();
    if (size.isValid())
        frame->resize(size);
    frame->show();
    // Never smaller than it needs at the user's font; the area's bounds come next.
    frame->resize(frame->size().expandedTo(frame->minimumSizeHint()));
    ui::CDocFrame::ArrangeWithoutKeeping(
        [this, frame] { frame->setGeometry(FitIntoArea(frame->geometry(), client_->viewport()->rect())); });
    client_->setActiveSubWindow(frame);
    // Activation may have been signalled already when the frame was shown. A second call does
    // little, as the menus are rebuilt only for a different frame.
    OnActiveFrameChanged();
}

void CMainFrame::ForgetDocument(const CDocumentBase* document)
{
    // Holds the entry until the end of the function, so that the document is destroyed after the
    // list has been put in order and the menus exchanged.
    std::unique_ptr<OpenDocument> gone;
    for (auto it = documents_.begin(); it != documents_.end(); ++it)
        if ((*it)->Document.get() == document) {
            gone = std::move(*it);
            documents_.erase(it);
            break;
        }
    // The pointer to the menus' frame cleared itself when that frame died; the menus left over
    // give way to those of the frame active now, or to none.
    if (menusOf_.isNull() && !frameMenus_.empty())
        ShowFrameMenus(ActiveFrame());
    ScheduleCommandStates();
}

bool CMainFrame::SaveAllModified()
{
    for (ui::CDocFrame* frame : Frames()) {
        if (!frame->Document().IsModified())
            continue;
        // Brought to the front so that the user sees which document the question is about. The
        // first refusal ends the round, and what was saved before it stays saved.
        client_->setActiveSubWindow(frame);
        if (!frame->SaveModified())
            return false;
    }
    return true;
}

bool CMainFrame::Mail(const std::vector<CString>& files)
{
    // An override takes the place of the desktop's mail. Otherwise the service is made at its
    // first use and kept until SetInteraction drops it, because it holds the interaction it was
    // made with.
    if (mailOverride_)
        return mailOverride_->SendFiles(files);
    if (!mail_)
        mail_ = std::make_unique<ui::CXdgMail>(Interaction());
    return mail_->SendFiles(files);
}

bool CMainFrame::OpenWithShell(const CString& path) { return ui::OpenWithShell(path); }

void CMainFrame::ShowStatus(const CString& text) { statusBar()->showMessage(Q(text)); }

void CMainFrame::OnFileOpen()
{
    // The preview reads files as they are pointed at and asks nothing.
    nest::CNestServices preview;
    preview.Config = &objects_.Config();
    preview.Settings = &objects_.Settings();
    preview.PartServices = &objects_.PartServices();
    CAllFileOpen dialog(objects_.Config(), objects_.Settings(), preview, inches_, this);
    // The files are opened after the modal dialog has returned, through this window, so each gets
    // its document frame in the usual way.
    if (dialog.DoModal() == QDialog::Accepted)
        dialog.OpenChosen(*this);
}

void CMainFrame::OnFileNew()
{
    CNewFile dialog(objects_.Config(), files_, this);
    dialog.Run(files_);
}

void CMainFrame::RestorePartExplorer()
{
    const CLaserReg& settings = objects_.Settings();
    // A stored width of 0 or less becomes 1, as resizeDocks wants sizes above zero.
    resizeDocks({partExplorer_}, {std::max(settings.PartExplorerWidth, 1)}, Qt::Horizontal);
    partExplorer_->setVisible(settings.PartExplorerShow != 0);
    partExplorer_->RestoreLastPath(store_);
    partExplorer_->FillHistory();
    UpdateChecks();
}

void CMainFrame::OnPartExplorer()
{
    const bool show = partExplorer_->isHidden();
    partExplorer_->setVisible(show);
    if (show)
        partExplorer_->raise();
    // Changes the record in memory only; it reaches the disk with the next WriteSettings, at the
    // latest when the window closes.
    objects_.Settings().PartExplorerShow = show ? 1 : 0;
    UpdateChecks();
}

void CMainFrame::SetGraphicsType(int type)
{
    // Written to disk at once, unlike the Part Explorer's state. If that fails, the message has
    // been shown and the new method still holds for this session.
    objects_.Settings().GraphicsType = type;
    WriteSettings();
    UpdateChecks();
    RepaintFrames();
}

void CMainFrame::RepaintFrames() const
{
    // A frame's update leaves the views inside it, each a widget of its own, as they were; a
    // graphic view draws its picture again in the new colours and style.
    for (ui::CDocFrame* frame : Frames()) {
        frame->update();
        for (QWidget* child : frame->findChildren<QWidget*>()) {
            child->update();
            if (auto* view = dynamic_cast<ui::CGraphView*>(child))
                view->InvalidatePicture();
        }
    }
}

void CMainFrame::OnPreferences()
{
    ui::CColorDlg dialog(
        objects_.Settings().ColorItems, [this] { RepaintFrames(); }, this);
    dialog.DoModal();
}

QMdiSubWindow* CMainFrame::ConfigWindow() const { return configWindow_.data(); }

void CMainFrame::OnConfiguration()
{
    // While a configuration window is open the command only brings it forward, so there is one
    // editor for the configuration at a time.
    if (configWindow_) {
        client_->setActiveSubWindow(configWindow_);
        return;
    }
    // "Edit Library" opens the library in its own editor through the file opener.
    ui::ProcParmHooks hooks;
    hooks.OpenFile = [this](const CString& path) { return OpenDocumentFile(path); };
    // The X-code sets of the page's parameter table, in their editors; the default part
    // parameters of the page's entries, in their table.
    hooks.EditProcessData = [this](QWidget* owner, config::CProcParmCfgModel& page, int xCode) {
        const CConfigData& work = page.Work();
        // Mind the sense of the units: this editor is given !inches_, while the grid of default
        // parameters below is given inches_ itself.
        return process::ui::EditParmSet(page.ParmTable, xCode, page.MachineType(), work.RapidPierce != 0,
                                        work.ThreeAssistGases != 0, page.LibraryPath, !inches_, owner) == ui::kIdOk;
    };
    hooks.EditDefaultProps = [this](QWidget* owner, config::CProcParmCfgModel& page) {
        return process::ui::ShowPartPropsGrid(page.EntriesForDefaultProps(), page.Work(), objects_.Settings(), inches_,
                                              owner);
    };
    ui::CGenFrm* frame = ui::MakeConfigWindow(
        objects_.Config(), Interaction(), inches_,
        [this] {
            ShowConfigName();
            // Every window hears of the new configuration: the nest windows show their summaries
            // and layout panes again.
            for (ui::CDocFrame* open : Frames()) {
                open->OnConfigurationChanged();
                if (open->widget())
                    open->widget()->update();
            }
        },
        std::move(hooks));
    configWindow_ = frame;
    client_->addSubWindow(frame);
    // Adds room around the page for the sub-window's border and title: a page of 600 by 400 makes
    // a window of 616 by 440, which is then fitted into the area.
    frame->resize(frame->widget()->size() + QSize(16, 40));
    frame->show();
    ui::CDocFrame::ArrangeWithoutKeeping(
        [this, frame] { frame->setGeometry(FitIntoArea(frame->geometry(), client_->viewport()->rect())); });
    client_->setActiveSubWindow(frame);
}

void CMainFrame::OnAbout()
{
    CAboutDlg dialog(Q(CAutomation::VersionText()), ReadSystemMemory(), this);
    dialog.DoModal();
}

void CMainFrame::OnCheckForUpdate()
{
    // There is no built-in address: without one in the settings the user is told so, and no check
    // is made.
    const CString address = store_.GetString(CString(CLaserReg::kKey), CString(u"Update Address"), CString());
    if (address.IsEmpty()) {
        Interaction().ShowMessage(NoAddressText(), MessageKind::information);
        return;
    }
    // Declared before the checker that is built on it, and so destroyed after it.
    CUpdateWindows steps(this, Interaction());
    CUpdateChecker checker(CString(QCoreApplication::applicationFilePath().toStdU16String()),
                           CAutomation::VersionText(), steps);
    checker.CheckForUpdate(UpdateFolder(), address, CString(kRevisionFileName), true);
}

void CMainFrame::OnFileConversion()
{
    // A nest's parts are found as the program finds them, and its questions come to this window.
    nest::CNestServices services;
    services.Config = &objects_.Config();
    services.Settings = &objects_.Settings();
    services.PartServices = &objects_.PartServices();
    services.Interaction = &Interaction();
    CFileConvert dialog(objects_.Settings().PartFilePath, services, this);
    dialog.DoModal();
}

void CMainFrame::OnPrintSetup()
{
    QPageSetupDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        RememberPrintOrientation();
}

void CMainFrame::RememberPrintOrientation()
{
    // The orientation is filed under the kind of print the active window makes. With no document
    // window, or one that has no kind, it stays on the shared printer alone.
    const ui::CDocFrame* frame = ActiveFrame();
    if (!frame)
        return;
    if (const auto kind = frame->PrintKind()) {
        printLandscape_[static_cast<int>(*kind)] = IsPrintLandscape();
        // The reports keep theirs in the settings record, which their windows set after printing.
        if (*kind == ui::PrintKind::report)
            objects_.Settings().ReportLandscape = IsPrintLandscape() ? 1 : 0;
    }
}

void CMainFrame::PreparePrint(ui::PrintKind kind)
{
    // With the option off the printer keeps the orientation it has. With it on, a report takes the
    // one in the settings record, which outlives the session, and the other kinds take the one
    // this window remembers.
    if (objects_.Config().RememberPrintOrientation == 0)
        return;
    if (kind == ui::PrintKind::report)
        SetPrintLandscape(objects_.Settings().ReportLandscape != 0);
    else
        SetPrintLandscape(printLandscape_[static_cast<int>(kind)]);
}

void CMainFrame::PrintDone(ui::PrintKind kind)
{
    // The orientation chosen in the print dialog is the kind's next one.
    if (objects_.Config().RememberPrintOrientation == 0)
        return;
    // Counterpart of PreparePrint: reads the orientation back from the printer, so the next print
    // of the same kind starts with it.
    printLandscape_[static_cast<int>(kind)] = IsPrintLandscape();
    if (kind == ui::PrintKind::report)
        objects_.Settings().ReportLandscape = IsPrintLandscape() ? 1 : 0;
}

void CMainFrame::EnableFrames(bool enable, const QWidget* skip)
{
    // Goes by the area's own list, so the configuration window is switched too, although it has no
    // document. A null skip leaves none out.
    for (QMdiSubWindow* child : client_->subWindowList())
        if (child != skip)
            child->setEnabled(enable);
}

CHelpWindow* CMainFrame::HelpWindow() const { return help_; }

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // F1 in a dialog or another window of the program, where the main window's key does not reach.
    if (event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<const QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // The filter also sees objects that are not widgets; the cast gives null for them and the
        // key goes on. Widgets in this window are left to the F1 action, so that the help is not
        // opened twice, and true keeps the key from travelling further.
        const QWidget* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget->window() != this) {
            ShowHelpAt(widget, help_, this);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // The active frame gets a look at a key before the widget inside it does, and a true
        // answer ends the key there. Keys for widgets outside the frame pass by.
        ui::CDocFrame* frame = ActiveFrame();
        if (frame && frame->isAncestorOf(qobject_cast<QWidget*>(watched)) &&
            frame->HandleTabKeys(static_cast<const QKeyEvent&>(*event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::IsPrintLandscape() const { return printer_->pageLayout().orientation() == QPageLayout::Landscape; }

void CMainFrame::SetPrintLandscape(bool landscape)
{
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void CMainFrame::TickClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    panes_[kIdPaneClock]->setText(ClockText(local));
}

QString CMainFrame::ClockText(const std::tm& time)
{
    // Written out rather than through strftime's %p, which the user's locale may leave empty.
    const int hour = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    // Midnight and noon both show as 12: 0:05:09 gives "12:05:09 AM" and 13:05:09 gives "01:05:09
    // PM".
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.tm_min, 2, 10, QLatin1Char('0'))
        .arg(time.tm_sec, 2, 10, QLatin1Char('0'))
        .arg(time.tm_hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void CMainFrame::SetInteraction(tarnex::IInteraction* messages)
{
    // Set first, so that Interaction() below already answers with the new one. The mail service,
    // the opener and the reports hold on to what they were given, so each is renewed.
    messages_ = messages;
    // The mail service says its failures where the window's messages go.
    mail_.reset();
    files_.SetInteraction(Interaction());
    RebuildReports();
}

// The reference lasts until the next RebuildReports; after a change of units or of the interaction
// it has to be asked for again.
nc::INcReports& CMainFrame::Reports() { return *reports_; }

void CMainFrame::RebuildReports()
{
    runTimes_ = std::make_unique<reports::CPlotPartRunTimes>(objects_.Config());
    reports::CNestReportServices services;
    services.Config = &objects_.Config();
    services.Settings = &objects_.Settings();
    services.Interaction = &Interaction();
    services.Documents = reportDocuments_.get();
    services.RunTimes = runTimes_.get();
    services.LayoutPictures = &layoutPictures_;
    // A copy of the unit at this moment, which is why BroadcastUnits comes back here.
    services.Inches = inches_;
    reports_ = std::make_unique<CNestReport>(services);
}

bool CMainFrame::WriteSettings()
{
    // Two steps: the record goes into the store, then the store goes to disk. After a failed save
    // the store still holds the new values, and the user has been told the reason.
    objects_.Settings().Write(store_);
    std::string error;
    if (store_.Save(&error))
        return true;
    Interaction().ShowMessage(CString("The settings could not be written: " + error), MessageKind::error);
    return false;
}

bool CMainFrame::SaveSettings()
{
    CLaserReg& settings = objects_.Settings();
    // For a maximized window this is the place it returns to, so the flag and the smaller size are
    // kept side by side. The plain geometry serves when Qt has no normal one.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    settings.StartX = normal.x();
    settings.StartY = normal.y();
    settings.SizeX = normal.width();
    settings.SizeY = normal.height();
    settings.Maximized = isMaximized() ? 1 : 0;
    settings.ViewInch = inches_ ? 1 : 0;
    settings.LastConfig = objects_.Config().Name;
    settings.PartExplorerShow = partExplorer_->isHidden() ? 0 : 1;
    partExplorer_->StoreLastPath(store_);
    return WriteSettings();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // The paths are taken out of the event before the first file opens, as an opener may show
    // dialogs of its own. Addresses that are not local files are passed over.
    std::vector<CString> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.emplace_back(url.toLocalFile().toStdU16String());
    event->acceptProposedAction();
    activateWindow();
    for (const CString& path : paths)
        OpenDocumentFile(path);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A window at long work (a nesting run) keeps the program running; it says why.
    for (ui::CDocFrame* frame : Frames())
        if (frame->RefusesToClose()) {
            event->ignore();
            return;
        }
    // Each modified document is asked for; Cancel keeps the program running.
    if (!SaveAllModified()) {
        event->ignore();
        return;
    }
    // The questions have been answered by now, so the frames must not ask again. Nothing after
    // this point keeps the window open.
    for (ui::CDocFrame* frame : Frames())
        frame->CloseWithoutAsking();
    clock_.stop();
    // Comes after the last place where the close can be refused. A failed write is told in a
    // message, but the window closes all the same.
    SaveSettings();
    QMainWindow::closeEvent(event);
}

} // namespace tarnex::app
