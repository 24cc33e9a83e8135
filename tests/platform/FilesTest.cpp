/*
 * Checks the file helpers, path functions and settings store against real files. One fixture, used
 * under several suite names, gives each of its tests a fresh temporary folder; the path table test
 * needs none. The save tests look at the folder afterwards as well as at the result, since what is
 * left behind matters as much as what is written. The settings test writes through one store and
 * reads back through a second, so the values must pass through the file.
 */
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/SettingsStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnex;
namespace fs = std::filesystem;

namespace {

// The aliases below give this one fixture several suite names. A test that needs other set-up
// should get a class of its own, as a change here reaches all of them.
class TempDir : public ::testing::Test {
protected:
    std::string P(const std::string& name) const { return (dir / name).string(); }
    static std::string Slurp(const std::string& path)
    {
        std::string s;
        EXPECT_EQ(ReadFileBytes(path, s), ReadResult::ok);
        return s;
    }
    tarnex::test::TempFolder temp;
    // Initialised from temp, so it has to stay declared after it.
    fs::path dir = temp.path();
};

} // namespace

using AtomicSave = TempDir;
using PathLookup = TempDir;
using SettingsStore = TempDir;

TEST_F(AtomicSave, ReplacesWholeOrLeavesTheOldFile)
{
    const std::string target = P("a.cfg");
    ASSERT_TRUE(AtomicSaveFile(target, "first"));
    ASSERT_TRUE(AtomicSaveFile(target, "second"));
    EXPECT_EQ(Slurp(target), "second");

    // A folder that cannot be written: the save fails and says so.
    std::string error;
    // The parent folder does not exist, and the save reports that instead of creating it.
    EXPECT_FALSE(AtomicSaveFile(P("missing/b.cfg"), "x", &error));
    EXPECT_FALSE(error.empty());

    // A target that is a folder cannot be replaced; no temporary file is left behind.
    fs::create_directories(P("isdir"));
    EXPECT_FALSE(AtomicSaveFile(P("isdir"), "x"));
    int files = 0;
    for (auto& e : fs::directory_iterator(dir))
        files += e.is_regular_file();
    // The one plain file is a.cfg; the folder "isdir" does not count. A temporary file left by
    // either failed save in this folder would raise the count.
    EXPECT_EQ(files, 1);
    EXPECT_EQ(ReadFileBytes(P("nothing"), error), ReadResult::cannotOpen);
}

// What killed saves left behind: the next save of the same target and the start-up sweep of a
// folder remove the files of the program's own pattern, and nothing else.
TEST_F(AtomicSave, RemovesOnlyItsOwnLeftovers)
{
    // The stream is a temporary that closes at the end of the statement, so these files are left
    // unlocked, as a killed process leaves them.
    auto make = [&](const std::string& name) { std::ofstream(dir / name) << "half"; };
    make(".a.cfg.tarnex-Ab12Cd");  // a killed save of a.cfg
    make(".b.cfg.tarnex-Zz99zz");  // a killed save of another target
    make(".a.cfg.tmpAb12Cd");      // someone else's pattern
    make("a.cfg.tarnex-Ab12Cd");   // not hidden: not ours
    make(".a.cfg.tarnex-Ab12C");   // one character short
    make(".a.cfg.tarnex-Ab12C!");  // not a character mkstemp makes
    make(".xa.cfg.tarnex-Qq11qq"); // another target whose name ends in ours
    // A save under way in another process holds its temporary file locked.
    make(".a.cfg.tarnex-Busy00");
    // A flock lock belongs to the open file description and not to the process, so this descriptor
    // shuts out another open of the same file just as a second process would.
    const int held = ::open(P(".a.cfg.tarnex-Busy00").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // Of the files above only .a.cfg.tarnex-Ab12Cd may go: it has the right target, the right
    // pattern with six letters or digits at the end, and no lock.
    ASSERT_TRUE(AtomicSaveFile(P("a.cfg"), "whole"));
    auto present = [&](const std::string& name) { return fs::exists(dir / name); };
    EXPECT_FALSE(present(".a.cfg.tarnex-Ab12Cd"));
    EXPECT_TRUE(present(".b.cfg.tarnex-Zz99zz"));
    EXPECT_TRUE(present(".a.cfg.tmpAb12Cd"));
    EXPECT_TRUE(present("a.cfg.tarnex-Ab12Cd"));
    EXPECT_TRUE(present(".a.cfg.tarnex-Ab12C"));
    EXPECT_TRUE(present(".a.cfg.tarnex-Ab12C!"));
    EXPECT_TRUE(present(".xa.cfg.tarnex-Qq11qq"));
    EXPECT_TRUE(present(".a.cfg.tarnex-Busy00"));

    // The folder sweep takes every target's leftovers, still not the one in use.
    EXPECT_EQ(RemoveSaveLeftovers(dir.string()), 2);
    EXPECT_FALSE(present(".b.cfg.tarnex-Zz99zz"));
    EXPECT_FALSE(present(".xa.cfg.tarnex-Qq11qq"));
    EXPECT_TRUE(present(".a.cfg.tarnex-Busy00"));
    ::close(held);
    // Closing the descriptor dropped the lock, so the same file now counts as a leftover and is
    // the one removed.
    EXPECT_EQ(RemoveSaveLeftovers(dir.string()), 1);
    EXPECT_EQ(Slurp(P("a.cfg")), "whole");
}

TEST_F(AtomicSave, ThroughASymbolicLinkReplacesTheFileItNames)
{
    fs::create_directories(dir / "real");
    std::ofstream(dir / "real" / "part.prt") << "old";
    fs::create_symlink("real/part.prt", dir / "link.prt");
    fs::create_symlink("link.prt", dir / "chain.prt");
    // The save must follow chain.prt to link.prt to real/part.prt and replace only the last.
    // Renaming over the name it was given would turn the link into a plain file and leave the real
    // one old. The links are relative, so they resolve from the folder they stand in, not from the
    // working directory.
    ASSERT_TRUE(AtomicSaveFile(P("chain.prt"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.prt"));
    EXPECT_TRUE(fs::is_symlink(dir / "chain.prt"));
    EXPECT_EQ(Slurp(P("real/part.prt")), "new");
    // A link to a file not made yet makes it.
    fs::create_symlink("real/later.prt", dir / "later.prt");
    ASSERT_TRUE(AtomicSaveFile(P("later.prt"), "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "later.prt"));
    EXPECT_EQ(Slurp(P("real/later.prt")), "made");
    // Two spellings of one file, one of them through a link, count as the same file.
    EXPECT_TRUE(SameFile(P("later.prt"), P("real/../real/later.prt")));
    EXPECT_FALSE(SameFile(P("later.prt"), P("real/part.prt")));
    // A file that does not exist is not even the same as itself, so a false answer does not prove
    // that two names differ.
    EXPECT_FALSE(SameFile(P("none.prt"), P("none.prt")));
}

TEST_F(AtomicSave, UnreadableFilesSayWhyAndAPipeDoesNotBlock)
{
    std::ofstream(dir / "empty.prt");
    std::ofstream(dir / "full.prt") << "x";
    fs::create_directories(dir / "folder.prt");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(P("pipe.prt").c_str(), 0600), 0);
    EXPECT_EQ(UnreadableReason(P("none.prt")), "no such file");
    EXPECT_EQ(UnreadableReason(P("empty.prt")), "the file is empty");
    EXPECT_EQ(UnreadableReason(P("folder.prt")), "a folder, not a file");
    EXPECT_EQ(UnreadableReason(P("pipe.prt")), "not a plain file");
    // The empty string means that nothing stands in the way of reading.
    EXPECT_EQ(UnreadableReason(P("full.prt")), "");
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(P("pipe.prt"), bytes), ReadResult::cannotOpen);
    // Root may read a file whatever its permission bits say, so the check would fail there.
    if (::geteuid() != 0) {
        fs::permissions(dir / "full.prt", fs::perms::none);
        EXPECT_EQ(UnreadableReason(P("full.prt")), "no permission to read it");
    }
}

TEST_F(PathLookup, FindsNamesFromFilesWithEitherSeparatorAndAnyCase)
{
    fs::create_directories(dir / "Fonts");
    std::ofstream(dir / "Fonts" / "Simple.xml") << "x";
    const CString folder = FromNative(dir.string());
    // The answer carries the spelling found on disk, not the one asked for, so it can be opened on
    // a file system that tells case apart.
    EXPECT_EQ(ResolveInFolder(folder, CString("fonts\\SIMPLE.XML")), JoinPath(folder, CString("Fonts/Simple.xml")));
    EXPECT_EQ(ResolveInFolder(folder, CString("Fonts/Simple.xml")), JoinPath(folder, CString("Fonts/Simple.xml")));
    EXPECT_TRUE(ResolveInFolder(folder, CString("Fonts/none.xml")).IsEmpty());
    EXPECT_TRUE(ResolveInFolder(folder, CString("../etc/passwd")).IsEmpty());
    // This file exists on an ordinary Linux system, so the empty answer comes from refusing the
    // absolute name and not from failing to find it.
    EXPECT_TRUE(ResolveInFolder(folder, CString("/etc/passwd")).IsEmpty());
}

TEST(Path, NamesFromOutsideStayInTheirFolder)
{
    struct Case {
        const char* name;
        bool plain;
        bool inside;
    };
    // A plain name is one part with no separator; an inside name may have several but must not
    // climb above its start. "a\..\..\b" goes down one and up two, so it ends outside, while "a/b"
    // is inside without being plain.
    const Case cases[] = {
        {"Default", true, true},        {"", false, false},      {"..", false, false},   {"a/b", false, true},
        {"a\\..\\..\\b", false, false}, {"C:\\x", false, false}, {"/abs", false, false}, {"x\ty", false, false},
        {"./a", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlainFileName(CString(c.name)), c.plain) << c.name;
        EXPECT_EQ(StaysInside(CString(c.name)), c.inside) << c.name;
    }
    // The doubled separator at the joint becomes one, and backslashes come out as slashes.
    EXPECT_EQ(JoinPath(CString("/a/"), CString("\\b\\c")), CString("/a/b/c"));
    EXPECT_EQ(FileNamePart(CString("c:\\cfg\\Laser.CFG")), CString("Laser.CFG"));
    // The dot belongs to the folder's name, so the file has no extension.
    EXPECT_EQ(ExtensionPart(CString("dir.v2/part")), CString(""));
    EXPECT_EQ(FolderPart(CString("/x")), CString("/"));
}

TEST_F(SettingsStore, UserValuesOverSystemDefaultsAndSurviveASave)
{
    const CString key("Software\\Korvane Zarerazadudo\\Quillmark");
    std::ofstream(P("system.ini"))
        << "; defaults\n[Software\\Korvane Zarerazadudo\\Quillmark]\nStart X = 10\nUnits=English\n";
    // The user file and its folders do not exist yet: Load has to accept that, and Save further
    // down has to create them.
    CSettingsStore store(P("user/tarnex/settings.ini"), P("system.ini"));
    store.Load();
    // The file says "Start X = 10"; the name is found in any case, and the blanks around the
    // equals sign belong to neither name nor value.
    EXPECT_EQ(store.GetString(key, CString("start x"), CString("?")), CString("10"));
    EXPECT_EQ(store.SourceOf(key, CString("Units")), CSettingsStore::Source::system);
    EXPECT_EQ(store.SourceOf(key, CString("Nope")), CSettingsStore::Source::none);

    store.SetString(key, CString("Units"), CString("Metric"));
    // The name holds an equals sign, and the value has blanks at both ends, a line break and a
    // backslash. Written as they are, they would break a file of one name=value per line, so they
    // must come back unchanged.
    store.SetString(key, CString("Odd = name"), CString(" two\nlines\\ "));
    store.SetInt(key + CString("\\Colors"), CString("Part"), 255);
    store.SetBinary(key, CString("Ramp"), {0x00, 0xAB, 0x10});
    ASSERT_TRUE(store.Save());

    CSettingsStore again(P("user/tarnex/settings.ini"), P("system.ini"));
    again.Load();
    EXPECT_EQ(again.GetString(key, CString("UNITS"), CString()), CString("Metric"));
    EXPECT_EQ(again.SourceOf(key, CString("Units")), CSettingsStore::Source::user);
    EXPECT_EQ(again.GetString(key, CString("Odd = name"), CString()), CString(" two\nlines\\ "));
    int64_t colour = 0;
    EXPECT_TRUE(again.GetInt(key + CString("\\colors"), CString("part"), colour));
    EXPECT_EQ(colour, 255);
    std::vector<uint8_t> ramp;
    EXPECT_TRUE(again.GetBinary(key, CString("Ramp"), ramp));
    EXPECT_EQ(ramp, (std::vector<uint8_t>{0x00, 0xAB, 0x10}));
    // Only direct children are listed: Colors lies one level deeper and is missing here, but
    // appears when its own parent is asked.
    EXPECT_EQ(again.SubKeys(CString("Software\\Korvane Zarerazadudo")), std::vector<CString>{CString("Quillmark")});
    EXPECT_EQ(again.SubKeys(key), std::vector<CString>{CString("Colors")});

    EXPECT_TRUE(again.DeleteKey(key + CString("\\Colors")));
    EXPECT_FALSE(again.GetInt(key + CString("\\Colors"), CString("Part"), colour));
    EXPECT_TRUE(again.DeleteValue(key, CString("Units")));
    // Deleting the user's value uncovers the system default again; the name does not become
    // unknown.
    EXPECT_EQ(again.GetString(key, CString("Units"), CString()), CString("English"));
}

using FileRead = TempDir;

// Whole-file reads give every byte, whatever the size against the read steps, leave room for a
// reader's padding, refuse what passes the limit, and read files whose size is not known ahead.
TEST_F(FileRead, ReadsEveryByteWithRoomToPad)
{
    // The sizes lie just below, on and just above 65536, with an empty file, a single byte and one
    // that spans several times that size.
    for (const size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(65537), size_t(300001)}) {
        std::string written(size, '\0');
        // 26 does not divide 65536, so a block of that size lost or read twice shifts the letters
        // and shows in the comparison.
        for (size_t i = 0; i < size; ++i)
            written[i] = char('a' + i % 26);
        const std::string path = P("r" + std::to_string(size));
        std::ofstream(path, std::ios::binary) << written;
        // Old content must be replaced, not appended to, even by an empty file.
        std::string read = "old";
        ASSERT_EQ(ReadFileBytes(path, read), ReadResult::ok) << size;
        EXPECT_EQ(read, written) << size;
        EXPECT_GE(read.capacity(), size + kReadSlack) << size;
        std::string limited;
        // One byte less than the size must be refused. For the empty file size - 1 would wrap
        // round to the largest size_t, so its limit is 0, which it just meets.
        EXPECT_EQ(ReadFileBytes(path, limited, size == 0 ? 0 : size - 1),
                  size == 0 ? ReadResult::ok : ReadResult::tooLarge)
            << size;
    }
    // The kernel reports a size of 0 for its own files, which still hold text.
    std::string status;
    ASSERT_EQ(ReadFileBytes("/proc/self/status", status), ReadResult::ok);
    EXPECT_NE(status.find("Name:"), std::string::npos);
    std::string small;
    // With a reported size of 0 a check made ahead would let this through, so the limit must also
    // hold for the bytes actually read.
    EXPECT_EQ(ReadFileBytes("/proc/self/status", small, 4), ReadResult::tooLarge);
}
