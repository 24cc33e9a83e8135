#include "platform/ui/DesktopServices.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using tarnex::CHeadlessInteraction;
using tarnex::ui::CXdgMail;
using tarnex::ui::test::EnsureApplication;
namespace fs = std::filesystem;

namespace {

// A folder that holds a fake xdg-email, put first on PATH for the test's lifetime. The fake
// writes each argument it gets on a line of its own to `calls`, waits `seconds` as a mail composer
// would, writes "done" and exits with `status`.
class FakeMailProgram {
public:
    // The script logs the arguments first and "done" last, so a log without "done" belongs to a
    // run that is still waiting. A wait of 0.5 becomes "sleep 0.500000", which needs a sleep
    // command that takes fractions.
    explicit FakeMailProgram(int status = 0, double seconds = 0)
    {
        fs::create_directory(bin_.path() / "bin");
        const fs::path script = bin_.path() / "bin" / "xdg-email";
        // The unnamed stream closes at the end of this statement, so the script is complete before
        // it can be run; Linux refuses to execute a file that is still open for writing. The log's
        // path stands between single quotes in the script and so must not hold one itself.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << Calls().string()
                              << "'; done\n"
                              << (seconds > 0 ? "sleep " + std::to_string(seconds) + "\n" : "")
                              << "printf 'done\\n' >> '" << Calls().string() << "'\nexit " << status << "\n";
        // A new file has no execute permission, and without it the script could not be started
        // from PATH.
        fs::permissions(script, fs::perms::owner_all);
        // Put in front rather than in place of the old PATH, because the script itself still has
        // to find sleep.
        path_.Prepend(bin_.path() / "bin");
    }
    FakeMailProgram(const FakeMailProgram&) = delete;
    FakeMailProgram& operator=(const FakeMailProgram&) = delete;

    fs::path Calls() const { return bin_.path() / "calls"; }
    // True for a run without arguments too, as "done" is written in any case.
    bool Called() const { return fs::exists(Calls()); }
    // Gives an empty list while there is no log. A line break inside an argument would split it
    // into two entries.
    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> lines;
        std::ifstream in(Calls());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    // Declared before path_, so it is destroyed after it: PATH stops naming the folder before the
    // folder goes.
    tarnex::test::TempFolder bin_{"tarnex-fake-mail"};
    tarnex::test::ScopedEnvironment path_{"PATH"};
};

CString PathOf(const fs::path& p) { return CString::FromUtf8(p.string()); }

void Touch(const fs::path& p) { std::ofstream(p) << "report"; }

// A file opens in the desktop's viewer with its path as one argument: blanks, quotes and
// shell syntax in the name reach xdg-open as they stand and run nothing; a relative name is made
// absolute, so a leading dash is no option.
TEST(OpenWithShell, PassesThePathAsOneArgumentWithoutAShell)
{
    tarnex::test::TempFolder folder{"tarnex-open"};
    // Neither of the two files to be opened is created; only the argument that arrives matters
    // here.
    const fs::path bin = folder / "bin", log = folder / "args.txt";
    fs::create_directory(bin);
    {
        std::ofstream script(bin / "xdg-open");
        // The count before the bar shows whether the name stayed whole. Split at its six blanks,
        // the odd name alone would make seven arguments.
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    // Held in an optional so that PATH can be put back in the middle of the test.
    std::optional<tarnex::test::ScopedEnvironment> path(std::in_place, "PATH");
    path->Prepend(bin);
    // The two touch commands name different files, so a failure tells whether the semicolon or the
    // $( ) was run. The single quotes would end a quoting that merely wraps the name in them.
    const fs::path odd = folder / "job 1; touch pwned $(touch pwned2) 'q'.report.pdf";
    const std::string cwd = fs::current_path().string();
    // The relative name below resolves against this folder, and a touch run by mistake would leave
    // its file here, where the last checks look.
    fs::current_path(folder.path());
    EXPECT_TRUE(tarnex::ui::OpenWithShell(CString(odd.string())));
    EXPECT_TRUE(tarnex::ui::OpenWithShell(CString(u"-x.pdf")));
    fs::current_path(cwd);
    path.reset();
    std::string lines;
    // The opener may still be running when OpenWithShell returns, so the log is polled for up to
    // 100 times 50 ms, 5 seconds. Counting line ends leaves out a line that is only half written.
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(log);
        lines.assign(std::istreambuf_iterator<char>(in), {});
        if (std::count(lines.begin(), lines.end(), '\n') >= 2)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Two separate processes write the log and may do so in either order, so each line is searched
    // for instead of comparing the whole text.
    EXPECT_NE(lines.find("1|" + odd.string() + "\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("1|" + (folder / "-x.pdf").string() + "\n"), std::string::npos) << lines;
    EXPECT_FALSE(fs::exists(folder / "pwned"));
    EXPECT_FALSE(fs::exists(folder / "pwned2"));
}

} // namespace

TEST(CXdgMail, EachExistingFileIsAttachedOnceAndMissingOnesAreLeftOut)
{
    EnsureApplication();
    FakeMailProgram mail;
    tarnex::test::TempFolder files{"tarnex-mail-files"};
    Touch(files / "a.rpt");
    Touch(files / "c.cnc");
    // Its name ends like a report's, so only a look at what is on disk can tell it from a file.
    fs::create_directory(files / "folder.rpt");
    tarnex::test::CMessageRecorder messages;
    CXdgMail sender(messages);
    // The list is taken from its last path to its first; a folder is no attachment.
    ASSERT_TRUE(sender.SendFiles({PathOf(files / "a.rpt"), PathOf(files / "b-missing.rpt"), PathOf(files / "c.cnc"),
                                  PathOf(files / "folder.rpt"), CString()}));
    // Of five entries two remain. "done" is already there without any waiting, so SendFiles
    // returned after the script had finished.
    const std::vector<std::string> expected = {"--attach", (files / "c.cnc").string(), "--attach",
                                               (files / "a.rpt").string(), "done"};
    EXPECT_EQ(mail.Arguments(), expected);
    EXPECT_TRUE(messages.texts.empty());
}

TEST(CXdgMail, NothingToAttachAnswersTrueAndStartsNothing)
{
    EnsureApplication();
    FakeMailProgram mail;
    tarnex::test::TempFolder files{"tarnex-mail-files"};
    tarnex::test::CMessageRecorder messages;
    CXdgMail sender(messages);
    EXPECT_TRUE(sender.SendFiles({}));
    EXPECT_TRUE(sender.SendFiles({PathOf(files / "gone.rpt"), PathOf(files / "also-gone.nst")}));
    // Had the script run even without arguments, its "done" line would have created the log.
    EXPECT_FALSE(mail.Called());
    EXPECT_TRUE(messages.texts.empty());
}

// File names reach the mail program as they are: no shell reads them, and a name that looks like
// an option stays a path.
TEST(CXdgMail, NamesThatAShellOrTheMailProgramWouldReadAreAttachedAsTheyAre)
{
    EnsureApplication();
    FakeMailProgram mail;
    tarnex::test::TempFolder files{"tarnex-mail-files"};
    // All are legal file names. None holds a slash, which would name a folder, or a line break,
    // which would split a line of the log.
    const std::vector<std::string> names = {"$(touch pwned)", "`touch pwned`; touch pwned", "--help", "a b'c\".rpt"};
    std::vector<CString> paths;
    for (const std::string& name : names) {
        Touch(files / name);
        paths.push_back(PathOf(files / name));
    }
    tarnex::test::CMessageRecorder messages;
    CXdgMail sender(messages);
    // Relative paths are made absolute, so "--help" cannot pass for an option either.
    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(files.path().string())));
    paths.push_back(CString(u"--help"));
    // The answer is kept and checked only after the current folder is back, because a failed
    // ASSERT returns at once and would leave later tests in a temporary folder.
    const bool sent = sender.SendFiles(paths);
    QDir::setCurrent(oldCurrent);
    ASSERT_TRUE(sent);

    // The relative path was added last and so comes first. The file "--help" is in the list twice,
    // once by each path, and is attached twice.
    std::vector<std::string> expected = {"--attach", (files / "--help").string()};
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        expected.insert(expected.end(), {"--attach", (files / *it).string()});
    expected.push_back("done");
    EXPECT_EQ(mail.Arguments(), expected);
    EXPECT_FALSE(fs::exists(files / "pwned"));
    EXPECT_FALSE(fs::exists(fs::path(oldCurrent.toStdString()) / "pwned"));
}

TEST(CXdgMail, AMissingMailProgramNamesThePackageToInstall)
{
    EnsureApplication();
    tarnex::test::TempFolder empty{"tarnex-no-mail"};
    tarnex::test::TempFolder files{"tarnex-mail-files"};
    Touch(files / "a.rpt");
    // Replaces PATH altogether, so an xdg-email installed on the machine is not found either.
    std::optional<tarnex::test::ScopedEnvironment> path(std::in_place, "PATH", empty.path().string());
    tarnex::test::CMessageRecorder messages;
    CXdgMail sender(messages);
    const bool sent = sender.SendFiles({PathOf(files / "a.rpt")});
    path.reset();
    EXPECT_FALSE(sent);
    // Must stop the test on failure, since the next lines read texts[0].
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Unable to load mail system support."), std::string::npos);
    EXPECT_NE(messages.texts[0].find("xdg-utils"), std::string::npos);
}

// Status 3 gives the same sentence as a program that cannot be found, but here the whole text is
// compared, so no package is named. The other two statuses share the message about sending.
TEST(CXdgMail, AFailedHandOverIsReportedAndAnswersFalse)
{
    EnsureApplication();
    struct Case {
        int status;
        const char* message;
    } cases[] = {{3, "Unable to load mail system support."},
                 {4, "Send Mail failed to send message."},
                 {1, "Send Mail failed to send message."}};
    tarnex::test::TempFolder files{"tarnex-mail-files"};
    Touch(files / "a.rpt");
    for (const Case& c : cases) {
        // A new script and recorder for each case, so that the log and the message count start
        // empty.
        FakeMailProgram mail(c.status);
        tarnex::test::CMessageRecorder messages;
        CXdgMail sender(messages);
        EXPECT_FALSE(sender.SendFiles({PathOf(files / "a.rpt")})) << c.status;
        // Shows that the failure came from the exit status and not from a script that never
        // started.
        EXPECT_TRUE(mail.Called());
        EXPECT_EQ(messages.texts, std::vector<std::string>{c.message}) << c.status;
    }
}

// A composer that keeps xdg-email waiting is handed the message and left running, not killed.
TEST(CXdgMail, AMailProgramThatKeepsRunningIsLeftToFinish)
{
    EnsureApplication();
    FakeMailProgram mail(0, 0.5);
    tarnex::test::TempFolder files{"tarnex-mail-files"};
    Touch(files / "a.rpt");
    tarnex::test::CMessageRecorder messages;
    // The second argument keeps the sender's wait short, so it answers while the script is still
    // in its half second of sleep.
    CXdgMail sender(messages, 50);
    EXPECT_TRUE(sender.SendFiles({PathOf(files / "a.rpt")}));
    EXPECT_TRUE(messages.texts.empty());
    QElapsedTimer waited;
    waited.start();
    // The third line is "done", written only after the sleep, so reaching it proves the script was
    // not killed. Waiting also keeps the script's folder in place until it has ended. After 10
    // seconds the loop gives up and the comparison below fails.
    while (mail.Arguments().size() < 3 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(mail.Arguments(), (std::vector<std::string>{"--attach", (files / "a.rpt").string(), "done"}));
}
