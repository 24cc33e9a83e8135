/*
 * Runs short NC programs through a parser and checks the status each ends with and the process
 * values it leaves behind. A G89 block selects the process, from its own words or from a library
 * file, and the G84, G85, G102 and G103 blocks after it depend on that selection. The table tests
 * take a new parser per row, while the others can run several programs on one parser and read its
 * state after each run.
 */
#include "RecordingParser.h"
#include "process/library/ProcPrmData.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace tarnex::nc;
using tarnex::test::RecordingParser;
using tarnex::test::TempFolder;

TEST(CncProcessCodes, Statuses)
{
    struct Case {
        const char* text;
        int status;
    };
    // Without a G89, G102 and G103 each report a status of their own, while G84 and G85 share one.
    // The fifth row puts G84, G85 and G102 after a G89 and reaches M30. Step counts of 6 and -1
    // end in 7069, and a pierce time of 0 ends in 7068 although the count of 2 is acceptable.
    const Case cases[] = {
        {"G84", kPierceBeforeG89},
        {"G85", kPierceBeforeG89},
        {"G102 D1", kG102BeforeG89},
        {"G103 Q1", kG103BeforeG89},
        {"G89 D1 Q1000 T1000\nG84\nG85\nG102 D0.5\nM30", kEndOfProgram},
        {"G89 D1\nG103 Q6", 7069},
        {"G89 D1\nG103 Q-1", 7069},
        {"G89 D0\nG103 Q2", 7068},
        {"G89 C7", 7059},
        {"G89 J8 C9\nM30", kEndOfProgram},
        {"G89 H7", 7053},
        {"G89 M= HB\nM30", kEndOfProgram},
        {"G89 P", kG89CallError},
        {"G89 X3", 8000},
        {"G89 P/nonexistent/steel.lib", 8000},
        // A failing G89 leaves no process selected.
        {"G89 C7\nG84", 7059},
    };
    for (const Case& c : cases) {
        // A new parser per row keeps a process selected by one row from satisfying the G84 of
        // another.
        RecordingParser p;
        EXPECT_EQ(p.Run(c.text), c.status) << c.text;
    }
}

// A library that does not load is named in the message, found or not.
TEST(CncProcessCodes, ALibraryThatDoesNotLoadIsNamed)
{
    TempFolder dir("tarnex-g89-named");
    const std::string damaged = (dir.path() / "damaged.lib").string();
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before a parser opens it.
    std::ofstream(damaged) << "no library";
    struct Case {
        std::string text, named;
    };
    const Case cases[] = {
        {"G89 X3", "3.lib"},
        {"G89 P/nonexistent/steel.lib", "/nonexistent/steel.lib"},
        {"G89 P" + damaged, damaged},
    };
    for (const Case& c : cases) {
        RecordingParser p;
        ASSERT_EQ(p.Run(c.text), 8000) << c.text;
        EXPECT_EQ(p.GetStatusText(8000).ToUtf8(), "Error loading process parameters from file " + c.named) << c.text;
    }
}

TEST(CncProcessCodes, WordsSetTheProcessValues)
{
    RecordingParser p;
    // R and S each pack a frequency and a duty: 2050 gives 2000 and 50, 3010 gives 3000 and 10.
    // The port words 12 and 13 come out as 2 and 3, and the pressure 55.4 is stored as 55.
    ASSERT_EQ(p.Run("G89 R2050 S3010 K0.01 B12 A13 E40 I55.4 D1.5 Q800 T900\nM30"), kEndOfProgram);
    const CNcProcessParams& v = p.State().process.Get();
    EXPECT_EQ(v.pierceFrequency, 2000);
    EXPECT_EQ(v.pierceDuty, 50);
    EXPECT_EQ(v.cutFrequency, 3000);
    EXPECT_EQ(v.cutDuty, 10);
    EXPECT_FLOAT_EQ(v.kerfWidth, 0.01f);
    EXPECT_EQ(v.pierceGasPort, 2);
    EXPECT_EQ(v.cutGasPort, 3);
    EXPECT_EQ(v.pierceGasPressure, 40);
    EXPECT_EQ(v.cutGasPressure, 55);
    EXPECT_FLOAT_EQ(v.pierceTime, 1.5f);
    EXPECT_EQ(v.piercePower, 800);
    EXPECT_EQ(v.cutPower, 900);
    EXPECT_NEAR(p.GetKerfValue(), 0.01, 1e-7);
    EXPECT_TRUE(p.IsProcessSelected());

    // Continuous wave: duty 100 and the default frequency, whatever R says.
    ASSERT_EQ(p.Run("G89 H= R2050 M? S3010\nM30"), kEndOfProgram);
    EXPECT_EQ(p.State().process.Get().pierceDuty, 100);
    // The expected default comes from parameters freshly built on the same configuration, so the
    // check follows a change of that default.
    EXPECT_EQ(p.State().process.Get().pierceFrequency, CNcProcessParams(p.config).pierceFrequency);
    EXPECT_EQ(p.State().process.Get().cutSuperpulse, 1);
    EXPECT_EQ(p.State().process.Get().cutDuty, 10);

    // Metric pressures are kilopascals.
    ASSERT_EQ(p.Run("G21\nG89 E275.68\nM30"), kEndOfProgram);
    // 275.68 / 6.892 = 40.
    EXPECT_EQ(p.State().process.Get().pierceGasPressure, 40);
}

TEST(CncProcessCodes, RampedPierceSteps)
{
    RecordingParser p;
    // The times add up to the new pierce time, 0.5 + 0.25 + 0.25 + 0.2 = 1.2, which replaces the 2
    // from D2. Only two powers are given, so the third step repeats the 60 of the second.
    ASSERT_EQ(p.Run("G89 D2 Q1000\nG103 Q3 A0.5 B0.25 C0.25 S50 T60 F0.2\nM30"), kEndOfProgram);
    const CNcProcessParams& v = p.State().process.Get();
    EXPECT_EQ(v.stepCount, 3);
    EXPECT_EQ(v.stepStartPower, 100);
    EXPECT_FLOAT_EQ(v.stepTimes[0], 0.5f);
    EXPECT_FLOAT_EQ(v.stepTimes[1], 0.25f);
    EXPECT_EQ(v.stepPowers[0], 50);
    EXPECT_EQ(v.stepPowers[1], 60);
    EXPECT_EQ(v.stepPowers[2], 60);
    EXPECT_FLOAT_EQ(v.pierceTime, 1.2f);
    EXPECT_EQ(v.steppedPierce, 1);
    // A later step without its letter has no time, which the range check refuses.
    EXPECT_EQ(p.Run("G89 D2 Q1000\nG103 Q2 A0.5\nM30"), 7070);
    // The first step without its letter takes the pierce dwell.
    ASSERT_EQ(p.Run("G89 D2 Q1000\nG103 Q1 R80\nM30"), kEndOfProgram);
    EXPECT_FLOAT_EQ(p.State().process.Get().stepTimes[0], 2.0f);
    EXPECT_EQ(p.State().process.Get().stepPowers[0], 80);
    EXPECT_FLOAT_EQ(p.State().process.Get().pierceTime, 2.0f);
}

TEST(CncProcessCodes, LibrariesByNumberAndByPath)
{
    TempFolder dir("nc-lib");
    RecordingParser p;
    CProcPrmData record(p.config);
    record.cutFeedrate = 120;
    record.KerfWidth = 0.008f;
    CString error;
    ASSERT_TRUE(record.SaveFile(CString((dir / "3.lib").string()), error)) << error.ToUtf8();
    ASSERT_TRUE(record.SaveFile(CString((dir / "Steel.lib").string()), error)) << error.ToUtf8();
    p.SetLibraryFolder(CString(dir.path().string()));
    ASSERT_EQ(p.Run("G89 X3\nG84\nM30"), kEndOfProgram);
    EXPECT_EQ(p.GetLibraryFileName(), CString((dir / "3.lib").string()));
    EXPECT_NEAR(p.GetKerfValue(), 0.008, 1e-7);
    int err = 0;
    // Reading back the saved feed rate of 120 shows that the contents of the record arrived, not
    // just its file name.
    EXPECT_EQ(p.GetVariable(148, err, false), 120);
    // A name from the program matches the file without regard to case.
    ASSERT_EQ(p.Run("G89 Psteel.lib\nM30"), kEndOfProgram);
    EXPECT_EQ(p.GetLibraryFileName(), CString((dir / "Steel.lib").string()));
    // A rooted name is used as it stands.
    p.SetLibraryFolder(u"/nonexistent");
    const std::string rooted = "G89 P" + (dir / "Steel.lib").string() + "\nM30";
    ASSERT_EQ(p.Run(rooted), kEndOfProgram);
    EXPECT_EQ(p.GetLibraryFileName(), CString((dir / "Steel.lib").string()));
}

} // namespace
