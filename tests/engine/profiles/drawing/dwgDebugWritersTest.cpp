// The debug dumps: script layers and polylines, the profile text, counters and file names.

#include "engine/profiles/drawing/dwgDebugWriters.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "tests/engine/support/drawingFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::line;

namespace {

class DwgDebugWriters : public engineTest::drawingFixture {
protected:
    std::filesystem::path work() const { return engine.workFolder; }
};

// Both kinds of slash end a folder, whatever the platform the test runs on. Dots in a folder name
// go away with the folder, so /tmp/a.b/plate gives plain plate.
TEST(NestFileBaseName, TakesTheLastComponentWithDotsMadeUnderscores)
{
    EXPECT_EQ(nestFileBaseName("C:\\jobs\\bracket.large.prt"), "bracket_large_prt");
    EXPECT_EQ(nestFileBaseName("/tmp/a.b/plate"), "plate");
    EXPECT_EQ(nestFileBaseName("../../etc/passwd"), "passwd");
}

TEST_F(DwgDebugWriters, PunchOfTwoLinesAndAnArcIsOnePolyline)
{
    nestDrawing d(10, 10);
    d.append(engineTest::profile(profileBoundary,
                                 engineTest::entities({line(0, 0, 2, 0), line(2, 0, 2, 2), arc(1, 2, 1, 0, 180)}), 1));
    const std::filesystem::path script = work() / "punch.scr";
    dwgWriteScriptFile(script.string(), 1, d, 0);
    // A line writes both its ends, so the joint at (2, 0) appears twice. The arc starts where the
    // polyline stands, at (2, 2), so its centre, its sweep of 180 degrees and its end (0, 2) are
    // enough to draw it.
    EXPECT_EQ(engineTest::readFile(script),
              "layer new PUNCH color 4\nPUNCH \n \nlayer set PUNCH \n \n"
              "pline\n0.000000,0.000000\n2.000000,0.000000\n2.000000,0.000000\n2.000000,2.000000\n"
              "arc ce 1.000000,2.000000 a 180.000000 0.000000,2.000000 \n"
              "zoom\ne\n");
    // With 0 as the second argument no file may appear, not even an empty one.
    dwgWriteScriptFile((work() / "off.scr").string(), 0, d, 0);
    EXPECT_FALSE(std::filesystem::exists(work() / "off.scr"));
}

TEST_F(DwgDebugWriters, ProfileTextWritesKindsAndTheThirteenthOverwritesTheFirst)
{
    nestDrawing d(10, 10);
    d.append(engineTest::profile(profileBoundary,
                                 engineTest::entities({line(0, 0, 4, 0), arc(4, 1, 1, 270, 180), line(4, 2, 0, 0)})));
    d.append(engineTest::profile(profileHole, engineTest::entities({engineTest::circle(1, 1, 0.25)})));
    d.append(engineTest::profile(profileLeads, engineTest::entities({line(-1, 0, 0, 0)})));
    dwgWritePrfFile(d);
    const std::string first = engineTest::readFile(work() / "part1.prf");
    // STARTPT gives the start of the chain; after it a line adds just its end, and an arc its
    // centre and its sweep in radians, 180 degrees being 3.141593. The lead profile leaves no
    // trace in the text.
    EXPECT_EQ(first, "BOUNDARIES\nPROFILE\nSTARTPT 0.000000 0.000000\nVLINE 4.000000 0.000000\n"
                     "VARC 4.000000 1.000000 3.141593\nVLINE 0.000000 0.000000\nEND PROFILE\nEND BOUNDARIES\n"
                     "HOLES\nPROFILE\nVCIRCLE 1.000000 1.000000 0.250000\nEND PROFILE\nEND HOLES\n");
    nestDrawing empty(10, 10);
    // The call above took number 1, so these twelve calls use 2 to 12 and then 1 again. An empty
    // drawing writes an empty file, which is how the overwriting of part1.prf is seen.
    for (int i = 2; i <= 13; ++i) dwgWritePrfFile(empty);
    EXPECT_TRUE(std::filesystem::exists(work() / "part12.prf"));
    EXPECT_FALSE(std::filesystem::exists(work() / "part13.prf"));
    EXPECT_EQ(engineTest::readFile(work() / "part1.prf"), "");
}

TEST_F(DwgDebugWriters, ScriptGenerationNeedsAFolder)
{
    // Before generation is switched on the path is empty, and the refused call below, which
    // returns 0 and reports 1032, does not count as switching it on.
    EXPECT_EQ(dwgScriptPathFor("C:\\jobs\\bracket.prt"), "");
    EXPECT_EQ(dwgSetScriptGeneration(1, ""), 0);
    EXPECT_TRUE(reported(1032));
    const std::string scripts = (folder / "scripts").string();
    ASSERT_EQ(dwgSetScriptGeneration(1, scripts), 1);
    // The path is the folder, a forward slash and the base name, in which the dot of .prt has
    // become an underscore before .scr is added.
    EXPECT_EQ(dwgScriptPathFor("C:\\jobs\\bracket.prt"), scripts + "/bracket_prt.scr");
}

} // namespace
