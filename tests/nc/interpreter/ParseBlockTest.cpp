/*
 * Feeds single program lines to a CParseBlock and checks what a parse leaves behind: its status,
 * the words and modal groups, the statement kind with its target, and the texts cut out of the
 * line. The accessors answer for the line parsed last, so a check has to follow its own ParseLine
 * call before the next one. Variables, lenient syntax, the V.E. dialect and programNames stay on
 * the parser between calls. The status and kind tables therefore build a new Parser per row, while
 * tests about carried state keep one. The helper tests call the modal group, sequence number,
 * assignment and condition functions directly.
 */
#include "config/ConfigData.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/ParseBlock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>

namespace {

using namespace tarnex::nc;

class Parser : public CParseBlock {
public:
    Parser()
    {
        // The members are already constructed when this body runs, so the base class is handed a
        // finished config, not raw storage.
        SetConfig(&config);
        ResetLocalFrames();
    }
    // Answers from a public field so that a test can change how P is read between two lines: as a
    // name when true, as a number when false.
    bool IsProgramNameWord() override { return programNames; }
    CConfigData config;
    bool programNames = true;
};

struct StatusCase {
    const char* line;
    int status;
};

TEST(ParseBlockParseLine, Statuses)
{
    // Several rows sit on either side of a limit: N999999 passes and N1000000 does not, and DO
    // takes neither 0 nor 4. G[99999999999] checks that a value too large for an int still ends as
    // an invalid G code. An opened expression that never closes gives kBrace, while a bracket
    // standing where a word should start gives kSyntax.
    const StatusCase cases[] = {
        {"G01 X1 Y2", kOk},
        {"G1.5", kSyntax},
        {"N999999 G00", kOk},
        {"N1000000 G00", kLineNumbering},
        {"N-1", kLineNumbering},
        {"N#1", kLineNumbering},
        {"(comment", kCommentSyntax},
        {"X1 )", kCommentSyntax},
        {"G300", kInvalidGCode},
        {"G-1", kInvalidGCode},
        {"G[1/0]", kDivideByZero},
        {"G[99999999999]", kInvalidGCode},
        {"X[1+", kBrace},
        {"X[1+2", kBrace},
        {"X[1+2(", kBrace},
        {"X[2*]", kMath},
        {"#1=1 #2=2", kOk},
        {"G01 #1=2", kAssignment},
        {"IF #1 GT 2 GOTO 100", kIfThen},
        {"IF [#1 GT 2] THEN G01 X1", kIfThen},
        {"IF [#1 GT 2 GOTO 5", kBrace},
        {"WHILE [#1 LT 5] DO 4", kWhileSyntax},
        {"WHILE [#1 LT 5] DO 0", kWhileSyntax},
        {"WHILE #1 LT 5 DO 1", kWhileSyntax},
        {"END 4", kWhileSyntax},
        {"G01 END 1", kWhileSyntax},
        {"GOTO", kIllegalGoto},
        {"G01 GOTO 5", kIllegalGoto},
        {"THEN WHILE", kIfThen},
        {"X1 ,R-0.1", kDataRange},
        {"X1 ,Q1", kSyntax},
        {"FOO1", kSyntax},
        {"X1 [", kSyntax},
        {"X1 DO", kSyntax},
        {"X", kSyntax},
        {"M98 P[1", kBrace},
        {"% rest ignored ((", kOk},
        {"X1 ' rest ignored ((", kOk},
        {"POPEN", kOk},
        {"PCLOS", kOk},
        {"X1 ;comment", kSyntax},
    };
    for (const StatusCase& c : cases) {
        // A new parser for each row keeps the assignments made by one line, such as #1=1, out of
        // the next.
        Parser p;
        EXPECT_EQ(p.ParseLine(c.line), c.status) << c.line;
    }
}

// A word's number is the double nearest its decimal text, short or long, as the C library reads it.
TEST(ParseBlockParseLine, NumbersAreTheNearestDoubles)
{
    Parser p;
    // The constant seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 random(20261219u);
    // These are the forms random digits would rarely or never hit. 9007199254740993 is 2^53 + 1,
    // exactly halfway between two doubles, and the long 1.000... text lies just under the midpoint
    // between 1 and the next double, so dropping or misrounding late digits shows up here.
    const char* fixed[] = {"0",
                           "0.",
                           ".5",
                           "007.25",
                           "123456789012345",
                           "1234567890123456",
                           "0.000000000000001",
                           "9007199254740993",
                           "1.00000000000000011102230246251565",
                           "2.5e3"};
    // The first ten rounds take the fixed texts and the rest are random; the 10 here and in the
    // test below must match the length of the array.
    for (int i = 0; i < 100000 + 10; ++i) {
        std::string number;
        if (i < 10) {
            number = fixed[i];
        } else {
            const int digits = 1 + static_cast<int>(random() % 18);
            // The point may fall before any digit or past the last one. With 3 digits, 0 gives a
            // form like .123, and 3 is never reached by the loop, which leaves a whole number.
            const int point = static_cast<int>(random() % (digits + 1));
            for (int d = 0; d < digits; ++d) {
                if (d == point)
                    number += '.';
                number += static_cast<char>('0' + random() % 10);
            }
        }
        const std::string line = "X-" + number;
        ASSERT_EQ(p.ParseLine(line.c_str()), kOk) << line;
        // The number stops at an exponent's letter, which is a word of its own.
        const std::string mantissa = number.substr(0, number.find('e'));
        // The comparison is exact, so an error in the last bit fails. For 2.5e3 the expected X is
        // -2.5, and a zero passes with either sign because -0.0 equals 0.0.
        EXPECT_EQ(p.Value('X'), -std::strtod(mantissa.c_str(), nullptr)) << line;
    }
}

TEST(ParseBlockParseLine, LenientSyntaxAcceptsUnknownWordsAndEmptyNumbers)
{
    Parser p;
    p.SetLenientSyntax(true);
    for (const char* line : {"G1.5", "FOO1", "X", "X1 ["}) {
        EXPECT_EQ(p.ParseLine(line), kOk) << line;
    }
    // Parsed again because the loop ended on another line, and Group answers for the latest one.
    ASSERT_EQ(p.ParseLine("G1.5"), kOk);
    EXPECT_EQ(p.Group(1), 1);
    // An unknown word or an out-of-range G code is passed over; the words around it stay.
    ASSERT_EQ(p.ParseLine("G21 FOO1 X2 G300 Y3 .5 $ Z4 G1.5 F6"), kOk);
    // G21 is kept although unknown words follow it, and the later G1.5 counts as G1 in group 1.
    EXPECT_EQ(p.Group(6), 21);
    EXPECT_EQ(p.Group(1), 1);
    for (const auto& [letter, value] : {std::pair{'X', 2.0}, {'Y', 3.0}, {'Z', 4.0}, {'F', 6.0}}) {
        EXPECT_TRUE(p.Has(letter)) << letter;
        EXPECT_EQ(p.Value(letter), value) << letter;
    }
    // A ";" starts a comment to the end of the line: its words are neither words nor keywords.
    for (const char* line : {"M02 ;End of program", "G1 X2 ; move up to 7000", ";svg#svg95 > defs", "X2;WHILE"}) {
        ASSERT_EQ(p.ParseLine(line), kOk) << line;
        EXPECT_FALSE(p.Has('Y')) << line;
    }
    // The parser still holds the last line of the loop, X2;WHILE: the word before the semicolon
    // counts and the keyword after it does not.
    EXPECT_EQ(p.Value('X'), 2.0);
    // The switch works on a parser already in use: the kinds of words passed over above are errors
    // again from the next line on.
    p.SetLenientSyntax(false);
    EXPECT_EQ(p.ParseLine("G300 X1"), kInvalidGCode);
    EXPECT_EQ(p.ParseLine("FOO1 X1"), kSyntax);
}

TEST(ParseBlockParseLine, WordsGroupsAndTexts)
{
    Parser p;
    ASSERT_EQ(p.ParseLine("/N10 G01 G00 X-1.5 Y+2. F100 (first)(PART: C:\\jobs\\bracket) M3"), kOk);
    EXPECT_TRUE(p.BlockDelete());
    EXPECT_EQ(p.SequenceNumber(), 10);
    // G01 and G00 belong to the same group, so the later one on the line wins; a group the line
    // does not name reads -1.
    EXPECT_EQ(p.Group(1), 0);
    EXPECT_EQ(p.Group(7), -1);
    EXPECT_EQ(p.Value('X'), -1.5);
    EXPECT_EQ(p.Value('Y'), 2.0);
    EXPECT_TRUE(p.Has('M'));
    EXPECT_FALSE(p.Has('Z'));
    EXPECT_EQ(p.Kind(), CParseBlock::kStmtBlock);
    // Both comments are joined without a separator and without their parentheses. The part name is
    // then the piece after the last backslash of the path.
    EXPECT_EQ(p.Comment(), "firstPART: C:\\jobs\\bracket");
    EXPECT_TRUE(p.HasPartName());
    EXPECT_EQ(p.PartName(), CString(u"bracket"));

    ASSERT_EQ(p.ParseLine("(PART END)"), kOk);
    EXPECT_TRUE(p.PartEnd());
    EXPECT_EQ(p.Kind(), CParseBlock::kStmtNone);

    ASSERT_EQ(p.ParseLine("O0100 (sub)"), kOk);
    // The program name is kept as text, so the leading zero survives.
    EXPECT_EQ(p.ProgramName(), "0100");
    ASSERT_EQ(p.ParseLine(":9010"), kOk);
    EXPECT_EQ(p.ProgramName(), "9010");

    ASSERT_EQ(p.ParseLine("G01 X1 ,R0.25"), kOk);
    EXPECT_EQ(p.CornerRadius(), 0.25);
}

TEST(ParseBlockParseLine, PWordsAsNames)
{
    Parser p;
    // After G65 the name 9800 ends before the X, leaving X and Y as words of their own. 9010 below
    // keeps the letters that follow, so that line has no X word.
    ASSERT_EQ(p.ParseLine("G65 P9800X1.Y2."), kOk);
    EXPECT_EQ(p.PText(), "9800");
    EXPECT_EQ(p.Value('X'), 1.0);
    EXPECT_EQ(p.Value('Y'), 2.0);
    ASSERT_EQ(p.ParseLine("G65 P9010X1."), kOk);
    EXPECT_EQ(p.PText(), "9010X1.");
    EXPECT_FALSE(p.Has('X'));
    // Without G65 before it, P reads its whole name.
    ASSERT_EQ(p.ParseLine("M98 P9800X1."), kOk);
    EXPECT_EQ(p.PText(), "9800X1.");
    // A bracketed P is an expression even where names are allowed: 100 + 1 gives the number 101
    // and the name stays empty.
    ASSERT_EQ(p.ParseLine("M98 P[100+1] L2"), kOk);
    EXPECT_TRUE(p.PText().empty());
    EXPECT_EQ(p.Value('P'), 101);
    EXPECT_EQ(p.Value('L'), 2);
    ASSERT_EQ(p.ParseLine("G04 P1500"), kOk);
    EXPECT_EQ(p.PNumber(), 1500);
    p.programNames = false;
    ASSERT_EQ(p.ParseLine("G04 P1.5"), kOk);
    EXPECT_TRUE(p.PText().empty());
    EXPECT_EQ(p.Value('P'), 1.5);
    // A control that reads P as a number still takes a library name after G89, and only there.
    ASSERT_EQ(p.ParseLine("G89 P MS-3"), kOk);
    EXPECT_EQ(p.PText(), "MS-3");
    ASSERT_EQ(p.ParseLine("G89 P12"), kOk);
    EXPECT_TRUE(p.PText().empty());
    EXPECT_EQ(p.Value('P'), 12);
    // The G89 of the earlier lines does not carry over; without one on this line the letters after
    // P are an error.
    EXPECT_EQ(p.ParseLine("M98 P MS-3"), kSyntax);
}

TEST(ParseBlockParseLine, ExpressionsInWords)
{
    Parser p;
    double v = 0;
    // Evaluate also carries out assignments, which is how the variables used below get their
    // values.
    p.Evaluate("#1=2", v);
    p.Evaluate("#2=3", v);
    p.Evaluate("#3=4", v);
    // The minus sign applies to the whole operand: X is -4 and Y is -(2 + 3). The G code is 2 / 2
    // + 0.9 = 1.9.
    ASSERT_EQ(p.ParseLine("X-#3 Y-[#1+#2] G[#1/2+0.9]"), kOk);
    EXPECT_EQ(p.Value('X'), -4);
    EXPECT_EQ(p.Value('Y'), -5);
    // An expression's G code is truncated toward zero.
    EXPECT_EQ(p.Group(1), 1);
}

// The target is the line number of a GOTO or the loop number of a WHILE or END. It is -1 for
// statements without one, and 0 for a WHILE without DO and for ENDWHILE.
struct KindCase {
    const char* line;
    CParseBlock::StatementKind kind;
    int target;
};

TEST(ParseBlockParseLine, StatementKinds)
{
    const KindCase cases[] = {
        {"IF [#1 GT 2] GOTO 100", CParseBlock::kStmtIfGoto, 100},
        {"IF [#1 GT 2]", CParseBlock::kStmtBlockIf, -1},
        {"GOTO 7", CParseBlock::kStmtGoto, 7},
        {"GOTO [3+4]", CParseBlock::kStmtGoto, 7},
        {"THEN G01 X1", CParseBlock::kStmtThenLetters, -1},
        {"THEN GOTO 5", CParseBlock::kStmtThenGoto, 5},
        {"THEN #1=5", CParseBlock::kStmtThenAssign, -1},
        {"THEN [#1=5]", CParseBlock::kStmtThenAssign, -1},
        {"THEN IF [#1 EQ 1] GOTO 9", CParseBlock::kStmtThenIfGoto, 9},
        {"THEN IF [#1 EQ 1]", CParseBlock::kStmtThenIf, -1},
        {"ELSE X1", CParseBlock::kStmtElseLetters, -1},
        {"ELSE GOTO 5", CParseBlock::kStmtElseGoto, 5},
        {"ELSE #2=1", CParseBlock::kStmtElseAssign, -1},
        {"ELSE IF [1] GOTO 3", CParseBlock::kStmtElseIfGoto, 3},
        {"ELSE IF [1]", CParseBlock::kStmtElseIf, -1},
        {"ENDIF", CParseBlock::kStmtEndIf, -1},
        {"WHILE [#1 LT 5] DO 2", CParseBlock::kStmtWhile, 2},
        {"WHILE [#1 LT 5]", CParseBlock::kStmtWhile, 0},
        {"END 2", CParseBlock::kStmtEnd, 2},
        {"ENDWHILE", CParseBlock::kStmtEnd, 0},
        {"#1=2 (set)", CParseBlock::kStmtAssign, -1},
        {"N5 (only a comment)", CParseBlock::kStmtNone, -1},
        {"DPRNT[X#5021[44]]", CParseBlock::kStmtBlock, -1},
    };
    for (const KindCase& c : cases) {
        Parser p;
        // THEN, ELSE, ENDIF and END parse without their opening statement, since each row starts
        // on a parser that has read nothing before.
        ASSERT_EQ(p.ParseLine(c.line), kOk) << c.line;
        EXPECT_EQ(p.Kind(), c.kind) << c.line;
        EXPECT_EQ(p.Target(), c.target) << c.line;
    }
}

TEST(ParseBlockParseLine, StatementTexts)
{
    Parser p;
    ASSERT_EQ(p.ParseLine("#1 = #2 + 1 (note"), kCommentSyntax);
    ASSERT_EQ(p.ParseLine("#1 = #2 + 1 (note)"), kOk);
    // The text runs up to the comment, so the blank in front of the parenthesis stays.
    EXPECT_EQ(p.StatementText(), "#1 = #2 + 1 ");
    ASSERT_EQ(p.ParseLine("if [#1 gt [2]] goto 1"), kOk);
    // The condition comes back in upper case with its outer brackets, and the nested pair does not
    // end it early.
    EXPECT_EQ(p.StatementText(), "[#1 GT [2]]");
    ASSERT_EQ(p.ParseLine("N10 WHILE [#1 LT 5] DO 1"), kOk);
    // Counted from 0 at the N, the opening bracket is character 10 of the line, sequence number
    // included.
    EXPECT_EQ(p.WhileConditionPos(), 10u);
    EXPECT_EQ(p.StatementText(), "[#1 LT 5]");
    ASSERT_EQ(p.ParseLine("DPRNT[X#5021[44]] M1"), kOk);
    EXPECT_EQ(p.DprntText(), "[X#5021[44]]");
}

TEST(ParseBlockParseLine, WhileConditionsLongerThanTheirCopyAreRefusedAtTheWhile)
{
    Parser p;
    // With its two brackets this condition is 127 characters long, the longest accepted; the next
    // line makes it 128.
    const std::string fits = "WHILE [" + std::string(125, '1') + "] DO 1";
    const std::string over = "WHILE [" + std::string(126, '1') + "] DO 1";
    EXPECT_EQ(p.ParseLine(fits.c_str()), kOk);
    EXPECT_EQ(p.ParseLine(over.c_str()), kWhileSyntax);
}

TEST(ParseBlockParseLine, VeDialect)
{
    Parser p;
    p.SetVeDialect(true);
    ASSERT_EQ(p.ParseLine("V.E. MATERIAL = \"MILD STEEL\""), kOk);
    EXPECT_TRUE(p.HasVeAssignment());
    EXPECT_EQ(p.VeName(), "MATERIAL");
    // The value loses its quotes and also the blank inside them.
    EXPECT_EQ(p.VeValue(), "MILDSTEEL");
    ASSERT_EQ(p.ParseLine("/L L2"), kOk);
    EXPECT_TRUE(p.HasLabel());
    EXPECT_EQ(p.Label(), "L2");
    ASSERT_EQ(p.ParseLine("V.E. nothing"), kOk);
    // The assignment read earlier is not kept: a V.E. line without one parses but reports none.
    EXPECT_FALSE(p.HasVeAssignment());
}

TEST(ParseBlockHelpers, ModalGroups)
{
    // Each row is a G code and its group. Codes from outside 0 to 255 give -1, which differs from
    // group 0, where G4 and G92 belong.
    const int table[][2] = {{0, 1},   {3, 1},   {4, 0},   {92, 0},  {17, 2},   {91, 3},   {125, 4}, {94, 5},
                            {21, 6},  {42, 7},  {121, 8}, {103, 9}, {53, 10},  {51, 11},  {65, 12}, {153, 13},
                            {59, 14}, {62, 15}, {68, 16}, {73, 17}, {255, 17}, {256, -1}, {-1, -1}};
    for (const auto& row : table)
        EXPECT_EQ(CParseBlock::GetModalGroup(row[0]), row[1]) << row[0];
}

TEST(ParseBlockHelpers, SequenceNumbersOfStoredLines)
{
    Parser p;
    bool blockDelete = false;
    EXPECT_EQ(p.ReadLineSequenceNumber("N20 G01", blockDelete), 20);
    EXPECT_FALSE(blockDelete);
    // Repeated slashes are skipped and set the flag. The number counts just at the start of the
    // line and up to 999999; otherwise the result is -1.
    EXPECT_EQ(p.ReadLineSequenceNumber("//N30", blockDelete), 30);
    EXPECT_TRUE(blockDelete);
    EXPECT_EQ(p.ReadLineSequenceNumber("G01 N20", blockDelete), -1);
    EXPECT_EQ(p.ReadLineSequenceNumber("N1000000", blockDelete), -1);
}

TEST(ParseBlockHelpers, AssignmentTargets)
{
    Parser p;
    double v = 0;
    p.Evaluate("#5=7", v);
    p.Evaluate("#3=2", v);
    int variable = 0;
    double old = 0;
    // The index is worked out first: #3 + 3 = 2 + 3 = 5, so the target is #5 and the old value is
    // its 7.
    ASSERT_EQ(p.ResolveAssignmentTarget("#[#3+3]=1", variable, old), kOk);
    EXPECT_EQ(variable, 5);
    EXPECT_EQ(old, 7);
    EXPECT_EQ(p.ResolveAssignmentTarget("#3", variable, old), kAssignment);
    bool t = false;
    // A condition holds by size and not by sign: 0.00009 counts as zero, while -0.0001 reaches the
    // limit and is true.
    ASSERT_EQ(p.EvaluateCondition("[0.00009]", t), kOk);
    EXPECT_FALSE(t);
    ASSERT_EQ(p.EvaluateCondition("[-0.0001]", t), kOk);
    EXPECT_TRUE(t);
    EXPECT_EQ(p.EvaluateStatement("#1=[1/0]"), kDivideByZero);
}

// A look-ahead reads a line under the journal and reads it again after the roll-back: the second
// read gives the words of the line as it then stands, whatever the first one kept.
TEST(ParseBlockParseLine, ALineReadAgainGivesItsWordsAsTheyNowStand)
{
    Parser p;
    p.StartJournal();
    char line[] = "G01X1.5Y2";
    ASSERT_EQ(p.ParseLine(line), kOk);
    // Changes the text in place, so the second read gets the same address with X7.5 in it; words
    // remembered by address alone would still say 1.5.
    line[4] = '7';
    ASSERT_EQ(p.ParseLine(line), kOk);
    EXPECT_EQ(p.Value('X'), 7.5);
    EXPECT_EQ(p.Group(1), 1);

    // Here the text stays the same and the variable changes from 1 to 4, so a remembered value of
    // X would be stale.
    const char* variable = "G01X#1";
    ASSERT_EQ(p.SetVariable(1, 1.0, false, true), CVarTrans::kSetDone);
    ASSERT_EQ(p.ParseLine(variable), kOk);
    ASSERT_EQ(p.SetVariable(1, 4.0, false, true), CVarTrans::kSetDone);
    ASSERT_EQ(p.ParseLine(variable), kOk);
    EXPECT_EQ(p.Value('X'), 4.0);

    // Another line is read between the two reads, so the comment and part name must come back and
    // the Y of that line must be gone.
    const char* comment = "G00X3(PART:BRACKET)";
    ASSERT_EQ(p.ParseLine(comment), kOk);
    ASSERT_EQ(p.ParseLine("G01Y1"), kOk);
    ASSERT_EQ(p.ParseLine(comment), kOk);
    EXPECT_TRUE(p.HasPartName());
    EXPECT_EQ(p.Comment(), "PART:BRACKET");
    EXPECT_EQ(p.Value('X'), 3.0);
    EXPECT_FALSE(p.Has('Y'));

    // The same text is read under both syntax modes: a result kept from the lenient read must not
    // hide the error in the strict one.
    const char* unknown = "G300 X2";
    p.SetLenientSyntax(true);
    ASSERT_EQ(p.ParseLine(unknown), kOk);
    p.SetLenientSyntax(false);
    EXPECT_EQ(p.ParseLine(unknown), kInvalidGCode);
    p.StopJournal();
}

} // namespace
