#pragma once

#include "app/ui/FileOpener.h"
#include "nestui/reports/ReportServices.h"
#include "platform/CString.h"
#include "platform/ui/WindowedInteraction.h"

#include <QMainWindow>
#include <QTimer>

#include <ctime>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class CSettingsStore;
class QAction;
class QLabel;
class QPrinter;

namespace tarnex::program {
class CProgramObjects;
}
class CNestReport;

namespace tarnex::app {

class CComboToolBar;
class CMainClient;

// The program's main window: menus, the toolbar with the move-increment box, the status bar with
// the configuration's name and a clock, the document area, and the commands that belong to no
// document. It writes the settings record back when it is closed.
class CMainFrame : public QMainWindow {
public:
    enum : int {
        kIdNew = 57600,
        kIdOpen = 57601,
        kIdSave = 57603,
        kIdPrint = 57607,
        kIdPrintSetup = 57606,
        kIdExit = 57665,
        kIdUndo = 57643,
        kIdRedo = 57644,
        kIdCut = 57635,
        kIdCopy = 57634,
        kIdPaste = 57637,
        kIdAbout = 57664,
        kIdHelpIndex = 57666,
        kIdHelp = 57670,
        kIdConfiguration = 32787,
        kIdEnglish = 32784,
        kIdMetric = 32785,
        kIdGraphicsSimple = 32893,
        kIdGraphicsShaded = 32894,
        kIdGraphicsSmooth = 32896,
        kIdPreferences = 32810,
        kIdImportCad = 32800,
        kIdShapeLibrary = 32876,
        kIdFileConversion = 32846,
        kIdPlotNc = 32776,
        kIdNewNest = 32847,
        kIdNewGridNest = 32848,
        kIdNewFixtureNest = 32849,
        kIdPartExplorer = 32942,
        kIdUpdate = 267,
        kIdViewToolbar = 59392,
        kIdViewStatusBar = 59393,
        kIdWindowCascade = 57650,
        kIdWindowTile = 57651,
        kIdWindowArrange = 57649,
        kIdPaneConfig = 59144,
        kIdPaneCaps = 59137,
        kIdPaneNum = 59138,
        kIdPaneScroll = 59139,
        kIdPaneClock = 59143,
        kIdRecentFile1 = 57616,
    };

    CMainFrame(program::CProgramObjects& objects, CSettingsStore& store, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The command of the menus and the toolbar by its id; null for an id the frame has not.
    QAction* Action(int id) const;
    CComboToolBar* ToolBar() const { return toolBar_; }
    CMainClient* Client() const { return client_; }
    QLabel* Pane(int id) const;

    // Writes the active configuration's name into its pane.
    void ShowConfigName();
    // The display units: 1 inches, 0 millimetres. A change is pushed to the toolbar and the views.
    bool Inches() const { return inches_; }
    void SetInchUnits(bool inches);
    void BroadcastUnits();
    // Views that show lengths ask to be told when the display units change.
    void AddUnitsListener(std::function<void(bool)> listener) { unitsListeners_.push_back(std::move(listener)); }

    // Stores the drawing method of the graphic views and writes the settings at once.
    void SetGraphicsType(int type);
    // The display colours dialog; stored colours repaint the open windows.
    void OnPreferences();
    // The printer setup that printing starts from.
    void OnPrintSetup();
    QPrinter& Printer() { return *printer_; }
    bool IsPrintLandscape() const;
    void SetPrintLandscape(bool landscape);

    // The clock pane's text for a time: "%I:%M:%S %p".
    static QString ClockText(const std::tm& time);

    // The reports written after an NC program: opened in the desktop's viewer, with layout
    // pictures and part run times, in the display units.
    nc::INcReports& Reports();
    // Where the frame's messages go: its own message boxes unless another answer is set.
    tarnex::IInteraction& Interaction() { return messages_ ? *messages_ : interaction_; }
    void SetInteraction(tarnex::IInteraction* messages);

    // Opening files as documents, and the recent-file list of the File menu.
    CFileOpener& Files() { return files_; }
    bool OpenDocumentFile(const CString& path) { return files_.Open(path); }
    // A later start has written a path as the settings value "FileToOpen": it is read now and
    // opened once the caller has its answer. An empty or missing value is ignored.
    void OnFileToOpen();

    // The placement, the units and the configuration's name stored into the settings record,
    // which is then written. False, after saying why, when it could not be written.
    bool SaveSettings();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window open as File Open opens them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A menu's commands in order; an entry without an id is a separator.
    struct MenuCommand {
        int id = 0;
        const char* text = nullptr;
        bool enabled = false;
    };
    QAction* AddCommand(QMenu* menu, int id, const QString& text, bool enabled);
    void AddCommands(QMenu* menu, std::initializer_list<MenuCommand> commands);
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void UpdateChecks();
    void TickClock();
    bool WriteSettings();
    void RebuildReports();
    void RebuildRecentMenu();

    program::CProgramObjects& objects_;
    CSettingsStore& store_;
    ui::CWindowedInteraction interaction_;
    tarnex::IInteraction* messages_ = nullptr;
    CFileOpener files_;
    QMenu* fileMenu_ = nullptr;
    QAction* recentEnd_ = nullptr;
    std::vector<QAction*> recentActions_;
    std::map<int, QAction*> actions_;
    std::map<int, QLabel*> panes_;
    CComboToolBar* toolBar_ = nullptr;
    CMainClient* client_ = nullptr;
    QTimer clock_;
    bool inches_ = true;
    std::vector<std::function<void(bool)>> unitsListeners_;
    std::unique_ptr<QPrinter> printer_;
    reports::CDesktopReportDocuments reportDocuments_;
    reports::CLayoutPictures layoutPictures_;
    std::unique_ptr<reports::CPlotPartRunTimes> runTimes_;
    std::unique_ptr<CNestReport> reports_;
};

} // namespace tarnex::app
