#pragma once

// The run timer: part preparation and the whole order, both without the time spent in the
// caller's callbacks, for the timing summary of batch results.

#include <string>

namespace zorafit {

class runTimer {
public:
    // Clock milliseconds (real time since the first use); tests give their own clock.
    using clockFn = double (*)();
    static double processClock();

    explicit runTimer(clockFn clock = processClock);

    void reset();           // at the start of an order run
    void markPreparation(); // when part preparation, or a sheet's, starts
    void startCallback();   // before a call to the caller
    void endCallback();     // after it
    void endPreparation();
    void endOrder();
    // "\nTIME_SUMMARY\n" with the two times.
    std::string summary() const;

    double callbackTime() const { return callbackTime_; }
    double preparationTime() const { return preparationTime_; }
    double totalNestingTime() const { return totalNestingTime_; }

private:
    clockFn clock_;
    double runStart_ = 0.0;
    int preparationMark_ = 0;
    int callbackStart_ = 0;
    double callbackTime_ = 0.0;
    double preparationTime_ = 0.0;
    double totalNestingTime_ = 0.0;
};

} // namespace zorafit
