#pragma once

#include <array>
#include <vector>

class CPart;
class CPartFeature;

namespace tarnex::partedit {

// The window timer of the animation, started and stopped by the stepper.
class IAnimationTimer {
public:
    virtual ~IAnimationTimer() = default;
    virtual void StartTimer(int intervalMs) = 0;
    virtual void KillTimer() = 0;
};

// One drawn step of the animation: a rapid into a feature, or one of its lead-in or path
// elements. Features count from 1 in list order; 0 is the outline.
struct CAnimationStep {
    enum class Kind { Rapid, LeadIn, Path };
    Kind What;
    int Feature;
    int Element;
    bool operator==(const CAnimationStep&) const = default;
};

// The cut-path animation of the sequence mode: which element comes next, how many are drawn
// (the view draws that many, counted as it counts them) and the timer's states. The view draws
// from the step count alone, so a repaint shows the same progress.
class CAnimationStepper {
public:
    enum Unit : int { ByEntity = 0, ByFeature = 1 };
    enum State : int { Start = 0, Rapid = 1, BeginFeature = 2, LeadIn = 3, ToPath = 4, Path = 5, Finished = 6 };
    static constexpr std::array<int, 10> kIntervalsMs = {10, 43, 61, 87, 125, 178, 255, 364, 520, 743};
    static constexpr int kDefaultSpeed = 5;
    // The timer interval of a slider position, held to 0..9.
    static int IntervalMs(int speed);

    explicit CAnimationStepper(IAnimationTimer& timer) : timer_(timer) {}

    // "Animate": the animation is on, nothing drawn yet, no timer.
    void Begin();
    // Play: resumes a pause, or starts over from the first feature; the timer runs at the speed.
    void Play(int speed);
    void Pause();
    // Stop: the animation is off; a running timer stops.
    void Stop();
    // A new slider position restarts a running timer at once; a paused one takes it at Play.
    void SpeedChanged(int speed);
    // Leaving the sequence mode ends the animation and its timer.
    void End();

    // One timer tick: the steps drawn, one with "by Entity", the rapid and whole next feature
    // with "by Feature". After the last feature the timer stops and the whole part stays drawn.
    std::vector<CAnimationStep> Tick(const CPart& part, Unit unit);

    bool Running() const { return running_; }
    bool TimerSet() const { return timerSet_; }
    bool Paused() const { return paused_; }
    bool CanPlay() const { return !timerSet_ || paused_; }
    bool CanPause() const { return timerSet_ && !paused_; }
    int StepCount() const { return stepCount_; }
    State CurrentState() const { return state_; }

private:
    // Moves to the next feature after the current one is done; false when none is left.
    bool Advance(const CPart& part);
    const CPartFeature* CurrentFeature(const CPart& part) const;

    IAnimationTimer& timer_;
    bool running_ = false;
    bool timerSet_ = false;
    bool paused_ = false;
    int stepCount_ = 0;
    State state_ = Start;
    // The current feature: 1-based in the feature list, 0 the outline.
    int feature_ = 0;
    int element_ = 0;
};

} // namespace tarnex::partedit
