#include "engine/base/runTimer.h"

#include <chrono>
#include <cstdio>

namespace zorafit {

double runTimer::processClock()
{
    // Elapsed real time in milliseconds since the first use, so that time the run spends waiting
    // counts as it does for the user, and the marks kept as int stay small.
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<double>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

runTimer::runTimer(clockFn clock) : clock_(clock ? clock : processClock)
{
    runStart_ = clock_();
    preparationMark_ = static_cast<int>(runStart_);
    callbackStart_ = preparationMark_;
}

void runTimer::reset()
{
    runStart_ = clock_();
    callbackTime_ = 0.0;
    preparationTime_ = 0.0;
    totalNestingTime_ = 0.0;
    preparationMark_ = 0;
    callbackStart_ = 0;
}

void runTimer::markPreparation() { preparationMark_ = static_cast<int>(clock_()); }

void runTimer::startCallback() { callbackStart_ = static_cast<int>(clock_()); }

void runTimer::endCallback() { callbackTime_ += (clock_() - callbackStart_) / 1000.0; }

void runTimer::endPreparation() { preparationTime_ = (clock_() - preparationMark_) / 1000.0 - callbackTime_; }

void runTimer::endOrder() { totalNestingTime_ = (clock_() - runStart_) / 1000.0 - callbackTime_; }

std::string runTimer::summary() const
{
    char text[160];
    std::snprintf(text, sizeof text, "\nTIME_SUMMARY\nPART_PREPROCESS_TIME\t\t%6.3lf\nTOTAL_NESTING_TIME\t\t%6.3lf\n",
                  preparationTime_, totalNestingTime_);
    return text;
}

} // namespace zorafit
