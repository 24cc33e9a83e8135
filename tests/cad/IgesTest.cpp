/*
 * Writes small IGES files as text in memory, reads them with CCadFile::ReadIgesText, and checks
 * the drawing, the unit flag and the status or warning text. A test fills in the global parameters
 * and a list of entities, and Text() lays them out as start, global, directory, parameter and
 * terminate sections. Text() works out the sequence numbers, pointers and section counts itself,
 * so a file is consistent unless a test spoils it on purpose.
 */
#include "cad/CadFile.h"
#include "common/curves/CurveMeasure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tarnex::curves;

namespace {

// An IGES file from its global parameters and entities (type, parameters, matrix pointer).
struct Iges {
    std::string global = "1H,,1H;,4HTest,8Htest.igs,4HTest,4HTest,32,38,6,308,15,4HTest,1.0,1,2HIN,1,0.01,"
                         "15H20261217.120000,1E-06,100.0,4HTest,4HTest,11,0;";
    struct E {
        int type;
        std::string params;
        // Directory number of the 124 entity that moves this one, 0 for none. The entity at index
        // i has number 2i + 1, so the third one in the list is 5.
        int matrix = 0;
    };
    std::vector<E> entities;
    // Added only to the parameter count in the terminate line, so any value but 0 makes that count
    // disagree with the lines written.
    int extraTerminateP = 0;

    std::string Text() const
    {
        std::vector<std::string> d, p;
        char buf[200];
        for (size_t i = 0; i < entities.size(); ++i) {
            const int de = int(2 * i + 1);
            const std::string text = std::to_string(entities[i].type) + "," + entities[i].params + ";";
            // Taken before this entity's lines are added, so it is the number, from 1, of its
            // first parameter line; the directory entry points there.
            const int start = int(p.size()) + 1;
            // Data fills columns 1 to 64; a blank and the 7-wide back pointer bring the line to
            // 72, where the section letter and sequence number follow. The last piece is padded,
            // or those columns would shift.
            for (size_t k = 0; k < text.size(); k += 64) {
                std::snprintf(buf, sizeof buf, "%-64s %7dP%7d", text.substr(k, 64).c_str(), de, int(p.size()) + 1);
                p.push_back(buf);
            }
            // Eight numbers and the status text, 8 columns each. The fixed 7 is the level, which
            // the reader turns into the layer name that UnitsScaleTheDrawing expects.
            std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d%8d%8d%8d%8d%8sD%7d", entities[i].type, start, 0, 0, 7, 0,
                          entities[i].matrix, 0, "00000000", de);
            d.push_back(buf);
            std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d%8d%8s%8s%8s%8dD%7d", entities[i].type, 0, 0, 1, 0, "", "", "",
                          0, de + 1);
            d.push_back(buf);
        }
        std::string out;
        std::snprintf(buf, sizeof buf, "%-72sS%7d\n", "test", 1);
        out += buf;
        int g = 0;
        for (size_t k = 0; k < global.size(); k += 72) {
            std::snprintf(buf, sizeof buf, "%-72sG%7d\n", global.substr(k, 72).c_str(), ++g);
            out += buf;
        }
        for (const std::string& s : d)
            out += s + "\n";
        for (const std::string& s : p)
            out += s + "\n";
        char t[80];
        std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", 1, g, int(d.size()), int(p.size()) + extraTerminateP);
        std::snprintf(buf, sizeof buf, "%-72sT%7d\n", t, 1);
        return out + buf;
    }
};

TEST(Iges, UnitsScaleTheDrawing)
{
    Iges f;
    // Unit flag 6 is metres in IGES, so the line of 0.5 must come out 500 mm long. The unit name
    // still says IN, which shows that the flag decides.
    f.global.replace(f.global.find(",1.0,1,"), 7, ",1.0,6,");
    f.entities.push_back({110, "0,0,0,0.5,0,0"});
    CCadFile cad;
    ASSERT_TRUE(cad.ReadIgesText(f.Text()));
    EXPECT_EQ(cad.Inch, 0);
    ASSERT_EQ(cad.Entities.GetCount(), 1);
    EXPECT_NEAR(CurveLength(cad.Entities.GetHead()->Geometry.get()), 500, 1e-9);
    EXPECT_EQ(cad.Entities.GetHead()->Layer->Name.ToUtf8(), "7");
}

TEST(Iges, AHollerithNameHoldingTheDelimiterKeepsTheUnits)
{
    Iges f;
    f.global = "1H,,1H;,4HTest,10Ha,b,c.igs,4HTest,4HTest,32,38,6,308,15,4HTest,1.0,2,2HMM,1,0.01,"
               "15H20261217.120000,1E-06,100.0,4HTest,4HTest,11,0;";
    f.entities.push_back({110, "0,0,0,1,0,0"});
    CCadFile cad;
    ASSERT_TRUE(cad.ReadIgesText(f.Text()));
    EXPECT_EQ(cad.Inch, 0);
}

TEST(Iges, DamagedSectionsGetTheirStatus)
{
    Iges ok;
    ok.entities.push_back({110, "0,0,0,1,0,0"});
    Iges badCount = ok;
    badCount.extraTerminateP = 1;
    std::string noTerminate = ok.Text();
    // Only the terminate line has the start count directly followed by a G, so the cut falls there
    // and the text ends with the last parameter line.
    noTerminate = noTerminate.substr(0, noTerminate.rfind("S      1G"));
    struct Case {
        std::string text, message;
    } cases[] = {
        {"", "File Contains no Data"},
        {badCount.Text(), "Invalid IGES Terminate  Section"},
        {noTerminate, "Invalid IGES Terminate  Section"},
        {std::string(72, ' ') + "G      1\n", "Invalid IGES Start Section"},
    };
    for (const Case& c : cases) {
        CCadFile cad;
        const CadReadResult r = cad.ReadIgesText(c.text);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.detail.ToUtf8(), c.message);
    }
}

// An entity whose coordinates hold a value that is no number is left out, and the reader says
// which; the others are read.
TEST(Iges, EntitiesWithValuesThatAreNoNumberAreLeftOutAndSaid)
{
    const struct {
        const char* params;
        const char* warning;
    } cases[] = {
        {"0,0,0,NaN,5,0", "1 entity was left out: entity 110 at parameter line 2 (its value 4 is no number)."},
        {"0,0,0,1E999,5,0", "1 entity was left out: entity 110 at parameter line 2 (its value 4 is no number)."},
        {"0,0,0,1,5,0", ""},
    };
    for (const auto& c : cases) {
        Iges f;
        f.entities.push_back({110, "0,0,0,1,0,0", 0});
        f.entities.push_back({110, c.params, 0});
        CCadFile cad;
        const CadReadResult r = cad.ReadIgesText(f.Text());
        ASSERT_TRUE(r) << c.params;
        EXPECT_EQ(cad.Entities.GetCount(), *c.warning ? 1 : 2) << c.params;
        EXPECT_EQ(r.warning.ToUtf8(), c.warning);
    }
}

TEST(Iges, MatricesChainAndSurfaceCurvesAreLeftOut)
{
    Iges f;
    // 1: a line moved by matrix 5, which is moved by matrix 7; 3: a short arc of a large radius;
    // 9 and 11: the axis and generatrix of a surface of revolution (13).
    f.entities.push_back({110, "0,0,0,1,0,0", 5});
    // Start and end are only 0.1 apart on a radius of 100, close enough to be mistaken for one
    // point, which would give a full circle about 628 long.
    f.entities.push_back({100, "0,0,0,100,0,99.99995,0.1", 0});
    f.entities.push_back({124, "1,0,0,10,0,1,0,0,0,0,1,0", 7});
    f.entities.push_back({124, "0,-1,0,0,1,0,0,0,0,0,1,0", 0});
    f.entities.push_back({110, "0,0,0,0,5,0", 0});
    f.entities.push_back({110, "1,0,0,1,5,0", 0});
    f.entities.push_back({120, "9,11,0,6.28", 0});
    CCadFile cad;
    ASSERT_TRUE(cad.ReadIgesText(f.Text()));
    // Seven entities go in and two come out: the matrices draw nothing themselves, and the surface
    // is dropped together with the two lines it is made from.
    ASSERT_EQ(cad.Entities.GetCount(), 2);
    Point2 s, e;
    CurveStartPoint(cad.Entities.GetHead()->Geometry.get(), &s);
    CurveEndPoint(cad.Entities.GetHead()->Geometry.get(), &e);
    // Own matrix first (x + 10), then the turn by a right angle.
    EXPECT_NEAR(s.x, 0, 1e-9);
    // The start goes (0, 0) to (10, 0) to (0, 10), and the end (1, 0) to (11, 0) to (0, 11). In
    // the other order the start would land at (10, 0).
    EXPECT_NEAR(s.y, 10, 1e-9);
    EXPECT_NEAR(e.y, 11, 1e-9);
    const Curve* arc = cad.Entities.GetTail()->Geometry.get();
    EXPECT_LT(arc->end.t, 1.5); // an arc, not a full circle
    EXPECT_NEAR(CurveLength(arc), 0.1, 1e-4);
}

} // namespace
