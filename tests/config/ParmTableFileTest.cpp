/*
 * Covers reading and writing of the parameter table text and the packing of set names into its
 * values. Table() makes a synthetic text that the tests save to the fixture's folder, whole or
 * damaged, and read through CParmTableFile, where damaged text shows as status 289 with loaded at
 * 0. The last test cuts a sample file at every length instead.
 */
#include "platform/FileIO.h"
#include "process/records/ParmTableFile.h"
#include "tests/config/ConfigTestFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

namespace {

// Two lines ahead of the program line, twelve more heading lines, then the value lines. Line i
// holds the five values i, -2, 3, 4 and 5, so a value read back tells which line it came from.
std::string Table(int valueLines)
{
    std::string t = "%\r\n\r\n:0001\r\n";
    for (int i = 1; i < 13; ++i)
        t += "A1B2C3D4E5\r\n";
    for (int i = 0; i < valueLines; ++i)
        t += "A" + std::to_string(i) + "B-2C3D4E5\r\n";
    return t;
}

using ParmTableFile = ConfigTestFolder;

TEST_F(ParmTableFile, ReadsFromTheProgramLineAndWritesItBack)
{
    ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(Path("t.dat")), Table(1010)));
    CParmTableFile table;
    ASSERT_EQ(table.Read(Path("t.dat")), tarnex::kStatusSuccess);
    EXPECT_EQ(table.loaded, 1);
    EXPECT_EQ(table.header[0], CString(u":0001"));
    EXPECT_EQ(table.values[0][0], 0);
    EXPECT_EQ(table.values[0][1], -2);
    EXPECT_EQ(table.values[100][45], 1009);

    // Value 31 is the second on its line and was -2, so a 2 read back must come from this edit.
    table.values[7][31] = 2;
    table.modified = 1;
    ASSERT_EQ(table.Write(Path("out.dat")), tarnex::kStatusSuccess);
    EXPECT_EQ(table.modified, 0);
    CParmTableFile back;
    ASSERT_EQ(back.Read(Path("out.dat")), tarnex::kStatusSuccess);
    EXPECT_EQ(back.values[7][31], 2);
    // Set 7 is the only one of group 2: it follows the heads of groups 0 and 1, then its own.
    EXPECT_EQ(back.values[7][0], table.values[7][0]);
    EXPECT_EQ(back.header[7], table.header[7]);
}

TEST_F(ParmTableFile, MissingShortAndDamagedFilesAreRefused)
{
    CParmTableFile table;
    EXPECT_EQ(table.Read(Path("none.dat")), 288);
    // One value line short of the 1010 a table needs.
    ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(Path("short.dat")), Table(1009)));
    EXPECT_EQ(table.Read(Path("short.dat")), 289);
    std::string bad = Table(1010);
    bad.replace(bad.find("A5B-2"), 5, "A5X-2");
    ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(Path("bad.dat")), bad));
    EXPECT_EQ(table.Read(Path("bad.dat")), 289);
    EXPECT_EQ(table.loaded, 0);
    ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(Path("noprog.dat")), "A1B2C3D4E5\r\n"));
    EXPECT_EQ(table.Read(Path("noprog.dat")), 289);
}

} // namespace

TEST_F(ParmTableFile, ValuesOutsideSixteenBitsAreCorrupt)
{
    for (const char* value : {"32768", "-32769", "99999999999"}) {
        std::string t = Table(1010);
        const size_t at = t.find("A500B-2");
        ASSERT_NE(at, std::string::npos);
        // Replaces the three digits after the A and leaves the rest of the line well formed.
        t.replace(at + 1, 3, value);
        ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(Path("wide.dat")), t));
        CParmTableFile table;
        EXPECT_EQ(table.Read(Path("wide.dat")), 289) << value;
        EXPECT_EQ(table.loaded, 0);
    }
    std::string t = Table(1010);
    // -32768 still fits into 16 bits, so the limit itself reads.
    t.replace(t.find("A500B-2") + 1, 3, "-32768");
    ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(Path("edge.dat")), t));
    CParmTableFile table;
    EXPECT_EQ(table.Read(Path("edge.dat")), tarnex::kStatusSuccess);
}

TEST(ParmTableSetName, PacksTwoCharactersAValue)
{
    std::array<int16_t, CParmTableFile::kValues> set{};
    set.fill(7);
    CParmTableFile::EncodeSetName(set, CString(u"ST"));
    // 83 for S times 100 plus 84 for T.
    EXPECT_EQ(set[20], 8384);
    // The name's other values, 21 to 27, are cleared, or the end of a longer old name would show.
    for (int k = 21; k <= 27; ++k)
        EXPECT_EQ(set[static_cast<size_t>(k)], 0) << k;
    EXPECT_EQ(set[19], 7);
    EXPECT_EQ(set[28], 7);
    EXPECT_EQ(CParmTableFile::DecodeSetName(set), CString(u"ST"));
    // An odd length leaves 0 in the units; the name stops there.
    CParmTableFile::EncodeSetName(set, CString(u"MS-3"));
    EXPECT_EQ(set[21], 45 * 100 + 51);
    CParmTableFile::EncodeSetName(set, CString(u"ABC"));
    EXPECT_EQ(set[21], 6700);
    EXPECT_EQ(CParmTableFile::DecodeSetName(set), CString(u"ABC"));
    // At most 16 characters.
    CParmTableFile::EncodeSetName(set, CString(u"ABCDEFGHIJKLMNOPQRS"));
    EXPECT_EQ(CParmTableFile::DecodeSetName(set), CString(u"ABCDEFGHIJKLMNOP"));
    set[20] = 0;
    EXPECT_EQ(CParmTableFile::DecodeSetName(set), CString());
}

TEST_F(ParmTableFile, EveryTruncationOfTheSampleThatCutsItsSetsIsCorrupt)
{
    std::string text;
    ASSERT_EQ(tarnex::ReadFileBytes(TARNEX_TEST_DATA "/../../data/config/parmtable.dat", text), tarnex::ReadResult::ok);
    CParmTableFile table;
    ASSERT_EQ(table.ReadText(text), tarnex::kStatusSuccess);
    // The reader needs everything up to the end of the last value line; the index after it is
    // the writer's alone.
    size_t needed = 0;
    for (int line = 0, pos = 0; line < 2 + 12 + 1010; ++line) {
        pos = static_cast<int>(text.find('\n', static_cast<size_t>(pos))) + 1;
        needed = static_cast<size_t>(pos) - 2; // before the "\r\n" of that line
    }
    for (size_t n = 0; n < text.size(); ++n) {
        // The same table was loaded just before, so the first cut also shows that a failed read
        // takes loaded back to 0.
        const int status = table.ReadText(std::string_view(text).substr(0, n));
        ASSERT_EQ(status, n < needed ? 289 : tarnex::kStatusSuccess) << n;
        EXPECT_EQ(table.loaded, status == tarnex::kStatusSuccess ? 1 : 0);
    }
}
