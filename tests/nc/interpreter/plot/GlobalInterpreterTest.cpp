#include "config/ConfigData.h"
#include "nc/interpreter/NcProgramText.h"
#include "nc/interpreter/NcStatus.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "part/PartServices.h"
#include "part/ops/EndOfCutServices.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex::nc;
using tarnex::part::CMotionRecord;

// The start-up registration: the part model plans on the global interpreter's planner, over the
// configuration's dynamics; a right-angle corner at 300 in/min blends in 47 ms, as the planner's
// own tests work it out.
TEST(PmacMotionPlanner, TheGlobalInterpreterIsRegistered)
{
    CConfigData config;
    config.ContourAccel = 0.5f;
    config.MaxCuttingJerk = 18000;
    tarnex::part::CPartServices services;
    RegisterGlobalMotionPlanner(services, config);
    ASSERT_NE(services.Planner, nullptr);
    EXPECT_EQ(GlobalInterpreter().Planner().dynamics.cuttingJerk, 18000);
    EXPECT_DOUBLE_EQ(GlobalInterpreter().Planner().dynamics.cuttingAccel, 0.5 * 32.2 * 12);
    CMotionRecord a, b;
    a.EndX = 5;
    a.Feed = 300;
    b.StartX = 5;
    b.EndX = 5;
    b.EndY = 5;
    b.Feed = 300;
    b.Previous = &a;
    services.Planner->BlendMoves(a, b);
    EXPECT_DOUBLE_EQ(b.BlendTimeMs, 47);
}

// Plots and timing runs go through the one global interpreter.
TEST(GlobalInterpreter, PlotDocumentsRunOnIt)
{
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

} // namespace
