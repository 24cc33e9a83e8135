/*
 * Checks the general nesting parameters: the limits and corrections their setters apply, the state
 * rules of the parameter block, the journal lines, and the inquiries that read values back. Single
 * calls are covered by a table, and call sequences by separate tests, because some setters depend
 * on what was stored before. Two setters also replace the order's hook table, which is followed
 * slot by slot. The setter tests start inside the parameter block; the inquiry test uses a plain
 * open engine and sets the order state by hand.
 */
#include "engine/api/zorafit.h"
#include "tests/engine/support/parameterFixture.h"

using namespace engineTest;

namespace {

// Starts each test with the parameter block already open, which is why a further NStartSetParams
// is an error below.
class GeneralParameterSetters : public setterTable {};

TEST_P(GeneralParameterSetters, StoreOrRefuseByRule) { runSetterCase(GetParam(), engine); }

// Out-of-range values meet different fates, and the rows pin down which. A resolution must be
// greater than 0.001, so 0.001 itself is reported with 1004 and 0.0011 is stored. A clearance of
// 0.0005 silently becomes 0, and a connecting distance of 0 is raised to 0.01. A few-rows fraction
// of 2.0 becomes 0.5 while 1.0 is kept. The proximity angle and the user part flag are stored as
// given.
INSTANTIATE_TEST_SUITE_P(
    Values, GeneralParameterSetters,
    ::testing::Values(setterCase{"resolution at the limit refused", [] { return NSetResolution(0.001); }, 1, 1004,
                                 [](P p, S) { return p.Resolution == 1.0; }},
                      setterCase{"resolution above the limit", [] { return NSetResolution(0.0011); }, 1, 0,
                                 [](P p, S) { return p.Resolution == 0.0011; }},
                      setterCase{"clearance too small becomes 0", [] { return NSetClearance(0.0005); }, 1, 0,
                                 [](P p, S) { return p.Clearance == 0.0; }},
                      setterCase{"clearance", [] { return NSetClearance(1.5); }, 1, 0,
                                 [](P p, S) { return p.Clearance == 1.5; }},
                      setterCase{"cutter diameter sets the largest", [] { return NSetCutterDiameter(2.0); }, 1, 0,
                                 [](P p, S) { return p.CutterDiameter == 2.0 && p.LargestCutterDiameter == 2.0; }},
                      setterCase{"connecting distance raised", [] { return NSetConnectingDistance(0.0); }, 1, 0,
                                 [](P p, S) { return p.ConnectingDistance == 0.01; }},
                      setterCase{"proximity angle untested", [] { return NSetProxAngle(-720.0); }, 1, 0,
                                 [](P p, S) { return p.ProxAngle == -720.0; }},
                      setterCase{"sequence method 2", [] { return NSetPartSeqMethod(2); }, 1, 0,
                                 [](P p, S) { return p.PartSeqMethod == 2; }},
                      setterCase{"sequence method 3 refused", [] { return NSetPartSeqMethod(3); }, 1, 1009,
                                 [](P p, S) { return p.PartSeqMethod == 1; }},
                      setterCase{"distance type 2 refused",
                                 [] {
                                     // The lambda supplies the 1 itself, so this row tests the
                                     // message and the stored value, not a result of the setter.
                                     NSetPartDistType(2);
                                     return 1;
                                 },
                                 1, 1021, [](P p, S) { return p.PartDistType == 0; }},
                      setterCase{"turbo 2 ignored", [] { return NSetEnableTurboMode(2); }, 1, 0,
                                 [](P p, S) { return p.EnableTurboMode == 0; }},
                      setterCase{"user part untested", [] { return NSetIfAllowUserPart(7); }, 1, 0,
                                 [](P p, S) {
                                     // The value is read through Get, and 7 coming back shows that
                                     // it isn't reduced to 0 or 1.
                                     int v = 0;
                                     p.IfAllowUserPart.Get(&v);
                                     return v == 7;
                                 }},
                      setterCase{"few rows fraction too big", [] { return NSetFewRowsAbove(4, 2.0); }, 1, 0,
                                 [](P p, S) { return p.FewRowsAbove == 4 && p.FewRowsAboveFraction == 0.5; }},
                      setterCase{"few rows fraction kept", [] { return NSetFewRowsAbove(3, 1.0); }, 1, 0,
                                 [](P p, S) { return p.FewRowsAbove == 3 && p.FewRowsAboveFraction == 1.0; }},
                      setterCase{"profile type", [] { return NSetPartProfileType(2); }, 1, 0,
                                 [](P, S s) { return s.PartProfileType == 2; }}));

// The largest diameter is taken from the first nonzero call and doesn't grow: 2.0 then 3.0 leaves
// it at 2.0. Passing 0 clears both fields.
TEST_F(GeneralParameterSetters, CutterDiameterKeepsTheFirstLargestAndZeroClearsBoth)
{
    NSetCutterDiameter(2.0);
    NSetCutterDiameter(3.0);
    EXPECT_EQ(params().LargestCutterDiameter, 2.0);
    NSetCutterDiameter(0.0);
    EXPECT_EQ(params().CutterDiameter, 0.0);
    EXPECT_EQ(params().LargestCutterDiameter, 0.0);
}

TEST_F(GeneralParameterSetters, TurboModeStaysOnOnceSet)
{
    // The order matters: a 0 after a 1 doesn't switch turbo mode off again.
    NSetEnableTurboMode(1);
    NSetEnableTurboMode(0);
    EXPECT_EQ(params().EnableTurboMode, 1);
}

TEST_F(GeneralParameterSetters, SetterOutsideTheBlockFailsWithoutStoring)
{
    ASSERT_EQ(NEndSetParam(), 1);
    std::string journal = journalAfter([] { EXPECT_EQ(NSetClearance(1.5), -1); });
    // Searching backwards from position 0 makes this a prefix test. The refused call is still
    // logged with its argument, after a line giving the state; the text that follows is left open.
    EXPECT_EQ(journal.rfind("\nState: 2\nNSetClearance(1.500000);", 0), 0u);
    EXPECT_EQ(params().Clearance, 0.0);
    ASSERT_EQ(numbers(), std::vector<int>{1002});
    EXPECT_EQ(errors()[0].severity, 3);
    EXPECT_EQ(errors()[0].outputMode, 1);
    // These two answer 0 outside the block, where NSetClearance answers -1, so callers can't test
    // for one common failure value.
    EXPECT_EQ(NSetFewRowsAbove(2, 0.5), 0);
    EXPECT_EQ(NSetPreRotation(1), 0);
}

TEST_F(GeneralParameterSetters, BlockCallsFollowTheStateRules)
{
    // A second start is refused with 1001 and leaves the block open in state 4. The first end then
    // succeeds and leads to state 2, and the second end is refused with 1003 without moving the
    // state.
    EXPECT_EQ(NStartSetParams(), -1);
    EXPECT_EQ(engine.state, 4);
    std::string journal = journalAfter([] { EXPECT_EQ(NEndSetParam(), 1); });
    EXPECT_EQ(journal, "\nNEndSetParam();");
    EXPECT_EQ(NEndSetParam(), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{1001, 1003}));
    EXPECT_EQ(engine.state, 2);
}

TEST_F(GeneralParameterSetters, ProfileTypeIsTakenWithTheEngineClosed)
{
    // The profile type needs neither the parameter block nor an open engine: it is stored after
    // closing, with no message.
    NCloseZorafit();
    EXPECT_EQ(NSetPartProfileType(2), 1);
    EXPECT_EQ(settings().PartProfileType, 2);
    EXPECT_TRUE(errors().empty());
}

TEST_F(GeneralParameterSetters, FewRowsAboveAndPreRotationEachInstallAFreshTable)
{
    // A reference, not a copy, so each later check sees the table as the latest setter left it.
    const auto& slots = engine.order.hooks.slots;
    using zorafit::runHookRoutine;
    NSetFewRowsAbove(2, 0.5);
    EXPECT_EQ(slots[13], runHookRoutine::fewRowsAboveSearch);
    NSetPreRotation(2);
    // Slot 13 is back at its default because the pre-rotation setter replaces the whole table
    // instead of adding to it. The two settings can't be combined; the later call wins.
    EXPECT_EQ(slots[13], runHookRoutine::defaultRoutine);
    EXPECT_EQ(slots[0], runHookRoutine::preRotationRestingEdge);
    EXPECT_EQ(slots[2], runHookRoutine::angleDifference);
    NSetFewRowsAbove(2, 0.5);
    // The same holds the other way round: few-rows takes the two pre-rotation routines out of
    // slots 0 and 2.
    EXPECT_EQ(slots[0], runHookRoutine::defaultRoutine);
    EXPECT_EQ(slots[2], runHookRoutine::defaultRoutine);
    NSetPreRotation(0);
    EXPECT_EQ(slots[0], runHookRoutine::preRotationMinRectangle);
    // An unlisted method isn't refused here: 7 installs the longest-edge routine.
    NSetPreRotation(7);
    EXPECT_EQ(slots[0], runHookRoutine::preRotationLongestEdge);
    EXPECT_EQ(NEndSetParam(), 1);
    NCloseZorafit();
    // Opening the engine again must bring the default table back, or the longest-edge routine set
    // above would leak into the next session.
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), 1);
    zorafit::runHookTable defaults;
    zorafit::runHooksDefaults(&defaults);
    EXPECT_EQ(engine.order.hooks, defaults);
}

// Doesn't open the parameter block, so the first inquiry is refused for its state and not for its
// value.
class GeneralParameterInquiries : public openFixture {};

TEST_F(GeneralParameterInquiries, AnswerInAnOpenOrderOnly)
{
    double x = 5.0;
    EXPECT_EQ(NInqResolution(&x), -1);
    EXPECT_EQ(x, 5.0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 16);
    engine.state = zorafit::nestStateOrder; // an order without its callbacks, for the inquiries alone
    // Written straight into the order, so the inquiry is tested without relying on a setter.
    engine.order.params.Clearance = 0.25;
    std::string journal = journalAfter([&] { EXPECT_EQ(NInqClearance(&x), 1); });
    EXPECT_EQ(x, 0.25);
    EXPECT_EQ(journal, "\nState: 6\nNInqClearance(0.250000);");
    int method = 0;
    EXPECT_EQ(NInqPartSeqMethod(&method), 1);
    // The answers from here to the connecting distance are the values of an order in which no
    // setter was called: method 1, cutter 0 and distance 0.01.
    EXPECT_EQ(method, 1);
    EXPECT_EQ(NInqCutterDiameter(&x), 1);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(NInqConnectingDistance(&x), 1);
    EXPECT_EQ(x, 0.01);
    // This inquiry reports success but leaves the caller's 7 in place, and the journal shows that
    // same 7. The result alone doesn't prove that an answer was written.
    int preprocessing = 7;
    journal = journalAfter([&] { EXPECT_EQ(NInqIfOnlyPreprocessing(&preprocessing), 1); });
    EXPECT_EQ(preprocessing, 7);
    EXPECT_EQ(journal, "\nState: 6\nNInqIfOnlyPreprocessing(7);");
}

} // namespace
