/*
 * Walks a part's features element by element as a small state machine, so that a timer can draw
 * the cut path bit by bit. Play starts or resumes the walk, and Tick runs the states until it has
 * a step or a whole feature to return. A feature passes through BeginFeature, LeadIn, ToPath and
 * Path, then Rapid leads into the next one. Pause, Stop and End touch only the marks and the
 * timer, so the place in the part is kept.
 */
#include "partedit/editor/AnimationStepper.h"

#include "part/Part.h"

#include <algorithm>

namespace tarnex::partedit {

namespace {

// The list's element at an index, or null; the part may have changed since the last tick, so the
// stepper keeps indices and never a position into the lists.
template <class T> const T* At(const CTypedPtrList<T>& list, int index)
{
    if (index < 0 || index >= list.GetCount())
        return nullptr;
    int i = 0;
    for (const T* item : list)
        if (i++ == index)
            return item;
    return nullptr;
}

bool OutlineAnimated(const CPart& part) { return part.Outline && !part.Outline->IsExcluded(); }

} // namespace

int CAnimationStepper::IntervalMs(int speed)
{
    // Positions out of range are held to the table's ends: 12 becomes 9 and gives 743 ms, -1
    // becomes 0 and gives 10 ms.
    return kIntervalsMs[size_t(std::clamp(speed, 0, int(kIntervalsMs.size()) - 1))];
}

void CAnimationStepper::Begin()
{
    running_ = true;
    timerSet_ = false;
    paused_ = false;
    stepCount_ = 0;
}

void CAnimationStepper::Play(int speed)
{
    if (timerSet_ && paused_) {
        paused_ = false;
    } else {
        timerSet_ = true;
        paused_ = false;
        stepCount_ = 0;
        state_ = Start;
    }
    timer_.StartTimer(IntervalMs(speed));
}

void CAnimationStepper::Pause()
{
    paused_ = true;
    timer_.KillTimer();
}

void CAnimationStepper::Stop()
{
    running_ = false;
    if (timerSet_ && !paused_) {
        timerSet_ = false;
        timer_.KillTimer();
    }
}

void CAnimationStepper::SpeedChanged(int speed)
{
    if (timerSet_ && !paused_) {
        timer_.KillTimer();
        timer_.StartTimer(IntervalMs(speed));
    }
}

void CAnimationStepper::End()
{
    running_ = false;
    timerSet_ = false;
    paused_ = false;
    timer_.KillTimer();
}

const CPartFeature* CAnimationStepper::CurrentFeature(const CPart& part) const
{
    if (feature_ == 0)
        return part.Outline.get();
    return At(part.Features, feature_ - 1);
}

// With three features and an outline that is not excluded the order is 1, 2, 3, 0, and the next
// call gives false. Without such an outline it ends after 3.
bool CAnimationStepper::Advance(const CPart& part)
{
    if (feature_ == 0)
        return false;
    if (feature_ < part.Features.GetCount()) {
        ++feature_;
        return true;
    }
    if (!OutlineAnimated(part))
        return false;
    feature_ = 0;
    return true;
}

std::vector<CAnimationStep> CAnimationStepper::Tick(const CPart& part, Unit unit)
{
    std::vector<CAnimationStep> drawn;
    for (;;) {
        const CPartFeature* f = CurrentFeature(part);
        switch (state_) {
        case Start:
            if (!part.Features.IsEmpty()) {
                feature_ = 1;
            } else if (OutlineAnimated(part)) {
                feature_ = 0;
            } else {
                state_ = Finished;
                break;
            }
            state_ = BeginFeature;
            break;
        case BeginFeature:
            if (!f) {
                state_ = Finished;
                break;
            }
            element_ = 0;
            // A centre pierce cuts none of its contour: the rapid ends at its centre and goes on.
            state_ = (f->Opt & FeatureFlag::CentrePierce) ? Path : LeadIn;
            // Setting the element to the end of the list makes Path draw nothing and move straight
            // on to the next feature.
            if (state_ == Path)
                element_ = f->VectorList.GetCount();
            break;
        case LeadIn:
            if (f && element_ < f->Lead.LeadIn.GetCount()) {
                ++stepCount_;
                drawn.push_back({CAnimationStep::Kind::LeadIn, feature_, element_++});
            } else {
                state_ = ToPath;
            }
            break;
        case ToPath:
            element_ = 0;
            state_ = Path;
            break;
        case Path:
            if (f && element_ < f->VectorList.GetCount()) {
                // The last element carries the lead-out or the overcut with it: one step.
                ++stepCount_;
                drawn.push_back({CAnimationStep::Kind::Path, feature_, element_++});
            } else if (Advance(part)) {
                state_ = Rapid;
                // Returns with Rapid pending, so the next feature's rapid opens the following
                // tick. The first feature has no rapid, as Start goes directly to BeginFeature.
                if (unit == ByFeature)
                    return drawn;
            } else {
                state_ = Finished;
            }
            break;
        case Rapid:
            ++stepCount_;
            drawn.push_back({CAnimationStep::Kind::Rapid, feature_, -1});
            state_ = BeginFeature;
            break;
        case Finished:
            timer_.KillTimer();
            timerSet_ = false;
            paused_ = false;
            return drawn;
        }
        // States that draw nothing are passed within the same tick. For one feature with one
        // lead-in and two path elements and no outline, three ticks return one step each, and the
        // fourth returns none and stops the timer.
        if (unit == ByEntity && !drawn.empty())
            return drawn;
    }
}

} // namespace tarnex::partedit
