#include "app/ui/MainFrame.h"

#include "app/ui/ComboToolBar.h"
#include "app/ui/FileToOpenBus.h"
#include "app/ui/MainClient.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/ui/ColorDlg.h"
#include "nestui/reports/NestReport.h"
#include "platform/SettingsStore.h"
#include "platform/ui/GraphView.h"
#include "program/ProgramObjects.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <string>

namespace tarnex::app {

namespace {

// A toolbar picture for a command without a standard one: its short name on a plain button face.
QIcon GlyphIcon(const QString& glyph)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(70, 80, 95));
    p.setBrush(QColor(236, 240, 245));
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 3, 3);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(glyph.size() > 2 ? 8 : 10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(30, 60, 110));
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// Splits "Label\tShortcut".
void SetText(QAction& action, const QString& text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        action.setText(text);
        return;
    }
    action.setText(text.left(tab));
    action.setShortcut(QKeySequence(text.mid(tab + 1).trimmed()));
}

} // namespace

CMainFrame::CMainFrame(program::CProgramObjects& objects, CSettingsStore& store, QWidget* parent)
    : QMainWindow(parent), objects_(objects), store_(store), interaction_(this), files_(store, interaction_),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Tarnex"));
    // The size a desktop gives a new main window, kept unless a saved placement replaces it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 3 / 4);
    client_ = new CMainClient(this);
    client_->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(client_);
    setAcceptDrops(true);
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();

    connect(&clock_, &QTimer::timeout, this, &CMainFrame::TickClock);
    clock_.start(1000);
    TickClock();
    RebuildReports();
    UpdateChecks();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text, bool enabled)
{
    QAction* action = nullptr;
    const auto known = actions_.find(id);
    if (known != actions_.end()) {
        action = known->second;
    } else {
        action = new QAction(this);
        SetText(*action, text);
        action->setObjectName(QStringLiteral("id%1").arg(id));
        action->setEnabled(enabled);
        actions_[id] = action;
    }
    if (menu)
        menu->addAction(action);
    return action;
}

void CMainFrame::AddCommands(QMenu* menu, std::initializer_list<MenuCommand> commands)
{
    for (const MenuCommand& command : commands) {
        if (command.id == 0)
            menu->addSeparator();
        else
            AddCommand(menu, command.id, QString::fromLatin1(command.text), command.enabled);
    }
}

void CMainFrame::BuildMenus()
{
    // Commands whose windows come with later work stay in their places, disabled.
    constexpr bool later = false;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddCommands(file, {{kIdNew, "&New\tCtrl+N", later},
                       {kIdOpen, "&Open...\tCtrl+O", later},
                       {kIdSave, "&Save\tCtrl+S", later},
                       {},
                       {kIdImportCad, "&Import CAD File  \tCtrl+I", later},
                       {kIdShapeLibrary, "S&hape Library\tCtrl+H", later},
                       {kIdPlotNc, "Plot NC File", later},
                       {kIdFileConversion, "File Conversion", later},
                       {},
                       {kIdNewNest, "New Nest File", later},
                       {kIdNewGridNest, "New Grid Nest File", later},
                       {kIdNewFixtureNest, "New Fixture Nest File", later},
                       {},
                       {kIdPrint, "&Print...\tCtrl+P", later},
                       {kIdPrintSetup, "P&rint Setup...", true},
                       {}});
    fileMenu_ = file;
    recentEnd_ = file->addSeparator();
    files_.OnRecentChanged = [this] { RebuildRecentMenu(); };
    RebuildRecentMenu();
    connect(AddCommand(file, kIdExit, QStringLiteral("E&xit"), true), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    AddCommands(edit, {{kIdUndo, "&Undo\tCtrl+Z", later},
                       {kIdRedo, "&Redo\tCtrl+Y", later},
                       {},
                       {kIdCut, "Cu&t\tCtrl+X", later},
                       {kIdCopy, "&Copy\tCtrl+C", later},
                       {kIdPaste, "&Paste\tCtrl+V", later}});

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* showToolBar = AddCommand(view, kIdViewToolbar, QStringLiteral("&Toolbar"), true);
    QAction* showStatusBar = AddCommand(view, kIdViewStatusBar, QStringLiteral("&Status Bar"), true);
    for (QAction* toggle : {showToolBar, showStatusBar}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
    connect(showToolBar, &QAction::toggled, this, [this](bool on) { toolBar_->setVisible(on); });
    connect(showStatusBar, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    AddCommand(view, kIdPartExplorer, QStringLiteral("Part Explorer"), later);
    view->addSeparator();
    AddCommands(view, {{ui::kIdZoomIn, "Zoom In", later},
                       {ui::kIdZoomOut, "Zoom Out", later},
                       {ui::kIdZoomWindow, "Zoom Window", later},
                       {ui::kIdZoomExtents, "Zoom Extents", later}});

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    AddCommand(options, kIdConfiguration, QStringLiteral("&Configuration...\tCtrl+G"), later);
    QMenu* units = options->addMenu(QStringLiteral("Units"));
    auto* unitGroup = new QActionGroup(this);
    for (const auto& [id, text, inches] :
         {std::tuple{kIdEnglish, "&English", true}, std::tuple{kIdMetric, "&Metric", false}}) {
        QAction* action = AddCommand(units, id, QString::fromLatin1(text), true);
        action->setCheckable(true);
        unitGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, inch = inches] { SetInchUnits(inch); });
    }
    QMenu* graphics = options->addMenu(QStringLiteral("Graphics"));
    auto* graphicsGroup = new QActionGroup(this);
    for (const auto& [id, text, type] :
         {std::tuple{kIdGraphicsSimple, "Simple (Original)", 0}, std::tuple{kIdGraphicsShaded, "Shaded ", 1}}) {
        QAction* action = AddCommand(graphics, id, QString::fromLatin1(text), true);
        action->setCheckable(true);
        graphicsGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, method = type] { SetGraphicsType(method); });
    }
    // The anti-aliased method has a command but no menu item.
    QAction* smooth = AddCommand(nullptr, kIdGraphicsSmooth, QString(), true);
    addAction(smooth);
    connect(smooth, &QAction::triggered, this, [this] { SetGraphicsType(2); });
    options->addSeparator();
    connect(AddCommand(options, kIdPreferences, QStringLiteral("&Preferences"), true), &QAction::triggered, this,
            &CMainFrame::OnPreferences);
    connect(actions_[kIdPrintSetup], &QAction::triggered, this, &CMainFrame::OnPrintSetup);
    AddCommand(nullptr, kIdUpdate, QString(), later);

    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    connect(AddCommand(window, kIdWindowCascade, QStringLiteral("&Cascade"), true), &QAction::triggered, client_,
            &QMdiArea::cascadeSubWindows);
    connect(AddCommand(window, kIdWindowTile, QStringLiteral("&Tile"), true), &QAction::triggered, client_,
            &QMdiArea::tileSubWindows);
    AddCommand(window, kIdWindowArrange, QStringLiteral("&Arrange Icons"), true);

    // No help file ships, so help stays disabled.
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddCommand(help, kIdHelpIndex, QStringLiteral("&Help Topics"), later);
    help->addSeparator();
    AddCommand(help, kIdAbout, QStringLiteral("&About Tarnex..."), later);
    AddCommand(nullptr, kIdHelp, QStringLiteral("Help\tF1"), later);
}

void CMainFrame::RebuildRecentMenu()
{
    for (QAction* action : recentActions_) {
        actions_.erase(action->objectName().mid(2).toInt());
        delete action;
    }
    recentActions_.clear();
    const CRecentFileList& recent = files_.Recent();
    // An empty list shows its place greyed, as a fresh installation does.
    const int shown = recent.GetSize() == 0 ? 1 : recent.GetSize();
    for (int i = 0; i < shown; ++i) {
        auto* action = new QAction(this);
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
    CSettingsStore written(store_.UserFile(), store_.SystemFile());
    written.Load();
    CString path;
    if (!written.GetString(CString(CLaserReg::kKey), CString(kFileToOpenValue), path) || path.IsEmpty())
        return;
    // The value stays in the settings; this window's own write at close keeps it.
    store_.SetString(CString(CLaserReg::kKey), CString(kFileToOpenValue), path);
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
    QStyle* look = style();
    struct Button {
        int id;
        const char* name;
        QIcon icon;
    };
    // The move and rotate commands belong to the nest view; they are enabled with its selection.
    const Button buttons[] = {
        {kIdNew, "New", look->standardIcon(QStyle::SP_FileIcon)},
        {kIdOpen, "Open", look->standardIcon(QStyle::SP_DialogOpenButton)},
        {kIdSave, "Save", look->standardIcon(QStyle::SP_DialogSaveButton)},
        {0, nullptr, {}},
        {32886, "", GlyphIcon(QStringLiteral("..."))},
        {0, nullptr, {}},
        {kIdUndo, "Undo", GlyphIcon(QStringLiteral("Un"))},
        {kIdRedo, "Redo", GlyphIcon(QStringLiteral("Re"))},
        {kIdCut, "Cut", GlyphIcon(QStringLiteral("Ct"))},
        {kIdCopy, "Copy", GlyphIcon(QStringLiteral("Cp"))},
        {kIdPaste, "Paste", GlyphIcon(QStringLiteral("Pa"))},
        {kIdPrint, "Print", GlyphIcon(QStringLiteral("Pr"))},
        {0, nullptr, {}},
        {kIdAbout, "About", GlyphIcon(QStringLiteral("?"))},
        {kIdConfiguration, "Configuration", GlyphIcon(QStringLiteral("Cfg"))},
        {0, nullptr, {}},
        {ui::kIdZoomIn, "Zoom In", GlyphIcon(QStringLiteral("Z+"))},
        {ui::kIdZoomOut, "Zoom Out", GlyphIcon(QStringLiteral("Z-"))},
        {ui::kIdZoomWindow, "Zoom Window", GlyphIcon(QStringLiteral("ZW"))},
        {ui::kIdZoomExtents, "Zoom Extents", GlyphIcon(QStringLiteral("ZE"))},
        {0, nullptr, {}},
        {kIdPlotNc, "Plot NC File", GlyphIcon(QStringLiteral("NC"))},
        {kIdImportCad, "Import CAD File", GlyphIcon(QStringLiteral("CAD"))},
        {kIdShapeLibrary, "Shape Library", GlyphIcon(QStringLiteral("Shp"))},
        {0, nullptr, {}},
        {kIdNewNest, "New Nest File", GlyphIcon(QStringLiteral("N"))},
        {kIdNewGridNest, "New Grid Nest File", GlyphIcon(QStringLiteral("GN"))},
        {kIdNewFixtureNest, "New Fixture Nest File", GlyphIcon(QStringLiteral("FN"))},
        {0, nullptr, {}},
        {32854, "Move Left", look->standardIcon(QStyle::SP_ArrowLeft)},
        {32855, "Move Right", look->standardIcon(QStyle::SP_ArrowRight)},
        {CComboToolBar::kIdMoveIncrement, "Move Increment", {}},
        {32957, "", GlyphIcon(QStringLiteral("+"))},
        {32958, "", GlyphIcon(QStringLiteral("-"))},
        {32856, "Move Up", look->standardIcon(QStyle::SP_ArrowUp)},
        {32857, "Move Down", look->standardIcon(QStyle::SP_ArrowDown)},
        {32859, "Rotate Counter-Clockwise", GlyphIcon(QStringLiteral("CCW"))},
        {32860, "Rotate Clockwise", GlyphIcon(QStringLiteral("CW"))},
    };
    for (const Button& button : buttons) {
        if (button.id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        if (button.id == CComboToolBar::kIdMoveIncrement) {
            toolBar_->addWidget(toolBar_->IncrementBox());
            continue;
        }
        const bool known = actions_.count(button.id) != 0;
        QAction* action = AddCommand(nullptr, button.id, QString::fromLatin1(button.name), false);
        if (!known)
            action->setToolTip(QString::fromLatin1(button.name));
        action->setIcon(button.icon);
        toolBar_->addAction(action);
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
    pane->repaint();
}

void CMainFrame::SetInchUnits(bool inches)
{
    if (inches == inches_)
        return;
    inches_ = inches;
    BroadcastUnits();
}

void CMainFrame::BroadcastUnits()
{
    toolBar_->SetUnits(inches_);
    for (const auto& listener : unitsListeners_)
        listener(inches_);
    RebuildReports();
    UpdateChecks();
}

void CMainFrame::UpdateChecks()
{
    actions_[kIdEnglish]->setChecked(inches_);
    actions_[kIdMetric]->setChecked(!inches_);
    const int type = objects_.Settings().GraphicsType;
    actions_[kIdGraphicsSimple]->setChecked(type == 0);
    actions_[kIdGraphicsShaded]->setChecked(type == 1);
}

void CMainFrame::SetGraphicsType(int type)
{
    objects_.Settings().GraphicsType = type;
    WriteSettings();
    UpdateChecks();
    for (QMdiSubWindow* child : client_->subWindowList())
        child->update();
}

void CMainFrame::OnPreferences()
{
    ui::CColorDlg dialog(
        objects_.Settings().ColorItems,
        [this] {
            for (QMdiSubWindow* child : client_->subWindowList())
                child->widget()->update();
        },
        this);
    dialog.DoModal();
}

void CMainFrame::OnPrintSetup()
{
    QPageSetupDialog dialog(printer_.get(), this);
    dialog.exec();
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
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.tm_min, 2, 10, QLatin1Char('0'))
        .arg(time.tm_sec, 2, 10, QLatin1Char('0'))
        .arg(time.tm_hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void CMainFrame::SetInteraction(tarnex::IInteraction* messages)
{
    messages_ = messages;
    files_.SetInteraction(Interaction());
    RebuildReports();
}

nc::INcReports& CMainFrame::Reports() { return *reports_; }

void CMainFrame::RebuildReports()
{
    runTimes_ = std::make_unique<reports::CPlotPartRunTimes>(&objects_.Config());
    reports::CNestReportServices services;
    services.Config = &objects_.Config();
    services.Settings = &objects_.Settings();
    services.Interaction = &Interaction();
    services.Documents = &reportDocuments_;
    services.RunTimes = runTimes_.get();
    services.LayoutPictures = &layoutPictures_;
    services.Inches = inches_;
    reports_ = std::make_unique<CNestReport>(services);
}

bool CMainFrame::WriteSettings()
{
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
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    settings.StartX = normal.x();
    settings.StartY = normal.y();
    settings.SizeX = normal.width();
    settings.SizeY = normal.height();
    settings.Maximized = isMaximized() ? 1 : 0;
    settings.ViewInch = inches_ ? 1 : 0;
    settings.LastConfig = objects_.Config().Name;
    return WriteSettings();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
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
    clock_.stop();
    SaveSettings();
    QMainWindow::closeEvent(event);
}

} // namespace tarnex::app
