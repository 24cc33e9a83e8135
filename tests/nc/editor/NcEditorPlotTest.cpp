#include "nc/editor/NcEditorPlot.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "tests/nc/interpreter/plot/GlobalInterpreterConfig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/WriteFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace tarnex::nc;

TEST(NcEditorPlot, ANeverSavedProgramAsksFirst)
{
    const tarnex::nc::test::GlobalInterpreterConfig global;
    tarnex::test::TempFolder dir("nc-editor-plot");
    tarnex::test::WriteFile(dir / "job.cnc", "G20 G90\nG00 X1 Y1\nM50\nG00 X2 Y2\nM30\n");
    const CString saved(dir.path().string() + "/job.cnc");
    EXPECT_TRUE(CNcEditorPlot::NeedsSave(u"", false));
    EXPECT_TRUE(CNcEditorPlot::NeedsSave(saved, true));
    EXPECT_FALSE(CNcEditorPlot::NeedsSave(saved, false));
    EXPECT_TRUE(CNcEditorPlot::NeedsSave(CString(dir.path().string() + "/gone.cnc"), false));

    std::unique_ptr<CPlotDoc> plot;
    CNcPlotError error;
    int saves = 0;
    tarnex::uitest::CScriptedInteraction cancel;
    cancel.AnswerYesNo(false);
    EXPECT_EQ(CNcEditorPlot::Plot(
                  u"", true, cancel, [&] { return ++saves, saved; }, plot, error),
              223);
    ASSERT_EQ(cancel.Questions().size(), 1u);
    EXPECT_EQ(cancel.Questions()[0].Find(u"Program needs to be saved"), 0);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(plot);

    tarnex::uitest::CScriptedInteraction ok;
    ok.AnswerYesNo(true);
    EXPECT_EQ(CNcEditorPlot::Plot(
                  u"", true, ok, [&] { return ++saves, saved; }, plot, error),
              kEndOfProgram);
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->sheets.size(), 2u);
    EXPECT_EQ(plot->currentSheet, 1);
}

// An error in a called program points at that program's file and the line of the failing block;
// the moves read before it are plotted, and the plot says where it stopped.
TEST(NcEditorPlot, AnErrorInASubprogramNamesItsFileAndLine)
{
    const tarnex::nc::test::GlobalInterpreterConfig global;
    tarnex::test::TempFolder dir("nc-editor-error");
    tarnex::test::WriteFile(dir / "100", "G01 X1 Y0 F100\nG01 X2 Y0\nG74 X1\nM99\n");
    tarnex::test::WriteFile(dir / "job.cnc", "G20 G90\nM98 P100\nM30\n");
    std::unique_ptr<CPlotDoc> plot;
    CNcPlotError error;
    const int status = CNcEditorPlot::Run(CString(dir.path().string() + "/job.cnc"), plot, error);
    EXPECT_NE(status, kEndOfProgram);
    EXPECT_EQ(error.Path, CString(dir.path().string() + "/100"));
    EXPECT_EQ(error.Line, 2);
    EXPECT_FALSE(error.Message.IsEmpty());
    ASSERT_TRUE(plot);
    ASSERT_EQ(plot->sheets.size(), 1u);
    EXPECT_FALSE(plot->sheets[0]->moves.empty());
    EXPECT_EQ(plot->stop.sheet, 1);
    EXPECT_DOUBLE_EQ(plot->stop.x, 2);
    EXPECT_EQ(plot->StopText(), error.Message + u" Line 3 of 100: G74 X1");
}

// The plot's stop names the code it refused and the line, and marks where the program had got to,
// the end of the last move plotted; a program that stops before its first move leaves no plot.
TEST(NcEditorPlot, AnUnknownGCodeIsNamed)
{
    const tarnex::nc::test::GlobalInterpreterConfig global;
    tarnex::test::TempFolder dir("nc-editor-g-code");
    struct Case {
        const char* program;
        bool plotted;
        const char* where;
        const char* message;
    };
    const Case cases[] = {
        {"G20 G90\nG00 X1 Y1\nG00 X2 Y2\nG01 X3 Y3 F100\nG77\nM30\n", true, "Line 5 of job.cnc: G77",
         "Invalid G code G77."},
        {"G20 G90\nG12 X1\nM30\n", false, "Line 2 of job.cnc: G12 X1", "Invalid G code G12."},
    };
    for (const Case& c : cases) {
        tarnex::test::WriteFile(dir / "job.cnc", c.program);
        std::unique_ptr<CPlotDoc> plot;
        CNcPlotError error;
        EXPECT_EQ(CNcEditorPlot::Run(CString(dir.path().string() + "/job.cnc"), plot, error), 7040) << c.program;
        EXPECT_EQ(plot != nullptr, c.plotted) << c.program;
        EXPECT_EQ(error.Message, CString(c.message));
        EXPECT_EQ(error.Where, CString(c.where));
        if (plot) {
            EXPECT_EQ(plot->StopText(), error.Message + u" " + error.Where);
            EXPECT_DOUBLE_EQ(plot->stop.x, 3);
            EXPECT_DOUBLE_EQ(plot->stop.y, 3);
            ASSERT_FALSE(plot->sheets[0]->moves.empty());
            EXPECT_FLOAT_EQ(plot->sheets[0]->moves.back()->x1, 3);
            EXPECT_FLOAT_EQ(plot->sheets[0]->moves.back()->y1, 3);
        }
    }
}

// A program from another shop selects libraries this configuration has not: the plot goes on with
// the process in force, draws every move and names the libraries it could not read, once each.
TEST(NcEditorPlot, ALibraryThatCannotBeReadIsNamedAndThePlotGoesOn)
{
    const tarnex::nc::test::GlobalInterpreterConfig global;
    tarnex::test::TempFolder dir("nc-editor-library");
    tarnex::test::WriteFile(dir / "job.cnc", "G20 G90\nG89 P MS-3\nG00 X1 Y1\nG84\nG01 X2 Y1 F100\nM35\n"
                                             "G89 P MS-3\nG00 X3 Y3\nG89 P WELD-1\nG84\nG01 X4 Y3\nM35\nM30\n");
    std::unique_ptr<CPlotDoc> plot;
    CNcPlotError error;
    ASSERT_EQ(CNcEditorPlot::Run(CString(dir.path().string() + "/job.cnc"), plot, error), kEndOfProgram);
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->stop.status, 0);
    EXPECT_EQ(plot->sheets[0]->moves.size(), 4u);
    ASSERT_EQ(plot->missingLibraries.size(), 2u) << plot->MissingLibrariesText().ToUtf8();
    const CString text = plot->MissingLibrariesText();
    EXPECT_GE(text.Find(u"MS-3, WELD-1"), 0) << text.ToUtf8();
}

// The plot window shows each sheet's distances, times and pierces as the writer's run times (which
// the reports and the command line take) have them, also when it draws the program without its
// cutter compensation: the kerf's offset path is shorter inside an arc and longer outside, so the
// window's own reading of the program without it gave other times. The window's plot, which takes
// them after its first paint, has them once it has taken them.
TEST(NcEditorPlot, TheFiguresAreThoseOfTheRunTimes)
{
    tarnex::test::TempFolder dir("nc-editor-figures");
    tarnex::test::WriteFile(dir / "job.cnc", "G20 G90\nG89 D1 Q1000 T1000 K0.02\nG00 X0 Y0\nG41\nG84\n"
                                             "G01 X2 Y0 F100\nG03 X2 Y2 I0 J1\nG40\nM35\nG00 X5 Y5\nM50\n"
                                             "G00 X1 Y1\nG42\nG84\nG01 X3 Y1 F100\nG02 X3 Y4 I0 J1.5\nG40\nM35\n"
                                             "G00 X6 Y6\nM30\n");
    const CString path(dir.path().string() + "/job.cnc");
    for (const int ignoreCompensation : {0, 1})
        for (const bool later : {false, true}) {
            SCOPED_TRACE(later ? "figures later" : "figures at once");
            tarnex::nc::test::GlobalInterpreterConfig global;
            global.config.MachineType = 12;
            global.config.PlotIgnoresCutterComp = ignoreCompensation;
            CNcProgramList programs;
            ASSERT_EQ(programs.LoadMain(path), kOk);
            CPlotDoc timed;
            ASSERT_EQ(timed.Build(programs), kEndOfProgram);
            std::unique_ptr<CPlotDoc> plot;
            CNcPlotError error;
            ASSERT_EQ(CNcEditorPlot::Run(path, plot, error, {}, later), kEndOfProgram) << error.Message.ToUtf8();
            ASSERT_TRUE(plot);
            // Only a plot drawn without the compensation needs the second run.
            EXPECT_EQ(plot->FiguresPending(), later && ignoreCompensation == 1);
            if (plot->FiguresPending()) {
                // Not the figures yet: those of the moves drawn without the kerf.
                EXPECT_NE(plot->sheets[0]->totalTime, timed.sheets[0]->totalTime);
                plot->TakePendingFigures();
                EXPECT_FALSE(plot->FiguresPending());
            }
            ASSERT_EQ(plot->sheets.size(), 2u) << ignoreCompensation;
            ASSERT_GE(timed.sheets.size(), 2u);
            for (size_t k = 0; k < 2; ++k) {
                const CSheetData& shown = *plot->sheets[k];
                const CSheetData& run = *timed.sheets[k];
                EXPECT_DOUBLE_EQ(shown.rapidDistance, run.rapidDistance) << ignoreCompensation << " sheet " << k;
                EXPECT_DOUBLE_EQ(shown.contourDistance, run.contourDistance) << ignoreCompensation << " sheet " << k;
                EXPECT_DOUBLE_EQ(shown.totalTime, run.totalTime) << ignoreCompensation << " sheet " << k;
                EXPECT_EQ(shown.times, run.times) << ignoreCompensation << " sheet " << k;
                EXPECT_EQ(shown.pierces, run.pierces) << ignoreCompensation << " sheet " << k;
            }
        }
}

// A long plot asks now and then whether to go on; No stops it with 223 and leaves no plot.
TEST(NcEditorPlot, ALongPlotCanBeStopped)
{
    const tarnex::nc::test::GlobalInterpreterConfig global;
    tarnex::test::TempFolder dir("nc-editor-plot-stop");
    std::string program = "G20 G90\n";
    for (int i = 0; i < 10000; ++i)
        program += i % 2 ? "G00 X1 Y1\n" : "G00 X2 Y2\n";
    tarnex::test::WriteFile(dir / "long.cnc", program + "M30\n");
    const CString path(dir.path().string() + "/long.cnc");
    for (const bool goOn : {true, false}) {
        std::unique_ptr<CPlotDoc> plot;
        CNcPlotError error;
        int asked = 0;
        const int status = CNcEditorPlot::Run(path, plot, error, [&](int) { return ++asked, goOn; });
        EXPECT_EQ(status, goOn ? kEndOfProgram : kPlotStopped);
        EXPECT_EQ(plot != nullptr, goOn);
        EXPECT_EQ(asked, goOn ? 2 : 1);
    }
}

} // namespace
