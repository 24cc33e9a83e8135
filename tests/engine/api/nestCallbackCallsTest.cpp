/*
 * Checks the calls that register callbacks, through their return value, the engine's callback
 * slots and state, the recorded errors and the journal text. A table with one row per setter
 * drives two tests: inside an open callback block each setter must fill its slot, outside it each
 * must report error 13 and leave the engine open. Two further tests cover the states from which a
 * block may be started or ended, and failing calls when no error callback is installed.
 */
#include "engine/api/zorafit.h"

#include "tests/engine/support/openEngineFixture.h"

#include <cstdlib>
#include <functional>

using engineTest::recordError;

namespace {

int progressOne(int, const char*) { return 1; }
int geometryOne(const char*, nestErrorCB) { return 1; }
int sheetOne(int) { return 1; }
int orderOne(int, int) { return 1; }
int additionOne() { return 1; }

// One setter with its expectations. The call registers the callback and stored tells whether the
// matching slot now holds it, which lets both tests loop over all setters with the same checks.
struct setterCase {
    const char* name;
    std::function<int()> call;
    std::function<bool(const zorafit::nestCallbackBlock&)> stored;
    // The return value once the error callback has taken the refusal: 1 for most rows, but 0 for
    // the two runtime addition setters.
    int resultAfterError;
    // Empty for the two runtime addition setters, which are expected to add nothing to the journal
    // even when they succeed.
    const char* journalLine;
    // True only for the error handler's setter, whose journal line is expected even when the call
    // is refused, ahead of the error text.
    bool journalsWhenRefused;
};

std::vector<setterCase> setters()
{
    using block = zorafit::nestCallbackBlock;
    return {
        {"NSetErrorHandlerCB", [] { return NSetErrorHandlerCB(recordError); },
         [](const block& b) { return b.error == &recordError; }, 1, "\nNSetErrorHandlerCB", true},
        {"NSetProgressFunctionCB", [] { return NSetProgressFunctionCB(progressOne); },
         [](const block& b) { return b.progress == &progressOne; }, 1, "\nNSetProgressFunctionCB", false},
        {"NSetNewPartGeomHandleCB", [] { return NSetNewPartGeomHandleCB(geometryOne); },
         [](const block& b) { return b.newPartGeometry == &geometryOne; }, 1, "\nNSetNewPartGeomHandleCB", false},
        {"NSetClusterLeadGeomHandleCB", [] { return NSetClusterLeadGeomHandleCB(geometryOne); },
         [](const block& b) { return b.clusterLeadGeometry == &geometryOne; }, 1, "\nNSetClusterLeadGeomHandleCB",
         false},
        {"NSetNewSheetGeomHandleCB", [] { return NSetNewSheetGeomHandleCB(geometryOne); },
         [](const block& b) { return b.newSheetGeometry == &geometryOne; }, 1, "\nNSetNewSheetGeomHandleCB", false},
        {"NSetNestedSheetResultCB", [] { return NSetNestedSheetResultCB(sheetOne); },
         [](const block& b) { return b.nestedSheet == &sheetOne; }, 1, "\nNSetNestedSheetResultCB", false},
        {"NSetNestedOrderResultCB", [] { return NSetNestedOrderResultCB(orderOne); },
         [](const block& b) { return b.nestedOrder == &orderOne; }, 1, "\nNSetNestedOrderResultCB", false},
        {"NSetRuntimePartAdditionCB", [] { return NSetRuntimePartAdditionCB(additionOne); },
         [](const block& b) { return b.runtimePartAddition == &additionOne; }, 0, "", false},
        {"NSetRuntimeSheetAdditionCB", [] { return NSetRuntimeSheetAdditionCB(additionOne); },
         [](const block& b) { return b.runtimeSheetAddition == &additionOne; }, 0, "", false},
    };
}

} // namespace

class CallbackBlockTest : public engineTest::openFixture {};

// The setters run between one start and one end call, so the block has to stay open across all
// rows. Ending it returns the engine to the open state, which the journal shows as "State: 2".
TEST_F(CallbackBlockTest, SettersStoreTheirSlotAndWriteTheirJournalLine)
{
    ASSERT_EQ(journalAfter([] { NStartSettingCallBacks(); }), "\nNStartSettingCallBacks();");
    EXPECT_EQ(engine.state, zorafit::nestStateCallbacks);
    for (const setterCase& c : setters()) {
        int result = 0;
        EXPECT_EQ(journalAfter([&] { result = c.call(); }), c.journalLine) << c.name;
        EXPECT_EQ(result, NRESULT_DONE) << c.name;
        EXPECT_TRUE(c.stored(engine.callbacks)) << c.name;
    }
    EXPECT_EQ(journalAfter([] { NEndSettingCallBacks(); }), "\nNEndSettingCallBacks();\nState: 2");
    EXPECT_EQ(engine.state, zorafit::nestStateOpen);
    EXPECT_TRUE(errors().empty());
}

// The fixture's engine is open but no callback block has been started, so every row is refused.
// Errors are cleared per row so that exactly one message can be tied to each setter.
TEST_F(CallbackBlockTest, SetterOutsideTheBlockReports13KeepsTheSlotAndTheEngineGoesOn)
{
    for (const setterCase& c : setters()) {
        errors().clear();
        zorafit::nestCallbackBlock before = engine.callbacks;
        int result = 0;
        std::string line = journalAfter([&] { result = c.call(); });
        EXPECT_EQ(result, c.resultAfterError) << c.name;
        ASSERT_EQ(errors().size(), 1u) << c.name;
        EXPECT_EQ(errors()[0].number, 13) << c.name;
        EXPECT_EQ(errors()[0].severity, 3);
        EXPECT_EQ(errors()[0].outputMode, 1);
        std::string dispatch =
            "\nState: 2\nnsIOCallShowErrorCB(13,3,1,Invalid state. Can not register the last callback function.);";
        // For NSetErrorHandlerCB the expected text is its own line followed by the error text; for
        // the other rows it is the error text alone.
        EXPECT_EQ(line, (c.journalsWhenRefused ? std::string(c.journalLine) : std::string()) + dispatch) << c.name;
        engine.callbacks.error = before.error;
        // Passes if the slot does not hold the row's function, or if it already held it before the
        // call, so a slot filled earlier is not mistaken for a change.
        EXPECT_TRUE(!c.stored(engine.callbacks) || c.stored(before)) << c.name << " changed its slot";
        EXPECT_EQ(engine.state, zorafit::nestStateOpen);
    }
    // After all the refusals an ordinary start, set and end must still work, which shows that the
    // errors did not close the engine or block later registrations.
    errors().clear();
    EXPECT_EQ(NStartSettingCallBacks(), NRESULT_DONE);
    EXPECT_EQ(NSetProgressFunctionCB(progressOne), NRESULT_DONE);
    EXPECT_EQ(NEndSettingCallBacks(), NRESULT_DONE);
    EXPECT_EQ(engine.callbacks.progress, &progressOne);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CallbackBlockTest, BlockCallsFollowTheStateRules)
{
    // A state is written straight into the engine, then one call is made. Starting a block is
    // accepted from the offset, part utility and parallelogram states and refused with 12 from the
    // other four listed; a refused call must leave the state as it was.
    struct stateCase {
        short state;
        std::function<int()> call;
        int result;
        int message;
        short stateAfter;
    };
    const stateCase cases[] = {
        {zorafit::nestStateClosed, NStartSettingCallBacks, NRESULT_ERROR, 12, zorafit::nestStateClosed},
        {zorafit::nestStateCallbacks, NStartSettingCallBacks, NRESULT_ERROR, 12, zorafit::nestStateCallbacks},
        {zorafit::nestStateParameters, NStartSettingCallBacks, NRESULT_ERROR, 12, zorafit::nestStateParameters},
        {zorafit::nestStateOrder, NStartSettingCallBacks, NRESULT_ERROR, 12, zorafit::nestStateOrder},
        {zorafit::nestStateOffset, NStartSettingCallBacks, NRESULT_DONE, 0, zorafit::nestStateCallbacks},
        {zorafit::nestStatePartUtility, NStartSettingCallBacks, NRESULT_DONE, 0, zorafit::nestStateCallbacks},
        {zorafit::nestStateParallelogram, NStartSettingCallBacks, NRESULT_DONE, 0, zorafit::nestStateCallbacks},
        {zorafit::nestStateOpen, NEndSettingCallBacks, NRESULT_ERROR, 14, zorafit::nestStateOpen},
        {zorafit::nestStatePartList, NEndSettingCallBacks, NRESULT_ERROR, 14, zorafit::nestStatePartList},
    };
    for (const stateCase& c : cases) {
        errors().clear();
        engine.state = c.state;
        EXPECT_EQ(c.call(), c.result) << "state " << c.state;
        // A message of 0 means that the call is accepted and nothing may be reported.
        if (c.message) {
            ASSERT_EQ(errors().size(), 1u) << "state " << c.state;
            EXPECT_EQ(errors()[0].number, c.message);
        } else {
            EXPECT_TRUE(errors().empty());
        }
        EXPECT_EQ(engine.state, c.stateAfter) << "state " << c.state;
    }
    // The last row leaves the engine in the part list state, so the open state is put back before
    // the test ends.
    engine.state = zorafit::nestStateOpen;
}

// The engine is closed and opened again with a null error callback, so the failure can show only
// in the return values: NRESULT_ERROR from the block call and NRESULT_NOTHING from the runtime
// addition setter.
TEST_F(CallbackBlockTest, WithoutAnErrorCallbackAWrongStateCallStillFails)
{
    NCloseZorafit();
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, nullptr), NRESULT_DONE);
    EXPECT_EQ(NEndSettingCallBacks(), NRESULT_ERROR);
    EXPECT_EQ(NSetRuntimePartAdditionCB(additionOne), NRESULT_NOTHING);
    EXPECT_TRUE(errors().empty());
}
