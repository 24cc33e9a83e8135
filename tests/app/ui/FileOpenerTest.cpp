/*
 * Exercises the opener without a main window, on real files in a temporary folder. Openers are
 * registered by kind number, a path is opened, and the tests compare the returned flag, the
 * recorded messages and the recent list with what that path should give. A file enters the recent
 * list when its opener returns true, and the list goes to the settings store at the same time, so
 * a second opener over that store starts with it.
 */
#include "app/ui/FileOpener.h"

#include "app/RecentFiles.h"
#include "platform/Interaction.h"
#include "platform/SettingsStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CFileOpener;

class FileOpenerTest : public ::testing::Test {
protected:
    CString Make(const std::string& name)
    {
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // its path is returned. The content does not matter, as the kind follows from the
        // extension.
        std::ofstream(dir / name) << "x";
        return CString((dir / name).string());
    }
    // Gives bare file names in list order, newest first, so expectations need not know the
    // temporary folder.
    std::vector<std::string> Recent() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < files.Recent().GetSize(); ++i)
            out.push_back(fs::path(files.Recent()[i].ToUtf8()).filename().string());
        return out;
    }

    tarnex::test::TempFolder dir{"tarnex-open"};
    CSettingsStore store{"", ""};
    std::vector<std::string> said;
    tarnex::CHeadlessInteraction messages{
        [this](const CString&, const CString& text) { said.push_back(text.ToUtf8()); }};
    // Members are constructed in the order declared, so `store` and `messages` must stay above the
    // opener that is given them.
    CFileOpener files{store, messages};
    std::vector<std::string> opened;
};

TEST_F(FileOpenerTest, TheKindOfTheFileChoosesItsWindowAndEveryRefusalIsSaid)
{
    files.RegisterOpener(128, [this](const CString& path) {
        opened.push_back(fs::path(path.ToUtf8()).filename().string());
        return true;
    });
    files.RegisterOpener(106, [](const CString&) { return false; });
    const CString missing((dir / "gone.nst").string());
    struct Case {
        CString path;
        bool ok;
        const char* message; // part of what is said; null when nothing is
    };
    const Case cases[] = {
        {Make("plate.NST"), true, nullptr},
        {missing, false, "cannot be found"},
        {CString(dir.path().string()), false, "cannot be found"},
        {Make("notes.txt"), false, "is not a kind of file this program opens"},
        {Make("drawing.dxf"), false, "this version has no window for DXF files (*.dxf)"},
        // The window says itself why it refused.
        {Make("bracket.prt"), false, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count below is the number of messages from this one
        // path.
        said.clear();
        EXPECT_EQ(files.Open(c.path), c.ok) << c.path.ToUtf8();
        if (c.message) {
            ASSERT_EQ(said.size(), 1u) << c.path.ToUtf8();
            EXPECT_NE(said[0].find(c.message), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(said.empty()) << said[0];
        }
    }
    EXPECT_EQ(opened, std::vector<std::string>{"plate.NST"});
    EXPECT_EQ(Recent(), std::vector<std::string>{"plate.NST"});
}

TEST_F(FileOpenerTest, OpenedFilesEnterTheRecentListAndPartsTheHistory)
{
    files.RegisterOpener(128, [](const CString&) { return true; });
    files.RegisterOpener(106, [](const CString&) { return true; });
    std::vector<std::string> history;
    files.OnPartOpened = [&](const CString& path) { history.push_back(fs::path(path.ToUtf8()).filename().string()); };
    int rebuilt = 0;
    files.OnRecentChanged = [&] { ++rebuilt; };
    for (const char* name : {"a.prt", "b.nst", "C.PRT"})
        EXPECT_TRUE(files.Open(Make(name)));
    EXPECT_EQ(Recent(), (std::vector<std::string>{"C.PRT", "b.nst", "a.prt"}));
    // The history runs in the order of opening and leaves out b.nst, while C.PRT counts as a part
    // despite its upper-case extension.
    EXPECT_EQ(history, (std::vector<std::string>{"a.prt", "C.PRT"}));
    EXPECT_EQ(rebuilt, 3);

    // The settings hold the list at once, so a later start finds it.
    tarnex::app::CRecentFileList stored;
    // Nothing is saved explicitly between the openings and this read.
    stored.ReadList(store);
    ASSERT_EQ(stored.GetSize(), 3);
    EXPECT_EQ(stored[0], files.Recent()[0]);
    CFileOpener later(store, messages);
    EXPECT_EQ(later.Recent().GetSize(), 3);
}

TEST_F(FileOpenerTest, ARecentFileThatNoLongerOpensLeavesTheList)
{
    files.RegisterOpener(128, [](const CString&) { return true; });
    const CString first = Make("first.nst");
    const CString second = Make("second.nst");
    ASSERT_TRUE(files.Open(first));
    ASSERT_TRUE(files.Open(second));
    // The list is now second.nst, first.nst. Index 1 therefore opens first.nst and moves it to the
    // front, which puts second.nst at index 1 for the next step.
    EXPECT_TRUE(files.OpenRecent(1));
    EXPECT_EQ(Recent(), (std::vector<std::string>{"first.nst", "second.nst"}));

    fs::remove(second.ToUtf8());
    EXPECT_FALSE(files.OpenRecent(1));
    EXPECT_EQ(Recent(), std::vector<std::string>{"first.nst"});
    EXPECT_EQ(said.size(), 1u);
    // One entry is left, so index 5 lies past the end and must be refused with false.
    EXPECT_FALSE(files.OpenRecent(5));
}

} // namespace
