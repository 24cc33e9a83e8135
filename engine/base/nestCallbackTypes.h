#pragma once

// The signatures of the caller's callbacks and the engine state numbers, shared by the public
// call interface and the engine's own code.

extern "C" {

// Receives every error report: message number, severity (1 and 2 warnings, 3 fatal), output mode
// (1 show nothing, 2 and 3 write to the error file) and the filled-in text. The answer is not used.
typedef int (*nestErrorCB)(int messageNumber, int severity, int outputMode, const char* text);
// Progress of a run: a progress code and a text; answering 0 asks the run to stop.
typedef int (*nestProgressCB)(int progressCode, const char* text);
// Asked for the geometry of a part, a cluster's leads or a sheet by name; answers through the
// drawing geometry calls before it returns; the second argument is the error callback in use.
typedef int (*nestGeometryCB)(const char* name, nestErrorCB errorCallback);
// A finished layout with its number of identical copies; only 1 lets the run go on.
typedef int (*nestNestedSheetCB)(int identicalCopies);
// The result of the cut sequencing.
typedef void (*nestSequenceResultCB)(int result);
// The finished order: sheet types used and sheets used; 0 ends the run.
typedef int (*nestNestedOrderCB)(int sheetTypesUsed, int sheetsUsed);
// A point at which the caller may add parts or sheets during a run; 1 when parts were added.
typedef int (*nestRuntimeAdditionCB)(void);

} // extern "C"

namespace zorafit {

// The engine state: which entry points may be called.
enum nestState : short {
    nestStateClosed = 1,
    nestStateOpen = 2,
    nestStateCallbacks = 3,
    nestStateParameters = 4,
    nestStatePartList = 5,
    nestStateOrder = 6,
    nestStateOffset = 7,
    nestStatePartUtility = 9,
    nestStateParallelogram = 14,
};

} // namespace zorafit
