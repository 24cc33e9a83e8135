/*
 * Drives the animation stepper by hand, calling Tick where a real timer would fire, and checks
 * which steps each tick returns and what the timer was told. A recording timer stands in for the
 * platform's, so no test waits. The fixture supplies a sample part, and most tests go Begin, Play,
 * then ticks until the stepper has no timer set. The rest covers excluded outlines, pausing, speed
 * changes and leaving the mode.
 */
#include "partedit/editor/AnimationStepper.h"

#include "EditorFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnex::partedit;
using Kind = CAnimationStep::Kind;
using editor_test::EditorSetup;

namespace {

// Keeps the calls in order as text, such as "start 178", so one comparison checks both the
// intervals and the order of starts and kills.
class Timer : public IAnimationTimer {
public:
    std::vector<std::string> calls;
    void StartTimer(int ms) override { calls.push_back("start " + std::to_string(ms)); }
    void KillTimer() override { calls.push_back("kill"); }
};

// Every step until the animation finishes, tick by tick.
std::vector<std::vector<CAnimationStep>> RunToEnd(CAnimationStepper& stepper, const CPart& part,
                                                  CAnimationStepper::Unit unit)
{
    std::vector<std::vector<CAnimationStep>> ticks;
    // The guard ends the loop after 1000 ticks, so a stepper that never stops its timer gives a
    // failed comparison instead of a hanging test. If the timer is not set on entry, the result is
    // empty.
    for (int guard = 0; guard < 1000 && stepper.TimerSet(); ++guard)
        ticks.push_back(stepper.Tick(part, unit));
    return ticks;
}

std::vector<CAnimationStep> Flatten(const std::vector<std::vector<CAnimationStep>>& ticks)
{
    std::vector<CAnimationStep> all;
    for (const auto& t : ticks)
        all.insert(all.end(), t.begin(), t.end());
    return all;
}

// A rapid belongs to a feature as a whole, so its entity is -1. Feature 0 is the outline in these
// lists and the inner features count from 1.
CAnimationStep R(int f) { return {Kind::Rapid, f, -1}; }
CAnimationStep L(int f, int e) { return {Kind::LeadIn, f, e}; }
CAnimationStep P(int f, int e) { return {Kind::Path, f, e}; }

// The stepper is built on the timer, so the timer has to be declared before it; likewise setup
// comes before the part made from its services.
class AnimationStepperTest : public ::testing::Test {
protected:
    EditorSetup setup;
    std::unique_ptr<CPart> part = editor_test::SamplePart(setup.Services());
    Timer timer;
    CAnimationStepper stepper{timer};
};

} // namespace

TEST_F(AnimationStepperTest, ByEntityDrawsOneElementOrRapidPerTickInCutOrder)
{
    stepper.Begin();
    stepper.Play(CAnimationStepper::kDefaultSpeed);
    const auto ticks = RunToEnd(stepper, *part, CAnimationStepper::ByEntity);
    // The first feature has no rapid before it, and the outline comes last although its number is
    // 0.
    const std::vector<CAnimationStep> expected = {
        L(1, 0), P(1, 0), P(1, 1), P(1, 2), P(1, 3),
        R(2), // the centre pierce: the rapid to its centre, none of its contour
        R(3),    P(3, 0), P(3, 1), P(3, 2), P(3, 3), R(0), L(0, 0), P(0, 0), P(0, 1), P(0, 2), P(0, 3),
    };
    EXPECT_EQ(Flatten(ticks), expected);
    // There are 17 steps and one more tick: ticks 0 to 16 return one step each, and the 18th
    // returns none and stops the timer.
    for (size_t i = 0; i + 1 < ticks.size(); ++i)
        EXPECT_EQ(ticks[i].size(), 1u) << "tick " << i;
    EXPECT_TRUE(ticks.back().empty()) << "the last tick only finishes";
    EXPECT_EQ(stepper.StepCount(), int(expected.size()));
    EXPECT_EQ(stepper.CurrentState(), CAnimationStepper::Finished);
    EXPECT_FALSE(stepper.TimerSet());
    EXPECT_TRUE(stepper.Running()) << "the animate pane stays with the whole part drawn";
    // The default speed gives the same 178 ms as speed 5. One start and one kill for the whole run
    // also shows that ticking does not restart the timer.
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"start 178", "kill"}));
}

TEST_F(AnimationStepperTest, ByFeatureDrawsTheRapidAndTheWholeNextFeaturePerTick)
{
    stepper.Begin();
    stepper.Play(0);
    const auto ticks = RunToEnd(stepper, *part, CAnimationStepper::ByFeature);
    // The tick that draws the outline also finds nothing left and finishes.
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[0], (std::vector<CAnimationStep>{L(1, 0), P(1, 0), P(1, 1), P(1, 2), P(1, 3)}));
    EXPECT_EQ(ticks[1], (std::vector<CAnimationStep>{R(2)}));
    // The rapid shares the tick with the contour it leads to, while the pierce before it gets a
    // tick of its own holding nothing but its rapid.
    EXPECT_EQ(ticks[2], (std::vector<CAnimationStep>{R(3), P(3, 0), P(3, 1), P(3, 2), P(3, 3)}));
    EXPECT_EQ(ticks[3], (std::vector<CAnimationStep>{R(0), L(0, 0), P(0, 0), P(0, 1), P(0, 2), P(0, 3)}));
    EXPECT_FALSE(stepper.TimerSet());
}

TEST_F(AnimationStepperTest, APartWithoutFeaturesAnimatesItsOutlineAndAnExcludedOutlineNever)
{
    CPart outlineOnly(setup.Services());
    outlineOnly.Outline = editor_test::Rect(setup.Services(), 0, 0, 2, 1, 1);
    stepper.Begin();
    stepper.Play(9);
    EXPECT_EQ(Flatten(RunToEnd(stepper, outlineOnly, CAnimationStepper::ByEntity)),
              (std::vector<CAnimationStep>{P(0, 0), P(0, 1), P(0, 2), P(0, 3)}));

    part->Outline->Opt |= FeatureFlag::Excluded;
    // The run before this one has finished, and Play alone starts another without a new Begin. The
    // part may differ too, since it is passed with each tick.
    stepper.Play(9);
    const std::vector<CAnimationStep> steps = Flatten(RunToEnd(stepper, *part, CAnimationStepper::ByEntity));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), P(3, 3)) << "finished after the last feature";

    outlineOnly.Outline->Opt |= FeatureFlag::Excluded;
    stepper.Play(9);
    EXPECT_TRUE(stepper.Tick(outlineOnly, CAnimationStepper::ByEntity).empty());
    EXPECT_FALSE(stepper.TimerSet()) << "nothing to animate finishes at once";
}

TEST_F(AnimationStepperTest, PlayPauseStopAndTheSpeedDriveTheTimer)
{
    EXPECT_EQ(CAnimationStepper::IntervalMs(0), 10);
    EXPECT_EQ(CAnimationStepper::IntervalMs(5), 178);
    EXPECT_EQ(CAnimationStepper::IntervalMs(9), 743);
    // Speeds above 9 are held at the interval of 9.
    EXPECT_EQ(CAnimationStepper::IntervalMs(12), 743);

    stepper.Begin();
    EXPECT_TRUE(stepper.Running());
    EXPECT_TRUE(stepper.CanPlay());
    EXPECT_FALSE(stepper.CanPause());
    stepper.Play(5);
    EXPECT_FALSE(stepper.CanPlay());
    EXPECT_TRUE(stepper.CanPause());
    stepper.Tick(*part, CAnimationStepper::ByEntity);
    stepper.Tick(*part, CAnimationStepper::ByEntity);
    stepper.SpeedChanged(2); // playing: at once
    stepper.Pause();
    EXPECT_TRUE(stepper.CanPlay());
    stepper.SpeedChanged(7); // paused: taken at the next Play
    // The change to speed 2 while playing is a kill followed by "start 61". The last kill is the
    // pause, and the change to 7 adds no call because the timer is stopped.
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"start 178", "kill", "start 61", "kill"}));

    // Play after a pause goes on where it stopped.
    stepper.Play(7);
    // The two ticks before the pause drew L(1, 0) and P(1, 0), so the next step is P(1, 1).
    EXPECT_EQ(stepper.StepCount(), 2);
    EXPECT_EQ(stepper.Tick(*part, CAnimationStepper::ByEntity), (std::vector<CAnimationStep>{P(1, 1)}));
    EXPECT_EQ(timer.calls.back(), "start 364");

    stepper.Stop();
    EXPECT_FALSE(stepper.Running());
    EXPECT_FALSE(stepper.TimerSet());
    EXPECT_EQ(timer.calls.back(), "kill");

    // Animate again: nothing drawn until Play, which starts from the first feature.
    stepper.Begin();
    EXPECT_EQ(stepper.StepCount(), 0);
    stepper.Play(5);
    EXPECT_EQ(stepper.Tick(*part, CAnimationStepper::ByEntity), (std::vector<CAnimationStep>{L(1, 0)}));

    // Leaving the mode ends it all.
    stepper.End();
    EXPECT_FALSE(stepper.Running());
    EXPECT_FALSE(stepper.TimerSet());
}
