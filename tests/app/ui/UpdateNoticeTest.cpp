// The update notice from the main window's Help menu, against a folder served as file:// and a
// local HTTP server.

#include "app/ui/HttpDownloadDlg.h"
#include "app/ui/UpdateAvailDlg.h"
#include "tests/app/ui/MainWindowFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CHttpDownloadDlg;
using tarnex::app::CMainFrame;
using tarnex::app::CUpdateAvailDlg;
using tarnex::uitest::CModalDriver;
using tarnex::uitest::Find;

// Gives each test its own server folder and its own data folder, so that downloads land under the
// test's directory and not in the user's updates.
class UpdateNotice : public tarnex::test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Held in an optional so that the variable is set here, once `dir` can be used, and not
        // when the fixture is constructed.
        data_.emplace("XDG_DATA_HOME", (dir / "data").string());
        fs::create_directories(server());
    }
    void TearDown() override
    {
        // Tests that started no server skip this. The wait after the kill lets the process end
        // before the base fixture tears down.
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished();
        }
        // Undone in the reverse order of SetUp: the environment first, then the base.
        data_.reset();
        MainWindowFixture::TearDown();
    }

    fs::path server() const { return dir / "server"; }
    // Follows from XDG_DATA_HOME as SetUp sets it; the two have to be changed together.
    fs::path updates() const { return dir / "data" / "tarnex" / "updates"; }
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    void SetAddress(const std::string& address)
    {
        store->SetString(CString(CLaserReg::kKey), CString(u"Update Address"), CString(address));
    }
    // The local HTTP server over server(); its address.
    std::string StartServer()
    {
        // The script lies in the source tree beside these tests, so its path is reached from the
        // test data folder.
        const fs::path script = fs::path(TARNEX_TEST_DATA) / ".." / "app" / "ui" / "update_server.py";
        server_.start(QStringLiteral("python3"),
                      {QString::fromStdString(script.string()), QString::fromStdString(server().string())});
        EXPECT_TRUE(server_.waitForReadyRead(10000));
        return "http://127.0.0.1:" + server_.readLine().trimmed().toStdString();
    }
    // With TARNEX_SCREENSHOTS set, the window's picture under its app/ folder.
    static void Shoot(QWidget* window, const char* name)
    {
        if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
            fs::create_directories(fs::path(shots) / "app");
            window->grab().save(QString::fromStdString((fs::path(shots) / "app" / name).string()));
        }
    }
    // Searches every text the script returns, so a part that an earlier check could also have
    // produced proves nothing about the latest one.
    bool AnyMessageHolds(const std::string& part) const
    {
        const std::vector<std::string> texts = answers.MessageTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    // Version 999.0 is there to be newer than the running program. `more` goes inside the file
    // element, after the download name.
    static std::string Revision(const std::string& download, const std::string& more = "")
    {
        return "<rev><file><filename>tarnex</filename><version>999.0</version><description>Faster nesting"
               "</description><download>" +
               download + "</download>" + more + "</file></rev>";
    }

    QProcess server_;

private:
    std::optional<tarnex::test::ScopedEnvironment> data_;
};

TEST_F(UpdateNotice, HelpListsWhatIsNewAndDownloadsIntoTheUpdatesFolderRunningNothing)
{
    ASSERT_NE(Frame().Action(CMainFrame::kIdUpdate), nullptr);
    EXPECT_EQ(Frame().Action(CMainFrame::kIdUpdate)->text(), QStringLiteral("Check for &Updates..."));
    // Without an address the check says so and fetches nothing.
    ASSERT_TRUE(Frame().RunCommand(CMainFrame::kIdUpdate));
    // No address has been set yet, so the message has to name the missing setting.
    EXPECT_TRUE(AnyMessageHolds("Update Address"));

    // The revision asks for the file to be run, renamed and the program restarted; the rest of the
    // test shows that it is only downloaded.
    Write(server() / "OndrelRev.xml",
          Revision("Tarnex-999.run", "<execute cmd_parms=\"x\">Tarnex-999.run</execute><rename/><restart/>"));
    const fs::path marker = dir / "ran";
    // If anything ran this script it would create the marker, so the missing marker at the end
    // proves that it was not started.
    Write(server() / "Tarnex-999.run", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    // The address names only the folder; the check itself adds the revision file's name.
    SetAddress("file://" + server().string());
    CModalDriver driver;
    driver.Expect<CUpdateAvailDlg>(
        [](CUpdateAvailDlg* dialog) {
            EXPECT_EQ(Find<QPlainTextEdit>(dialog, CUpdateAvailDlg::kIdDescription)->toPlainText().trimmed(),
                      QStringLiteral("Faster nesting"));
            Shoot(dialog, "update-notice-offscreen.png");
            tarnex::uitest::Click(Find(dialog, tarnex::ui::kIdOk));
        },
        "the update notice");
    ASSERT_TRUE(Frame().RunCommand(CMainFrame::kIdUpdate));
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_TRUE(fs::exists(updates() / "Tarnex-999.run"));
    // The .part name is used while the file is loading, so none may be left after a complete
    // download.
    EXPECT_FALSE(fs::exists(updates() / "Tarnex-999.run.part"));
    EXPECT_TRUE(fs::exists(updates() / "update.log"));
    EXPECT_TRUE(AnyMessageHolds(updates().string()));
    EXPECT_TRUE(AnyMessageHolds("Nothing was installed"));
    EXPECT_FALSE(fs::exists(marker));
}

TEST(UpdateDownload, AnAddressWithoutSchemeIsFetchedOverHttp)
{
    for (const auto& [typed, fetched] :
         {std::pair{"updates.example/tarnex/OndrelRev.xml", "http://updates.example/tarnex/OndrelRev.xml"},
          std::pair{"https://updates.example/OndrelRev.xml", "https://updates.example/OndrelRev.xml"},
          std::pair{"file:///srv/updates/OndrelRev.xml", "file:///srv/updates/OndrelRev.xml"},
          std::pair{"127.0.0.1:8000/OndrelRev.xml", "http://127.0.0.1:8000/OndrelRev.xml"}})
        EXPECT_EQ(CHttpDownloadDlg::ParseUrl(QString::fromUtf8(typed)).toString(), QString::fromUtf8(fetched)) << typed;
}

TEST_F(UpdateNotice, AMissingRevisionFileAndAStoppedDownloadEndTheCheckWithTheirMessages)
{
    // The server starts over an empty folder. The revision file written later is served without a
    // restart.
    SetAddress(StartServer());
    // No revision file on the server: the download window says 404, then the check gives up.
    ASSERT_TRUE(Frame().RunCommand(CMainFrame::kIdUpdate));
    EXPECT_TRUE(AnyMessageHolds("Response Code:404"));
    EXPECT_TRUE(AnyMessageHolds("unable to check for software updates"));

    // Cancel once the update's first bytes are written: the file keeps only its partial name.
    Write(server() / "OndrelRev.xml", Revision("slow.run"));
    CModalDriver driver;
    driver.Expect<CUpdateAvailDlg>(
        [](CUpdateAvailDlg* dialog) { tarnex::uitest::Click(Find(dialog, tarnex::ui::kIdOk)); }, "the update notice");
    const fs::path part = updates() / "slow.run.part";
    driver.Expect<CHttpDownloadDlg>(
        [&](CHttpDownloadDlg* dialog) {
            QElapsedTimer waited;
            waited.start();
            auto* status = Find<QLabel>(dialog, CHttpDownloadDlg::kIdStatus);
            // The handler pumps events itself, since the download can only go on while the loop
            // runs. After ten seconds it gives up, and the check below reports the status reached.
            while (status->text() != QStringLiteral("Retrieving the file") && waited.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_EQ(status->text(), QStringLiteral("Retrieving the file"));
            Shoot(dialog, "update-download-offscreen.png");
            tarnex::uitest::Click(Find(dialog, tarnex::ui::kIdCancel));
        },
        "the download of the update", 10000);
    ASSERT_TRUE(Frame().RunCommand(CMainFrame::kIdUpdate));
    // Longer than the ten seconds the handler may spend waiting.
    ASSERT_TRUE(driver.WaitUntilMet(15000));
    EXPECT_TRUE(AnyMessageHolds("Error downloading update file"));
    EXPECT_TRUE(fs::exists(part));
    // Bytes in the partial file show that the cancel hit a running download and not one that had
    // yet to begin.
    EXPECT_GT(fs::file_size(part), 0u);
    EXPECT_FALSE(fs::exists(updates() / "slow.run"));
}

} // namespace
