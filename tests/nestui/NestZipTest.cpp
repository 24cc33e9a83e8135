/*
 * Checks how files gathered from several folders are named inside one archive and how that archive
 * is written. The first test works on paths alone; the second writes real files, packs them and
 * reads the archive back with the unzip command.
 */
#include "nestui/NestZip.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace tarnex::nestui;

TEST(NestZip, ASecondFileOfANameTakesANumber)
{
    const std::vector<CString> names = NestZipEntryNames(
        {u"/a/plate.prt", u"/b/plate.prt", u"C:\\c\\PLATE.prt", u"/a/job.nst", u"/d/plate (2).prt", u"/e/README"});
    // Names are compared without regard to case, so PLATE.prt is the third plate and takes (3).
    // The file really called plate (2).prt meets the name already made for the second plate and
    // gets a number of its own.
    EXPECT_EQ(names, (std::vector<CString>{u"plate.prt", u"plate (2).prt", u"PLATE (3).prt", u"job.nst",
                                           u"plate (2) (2).prt", u"README"}));
}

TEST(NestZip, BothPartsOfOneNameAreInTheArchive)
{
    tarnex::test::TempFolder dir("nest-zip");
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    std::ofstream(dir / "a" / "plate.prt") << "first";
    std::ofstream(dir / "b" / "plate.prt") << "second";
    std::ofstream(dir / "job.nst") << "nest";
    const auto str = [&](const std::string& name) { return CString((dir / name).string()); };
    // gone.prt is never created: it is reported as unreadable and the archive is still written
    // with the other three.
    const CNestZipResult r =
        ZipNestFiles(str("job.zzz"), {str("job.nst"), str("a/plate.prt"), str("gone.prt"), str("b/plate.prt")});
    ASSERT_TRUE(r.Written);
    ASSERT_EQ(r.Renamed.size(), 1u);
    EXPECT_NE(r.Renamed[0].Find(u"plate (2).prt"), -1);
    EXPECT_EQ(r.Unreadable, (std::vector<CString>{str("gone.prt")}));
    // GTEST_SKIP returns from the test, so what follows runs only where unzip is found.
    if (std::system("command -v unzip >/dev/null") != 0)
        GTEST_SKIP() << "unzip is not installed";
    const std::string zip = (dir / "job.zzz").string();
    EXPECT_EQ(std::system(("unzip -tq '" + zip + "' >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system(("unzip -p '" + zip + "' 'plate (2).prt' | grep -qx second").c_str()), 0);
    EXPECT_EQ(std::system(("unzip -p '" + zip + "' plate.prt | grep -qx first").c_str()), 0);

    // An archive that cannot be written leaves nothing behind, and says so.
    EXPECT_FALSE(ZipNestFiles(str("none/job.zzz"), {str("job.nst")}).Written);
}

} // namespace
