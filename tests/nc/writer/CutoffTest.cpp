// Sheet cutoffs as the machine cuts them, read back by the NC interpreter: where each is pierced,
// which pierce it takes, its ramps, gas and antidive codes.
#include "NcWriterFixture.h"

#include "platform/FileIO.h"
#include "CutReader.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

using nctest::CutReader;
using nctest::ReadProgram;
using nctest::Sample;

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    EXPECT_EQ(tarnex::ReadFileBytes(path, bytes), tarnex::ReadResult::ok) << path;
    return bytes;
}

// The sample's cutoffs only: the parts go, the cutoff from (36, -0.1) to (36, 24.1) stays.
void KeepCutoffOnly(Sample& s)
{
    s.nest->LayoutList.GetHead()->InstanceLists.RemoveTail(); // the tab
    CInstanceList* plates = s.nest->LayoutList.GetHead()->InstanceLists.GetHead();
    while (plates->Instances.GetCount() > 1)
        plates->Instances.RemoveTail();
}

// The beam-on length along x = 36 from y0 to y1, each piece counted as often as it is cut.
double CutAlong(const CutReader& reader, double y0, double y1)
{
    double length = 0;
    for (const auto& c : reader.cuts)
        if (std::fabs(c.x1 - 36) < 0.001 && std::fabs(c.x2 - 36) < 0.001)
            length += std::fabs(std::clamp(c.y2, y0, y1) - std::clamp(c.y1, y0, y1));
    return length;
}

// A cutoff from edge to edge is pierced inside the sheet by the edge distance (twice it for an
// end marked -2) and cut from there to both edges, each piece once.
TEST(Cutoffs, EdgeToEdgeIsPiercedInsideAndCutOnce)
{
    for (double edge : {0.0, 0.06}) {
        Sample s(5);
        KeepCutoffOnly(s);
        s.nest->NestParms->SheetEdgeDist = float(edge);
        ASSERT_EQ(s.Write("cut.cnc"), tarnex::kStatusSuccess);
        CutReader reader;
        ASSERT_EQ(ReadProgram(reader, 5, ReadAll(s.Path("cut.cnc"))), tarnex::nc::kEndOfProgram);
        // Sheet-size variables: #120 is 24, so the far end is 24.1.
        EXPECT_NEAR(CutAlong(reader, -0.1, 24.1), 24.2, 0.002) << edge;
        std::vector<double> pierceY;
        for (const auto& [x, y] : reader.pierces)
            if (std::fabs(x - 36) < 0.001)
                pierceY.push_back(y);
        const std::vector<double> expected =
            edge > 0 ? std::vector<double>{-0.1 + 2 * edge, -0.1 + 2 * edge} : std::vector<double>{-0.1};
        ASSERT_EQ(pierceY.size(), expected.size()) << edge;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(pierceY[i], expected[i], 0.001) << edge;
    }
}

// The pierce of a cutoff by its T-code kind and its ends, per control.
TEST(Cutoffs, PierceByKindAndEnds)
{
    struct Case {
        int machineType;
        int kind, id1, id2;
        bool pierceOnlyCodes, macroExecutor;
        const char* pierce;
    } cases[] = {
        {5, 1, 3, 4, false, false, "G85"}, {5, 1, 3, 99999, false, false, "G84"}, {5, 2, 3, 4, true, false, "G84T2"},
        {5, 2, 3, 4, false, false, "G84"}, {5, 1, -1, -1, false, false, "G84"},   {3, 1, 3, 4, false, true, "G84T3"},
        {3, 1, 3, 4, false, false, "G84"}, {3, 2, 3, 4, true, true, "G84T2"},     {3, 1, 3, 99999, false, true, "G84"},
    };
    for (const Case& k : cases) {
        Sample s(k.machineType);
        KeepCutoffOnly(s);
        s.config.PierceOnlyCodes = k.pierceOnlyCodes;
        s.config.MacroExecutor = k.macroExecutor;
        CCutoff& cut = *s.nest->LayoutList.GetHead()->Cutoffs.GetHead();
        cut.StartCut = k.kind;
        cut.Id1 = k.id1, cut.Id2 = k.id2;
        // Inner cutoffs end inside the sheet.
        if (k.id1 >= 0)
            cut.StartY = 12, cut.EndY = 20;
        ASSERT_EQ(s.Write("cut.cnc"), tarnex::kStatusSuccess);
        // Older controls write their comments in capitals.
        std::string text = ReadAll(s.Path("cut.cnc"));
        std::transform(text.begin(), text.end(), text.begin(), [](char ch) { return char(std::toupper(ch)); });
        const std::string rapid = k.id1 >= 0 ? "X36Y12\r\n" : "X36Y-0.1\r\n";
        const size_t at = text.find(rapid, text.find("( SHEET CUTOFFS )"));
        ASSERT_NE(at, std::string::npos) << k.machineType << " " << k.kind;
        EXPECT_EQ(text.substr(at + rapid.size(), std::string(k.pierce).size() + 2), std::string(k.pierce) + "\r\n")
            << k.machineType << " kind " << k.kind << " ends " << k.id1 << "," << k.id2;
    }
}

// Ramps at both ends of a cutoff, the optional gas with its dwell before or after the start
// ramp, and antidive around the cutoffs: the cut still covers the cutoff once.
TEST(Cutoffs, RampsGasAndAntidive)
{
    for (int rampFirst : {0, 1}) {
        Sample s(5);
        KeepCutoffOnly(s);
        CNestParms& p = *s.nest->NestParms;
        CRampSEData ramp;
        ramp.NumSegments = 2;
        ramp.Length = 0.05f;
        ramp.Value1 = 50, ramp.Value2 = 25;
        p.EnableCutoffRampStart(ramp);
        p.EnableCutoffRampEnd(ramp);
        p.CutoffRampFirst = rampFirst;
        p.CutoffOptionalGas = 1;
        p.CutoffM67Dwell = 1;
        p.CutoffM67DwellValue = 0.3f;
        p.CutoffAntidive = 1;
        s.config.DwellVariableAfterM67 = 0;
        ASSERT_EQ(s.Write("cut.cnc"), tarnex::kStatusSuccess);
        const std::string text = ReadAll(s.Path("cut.cnc"));
        CutReader reader;
        ASSERT_EQ(ReadProgram(reader, 5, text), tarnex::nc::kEndOfProgram);
        EXPECT_NEAR(CutAlong(reader, -0.1, 24.1), 24.2, 0.002);
        const size_t cutoffs = text.find("( Sheet Cutoffs )");
        const size_t m130 = text.find("M130\r\n", cutoffs), m131 = text.find("M131\r\n", cutoffs);
        const size_t pierce = text.find("G84\r\n", cutoffs);
        const size_t m67 = text.find("M67\r\nG04P300\r\n", cutoffs);
        // The first ramp piece at half the cutoff feed of 220, the second at a quarter.
        const size_t first = text.find("G1Y-0.05F110\r\n", cutoffs), second = text.find("Y0F55\r\n", cutoffs);
        ASSERT_NE(m130, std::string::npos);
        ASSERT_NE(m131, std::string::npos);
        ASSERT_NE(m67, std::string::npos) << text.substr(cutoffs);
        ASSERT_NE(first, std::string::npos) << text.substr(cutoffs);
        ASSERT_NE(second, std::string::npos) << text.substr(cutoffs);
        EXPECT_LT(m130, pierce);
        EXPECT_GT(m131, second);
        if (rampFirst)
            EXPECT_GT(m67, second) << "the head goes down after the ramp";
        else
            EXPECT_LT(m67, first) << "the head goes down before the ramp";
        // The end ramp: the last two pieces at a half and a quarter of the feed.
        EXPECT_NE(text.find("Y[#120+0.050]F110\r\n", cutoffs), std::string::npos) << text.substr(cutoffs);
        EXPECT_NE(text.find("Y[#120+0.100]F55\r\n", cutoffs), std::string::npos) << text.substr(cutoffs);
    }
}

} // namespace
