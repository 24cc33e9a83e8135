// Part files of a group resolved in the job's folders and added to the open group.

#include "engine/io/geometry/partFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"

using namespace zorafit;

namespace {

// The result is either the full path of a file on disk or empty, which the last two checks test as
// false.
TEST(PartFiles, NamesResolveInTheFoldersWithTheGeometryExtensions)
{
    tarnex::test::TempFolder job;
    std::filesystem::create_directories(job / "parts");
    // The content is no drawing; resolving goes by name and does not need a readable file.
    std::ofstream(job / "parts" / "flange.dxf") << "x";
    std::ofstream(job / "Disc.PRF") << "x";
    // The first folder does not exist, and the search must go on to the second.
    const std::vector<std::string> folders = {(job / "none").string(), (job / "parts").string()};
    EXPECT_EQ(dwgResolvePartFile("flange", folders), (job / "parts" / "flange.dxf").string());
    // The stored path leads nowhere here, so only its file name is looked up in the folders.
    EXPECT_EQ(dwgResolvePartFile("C:\\old\\job\\flange.dxf", folders), (job / "parts" / "flange.dxf").string());
    // Without folders a full path is tried as it stands. The extension is added, and the result
    // has the spelling found on disk.
    EXPECT_EQ(dwgResolvePartFile((job / "disc").string(), {}), (job / "Disc.PRF").string());
    EXPECT_FALSE(dwgResolvePartFile("missing", folders));
    EXPECT_FALSE(dwgResolvePartFile("", folders));
}

TEST(PartFiles, AnEmptyListAddsNothingAndAMissingFileStopsIt)
{
    std::vector<partFileEntry> none;
    // An empty list counts as success, so 0 is left to mean that a file could not be added.
    EXPECT_EQ(dwgLoadPartFiles(none, {}), 1);
    std::vector<partFileEntry> missing = {{"no-such-part", 1, 0}};
    EXPECT_EQ(dwgLoadPartFiles(missing, {}), 0);
}

TEST(PartFiles, AGroupFileThatCannotBeReadIsDroppedWithAWarning)
{
    tarnex::test::TempFolder job;
    // Three members are announced and one is there, which the group reader reports as damage.
    std::ofstream(job / "short.grp") << "3\na.prf 1\n";
    std::string warning;
    // The call returns 0, and the callback is how the user learns which file was ignored.
    EXPECT_EQ(groupFileLoad((job / "short.grp").string(), {}, [&](const std::string& w) { warning = w; }), 0);
    EXPECT_EQ(warning, "Cannot read group data. " + (job / "short.grp").string() + " ignored.");
}

} // namespace
