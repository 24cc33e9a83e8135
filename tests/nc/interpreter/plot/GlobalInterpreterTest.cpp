#include "config/ConfigData.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "part/PartServices.h"
#include "part/ops/EndOfCutServices.h"
#include "tests/nc/interpreter/plot/GlobalInterpreterConfig.h"
#include "tests/nc/interpreter/pmac/PmacMoves.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex::nc;
using tarnex::part::CMotionRecord;

// The start-up registration: the part model plans on the global interpreter's planner, over the
// configuration's dynamics; a right-angle corner at 300 in/min blends in 47 ms, as the planner's
// own tests work it out.
TEST(PmacMotionPlanner, TheGlobalInterpreterIsRegistered)
{
    tarnex::nc::test::GlobalInterpreterConfig global;
    CConfigData& config = global.config;
    config.ContourAccel = 0.5f;
    config.MaxCuttingJerk = 18000;
    tarnex::part::CPartServices services;
    RegisterGlobalMotionPlanner(services, config);
    ASSERT_NE(services.Planner, nullptr);
    EXPECT_EQ(GlobalInterpreter().Planner().dynamics.cuttingJerk, 18000);
    EXPECT_DOUBLE_EQ(GlobalInterpreter().Planner().dynamics.cuttingAccel, 0.5 * 32.2 * 12);
    CMotionRecord a, b;
    tarnex::nc::test::RightAngleCorner(a, b);
    services.Planner->BlendMoves(a, b);
    EXPECT_DOUBLE_EQ(b.BlendTimeMs, 47);
}

// Plots and timing runs go through the one global interpreter.
TEST(GlobalInterpreter, PlotDocumentsRunOnIt)
{
    const tarnex::nc::test::GlobalInterpreterConfig global;
    int seen = 0;
    GlobalInterpreter().SetMoveListener([&](const PmacMove&) { ++seen; });
    CNcProgramList programs;
    ASSERT_EQ(programs.SetMainText(CString("/nonexistent/main.cnc"), "G20 G90\nG00 X1\nG00 X2 Y1\nM30\n"), kOk);
    CPlotDoc doc;
    EXPECT_EQ(doc.Build(programs), kEndOfProgram);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(doc.Load(programs), kEndOfProgram);
    EXPECT_EQ(seen, 4);
    GlobalInterpreter().SetMoveListener(nullptr);
}

// A plot runs on the configuration the global interpreter was given, whichever configuration the
// program installed: two configurations in turn give each its own motion details.
TEST(GlobalInterpreter, PlotsReadTheConfigurationItWasGiven)
{
    const tarnex::nc::test::GlobalInterpreterConfig global;
    CConfigData detailed;
    detailed.EnhancedMoveDiagnostics = 1;
    CConfigData plain;
    plain.EnhancedMoveDiagnostics = 0;
    CConfigData& installed = TheConfig();
    const int before = installed.EnhancedMoveDiagnostics;
    for (const CConfigData* config : {&detailed, &plain}) {
        installed.EnhancedMoveDiagnostics = 1 - config->EnhancedMoveDiagnostics;
        tarnex::part::CPartServices services;
        RegisterGlobalMotionPlanner(services, *config);
        CNcProgramList programs;
        ASSERT_EQ(programs.SetMainText(CString("/nonexistent/main.cnc"), "G20 G90\nG00 X1\nG01 X2 F100\nM30\n"), kOk);
        CPlotDoc doc;
        ASSERT_EQ(doc.Load(programs), kEndOfProgram);
        const bool detailedRun = config == &detailed;
        EXPECT_EQ(doc.motionDetails, detailedRun);
        ASSERT_FALSE(doc.sheets.empty());
        ASSERT_FALSE(doc.sheets[0]->moves.empty());
        EXPECT_EQ(dynamic_cast<const CMoveBlkEx*>(doc.sheets[0]->moves[0].get()) != nullptr, detailedRun);
    }
    installed.EnhancedMoveDiagnostics = before;
}

// Without a configuration the global interpreter runs nothing: a plot fails instead of reading
// some other one.
TEST(GlobalInterpreter, APlotWithoutAConfigurationFails)
{
    GlobalInterpreter().SetConfig(nullptr);
    CNcProgramList programs;
    ASSERT_EQ(programs.SetMainText(CString("/nonexistent/main.cnc"), "G20 G90\nG00 X1\nM30\n"), kOk);
    CPlotDoc doc;
    EXPECT_NE(doc.Load(programs), kEndOfProgram);
    EXPECT_NE(doc.Build(programs), kEndOfProgram);
}

} // namespace

namespace {

// Settings with one renamed setup note; the others keep their captions.
class Settings : public tarnex::part::ISettingsAccess {
public:
    int32_t GetInt(const CString&, int32_t fallback) const override { return fallback; }
    double GetDouble(const CString&, double fallback) const override { return fallback; }
    CString GetString(const CString& name, const CString& fallback) const override
    {
        return name == CString(u"Setup Line 2") ? CString(u"Revision") : fallback;
    }
    void SetInt(const CString&, int32_t) override {}
    void SetDouble(const CString&, double) override {}
    void SetString(const CString&, const CString&) override {}
};

// A comment that begins with a setup note's caption (case aside, after one blank) gives the
// sheet that note's text, the first such comment of the sheet only.
TEST(GlobalInterpreter, SetupNotesFromCommentsByTheSettingsCaptions)
{
    Settings settings;
    tarnex::part::CPartServices services;
    services.Settings = &settings;
    tarnex::nc::test::GlobalInterpreterConfig global;
    RegisterGlobalMotionPlanner(services, global.config);
    CNcProgramList programs;
    ASSERT_EQ(programs.SetMainText(CString("/nonexistent/main.cnc"),
                                   "( PART NUMBER - DEBURR)\n(revision C)\n( Part Number - LATER)\n"
                                   "G00 X1\nM50\n(Revision E)\nG00 X2\nM30\n"),
              kOk);
    CPlotDoc doc;
    ASSERT_EQ(doc.Load(programs), kEndOfProgram);
    ASSERT_EQ(doc.sheets.size(), 2u);
    EXPECT_EQ(doc.sheets[0]->setupTexts[0], " DEBURR");
    EXPECT_EQ(doc.sheets[0]->setupTexts[1], " C");
    EXPECT_EQ(doc.sheets[1]->setupTexts[1], " E");
    EXPECT_TRUE(doc.sheets[1]->setupTexts[0].empty());
    services.Settings = nullptr;
    GlobalInterpreter().SetSetupCaptions({});
}

// Each sheet takes its size from the sheet comment written before the M50 that starts it, in
// inches whatever unit the comment names; a remnant's name or a broken size gives none.
TEST(GlobalInterpreter, SheetSizeFromTheSheetComment)
{
    tarnex::nc::test::GlobalInterpreterConfig global;
    CNcProgramList programs;
    ASSERT_EQ(programs.SetMainText(CString("/nonexistent/main.cnc"),
                                   "( Sheet name = 48.000 in. x 24.000 in. )\nM50\nG00 X1 Y1\n"
                                   "( Sheet name = 1219.20 mm. x 609.60 mm. )\nM50\nG00 X2\n"
                                   "( Sheet name = /sheets/offcut 12 x 8.sht )\nM50\nG00 X3\n"
                                   "( Sheet name = 60 in. x )\nM50\nG00 X4\nM30\n"),
              kOk);
    CPlotDoc doc;
    ASSERT_EQ(doc.Load(programs), kEndOfProgram);
    ASSERT_EQ(doc.sheets.size(), 4u);
    const double sizes[4][2] = {{48, 24}, {48, 24}, {0, 0}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(doc.sheets[i]->sheetLength, sizes[i][0], 1e-9) << "sheet " << i + 1;
        EXPECT_NEAR(doc.sheets[i]->sheetWidth, sizes[i][1], 1e-9) << "sheet " << i + 1;
    }
}

} // namespace
