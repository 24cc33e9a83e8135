// The callback block calls: start, the setters and the end.

#include "engine/api/zorafit.h"

#include "engine/api/nestCallFrame.h"

using namespace zorafit;

namespace {

// Decides whether a refused call leaves a trace: before journals the line even then, afterWork
// only once the slot has been set, and never leaves the line unused.
enum class journalWhen { before, afterWork, never };

// One setter: the slot takes the value in state 3; a wrong state reports message 13.
template <class Slot>
int setSlot(Slot nestCallbackBlock::*slot, Slot value, const char* line, journalWhen when, int failureValue)
{
    // The slot is a member pointer, so one body serves callbacks of different types. The throw is
    // caught by the frame, which reports the record and returns failureValue.
    return nestCallFrame(failureValue, [&](nestEngine& e) {
        if (when == journalWhen::before) e.journal.line("%s", line);
        if (e.state != nestStateCallbacks)
            throw nestErrorGenBuild(nestMsgCallbackRegisterState, nestSeverity::fatal, nestOutput::hidden);
        // The value is stored untested, so a null callback empties the slot.
        e.callbacks.*slot = value;
        if (when == journalWhen::afterWork) e.journal.line("%s", line);
        return NRESULT_DONE;
    });
}

} // namespace

// Opens the block in which the setters work. Only the state changes, so slots filled in an earlier
// block keep their callbacks. A second start before NEndSettingCallBacks is refused, because the
// callback state is itself outside the accepted ones.
extern "C" int NStartSettingCallBacks(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        e.journal.line("\nNStartSettingCallBacks();");
        if (!nestStateAcceptsBlockStart(e.state))
            throw nestErrorGenBuild(nestMsgCallbackStartState, nestSeverity::fatal, nestOutput::hidden);
        e.state = nestStateCallbacks;
        return NRESULT_DONE;
    });
}

extern "C" int NSetErrorHandlerCB(nestErrorCB callback)
{
    // The failure value is NRESULT_DONE here and in the six setters that follow, so a refusal
    // shows in the error report and not in the return value. This setter is also the one that
    // journals its line ahead of the state test.
    return setSlot(&nestCallbackBlock::error, callback, "\nNSetErrorHandlerCB", journalWhen::before, NRESULT_DONE);
}

extern "C" int NSetProgressFunctionCB(nestProgressCB callback)
{
    return setSlot(&nestCallbackBlock::progress, callback, "\nNSetProgressFunctionCB", journalWhen::afterWork,
                   NRESULT_DONE);
}

extern "C" int NSetNewPartGeomHandleCB(nestGeometryCB callback)
{
    return setSlot(&nestCallbackBlock::newPartGeometry, callback, "\nNSetNewPartGeomHandleCB", journalWhen::afterWork,
                   NRESULT_DONE);
}

extern "C" int NSetClusterLeadGeomHandleCB(nestGeometryCB callback)
{
    return setSlot(&nestCallbackBlock::clusterLeadGeometry, callback, "\nNSetClusterLeadGeomHandleCB",
                   journalWhen::afterWork, NRESULT_DONE);
}

extern "C" int NSetNewSheetGeomHandleCB(nestGeometryCB callback)
{
    return setSlot(&nestCallbackBlock::newSheetGeometry, callback, "\nNSetNewSheetGeomHandleCB", journalWhen::afterWork,
                   NRESULT_DONE);
}

extern "C" int NSetNestedSheetResultCB(nestNestedSheetCB callback)
{
    return setSlot(&nestCallbackBlock::nestedSheet, callback, "\nNSetNestedSheetResultCB", journalWhen::afterWork,
                   NRESULT_DONE);
}

extern "C" int NSetNestedOrderResultCB(nestNestedOrderCB callback)
{
    return setSlot(&nestCallbackBlock::nestedOrder, callback, "\nNSetNestedOrderResultCB", journalWhen::afterWork,
                   NRESULT_DONE);
}

extern "C" int NSetRuntimePartAdditionCB(nestRuntimeAdditionCB callback)
{
    // The two runtime setters return NRESULT_NOTHING when refused and journal nothing, so their
    // line text is never written.
    return setSlot(&nestCallbackBlock::runtimePartAddition, callback, "", journalWhen::never, NRESULT_NOTHING);
}

extern "C" int NSetRuntimeSheetAdditionCB(nestRuntimeAdditionCB callback)
{
    return setSlot(&nestCallbackBlock::runtimeSheetAddition, callback, "", journalWhen::never, NRESULT_NOTHING);
}

// Ends the block and returns to the open state, whichever state the block was started from. No
// slot has to be filled for this; NOffsetStart, for one, tests for the error callback itself.
extern "C" int NEndSettingCallBacks(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        if (e.state != nestStateCallbacks)
            throw nestErrorGenBuild(nestMsgCallbackEndState, nestSeverity::fatal, nestOutput::hidden);
        e.state = nestStateOpen;
        // Written after the change, so the journal shows the new state.
        e.journal.line("\nNEndSettingCallBacks();\nState: %d", e.state);
        return NRESULT_DONE;
    });
}
