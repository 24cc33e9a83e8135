/*
 * Checks the update check at two levels: the free functions for versions, dates, file names and
 * texts on literal values, and whole runs of CUpdateChecker on folders under the temp directory.
 * FakeSteps takes the place of download, question and message and records each call, so a run
 * needs neither a network nor a window. The fixture lays out a server, a local and a program
 * folder for each test. A run test writes a revision file to the server folder, runs the checker,
 * and compares the recorded calls, the files and update.log.
 */
#include "app/UpdateCheck.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace tarnex::app;

TEST(UpdateCheck, VersionsCompareFieldByField)
{
    struct Case {
        const char* installed;
        const char* newer;
        bool older;
    };
    // Equal versions and a newer text that is no version both give false, so neither offers an
    // update. A shorter version is older than one that adds a nonzero field: 7.2 comes before
    // 7.2.0.1.
    for (const Case c : {
             Case{"7.2.1.15", "7.2.2", true},
             Case{"7.2.1.15", "7.2.1.15", false},
             Case{"7.2.1.15", "abc", false},
             // One field past 99 no longer reaches into the next.
             Case{"7.2.100.0", "7.3.0.0", true},
             Case{"7.3.0.0", "7.2.100.0", false},
             Case{"7.2", "7.2.0.1", true},
             Case{"", "0.0.0.1", true},
         })
        EXPECT_EQ(CompareVersions(c.installed, c.newer), c.older) << c.installed << " vs " << c.newer;
}

TEST(UpdateCheck, DatesNamesAndDownloadTexts)
{
    // Month comes first, and a two-digit year counts from 2000: 3/5/24 is 5 March 2024. A
    // four-digit year is taken as it stands.
    EXPECT_EQ(ParseUpdateDate("3/5/24"), QDate(2024, 3, 5));
    EXPECT_EQ(ParseUpdateDate("12/31/1999"), QDate(1999, 12, 31));
    EXPECT_EQ(ParseUpdateDate("3/5"), std::nullopt);
    // Month 13 gives no date at all; it is not carried over into the next year.
    EXPECT_EQ(ParseUpdateDate("13/40/24"), std::nullopt);
    // A plain name has no slash of either kind and no drive colon, and is not empty. Such a name
    // cannot lead out of the folder it is joined to.
    for (const auto& [name, plain] :
         {std::pair{u"setup.run", true}, std::pair{u"../setup.run", false}, std::pair{u"a/b", false},
          std::pair{u"a\\b", false}, std::pair{u"C:x", false}, std::pair{u"", false}})
        EXPECT_EQ(IsPlainFileName(CString(name)), plain) << CString(name).ToUtf8();
    // 65 seconds are 1 x 60 + 5; a part that is zero is left out, so 120 gives minutes alone.
    EXPECT_EQ(TimeLeftText(65), CString(u"1 min 5 sec"));
    EXPECT_EQ(TimeLeftText(59), CString(u"59 sec"));
    EXPECT_EQ(TimeLeftText(120), CString(u"2 min"));
    // Units step at 1024: 1023 stays in bytes, 1536 / 1024 = 1.5 shows one decimal, and megabytes
    // show two.
    EXPECT_EQ(SizeText(1023), CString(u"1023 Bytes"));
    EXPECT_EQ(SizeText(1536), CString(u"1.5 KB"));
    EXPECT_EQ(SizeText(3 * 1048576), CString(u"3.00 MB"));
}

// The server is a folder; a name missing from it fails as a 404 does.
class FakeSteps : public IUpdateSteps {
public:
    explicit FakeSteps(fs::path server) : server_(std::move(server)) {}
    bool Download(const CString& url, const CString& localPath, bool) override
    {
        // Recorded before the copy, so a failed attempt is in the list too.
        urls.push_back(url.ToUtf8());
        const std::string name = url.ToUtf8().substr(url.ToUtf8().rfind('/') + 1);
        std::error_code error;
        // The overload with an error code returns false for a missing file, where the other one
        // would throw and end the test.
        return fs::copy_file(server_ / name, fs::path(localPath.Str()), fs::copy_options::overwrite_existing, error);
    }
    bool ConfirmUpdate(const CString& description) override
    {
        asked.push_back(description.ToUtf8());
        return agree;
    }
    void ShowMessage(const CString& text) override { messages.push_back(text.ToUtf8()); }

    std::vector<std::string> urls, asked, messages;
    bool agree = true;

private:
    fs::path server_;
};

class UpdateCheckRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the running test's name, so tests of this fixture do not share files.
        // What an aborted run left there is removed first.
        root = fs::temp_directory_path() /
               (std::string("tarnex-update-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (const fs::path& p : {server(), local(), program()})
            fs::create_directories(p);
        Write(program() / "tarnex", "program");
        // Written now, so the file's date is today's; the date entries in the tests are compared
        // with it.
        Write(program() / "readme.txt", "old notes");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path server() const { return root / "server"; }
    fs::path local() const { return root / "local"; }
    fs::path program() const { return root / "bin"; }
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    std::string Log() const
    {
        std::ifstream in(local() / "update.log");
        std::stringstream s;
        // With no log file nothing is inserted and the result is an empty string, so a search for
        // a line in it fails.
        s << in.rdbuf();
        return s.str();
    }
    void Run(FakeSteps& steps, const char* base = "http://updates.example/tarnex")
    {
        CUpdateChecker checker(CString((program() / "tarnex").string()), CString(u"7.2.100.0"), steps);
        checker.CheckForUpdate(CString(local().string()), CString(base), CString(kRevisionFileName), true);
    }

    fs::path root;
};

TEST_F(UpdateCheckRun, NewerEntriesAreFetchedOnceEachAndNothingIsRun)
{
    Write(server() / "OndrelRev.xml", R"(<rev>
  <file><filename>tarnex</filename><version>7.3.0.0</version><description>Faster nesting</description>
        <download>Tarnex-7.3.run</download><execute cmd_parms="--quiet">Tarnex-7.3.run</execute><rename/><restart/></file>
  <file><filename>readme.txt</filename><date>3/5/99</date><description>Notes</description><download>TARNEX-7.3.RUN</download></file>
  <file><filename>readme.txt</filename><date>3/5/2001</date><description>Old notes</description><download>old.txt</download></file>
  <file><filename>tarnex</filename><version>7.2.1.0</version><description>Older</description><download>old.run</download></file>
  <file><filename>tarnex</filename><version>9.0.0.0</version><download>nodescription.run</download></file>
</rev>)");
    // The download would leave a marker file if it were ever run.
    Write(server() / "Tarnex-7.3.run", "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    FakeSteps steps(server());
    Run(steps);
    // Both updates go into one question, each description closed by a line break.
    ASSERT_EQ(steps.asked.size(), 1u);
    EXPECT_EQ(steps.asked[0], "Faster nesting\r\nNotes\r\n");
    // The whole list is compared: the revision file, then one fetch for the two entries whose
    // download differs only in case.
    EXPECT_EQ(steps.urls, (std::vector<std::string>{"http://updates.example/tarnex/OndrelRev.xml",
                                                    "http://updates.example/tarnex/Tarnex-7.3.run"}));
    ASSERT_FALSE(steps.messages.empty());
    EXPECT_NE(steps.messages.back().find(local().string()), std::string::npos) << steps.messages.back();
    EXPECT_TRUE(fs::exists(local() / "Tarnex-7.3.run"));
    // The script would write its marker beside itself, which is the local folder.
    EXPECT_FALSE(fs::exists(local() / "ran"));
    EXPECT_TRUE(fs::exists(program() / "tarnex"));
    EXPECT_FALSE(fs::exists(program() / "tarnex.old"));
    const std::string log = Log();
    // The line about the current version is looked for in two pieces, because the path between
    // them changes with the temp folder.
    for (const char* line :
         {"Checking for update\nDownloading: OndrelRev.xml OK\n", "Current version of " /* the program's own entry */,
          " is 7.2.100.0, new version is 7.3.0.0.\n", "Update available. Proceeding with update.\n",
          "Downloaded Tarnex-7.3.run OK.\n", "nothing was run", "nothing was renamed"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(UpdateCheckRun, FailuresEndTheCheckWithTheirMessage)
{
    struct Case {
        const char* revision; // nullptr: none on the server
        bool agree;
        const char* message;
        const char* logLine;
    };
    const char* newer = "<r><file><filename>tarnex</filename><version>8</version><description>d</description>"
                        "<download>%s</download></file></r>";
    const auto with = [&](const char* download) {
        std::string text = newer;
        text.replace(text.find("%s"), 2, download);
        return text;
    };
    // The cases below hold bare pointers into these strings, so the strings must outlive the loop.
    const std::string missing = with("missing.run"), escape = with("../escape.run"),
                      upToDate = "<r><file><filename>tarnex</filename><version>7.2.100.0</version><description>d</"
                                 "description><download>x</download></file></r>";
    for (const Case c : {
             Case{nullptr, true, "unable to check for software updates", "Downloading: OndrelRev.xml Failed\n"},
             Case{"<r><file>", true, "Error reading downloaded file", "Error parsing update file.\n"},
             Case{upToDate.c_str(), true, "Your software is up to date.", "No update available.\n"},
             Case{missing.c_str(), true, "Error downloading update file", "Error downloading missing.run.\n"},
             Case{escape.c_str(), true, "Error downloading update file", "Error downloading ../escape.run.\n"},
             Case{missing.c_str(), false, nullptr, "Update available, user declined.\n"},
         }) {
        fs::remove(server() / "OndrelRev.xml");
        // An earlier case's log could otherwise satisfy this case's search.
        fs::remove(local() / "update.log");
        if (c.revision)
            Write(server() / "OndrelRev.xml", c.revision);
        FakeSteps steps(server());
        steps.agree = c.agree;
        Run(steps, "http://updates.example/tarnex/");
        if (c.message) {
            ASSERT_EQ(steps.messages.size(), 1u) << c.logLine;
            EXPECT_NE(steps.messages[0].find(c.message), std::string::npos) << steps.messages[0];
        } else {
            EXPECT_TRUE(steps.messages.empty());
        }
        EXPECT_NE(Log().find(c.logLine), std::string::npos) << c.logLine << "\n" << Log();
        // From the local folder, ../escape.run would land in the root folder, so that is where it
        // must not appear.
        EXPECT_FALSE(fs::exists(root / "escape.run"));
    }
}

TEST_F(UpdateCheckRun, AnInstalledFileThatCannotBeReadNeedsTheUpdate)
{
    FakeSteps steps(server());
    CUpdateChecker checker(CString((program() / "tarnex").string()), CString(u"1.0"), steps);
    // A missing file counts as older than any date, while the readme written in SetUp is newer
    // than 2001 and needs nothing.
    EXPECT_TRUE(checker.IsOlderDate(CString(u"1/1/2001"), CString((program() / "gone.txt").string())));
    EXPECT_FALSE(checker.IsOlderDate(CString(u"1/1/2001"), CString((program() / "readme.txt").string())));
    // Another file than the program has no version to read.
    EXPECT_TRUE(checker.IsOlderVersion(CString(u"0.0.0.1"), CString((program() / "readme.txt").string())));
}

} // namespace
