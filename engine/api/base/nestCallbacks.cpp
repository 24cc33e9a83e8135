/*
 * Carries the engine's calls out to the host program. The host's functions sit as slots in a
 * callback block; each wrapper takes the current engine, writes a journal line and then calls its
 * slot if one is set. An empty slot counts as the answer 0, so the engine can run without a host
 * function. Opening resets the slots handled here and keeps only the error callback it is given.
 */
#include "engine/api/base/nestCallbacks.h"

#include "engine/api/base/nestEngine.h"

namespace zorafit {

// Stands in for a host that adds nothing while a nest runs; 0 is also what the wrappers return for
// an empty slot.
int nestNoRuntimeAddition() { return 0; }

void nestInstallRuntimeAdditionDefaults(nestCallbackBlock& block)
{
    block.runtimePartAddition = nestNoRuntimeAddition;
    block.runtimeSheetAddition = nestNoRuntimeAddition;
}

void nestResetCallbacksForOpen(nestCallbackBlock& block, nestErrorCB error)
{
    // A stop asked for in an earlier session must not end the new one.
    block.stopRequested = 0;
    block.error = error;
    block.progress = nullptr;
    block.newPartGeometry = nullptr;
    block.clusterLeadGeometry = nullptr;
    block.newSheetGeometry = nullptr;
    block.nestedSheet = nullptr;
    block.nestedOrder = nullptr;
    // Comes after the clearing so that the two runtime slots end up with a callable default
    // instead of null.
    nestInstallRuntimeAdditionDefaults(block);
}

namespace {

// Passing null to a %s format is undefined, so null becomes an empty text for the journal.
const char* orEmpty(const char* text) { return text ? text : ""; }

// The format in line must hold exactly one %s. The slot gets the name as given, which may be null,
// together with the error callback, so the host can report trouble while it supplies geometry.
int callGeometry(nestEngine& e, nestGeometryCB slot, const char* line, const char* name)
{
    e.journal.call(e.state, line, orEmpty(name));
    return slot ? slot(name, e.callbacks.error) : 0;
}

} // namespace

int nsIOCallShowErrorCB(int messageNumber, int severity, int outputMode, const char* text)
{
    nestEngine& e = nestCurrentEngine();
    // The journal line comes before the slot test, so a message is recorded even when no host
    // function receives it.
    e.journal.call(e.state, "\nnsIOCallShowErrorCB(%d,%d,%d,%s);", messageNumber, severity, outputMode, orEmpty(text));
    return e.callbacks.error ? e.callbacks.error(messageNumber, severity, outputMode, orEmpty(text)) : 0;
}

int nsIOCallShowProgressCB(int progressCode, const char* text)
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallShowProgressCB(%d,%s);", progressCode, orEmpty(text));
    return e.callbacks.progress ? e.callbacks.progress(progressCode, orEmpty(text)) : 0;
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
    return e.callbacks.nestedSheet ? e.callbacks.nestedSheet(identicalCopies) : 0;
}

void nsIOCallShowSequenceResultCB(int result)
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallShowSequenceResultCB(%d);", result);
    // The host's answer has no use here, so an empty slot simply means no call.
    if (e.callbacks.sequenceResult) e.callbacks.sequenceResult(result);
}

int nsIOCallShowNestedOrderCB(int sheetTypesUsed, int sheetsUsed)
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallShowNestedOrderCB(%d,%d);", sheetTypesUsed, sheetsUsed);
    return e.callbacks.nestedOrder ? e.callbacks.nestedOrder(sheetTypesUsed, sheetsUsed) : 0;
}

int nsIOCallRuntimePartAdditionCB()
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallRuntimePartAdditionCB()");
    return e.callbacks.runtimePartAddition ? e.callbacks.runtimePartAddition() : 0;
}

int nsIOCallRuntimeSheetAdditionCB()
{
    nestEngine& e = nestCurrentEngine();
    e.journal.call(e.state, "\nnsIOCallRuntimeSheetAdditionCB()");
    return e.callbacks.runtimeSheetAddition ? e.callbacks.runtimeSheetAddition() : 0;
}

} // namespace zorafit
