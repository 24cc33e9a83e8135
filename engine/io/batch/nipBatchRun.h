#pragma once

// The stand-alone batch run: a nest-input or parameter job run on the engine from its file
// alone, its results written by the result writers. A runner shows the status and may stop the
// run; the engine's reports reach it through its error callback.

#include <string>

#include "engine/base/nestCallbackTypes.h"

namespace zorafit {

// What the runner shows: the status text with the two bars' figures (work files made of
// expected, sheets nested of their total).
using nipStatusCB = void (*)(const char* text, int done, int expected, int sheets, int sheetTotal);

struct nipBatchRunner {
    nestErrorCB errorCallback = nullptr; // null: the engine's default error handler
    nipStatusCB status = nullptr;
    void (*messageBox)(const char* text) = nullptr;
};

// Clears the go-on flag, as closing the status window does: the next progress call reports 24
// and stops the run. Safe to call from a signal handler.
void nipBatchStop();

// Runs the job file by its extension: 1 when the job ran, 0 when it failed or was stopped;
// sheetsNested is the count the result writers kept.
int nipBatchRunJobFile(const std::string& path, const nipBatchRunner& runner, int& sheetsNested);

// The batch progress callback and the cluster-lead callback the open routine installs.
int nipBatchProgress(int code, const char* text);
int nipBatchClusterLead(const char* name, nestErrorCB errorCallback);

} // namespace zorafit
