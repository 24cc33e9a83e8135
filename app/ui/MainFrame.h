#pragma once

#include "app/ui/FileOpener.h"
#include "nestui/reports/ReportServices.h"
#include "platform/CString.h"
#include "platform/Commands.h"
#include "platform/Document.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/PrintKind.h"
#include "platform/ui/WindowedInteraction.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CSettingsStore;
class QAction;
class QLabel;
class QMenu;
class QMdiSubWindow;
class QPrinter;

namespace tarnex::program {
class CProgramObjects;
}
namespace tarnex::ui {
class CDocFrame;
class IMailService;
} // namespace tarnex::ui
class CNestReport;

namespace tarnex::app {

class CComboToolBar;
class CHelpWindow;
class CMainClient;
class CPartExplorer;

// The program's main window: menus, the toolbar with the move-increment box, the status bar with
// the configuration's name and a clock, the document area with the open documents, and the
// commands that belong to no document. Its menus and toolbar hold one command per id; a command
// goes to the active document window's view, document and frame, then to this window, and is
// enabled as the first of them that has it says (disabled when none has it). It owns the open
// documents, asks for each modified one when it is closed, and writes the settings record back.
class CMainFrame : public QMainWindow, public ui::IDocumentHost, public ICommandTarget {
public:
    enum : int {
        kIdNew = tarnex::kIdFileNew,
        kIdOpen = tarnex::kIdFileOpen,
        kIdClose = tarnex::kIdFileClose,
        kIdSave = tarnex::kIdFileSave,
        kIdSaveAs = tarnex::kIdFileSaveAs,
        kIdPrint = tarnex::kIdFilePrint,
        kIdPrintPreview = tarnex::kIdFilePrintPreview,
        kIdPrintSetup = tarnex::kIdFilePrintSetup,
        kIdEmail = tarnex::kIdEmailFile,
        kIdExit = tarnex::kIdAppExit,
        kIdUndo = tarnex::kIdEditUndo,
        kIdRedo = tarnex::kIdEditRedo,
        kIdCut = tarnex::kIdEditCut,
        kIdCopy = tarnex::kIdEditCopy,
        kIdPaste = tarnex::kIdEditPaste,
        kIdFind = tarnex::kIdEditFind,
        kIdFindNext = tarnex::kIdEditRepeat,
        kIdReplace = tarnex::kIdEditReplace,
        kIdAbout = tarnex::kIdAppAbout,
        kIdHelpIndex = tarnex::kIdHelpIndex,
        kIdHelp = tarnex::kIdHelp,
        kIdConfiguration = 32787,
        kIdEnglish = 32784,
        kIdMetric = 32785,
        kIdGraphicsSimple = 32893,
        kIdGraphicsShaded = 32894,
        kIdGraphicsSmooth = 32896,
        kIdPreferences = 32810,
        kIdImportCad = 32800,
        kIdShapeLibrary = 32876,
        kIdExportCadFile = 32844, // the part window's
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
        kIdSendToControl = 32886,
        kIdMoveLeft = 32854,
        kIdMoveRight = 32855,
        kIdMoveUp = 32856,
        kIdMoveDown = 32857,
        kIdRotateCcw = 32859,
        kIdRotateCw = 32860,
        kIdIncrementUp = 32957,
        kIdIncrementDown = 32958,
    };

    CMainFrame(program::CProgramObjects& objects, CSettingsStore& store, QWidget* parent = nullptr);
    // The program's configuration, settings and services the windows work with.
    program::CProgramObjects& Objects() { return objects_; }
    ~CMainFrame() override;

    // The command of the menus and the toolbar by its id; null for an id the frame has not.
    QAction* Action(int id) const;
    // The main window's own commands, the last target of every command.
    CCommandTable& Commands() override { return commands_; }
    // The targets a command goes to now, in order: the active document window's, then this one.
    std::vector<ICommandTarget*> CommandChain();
    // Runs the command of the id on the first target that has it; false when none has it or it
    // is disabled. The states of all commands are refreshed after it.
    bool RunCommand(int id);
    // Every command enabled and checked as its first target says.
    void UpdateCommandStates();
    // The active document window, null when none is.
    ui::CDocFrame* ActiveFrame() const;
    std::vector<ui::CDocFrame*> Frames() const;
    CComboToolBar* ToolBar() const { return toolBar_; }
    CMainClient* Client() const { return client_; }
    QLabel* Pane(int id) const;
    CPartExplorer* PartExplorer() const { return partExplorer_; }
    // The Part Explorer shown or hidden and sized as the settings say, its last folder selected again
    // and its history filled.
    void RestorePartExplorer();
    // The Part Explorer command: shows the pane when hidden, hides it when shown, and stores the
    // new state.
    void OnPartExplorer();

    // Writes the active configuration's name into its pane.
    void ShowConfigName();
    // The display units: 1 inches, 0 millimetres. A change is pushed to the toolbar and the views.
    bool Inches() const override { return inches_; }
    void SetInchUnits(bool inches);
    void BroadcastUnits();
    // Views that show lengths ask to be told when the display units change.
    void AddUnitsListener(std::function<void(bool)> listener) { AddUnitsListener(nullptr, std::move(listener)); }
    void AddUnitsListener(QObject* owner, std::function<void(bool)> listener) override;

    // Stores the drawing method of the graphic views and writes the settings at once.
    void SetGraphicsType(int type);
    // Every open window and the views in it painted again, after a change of how they draw.
    void RepaintFrames() const;
    // The display colours dialog; stored colours repaint the open windows.
    void OnPreferences();
    // Opens the configuration editor, or brings its window forward when it is open.
    void OnConfiguration();
    QMdiSubWindow* ConfigWindow() const;
    // The user guide's window once Help or F1 opened it.
    CHelpWindow* HelpWindow() const;
    // The printer setup that printing starts from.
    void OnPrintSetup();
    // About Tarnex, and the conversion of a folder's part or nest files to the current form.
    void OnAbout();
    void OnFileConversion();
    // The update notice from the server at the setting "Update Address"; nothing is installed.
    void OnCheckForUpdate();
    QPrinter& Printer() override { return *printer_; }
    bool IsPrintLandscape() const;
    void SetPrintLandscape(bool landscape);
    // After Print Setup the orientation is remembered for the kind of the active view; a view
    // calls this before it prints, and with the configuration's "Remember print orientation for
    // each file type" its kind's orientation is set again.
    void RememberPrintOrientation();
    void PreparePrint(ui::PrintKind kind) override;
    void PrintDone(ui::PrintKind kind) override;

    // Every document window enabled or disabled, but the one to skip (while one window runs a
    // task the others must not disturb).
    void EnableFrames(bool enable, const QWidget* skip) override;
    void DisableFramesExcept(const QWidget* frame) { EnableFrames(false, frame); }
    void EnableAllFrames() { EnableFrames(true, nullptr); }

    // The clock pane's text for a time: "%I:%M:%S %p".
    static QString ClockText(const std::tm& time);

    // The reports written after an NC program: opened again in the program's report windows,
    // with layout pictures and part run times, in the display units.
    nc::INcReports& Reports();
    // Where the frame's messages go: its own message boxes unless another answer is set.
    tarnex::IInteraction& Interaction() override { return messages_ ? *messages_ : interaction_; }
    void SetInteraction(tarnex::IInteraction* messages);

    // Opening files as documents, and the recent-file list of the File menu.
    CFileOpener& Files() { return files_; }
    bool OpenDocumentFile(const CString& path) override { return files_.Open(path); }
    // The open documents.
    CDocumentBase* FindDocument(const CString& path) const override;
    bool CloseDocument(const CString& path) override;
    void AddDocument(std::unique_ptr<CDocumentBase> document, ui::CDocFrame* frame) override;
    int DocumentCount() const { return static_cast<int>(documents_.size()); }
    // The frame of an open document, null for none.
    ui::CDocFrame* FrameOf(const CDocumentBase& document) const;
    // Brings the window of an open file to the front; false when the file is not open.
    bool ActivateDocument(const CString& path);
    // Asks for each modified document whether to save it; false when the user cancelled.
    bool SaveAllModified();

    // E-mail through the desktop's mail program (or the service set), the desktop's program for
    // a file, and the status bar.
    bool Mail(const std::vector<CString>& files) override;
    void SetMailService(ui::IMailService* mail) { mailOverride_ = mail; }
    bool OpenWithShell(const CString& path) override;
    void ShowStatus(const CString& text) override;

    // File Open: the program's file types with a folder each and a preview; each chosen file
    // opens, a PDF file in the desktop's viewer.
    void OnFileOpen();
    // File New: the kinds that can start empty, those without a window greyed.
    void OnFileNew();
    // A later start has written a path as the settings value "FileToOpen": it is read now and
    // opened once the caller has its answer. An empty or missing value is ignored.
    void OnFileToOpen();

    // The placement, the units and the configuration's name stored into the settings record,
    // which is then written. False, after saying why, when it could not be written.
    bool SaveSettings();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Key presses go first to the active document window's view when it handles tab keys.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Files dropped on the window open as File Open opens them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct OpenDocument;
    // The action of an id, made on first use with the text and icon of the first command of the
    // id: this window's table, the active window's targets, the known texts.
    QAction* EnsureAction(int id);
    void AddMenu(QMenu* menu, const std::vector<int>& ids);
    void AddOwnCommands();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void UpdateChecks();
    void OnActiveFrameChanged();
    void ShowFrameMenus(ui::CDocFrame* frame);
    void ScheduleCommandStates();
    void ForgetDocument(const CDocumentBase* document);
    OpenDocument* FindOpen(const CString& path) const;
    void TickClock();
    bool WriteSettings();
    void RebuildReports();
    void RebuildRecentMenu();

    program::CProgramObjects& objects_;
    CSettingsStore& store_;
    CCommandTable commands_;
    std::vector<std::unique_ptr<OpenDocument>> documents_;
    QMenu* windowMenu_ = nullptr;
    std::vector<QMenu*> frameMenus_;
    QPointer<QMdiSubWindow> menusOf_;
    QPointer<QMdiSubWindow> configWindow_;
    QPointer<CHelpWindow> help_;
    QTimer stateTimer_;
    std::unique_ptr<ui::IMailService> mail_;
    ui::IMailService* mailOverride_ = nullptr;
    bool tearingDown_ = false;
    ui::CWindowedInteraction interaction_;
    tarnex::IInteraction* messages_ = nullptr;
    CFileOpener files_;
    QMenu* fileMenu_ = nullptr;
    QAction* recentEnd_ = nullptr;
    std::vector<QAction*> recentActions_;
    std::map<int, QAction*> actions_;
    // The ids whose actions are routed (the recent-file entries are not).
    std::vector<int> routed_;
    std::map<int, QLabel*> panes_;
    CComboToolBar* toolBar_ = nullptr;
    CMainClient* client_ = nullptr;
    CPartExplorer* partExplorer_ = nullptr;
    QTimer clock_;
    bool inches_ = true;
    struct UnitsListener {
        bool owned = false;
        QPointer<QObject> owner;
        std::function<void(bool)> call;
    };
    std::vector<UnitsListener> unitsListeners_;
    std::unique_ptr<QPrinter> printer_;
    bool printLandscape_[ui::kPrintKinds] = {};
    std::unique_ptr<reports::IReportDocuments> reportDocuments_;
    reports::CLayoutPictures layoutPictures_;
    std::unique_ptr<reports::CPlotPartRunTimes> runTimes_;
    std::unique_ptr<CNestReport> reports_;
};

} // namespace tarnex::app
