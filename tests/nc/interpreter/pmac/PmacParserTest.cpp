#include "nc/interpreter/pmac/PmacParser.h"
#include "platform/CString.h"
#include "tests/nc/interpreter/pmac/PmacTranslation.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

using namespace tarnex::nc;
using tarnex::nc::test::TranslatorFixture;

const char* const kPreamble = "BSTART ABS(X,Y,R) TA258TS23 P339=0 CALL6A61S26 M99.031 M25=0 CALL2 BSTOP\n";

// Texts of small programs as the controller's start asks for them (a = 0 first, then 1, every line
// handed out). The blend words come from the planner, whose timings have their own tests.
TEST(PmacTranslation, GoldenTexts)
{
    struct Case {
        const char* name;
        const char* program;
        const char* text;
    };
    const Case cases[] = {
        {"comments only: one CALL1 per block", "(a comment)\n(another)\n", "CALL1P1\nCALL1P2\nM25==3M30DWE0\n"},
        {"one line from rest to rest, numbers without trailing zeros", "G01 X-0.25 Y2 F300\nM30\n",
         "BSTARTM25==1F300CALL5A34S17\nLINX-0.25Y2BSTOP\nM25==2M30DWE0\n"},
        {"a move to the current point writes no motion", "G01 X0 Y0.00001 F300\nM30\n", "CALL1P1\nM25==2M30DWE0\n"},
        {"a rapid, then a corner: the stop blend at the program end", "G00 X1 Y1\nG01 X2 Y1 F300\nX2 Y2\nX1 Y2\nM30\n",
         "BSTARTM25==1CALL7X1Y1BSTOP\nBSTARTM25==2F300CALL5A34S17\nLINX2Y1BSTOP\nBSTARTM25==3CALL5A40S20\n"
         "LINX2Y2BSTOP\nBSTARTM25==4LINX1Y2\nCALL5A34S17BSTOP\nM25==5M30DWE0\n"},
        {"M codes with their P words, the head moves and a dwell",
         "M38\nG04 P500\nM41 P0.1\nM42\nM47\nM55\nM130\nM153\nM30\n",
         "BSTARTM25==1M38P0BSTOP\nBSTARTM25==2DWE500BSTOP\nBSTARTM25==3M41P0BSTOP\nBSTARTM25==4M42BSTOP\n"
         "BSTARTM25==5M47P500BSTOP\nBSTARTM25==6M55P200BSTOP\nBSTARTM25==7M99.030BSTOP\n"
         "BSTARTM25==8M99.053BSTOP\nM25==9M30DWE0\n"},
        {"M48 keeps the DWE0 of its block", "M48\nM30\n", "BSTARTM25==1M48DWE0BSTOP\nM25==2M30DWE0\n"},
        {"G84 T3 is written as G85; a pierce may read variables, so BSTOP follows",
         "G89 D1 Q1000 T1000\nG84 T3\nG85\nM30\n",
         "CALL1P1\nBSTARTM25==2G85BSTOPBSTOP\nBSTARTM25==3G85BSTOPBSTOP\n"
         "M25==4M30DWE0\n"},
        {"G31: the skip move unplanned, then the position read back", "G31 X1 Y0 F100\nG01 X2 Y0\nM30\n",
         "BSTARTM25==1F100G31X0.9Y0DWE0M7==1DWE0BSTOP\nBSTARTM25==2F100CALL5A20S10\nLINX2Y0BSTOP\nM25==3M30DWE0\n"},
        {"exact stop: DWE0 after the motion and a stop at every move", "G61\nG01 X1 Y0 F100\nX2 Y0\nM30\n",
         "CALL1P1\nBSTARTM25==2F100CALL5A20S10\nLINX1Y0DWE0BSTOP\nBSTARTM25==3LINX2Y0DWE0BSTOP\nM25==4M30DWE0\n"},
        {"an arc the long way round; centres absolute", "G01 X1 Y0 F100\nG02 X2 Y1 I0 J1\nG01 X2 Y2\nM30\n",
         "BSTARTM25==1F100CALL5A20S10\nLINX1Y0BSTOP\nBSTARTM25==2CALL5A28S14\nCIR1X2Y1I1J1BSTOP\n"
         "BSTARTM25==3LINX2Y2\nCALL5A20S10BSTOP\nM25==4M30DWE0\n"},
        {",R rounding: the line ends at the tangent point and the arc takes its own block",
         "G01 X1 Y0 F100 ,R0.2\nX1 Y1\nM30\n",
         "BSTARTM25==1F100CALL5A20S10\nLINX0.8Y0BSTOP\nBSTARTM25==2CALL5A10S5\nCIR2X1Y0.2I0.8J0.2BSTOP\n"
         "BSTARTM25==3LINX1Y1\nCALL5A20S10BSTOP\nM25==4M30DWE0\n"},
        {"a full circle is written as two half arcs", "G01 X1 Y2 F100\nG03 X1 Y2 I1 J0\nG01 X1 Y3\nM30\n",
         "BSTARTM25==1F100CALL5A20S10\nLINX1Y2BSTOP\nBSTARTM25==2CALL5A27S14\nCIR2X3Y2I2J2\nCALL5A10S5\n"
         "CIR2X1Y2I2J2BSTOP\nBSTARTM25==3CALL5A28S14\nLINX1Y3\nCALL5A20S10BSTOP\nM25==4M30DWE0\n"},
        // The last move, where the program ends, ends at its own offset end.
        {"kerf compensation: offset ends meet at the intersection",
         "G89 D1 Q1000 T1000 K0.02\nG41\nG01 X1 Y0 F100\nX1.01 Y1\nX0 Y1\nX1 Y0.5\nM30\n",
         "CALL1P1\nCALL1P2\nBSTARTM25==3F100CALL5A20S10\nLINX0.9901Y0.01BSTOP\nBSTARTM25==4CALL5A23S11\n"
         "LINX0.9999Y0.99BSTOP\nM25==5LINX0.04236Y0.99\nBSTARTM25==6CALL5A27S13\nLINX1.00447Y0.50894\n"
         "CALL5A20S10BSTOP\n"
         "M25==7M30DWE0\n"},
        // Between two pierced cuts in G121 the rapid becomes a smart rapid: out along the cut, the
        // rapid at 900 in/min with its slowdown to 500, into the next cut's lead-in start.
        {"a smart rapid with its slowdown",
         "G121\nG89 D1 Q1000 T1000\nG84\nG01 X1 Y0 F100\nX1 Y1\nM35\nG00 X3 Y1\nG84\nG01 X4 Y1\nX4 Y2\nM30\n",
         "M25==1P339=1DWE0\nCALL1P2\nBSTARTM25==3G84DWE0BSTOP\nBSTARTM25==4F100CALL5A20S10\nLINX1Y0BSTOP\n"
         "BSTARTM25==5CALL5A23S11\nLINX1Y1BSTOP\nBSTARTM25==6M35.1BSTOP\n"
         "BSTARTM25==7CALL5A10S5LINX1Y1.0333\nCALL5A87S44F900X1Y1.116X2.4136Y1.0294\nCALL5A58S29F500X2.8938Y1\n"
         "F100X2.9917Y1BSTOPBSTOP\nBSTARTM25==8G84DWE0BSTOP\nBSTARTM25==9CALL5A10S5\nLINX4Y1BSTOP\n"
         "BSTARTM25==10LINX4Y2\nCALL5A20S10BSTOP\nM25==11M30DWE0\n"},
        {"no smart rapid when the program ends in the next cut: a plain rapid",
         "G121\nG89 D1 Q1000 T1000\nG84\nG01 X1 Y0 F100\nX1 Y1\nM35\nG00 X1.01 Y1\nG84\nG01 X4 Y1\nM30\n",
         "M25==1P339=1DWE0\nCALL1P2\nBSTARTM25==3G84DWE0BSTOP\nBSTARTM25==4F100CALL5A20S10\nLINX1Y0BSTOP\n"
         "BSTARTM25==5CALL5A23S11\nLINX1Y1\nCALL5A20S10BSTOP\nBSTARTM25==6M35.1BSTOP\nBSTARTM25==7CALL7X1.01Y1BSTOP\n"
         "BSTARTM25==8G84DWE0BSTOP\nBSTARTM25==9CALL5A10S5\nLINX4Y1\nCALL5A20S10BSTOP\nM25==10M30DWE0\n"},
        {"a short smart rapid without a constant-speed part",
         "G121\nG89 D1 Q1000 T1000\nG84\nG01 X1 Y0 F100\nX1 Y1\nM35\nG00 X1.01 Y1\nG84\nG01 X4 Y1\nX4 Y2\nM30\n",
         "M25==1P339=1DWE0\nCALL1P2\nBSTARTM25==3G84DWE0BSTOP\nBSTARTM25==4F100CALL5A20S10\nLINX1Y0BSTOP\n"
         "BSTARTM25==5CALL5A23S11\nLINX1Y1BSTOP\nBSTARTM25==6M35.1BSTOP\n"
         "BSTARTM25==7CALL5A10S5LINX1Y1.0333\nCALL5A40S20F100X1Y1.0764\nCALL5A39S19X0.9355Y1F100X1.0017Y1BSTOPBSTOP\n"
         "BSTARTM25==8G84DWE0BSTOP\nBSTARTM25==9CALL5A10S5\nLINX4Y1BSTOP\nBSTARTM25==10LINX4Y2\nCALL5A20S10BSTOP\n"
         "M25==11M30DWE0\n"},
        // X scaled by 2 about the origin: the half circle about (2, 1) becomes half an ellipse about
        // (4, 1) from (6, 1) to (2, 1), cut at its top (4, 2).
        {"an arc under unequal scales is cut at the quadrant points of its scaled circle",
         "G51 I2000 J1000 X0 Y0\nG01 X3 Y1.5 F100\nY1\nG03 X1 Y1 I-1 J0\nG01 X1 Y0.5\nM30\n",
         "CALL1P1\nBSTARTM25==2F100CALL5A20S10\nLINX6Y1.5BSTOP\nBSTARTM25==3CALL5A24S12\nLINX6Y1BSTOP\n"
         "BSTARTM25==4CALL5A27S14\nCIR2X4Y2I4J1\nCALL5A10S5\nX2Y1I4J1BSTOP\nBSTARTM25==5LINX2Y0.5\nCALL5A20S10BSTOP\n"
         "M25==6M30DWE0\n"},
        {"metric feed divided by 25.4", "G21\nG01 X25.4 Y0 F2540\nM30\n",
         "CALL1P1\nBSTARTM25==2F100CALL5A20S10\nLINX1Y0BSTOP\nM25==3M30DWE0\n"},
    };
    for (const auto& c : cases) {
        TranslatorFixture f;
        const auto t = f.Run(c.program, 0);
        EXPECT_EQ(t.status, kEndOfProgram) << c.name;
        EXPECT_EQ(t.Joined(), std::string(kPreamble) + c.text) << c.name;
    }
}

TEST(PmacTranslation, StatusesOfTheHandlers)
{
    struct Case {
        const char* name;
        const char* program;
        int status;
    };
    const Case cases[] = {
        {"M38 P beyond 120000", "M38 P200000\n", kDataRange},
        {"M55 P below 10", "M55 P5\n", kDataRange},
        {"unknown M code", "M999\n", kInvalidMCode},
        {"M210 without P", "M210\n", kSyntax},
        {"feed above the rapid speed", "G01 X1 F6000\n", kFeedrateLimit},
        {"metric feed within it once divided", "G21\nG01 X1 F25400\nM30\n", kEndOfProgram},
        {"pierce before a process", "G84\n", kPierceBeforeProcess},
        {"G84 T2 without the rapid-pierce option", "G89 D1 Q1000 T1000\nG84 T2\n", kRapidPierceOption},
        {"G84 T6 without the micro-weld option", "G89 D1 Q1000 T1000\nG84 T6\n", kMicroWeldOption},
        {"a rounding on a rapid", "G00 X1 Y0 ,R0.1\nX1 Y1\nM30\n", kIllegalCornerRounding},
        {"a rounding followed by a rapid", "G01 X1 Y0 F100 ,R0.1\nG00 X1 Y1\nM30\n", kIllegalCornerRounding},
        {"a rounding too large for its moves", "G01 X1 Y0 F100 ,R5\nX1 Y1\nM30\n", 7078},
        {"M43 then a pallet change", "M43\nM50\n", kPalletsLowerPallet},
        {"G121 I out of range", "G121 I0\n", kDataRange},
        {"a pierce kind beyond the whole numbers", "G89 D1 Q1000 T1000\nG84 T99999999999\n", kDataRange},
    };
    for (const auto& c : cases) {
        TranslatorFixture f;
        f.config.RapidSpeed = 5000;
        const auto t = f.Run(c.program);
        EXPECT_EQ(t.status, c.status) << c.name;
    }
}

// Travel limits: X before Y, and an arc tested at the extremes it passes.
TEST(PmacTranslation, TravelLimits)
{
    struct Case {
        const char* name;
        const char* program;
        int status;
    };
    const Case cases[] = {
        {"inside", "G01 X5 Y5 F100\nM30\n", kEndOfProgram},
        {"X at the limit less 0.001", "G01 X9.999 Y5 F100\n", kXTravel},
        {"both beyond: X first", "G01 X11 Y11 F100\n", kXTravel},
        {"Y only", "G01 X5 Y10.5 F100\n", kYTravel},
        {"X at the lower limit", "G01 X1.001 Y5 F100\n", kXTravel},
        // Radius 4.5 around (5, 5): its top (5, 9.5) lies within the limits, its right (9.5, 5) too;
        // radius 5 reaches 10 on every side.
        {"an arc whose circle passes", "G01 X9.5 Y5 F100\nG03 X5 Y9.5 I-4.5 J0\nM30\n", kEndOfProgram},
        // Start at 10 and end at 80 degrees of a radius-5 circle about (5, 4): counterclockwise
        // only the end is tested; clockwise (the long way) the top (5, 9) passes, the right
        // (10, 4) fails first.
        {"first quadrant, counterclockwise, short way",
         "G90 G01 X9.92404 Y4.86824 F100\nG03 X5.86824 Y8.92404 I-4.92404 J-0.86824\nM30\n", kEndOfProgram},
        {"first quadrant, clockwise, long way",
         "G90 G01 X9.92404 Y4.86824 F100\nG02 X5.86824 Y8.92404 I-4.92404 J-0.86824\nM30\n", kXTravel},
        // Radius 2.06 about (5, 2): only the bottom (5, -0.06) fails. From quadrant 1 to quadrant 2
        // counterclockwise crosses the top only; clockwise it runs through 4 and 3, crossing the
        // right and then the bottom.
        {"quadrants 1 to 2 counterclockwise across the top", "G01 X7 Y2.5 F100\nG03 X3 Y2.5 I-2 J-0.5\nM30\n",
         kEndOfProgram},
        {"quadrants 1 to 2 clockwise across the bottom", "G01 X7 Y2.5 F100\nG02 X3 Y2.5 I-2 J-0.5\n", kYTravel},
    };
    for (const auto& c : cases) {
        TranslatorFixture f;
        f.config.TravelMinX = 1;
        f.config.TravelMinY = 1;
        f.config.TravelMaxX = 10;
        f.config.TravelMaxY = 10;
        const auto t = f.Run(c.program);
        EXPECT_EQ(t.status, c.status) << c.name;
    }
}

// A limit that is not a finite number is a damaged configuration: no move lies within it.
TEST(PmacTranslation, LimitsThatAreNotNumbersHoldNoMove)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float minX, maxX, minY, maxY;
        int status;
    };
    const Case cases[] = {
        {1, nan, 1, 10, kXTravel},   {nan, 10, 1, 10, kXTravel}, {1, inf, 1, 10, kXTravel},
        {1, 10, -inf, 10, kYTravel}, {1, 10, 1, nan, kYTravel},  {1, 10, 1, 10, kEndOfProgram},
    };
    for (const Case& c : cases) {
        TranslatorFixture f;
        f.config.TravelMinX = c.minX;
        f.config.TravelMaxX = c.maxX;
        f.config.TravelMinY = c.minY;
        f.config.TravelMaxY = c.maxY;
        EXPECT_EQ(f.Run("G01 X5 Y5 F100\nM30\n").status, c.status)
            << c.minX << " " << c.maxX << " " << c.minY << " " << c.maxY;
    }
}

std::string EndPoints(const tarnex::nc::test::Translation& t)
{
    std::string out;
    for (const auto& line : t.lines) {
        const size_t lin = line.find("LIN");
        if (lin != std::string::npos)
            out += line.substr(lin + 3, line.find('B', lin) - lin - 3) + " ";
    }
    return out;
}

// The lines read ahead run again after planning; what they changed is undone first, so each line
// acts once: a counter, a frame of locals, a DPRNT.
TEST(PmacTranslation, LinesReadAheadActOnce)
{
    struct Case {
        const char* name;
        const char* program;
        const char* ends;
    };
    const Case cases[] = {
        {"a WHILE loop counting its passes between moves",
         "#100=0\nWHILE[#100LT4]DO1\nG01X[#100+1]Y0F100\n#100=#100+1\nEND1\nM30\n", "X1Y0 X2Y0 X3Y0 X4Y0 "},
        {"every other pass cuts, by the counter",
         "#100=0\nWHILE[#100LT6]DO1\n#100=#100+1\nIF[#100EQ3]GOTO7\n"
         "G01X#100Y0F100\nN7\nEND1\nM30\n",
         "X1Y0 X2Y0 X4Y0 X5Y0 X6Y0 "},
        {"G65 calls with their own locals", "G65 P9 A1\nG65 P9 A2\nG65 P9 A3\nM30\nO9\nG01 X#1 Y[#1*2] F100\nM99\n",
         "X1Y2 X2Y4 X3Y6 "},
        {"a subprogram with a counter", "#101=0\nM98 P7\nM98 P7\nM30\nO7\n#101=#101+1\nG01 X#101 Y0 F100\nM99\n",
         "X1Y0 X2Y0 "},
    };
    for (const auto& c : cases) {
        TranslatorFixture f;
        const auto t = f.Run(c.program);
        EXPECT_EQ(t.status, kEndOfProgram) << c.name;
        EXPECT_EQ(EndPoints(t), c.ends) << c.name;
    }
}

// A plain move read ahead is taken from its slot when the window rolls back to the block before
// it; a comment on every line has each one read again instead. Both give the same texts, the same
// count of lines run and the same stop at every block limit.
TEST(PmacTranslation, MovesReadAheadActAsWhenReadAgain)
{
    const char* const programs[] = {
        "G01 X1 Y0 F100\nX2 Y1\nG02 X3 Y0 I1 J0\nG00 X5 Y5\nG01 X6 Y5\nG91\nX1 Y1\nG03 X-1 Y1 R1\nG90\nM30\n",
        // Under compensation an arc shorter than the kerf on its inside is cut as a line.
        "G89 D1 Q1000 T1000 K0.02\nG41\nG01 X1 Y0 F100\nG03 X1.01 Y0 I0.005 J0\nG01 X1.01 Y1\nM30\n",
        "G01 X1 Y0 F100 ,R0.2\nX1 Y1\nX2 Y1 F200\nG61\nX3 Y1\nX3 Y2\nG64\nX4 Y2\nG09 X5 Y2\nX5 Y3\nM30\n",
        "G51 I2000 J1000 X0 Y0\nG01 X3 Y1.5 F100\nY1\nG03 X1 Y1 I-1 J0\nG01 X1 Y0.5\nM30\n",
        "G121\nG89 D1 Q1000 T1000\nG84\nG01 X1 Y0 F100\nX1 Y1\nM35\nG00 X3 Y1\nG84\nG01 X4 Y1\nX4 Y2\nM30\n",
        "G31 X1 Y0 F100\nG01 X2 Y0\nX3 Y0\nM30\n",
    };
    const tarnex::test::TempFolder folder("tarnex-pmac-kept");
    const auto& dir = folder.path();
    // The listing names how each move was cut (an arc cut as a line among them).
    auto listing = [&dir](const std::string& program) {
        TranslatorFixture f;
        std::filesystem::remove(dir / "main.pmc");
        EXPECT_EQ(f.Run("M220 A2\n" + program, 1, 0, (dir / "main.cnc").string()).status, kEndOfProgram);
        std::ifstream in(dir / "main.pmc", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    for (const char* program : programs) {
        std::string commented;
        std::istringstream in(program);
        for (std::string line; std::getline(in, line);)
            commented += line + " (k)\n";
        TranslatorFixture plain, read;
        const auto whole = plain.Run(program);
        ASSERT_EQ(whole.status, kEndOfProgram) << program;
        const int64_t lines = plain.parser.GetLinesExecuted();
        EXPECT_EQ(read.Run(commented).Joined(), whole.Joined()) << program;
        EXPECT_EQ(read.parser.GetLinesExecuted(), lines) << program;
        EXPECT_EQ(listing(program), listing(commented)) << program;
        for (int64_t limit = 1; limit <= lines; ++limit) {
            plain.parser.SetBlockLimit(limit);
            read.parser.SetBlockLimit(limit);
            const auto a = plain.Run(program);
            const auto b = read.Run(commented);
            EXPECT_EQ(a.status, b.status) << program << " limit " << limit;
            EXPECT_EQ(a.Joined(), b.Joined()) << program << " limit " << limit;
        }
    }
}

TEST(PmacTranslation, LookAheadLimit)
{
    std::string program = "G01 X1 Y0 F100\n";
    for (int i = 0; i < 198; ++i)
        program += "(c)\n";
    program += "X2 Y0\nM30\n";
    TranslatorFixture f;
    EXPECT_EQ(f.Run(program).status, kEndOfProgram);
    program.insert(program.find("X2"), "(c)\n(c)\n");
    EXPECT_EQ(f.Run(program).status, kLookAheadError);
}

// A pallet change waits for the controller; the caller calls again and the program goes on.
TEST(PmacTranslation, PalletWaitAsksToCallAgain)
{
    TranslatorFixture f;
    f.programs.SetMainText(CString("/nonexistent/main.cnc"), "G01 X1 Y0 F100\nM50\nX2 Y0\nM30\n");
    f.parser.ResetModal();
    ASSERT_EQ(f.parser.Begin(f.programs), kOk);
    CPmacText out;
    std::string seen;
    int status = kOk;
    for (int i = 0; i < 20 && status != kEndOfProgram; ++i) {
        status = f.parser.TranslateBlock(out, 1, 0);
        seen += std::string(out.View()) + "|" + std::to_string(status) + "\n";
    }
    EXPECT_NE(seen.find("M25==2M50M7==1DWE0|7025"), std::string::npos) << seen;
    EXPECT_NE(seen.find("LINX2Y0"), std::string::npos) << seen;
    EXPECT_EQ(status, kEndOfProgram);
}

TEST(PmacTranslation, PalletsNotInBatchMode)
{
    const tarnex::test::TempFolder folder("tarnex-pmac-batch");
    const auto& dir = folder.path();
    const auto path = dir / "batch.cnc";
    std::ofstream(path) << "M50\nM30\n";
    TranslatorFixture f;
    ASSERT_EQ(f.programs.LoadMain(CString(path.string() + "?1")), kOk);
    f.parser.ResetModal();
    ASSERT_EQ(f.parser.Begin(f.programs), kOk);
    CPmacText out;
    EXPECT_EQ(f.parser.TranslateBlock(out, 0, 0), kWaiting);
    EXPECT_EQ(std::string(out.View()), std::string(kPreamble, std::strlen(kPreamble) - 1) + "\rM25==2147483600M50");
    EXPECT_EQ(f.parser.TranslateBlock(out, 1, 0), kPalletsInBatch);
}

// The ".pmc" listing beside the program: A0 the program lines, A1 the timing lines, A2 both;
// the header first, CR LF throughout.
TEST(PmacTranslation, ListingFile)
{
    const tarnex::test::TempFolder folder("tarnex-pmac-listing");
    const auto& dir = folder.path();
    // The dynamics of a configuration's defaults.
    const char* header = "Max Jerk =  8000    Cutting Jerk = 18000 in/sec**3\r\n"
                         "Max Accel = 386.4 in/sec**2    Max Speed = 100.0 in/sec\r\n"
                         "Smart Rapid Delta Feed =  1.667 in/sec\r\n";
    struct Case {
        const char* mode;
        std::string expected;
    };
    const std::string programLines = "BSTARTM25==2F300CALL5A34S17\r\nLINX1.5Y0BSTOP\r\nM25==3M30DWE0\r\n";
    const std::string timing = "Line         TA= 34  TS= 17  L=  1.5000 in  T= 0.3000 sec  F=  300 ipm\r\n"
                               "Stop         TA= 34  TS= 17\r\n";
    const Case cases[] = {
        {"", std::string(header) + "CALL1P1\r\n" + programLines},
        {" A1", std::string(header) + timing},
        {" A2", std::string(header) + "CALL1P1\r\nBSTARTM25==2F300CALL5A34S17\r\n" + timing +
                    "LINX1.5Y0BSTOP\r\nM25==3M30DWE0\r\n"},
    };
    for (const auto& c : cases) {
        TranslatorFixture f;
        const auto path = (dir / "main.cnc").string();
        std::filesystem::remove(dir / "main.pmc");
        const auto t = f.Run(std::string("M220") + c.mode + "\nG01 X1.5 Y0 F300\nM30\n", 1, 0, path);
        ASSERT_EQ(t.status, kEndOfProgram);
        std::ifstream in(dir / "main.pmc", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), c.expected) << "M220" << c.mode;
    }
}

// A smart rapid is listed line by line as its text drives it: the lead-out at the cut's feed, the
// middle into the rapid feed, its constant-speed part, and the blend into the lead-in at the
// reduced feed; lengths and feeds are read back from the words of the text.
TEST(PmacTranslation, ListingOfASmartRapid)
{
    const tarnex::test::TempFolder folder("tarnex-pmac-listing-smart");
    const auto& dir = folder.path();
    TranslatorFixture f;
    const auto path = (dir / "main.cnc").string();
    const auto t = f.Run("M220 A1\nG121\nG89 D1 Q1000 T1000\nG84\nG01 X1 Y0 F100\nX1 Y1\nM35\nG00 X3 Y1\nG84\n"
                         "G01 X4 Y1\nX4 Y2\nM30\n",
                         1, 0, path);
    ASSERT_EQ(t.status, kEndOfProgram);
    std::ifstream in(dir / "main.pmc", std::ios::binary);
    std::stringstream listing;
    listing << in.rdbuf();
    const std::string text = t.Joined();
    // CALL5A10S5LINX1Y1.0333 / CALL5A87S44F900X1Y1.116X2.4136Y1.0294 / CALL5A58S29F500X2.8938Y1
    int ta1, ts1, rapidFeed, ta2, ts2, reducedFeed;
    double x1, y1, x2, y2, xs, ys, x3, y3;
    const size_t at = text.find("CALL5A10S5LINX");
    ASSERT_NE(at, std::string::npos) << text;
    ASSERT_EQ(std::sscanf(text.c_str() + at,
                          "CALL5A10S5LINX%lfY%lf\nCALL5A%dS%dF%dX%lfY%lfX%lfY%lf\nCALL5A%dS%dF%dX%lfY%lf", &x1, &y1,
                          &ta1, &ts1, &rapidFeed, &x2, &y2, &xs, &ys, &ta2, &ts2, &reducedFeed, &x3, &y3),
              14)
        << text;
    std::vector<std::string> lines;
    for (std::string line; std::getline(listing, line);)
        lines.push_back(line);
    const size_t first = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.rfind("Smart Rapid  ", 0) == 0; }) -
                         lines.begin();
    ASSERT_LT(first + 3, lines.size()) << listing.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Rapid\r"), 0);
    struct Expected {
        const char* label;
        int ta, ts;
        double length;
        int feed;
    };
    const Expected expected[] = {
        {"Smart Rapid  ", 10, 5, std::hypot(x1 - 1, y1 - 1), 100},
        {"             ", ta1, ts1, std::hypot(x2 - x1, y2 - y1), rapidFeed},
        {"                             ", -1, -1, std::hypot(xs - x2, ys - y2), rapidFeed},
        {"             ", ta2, ts2, std::hypot(x3 - xs, y3 - ys), reducedFeed},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const std::string& line = lines[first + i];
        ASSERT_EQ(line.rfind(e.label, 0), 0u) << line;
        int ta = -1, ts = -1, feed = 0;
        double length = 0, time = 0;
        const char* rest = line.c_str() + std::strlen(e.label);
        if (e.ta >= 0)
            ASSERT_EQ(std::sscanf(rest, "TA=%d TS=%d L=%lf in T=%lf sec F=%d", &ta, &ts, &length, &time, &feed), 5)
                << line;
        else
            ASSERT_EQ(std::sscanf(rest, "L=%lf in T=%lf sec F=%d", &length, &time, &feed), 3) << line;
        EXPECT_EQ(ta, e.ta) << line;
        EXPECT_EQ(ts, e.ts) << line;
        // The text's coordinates have four decimals.
        EXPECT_NEAR(length, e.length, 2e-4) << line;
        EXPECT_EQ(feed, e.feed) << line;
        EXPECT_NEAR(time, length * 60 / feed, 1e-4) << line;
    }
}

// The block time a block leaves with: its fixed times, and for a move its planned duration.
class TimedParser : public CPmacParser {
public:
    std::vector<double> times;

protected:
    void OnBlockEmitted(int slot) override { times.push_back(StateAt(slot).veValue); }
};

TEST(PmacTranslation, BlockTimes)
{
    CConfigData config;
    CNcProgramList programs;
    TimedParser p;
    p.SetConfig(&config);
    programs.SetMainText(CString("/nonexistent/main.cnc"), "G04 P500\nM42\nM41\nM47\nM41\nG01 X1.5 Y0 F300\nM30\n");
    p.ResetModal();
    ASSERT_EQ(p.Begin(programs), kOk);
    CPmacText out;
    int status = kOk;
    for (int i = 0; i < 100 && status != kEndOfProgram; ++i)
        status = p.TranslateBlock(out, 1, 1);
    ASSERT_EQ(status, kEndOfProgram);
    // The dwell 500; M42 from the head fully up adds nothing; M41 from fully up 580; M47 from down
    // 320; M41 from partly up 415. The line of 1.5 in at 5 in/s from rest to rest, with TA 34 and
    // stop TA 34: half the TA and 20 ms to start, 300 ms of travel, half the stop TA: 354.
    const std::vector<double> expected = {500, 0, 580, 320, 415, 354, 0};
    EXPECT_EQ(p.times, expected);
}

TEST(PmacTranslation, LineNumbers)
{
    TranslatorFixture f;
    f.programs.SetMainText(CString("/nonexistent/main.cnc"), "N1 G01 X1\nN2 X2\nN1 X3\nM30\n");
    f.parser.ResetModal();
    ASSERT_EQ(f.parser.Begin(f.programs), kOk);
    int program = -1, line = -1;
    EXPECT_EQ(f.parser.CheckLineNumbers(program, line), 7008);
    EXPECT_EQ(line, 2);
    f.programs.SetMainText(CString("/nonexistent/main.cnc"), "N1 G01 X1\nN0 X2\n");
    EXPECT_EQ(f.parser.CheckLineNumbers(program, line), kLineNumbering);
    EXPECT_EQ(line, 1);
}

} // namespace

namespace {

// Every planned move as it leaves the window, with the feed its block programmed.
class CheckingParser : public CPmacParser {
public:
    struct Left {
        PmacMove move;
        int programmed = 0;
        double time = 0;
    };
    std::vector<Left> moves;

protected:
    void OnBlockEmitted(int slot) override
    {
        const PmacBlock& b = EmittedBlock();
        if (b.motion)
            moves.push_back({b.move, StateAt(slot).feedrate, StateAt(slot).veValue});
    }
};

// Seeded random programs of lines, arcs (I/J and R), corners, roundings and rapids through the
// whole translation on two machines: no planned feed above the programmed one, the rapid speed
// or an arc's centripetal limit beyond the half-unit rounding; every duration at least its TA;
// every value finite and within its 16-bit field.
TEST(PmacTranslationProperty, PlannedMovesStayWithinTheirLimits)
{
    struct Machine {
        float accelG;
        int32_t jerk;
        int32_t rapid;
    };
    const Machine machines[] = {{1.0f, 18000, 5868}, {0.4f, 40000, 3000}};
    for (const Machine& machine : machines) {
        for (unsigned seed = 1; seed <= 25; ++seed) {
            std::mt19937 random(seed);
            std::uniform_real_distribution<double> unit(0, 1);
            auto number = [&](double v) {
                char text[32];
                std::snprintf(text, sizeof text, "%.4f", v);
                return std::string(text);
            };
            std::string program;
            double x = 0, y = 0;
            bool rounded = false;
            for (int i = 0; i < 80; ++i) {
                // A rounding needs a cut after it.
                const double kind = rounded ? 0.5 : unit(random);
                rounded = false;
                const int feed = 1 + static_cast<int>(unit(random) * (machine.rapid - 1));
                const double nx = std::round((x + (unit(random) - 0.5) * 8) * 1e4) / 1e4;
                const double ny = std::round((y + (unit(random) - 0.5) * 8) * 1e4) / 1e4;
                if (kind < 0.15) {
                    program += "G00 X" + number(nx) + " Y" + number(ny) + "\n";
                } else if (kind < 0.55) {
                    program += "G01 X" + number(nx) + " Y" + number(ny) + " F" + std::to_string(feed);
                    if (unit(random) < 0.15 && i < 79) {
                        program += " ,R0.05";
                        rounded = true;
                    }
                    program += "\n";
                } else if (kind < 0.8) {
                    const double i2 = std::round((unit(random) - 0.5) * 6e4) / 1e4;
                    const double j2 = std::round((unit(random) - 0.5) * 6e4) / 1e4;
                    const double r = std::hypot(i2, j2);
                    const double a = unit(random) * 6.28;
                    const double ex = std::round((x + i2 + r * std::cos(a)) * 1e4) / 1e4;
                    const double ey = std::round((y + j2 + r * std::sin(a)) * 1e4) / 1e4;
                    program += std::string(unit(random) < 0.5 ? "G02" : "G03") + " X" + number(ex) + " Y" + number(ey) +
                               " I" + number(i2) + " J" + number(j2) + " F" + std::to_string(feed) + "\n";
                    x = ex;
                    y = ey;
                    continue;
                } else {
                    const double r = 0.5 + unit(random) * 5;
                    program += std::string(unit(random) < 0.5 ? "G02" : "G03") + " X" + number(nx) + " Y" + number(ny) +
                               " R" + number(r) + " F" + std::to_string(feed) + "\n";
                }
                x = nx;
                y = ny;
            }
            program += "M30\n";

            CConfigData config;
            config.ContourAccel = machine.accelG;
            config.MaxCuttingJerk = machine.jerk;
            config.RapidSpeed = machine.rapid;
            // The random walk may leave any table; limits of 0 are not checked.
            config.TravelMinX = config.TravelMinY = config.TravelMaxX = config.TravelMaxY = 0;
            CNcProgramList programs;
            CheckingParser p;
            p.SetConfig(&config);
            programs.SetMainText(CString("/nonexistent/main.cnc"), program);
            p.ResetModal();
            ASSERT_EQ(p.Begin(programs), kOk);
            CPmacText out;
            int status = kOk;
            for (int call = 0; call < 10000 && (status == kOk || status == kWaiting); ++call)
                status = p.TranslateBlock(out, 1, 1);
            const std::string where = "seed " + std::to_string(seed) + " rapid " + std::to_string(machine.rapid);
            // A rounding that does not fit its two moves is the program's fault, not the planner's.
            if (status == 7078)
                continue;
            ASSERT_EQ(status, kEndOfProgram) << where;
            ASSERT_FALSE(p.moves.empty());
            const double accel = machine.accelG * 32.2 * 12;
            for (const auto& left : p.moves) {
                const PmacMove& m = left.move;
                if (m.rapid)
                    continue;
                EXPECT_LE(m.feed, left.programmed) << where;
                EXPECT_LE(m.feed, machine.rapid) << where;
                if (m.arc) {
                    const double r = std::min(std::hypot(m.start.x - m.centre.x, m.start.y - m.centre.y),
                                              std::hypot(m.end.x - m.centre.x, m.end.y - m.centre.y));
                    const double v = (m.feed - 0.5) / 60;
                    EXPECT_LE(v * v / r, accel * (1 + 1e-9)) << where;
                }
                EXPECT_GE(left.time, m.ta) << where;
                for (int value : {m.feed, m.ta, m.ts, m.stopTa, m.stopTs}) {
                    EXPECT_GE(value, 0) << where;
                    EXPECT_LE(value, 32767) << where;
                }
                EXPECT_TRUE(std::isfinite(m.length) && std::isfinite(left.time)) << where;
            }
        }
    }
}

} // namespace

namespace {

// At the controller's start of a chain (a = 0) a line that reads or writes a variable must wait
// until the buffer is empty: read ahead, it ends the window, so the move before it stops there;
// reached, it asks to be called again, and runs once the caller says the buffer is empty.
TEST(PmacTranslation, VariableAccessWaitsForTheBuffer)
{
    TranslatorFixture f;
    f.programs.SetMainText(CString("/nonexistent/main.cnc"), "G01 X1 Y0 F100\n#100=#5021\nG01 X[#100+1] Y0\nM30\n");
    f.parser.ResetModal();
    ASSERT_EQ(f.parser.Begin(f.programs), kOk);
    CPmacText out;
    std::string seen;
    int a = 0;
    int status = kOk;
    for (int i = 0; i < 30 && status != kEndOfProgram; ++i) {
        status = f.parser.TranslateBlock(out, a, 0);
        seen += std::string(out.View()) + "|" + std::to_string(status) + "\n";
        if (out.View() == "BSTARTCALL2")
            a = 1;
    }
    EXPECT_EQ(status, kEndOfProgram) << seen;
    const std::string expected = std::string(kPreamble, std::strlen(kPreamble) - 1) +
                                 "|7025\n"
                                 "BSTARTM25==1F100CALL5A20S10|7025\n"
                                 "LINX1Y0BSTOP|318\n"
                                 "BSTARTCALL2|7025\n"
                                 // The variable line, its BSTOP after; the move from rest with the blend
                                 // words already in force writes none.
                                 "CALL1P2BSTOP|318\n"
                                 "M25==3LINX2Y0|318\n"
                                 "M25==4M30DWE0|318\n"
                                 "|7026\n";
    EXPECT_EQ(seen, expected);
}

} // namespace

namespace {

// The source of a block handed out: its line in its program, its modal groups, and the DPRNT text
// due by then, once.
TEST(PmacTranslation, BlockSource)
{
    TranslatorFixture f;
    f.programs.SetMainText(CString("/nonexistent/main.cnc"),
                           "G01 X1 Y0 F100\nDPRNT[HELLO]\nM98 P5\nM30\nO5\nG91 X1\nM99\n");
    f.parser.ResetModal();
    ASSERT_EQ(f.parser.Begin(f.programs), kOk);
    CPmacText out;
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        const int status = f.parser.TranslateBlock(out, 1, 1);
        if (status != kOk && status != kWaiting)
            break;
        CNcProgramText* program = nullptr;
        int line = -1;
        std::array<int, 18> modes{};
        std::string message;
        const int block = f.parser.GetTranslatedBlocks();
        f.parser.GetBlockSource(block, program, line, &modes, &message);
        seen.push_back(std::to_string(block) + ":" + (program ? std::to_string(line) : "none") + ":G" +
                       std::to_string(modes[3]) + ":" + message);
    }
    CNcProgramText* program = nullptr;
    int line = -1;
    f.parser.GetBlockSource(0, program, line, nullptr, nullptr);
    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(line, 0);
    std::string all;
    for (const auto& s : seen)
        all += s + " ";
    // The subprogram's lines from its name line on, G91 modal from its block, the DPRNT due at its
    // own block and handed out there only.
    EXPECT_EQ(all, "1:0:G90: 2:1:G90:[HELLO] 3:2:G90: 4:0:G90: 5:1:G91: 6:2:G91: 7:3:G91: ");
}

} // namespace

namespace {

// The block's text filled to a length before each handler writes to it, and the status the
// handler gave.
class FilledTextParser : public CPmacParser {
public:
    int MoveLinear(double x, double y) override
    {
        return Filled([&] { return CPmacParser::MoveLinear(x, y); });
    }
    int DoMCode(int m) override
    {
        return Filled([&] { return CPmacParser::DoMCode(m); });
    }
    int DoPierce(bool withPierce) override
    {
        return Filled([&] { return CPmacParser::DoPierce(withPierce); });
    }
    int DoDwellOrExactStop(int g) override
    {
        return Filled([&] { return CPmacParser::DoDwellOrExactStop(g); });
    }
    int OnG120() override
    {
        return Filled([&] { return CPmacParser::OnG120(); });
    }
    int OnG121() override
    {
        return Filled([&] { return CPmacParser::OnG121(); });
    }

    template <class Handler> int Filled(Handler handler)
    {
        if (!filling)
            return handler();
        CPmacText& text = Block().text;
        text.Clear();
        while (text.Length() < fill)
            text.Append("Z");
        return last = handler();
    }
    int fill = 0;
    bool filling = false;
    int last = 0;
};

// Each handler checks the room left in its block's 256-character text before it writes: at its
// limit it still writes, one character more gives 7047 and the text never overflows.
TEST(PmacTranslation, EveryHandlerChecksItsRoom)
{
    struct Case {
        const char* program;
        int limit;
    };
    const Case cases[] = {
        {"G01 X1 F100\n", 230},
        {"G120\n", 242},
        {"G121 S0\n", 242},
        // M130's own limit is 250, but its 7 characters leave room only up to 249.
        {"G04 P10\n", 245},
        {"M30\n", 245},
        {"M130\n", 249},
        {"G89 D1 Q1000 T1000\nG84\n", 240},
    };
    for (const Case& c : cases) {
        for (int extra : {0, 1}) {
            CConfigData config;
            FilledTextParser parser;
            parser.SetConfig(&config);
            CNcProgramList programs;
            programs.SetMainText(CString("/nonexistent/main.cnc"), c.program);
            parser.ResetModal();
            ASSERT_EQ(parser.Begin(programs), kOk);
            parser.fill = c.limit + extra;
            parser.filling = true;
            CPmacText out;
            for (int call = 0; call < 20; ++call) {
                const int status = parser.TranslateBlock(out, 1, 0);
                if (status != kOk && status != kWaiting)
                    break;
            }
            EXPECT_EQ(parser.last, extra ? kCommandTooLong : kOk) << c.program << " at " << c.limit + extra;
        }
    }
}

// The start modes of a program run from the batch list: 1 and 4 begin with a pallet change in
// the preamble, and every batch mode ends with a pallet change and M02 in place of M30 (two lines
// of one block, handed out one by one).
TEST(PmacTranslation, StartModes)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tarnex-pmac-modes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "modes.cnc";
    std::ofstream(path) << "G01 X1 Y0 F300\nM30\n";
    const std::string preamble(kPreamble, std::strlen(kPreamble) - 1);
    const std::string move = "BSTARTM25==1F300CALL5A34S17\nLINX1Y0BSTOP\n";
    struct Case {
        const char* suffix;
        std::string text;
    };
    const Case cases[] = {
        {"", preamble + "\n" + move + "M25==2M30DWE0\n"},
        {"?1", preamble + "\rM25==2147483600M50\n" + move + "M25==2M50\nM02DWE0\n"},
        {"?2", preamble + "\n" + move + "M25==2M50\nM02DWE0\n"},
        {"?4", preamble + "\rM25==2147483600M50\n" + move + "M25==2M50\nM02DWE0\n"},
    };
    for (const Case& c : cases) {
        TranslatorFixture f;
        ASSERT_EQ(f.programs.LoadMain(CString(path.string() + c.suffix)), kOk) << c.suffix;
        f.parser.ResetModal();
        ASSERT_EQ(f.parser.Begin(f.programs), kOk);
        CPmacText out;
        std::string text;
        int status = kOk;
        for (int call = 0, a = 0; call < 20 && (status == kOk || status == kWaiting); ++call, a = 1) {
            status = f.parser.TranslateBlock(out, a, 0);
            if (out.Length() > 0)
                text += std::string(out.View()) + "\n";
        }
        EXPECT_EQ(status, kEndOfProgram) << c.suffix;
        EXPECT_EQ(text, c.text) << c.suffix;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
