#pragma once

// The callback block and its dispatchers: every call out of the engine goes through a dispatcher
// that writes its journal line and then calls the slot; an empty slot answers 0 without a call.

#include "engine/base/nestCallbackTypes.h"

namespace zorafit {

struct nestCallbackBlock {
    int stopRequested = 0;
    nestErrorCB error = nullptr;
    nestProgressCB progress = nullptr;
    nestGeometryCB newPartGeometry = nullptr;
    nestGeometryCB clusterLeadGeometry = nullptr;
    nestGeometryCB newSheetGeometry = nullptr;
    nestNestedSheetCB nestedSheet = nullptr;
    nestSequenceResultCB sequenceResult = nullptr;
    nestNestedOrderCB nestedOrder = nullptr;
    nestRuntimeAdditionCB runtimePartAddition = nullptr;
    nestRuntimeAdditionCB runtimeSheetAddition = nullptr;
};

// The defaults of the two run-time addition slots: nothing to add.
int nestNoRuntimeAddition();
void nestInstallRuntimeAdditionDefaults(nestCallbackBlock& block);

// The open call's reset: stop flag cleared, the error slot takes the given callback, progress,
// geometry, nested-sheet and nested-order slots emptied, run-time additions back to their
// defaults; the sequence-result slot keeps its value.
void nestResetCallbacksForOpen(nestCallbackBlock& block, nestErrorCB error);

// Dispatchers on the current engine.
int nsIOCallShowErrorCB(int messageNumber, int severity, int outputMode, const char* text);
int nsIOCallShowProgressCB(int progressCode, const char* text);
int nsIOCallGetNewPartGeomCB(const char* name);
int nsIOCallGetClusterLeadGeomCB(const char* name);
int nsIOCallGetNewSheetGeomCB(const char* name);
int nsIOCallShowNestedSheetCB(int identicalCopies);
void nsIOCallShowSequenceResultCB(int result);
int nsIOCallShowNestedOrderCB(int sheetTypesUsed, int sheetsUsed);
int nsIOCallRuntimePartAdditionCB();
int nsIOCallRuntimeSheetAdditionCB();

} // namespace zorafit
