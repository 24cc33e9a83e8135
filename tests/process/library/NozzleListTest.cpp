/*
 * Checks how a nozzle list is saved, read back and replaced by the built-in table when reading
 * fails. The fixture gives each of its tests a temp folder; the tests put files there, with Save
 * or byte by byte, and pass them to Load. After a failed Load the list must hold the built-in
 * names, and the error text tells an absent file from a damaged one. The last test goes through
 * LoadProgramNozzleList to the shared list that TheNozzleList returns.
 */
#include "config/LaserReg.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "process/library/NozzleList.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class NozzleList : public ::testing::Test {
protected:
    CString Path(const char16_t* name) const { return tarnex::JoinPath(folder, CString(name)); }
    void Write(const CString& path, const std::vector<uint8_t>& b)
    {
        // A failed ASSERT in a void helper leaves only the helper; the test itself goes on.
        ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(path),
                                           std::string_view(reinterpret_cast<const char*>(b.data()), b.size())));
    }

    // Must stay above folder, whose initializer reads temp.path(): members are initialized in the
    // order of their declaration.
    tarnex::test::TempFolder temp{"tarnex-nozzles"};
    CString folder = tarnex::FromNative(temp.path().string());
};

} // namespace

TEST_F(NozzleList, BuiltInTableAndAMissingFile)
{
    CNozzleList list;
    ASSERT_EQ(list.english.size(), 15u);
    EXPECT_EQ(list.english[10], CString(u"125 sp (special 0.100\" shorter)"));
    EXPECT_EQ(list.portuguese[14], CString(u"outro"));
    CString error;
    // Starts as the opposite of the expected value, so Load has to set it.
    bool missing = false;
    EXPECT_FALSE(list.Load(Path(u"NozzleList.dat"), error, missing));
    EXPECT_TRUE(missing);
    EXPECT_EQ(error, CString(u"Error loading nozzle list from file ") + Path(u"NozzleList.dat") +
                         CString(u".\r\nFile not found.\nThe default nozzle list will be loaded."));
    EXPECT_EQ(list.names, list.english);
    EXPECT_EQ(list.dutch, CNozzleList::BuiltIn(2));
}

TEST_F(NozzleList, VersionOneReplacesOnlyTheEnglishNames)
{
    CArchive ar;
    // Version 1, then a count of 2 names. One name is written wide and one as ANSI, and both must
    // read back from the same list.
    ar << uint16_t(1) << uint16_t(2);
    ar.WriteString(CString(u"tip A"));
    ar.WriteStringAnsi(CString(u"tip B"));
    Write(Path(u"v1.dat"), ar.Buffer());
    CNozzleList list;
    CString error;
    bool missing = true;
    ASSERT_TRUE(list.Load(Path(u"v1.dat"), error, missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(list.version, 1);
    EXPECT_EQ(list.names, (std::vector<CString>{CString(u"tip A"), CString(u"tip B")}));
    EXPECT_EQ(list.spanish, CNozzleList::BuiltIn(1));
}

TEST_F(NozzleList, SavedListReadsBackAndEveryTruncationFails)
{
    CNozzleList list;
    list.dutch = {CString(u"een"), CString(u"twee")};
    ASSERT_TRUE(list.Save(Path(u"NozzleList.dat")));
    CNozzleList read;
    CString error;
    bool missing = false;
    ASSERT_TRUE(read.Load(Path(u"NozzleList.dat"), error, missing));
    EXPECT_EQ(read.version, 2);
    EXPECT_EQ(read.dutch, list.dutch);
    EXPECT_EQ(read.english, list.english);
    const std::vector<uint8_t> bytes = list.FileBytes();
    for (size_t n = 0; n < bytes.size(); ++n) {
        Write(Path(u"cut.dat"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        CNozzleList cut;
        ASSERT_FALSE(cut.Load(Path(u"cut.dat"), error, missing)) << n;
        // Holds from n = 0 on: an empty file counts as corrupt, not as missing.
        EXPECT_NE(error.Find(CString(u"File is corrupt.")), -1) << n;
        EXPECT_EQ(cut.names, cut.english);
    }
    // A count beyond the data is damage, not an allocation.
    Write(Path(u"big.dat"), {2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    // The bytes are version 2, then FF FF as the mark of a 32-bit count, then the count
    // 0x7FFFFFFF, low byte first.
    CNozzleList big;
    EXPECT_FALSE(big.Load(Path(u"big.dat"), error, missing));
    EXPECT_EQ(big.english, CNozzleList::BuiltIn(0));
}

TEST(NozzleListPath, ConfigurationFolderElseTheDataFolder)
{
    EXPECT_EQ(NozzleListPath(CString(u"/cfg"), CString(u"/data")), CString(u"/cfg/NozzleList.dat"));
    EXPECT_EQ(NozzleListPath(CString(), CString(u"/data")), CString(u"/data/NozzleList.dat"));
}

TEST_F(NozzleList, TheProgramsListComesFromTheConfigurationFolder)
{
    CNozzleList list;
    list.english = {CString(u"only tip")};
    ASSERT_TRUE(list.Save(Path(u"NozzleList.dat")));
    CLaserReg settings;
    settings.ConfigPath = folder;
    CString error;
    ASSERT_TRUE(LoadProgramNozzleList(settings, CString(u"/nowhere"), error));
    EXPECT_EQ(TheNozzleList().names, list.english);
    // Without a configuration path the load goes to /nowhere and fails; the shared list must then
    // give up "only tip" for the built-in names.
    settings.ConfigPath.Empty();
    EXPECT_FALSE(LoadProgramNozzleList(settings, CString(u"/nowhere"), error));
    EXPECT_EQ(TheNozzleList().names, CNozzleList::BuiltIn(0));
}
