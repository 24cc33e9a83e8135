/*
 * Carries calls from the engine out to the caller's functions, through the callback block of the
 * current engine. A dispatcher looks up the engine, writes the journal line and only then tests
 * the slot, so the line appears even when the slot is empty. Progress, nested-sheet, nested-order
 * and run-time addition calls pass through timedCall; error, geometry and sequence-result calls
 * leave the run timer alone.
 */
#include "engine/base/nestCallbacks.h"

#include "engine/base/nestEngine.h"

namespace zorafit {

int nestNoRuntimeAddition() { return 0; }

// Fills the slots instead of leaving them null: the addition dispatchers then make a timed call
// that answers 0, the same answer an empty slot gives.
void nestInstallRuntimeAdditionDefaults(nestCallbackBlock& block)
{
    block.runtimePartAddition = nestNoRuntimeAddition;
    block.runtimeSheetAddition = nestNoRuntimeAddition;
}

void nestResetCallbacksForOpen(nestCallbackBlock& block, nestErrorCB error)
{
    block.stopRequested = 0;
    block.error = error;
    block.progress = nullptr;
    block.newPartGeometry = nullptr;
    block.clusterLeadGeometry = nullptr;
    block.newSheetGeometry = nullptr;
    block.nestedSheet = nullptr;
    block.nestedOrder = nullptr;
    nestInstallRuntimeAdditionDefaults(block);
}

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

// A call into the caller during a run: the run timer leaves its time out of the run's times.
template <class Call> int timedCall(nestEngine& e, Call call)
{
    e.order.timer.startCallback();
    // Held in a local so that endCallback runs before the answer goes back.
    int answer = call();
    e.order.timer.endCallback();
    return answer;
}

// The journal line shows a null name as empty text, but the slot gets the name as it came, null
// included. Its second argument is whatever error callback is installed when the call is made.
int callGeometry(nestEngine& e, nestGeometryCB slot, const char* line, const char* name)
{
    e.journal.call(e.state, line, orEmpty(name));
    return slot ? slot(name, e.callbacks.error) : 0;
}

} // namespace

int nsIOCallShowErrorCB(int messageNumber, int severity, int outputMode, const char* text)
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallShowErrorCB(%d,%d,%d,%s);", messageNumber, severity, outputMode, orEmpty(text));
    return e.callbacks.error ? e.callbacks.error(messageNumber, severity, outputMode, orEmpty(text)) : 0;
}

int nsIOCallShowProgressCB(int progressCode, const char* text)
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallShowProgressCB(%d,%s);", progressCode, orEmpty(text));
    // An empty slot gives the same 0 with which a callback asks for a stop, so the answer alone
    // does not tell the two cases apart.
    if (!e.callbacks.progress) return 0;
    return timedCall(e, [&] { return e.callbacks.progress(progressCode, orEmpty(text)); });
}

int nsIOCallGetNewPartGeomCB(const char* name)
{
    nestEngine& e = nestCurrentEngine();
    return callGeometry(e, e.callbacks.newPartGeometry, "\nnsIOCallGetNewPartGeomCB(%s);", name);
}

int nsIOCallGetClusterLeadGeomCB(const char* name)
{
    nestEngine& e = nestCurrentEngine();
    return callGeometry(e, e.callbacks.clusterLeadGeometry, "\nnsIOCallGetClusterLeadGeomCB(%s);", name);
}

int nsIOCallGetNewSheetGeomCB(const char* name)
{
    nestEngine& e = nestCurrentEngine();
    return callGeometry(e, e.callbacks.newSheetGeometry, "\nnsIOCallGetNewSheetGeomCB(%s);", name);
}

int nsIOCallShowNestedSheetCB(int identicalCopies)
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallShowNestedSheetCB(%d);", identicalCopies);
    // Only 1 lets a run go on, so the 0 of an empty slot counts as a refusal.
    if (!e.callbacks.nestedSheet) return 0;
    return timedCall(e, [&] { return e.callbacks.nestedSheet(identicalCopies); });
}

void nsIOCallShowSequenceResultCB(int result)
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallShowSequenceResultCB(%d);", result);
    if (e.callbacks.sequenceResult) e.callbacks.sequenceResult(result);
}

int nsIOCallShowNestedOrderCB(int sheetTypesUsed, int sheetsUsed)
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallShowNestedOrderCB(%d,%d);", sheetTypesUsed, sheetsUsed);
    if (!e.callbacks.nestedOrder) return 0;
    return timedCall(e, [&] { return e.callbacks.nestedOrder(sheetTypesUsed, sheetsUsed); });
}

int nsIOCallRuntimePartAdditionCB()
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallRuntimePartAdditionCB()");
    if (!e.callbacks.runtimePartAddition) return 0;
    return timedCall(e, [&] { return e.callbacks.runtimePartAddition(); });
}

int nsIOCallRuntimeSheetAdditionCB()
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallRuntimeSheetAdditionCB()");
    if (!e.callbacks.runtimeSheetAddition) return 0;
    return timedCall(e, [&] { return e.callbacks.runtimeSheetAddition(); });
}

} // namespace zorafit
