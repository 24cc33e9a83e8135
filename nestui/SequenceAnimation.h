#pragma once

#include "platform/CString.h"

#include <vector>

class CCutoff;
class CInstanceList;
class CNest;
class CNestLayout;
class CPart;
class CPartFeature;
class CPartInstance;

namespace tarnex::nestui {

// One step of the cutting order as the cut-sequence display draws it and the animation counts it:
// a cutoff with its "C%i" label, one feature of a placed part, the part's outline with its label
// ("%i", "%i/%i" in both table positions), a whole part (shaded graphics), or a member of a
// common-line group with its "%i[%i]" label.
struct CSequenceStep {
    enum class Kind { cutoff, feature, outline, instance, member };
    Kind What = Kind::feature;
    const CCutoff* Cutoff = nullptr;
    const CInstanceList* List = nullptr;
    const CPartInstance* Instance = nullptr;
    const CPart* Part = nullptr;
    const CPartFeature* Feature = nullptr;
    CString Label;
    // A rapid move leads to this step from the one before.
    bool Rapid = false;
};

// The timer the animation runs on: the frame's window timer, or a test's.
class ISequenceTimer {
public:
    virtual ~ISequenceTimer() = default;
    virtual void Start(int periodMs) = 0;
    virtual void Stop() = 0;
};

// How the cut sequence is shown: shaded graphics draw whole parts and no rapid moves.
struct CSequenceOptions {
    bool Shaded = false;
    bool ByPart = false;
};

// The cutting order of a layout as the animation walks it: states 0 to 7 on a timer, each tick
// drawing one step (by feature) or one part's steps (by part). Every step drawn raises the steps
// counter, so that a repaint during the animation draws exactly the steps drawn so far.
class CSequenceAnimation {
public:
    // The timer period of the speed slider's positions 0 ("Fast") to 9 ("Slow").
    static int Period(int speed);

    explicit CSequenceAnimation(ISequenceTimer& timer) : timer_(timer) {}

    void Start(const CNest& nest, const CNestLayout& layout, CSequenceOptions options, int speed);
    // Start while animating: pause, or go on from where it stopped.
    void TogglePause();
    // The animation ends: the timer stops and the whole order shows.
    void Stop();
    // A new speed restarts a running, unpaused animation's timer.
    void SetSpeed(int speed);
    void Tick();

    bool Running() const { return running_; }
    bool Paused() const { return paused_; }
    int State() const { return state_; }
    int StepsDrawn() const { return int(drawn_.size()); }
    // The steps drawn so far, in order.
    const std::vector<CSequenceStep>& Drawn() const { return drawn_; }
    // The grid runs' boxes are shown (the end of a grid layout's order).
    bool GridRunsShown() const { return gridRuns_; }

private:
    // One pass of the state machine; true when the tick is over.
    bool Step();
    void Emit(CSequenceStep step);
    void TakeInstance();
    bool CutoffsOn() const;
    bool CutoffsLast() const;

    ISequenceTimer& timer_;
    const CNest* nest_ = nullptr;
    const CNestLayout* layout_ = nullptr;
    CSequenceOptions options_;
    int speed_ = 5;
    bool running_ = false, paused_ = false, gridRuns_ = false;
    int state_ = 0;
    int number_ = 1, last_ = 0;
    int member_ = 0, groupSize_ = 0;
    size_t feature_ = 0;
    const CInstanceList* list_ = nullptr;
    const CPartInstance* instance_ = nullptr;
    const CPart* part_ = nullptr;
    std::vector<const CPartFeature*> features_;
    std::vector<CSequenceStep> drawn_;
    bool partDone_ = false;
};

// Every step of the layout's cutting order, in the order the animation draws them.
std::vector<CSequenceStep> SequenceSteps(const CNest& nest, const CNestLayout& layout, CSequenceOptions options);

// The last sequence position of a layout: its instances' largest first-position number, or on a
// layout cut in two table positions the first-position count plus the second's largest.
int LastSequencePosition(const CNestLayout& layout);

} // namespace tarnex::nestui
