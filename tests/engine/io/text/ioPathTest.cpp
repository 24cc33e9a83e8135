// File names from files: either separator, and names matched without case folder by folder.

#include "engine/io/text/ioPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"

using namespace zorafit;

namespace {

TEST(IoPath, FindsAFileWrittenWithBackslashesOrOtherCase)
{
    // The temporary stream closes at the end of its own statement, so the file is on disk before
    // the first lookup.
    tarnex::test::TempFolder folder;
    const std::filesystem::path dir = folder.path() / "Parts" / "Steel";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Bracket.PRF") << "x";
    const std::string root = folder.path().string();

    EXPECT_EQ(ioFindFile(root + "/Parts/Steel/Bracket.PRF"), root + "/Parts/Steel/Bracket.PRF");
    EXPECT_EQ(ioFindFile(root + "\\Parts\\Steel\\Bracket.PRF"), root + "/Parts/Steel/Bracket.PRF");
    // The result carries the spelling found on disk, not the one asked for, in the folder names as
    // well as the file name.
    EXPECT_EQ(ioFindFile(root + "/parts/STEEL/bracket.prf"), root + "/Parts/Steel/Bracket.PRF");
    EXPECT_FALSE(ioFindFile(root + "/parts/steel/brace.prf"));
    EXPECT_FALSE(ioFindFile(root + "/parts/steel")); // a folder is no file
    EXPECT_FALSE(ioFindFile(""));
    // A name of 5000 characters is beyond what common file systems take; the lookup must answer
    // with no result instead of throwing.
    EXPECT_FALSE(ioFindFile(root + "/" + std::string(5000, 'a')));
}

TEST(IoPath, ExtensionAndBaseName)
{
    EXPECT_EQ(ioUpperExtension("a/b.c/part.prf"), ".PRF");
    EXPECT_EQ(ioUpperExtension("a/b.c/part"), "");
    // The backslash ends the folder part here too; otherwise the dot in jobs.x would start an
    // extension.
    EXPECT_EQ(ioUpperExtension("C:\\jobs.x\\part"), "");
    EXPECT_EQ(ioBaseName("C:\\jobs\\sheet1"), "sheet1");
    EXPECT_EQ(ioBaseName("/tmp/jobs/sheet1.dxf"), "sheet1.dxf");
}

} // namespace
