/*
 * Walks a layout's cutting order as a small state machine and collects the drawn steps in a list.
 * Start must come first, as it sets the nest and layout pointers the later calls read. Tick then
 * repeats Step until one pass ends the tick. State 1 picks the next number, state 2 draws a single
 * part, states 4 and 5 a common-line group, states 6 and 7 the cutoffs before or after the parts,
 * and state 3 ends the walk. The steps hold plain pointers into the nest and layout, so both must
 * outlive them.
 */
#include "nestui/SequenceAnimation.h"

#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartFeature.h"

#include <algorithm>
#include <array>

namespace tarnex::nestui {
namespace {

constexpr std::array<int, 10> kPeriods = {10, 43, 61, 87, 125, 178, 255, 364, 520, 743};

// A timer that never fires: the order walked to its end at once.
struct CNoTimer : ISequenceTimer {
    void Start(int) override {}
    void Stop() override {}
};

} // namespace

// Positions outside 0 to 9 are clamped: 12 gives 743 ms, -1 gives 10 ms.
int CSequenceAnimation::Period(int speed) { return kPeriods[size_t(std::clamp(speed, 0, 9))]; }

// With FirstPosParts 8 and a largest Sequence2 of 5, a repositioned layout ends at 13. A layout
// without numbered instances gives 0, so state 1 moves on at once.
int LastSequencePosition(const CNestLayout& layout)
{
    int first = 0, second = 0;
    for (const CInstanceList* list : layout.InstanceLists)
        for (const CPartInstance* i : list->Instances) {
            first = std::max(first, int(i->Sequence));
            second = std::max(second, int(i->Sequence2));
        }
    return layout.Reposition && second > 0 ? layout.FirstPosParts + second : first;
}

bool CSequenceAnimation::CutoffsOn() const { return nest_->NestParms && nest_->NestParms->DivideSkeleton != 0; }

bool CSequenceAnimation::CutoffsLast() const { return nest_->NestParms && nest_->NestParms->DivideFirst == 0; }

void CSequenceAnimation::Start(const CNest& nest, const CNestLayout& layout, CSequenceOptions options, int speed)
{
    nest_ = &nest;
    layout_ = &layout;
    options_ = options;
    speed_ = speed;
    drawn_.clear();
    gridRuns_ = false;
    paused_ = false;
    running_ = true;
    state_ = 0;
    number_ = 1;
    // A grid layout has no part numbers to walk: with 0 here, state 1 leaves at number 1 and the
    // walk ends in state 3, which shows the grid runs.
    last_ = layout.GridNest ? 0 : LastSequencePosition(layout);
    if (CutoffsOn() && !CutoffsLast())
        state_ = 6;
    timer_.Start(Period(speed_));
}

// The state, number and drawn steps are left alone, so going on continues with the step after the
// last one drawn.
void CSequenceAnimation::TogglePause()
{
    if (!running_)
        return;
    paused_ = !paused_;
    if (paused_)
        timer_.Stop();
    else
        timer_.Start(Period(speed_));
}

// The drawn steps and gridRuns_ stay, so the display can still be repainted after the end.
void CSequenceAnimation::Stop()
{
    if (running_)
        timer_.Stop();
    running_ = false;
    paused_ = false;
}

void CSequenceAnimation::SetSpeed(int speed)
{
    // While paused the speed is just stored; TogglePause reads it when the timer starts again.
    speed_ = speed;
    if (running_ && !paused_)
        timer_.Start(Period(speed_));
}

void CSequenceAnimation::Emit(CSequenceStep step)
{
    // The first step of each part after the first comes by a rapid move; shaded graphics draw none.
    if (!options_.Shaded && partDone_ && step.What != CSequenceStep::Kind::cutoff)
        step.Rapid = true;
    // Cleared once used, so the later steps of the same part get no rapid move.
    partDone_ = false;
    drawn_.push_back(std::move(step));
}

// Loads the instance, list, part and features for number_ and starts again at the first feature.
// When no instance carries the number, part_ is null and features_ empty, which callers must
// check.
void CSequenceAnimation::TakeInstance()
{
    CInstanceList* list = nullptr;
    instance_ = layout_->GetInstanceBySequence(number_, &list);
    list_ = list;
    part_ = instance_ && list_ ? nest_->FindPart(list_->Part) : nullptr;
    features_.clear();
    feature_ = 0;
    if (part_)
        for (const CPartFeature* f : part_->Features)
            features_.push_back(f);
}

void CSequenceAnimation::Tick()
{
    if (!running_ || paused_)
        return;
    // Each pass does a bounded piece of work; the cap only guards against a broken order.
    for (int guard = 0; guard < 100000 && running_; ++guard)
        if (Step())
            return;
}

bool CSequenceAnimation::Step()
{
    switch (state_) {
    case 0:
        state_ = 1;
        number_ = 1;
        return false;
    case 1: {
        if (number_ > last_) {
            if (CutoffsOn() && CutoffsLast()) {
                number_ = 1;
                state_ = 7;
            } else {
                state_ = 3;
            }
            return false;
        }
        TakeInstance();
        if (!instance_ || !part_) {
            // A number no instance carries is skipped.
            ++number_;
            return false;
        }
        int members = 0;
        // The members of a group are taken to carry consecutive numbers from number_ on: one of
        // three at number 4 covers 4, 5 and 6, and the walk goes on at 7.
        const bool grouped =
            layout_->CommonLineGroups && layout_->CommonLineGroups->GroupOf(*instance_, members) && members > 1;
        if (grouped) {
            groupSize_ = members;
            member_ = 1;
            // Shaded graphics draw no single features, so state 4 is left out.
            state_ = options_.Shaded ? 5 : 4;
        } else {
            state_ = 2;
        }
        return false;
    }
    case 2: {
        if (options_.Shaded) {
            Emit({CSequenceStep::Kind::instance, nullptr, list_, instance_, part_, nullptr,
                  CString::Formatted(u"%i", number_)});
            ++number_;
            state_ = 1;
            partDone_ = true;
            return true;
        }
        if (feature_ < features_.size()) {
            Emit({CSequenceStep::Kind::feature, nullptr, list_, instance_, part_, features_[feature_++], {}});
            // By part, false keeps the tick going until the outline is drawn; by feature, each
            // feature ends its tick.
            return !options_.ByPart;
        }
        CString label = CString::Formatted(u"%i", number_);
        // A part cut in both positions shows both places: Sequence 3 and Sequence2 2 with
        // FirstPosParts 8 give "3/10".
        if (layout_->Reposition && instance_->Sequence > 0 && instance_->Sequence2 > 0)
            label = CString::Formatted(u"%i/%i", int(instance_->Sequence),
                                       int(layout_->FirstPosParts + instance_->Sequence2));
        Emit({CSequenceStep::Kind::outline, nullptr, list_, instance_, part_, part_->Outline.get(), label});
        ++number_;
        state_ = 1;
        partDone_ = true;
        return true;
    }
    case 3:
        // Set before Stop, which leaves the flag as it is.
        gridRuns_ = layout_->GridNest != 0;
        Stop();
        return true;
    case 4: {
        if (feature_ < features_.size()) {
            Emit({CSequenceStep::Kind::feature, nullptr, list_, instance_, part_, features_[feature_++], {}});
            return !options_.ByPart;
        }
        ++member_;
        if (member_ > groupSize_) {
            state_ = 5;
            member_ = 1;
        }
        // number_ is lent to TakeInstance to look up the member and then put back, because it must
        // stay the group's first number until state 5 adds the group's size.
        const int at = number_;
        number_ = at + member_ - 1;
        TakeInstance();
        number_ = at;
        if (state_ == 5)
            features_.clear();
        return false;
    }
    case 5: {
        // Each member once more: its part of the common lines with its place in the group.
        const int at = number_;
        number_ = at + member_ - 1;
        TakeInstance();
        number_ = at;
        if (instance_ && part_)
            Emit({options_.Shaded ? CSequenceStep::Kind::instance : CSequenceStep::Kind::member, nullptr, list_,
                  instance_, part_, nullptr, CString::Formatted(u"%i[%i]", number_, member_)});
        ++member_;
        if (member_ > groupSize_) {
            number_ += groupSize_;
            state_ = 1;
            partDone_ = true;
            return true;
        }
        // By part, the whole group is drawn in one tick unless shaded, where each member takes its
        // own.
        return !options_.ByPart || options_.Shaded;
    }
    case 6:
    case 7: {
        // Cutoffs are followed from 1 upward; the first number without a cutoff ends the run.
        const CCutoff* cutoff = layout_->FindCutoffBySequence(number_);
        if (cutoff) {
            CSequenceStep step{CSequenceStep::Kind::cutoff,        cutoff, nullptr, nullptr, nullptr, nullptr,
                               CString::Formatted(u"C%i", number_)};
            // The very first cutoff of an order that begins with cutoffs has nothing before it to
            // move from.
            step.Rapid = !options_.Shaded && !(state_ == 6 && number_ == 1);
            drawn_.push_back(std::move(step));
            ++number_;
            return true;
        }
        if (state_ == 6) {
            number_ = 1;
            state_ = 1;
            // The first part after leading cutoffs gets no rapid move from a flag left set.
            partDone_ = false;
        } else {
            state_ = 3;
        }
        return false;
    }
    default:
        Stop();
        return true;
    }
}

// ByPart changes how many steps a tick draws, not which ones, so forcing it on gives the same list
// in fewer ticks.
std::vector<CSequenceStep> SequenceSteps(const CNest& nest, const CNestLayout& layout, CSequenceOptions options)
{
    CNoTimer timer;
    CSequenceAnimation walk(timer);
    options.ByPart = true;
    walk.Start(nest, layout, options, 0);
    while (walk.Running())
        walk.Tick();
    return walk.Drawn();
}

} // namespace tarnex::nestui
