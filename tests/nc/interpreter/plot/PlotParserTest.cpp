#include "config/ConfigData.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotParser.h"
#include "nc/interpreter/pmac/PmacParser.h"
#include "process/library/NcProcessParams.h"
#include "tests/nc/interpreter/plot/GlobalInterpreterConfig.h"
#include "process/records/RVIParameters.h"

#include <gtest/gtest.h>

#include <numbers>
#include <sstream>
#include <vector>
#include <string>
#include <vector>

namespace {

using namespace tarnex::nc;

struct PlotFixture {
    explicit PlotFixture(int machineType = 5)
    {
        config.MachineType = machineType;
        parser.SetConfig(&config);
    }
    int Run(const std::string& text, bool timingOnly = false)
    {
        programs.SetMainText(CString("/nonexistent/main.cnc"), text);
        return parser.RunProgram(programs, doc, timingOnly, {}, true);
    }
    std::vector<int> Kinds(size_t sheet = 0) const
    {
        std::vector<int> kinds;
        for (const auto& m : doc.sheets[sheet]->moves)
            kinds.push_back(m->kind);
        return kinds;
    }
    CConfigData config;
    CNcProgramList programs;
    CPlotParser parser;
    CPlotDoc doc;
};

// A plain move read ahead is taken from its slot instead of being read again; a comment on every
// line has each one read again. The plots agree in every time and every move block.
TEST(PlotRunTime, MovesReadAheadPlotAsWhenReadAgain)
{
    const char* const programs[] = {
        ("G20 G90\nG00 X1 Y1\nG89 D1 Q1000 T1000\nG84\nG01 X2 Y1 F100\nX2 Y2\nG02 X3 Y2 I0.5 J0\nG01 X3 Y1\nM35\n"
         "G00 X5 Y1\nG84\nG91 G01 X1 Y0\nY1\nG03 X-1 Y0 R0.5\nG90 M35\nG00 X0 Y0\nM30\n"),
        "G20 G90\nG00 X1 Y1\nM41\nG01 X2 Y1 F100\nX3 Y1\nM42\nG00 X4 Y4\nG04 P500\nG01 X5 Y4\nX5 Y5\nM30\n",
        // A cut straight after a rapid: the cut's slot is cutting, the rapid's is not.
        "G20 G90\nG89 D1 Q1000 T1000\nG84\nG01 X1 Y1 F100\nG00 X2 Y2\nG01 X3 Y2\nG00 X4 Y4\nG01 X5 Y5\nM30\n",
    };
    for (int machineType : {2, 5, 11, 14}) {
        for (const char* program : programs) {
            std::string commented;
            std::istringstream in(program);
            for (std::string line; std::getline(in, line);)
                commented += line + " (k)\n";
            PlotFixture plain(machineType), read(machineType);
            ASSERT_EQ(plain.Run(program), kEndOfProgram) << machineType << ": " << program;
            ASSERT_EQ(read.Run(commented), kEndOfProgram) << machineType << ": " << program;
            ASSERT_EQ(plain.doc.sheets.size(), read.doc.sheets.size());
            for (size_t i = 0; i < plain.doc.sheets.size(); ++i) {
                const CSheetData& a = *plain.doc.sheets[i];
                const CSheetData& b = *read.doc.sheets[i];
                EXPECT_EQ(a.times, b.times) << machineType << ": " << program;
                EXPECT_EQ(a.totalTime, b.totalTime);
                EXPECT_EQ(a.pierces, b.pierces);
                ASSERT_EQ(a.moves.size(), b.moves.size()) << machineType << ": " << program;
                for (size_t m = 0; m < a.moves.size(); ++m) {
                    const CMoveBlk& x = *a.moves[m];
                    const CMoveBlk& y = *b.moves[m];
                    EXPECT_EQ(x.kind, y.kind) << machineType << ": move " << m << " of " << program;
                    EXPECT_EQ(x.x1, y.x1);
                    EXPECT_EQ(x.y1, y.y1);
                    EXPECT_EQ(x.x2, y.x2);
                    EXPECT_EQ(x.y2, y.y2);
                }
            }
        }
    }
}

// Machine type 11: a 10-inch rapid takes RampTime(10, 20, 0.144) = 10 / 20 + 0.144 = 0.644 s; the
// 5-inch feed at 10 in/s from rest takes 0.096 / 2 + 5 / 10 = 0.548 s and its stop at the end
// half the feed ramp time, 0.048 s: 1.24 s in all.
TEST(PlotRunTime, HandWorkedProgramOnTheRampModel)
{
    PlotFixture f(11);
    ASSERT_EQ(f.Run("G20 G90\nG00 X10 Y0\nG01 X10 Y5 F600\nM30\n"), kEndOfProgram);
    ASSERT_EQ(f.doc.sheets.size(), 1u);
    const CSheetData& s = *f.doc.sheets[0];
    EXPECT_NEAR(s.Time(RunTimeCategory::Rapid), 0.644, 1e-9);
    EXPECT_NEAR(s.Time(RunTimeCategory::Normal), 0.548 + 0.048, 1e-9);
    EXPECT_NEAR(s.totalTime, 1.24, 1e-9);
    EXPECT_NEAR(s.rapidDistance, 10, 1e-9);
    EXPECT_NEAR(s.contourDistance, 5, 1e-9);
    // The head is raised at the start, the feed moves with the beam off.
    EXPECT_EQ(f.Kinds(), (std::vector<int>{12, 3}));
}

TEST(PlotRunTime, FixedTimesOfBlocksWithoutMotion)
{
    struct Case {
        const char* program;
        RunTimeCategory category;
        double seconds;
    };
    const Case cases[] = {
        {"G04 P1500\nM30\n", RunTimeCategory::Dwell, 1.5},
        {"G00 X1\nG04 P250\nG00 X2\nG04 P250\nM30\n", RunTimeCategory::Dwell, 0.5},
    };
    for (const Case& c : cases) {
        PlotFixture f;
        f.config.StandoffChangeTime = 300;
        ASSERT_EQ(f.Run(c.program), kEndOfProgram) << c.program;
        EXPECT_NEAR(f.doc.sheets[0]->Time(c.category), c.seconds, 1e-9) << c.program;
    }
    PlotFixture f;
    ASSERT_EQ(f.Run("G04 P1500\nM30\n"), kEndOfProgram);
    EXPECT_NEAR(f.doc.sheets[0]->totalTime, 1.5, 1e-9);
}

TEST(PlotModel, SheetsAtPalletChangesButNotAtARepositioning)
{
    PlotFixture f;
    ASSERT_EQ(f.Run("G00 X1 Y1\nM50\nG00 X2 Y2\nM50 (REPOSITION)\nG00 X3\nM50\nM02\n"), kEndOfProgram);
    ASSERT_EQ(f.doc.sheets.size(), 3u);
    EXPECT_EQ(f.doc.sheets[0]->moves.size(), 1u);
    EXPECT_EQ(f.doc.sheets[1]->moves.size(), 2u);
    EXPECT_FLOAT_EQ(f.doc.sheets[1]->startX, 1);
    EXPECT_TRUE(f.doc.sheets[2]->moves.empty());
}

// A skeleton cut after two pallet changes is cut on the sheet it was nested on; a pallet change
// at the end of a sheet and one at the start of the next (anything between them) change the sheet.
TEST(PlotModel, TwoPalletChangesInARowBringTheSameSheetBack)
{
    struct Case {
        const char* program;
        std::vector<size_t> moves; // per sheet
    };
    const Case cases[] = {
        {"G00 X1 Y1\nM50\nM50\nG00 X2 Y2\nM50\nG00 X3\nM02\n", {2, 1}},
        {"G00 X1 Y1\n( Sheet Cutoffs )\nG90\nM50\nM50\nG00 X2\nM50\nM02\n", {2, 0}},
        {"G00 X1 Y1\nM50\nM42\nM50\nG00 X2 Y2\nM02\n", {1, 1}},
        {"G00 X1 Y1\nM50\nM50\nM50\nG00 X2 Y2\nM02\n", {1, 1}},
    };
    for (const Case& c : cases) {
        PlotFixture f;
        ASSERT_EQ(f.Run(c.program), kEndOfProgram) << c.program;
        std::vector<size_t> moves;
        for (const auto& sheet : f.doc.sheets)
            moves.push_back(sheet->moves.size());
        EXPECT_EQ(moves, c.moves) << c.program;
    }
}

TEST(PlotModel, PartsNamedTwiceAreOnePartWithTwoOccurrences)
{
    PlotFixture f;
    ASSERT_EQ(
        f.Run("(PART: C:\\parts\\abc)\nG04 P1000\n(PART END)\n(PART: c:\\PARTS\\ABC)\nG04 P3000\n(PART END)\nM30\n"),
        kEndOfProgram);
    ASSERT_EQ(f.doc.parts.size(), 1u);
    const CPartData& p = *f.doc.parts[0];
    EXPECT_EQ(p.name, "C:\\parts\\abc");
    EXPECT_EQ(p.counts[0], 2);
    EXPECT_NEAR(p.timePerPart, 2.0, 1e-9);
}

// The contouring distance is the length of the programmed cut, and the cut takes about its length
// at its feed: a full circle whole, whether the translation writes it as one arc or as two half
// turns, and a compensated move that ends the program along its own offset path (a kerf of 0.02:
// the half turn inside is 0.99 in from its centre), not along another move's.
TEST(PlotRunTime, TheContouringDistanceIsTheLengthOfTheCut)
{
    struct Case {
        const char* program;
        double length, cut;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {"G20 G90\nG00 X1 Y1\nG01 F100\nG02 X1 Y1 I1 J0\nG01 X1 Y2\nM30\n", 2 * pi + 1, 2 * pi + 1},
        {"G20 G90\nG89 D1 Q1000 T1000 K0.02\nG00 X0 Y0\nG41\nG01 X2 Y0 F100\nG03 X2 Y2 I0 J1\nG40\nM30\n", 2 + pi,
         2 + 0.99 * pi},
    };
    for (const Case& c : cases)
        for (int machineType = 0; machineType <= 17; ++machineType) {
            PlotFixture f(machineType);
            ASSERT_EQ(f.Run(c.program), kEndOfProgram) << machineType << ": " << c.program;
            const CSheetData& s = *f.doc.sheets[0];
            EXPECT_NEAR(s.contourDistance, c.length, 1e-6) << machineType << ": " << c.program;
            // At 100 in/min, with the ramps of a start and a stop.
            const double atFeed = c.cut / (100 / 60.0);
            EXPECT_GE(s.Time(RunTimeCategory::Normal), 0.99 * atFeed) << machineType << ": " << c.program;
            EXPECT_LE(s.Time(RunTimeCategory::Normal), atFeed + 0.5) << machineType << ": " << c.program;
        }
    // The blocks of the two halves carry half the circle each.
    PlotFixture f(5);
    f.doc.motionDetails = true;
    ASSERT_EQ(f.Run("G20 G90\nG00 X1 Y1\nG01 F100\nG02 X1 Y1 I1 J0\nM30\n"), kEndOfProgram);
    const auto& moves = f.doc.sheets[0]->moves;
    ASSERT_EQ(moves.size(), 3u);
    for (size_t i : {1u, 2u})
        EXPECT_NEAR(dynamic_cast<const CMoveBlkEx&>(*moves[i]).moveLength, std::numbers::pi, 1e-5);
}

TEST(PlotModel, ArcKindsAndTheirExtents)
{
    PlotFixture f;
    ASSERT_EQ(f.Run("G20 G90 G00 X1 Y1\nG01 F100\nG02 X1 Y1 I1 J0\nG03 X3 Y1 I1 J0\nM30\n"), kEndOfProgram);
    // The translator cuts the full circle in two halves: two clockwise beam-off blocks, the first
    // ending opposite the end through the centre.
    EXPECT_EQ(f.Kinds(), (std::vector<int>{12, 7, 7, 5}));
    EXPECT_FLOAT_EQ(f.doc.sheets[0]->moves[1]->x1, 3);
    EXPECT_FLOAT_EQ(f.doc.sheets[0]->moves[1]->x2, 2);
    const CSheetData& s = *f.doc.sheets[0];
    EXPECT_NEAR(s.minX, 1, 1e-6);
    EXPECT_NEAR(s.maxX, 3, 1e-6);
    EXPECT_NEAR(s.minY, 0, 1e-6);
    EXPECT_NEAR(s.maxY, 2, 1e-6);
}

// A plot that reaches its move limit ends as a program does, but the document says it was cut
// short; a run that only times the program has no such limit.
TEST(PlotModel, MoveLimitMarksThePlotCutShort)
{
    const std::string program = "G00 X1\nG00 X2\nG00 X3\nG00 X4\nG00 X5\nM30\n";
    PlotFixture f;
    f.parser.SetMoveLimit(3);
    EXPECT_EQ(f.Run(program), kEndOfProgram);
    EXPECT_TRUE(f.doc.cutShort);
    EXPECT_EQ(f.doc.sheets[0]->moves.size(), 3u);

    PlotFixture timing;
    timing.parser.SetMoveLimit(3);
    EXPECT_EQ(timing.Run(program, true), kEndOfProgram);
    EXPECT_FALSE(timing.doc.cutShort);
    EXPECT_TRUE(timing.doc.sheets[0]->moves.empty());
    EXPECT_NEAR(timing.doc.sheets[0]->rapidDistance, 5, 1e-9);
}

} // namespace

namespace {

// A program that never ends stops with the block-limit status, also when it loops over moves and
// when it is only timed.
TEST(PlotParser, ProgramsThatNeverEndStopAtTheBlockLimit)
{
    const char* programs[] = {"N1 GOTO 1\n", "N1 G00 X1\nG00 X2\nGOTO 1\n"};
    for (const char* program : programs)
        for (bool timingOnly : {false, true}) {
            PlotFixture f;
            f.parser.SetBlockLimit(5000);
            EXPECT_EQ(f.Run(program, timingOnly), kBlockLimit) << program;
        }
}

} // namespace

namespace {

// Two pierces of 1 s (T1000) and a G85: three pierces counted; the head comes down from its raised
// state, the shutter opens and the assist gas comes on only for the first.
TEST(PlotRunTime, PiercesCountTheirChangesOnce)
{
    PlotFixture f;
    f.config.AssistGasTime = 100;
    f.config.ShutterOpenTime = 40;
    ASSERT_EQ(f.Run("G89 D1 Q1000 T1000\nG84\nG01 X1 Y0 F100\nG84\nG01 X2 Y0\nG85\nM30\n"), kEndOfProgram);
    const CSheetData& s = *f.doc.sheets[0];
    EXPECT_EQ(s.pierces, 3);
    EXPECT_EQ(s.rapidPierces, 0);
    EXPECT_NEAR(s.Time(RunTimeCategory::Pierce), 2.0, 1e-6);
    EXPECT_NEAR(s.Time(RunTimeCategory::AssistGas), 0.1, 1e-9);
    EXPECT_NEAR(s.Time(RunTimeCategory::Shutter), 0.04, 1e-9);
    EXPECT_NEAR(s.Time(RunTimeCategory::ZAxis), f.parser.Params().headTimes[0], 1e-9);
    // The feeds after a pierce are cut with the beam on.
    EXPECT_EQ(f.Kinds(), (std::vector<int>{2, 2}));
}

} // namespace

namespace {

// Codes the plot passes over: the machine's macro 9700, G76 and M52; on machine type 11 M25, M96
// and unknown G and M codes too; elsewhere those stay errors.
TEST(PlotParser, CodesThePlotPassesOver)
{
    struct Case {
        int machineType;
        const char* program;
        int status;
        size_t moves;
    };
    const Case cases[] = {
        {5, "G65 P9700\nG00 X1\nM30\n", kEndOfProgram, 1},
        {5, "G76\nG00 X1\nM30\n", kEndOfProgram, 1},
        {5, "G65\nM30\n", kNoProgramName, 0},
        {11, "G177\nG00 X1\nM30\n", kEndOfProgram, 1},
        {5, "G177\nG00 X1\nM30\n", kInvalidGCode, 0},
        {5, "M52\nG00 X1\nM30\n", kEndOfProgram, 1},
        {5, "M25\nM30\n", kInvalidMCode, 0},
        {11, "M25\nG00 X1\nM30\n", kEndOfProgram, 1},
        {11, "M96\nM177\nG00 X1\nM30\n", kEndOfProgram, 1},
        {5, "M96\nM30\n", kInvalidMCode, 0},
    };
    for (const Case& c : cases) {
        PlotFixture f(c.machineType);
        f.parser.SetBlockLimit(1000);
        EXPECT_EQ(f.Run(c.program), c.status) << c.program;
        EXPECT_EQ(f.doc.sheets[0]->moves.size(), c.moves) << c.program;
    }
}

// The lenient reading of machine types 11 and 15 passes over the codes it does not know, G49 and
// G80 of the usual safety block among them, and keeps the rest of the block: here its G21.
TEST(PlotParser, LenientReadingKeepsTheKnownWordsOfABlock)
{
    for (int machineType : {11, 15}) {
        PlotFixture f(machineType);
        ASSERT_EQ(f.Run("G20\nG21 G17 G40 G49 G80 G90\nG01 X25.4 Y12.7 F1000\nG300 G91 Y25.4\nM30\n"), kEndOfProgram)
            << machineType;
        ASSERT_EQ(f.doc.sheets[0]->moves.size(), 2u) << machineType;
        const auto& first = *f.doc.sheets[0]->moves[0];
        const auto& second = *f.doc.sheets[0]->moves[1];
        EXPECT_NEAR(first.x1, 1.0, 1e-5) << machineType;
        EXPECT_NEAR(first.y1, 0.5, 1e-5) << machineType;
        EXPECT_NEAR(second.x1, 1.0, 1e-5) << machineType;
        EXPECT_NEAR(second.y1, 1.5, 1e-5) << machineType;
    }
    PlotFixture strict(5);
    EXPECT_EQ(strict.Run("G21 G17 G40 G49 G80 G90\nM30\n"), kInvalidGCode);
}

// A move or arc beyond any table, or a cut too long for its feed to be timed, ends the run with
// its own line, plotted or timed only, also where the configuration sets no table limits (0). The
// arc's circle of 1.3e28 inches once overflowed the planner's whole milliseconds.
TEST(PlotParser, MovesThatCannotBePlannedAreErrorsOfTheirLine)
{
    struct Case {
        bool tableLimits;
        const char* program;
        int status;
        const char* line;
    };
    const char* hugeArc = "G20 G90\nG00 X1 Y1\nG01 X3 Y1 F100\nG02 X3 Y3 I0 J13333333333333333333333333333\nM30\n";
    const Case cases[] = {
        {true, hugeArc, kXTravel, "G02 X3 Y3 I0 J13333333333333333333333333333"},
        {false, hugeArc, kXTravel, "G02 X3 Y3 I0 J13333333333333333333333333333"},
        {false, "G00 X20000\nM30\n", kXTravel, "G00 X20000"},
        {false, "G01 Y-10000 F100\nM30\n", kYTravel, "G01 Y-10000 F100"},
        {false, "G02 X1 Y0 I-9999.5 F100\nM30\n", kXTravel, "G02 X1 Y0 I-9999.5 F100"},
        {false, "G03 X0 Y1 I0 J9999.5 F100\nM30\n", kYTravel, "G03 X0 Y1 I0 J9999.5 F100"},
        // 25456 inches at 1 in/min, and a full turn of 25133 inches: more than eleven days each.
        {false, "G00 X-9000 Y-9000\nG01 X9000 Y9000 F1\nM30\n", kDataRange, "G01 X9000 Y9000 F1"},
        {false, "G00 X-4000\nG02 X-4000 Y0 I4000 F1\nM30\n", kDataRange, "G02 X-4000 Y0 I4000 F1"},
        // Within bounds: a long cut at a usual feed is timed.
        {false, "G00 X-9000 Y-9000\nG01 X9000 Y9000 F100\nM30\n", kEndOfProgram, "M30"},
    };
    for (const Case& c : cases) {
        for (const bool timingOnly : {true, false}) {
            PlotFixture f;
            if (!c.tableLimits)
                f.config.TravelMinX = f.config.TravelMinY = f.config.TravelMaxX = f.config.TravelMaxY = 0;
            EXPECT_EQ(f.Run(c.program, timingOnly), c.status) << c.program;
            EXPECT_STREQ(f.parser.Line(), c.line) << c.program;
        }
    }
}

TEST(PlotParser, LocalFramesStartWithThePlotsVariables)
{
    PlotFixture f;
    ASSERT_EQ(f.Run("#100=#526+#527+#529\nM30\n"), kEndOfProgram);
    int error = 0;
    EXPECT_NEAR(f.parser.GetVariable(100, error, false), 25.5, 1e-12);
}

} // namespace

namespace {

// With G55 selected and a G55 X offset of 10 every block carries the repositioned bit and is drawn
// 10 inches to the left of where the machine moves.
TEST(PlotModel, RepositionedSheetsAreDrawnRelativeToTheirOffset)
{
    PlotFixture f;
    ASSERT_EQ(f.Run("#2502=10\nG55 G00 X1 Y1\nG01 X2 F100\nG54 G00 X1\nM30\n"), kEndOfProgram);
    const auto& moves = f.doc.sheets[0]->moves;
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0]->kind, 12 | kMoveRepositioned);
    EXPECT_FLOAT_EQ(moves[0]->x1, 1);
    EXPECT_EQ(moves[1]->kind, 3 | kMoveRepositioned);
    EXPECT_FLOAT_EQ(moves[1]->x1, 2);
    EXPECT_EQ(moves[2]->kind, 12);
    EXPECT_FLOAT_EQ(moves[2]->x1, 1);
}

TEST(PlotModel, MotionDetailsCarryEachMovesTiming)
{
    PlotFixture f(11);
    f.doc.motionDetails = true;
    ASSERT_EQ(f.Run("G20 G90\nG00 X10 Y0\nG01 X10 Y5 F600\nM30\n"), kEndOfProgram);
    const auto& moves = f.doc.sheets[0]->moves;
    ASSERT_EQ(moves.size(), 2u);
    const auto& rapid = dynamic_cast<const CMoveBlkEx&>(*moves[0]);
    const auto& feed = dynamic_cast<const CMoveBlkEx&>(*moves[1]);
    EXPECT_NEAR(rapid.moveTime, 0.644, 1e-6);
    EXPECT_NEAR(feed.moveTime, 0.596, 1e-6);
    EXPECT_NEAR(feed.moveLength, 5, 1e-6);
    EXPECT_EQ(feed.programmedFeed, 600);
    EXPECT_EQ(feed.actualFeed, 600);
    EXPECT_TRUE(feed.flags & 2) << "the feed stops at the program's end";

    // Without a feed limit a feed beyond the 16 bits of the record is held at their largest.
    PlotFixture fast(11);
    fast.config.RapidSpeed = 0;
    fast.doc.motionDetails = true;
    ASSERT_EQ(fast.Run("G20 G90\nG01 X100 Y0 F40000\nM30\n"), kEndOfProgram);
    EXPECT_EQ(dynamic_cast<const CMoveBlkEx&>(*fast.doc.sheets[0]->moves[0]).programmedFeed, 32767);
}

TEST(PlotDoc, LoadDropsAnEmptyLastSheetAndShowsTheFirst)
{
    struct Case {
        const char* program;
        size_t sheets;
        int current;
        double width;
    };
    const Case cases[] = {
        {"G00 X4 Y3\nM50\nM02\n", 1, 1, 3},
        {"G04 P10\nM30\n", 0, 0, 0},
    };
    const tarnex::nc::test::GlobalInterpreterConfig global;
    for (const Case& c : cases) {
        CNcProgramList programs;
        programs.SetMainText(CString("/nonexistent/plot.cnc"), c.program);
        CPlotDoc doc;
        EXPECT_EQ(doc.Load(programs), kEndOfProgram) << c.program;
        EXPECT_EQ(doc.sheets.size(), c.sheets) << c.program;
        EXPECT_EQ(doc.currentSheet, c.current) << c.program;
        EXPECT_NEAR(doc.width, c.width, 1e-9) << c.program;
        if (c.current == 0) {
            EXPECT_EQ(doc.GetCurrentSheet(), nullptr);
            EXPECT_EQ(doc.minX, 1.0);
        }
    }
}

} // namespace

namespace {

TEST(PlotDoc, BuildTimesEverySheetAndReportsEachNewOne)
{
    CNcProgramList programs;
    programs.SetMainText(CString("/nonexistent/build.cnc"), "G00 X1\nG04 P500\nM50\nG00 X2\nG04 P250\nM50\nM30\n");
    const tarnex::nc::test::GlobalInterpreterConfig global;
    CPlotDoc doc;
    int steps = 0;
    EXPECT_EQ(doc.Build(programs, [&] { ++steps; }), kEndOfProgram);
    EXPECT_EQ(steps, 2);
    ASSERT_EQ(doc.sheets.size(), 3u);
    EXPECT_TRUE(doc.sheets[0]->moves.empty()) << "a build makes no move blocks";
    EXPECT_NEAR(doc.sheets[0]->Time(RunTimeCategory::Dwell), 0.5, 1e-9);
    EXPECT_NEAR(doc.sheets[1]->Time(RunTimeCategory::Dwell), 0.25, 1e-9);
    EXPECT_FALSE(doc.sheets[2]->hasMoves);
}

} // namespace

namespace {

// G31 stops at 0.9 of its X travel in the plot, even where macro 9725 would make it 0.47.
TEST(PlotParser, SkipMovesStopAtNineTenths)
{
    PlotFixture f;
    ASSERT_EQ(f.Run("G31 X10 F100\nG00 Y1\nM30\n%\nO9725\nM99\n"), kEndOfProgram);
    const auto& moves = f.doc.sheets[0]->moves;
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back()->x1, 9, 1e-6);
    EXPECT_NEAR(moves.back()->y1, 1, 1e-6);
}

} // namespace

namespace {

// The older controls' own codes: G107 homes, G113 sets the RV-10's pierce dwell, G109 sends the
// next subprogram call through macro 9900 with its repositioning words, and the rapids are
// planned at 1.2 g.
TEST(PlotParserOlderControls, HomeDwellRepositionAndRapidAcceleration)
{
    PlotFixture home(2);
    ASSERT_EQ(home.Run("G20 G90\nG00 X5 Y5\nG107\nG91 G00 X1\nM30\n"), kEndOfProgram);
    const auto& moves = home.doc.sheets[0]->moves;
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_FLOAT_EQ(moves[1]->x1, 0);
    EXPECT_FLOAT_EQ(moves[1]->y1, 0);
    EXPECT_FLOAT_EQ(moves[2]->x1, 1);
    EXPECT_FLOAT_EQ(moves[2]->y1, 0);
    EXPECT_DOUBLE_EQ(home.parser.Planner().dynamics.maxAccel, 1.2 * 32.2 * 12);

    PlotFixture rv10(1);
    ASSERT_EQ(rv10.Run("G113 A1.5 B0.5\nM30\n"), kEndOfProgram);
    EXPECT_FLOAT_EQ(rv10.parser.State().process.Get().pierceTime, 2.0f);
    PlotFixture rv30(2);
    EXPECT_EQ(rv30.Run("G113 A1.5 B0.5\nM30\n"), kInvalidGCode);

    PlotFixture full(5);
    full.config.RapidAccel = 0.8f;
    ASSERT_EQ(full.Run("M30\n"), kEndOfProgram);
    EXPECT_DOUBLE_EQ(full.parser.Planner().dynamics.maxAccel, static_cast<double>(0.8f) * 32.2 * 12);

    PlotFixture repositioned(2);
    repositioned.config.MacroExecutor = 1;
    ASSERT_EQ(repositioned.Run("G109 A1 X5\nM98 P3\nM30\n:9900\n#100=#19\n#101=#1\n#102=#24\n#103=#2\nM99\n"),
              kEndOfProgram);
    int error = 0;
    const double expected[] = {3, 1, 5, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(repositioned.parser.GetVariable(100 + i, error, false), expected[i]) << 100 + i;
}

// G89 X on an older control takes a set of the configuration's parameter table as the process.
TEST(PlotParserOlderControls, ParameterSetsAsProcesses)
{
    PlotFixture f(2);
    f.config.MacroExecutor = 1;
    f.config.ParmTable.loaded = 1;
    auto& plain = f.config.ParmTable.values[3];
    plain[10] = 250;  // pierce dwell 2.5 s
    plain[7] = 1500;  // cut power, also #501
    plain[1] = 50;    // #148 = 5 inches
    plain[28] = 4015; // pierce duty 40, cut duty 15
    plain[30] = 200;  // laser modes: pierce on, cut off
    plain[5] = 120;   // kerf 0.012
    auto& stepped = f.config.ParmTable.values[4];
    // A negative value 34 takes the dwell from 35 and 34, and on this RV-30 also 36 to 39:
    // 300 / 100 - (-100) / 100 + 4 x 10 / 100 = 4.4 s.
    stepped[34] = -100;
    stepped[35] = 300;
    for (int i = 36; i <= 39; ++i)
        stepped[static_cast<size_t>(i)] = 10;
    ASSERT_EQ(f.Run("G20\nG89 X3\nM30\n"), kEndOfProgram);
    const CNcProcessParams& p = f.parser.State().process.Get();
    EXPECT_FLOAT_EQ(p.pierceTime, 2.5f);
    EXPECT_EQ(p.cutPower, 1500);
    EXPECT_EQ(p.pierceDuty, 40);
    EXPECT_EQ(p.cutDuty, 15);
    EXPECT_EQ(p.pierceSuperpulse, 1);
    EXPECT_EQ(p.cutSuperpulse, 0);
    EXPECT_FLOAT_EQ(p.kerfWidth, 0.012f);
    int error = 0;
    EXPECT_EQ(f.parser.GetVariable(501, error, false), 1500);
    EXPECT_DOUBLE_EQ(f.parser.GetVariable(148, error, false), 5);
    ASSERT_EQ(f.Run("G89 X4\nM30\n"), kEndOfProgram);
    EXPECT_FLOAT_EQ(f.parser.State().process.Get().pierceTime, 4.4f);

    struct Case {
        const char* program;
        int macroExecutor, loaded, status;
    } cases[] = {{"G89 X3\nM30\n", 0, 1, kG89CallError},
                 {"G89 X0\nM30\n", 1, 1, kG89CallError},
                 {"G89 X101\nM30\n", 1, 1, kG89CallError},
                 {"G89 X3\nM30\n", 1, 0, CParmTableFile::kStatusCorrupt}};
    for (const Case& c : cases) {
        PlotFixture e(2);
        e.config.MacroExecutor = c.macroExecutor;
        e.config.ParmTable.loaded = c.loaded;
        EXPECT_EQ(e.Run(c.program), c.status) << c.program;
    }

    // The look-ahead of G08 P1 (a number on these controls) takes 0.05 s off every pierce.
    double pierce[2] = {};
    for (int lookAhead : {0, 1}) {
        PlotFixture g(2);
        g.config.MacroExecutor = 1;
        g.config.ParmTable = f.config.ParmTable;
        ASSERT_EQ(g.Run(std::string(lookAhead ? "G08 P1\n" : "") + "G89 X3\nG84\nM30\n"), kEndOfProgram);
        pierce[lookAhead] = g.doc.sheets[0]->Time(RunTimeCategory::Pierce);
    }
    EXPECT_GT(pierce[0], 2.5);
    EXPECT_NEAR(pierce[0] - pierce[1], 0.05, 1e-9);
}

} // namespace

namespace {

// A process as a library would give it, without a library on disk.
class ProcessPlotParser : public CPlotParser {
public:
    int SelectProcess() override
    {
        State().process.Edit() = process;
        SetProcessSelected(true);
        return kOk;
    }
    CNcProcessParams process{TheConfig()};
};

struct ProcessPlot {
    explicit ProcessPlot(int machineType)
    {
        config.MachineType = machineType;
        parser.SetConfig(&config);
        parser.process = CNcProcessParams(config);
    }
    double Time(RunTimeCategory c, const std::string& text = "G20 G90\nG89\nG84\nM30\n")
    {
        programs.SetMainText(CString("/nonexistent/main.cnc"), text);
        EXPECT_EQ(parser.RunProgram(programs, doc, true, {}, true), kEndOfProgram);
        return doc.sheets[0]->Time(c);
    }
    CConfigData config;
    CNcProgramList programs;
    ProcessPlotParser parser;
    CPlotDoc doc;
};

// The precision pierce adds its two ramp times and its stand-off travel at 0.2 in/s:
// 0.3 + 0.2 + |0.3 - 0.1| / 0.2 = 1.5 s over the plain pierce of the same dwell.
TEST(PlotPierceTimes, PrecisionPierceAndBeamSizeChanges)
{
    double pierce[2] = {};
    for (int precision : {0, 1}) {
        ProcessPlot f(5);
        f.parser.process.pierceTime = 1.0f;
        f.parser.process.pierceType = precision ? 5 : 1;
        f.parser.process.pierceFinalDwellTime = 0.3f;
        f.parser.process.pierceBeamOffTime = 0.2f;
        f.parser.process.pierceStandOff = 0.3f;
        f.parser.process.pierceStandOffTo = 0.1f;
        f.parser.process.cutStandOff = 0.3f;
        pierce[precision] = f.Time(RunTimeCategory::Pierce);
    }
    EXPECT_NEAR(pierce[1] - pierce[0], 1.5, 1e-6);

    // A fiber control changes its beam size only with the beam-size head: the pierce's size
    // differs from none counted yet and the cut's from the pierce's, two changes of 0.4 s.
    for (int head : {0, 1}) {
        ProcessPlot f(12);
        f.config.Raruze = head;
        f.config.BeamSizeChangeTime = 400;
        f.parser.process.pierceTime = 1.0f;
        f.parser.process.pierceBeamProfile = 3;
        f.parser.process.cutBeamProfile = 5;
        EXPECT_NEAR(f.Time(RunTimeCategory::BeamSize), head ? 0.8 : 0.0, 1e-9) << head;
    }
}

// A V.E. label that asks for a pierce takes the material's pierce time as the block's time.
TEST(PlotPierceTimes, VeLabelsTakeTheMaterialsPierceTime)
{
    ProcessPlot f(15);
    auto entry = std::make_unique<CRVIParameters>();
    entry->name = u"MS";
    entry->thickness = 0.25;
    entry->speedS = 40;
    entry->pierceTimeMs = 1500;
    f.config.RVIParameters.AddTail(std::move(entry));
    const char* program = "V.E.MATERIAL = \"MS\"\nV.E.THICKNESS = 0.250\nL \"L4\"\nG1X1F40\nL \"ZHSOFF\"\nM30\n";
    EXPECT_NEAR(f.Time(RunTimeCategory::Pierce, program), 1.5, 1e-9);
    EXPECT_NEAR(f.doc.sheets[0]->totalTime - f.doc.sheets[0]->Time(RunTimeCategory::Normal), 1.5, 1e-9);
}

} // namespace

namespace {

// A line that fails stops the run, but the moves read before it, which the control makes first,
// are plotted to their ends, whichever lines the look-ahead had read with them: the plot's
// last move ends where the program had got to.
TEST(PlotStop, EveryMoveBeforeTheErrorIsPlotted)
{
    struct Case {
        const char* program;
        int status;
        std::vector<std::pair<float, float>> ends;
    };
    const Case cases[] = {
        {"G20 G90\nG00 X1 Y1\nG00 X2 Y2\nG01 X3 Y3 F100\nG77\nM30\n", 7040, {{1, 1}, {2, 2}, {3, 3}}},
        {"G20 G90\nG01 X1 Y0 F100\nG01 X2 Y0\nG01 X3 Y1\nG74 X1\nM30\n", 7040, {{1, 0}, {2, 0}, {3, 1}}},
        // Moves blended into one another, then a word the control refuses.
        {"G20 G90\nG00 X1 Y1\nG01 X2 Y1 F100\nX2 Y2\nX3 Y2\nG01 X4 Y2 Q\nM30\n", -1, {{1, 1}, {2, 1}, {2, 2}, {3, 2}}},
        // An arc before the error.
        {"G20 G90\nG00 X1 Y0\nG01 X2 Y0 F100\nG03 X3 Y1 I0 J1\nG77\nM30\n", 7040, {{1, 0}, {2, 0}, {3, 1}}},
    };
    for (const Case& c : cases) {
        PlotFixture f;
        const int status = f.Run(c.program);
        EXPECT_NE(status, kEndOfProgram) << c.program;
        if (c.status > 0) {
            EXPECT_EQ(status, c.status) << c.program;
        }
        ASSERT_FALSE(f.doc.sheets.empty()) << c.program;
        std::vector<std::pair<float, float>> ends;
        for (const auto& m : f.doc.sheets[0]->moves)
            ends.emplace_back(m->x1, m->y1);
        EXPECT_EQ(ends, c.ends) << c.program;
    }
}

} // namespace
