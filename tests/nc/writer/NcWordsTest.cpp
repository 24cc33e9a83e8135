/*
 * Checks the NC writer's output in small pieces, without running a nest. Most tests go through
 * WordsTest: Start builds a writer for one machine type, calls on Words() add to its text, and
 * Text() ends the open line and returns everything for an exact comparison. The others call static
 * or free functions, or just the constructor.
 */
#include "NcWriterFixture.h"

#include "platform/FileIO.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace {

struct WordsTest : ::testing::Test {
    CConfigData config;
    CLaserReg settings;
    tarnex::nc::CNcWriterServices services;
    std::unique_ptr<CCncWriter> writer;

    // Can be called again within a test: the new writer starts with empty text. SetDefaults runs
    // first because it would otherwise undo the machine type and units, while settings keeps its
    // values between calls.
    void Start(int machineType, int inch = 1)
    {
        config.SetDefaults();
        config.MachineType = machineType;
        config.PostInch = inch;
        config.Settings = &settings;
        services.Config = &config;
        services.Settings = &settings;
        writer = std::make_unique<CCncWriter>(services);
        writer->BeginTextOutput();
    }
    std::string Text()
    {
        writer->Words().FlushLine();
        return writer->CurrentText();
    }
};

TEST_F(WordsTest, LinesEndWithCrLfInWindows1252)
{
    Start(5);
    // The true argument ends the line after the text; without it the next words continue on the
    // same line.
    writer->Words().AppendText(u"G90G0X1Y2", true);
    writer->Words().AppendText(CString(u"( Café )"), true);
    writer->Words().FlushLine(); // an empty line writes nothing
    EXPECT_EQ(Text(), "G90G0X1Y2\r\n( Caf\xe9 )\r\n");
}

TEST_F(WordsTest, CommentsUseBracketsAndPlainLettersAndStopAtTheLineLimit)
{
    Start(5);
    // An inner parenthesis would close the comment early, so it becomes a bracket.
    writer->Words().WriteComment(u"Part (A) é");
    EXPECT_EQ(Text(), "( Part [A] _ )\r\n");

    Start(1); // older controls write capitals
    writer->Words().WriteComment(u"Sheet one");
    EXPECT_EQ(Text(), "( SHEET ONE )\r\n");

    Start(5);
    // The line stops at 220 characters before its CR LF: 200 + 2 + 16 + 2. The comment loses 24
    // letters but keeps its closing parenthesis.
    writer->Words().AppendText(CString(std::u16string(200, u'X')));
    writer->Words().WriteComment(CString(std::u16string(40, u'c')));
    EXPECT_EQ(Text(), std::string(200, 'X') + "( " + std::string(16, 'c') + " )\r\n");
}

TEST_F(WordsTest, LongLinesOfVerbatimTextAreWrittenWhole)
{
    Start(5);
    const std::u16string init(400, u'#');
    settings.NcInitString1 = CString(init);
    writer->Words().AppendText(settings.NcInitString1, true);
    EXPECT_EQ(Text(), std::string(400, '#') + "\r\n");
}

TEST_F(WordsTest, MovesLeaveOutWhatDidNotChange)
{
    Start(5);
    writer->Words().WriteMove(0, 1.5, 2);
    writer->Words().FlushLine();
    writer->Words().WriteMove(1, 1.5, 3.25);
    writer->Words().FlushLine();
    writer->Words().WriteMove(1, 1.5004, 3.2504); // within 0.0005: nothing
    writer->Words().FlushLine();
    // X stays at 1.5 and is left out, as is a zero I. J is the centre relative to the start, 4.25
    // - 3.25 = 1.
    writer->Words().WriteArc(3, 1.5, 5.25, 1.5, 4.25);
    writer->Words().FlushLine();
    writer->Words().WriteIncremental();
    // In incremental mode X is the distance 2.5 - 1.5 = 1. G1 is written again because the arc's
    // G3 came between.
    writer->Words().WriteMove(1, 2.5, 5.25);
    EXPECT_EQ(Text(), "G0X1.5Y2\r\nG1Y3.25\r\nG3Y5.25J1\r\nG91G1X1\r\n");
}

TEST_F(WordsTest, MetricOutputMultipliesLengths)
{
    Start(5, 0);
    writer->Words().WriteMove(0, 1, 0.5);
    writer->Words().WriteUnits();
    EXPECT_EQ(Text(), "G0X25.4Y12.7G21\r\n");
}

TEST_F(WordsTest, OlderControlsPrefixMachineRapids)
{
    Start(2);
    writer->Words().WriteMove(53, 3, 4);
    writer->Words().WriteProgramNumber(12, true);
    EXPECT_EQ(Text(), "G0G53X3Y4:0012\r\n");
}

TEST(ElementFeed, FollowsTheProcessFeed)
{
    // A negative value is a percentage of the process feed: -50 of 201 gives 100.5, rounded to
    // 101. At -120 the process feed is used instead. A positive value above the process feed, such
    // as 250, is held to 201 unless keep is set.
    struct Case {
        int value;
        bool keep;
        int mode, feed;
        double factor;
    } cases[] = {
        {-50, false, 1, 101, 0.5},        {250, false, 0, 201, 1},         {150, false, 2, 150, 1},
        {kProcessFeed, false, 0, 201, 1}, {-120, false, 0, 201, 1},        {9999, false, 0, 201, 1},
        {250, true, 2, 250, 1},           {kProcessFeed, true, 1, 201, 1}, {-1, false, 1, 2, 0.01},
    };
    for (const Case& c : cases) {
        // No row expects these starting values, so a result left unwritten fails.
        int feed = -1;
        double factor = 0;
        EXPECT_EQ(tarnex::nc::CNcWords::ElementFeed(c.value, 201, c.keep, feed, factor), c.mode) << c.value;
        EXPECT_EQ(feed, c.feed) << c.value;
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.value;
    }
}

TEST_F(WordsTest, SubprogramCallsAndEnds)
{
    Start(5);
    writer->Words().WriteSubprogramCall(100, 3, u"Sheets 1 - 3");
    // A single run leaves out L, and an empty text leaves out the comment.
    writer->Words().WriteSubprogramCall(1000, 1, {});
    writer->Words().WriteSubprogramEnd(u"PART END");
    writer->Words().WriteSubprogramEnd({});
    EXPECT_EQ(Text(), "M98 P100 L3( Sheets 1 - 3 )\r\nM98 P1000\r\nM99( PART END )\r\nM99\r\n");
}

TEST(SheetProgramNames, SplitTheFileNameOnly)
{
    // The range ends at sheet + repeats - 1, so sheet 3 with 4 repeats gives 03-06. A dot in a
    // folder name must not be taken for the extension.
    struct Case {
        const char16_t* path;
        int sheet, repeats;
        const char16_t* name;
        const char16_t* task;
    } cases[] = {
        {u"/nc/JOB1.cnc", 3, 4, u"/nc/JOB1_s03-06.cnc", u"/nc/JOB1.task"},
        {u"/nc/JOB1.cnc", 1, 1, u"/nc/JOB1_s01.cnc", u"/nc/JOB1.task"},
        {u"/nc/v1.2/JOB1", 2, 1, u"/nc/v1.2/JOB1_s02", u"/nc/v1.2/JOB1.task"},
        {u"C:\\NC.d\\JOB", 12, 3, u"C:\\NC.d\\JOB_s12-14", u"C:\\NC.d\\JOB.task"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnex::nc::MakeSheetProgramName(c.path, c.sheet, c.repeats), CString(c.name));
        EXPECT_EQ(tarnex::nc::TaskListPath(c.path), CString(c.task));
    }
}

TEST(RunTimeComment, ReplacesThePlaceholderAtAnyWidthAndCase)
{
    tarnex::test::TempFolder folder;
    const std::string path = (folder / "a.cnc").string();
    EXPECT_EQ(CCncWriter::FormatRunTime(0), CString(u"Est. Run Time =   0m. 00s."));
    EXPECT_EQ(CCncWriter::FormatRunTime(125.6), CString(u"Est. Run Time =   2m. 06s."));
    ASSERT_TRUE(tarnex::AtomicSaveFile(path, "%\r\n( EST. RUN TIME =   0M. 00S. )\r\nG90\r\n"));
    // 60005 seconds need four minute digits, one more than the placeholder holds, so the text
    // after it has to move along intact.
    EXPECT_TRUE(CCncWriter::WriteRunTimeComment(60000 + 5, CString(path)));
    std::string bytes;
    ASSERT_EQ(tarnex::ReadFileBytes(path, bytes), tarnex::ReadResult::ok);
    EXPECT_EQ(bytes, "%\r\n( Est. Run Time = 1000m. 05s. )\r\nG90\r\n");
    EXPECT_FALSE(CCncWriter::WriteRunTimeComment(3, CString(path))); // no placeholder left
    EXPECT_FALSE(CCncWriter::WriteRunTimeComment(3, CString((folder / "none.cnc").string())));
}

// A writer works for the configuration its services carry: without one it refuses to start
// instead of writing for another.
TEST(CncWriterServices, AWriterWithoutAConfigurationRefusesToStart)
{
    CLaserReg settings;
    tarnex::nc::CNcWriterServices services;
    services.Settings = &settings;
    // The braces matter: with parentheses the statement would declare a variable named services.
    EXPECT_THROW(CCncWriter{services}, std::invalid_argument);
}

} // namespace
