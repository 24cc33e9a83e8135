#pragma once

// The engine's fuzz targets run their input as a caller's entry point would: in the call frame,
// on an engine of their own whose error callback takes every report. An error record the engine
// throws then ends the input with the entry point's failure value, as it does for a caller, and
// not the process; a failure that reached no report is a fault of its own. The engine is made
// once per process: making one (its allocation table and message table) costs more than most
// inputs, and the readers leave it as they found it.

#include "engine/api/nestCallFrame.h"
#include "engine/api/zorafit.h"

namespace engineFuzz {

inline int reportsSeen = 0;

inline int takeReport(int, int, int, const char*)
{
    ++reportsSeen;
    return 1;
}

inline zorafit::nestEngine& fuzzEngine()
{
    static zorafit::nestEngine engine;
    engine.callbacks.error = takeReport;
    return engine;
}

// Runs body() in the call frame; gives what the frame gives, NRESULT_ERROR after an error record.
template <class Body> int runInCallFrame(Body&& body)
{
    zorafit::nestEngineScope scope(fuzzEngine());
    reportsSeen = 0;
    const int result = zorafit::nestCallFrame(NRESULT_ERROR, [&](zorafit::nestEngine&) {
        body();
        return NRESULT_DONE;
    });
    if (result == NRESULT_ERROR && reportsSeen == 0)
        __builtin_trap();
    return result;
}

} // namespace engineFuzz
