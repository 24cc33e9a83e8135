/*
 * Runs short NC programs through a RecordingParser and compares the final status and the recorded
 * moves with what is expected. Most cases are rows of a table: RunTable gives each row its own
 * parser, runs the text and turns the moves into one string to compare. The other tests drive a
 * parser directly, to look at its feedrate, its events, its block limit or the sections it split
 * the text into. Moves are recorded in inches and in machine position, with offsets, rotation and
 * scaling already applied.
 */
#include "RecordingParser.h"
#include "process/records/RVIParameters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WriteFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace tarnex::nc;
using tarnex::test::RecordingParser;
using tarnex::test::TempFolder;

// Residue below 5e-13 prints as 0, since a rotation by 90 degrees can leave something like 6e-17
// or a negative zero where the table says 0. Larger remains are kept, such as the 1.85641e-08 in
// one of the arc rows.
std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 5e-13 ? 0.0 : v);
    return buf;
}

// The moves as text: L(x,y) for a line, CW(x,y c cx,cy r radius) or CCW(...) for an arc.
std::string Moves(const RecordingParser& p)
{
    std::string out;
    for (const auto& m : p.moves) {
        if (!out.empty())
            out += ' ';
        if (m.arc)
            out += std::string(m.clockwise ? "CW(" : "CCW(") + Num(m.x) + "," + Num(m.y) + " c" + Num(m.cx) + "," +
                   Num(m.cy) + " r" + Num(m.radius) + ")";
        else
            out += "L(" + Num(m.x) + "," + Num(m.y) + ")";
    }
    return out;
}

// One table row. The moves must match in full, so in a row that ends in an error they also state
// what was drawn before it, and an empty string means that nothing was.
struct Program {
    const char* what;
    const char* text;
    int status;
    const char* moves;
};

// A new parser for each row keeps variables and modal codes from reaching the next one. The checks
// do not stop the loop, so one failing row does not hide the others. The default folder is meant
// not to exist; tables that call subprogram files pass a real one.
void RunTable(const Program* begin, const Program* end, const std::string& folder = "/nonexistent")
{
    for (const Program* c = begin; c != end; ++c) {
        RecordingParser p;
        EXPECT_EQ(p.Run(c->text, folder), c->status) << c->what;
        EXPECT_EQ(Moves(p), c->moves) << c->what;
    }
}

TEST(CncParserMotion, LinesArcsUnitsAndModes)
{
    // Some rows traced: G92 X0 at machine 5 makes X1 mean 6. G68 by 90 degrees sends X1 to (0,1),
    // and after G69 X1 leaves Y where it was, giving (1,1). G51 scales in thousandths, so P2000
    // doubles, while I-1000 mirrors X and so turns G02 counter-clockwise. #2502 is the X offset of
    // G55, 10 + 1 = 11. G31 stops one inch short, at 9 instead of 10.
    const Program cases[] = {
        {"half circle by R", "G02 X1 Y0 R0.5 F10\nM30", kEndOfProgram, "CW(1,0 c0.5,0 r0.5)"},
        {"chord longer than the diameter", "G02 X1 Y0 R0.4 F10\nM30", kEndOfProgram, "CW(1,0 c0.4,1.85641e-08 r0.4)"},
        {"short arc by R", "G03 X1 Y1 R1 F10\nM30", kEndOfProgram, "CCW(1,1 c0,1 r1)"},
        {"arc by I and J, incremental centre", "G00 X1\nG03 X-1 Y0 I-1 J0 F10\nM30", kEndOfProgram,
         "L(1,0) CCW(-1,0 c0,0 r1)"},
        {"no R, I or J", "G02 X1 Y0 F10", kNoArcCentre, ""},
        {"feed move without a feedrate", "G01 X1", kNoFeedrate, ""},
        {"rapid without a feedrate", "G00 X1\nM30", kEndOfProgram, "L(1,0)"},
        {"modal motion and incremental", "G01 F100 X1 Y1\nG91 X1\nY-2\nG90 X0\nM30", kEndOfProgram,
         "L(1,1) L(2,1) L(2,-1) L(0,-1)"},
        {"metric", "G21\nG00 X25.4 Y50.8\nM30", kEndOfProgram, "L(1,2)"},
        {"G53 in incremental mode moves nothing", "G91 G53 X1\nM30", kEndOfProgram, ""},
        {"G53 in absolute mode", "G00 X3\nG53 X1 Y1\nX1\nM30", kEndOfProgram, "L(3,0) L(1,1) L(1,1)"},
        {"G92 sets the program position", "G00 X5\nG92 X0\nX1\nM30", kEndOfProgram, "L(5,0) L(6,0)"},
        {"G52 local offset", "G52 X2 Y1\nG00 X1\nG52\nX1\nM30", kEndOfProgram, "L(3,0) L(1,0)"},
        {"G68 rotation", "G68 X0 Y0 R90\nG01 F100 X1\nG69\nX1\nM30", kEndOfProgram, "L(0,1) L(1,1)"},
        {"G51 P2000 doubles", "G51 P2000 X0 Y0\nG00 X1 Y1\nM30", kEndOfProgram, "L(2,2)"},
        {"G51 I0 is ignored", "G51 I0 X0 Y0\nG00 X1 Y1\nM30", kEndOfProgram, "L(1,1)"},
        {"mirrored G02 turns counter-clockwise", "G51 I-1000 J1000\nG02 X1 Y0 R0.5 F10\nM30", kEndOfProgram,
         "CCW(-1,0 c-0.5,0 r0.5)"},
        {"G55 work offset", "#2502=10\nG55 G00 X1\nG54 X1\nM30", kEndOfProgram, "L(11,0) L(1,0)"},
        {"G31 shortens the move", "G31 G01 F10 X10\nM30", kEndOfProgram, "L(9,0)"},
        {"G31 with compensation", "G41\nG31 G01 F10 X10", kG31WithCompensation, ""},
        {"a value that is not finite",
         "G00 X[99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999*99999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999]",
         kFloatingPoint, ""},
        {"an empty program ends at once", "", kEndOfProgram, ""},
        {"newlines only", "\n\n\n", kEndOfProgram, ""},
    };
    RunTable(std::begin(cases), std::end(cases));
}

TEST(CncParserMotion, MachinePositionOfAMetricProgramIsInInches)
{
    RecordingParser p;
    ASSERT_EQ(p.Run("G21\nG00 X25.4\nM30"), kEndOfProgram);
    ASSERT_EQ(p.moves.size(), 1u);
    // Not exactly 1: the parser's millimetre factor differs slightly from 1 / 25.4, and the
    // tolerance of 1e-9 is tight enough to hold it to that factor.
    EXPECT_NEAR(p.moves[0].x, 1.000000015, 1e-9);
    EXPECT_EQ(p.GetFeedrate(), 0);
    // The feedrate is converted too: 2540 mm/min is 100 in/min. The first program gave no F, hence
    // the 0 above.
    ASSERT_EQ(p.Run("G21 F2540\nM30"), kEndOfProgram);
    EXPECT_EQ(p.State().feedrate, 100);
}

// Many rows say only X1 and give no feedrate, so they rely on the parser starting in rapid motion.
// Where a row steps with G91, the number of moves is the number of passes through the loop.
TEST(CncParserFlow, IfWhileAndGoto)
{
    // Some rows traced: an ELSE IF opens an IF of its own, so it needs a second ENDIF. In the IF
    // GOTO loop #1 goes 1, 2, 3 and the jump is no longer taken, hence X3. The backwards GOTO
    // leaves when #1 reaches 2, after two moves. END must carry the number of the innermost open
    // DO. A skipped WHILE also skips the pair inside it, so neither X9 nor X8 moves. GOTO 5 finds
    // N5 behind a block-delete slash and runs that line.
    const Program cases[] = {
        {"block IF true", "#1=1\nIF [#1 EQ 1]\nTHEN X1\nELSE X2\nENDIF\nX3\nM30", kEndOfProgram, "L(1,0) L(3,0)"},
        {"block IF false", "#1=0\nIF [#1 EQ 1]\nTHEN X1\nELSE X2\nENDIF\nX3\nM30", kEndOfProgram, "L(2,0) L(3,0)"},
        {"ELSE IF nested", "IF [0]\nTHEN X1\nELSE IF [1]\nTHEN X5\nELSE X6\nENDIF\nENDIF\nX3\nM30", kEndOfProgram,
         "L(5,0) L(3,0)"},
        {"skipped nested IF", "IF [1]\nTHEN X1\nELSE IF [1]\nTHEN X5\nENDIF\nENDIF\nX3\nM30", kEndOfProgram,
         "L(1,0) L(3,0)"},
        {"THEN assignment", "IF [1]\nTHEN #2=4\nENDIF\nX#2\nM30", kEndOfProgram, "L(4,0)"},
        {"THEN GOTO leaves the IF", "IF [1]\nTHEN GOTO 9\nENDIF\nX1\nN9 X2\nM30", kEndOfProgram, "L(2,0)"},
        {"IF GOTO loop", "N1 #1=#1+1\nIF [#1 LT 3] GOTO 1\nX#1\nM30", kEndOfProgram, "L(3,0)"},
        {"GOTO backwards", "#1=0\nN5 G91 X1\n#1=#1+1\nIF [#1 GE 2] GOTO 7\nGOTO 5\nN7 M30", kEndOfProgram,
         "L(1,0) L(2,0)"},
        {"plain block inside a block IF", "IF [1]\nG01 X1\nENDIF", kIfThen, ""},
        {"ENDIF without IF", "ENDIF\nM30", kIfThen, ""},
        {"THEN without IF", "THEN X1\nM30", kIfThen, ""},
        {"five IF levels", "IF [1]\nTHEN IF [1]\nTHEN IF [1]\nTHEN IF [1]\nTHEN IF [1]\nM30", kIfNesting, ""},
        {"WHILE counts its passes", "#1=0\nWHILE [#1 LT 3] DO 1\nG91 X1\n#1=#1+1\nEND 1\nM30", kEndOfProgram,
         "L(1,0) L(2,0) L(3,0)"},
        {"false WHILE skips a nested pair", "#1=5\nWHILE [#1 LT 3] DO 1\nWHILE [1] DO 2\nX9\nEND 2\nX8\nEND 1\nX1\nM30",
         kEndOfProgram, "L(1,0)"},
        {"nested WHILE loops",
         "#1=0\nWHILE [#1 LT 2] DO 1\n#2=0\nWHILE [#2 LT 2] DO 2\nG91 X1\n#2=#2+1\nEND 2\n#1=#1+1\nEND 1\nM30",
         kEndOfProgram, "L(1,0) L(2,0) L(3,0) L(4,0)"},
        {"END without WHILE", "END 1\nM30", kWhileExit, ""},
        {"END of another loop", "WHILE [1] DO 1\nEND 2", kWhileExit, ""},
        {"six nested WHILE loops",
         "WHILE [1] DO 1\nWHILE [1] DO 2\nWHILE [1] DO 3\nWHILE [1] DO 1\nWHILE [1] DO 2\nWHILE [1] DO 3",
         kWhileNesting, ""},
        {"GOTO to nowhere", "GOTO 5\nM30", kSequenceNotFound, ""},
        {"GOTO finds the block-delete line", "GOTO 5\nX1\n/N5 X2\nM30", kEndOfProgram, "L(2,0)"},
        {"assignment error", "#1=[1/0]\nM30", kDivideByZero, ""},
        {"M99 in the main program ends it", "X1\nM99\nX2\nM30", kEndOfProgram, "L(1,0)"},
        {"M99 P jumps in the main program", "N10 X1\nM99 P50\nX2\nN50 X3\nM30", kEndOfProgram, "L(1,0) L(3,0)"},
        {"the end of the text ends the main program", "X1", kEndOfProgram, "L(1,0)"},
        {"an unknown M code", "M77", kInvalidMCode, ""},
    };
    RunTable(std::begin(cases), std::end(cases));
}

// The same division by zero ends the run with kDivideByZero in the table above; on this machine
// type the run goes on to X1.
TEST(CncParserFlow, AssignmentErrorsAreIgnoredOnMachineType14)
{
    RecordingParser p;
    p.config.MachineType = 14;
    EXPECT_EQ(p.Run("#1=[1/0]\nX1\nM30"), kEndOfProgram);
    EXPECT_EQ(Moves(p), "L(1,0)");
}

// The label picks a speed from the entry that fits the material and thickness: L4 takes speedS, L3
// speedM, L2 speedL and L7 the marking speed.
TEST(CncParserFlow, VeLabelsTakeTheFeedrateOfTheMaterial)
{
    RecordingParser p;
    auto entry = std::make_unique<CRVIParameters>();
    entry->name = u"MS";
    entry->thickness = 0.25;
    entry->speedS = 40;
    entry->speedM = 30;
    entry->speedL = 20;
    entry->markSpeed = 70;
    entry->pierceTimeMs = 1500;
    // The list takes over the entry, so it has to be filled in before this line.
    p.config.RVIParameters.AddTail(std::move(entry));
    p.SetVeDialect(true);
    struct Case {
        const char* label;
        int feedrate;
        double veValue;
    };
    // The programs ask for 0.252 and still match the entry of 0.25, so small differences in
    // thickness are tolerated. L7 marks and has no pierce time, hence 0 instead of 1500. The third
    // label is written with a slash and without a space.
    const Case cases[] = {{"L L4", 40, 1500}, {"L L3", 30, 1500}, {"/LL2", 20, 1500}, {"L L7", 70, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(p.Run(std::string("V.E. MATERIAL = \"MS\"\nV.E. THICKNESS = 0.252\n") + c.label), kEndOfProgram);
        EXPECT_EQ(p.State().feedrate, c.feedrate) << c.label;
        EXPECT_EQ(p.State().veValue, c.veValue) << c.label;
        EXPECT_TRUE(p.State().pierceRequest) << c.label;
    }
    // Another thickness has no entry: 100 in/min.
    ASSERT_EQ(p.Run("V.E. MATERIAL = MS\nV.E. THICKNESS = 0.3\nL L3\nL ZHSOFF"), kEndOfProgram);
    EXPECT_EQ(p.State().feedrate, 100);
    // L ZHSOFF is the last label of this run and leaves no pierce request, unlike the labels
    // above.
    EXPECT_FALSE(p.State().pierceRequest);
}

// One program for each way to loop: GOTO, WHILE, M99 with P in the main program, and a WHILE whose
// body makes no move.
TEST(CncParserFlow, ProgramsThatNeverEndStopAtTheBlockLimit)
{
    for (const char* text : {"N1 GOTO 1", "WHILE [1] DO 1\nG91 X1\nEND 1", "N1 X1\nM99 P1",
                             "WHILE [1] DO 1\nIF [0]\nTHEN X1\nENDIF\nEND 1"}) {
        RecordingParser p;
        p.SetBlockLimit(1000);
        EXPECT_EQ(p.Run(text), kBlockLimit) << text;
        // The block that goes over the limit is counted before the run stops, hence 1000 + 1.
        EXPECT_EQ(p.GetLinesExecuted(), 1001) << text;
        EXPECT_EQ(p.GetStatusText(kBlockLimit), CString(u"The program did not end within 1000 blocks."));
    }
    RecordingParser p;
    EXPECT_EQ(p.GetStatusText(kEndOfProgram), CString(u"End of program reached."));
}

// The block names G04 before G01, yet the line is recorded first, then the dwell, then the M code:
// the order is the parser's and not that of the text.
TEST(CncParserFlow, TheEventsOfABlockComeInTheirFixedOrder)
{
    RecordingParser p;
    p.knownM = true;
    EXPECT_EQ(p.Run("G04 P10 G01 X1 F5 M7 DPRNT[A#1]\nM30"), kEndOfProgram);
    EXPECT_EQ(p.Events(), "L G4 M7 M30");
    EXPECT_EQ(p.GetDprntCount(), 1);
    // The queue holds the DPRNT argument with its brackets and unevaluated, so A#1 keeps its
    // variable number.
    EXPECT_EQ(p.GetDprntQueue()[0].text, "[A#1]");
}

TEST(CncParserCalls, SubprogramsAndMacros)
{
    // Subprograms are files named by their number, and the macros behind custom codes lie in the
    // macro folder. File 1 calls itself, to run into the nesting limit, and file 5 has no M99, to
    // end without a return.
    TempFolder dir("nc-calls");
    tarnex::test::WriteFile(dir / "100", "X1\nY1\nM99\n");
    tarnex::test::WriteFile(dir / "1", "M98 P1\nM99\n");
    tarnex::test::WriteFile(dir / "5", "X1\n");
    tarnex::test::WriteFile(dir / "9", "X[#1+#2]\nM99\n");
    tarnex::test::WriteFile(dir / "8", "G91\nX#1\nM99\n");
    tarnex::test::WriteFile(dir / "macro" / "9010", "X#24 Y#25\nM99\n");
    tarnex::test::WriteFile(dir / "macro" / "9020", "M71\nX#13\nM99\n");
    // Some rows traced: a repeat starts at the second line, so file 100 with L3 runs X1 once and
    // Y1 three times. G65 A1 B2 sets the macro's own #1 and #2, giving X3, and back in the main
    // program #1 is still 7. G73 passes X and Y as #24 and #25. M98 P100 goes to the O0100 section
    // of the main text, hence X4, although a file 100 exists as well.
    const Program cases[] = {
        {"M98 with repeats", "M98 P100 L3\nM30", kEndOfProgram, "L(1,0) L(1,1) L(1,1) L(1,1)"},
        {"eleven nested calls", "M98 P1\nM30", kSubroutineNesting, ""},
        {"no return", "M98 P5\nM30", kNoReturn, "L(1,0)"},
        {"missing subprogram", "M98 P404\nM30", kSubroutineNotFound, ""},
        {"no name", "M98\nM30", kNoProgramName, ""},
        {"macro with arguments and its own locals", "#1=7\nG65 P9 A1 B2\nX#1\nM30", kEndOfProgram, "L(3,0) L(7,0)"},
        // Repeated as M98 repeats, the later passes from the second line, its arguments kept.
        {"G65 with repeats", "G65 P8 A1 L3\nM30", kEndOfProgram, "L(1,0) L(2,0) L(3,0)"},
        {"custom G code calls its macro", "G73 X2.5 Y1\nM30", kEndOfProgram, "L(2.5,1)"},
        {"unlisted custom G code", "G74 X1", kInvalidGCode, ""},
        {"custom M code, not again inside its macro", "M71\nM30", kInvalidMCode, ""},
        {"subprogram after the end of the main program", "O1000\nM98 P100\nM30\nO0100\nX4\nM99\n", kEndOfProgram,
         "L(4,0)"},
        {"two subprograms in the main file", "M98 P2\nM98 P3\nM30\nO2\nX2\nM99\nO3\nX3\nM99", kEndOfProgram,
         "L(2,0) L(3,0)"},
    };
    RunTable(std::begin(cases), std::end(cases), dir.path().string());

    // M71 calls macro 9020, which starts with M71 itself. Calling the macro again there would
    // never end, so the inner one is passed on as a plain M code, which this parser refuses
    // because knownM is not set.
    RecordingParser p;
    EXPECT_EQ(p.Run("M71\nM30", dir.path().string()), kInvalidMCode);
    // The macro ran: its M71 is an ordinary M code inside it.
    EXPECT_EQ(p.Events(), "M71");
}

// Cuts the program after every possible number of characters, from none to all. Many cuts are
// bound to fail, so the only demand is that the run returns and that its status has a text.
TEST(CncParserDamagedInput, EveryTruncationOfAProgramEndsWithAStatusThatHasAText)
{
    std::ifstream in(std::string(TARNEX_TEST_DATA) + "/../../fuzz/nc/nc-corpus/macro.cnc", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this a file that could not be opened would give an empty text, and the loop would
    // pass having tried nothing.
    ASSERT_GT(text.size(), 100u);
    RecordingParser p;
    p.knownM = true;
    // A cut may leave a loop without its way out; the limit keeps such a run short.
    p.SetBlockLimit(5000);
    for (size_t n = 0; n <= text.size(); ++n) {
        const int status = p.Run(text.substr(0, n));
        EXPECT_FALSE(p.GetStatusText(status).IsEmpty()) << n << ": " << status;
    }
}

// An O line starts a new section and counts as one of its lines, so both have three. Names keep
// their leading zeros: the section is "0100", even though M98 P100 finds it.
TEST(CncParserCalls, SectionsLeaveTheMainProgram)
{
    RecordingParser p;
    ASSERT_EQ(p.Run("O1000\nX1\nM30\nO0100\nX4\nM99\n"), kEndOfProgram);
    ASSERT_EQ(p.programs.GetCount(), 2);
    EXPECT_EQ(p.programs.GetName(0), CString(u"1000"));
    EXPECT_EQ(p.programs.GetLineCount(0), 3);
    EXPECT_EQ(p.programs.GetName(1), CString(u"0100"));
    EXPECT_EQ(p.programs.GetLineCount(1), 3);
}

} // namespace
