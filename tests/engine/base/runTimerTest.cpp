/*
 * Checks that the run timer leaves time spent in the caller's callbacks out of the times it
 * reports. A hand-set clock in milliseconds stands in for real time, so the expected seconds are
 * exact. One test drives the timer directly; the other places it in the engine's order and goes
 * through the dispatch functions, whose callbacks advance that same clock.
 */
#include "engine/base/runTimer.h"

#include <gtest/gtest.h>

#include "engine/base/nestCallbacks.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

double now = 0.0;
double testClock() { return now; }

TEST(runTimer, CallbackTimeIsLeftOutOfBothTimes)
{
    now = 1000.0;
    runTimer timer(testClock);
    timer.reset();
    timer.markPreparation();
    now = 3000.0;
    timer.startCallback();
    now = 8000.0; // a callback that waits five seconds
    timer.endCallback();
    now = 9000.0;
    // Preparation ran from 1000 to 9000, which is 8 s, less the 5 s callback: 3 s.
    timer.endPreparation();
    now = 12000.0;
    // The total covers preparation too: 11 s since the reset, less 5 s, gives 6 s.
    timer.endOrder();
    EXPECT_DOUBLE_EQ(timer.callbackTime(), 5.0);
    EXPECT_DOUBLE_EQ(timer.preparationTime(), 3.0);
    EXPECT_DOUBLE_EQ(timer.totalNestingTime(), 6.0);
    EXPECT_EQ(timer.summary(), "\nTIME_SUMMARY\nPART_PREPROCESS_TIME\t\t 3.000\nTOTAL_NESTING_TIME\t\t 6.000\n");
}

// Each of the run's callbacks keeps the caller for five seconds.
int waitProgress(int, const char*)
{
    now += 5000.0;
    return 1;
}
int waitSheet(int)
{
    now += 5000.0;
    return 1;
}
int waitOrder(int, int)
{
    now += 5000.0;
    return 1;
}
int waitAddition()
{
    now += 5000.0;
    return 0;
}

class RunTimerDispatch : public engineTest::fixture {};

TEST_F(RunTimerDispatch, TheRunsCallbacksAreTimedOutOfTheRun)
{
    now = 0.0;
    // The dispatch functions charge this timer, so it must have the test clock before the first of
    // them runs.
    engine.order.timer = runTimer(testClock);
    engine.order.timer.reset();
    engine.callbacks.progress = waitProgress;
    engine.callbacks.nestedSheet = waitSheet;
    engine.callbacks.nestedOrder = waitOrder;
    engine.callbacks.runtimePartAddition = waitAddition;
    engine.callbacks.runtimeSheetAddition = waitAddition;
    EXPECT_EQ(nsIOCallShowProgressCB(1, "x"), 1);
    EXPECT_EQ(nsIOCallShowNestedSheetCB(1), 1);
    EXPECT_EQ(nsIOCallShowNestedOrderCB(1, 1), 1);
    EXPECT_EQ(nsIOCallRuntimePartAdditionCB(), 0);
    EXPECT_EQ(nsIOCallRuntimeSheetAdditionCB(), 0);
    now += 2000.0; // the run's own work
    engine.order.timer.endOrder();
    // Five dispatches of 5 s each make 25 s; only the 2 s added by hand count as nesting.
    EXPECT_DOUBLE_EQ(engine.order.timer.callbackTime(), 25.0);
    EXPECT_DOUBLE_EQ(engine.order.timer.totalNestingTime(), 2.0);
    // An empty slot is no call to the caller.
    engine.callbacks.progress = nullptr;
    EXPECT_EQ(nsIOCallShowProgressCB(1, "x"), 0);
    EXPECT_DOUBLE_EQ(engine.order.timer.callbackTime(), 25.0);
}

} // namespace
