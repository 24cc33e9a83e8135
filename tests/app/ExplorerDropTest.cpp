/*
 * Checks what happens when files are dropped on a folder: which effect is chosen, when the drop is
 * refused and how files are copied or moved. A drop is checked as a whole, then conflicts are
 * asked about, and only then is anything touched. Real files in a temporary folder show the
 * outcome, while a function passed in pretends that paths lie on different devices.
 */
#include "app/ExplorerDrop.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CExplorerDrop;
using tarnex::app::ConflictAnswer;
using tarnex::app::DefaultDropEffect;
using tarnex::app::DropEffect;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// A file that cannot be opened reads as an empty text, so a comparison with real content fails for
// a missing file too.
std::string Read(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ExplorerDrop, TheEffectFollowsTheDeviceThenCtrlThenShift)
{
    tarnex::test::TempFolder dir{"tarnex-drop"};
    std::ofstream(dir / "a.prt") << "a";
    const QStringList files{Q(dir / "missing.prt"), Q(dir / "a.prt")};
    // Without keys a drop moves on the same device and copies to another. Ctrl turns it into a
    // copy and Shift into a move; with both held, Shift wins.
    struct Case {
        bool sameDevice, ctrl, shift;
        DropEffect expected;
    } cases[] = {
        {true, false, false, DropEffect::move},  {true, true, false, DropEffect::copy},
        {true, true, true, DropEffect::move},    {true, false, true, DropEffect::move},
        {false, false, false, DropEffect::copy}, {false, true, false, DropEffect::copy},
        {false, false, true, DropEffect::move},  {false, true, true, DropEffect::move},
    };
    for (const Case& c : cases) {
        // The first dropped file that exists decides the device.
        const auto device = [&](const QString& path) -> long long {
            // The existing file is on device 7; the folder and the missing file are on 7 or 9. If
            // the missing file decided, it would match the folder in both cases and a drop across
            // devices would wrongly count as one on the same device.
            return path == Q(dir / "a.prt") ? 7 : (c.sameDevice ? 7 : 9);
        };
        EXPECT_EQ(DefaultDropEffect(Q(dir.path()), files, c.ctrl, c.shift, device), c.expected)
            << c.sameDevice << c.ctrl << c.shift;
    }
    // With no files there is nothing to compare, so the effect is none.
    EXPECT_EQ(DefaultDropEffect(Q(dir.path()), {}, false, false), DropEffect::none);
}

TEST(ExplorerDrop, TheWholeDropIsCheckedFirst)
{
    tarnex::test::TempFolder dir{"tarnex-drop"};
    fs::create_directories(dir / "f" / "sub");
    fs::create_directories(dir / "to");
    std::ofstream(dir / "a.prt") << "a";
    std::ofstream(dir / "b.prt") << "b";
    // One missing name of three: nothing is copied.
    const CExplorerDrop missing({Q(dir / "a.prt"), Q(dir / "gone.prt"), Q(dir / "b.prt")}, Q(dir / "to"),
                                DropEffect::copy);
    // Check gives an empty text when the drop may go ahead and a message when it may not.
    EXPECT_NE(missing.Check(), QString());
    // Perform refuses as well, even if Check was not called. a.prt stands before the missing name,
    // so its absence from the target shows that the check ends before the first copy.
    EXPECT_FALSE(missing.Perform([](const QString&) { return ConflictAnswer::replace; }).isEmpty());
    EXPECT_FALSE(fs::exists(dir / "to" / "a.prt"));
    // A folder into its own subfolder, or onto something that is no folder.
    EXPECT_NE(CExplorerDrop({Q(dir / "f")}, Q(dir / "f" / "sub"), DropEffect::move).Check(), QString());
    EXPECT_NE(CExplorerDrop({Q(dir / "f")}, Q(dir / "f"), DropEffect::copy).Check(), QString());
    EXPECT_NE(CExplorerDrop({Q(dir / "a.prt")}, Q(dir / "b.prt"), DropEffect::copy).Check(), QString());
    // The same subfolder may go to an unrelated folder, so it is the target that made the drop
    // into itself fail.
    EXPECT_EQ(CExplorerDrop({Q(dir / "f" / "sub")}, Q(dir / "to"), DropEffect::copy).Check(), QString());
}

TEST(ExplorerDrop, ConflictsAreAskedBeforeAnythingMovesAndSkipKeepsTheOldFile)
{
    tarnex::test::TempFolder dir{"tarnex-drop"};
    fs::create_directories(dir / "to");
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "a.prt") << "new a";
    std::ofstream(dir / "b.prt") << "new b";
    std::ofstream(dir / "folder" / "in.prt") << "in";
    std::ofstream(dir / "to" / "a.prt") << "old a";
    std::ofstream(dir / "to" / "b.prt") << "old b";
    const QStringList files{Q(dir / "a.prt"), Q(dir / "b.prt"), Q(dir / "folder")};

    // Cancel at the second question touches nothing.
    int asked = 0;
    const CExplorerDrop copy(files, Q(dir / "to"), DropEffect::copy);
    // A cancelled drop returns an empty text, as a finished one does. MovedOrCopiedAny tells the
    // two apart.
    EXPECT_TRUE(
        copy.Perform([&](const QString&) { return ++asked == 1 ? ConflictAnswer::replace : ConflictAnswer::cancel; })
            .isEmpty());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Read(dir / "to" / "a.prt"), "old a");
    EXPECT_FALSE(copy.MovedOrCopiedAny());

    // Replace the first, skip the second; the folder is copied whole.
    asked = 0;
    // The same object is performed again, which works because the cancelled attempt left both
    // sides as they were.
    EXPECT_TRUE(
        copy.Perform([&](const QString&) { return ++asked == 1 ? ConflictAnswer::replace : ConflictAnswer::skip; })
            .isEmpty());
    EXPECT_EQ(Read(dir / "to" / "a.prt"), "new a");
    EXPECT_EQ(Read(dir / "to" / "b.prt"), "old b");
    EXPECT_EQ(Read(dir / "to" / "folder" / "in.prt"), "in");
    EXPECT_TRUE(fs::exists(dir / "a.prt")); // a copy keeps its source

    // A move across devices copies, then removes the source; on one device it renames.
    fs::create_directories(dir / "far");
    // Paths below "far" count as device 2 and the others as 1. This leads the move through copying
    // and removing, although the files really lie in one temporary folder.
    const auto twoDevices = [&](const QString& path) -> long long { return path.startsWith(Q(dir / "far")) ? 2 : 1; };
    // Nothing in "far" has the same name, so no question should come up; if one did, cancel would
    // leave the files in place and the checks below would fail.
    EXPECT_TRUE(CExplorerDrop({Q(dir / "b.prt"), Q(dir / "folder")}, Q(dir / "far"), DropEffect::move)
                    .Perform([](const QString&) { return ConflictAnswer::cancel; }, twoDevices)
                    .isEmpty());
    EXPECT_EQ(Read(dir / "far" / "b.prt"), "new b");
    EXPECT_EQ(Read(dir / "far" / "folder" / "in.prt"), "in");
    EXPECT_FALSE(fs::exists(dir / "b.prt"));
    EXPECT_FALSE(fs::exists(dir / "folder"));
}

} // namespace
