/*
 * Tests the main window as a whole: settings in and out, commands and their enabling, recent
 * files, drops, document windows, printing orientation, exit, and the placement arithmetic.
 * MainFrameTest starts a session over a settings file in a temporary folder, and
 * DocumentWindowsTest adds a small report document, view and frame with an opener for them. Tests
 * drive the window through its actions and events, then check widgets, the live settings objects
 * or the file read afresh from disk. Messages are collected in one list that must be empty at the
 * end, so a test that expects a message has to take it out.
 */
#include "app/ui/MainFrame.h"

#include "app/AutomationRoads.h"
#include "app/RecentFiles.h"
#include "app/ui/ComboToolBar.h"
#include "app/ui/FileDialogs.h"
#include "app/ui/InteractiveStart.h"
#include "app/ui/MainClient.h"
#include "app/ui/PartExplorer.h"
#include "app/ui/ExplorerTree.h"
#include "app/ui/WindowPlacement.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Interaction.h"
#include "platform/Document.h"
#include "platform/SettingsStore.h"
#include "platform/StatusCodes.h"
#include "platform/ui/DesktopServices.h"
#include "platform/ui/DocFrame.h"
#include "platform/ui/GraphView.h"
#include "program/ProgramObjects.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>
#include <QWidgetAction>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::CDocumentBase;
using tarnex::app::CComboToolBar;
using tarnex::app::CMainFrame;

const fs::path kData = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data";

// A main window over a settings file of its own, started as the program starts it.
class MainFrameTest : public ::testing::Test {
protected:
    // The order matters: the application must exist before any widget, and the settings must be
    // saved and loaded before the session starts from them.
    void SetUp() override
    {
        tarnex::ui::test::EnsureApplication();
        store = std::make_unique<CSettingsStore>(settingsFile.string(), "");
        const CString key(CLaserReg::kKey);
        // A written settings file always holds the window's place.
        store->SetString(key, CString(u"Start X"), CString(u"0"));
        // Tests rely on these two values: the status pane shows Sample, and the move increments
        // start in inches.
        store->SetString(key, CString(u"Last Config"), CString(u"Sample"));
        store->SetString(key, CString(u"View Inch"), CString(u"1"));
        for (const auto& [name, value] : extra)
            store->SetString(key, CString(name), CString(value));
        ASSERT_TRUE(store->Save());
        store->Load();
        session = tarnex::app::StartInteractive(objects, *store, CString(kData.string()), &messages);
    }
    // The frame goes first, so that messages raised while it is destroyed are also in the list
    // when it is checked.
    void TearDown() override
    {
        session.Frame.reset();
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
    }

    CMainFrame& Frame() { return *session.Frame; }
    // Loads a new store from the file, so a check sees what was really saved and not what the
    // running window holds in memory.
    CSettingsStore Reread() const
    {
        CSettingsStore written(settingsFile.string(), "");
        written.Load();
        return written;
    }
    CString Written(const char16_t* name) const
    {
        // The fallback text makes a key that was not written differ from one that was written as
        // 0.
        return Reread().GetString(CString(CLaserReg::kKey), CString(name), CString(u"<none>"));
    }

    // The folder is declared before the path built from it, because members are initialized in
    // this order.
    tarnex::test::TempFolder dir{"tarnex-frame"};
    fs::path settingsFile = dir / "settings.ini";
    std::vector<std::pair<const char*, const char*>> extra;
    tarnex::program::CProgramObjects objects;
    std::unique_ptr<CSettingsStore> store;
    QStringList said;
    // Each message is kept as its kind, a colon and its text, the form in which tests compare it.
    tarnex::CHeadlessInteraction messages{[this](const CString& kind, const CString& text) {
        said << QString::fromStdU16String(kind.Str() + u": " + text.Str());
    }};
    // Declared last and so destroyed first, while the objects, the store and the interaction it
    // was started with still exist.
    tarnex::app::CInteractiveSession session;
};

QStringList Steps(const CComboToolBar& bar)
{
    QStringList steps;
    for (int i = 0; i < bar.IncrementBox()->count(); ++i)
        steps << bar.IncrementBox()->itemText(i);
    return steps;
}

// Switches to metric and back while counting the listener's calls, and checks that the increment
// list, its selection and the nudge distance follow the units.
TEST_F(MainFrameTest, UnitsRefillTheMoveIncrementsAndTellTheViewsOnlyOnAChange)
{
    int told = 0;
    Frame().AddUnitsListener([&](bool) { ++told; });
    CComboToolBar& bar = *Frame().ToolBar();
    EXPECT_EQ(bar.IncrementBox()->currentText(), QStringLiteral("1.000 in."));

    Frame().Action(CMainFrame::kIdMetric)->trigger();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Steps(bar), (QStringList{"0.01 mm", "0.05 mm", "0.25 mm", "1.00 mm", "5.00 mm", "20.00 mm"}));
    // Index 5 is the last of the six metric steps, 20.00 mm; a change of units selects an entry of
    // the new list.
    EXPECT_EQ(bar.IncrementBox()->currentIndex(), 5);
    EXPECT_TRUE(Frame().Action(CMainFrame::kIdMetric)->isChecked());
    bar.IncrementBox()->setCurrentIndex(2);
    // The nudge distance is in inches whatever the list shows: 0.25 mm gives 0.25 / 25.4, about
    // 0.0098.
    EXPECT_DOUBLE_EQ(bar.GetNudgeDistance(), 0.25 / 25.4);

    // The first trigger leaves metric and raises the count from 1 to 2; the second finds English
    // already set and must not call the listener.
    Frame().Action(CMainFrame::kIdEnglish)->trigger();
    Frame().Action(CMainFrame::kIdEnglish)->trigger();
    EXPECT_EQ(told, 2) << "English while English does nothing";
    EXPECT_EQ(bar.IncrementBox()->currentText(), QStringLiteral("1.000 in."));
    // The 0.25 mm chosen before is not carried over: going back to inches selects 1.000 in. again.
    EXPECT_DOUBLE_EQ(bar.GetNudgeDistance(), 1.0);
    EXPECT_FALSE(bar.IncrementBox()->isEnabled()) << "no nest view has a selection";
}

// The commands whose windows come later, and those of document windows while none is open, are
// there with their labels, disabled: nobody answers them.
TEST_F(MainFrameTest, CommandsOfLaterWindowsAreDisabledAndTheFramesOwnAreEnabled)
{
    // The labels are compared with their ampersands and trailing dots, so a changed access key
    // fails here too.
    const std::pair<int, const char*> disabled[] = {
        {CMainFrame::kIdPlotNc, "P&lot NC File"},
        {CMainFrame::kIdSave, "&Save"},
        {CMainFrame::kIdSaveAs, "Save &As..."},
        {CMainFrame::kIdClose, "&Close"},
        {CMainFrame::kIdPrint, "&Print..."},
        {CMainFrame::kIdEmail, "&Email File..."},
        {CMainFrame::kIdUndo, "&Undo"},
        {CMainFrame::kIdPaste, "&Paste"},
        {tarnex::ui::kIdZoomIn, "Zoom In"},
        {CMainFrame::kIdMoveLeft, "Move Left"},
        {CMainFrame::kIdSendToControl, "Open NC file in Laser Control"},
    };
    for (const auto& [id, text] : disabled) {
        QAction* action = Frame().Action(id);
        // Stops the test at a missing action, since the lines below would read through a null
        // pointer.
        ASSERT_NE(action, nullptr) << id;
        EXPECT_FALSE(action->isEnabled()) << id;
        EXPECT_EQ(action->text(), QString::fromLatin1(text)) << id;
    }
    EXPECT_EQ(Frame().Action(CMainFrame::kIdConfiguration)->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_EQ(Frame().Action(CMainFrame::kIdConfiguration)->text(), QStringLiteral("&Configuration..."));
    for (int id :
         {CMainFrame::kIdConfiguration, CMainFrame::kIdEnglish, CMainFrame::kIdMetric, CMainFrame::kIdGraphicsSimple,
          CMainFrame::kIdGraphicsShaded, CMainFrame::kIdPreferences, CMainFrame::kIdPrintSetup, CMainFrame::kIdExit,
          CMainFrame::kIdPartExplorer, CMainFrame::kIdOpen, CMainFrame::kIdNew, CMainFrame::kIdNewNest})
        EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
    // About, the file converter and the update notice have their windows, and the help its guide.
    for (int id : {CMainFrame::kIdAbout, CMainFrame::kIdFileConversion, CMainFrame::kIdUpdate})
        EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
    for (const auto& [id, text] : {std::pair<int, const char*>{CMainFrame::kIdHelpIndex, "&Help Topics"},
                                   std::pair<int, const char*>{CMainFrame::kIdHelp, "Help"}}) {
        EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
        EXPECT_EQ(Frame().Action(id)->text(), QString::fromLatin1(text)) << id;
    }
    // The drawing import and the shape library have their windows.
    for (const auto& [id, text] : {std::pair<int, const char*>{CMainFrame::kIdImportCad, "&Import CAD File  "},
                                   std::pair<int, const char*>{CMainFrame::kIdShapeLibrary, "S&hape Library"}}) {
        EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
        EXPECT_EQ(Frame().Action(id)->text(), QString::fromLatin1(text)) << id;
    }
}

// Every button of the toolbar shows a picture of 24 pixels, none of them letters.
TEST_F(MainFrameTest, EveryToolbarButtonHasAPicture)
{
    int buttons = 0;
    for (QAction* action : Frame().ToolBar()->actions()) {
        // Separators and the actions that carry a widget, such as a combo box, have no button
        // picture to check.
        if (action->isSeparator() || qobject_cast<QWidgetAction*>(action))
            continue;
        ++buttons;
        // An icon may return a smaller picture than the one asked for, so the size is checked
        // before the pixels are counted.
        const QImage picture = action->icon().pixmap(QSize(24, 24)).toImage();
        EXPECT_EQ(picture.size(), QSize(24, 24)) << action->objectName().toStdString();
        int painted = 0;
        // A pixel counts as painted when its alpha is above 32 of 255, which leaves out faint
        // edges; more than 20 of the 576 pixels must be painted, so an empty picture fails.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                painted += qAlpha(picture.pixel(x, y)) > 32;
        EXPECT_GT(painted, 20) << action->objectName().toStdString();
    }
    // Guards against a loop that passed because it met no buttons. The number has to change
    // whenever a toolbar button is added or removed.
    EXPECT_EQ(buttons, 30);
}

TEST_F(MainFrameTest, ShowsTheConfigurationOnTheBackgroundAndSavesAPicture)
{
    tarnex::app::ShowMainWindow(session);
    Frame().resize(1000, 700);
    EXPECT_EQ(Frame().Pane(CMainFrame::kIdPaneConfig)->text(), QStringLiteral("Sample"));
    // Eleven characters is the length of a time such as 09:05:07 PM; the time itself changes, so
    // just the length is compared.
    EXPECT_EQ(Frame().Pane(CMainFrame::kIdPaneClock)->text().size(), 11);
    const QImage client = Frame().Client()->grab().toImage();
    // The mask drops the alpha byte, so just red, green and blue are compared. The pixel near the
    // corner lies on the plain background, the one in the middle on the picture.
    EXPECT_EQ(client.pixel(3, 3) & 0xFFFFFF, tarnex::app::kMainBackground & 0xFFFFFF);
    EXPECT_NE(client.pixel(client.width() / 2, client.height() / 2), client.pixel(3, 3)) << "the picture";
    Frame().grab().save(QStringLiteral("main-window.png"));
}

// Gives the window a known place and metric units, closes it, and reads every value back from the
// file.
TEST_F(MainFrameTest, ClosingWritesThePlacementTheUnitsAndTheConfiguration)
{
    Frame().setGeometry(40, 50, 640, 480);
    Frame().Action(CMainFrame::kIdMetric)->trigger();
    Frame().close();
    EXPECT_EQ(Written(u"Start X"), CString(u"40"));
    EXPECT_EQ(Written(u"Start Y"), CString(u"50"));
    EXPECT_EQ(Written(u"Size X"), CString(u"640"));
    EXPECT_EQ(Written(u"Size Y"), CString(u"480"));
    EXPECT_EQ(Written(u"Maximized"), CString(u"0"));
    // The fixture starts with 1, so the 0 shows that the switch to metric reached the file.
    EXPECT_EQ(Written(u"View Inch"), CString(u"0"));
    EXPECT_EQ(Written(u"Last Config"), CString(u"Sample"));
}

// The window stays open throughout, so the values read from the file were written by the command
// itself and not at close.
TEST_F(MainFrameTest, TheGraphicsTypeIsWrittenAtOnce)
{
    Frame().Action(CMainFrame::kIdGraphicsSimple)->trigger();
    EXPECT_EQ(objects.Settings().GraphicsType, 0);
    EXPECT_EQ(Written(u"Graphics Type"), CString(u"0"));
    EXPECT_TRUE(Frame().Action(CMainFrame::kIdGraphicsSimple)->isChecked());
    Frame().Action(CMainFrame::kIdGraphicsSmooth)->trigger();
    // Choosing a type must also clear the other two checks, since the three are alternatives.
    EXPECT_EQ(Written(u"Graphics Type"), CString(u"2"));
    EXPECT_FALSE(Frame().Action(CMainFrame::kIdGraphicsSimple)->isChecked());
    EXPECT_FALSE(Frame().Action(CMainFrame::kIdGraphicsShaded)->isChecked());
}

TEST_F(MainFrameTest, TheFileMenuListsRecentFilesAndOpensThem)
{
    // Before any file is opened, the first entry is a disabled placeholder with a fixed label.
    QAction* first = Frame().Action(CMainFrame::kIdRecentFile1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("Recent File"));
    EXPECT_FALSE(first->isEnabled());

    std::vector<std::string> opened;
    // Stands in for the nest window: it notes the file name and reports success, so the list can
    // be tested without a real document.
    Frame().Files().RegisterOpener(128, [&](const CString& path) {
        opened.push_back(fs::path(path.ToUtf8()).filename().string());
        return true;
    });
    for (const char* name : {"one.nst", "two.nst"}) {
        std::ofstream(dir / name) << "x";
        ASSERT_TRUE(Frame().OpenDocumentFile(CString((dir / name).string())));
    }
    const QString two = QString::fromStdString((dir / "two.nst").string());
    // The newest file comes first, with its number as the access key, followed by the full path.
    EXPECT_EQ(Frame().Action(CMainFrame::kIdRecentFile1)->text(), QStringLiteral("&1 ") + two);
    // The entries have consecutive ids, so adding 1 gives the second one, which is now one.nst.
    QAction* second = Frame().Action(CMainFrame::kIdRecentFile1 + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isEnabled());
    second->trigger();
    QCoreApplication::processEvents();
    // The third entry comes from the menu command, which went through the same opener as the two
    // direct calls.
    EXPECT_EQ(opened, (std::vector<std::string>{"one.nst", "two.nst", "one.nst"}));
    EXPECT_NE(Frame().Action(CMainFrame::kIdRecentFile1)->text().indexOf(QStringLiteral("one.nst")), -1);

    Frame().close();
    tarnex::app::CRecentFileList written;
    written.ReadList(Reread());
    // Opening one.nst again moved it to the top without adding it twice, so two entries are
    // written, not three.
    EXPECT_EQ(written.GetSize(), 2);
}

// Writes the path through a second store on the same file, as another start of the program would,
// and then tells the window to look.
TEST_F(MainFrameTest, FileToOpenOpensThePathAnotherStartWrote)
{
    std::vector<std::string> opened;
    Frame().Files().RegisterOpener(128, [&](const CString& path) {
        opened.push_back(path.ToUtf8());
        return true;
    });
    const std::string nest = (dir / "handed.nst").string();
    std::ofstream(nest) << "x";
    const CString key(CLaserReg::kKey);
    for (const char* value : {"", nest.c_str()}) {
        CSettingsStore other(settingsFile.string(), "");
        // Loading first keeps the other settings in the file when this store is saved with its one
        // changed value.
        other.Load();
        other.SetString(key, CString(u"FileToOpen"), CString(value));
        ASSERT_TRUE(other.Save());
        // The window's own store was loaded before this value was written, so the path can be
        // found just by reading the file again.
        Frame().OnFileToOpen();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(opened, std::vector<std::string>{nest});
    // The value stays, also through this window's own write at close.
    Frame().close();
    EXPECT_EQ(Written(u"FileToOpen"), CString(nest));
}

// Sends the drag and drop events straight to the main window; they are handled before sendEvent
// returns, so the result can be checked at once.
TEST_F(MainFrameTest, DroppedFilesOpen)
{
    std::vector<std::string> opened;
    Frame().Files().RegisterOpener(128, [&](const CString& path) {
        opened.push_back(fs::path(path.ToUtf8()).filename().string());
        return true;
    });
    QList<QUrl> urls;
    for (const char* name : {"a.nst", "b.nst"}) {
        std::ofstream(dir / name) << "x";
        urls << QUrl::fromLocalFile(QString::fromStdString((dir / name).string()));
    }
    // A web address among the files must be passed over without stopping the two local files from
    // opening.
    urls << QUrl(QStringLiteral("https://example.org/c.nst"));
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(Frame().width() / 2.0, Frame().height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &enter);
    // An accepted enter event is what lets a real drop follow, so it is checked on its own.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &drop);
    EXPECT_EQ(opened, (std::vector<std::string>{"a.nst", "b.nst"}));
}

// The pane toggles with its command, stores its state, and lists each part file opened.
TEST_F(MainFrameTest, ThePartExplorerTogglesAndListsOpenedParts)
{
    tarnex::app::CPartExplorer& pane = *Frame().PartExplorer();
    QAction* command = Frame().Action(CMainFrame::kIdPartExplorer);
    EXPECT_EQ(pane.windowTitle(), QStringLiteral("Part Explorer"));
    EXPECT_FALSE(pane.isHidden()) << "shown at start by default";
    EXPECT_TRUE(command->isChecked());
    command->trigger();
    EXPECT_TRUE(pane.isHidden());
    EXPECT_FALSE(command->isChecked());
    EXPECT_EQ(objects.Settings().PartExplorerShow, 0);

    // This opener accepts the part without making a window; the history in the pane is filled all
    // the same once the file counts as opened.
    Frame().Files().RegisterOpener(106, [](const CString&) { return true; });
    const fs::path part = dir / "p.prt";
    fs::copy_file(fs::path(TARNEX_TEST_DATA) / "part" / "rich.prt", part);
    ASSERT_TRUE(Frame().OpenDocumentFile(CString(part.string())));
    EXPECT_EQ(pane.HistoryPaths(), std::vector<CString>{CString(part.string())});
    // The folder selected in the tree is kept for the next start.
    const QString folder = QString::fromStdString(dir.path().string());
    // The cast holds as long as the tree works directly on a QFileSystemModel; a proxy model put
    // between them would break it.
    pane.Tree()->setCurrentIndex(static_cast<QFileSystemModel*>(pane.Tree()->model())->index(folder));
    Frame().close();
    EXPECT_EQ(Written(u"Part Explorer Show"), CString(u"0"));
    const CSettingsStore written = Reread();
    EXPECT_EQ(written.GetString(CString(CLaserReg::kHistoryKey), CString(u"File1"), CString()), CString(part.string()));
    std::vector<uint8_t> last;
    ASSERT_TRUE(written.GetBinary(CString(u"Software\\Korvane Zarerazadudo\\Quillmark\\Settings"),
                                  CString(u"Last Path"), last));
    // The path is stored as UTF-8 bytes. The whole stored length is compared, so an added
    // terminating zero would fail.
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(last.data()), qsizetype(last.size())), folder);
}

// A document window that prints as a kind and takes Enter before anyone else.
class KindFrame : public tarnex::ui::CDocFrame {
public:
    // The view is kept a second time in keys under its own type, so that tests can send key events
    // to it and read what it received.
    KindFrame(CDocumentBase& document, tarnex::ui::IDocumentHost& host, tarnex::ui::PrintKind kind)
        : CDocFrame(document, host), kind_(kind)
    {
        auto* view = new KeyView;
        SetView(view);
        keys = view;
    }
    std::optional<tarnex::ui::PrintKind> PrintKind() const override { return kind_; }
    // Returning true takes the key, and the view does not get it. Return is counted and taken;
    // other keys pass on.
    bool HandleTabKeys(const QKeyEvent& key) override
    {
        taken += key.key() == Qt::Key_Return;
        return key.key() == Qt::Key_Return;
    }
    struct KeyView : QWidget {
        KeyView() { setFocusPolicy(Qt::StrongFocus); }
        // Records the key and does not call the base class, so reached holds exactly the keys that
        // the frame let through.
        void keyPressEvent(QKeyEvent* event) override { reached.push_back(event->key()); }
        std::vector<int> reached;
    };
    KeyView* keys = nullptr;
    int taken = 0;

private:
    tarnex::ui::PrintKind kind_;
};

// Puts a part window and a report window side by side and tests what they share: being disabled
// together, the frame's first look at keys, and one print orientation for each kind.
TEST_F(MainFrameTest, DocumentWindowsShareEnablingKeysAndPrintOrientations)
{
    auto partDocument = std::make_unique<CDocumentBase>(106);
    // The frame takes a reference to the document before its ownership moves into the main window;
    // the move leaves the object where it is, so the reference stays valid.
    auto* part = new KindFrame(*partDocument, Frame(), tarnex::ui::PrintKind::part);
    auto reportDocument = std::make_unique<CDocumentBase>(194);
    auto* report = new KindFrame(*reportDocument, Frame(), tarnex::ui::PrintKind::report);
    Frame().show();
    Frame().AddDocument(std::move(partDocument), part);
    Frame().AddDocument(std::move(reportDocument), report);
    QMdiSubWindow* partWindow = part;
    QMdiSubWindow* reportWindow = report;

    // Every window but the given one is disabled, until EnableAllFrames brings them back.
    Frame().DisableFramesExcept(reportWindow);
    EXPECT_FALSE(partWindow->isEnabled());
    EXPECT_TRUE(reportWindow->isEnabled());
    Frame().EnableAllFrames();
    EXPECT_TRUE(partWindow->isEnabled());

    Frame().Client()->setActiveSubWindow(partWindow);
    // Return is taken by the frame and A reaches the view, so taken ends at 1 and reached holds
    // just A.
    for (int key : {Qt::Key_Return, Qt::Key_A}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(part->keys, &press);
    }
    EXPECT_EQ(part->taken, 1);
    EXPECT_EQ(part->keys->reached, std::vector<int>{Qt::Key_A});

    // Each kind keeps the orientation set while its view was active; it is put back before
    // printing only while the configuration asks for it.
    Frame().SetPrintLandscape(true);
    // The orientation is remembered for the window that is active at this moment, so the right
    // window must be activated before each of these calls.
    Frame().RememberPrintOrientation();
    Frame().Client()->setActiveSubWindow(reportWindow);
    Frame().SetPrintLandscape(false);
    Frame().RememberPrintOrientation();
    objects.Config().RememberPrintOrientation = 1;
    // The report left the orientation upright, so landscape here can come just from what was
    // remembered for the part kind.
    Frame().PreparePrint(tarnex::ui::PrintKind::part);
    EXPECT_TRUE(Frame().IsPrintLandscape());
    Frame().PreparePrint(tarnex::ui::PrintKind::report);
    EXPECT_FALSE(Frame().IsPrintLandscape());
    objects.Config().RememberPrintOrientation = 0;
    // With the option off nothing is put back: the upright setting left by the report stays,
    // although landscape is remembered for parts.
    Frame().PreparePrint(tarnex::ui::PrintKind::part);
    EXPECT_FALSE(Frame().IsPrintLandscape());
}

// A text document of the report kind, its view answering Zoom In and its frame Zoom In and
// Zoom Out, with a menu of its own.
class ReportDoc : public CDocumentBase {
public:
    // The kind number 194 is the one the fixture registers its opener under.
    ReportDoc() : CDocumentBase(194) {}
    std::string Text;
    void Type(const std::string& more)
    {
        Text += more;
        // Tells the base class that the document was modified; the star in the window title, the
        // Save command and the question at exit follow from it.
        Change(1);
    }

protected:
    // This class just turns bytes into text and back; finding, reading and writing the file is
    // left to the base class.
    int ReadBytes(const std::string& bytes) override
    {
        Text = bytes;
        return tarnex::kStatusSuccess;
    }
    int WriteBytes(std::string& bytes) const override
    {
        bytes = Text;
        return tarnex::kStatusSuccess;
    }
};

class ReportView : public QWidget, public tarnex::ICommandTarget {
public:
    // The list belongs to the test and is held by reference, so it must outlive the view.
    explicit ReportView(std::vector<std::string>& ran) : ran_(ran)
    {
        table.Add(tarnex::ui::kIdZoomIn, CString(u"Zoom In"), "zoom-in", [this] { ran_.push_back("view zoom in"); });
    }
    tarnex::CCommandTable& Commands() override { return table; }
    tarnex::CCommandTable table;

private:
    std::vector<std::string>& ran_;
};

class ReportFrame : public tarnex::ui::CDocFrame {
public:
    ReportFrame(ReportDoc& doc, tarnex::ui::IDocumentHost& host, std::vector<std::string>& ran) : CDocFrame(doc, host)
    {
        auto* view = new ReportView(ran);
        // The view is passed twice, once as the widget to show and once as the target that is
        // offered commands.
        SetView(view, view);
        // Zoom In is answered by both the view and the frame, and each writes its own text to the
        // list, so a test can see which one ran.
        commands_.Add(tarnex::ui::kIdZoomIn, CString(u"Zoom In"), "zoom-in",
                      [&ran] { ran.push_back("frame zoom in"); });
        commands_.Add(tarnex::ui::kIdZoomOut, CString(u"Zoom Out"), "zoom-out",
                      [&ran] { ran.push_back("frame zoom out"); });
        commands_.Add(40001, CString(u"&Word Wrap"), "", [&ran] { ran.push_back("wrap"); });
    }
    // The menu names its commands by id, and their labels come from the command table: 40001
    // appears as Word Wrap.
    std::vector<tarnex::ui::CFrameMenu> Menus() const override
    {
        return {{CString(u"&Report"), {40001, 0, tarnex::ui::kIdZoomOut}}};
    }
};

// The main window with a report kind registered as every kind registers, and a mail service
// that keeps what it was given.
class DocumentWindowsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because it starts the session that Frame() returns.
        MainFrameTest::SetUp();
        Frame().Files().RegisterOpener(194, [this](const CString& path) {
            auto doc = std::make_unique<ReportDoc>();
            const int status = doc->Load(path);
            // A file that cannot be read ends here, before any window is made, and the document is
            // freed with its pointer.
            if (status != tarnex::kStatusSuccess)
                return false;
            auto* frame = new ReportFrame(*doc, Frame(), ran);
            Frame().AddDocument(std::move(doc), frame);
            return true;
        });
        // The window gets a pointer to a member of this fixture, which is still there when
        // TearDown destroys the window.
        Frame().SetMailService(&mail);
        Frame().show();
    }
    struct Mail : tarnex::ui::IMailService {
        bool SendFiles(const std::vector<CString>& paths) override
        {
            sent.push_back(paths);
            return true;
        }
        std::vector<std::vector<CString>> sent;
    };
    std::string Report(const char* name, const char* text)
    {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // False stands for an id without an action as well as for a disabled action, so a test that
    // needs the action to exist must check that too.
    bool Enabled(int id) { return Frame().Action(id) && Frame().Action(id)->isEnabled(); }
    QStringList MenuTitles()
    {
        QStringList titles;
        for (QAction* menu : Frame().menuBar()->actions())
            titles << menu->text();
        return titles;
    }

    std::vector<std::string> ran;
    Mail mail;
};

// The opener puts the file's document into a window of the document area; the same file named
// another way brings that window forward instead of opening it twice.
TEST_F(DocumentWindowsTest, AFileOpensOnceInAWindowOfTheDocumentArea)
{
    const std::string path = Report("one.rpt", "report text");
    ASSERT_TRUE(Frame().OpenDocumentFile(CString(path)));
    ASSERT_EQ(Frame().DocumentCount(), 1);
    tarnex::ui::CDocFrame* frame = Frame().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Frame().Client()->subWindowList().size(), 1);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("one.rpt"));

    // The result of this repeated open is checked by the count below: after two.rpt has opened
    // there are 2 documents, not 3.
    ASSERT_TRUE(Frame().OpenDocumentFile(CString(path)));
    Report("two.rpt", "more");
    ASSERT_TRUE(Frame().OpenDocumentFile(CString((dir / "two.rpt").string())));
    EXPECT_EQ(Frame().DocumentCount(), 2);
    // The path leads through a single dot and into sub and out again, so its text differs from the
    // first path while it names the same file.
    const std::string other = (dir / "." / "sub" / ".." / "one.rpt").string();
    // The folder must really exist, since the file system follows sub/.. just when there is such a
    // folder.
    fs::create_directory(dir / "sub");
    ASSERT_TRUE(Frame().OpenDocumentFile(CString(other)));
    EXPECT_EQ(Frame().DocumentCount(), 2);
    EXPECT_EQ(Frame().ActiveFrame(), frame) << "the open window came to the front";
    // The lookup has to see through the longer path as well, and return the document of the window
    // already open.
    EXPECT_EQ(Frame().FindDocument(CString(other)), &frame->Document());

    // Closing the path's window forgets the document.
    EXPECT_TRUE(Frame().CloseDocument(CString(path)));
    EXPECT_EQ(Frame().FindDocument(CString(path)), nullptr);
    // A closed window is deleted through a posted event that plain event processing may leave
    // waiting, so it is sent explicitly before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame().DocumentCount(), 1);
    EXPECT_EQ(Frame().Client()->subWindowList().size(), 1);
}

// A command goes to the active window's view before its frame, and to the main window last; an
// id that nobody answers is disabled; Save follows the document.
TEST_F(DocumentWindowsTest, CommandsGoToTheActiveWindowFirstAndAreDisabledWhereNobodyAnswers)
{
    EXPECT_FALSE(Enabled(CMainFrame::kIdSave));
    EXPECT_FALSE(Enabled(tarnex::ui::kIdZoomIn));
    ASSERT_TRUE(Frame().OpenDocumentFile(CString(Report("a.rpt", "old"))));
    tarnex::ui::CDocFrame* frame = Frame().ActiveFrame();
    // The cast holds because the fixture's opener makes nothing but ReportDoc objects.
    auto& doc = static_cast<ReportDoc&>(frame->Document());

    EXPECT_TRUE(Enabled(tarnex::ui::kIdZoomIn));
    Frame().Action(tarnex::ui::kIdZoomIn)->trigger();
    Frame().Action(tarnex::ui::kIdZoomOut)->trigger();
    // Each command ran once: the view took Zoom In, so the frame's own entry stayed unused, while
    // Zoom Out, unknown to the view, went on to the frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"view zoom in", "frame zoom out"}));
    EXPECT_FALSE(Enabled(CMainFrame::kIdUndo)) << "no window answers Undo";
    EXPECT_FALSE(Enabled(tarnex::ui::kIdZoomWindow));
    EXPECT_TRUE(Enabled(CMainFrame::kIdPartExplorer)) << "the main window's own";

    // The window's menu stands before Window while it is active; its command runs there.
    EXPECT_EQ(MenuTitles().indexOf(QStringLiteral("&Report")), MenuTitles().indexOf(QStringLiteral("&Window")) - 1);
    ASSERT_NE(Frame().Action(40001), nullptr);
    EXPECT_EQ(Frame().Action(40001)->text(), QStringLiteral("&Word Wrap"));
    Frame().Action(40001)->trigger();
    EXPECT_EQ(ran.back(), "wrap");

    doc.Type(" new");
    // The star appears in the title as soon as the text changes, before any events are processed.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("a.rpt*"));
    // Lets the commands be updated after the change, so that Save is enabled when it is checked
    // next.
    QCoreApplication::processEvents();
    ASSERT_TRUE(Enabled(CMainFrame::kIdSave));
    Frame().Action(CMainFrame::kIdSave)->trigger();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("a.rpt"));
    std::ifstream written(dir / "a.rpt");
    // The file is read back from disk: the text it was opened with plus the typed text, written
    // without anything added.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "old new");

    Frame().Action(CMainFrame::kIdEmail)->trigger();
    // One mail with one path: the command sends the file of the active document.
    EXPECT_EQ(mail.sent, (std::vector<std::vector<CString>>{{CString((dir / "a.rpt").string())}}));
    Frame().resize(1100, 700);
    frame->resize(520, 320);
    QDir().mkpath(QStringLiteral("screenshots"));
    Frame().grab().save(QStringLiteral("screenshots/main-window-document.png"));

    Frame().Action(CMainFrame::kIdClose)->trigger();
    // The window and its menu are gone for certain just after the postponed deletion has run, so
    // this comes before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame().DocumentCount(), 0);
    EXPECT_FALSE(Enabled(CMainFrame::kIdSave));
    EXPECT_EQ(MenuTitles().indexOf(QStringLiteral("&Report")), -1) << "the window's menu went with it";
}

// Leaving the program asks for each modified document: Cancel keeps the program running with
// the document, Yes (the headless answer) saves it and the window closes.
TEST_F(DocumentWindowsTest, ExitAsksForEachModifiedDocument)
{
    ASSERT_TRUE(Frame().OpenDocumentFile(CString(Report("kept.rpt", "on disk"))));
    // The change is not saved, so closing the program has something to ask about.
    static_cast<ReportDoc&>(Frame().ActiveFrame()->Document()).Type(" typed");
    struct Cancelling : tarnex::CHeadlessInteraction {
        // Overrides just this question and ignores the suggested answer; the texts are kept so
        // that the test can see what was asked, and how often.
        tarnex::Answer AskYesNoCancel(const CString& question, tarnex::Answer) override
        {
            asked.push_back(question.ToUtf8());
            return tarnex::Answer::cancel;
        }
        std::vector<std::string> asked;
    } cancelling;
    Frame().SetInteraction(&cancelling);
    // close() gives false when the window refuses to close, which is how a cancelled question
    // keeps the program open.
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(cancelling.asked, std::vector<std::string>{"Save changes to kept.rpt?"});
    EXPECT_EQ(Frame().DocumentCount(), 1);
    EXPECT_TRUE(Frame().isVisible());

    // Puts the fixture's interaction back, which answers the next question with Yes; cancelling is
    // a local object and must not stay in use after the test.
    Frame().SetInteraction(&messages);
    EXPECT_TRUE(Frame().close());
    ASSERT_EQ(said.size(), 1);
    // Takes the question out of the list, which TearDown requires to be empty.
    EXPECT_EQ(said.takeFirst(), QStringLiteral("Question: Save changes to kept.rpt? -> Yes"));
    std::ifstream kept(dir / "kept.rpt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "on disk typed");
}

// File New offers the kinds that can start empty (the nest window's from the start).
TEST_F(DocumentWindowsTest, FileNewMakesADocumentOfARegisteredKind)
{
    EXPECT_TRUE(Enabled(CMainFrame::kIdNew));
    int made = 0;
    Frame().Files().RegisterNew(128, [&] {
        auto doc = std::make_unique<ReportDoc>();
        // The title is set by hand because a new document has no file to name it; the counter
        // makes the first one Report1.
        doc->SetTitle(CString(u"Report") + CString(std::to_string(++made)));
        auto* frame = new ReportFrame(*doc, Frame(), ran);
        Frame().AddDocument(std::move(doc), frame);
        return true;
    });
    // A newly registered kind can change which commands are possible, so their states are
    // refreshed by hand.
    Frame().UpdateCommandStates();
    ASSERT_TRUE(Enabled(CMainFrame::kIdNew));
    EXPECT_TRUE(Frame().Files().IsNewRegistered(128));
    EXPECT_FALSE(Frame().Files().IsNewRegistered(151));
    // The New dialog lists the kinds; the nest, the only one with a window, is chosen.
    tarnex::uitest::CModalDriver driver;
    // Registered before the command is triggered, because the dialog is modal and the trigger does
    // not return until it has been answered.
    driver.Expect<tarnex::app::CNewFile>(
        [](tarnex::app::CNewFile* dialog) {
            ASSERT_EQ(dialog->List()->count(), 8);
            // The list has eight entries, and the choice made when it opens must be the nest,
            // whose id 128 is registered above.
            EXPECT_EQ(dialog->List()->currentItem()->text(), QStringLiteral("Nest File"));
            tarnex::uitest::Click(tarnex::uitest::Find<QPushButton>(dialog, 1));
        },
        "the New dialog");
    Frame().Action(CMainFrame::kIdNew)->trigger();
    EXPECT_TRUE(driver.WaitUntilMet());
    // Exactly one document was made, through the function registered for the chosen kind.
    EXPECT_EQ(made, 1);
    ASSERT_NE(Frame().ActiveFrame(), nullptr);
    EXPECT_EQ(Frame().ActiveFrame()->windowTitle(), QStringLiteral("Report1"));
}

// The files named at the start open in order; a missing one is named in a message and the others
// still open.
TEST_F(DocumentWindowsTest, StartFilesOpenInOrderPastOneThatIsMissing)
{
    const std::string missing = (dir / "missing.prt").string();
    const std::vector<CString> files = {CString(missing), CString(Report("first.rpt", "1")),
                                        CString(Report("second.rpt", "2"))};
    // The result counts the files that opened, so three names with one missing give 2.
    EXPECT_EQ(tarnex::app::OpenStartFiles(Frame(), files), 2);
    EXPECT_EQ(Frame().DocumentCount(), 2);
    ASSERT_EQ(said.size(), 1);
    EXPECT_NE(said.takeFirst().indexOf(QString::fromStdString(missing)), -1);
    // The last file opened is in front, which also shows the order in which they were opened.
    EXPECT_EQ(Frame().ActiveFrame()->windowTitle(), QStringLiteral("second.rpt"));
}

// A first start under an empty home asks nothing and says in the status bar where the user's
// configuration now is.
TEST(MainFrameFirstStart, AFirstStartShowsNoMessageAndSaysWhereTheConfigurationIs)
{
    tarnex::ui::test::EnsureApplication();
    tarnex::test::TempFolder home("tarnex-first-start");
    // The folder starts out empty, so there is no settings file to load: this absence is what
    // makes it a first start.
    CSettingsStore store((home / "tarnex" / "settings.ini").string(), "");
    store.Load();
    QStringList said;
    tarnex::CHeadlessInteraction messages([&](const CString& kind, const CString& text) {
        said << QString::fromStdU16String(kind.Str() + u": " + text.Str());
    });
    tarnex::program::CProgramObjects objects;
    tarnex::app::CInteractiveSession session =
        tarnex::app::StartInteractive(objects, store, CString(kData.string()), &messages);
    tarnex::app::ShowMainWindow(session);
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
    const QString folder = QString::fromStdString((home / "tarnex" / "config").string());
    // The session itself reports the new folder, and the status bar must show the same path.
    EXPECT_EQ(session.FirstStartFolder, CString(folder.toStdU16String()));
    EXPECT_NE(session.Frame->statusBar()->currentMessage().indexOf(folder), -1)
        << session.Frame->statusBar()->currentMessage().toStdString();
    EXPECT_EQ(session.Frame->Pane(CMainFrame::kIdPaneConfig)->text(), QStringLiteral("Sample"));
    // The configuration was copied under the home folder, so the user works on this copy and not
    // on the data folder.
    EXPECT_TRUE(fs::exists(home / "tarnex" / "config" / "Sample.CFG"));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Three quarters of the free screen area in each direction: on 1920 by 1080 that is 1440 by
    // 810.
    EXPECT_EQ(session.Frame->size(), screen * 3 / 4) << "not the small size of the default settings";
    session.Frame->close();
    session.Frame.reset();
    // The window's close wrote the settings that name the copy.
    CSettingsStore written((home / "tarnex" / "settings.ini").string(), "");
    // Read through a new store, so the check covers what the next start would find.
    written.Load();
    EXPECT_EQ(written.GetString(CString(CLaserReg::kKey), CString(u"Config Path"), CString()),
              CString(folder.toStdU16String()));
    EXPECT_EQ(written.GetString(CString(CLaserReg::kKey), CString(u"Last Config"), CString()), CString(u"Sample"));
}

TEST(WindowPlacement, MovesTheWindowOnlyWhenItsCornerLiesOnAScreen)
{
    tarnex::ui::test::EnsureApplication();
    // Two screens side by side: the second covers x from 1920 to 3199 and y from 0 to 1023.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        int x, y, width, maximized;
        bool showMaximized;
        QRect placed;
    };
    // The geometry each window has beforehand; a case that expects it back says that the saved
    // place was refused.
    const QRect kept(7, 8, 300, 200);
    // The refused corners are just outside: y 1030 is below the second screen, x -5 left of the
    // first, and x 3200 one past the right edge. The refused case saved as maximized must also
    // return false. In the accepted one at 900, the top moves to 1024 - 480 = 544.
    const Case cases[] = {
        {100, 120, 640, 0, false, QRect(100, 120, 640, 480)},
        // On the second screen, too low for its height: moved up onto it.
        {2000, 900, 640, 1, true, QRect(2000, 544, 640, 480)},
        {2000, 1030, 640, 1, false, kept},
        {-5, 10, 640, 0, false, kept},
        {3200, 0, 640, 0, false, kept},
        // Saved wider than the screen it starts on (after a Tile that grew it): cut to the screen.
        {10, 0, 3186, 0, false, QRect(0, 0, 1920, 480)},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setGeometry(kept);
        CLaserReg settings;
        settings.StartX = c.x;
        settings.StartY = c.y;
        settings.SizeX = c.width;
        settings.SizeY = 480;
        settings.Maximized = c.maximized;
        EXPECT_EQ(tarnex::app::RestorePlacement(window, settings, screens), c.showMaximized) << c.x << "," << c.y;
        EXPECT_EQ(window.geometry(), c.placed) << c.x << "," << c.y;
    }
}

// Tests the arithmetic without any window: a rectangle that fits inside the area is moved and
// keeps its size, and a larger one is cut to the area.
TEST(DocumentWindowPlacement, AWindowHalfOutsideTheAreaIsMovedInAndOnlyAnOversizedOneIsCut)
{
    const QRect area(0, 0, 1000, 600);
    // Worked for the second case: 720 + 700 = 1420 passes the right edge at 1000, so x becomes
    // 1000 - 700 = 300. The third works the same way downwards: 600 - 300 = 300.
    const struct {
        QRect window, expected;
    } cases[] = {
        {QRect(10, 20, 300, 200), QRect(10, 20, 300, 200)},     // fits: stays
        {QRect(720, 0, 700, 500), QRect(300, 0, 700, 500)},     // beside the last window: moved left
        {QRect(100, 500, 300, 300), QRect(100, 300, 300, 300)}, // below: moved up
        {QRect(-40, -10, 300, 200), QRect(0, 0, 300, 200)},     // above and left: moved in
        {QRect(50, 50, 1200, 900), QRect(0, 0, 1000, 600)},     // larger than the area: cut to it
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarnex::app::FitIntoArea(c.window, area), c.expected) << c.window.x() << "," << c.window.y();
    // An empty area, as before the first layout, must leave the rectangle alone instead of cutting
    // it to nothing.
    EXPECT_EQ(tarnex::app::FitIntoArea(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10));
}

// Hour 21 becomes 09 with PM, and each part is padded to two digits, so the text keeps its length
// of eleven characters.
TEST(MainFrameClock, ShowsTwelveHourTime)
{
    std::tm time{};
    time.tm_hour = 21;
    time.tm_min = 5;
    time.tm_sec = 7;
    EXPECT_EQ(CMainFrame::ClockText(time), QStringLiteral("09:05:07 PM"));
}

} // namespace

namespace {

// Tile with windows that cannot be as small as their tiles: the main window keeps its size (it
// once grew wider than the screen, and the width was saved), every window stays inside the
// document area, and the next window of a kind opens at the size the user gave, not a tile's.
TEST_F(DocumentWindowsTest, TileKeepsTheMainWindowAndItsWindowsInsideTheArea)
{
    Frame().resize(1200, 760);
    QApplication::processEvents();
    // Taken after the events have run, so that a late change from the resize is not mistaken for
    // one made by Tile.
    const QSize before = Frame().size();
    for (const char* name : {"a.rpt", "b.rpt", "c.rpt", "d.rpt"}) {
        ASSERT_TRUE(Frame().OpenDocumentFile(CString(Report(name, "text"))));
        // Four windows tiled in an area under 1200 by 760 would get less than 600 by 380 each, so
        // this least size cannot fit a tile and the windows must overlap.
        Frame().ActiveFrame()->setMinimumSize(700, 450);
    }
    // This stands for a resize by the user; the size is what the fifth window must open with after
    // the tiling.
    Frame().ActiveFrame()->resize(760, 500);
    Frame().Action(CMainFrame::kIdWindowTile)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Frame().size(), before);
    // Window positions are relative to the viewport of the document area, so its rectangle is the
    // one to compare with.
    const QRect area = Frame().Client()->viewport()->rect();
    for (QMdiSubWindow* window : Frame().Client()->subWindowList())
        EXPECT_TRUE(area.contains(window->geometry()))
            << window->windowTitle().toStdString() << " lies at " << window->geometry().x() << ","
            << window->geometry().y() << " " << window->width() << "x" << window->height();
    ASSERT_TRUE(Frame().OpenDocumentFile(CString(Report("e.rpt", "text"))));
    // Had the tiled size been remembered for this kind, the new window would open with that size
    // and not with 760 by 500.
    EXPECT_EQ(Frame().ActiveFrame()->size(), QSize(760, 500));
}

} // namespace
