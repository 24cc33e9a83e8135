// The part geometry text file read into the tree the geometry replay feeds.

#include "engine/io/geometry/prfFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zorafit;

namespace {

constexpr double pi = 3.141592653589793;

// One text covers the section kinds and mixes valid steps with steps to be dropped, so the entity
// counts show which were kept.
TEST(PrfFile, SectionsProfilesAndLeadsAsTheFileHasThem)
{
    // The outline keeps a line to (10, 0), a half circle about (10, 5), a line to (0, 10) and a
    // line back to the start. VLINE and VARC go on from the current point, while LINE and ARC
    // inside leads carry their own start.
    const char* text = "comment line\n"
                       "BOUNDARIES\n"
                       "PROFILE\n"
                       "  CUTTERDIA 0.2\n"
                       "  CUTTERDIA 0.5\n"
                       "  STARTPT 0,0\n"
                       "  VLINE 10 0\n"
                       "  VLINE 10.00005 0.00005\n" // shorter than the tolerance: dropped
                       "  VARC 10 5 3.141592653589793\n"
                       "  VARC 10 10 0\n" // no sweep: dropped
                       "  VLINE 0,10\n"
                       "  VLINE 5\n" // one number: ignored
                       "  VLINE 0 0\n"
                       " END PROFILE\n"
                       "END BOUNDARIES\n"
                       "HOLES\nPROFILE\nVCIRCLE 0 0 10\nVCIRCLE 1 1 0.00005\nEND PROFILE\nEND HOLES\n"
                       "QUALITY3\nPROFILE\nVCIRCLE 2 2 1\nEND PROFILE\nEND QUALITY\n"
                       "QUALITY 3\nEND QUALITY\n"
                       "LEADENT\nLEADIN 45\nLINE -1 0 0 0\nCUTTERDIA 0.3\nEND LEADIN\n"
                       "LEADOUT\nARC 0 0 1 0 1.5707963267948966\nCIRCLE 0 0 0.5\nEND LEADOUT\nEND LEADENT\n";
    prfGeometry g;
    ASSERT_EQ(prfReadText(text, g), prfRead);
    ASSERT_EQ(g.tree.boundaryGroups.size(), 1u);
    const geomTreeProfile& outline = g.tree.boundaryGroups[0].profiles.at(0);
    EXPECT_EQ(outline.cutterDiameter, 0.2); // the first CUTTERDIA counts
    ASSERT_EQ(outline.entities.size(), 4u);
    EXPECT_EQ(outline.entities[1].type, 1);
    EXPECT_DOUBLE_EQ(outline.entities[1].v[0], 10);
    EXPECT_DOUBLE_EQ(outline.entities[1].v[1], 5);
    EXPECT_DOUBLE_EQ(outline.entities[1].v[2], 10);
    // The arc starts at (10, 0) and not at (10.00005, 0.00005): a dropped step does not move the
    // current point, so the next step joins the last entity kept.
    EXPECT_DOUBLE_EQ(outline.entities[1].v[3], 0);
    // The sweep is in radians. A half turn about (10, 5) takes the start (10, 0) to (10, 10).
    EXPECT_DOUBLE_EQ(outline.entities[1].sweep, pi);
    // The arc ended at (10, 10), where the next step starts.
    EXPECT_NEAR(outline.entities[2].v[0], 10, 1e-12);
    EXPECT_NEAR(outline.entities[2].v[1], 10, 1e-12);
    // The second circle has a radius of 0.00005, below the tolerance, and is dropped.
    EXPECT_EQ(g.tree.holeGroups.at(0).profiles.at(0).entities.size(), 1u); // valid without STARTPT
    ASSERT_EQ(g.tree.typedGroups.size(), 2u);
    // The class is the character right after QUALITY, so QUALITY3 gives 3, while the blank in
    // "QUALITY 3" hides the digit.
    EXPECT_EQ(g.tree.typedGroups[0].type, 3);
    EXPECT_EQ(g.tree.typedGroups[1].type, 0); // a blank for the class reads as 0
    ASSERT_EQ(g.tree.leadGroups.size(), 1u);
    const geomTreeLead& in = g.tree.leadGroups[0].leadIns.at(0);
    EXPECT_EQ(in.angleFlag, 1);
    EXPECT_EQ(in.angle, 45);
    EXPECT_EQ(in.cutterDiameter, 0.3);
    const geomTreeLead& out = g.tree.leadGroups[0].leadOuts.at(0);
    EXPECT_EQ(out.angleFlag, 0);
    // A lead without CUTTERDIA is marked by -1, so it can be told from one that gives a diameter
    // of 0.
    EXPECT_EQ(out.cutterDiameter, -1.0);
    EXPECT_EQ(out.entities.size(), 2u);
    // Four outline entities, one hole circle and one quality circle make 6. The three lead
    // entities are not counted.
    EXPECT_EQ(g.entityCount, 6);
}

TEST(PrfFile, StructuralErrorsAreOneAndLeaveNothingBehind)
{
    // Each text breaks one rule: a repeated STARTPT, a step before any STARTPT, a second CUTTERDIA
    // in a lead (in a profile the first simply counts), an END that does not fit or is absent, a
    // class of 9, or a number too large for a double.
    const char* damaged[] = {
        "BOUNDARIES\nPROFILE\nSTARTPT 0 0\nSTARTPT 1 1\nEND PROFILE\nEND BOUNDARIES\n",
        "BOUNDARIES\nPROFILE\nVLINE 1 1\nEND PROFILE\nEND BOUNDARIES\n",
        "BOUNDARIES\nPROFILE\nVARC 1 1 1\nEND PROFILE\nEND BOUNDARIES\n",
        "LEADENT\nLEADIN\nCUTTERDIA 1\nCUTTERDIA 2\nEND LEADIN\nEND LEADENT\n",
        "BOUNDARIES\nPROFILE\nVCIRCLE 0 0 1\nEND PROFILE\nEND HOLES\n",
        "HOLES\nPROFILE\nVCIRCLE 0 0 1\nEND HOLES\n",
        "HOLES\nPROFILE\nVCIRCLE 0 0 1\nEND PROFILE\n",
        "QUALITY9\nEND QUALITY\n",
        "BOUNDARIES\nPROFILE\nSTARTPT 0 0\nVLINE 1e999 0\nEND PROFILE\nEND BOUNDARIES\n",
        "LEADENT\nLEADIN\nLINE 0 0 1 1\nEND LEADOUT\nEND LEADENT\n",
    };
    // A complete group comes before each error, so there is something to throw away.
    const std::string good = "BOUNDARIES\nPROFILE\nVCIRCLE 0 0 5\nEND PROFILE\nEND BOUNDARIES\n";
    for (const char* text : damaged) {
        prfGeometry g;
        EXPECT_EQ(prfReadText(good + text, g), prfMalformed) << text;
        EXPECT_TRUE(g.tree.boundaryGroups.empty()) << text; // the group read before is gone too
        EXPECT_EQ(g.entityCount, 0);
        // The good part is five lines long, so a larger count shows that the error was met in the
        // text after it.
        EXPECT_GT(g.linesRead, 5);
    }
}

TEST(PrfFile, EmptyAndMissingFiles)
{
    prfGeometry g;
    // A text without any section is a valid, empty geometry; only a file that cannot be opened has
    // a status of its own.
    EXPECT_EQ(prfReadText("no sections here\n", g), prfRead);
    EXPECT_TRUE(g.tree.boundaryGroups.empty() && g.tree.leadGroups.empty());
    EXPECT_EQ(prfReadFile("/nonexistent/part.prf", g), prfNotOpened);
}

TEST(PrfFile, NumberFieldsTakeCommasBlanksAndTabs)
{
    // The 9s are marks: a field that was not written would still show 9 and could not pass for a 0
    // that was read.
    double v[3] = {9, 9, 9};
    // Position 5 is the blank after the five letters of VLINE, so reading starts with the fields.
    std::size_t pos = 5;
    // At most two fields are asked for, so the 3 stays unread.
    EXPECT_EQ(prfNumberFields("VLINE 1,\t2 , 3", pos, 2, v), 2);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    pos = 5;
    // Three fields are allowed but the text has two, and the return value is the number found.
    EXPECT_EQ(prfNumberFields("VLINE x 4", pos, 3, v), 2);
    EXPECT_EQ(v[0], 0); // a field that is no number still counts
    EXPECT_EQ(v[1], 4);
    double x = 0, y = 0;
    // The point (1, 0) turned a quarter about the origin gives (0, 1). The cosine of this pi / 2
    // is not exactly 0, hence the small margin.
    prfTurnPoint(1, 0, 0, 0, pi / 2, x, y);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 1, 1e-15);
}

} // namespace
