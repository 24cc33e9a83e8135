/*
 * Drives a runTimer with a clock the test sets by hand, so the split into callback, preparation
 * and total time comes out exact.
 */
#include "engine/api/base/runTimer.h"

#include <gtest/gtest.h>

using zorafit::runTimer;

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
    timer.endPreparation();
    now = 12000.0;
    timer.endOrder();
    EXPECT_DOUBLE_EQ(timer.callbackTime(), 5.0);
    // Preparation runs from 1000 to 9000, 8 seconds less the 5 in the callback.
    EXPECT_DOUBLE_EQ(timer.preparationTime(), 3.0);
    EXPECT_DOUBLE_EQ(timer.totalNestingTime(), 6.0);
    EXPECT_EQ(timer.summary(), "\nTIME_SUMMARY\nPART_PREPROCESS_TIME\t\t 3.000\nTOTAL_NESTING_TIME\t\t 6.000\n");
}

} // namespace
