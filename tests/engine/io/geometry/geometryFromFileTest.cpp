// A part's drawing read from a file by name and fed through the drawing calls.

#include "engine/io/geometry/geometryFromFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/api/zorafit.h"
#include "engine/io/geometry/partFiles.h"
#include "tests/engine/io/geometry/dxfText.h"
#include "tests/engine/support/drawingFixture.h"

using namespace zorafit;
using namespace ioTest;

namespace {

// Adds file writing to the shared drawing fixture, whose folder and drawing the tests use: a test
// writes a file, passes its path to a read call and then looks at the profiles that arrived.
class GeometryFromFile : public engineTest::drawingFixture {
protected:
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // path is returned. Binary mode keeps the line ends as written.
    std::string write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    // Only joins the path and does not look at the disk, so it can also name files that do not
    // exist or leave out the extension.
    std::string stem(const std::string& name) const { return (folder / name).string(); }
};

// Each VLINE gives only its end and starts where the last step ended, so STARTPT and four lines
// make a 10 by 10 square. The circle needs no STARTPT.
const char* squareWithHole = "BOUNDARIES\nPROFILE\nSTARTPT 0 0\nVLINE 10 0\nVLINE 10 10\nVLINE 0 10\nVLINE 0 0\n"
                             "END PROFILE\nEND BOUNDARIES\nHOLES\nPROFILE\nVCIRCLE 5 5 2\nEND PROFILE\nEND HOLES\n";

// The sides are listed in order around the square, but the second runs against the others, so they
// join only if an entity can be met at its far end.
dxfGroups dxfSquare(const std::string& layer, double x, double y, double side)
{
    dxfGroups g = dxfLineOn(layer, x, y, x + side, y);
    dxfAppend(g, dxfLineOn(layer, x + side, y + side, x + side, y)); // drawn backwards
    dxfAppend(g, dxfLineOn(layer, x + side, y + side, x, y + side));
    dxfAppend(g, dxfLineOn(layer, x, y + side, x, y));
    return g;
}

TEST_F(GeometryFromFile, AProfileTextFileGivesBoundaryAndHole)
{
    write("part7.prf", squareWithHole);
    ASSERT_EQ(NReadGeometryFromDwg(stem("part7").c_str(), nullptr), 1); // the extension is found
    ASSERT_EQ(drawing->count, 2);
    EXPECT_EQ(profileAt(0).kind, profileBoundary);
    // The boundary's area is the full 10 x 10; the hole is a profile of its own and is not taken
    // off.
    EXPECT_NEAR(areaOf(0), 100.0, 1e-9);
    EXPECT_EQ(profileAt(1).kind, profileHole);
}

TEST_F(GeometryFromFile, NamesAreMatchedWithoutCaseAndOthersReadNothing)
{
    write("Part8.PRF", squareWithHole);
    // The content is valid, so the 0 returned for part9.txt comes from its extension.
    write("part9.txt", squareWithHole);
    EXPECT_EQ(NReadGeometryFromDwg(stem("part8").c_str(), nullptr), 1);
    EXPECT_EQ(NReadGeometryFromDwg(stem("part9.txt").c_str(), nullptr), 0);
    EXPECT_EQ(NReadGeometryFromDwg(stem("none").c_str(), nullptr), 0);
    EXPECT_EQ(NReadGeometryFromDwg("", nullptr), 0);
    EXPECT_EQ(NReadGeometryFromDwg(nullptr, nullptr), 0);
    const std::string longName = stem(std::string(3000, 'p'));
    EXPECT_EQ(NReadGeometryFromDwg(longName.c_str(), nullptr), 0);
    write("empty.geo", "");
    // An empty file counts as read and gives 1, while an absent one gives 0.
    EXPECT_EQ(NReadGeometryFromDwg(stem("empty").c_str(), nullptr), 1);
}

TEST_F(GeometryFromFile, NothingOfADamagedFileReachesTheNextDrawing)
{
    // A good boundary, then a structural error.
    write("bad.prf", std::string(squareWithHole) + "BOUNDARIES\nPROFILE\nVLINE 1 1\nEND PROFILE\nEND BOUNDARIES\n");
    write("good.prf", "BOUNDARIES\nPROFILE\nVCIRCLE 0 0 3\nEND PROFILE\nEND BOUNDARIES\n");
    EXPECT_EQ(NReadGeometryFromDwg(stem("bad.prf").c_str(), nullptr), 0);
    // The square before the error was complete, yet it must not reach the drawing: the file is
    // taken whole or not at all.
    EXPECT_EQ(drawing->count, 0);
    ASSERT_EQ(NReadGeometryFromDwg(stem("good.prf").c_str(), nullptr), 1);
    // Exactly one profile, the circle, shows that nothing of the failed read was held back and
    // added to this one.
    ASSERT_EQ(drawing->count, 1);
    EXPECT_EQ(entityAt(0, 0).kind, entityCircle);
}

TEST_F(GeometryFromFile, DxfOutlinesAndHolesGoTogetherWithoutQualityLayers)
{
    dxfGroups e = dxfSquare("0", 0, 0, 10);
    dxfAppend(e, {{0, "CIRCLE"}, {8, "HOLE"}, {10, "5"}, {20, "5"}, {40, "2"}});
    write("plate.dxf", dxfDrawingOf(e));
    ASSERT_EQ(NReadGeometryFromDwg(stem("plate.dxf").c_str(), nullptr), 1);
    ASSERT_EQ(drawing->count, 2);
    EXPECT_EQ(profileAt(0).kind, profileBoundary);
    EXPECT_NEAR(areaOf(0), 100.0, 1e-9);
    EXPECT_EQ(profileAt(1).kind, profileHole);
}

TEST_F(GeometryFromFile, QualityLayersAndApartHolesGoThroughProfileBlocks)
{
    dxfGroups e = dxfSquare("0", 0, 0, 20);
    // This square covers 2 to 6 on both axes, and the hole at (15, 15) with radius 2 stays clear
    // of it, so the two do not touch within the 20 by 20 outline.
    dxfAppend(e, dxfSquare("Q3", 2, 2, 4)); // a quality-class profile, chained with a backward side
    dxfAppend(e, {{0, "CIRCLE"}, {8, "HOLE"}, {10, "15"}, {20, "15"}, {40, "2"}});
    write("quality.dxf", dxfDrawingOf(e));
    ASSERT_EQ(NReadGeometryFromDwg(stem("quality.dxf").c_str(), nullptr), 1);
    ASSERT_EQ(drawing->count, 3);
    // Profiles are found by inputType, so the test does not depend on their order. A value of -1
    // means not found, and the asserts below stop the test before it could serve as an index.
    int q3 = -1, hole = -1;
    for (int i = 0; i < drawing->count; ++i) {
        if (profileAt(i).inputType == 13) q3 = i;
        if (profileAt(i).inputType == 0) hole = i;
    }
    ASSERT_GE(q3, 0);
    ASSERT_GE(hole, 0);
    EXPECT_NEAR(areaOf(q3), 16.0, 1e-9);
    EXPECT_EQ(entityAt(hole, 0).kind, entityCircle);
}

TEST_F(GeometryFromFile, AnAmbiguousCategoryFailsTheDrawing)
{
    // The outline is sound by itself; the three Q1 lines that meet at (1, 0) are enough to fail
    // the whole drawing. The result is -1, apart from the 0 for a file that cannot be read.
    dxfGroups e = dxfSquare("0", 0, 0, 20);
    dxfAppend(e, dxfLineOn("Q1", 0, 0, 1, 0));
    dxfAppend(e, dxfLineOn("Q1", 1, 0, 2, 0));
    dxfAppend(e, dxfLineOn("Q1", 1, 0, 1, 1));
    write("ambiguous.dxf", dxfDrawingOf(e));
    EXPECT_EQ(NReadGeometryFromDwg(stem("ambiguous.dxf").c_str(), nullptr), -1);
}

TEST_F(GeometryFromFile, AClusterFileGivesItsLeadBlocksAsTheClusterLeads)
{
    write("pair.cls", "0 0\nLEADENTS\nLEADIN ANGLE 90 LINE -5 0 0 0 END LEADIN\nLEADOUT LINE 0 0 -5 -5 END LEADOUT\n"
                      "END LEADENTS\n");
    // The name is given without its extension and in the other case, and still finds pair.cls.
    ASSERT_EQ(clusterReadLeadGeometry(folder.string(), "PAIR"), 1);
    ASSERT_EQ(drawing->count, 2);
    // The lead-in gives an ANGLE, so it arrives as an angle lead with 90. The lead-out has none
    // and arrives as a plain lead.
    EXPECT_EQ(profileAt(0).kind, profileAngleLeads);
    EXPECT_EQ(profileAt(0).leadAngle, 90.0);
    EXPECT_EQ(profileAt(1).kind, profileLeads);
    EXPECT_EQ(clusterReadLeadGeometry(folder.string(), "none"), 1); // no file: no leads
}

} // namespace
