/*
 * Runs one job from its file. The extension picks the nest-input or the parameter path, and on
 * either one an order runs only after the engine is open, its callbacks are installed and the
 * result writers have their settings. The state of the run sits in file-level variables that the
 * engine's callbacks read, so one run at a time is possible and the reset has to come first.
 * During nesting, control comes back through the progress callback, which commits orientations,
 * refreshes the status and turns a stop request into a zero return.
 */
#include "engine/io/batch/nipBatchRun.h"

#include <csignal>
#include <cstring>

#include "engine/api/zorafit.h"
#include "engine/io/batch/nipApply.h"
#include "engine/io/geometry/geometryFromFile.h"
#include "engine/io/geometry/partFiles.h"
#include "engine/io/nip/nipBatchJob.h"
#include "engine/io/results/ioResultFiles.h"

namespace zorafit {

namespace {

// Volatile and of this type so that a signal handler may clear it while the progress callback
// reads it.
volatile std::sig_atomic_t goOn = 1;
nipBatchRunner current;
int progressCounter = 0;
// One-shot flags for progress action 2: 1 while the commit is still to be made, 0 for the rest of
// the run once it was.
int firstPending = 1;
int secondPending = 1;
int lastOrientation = 0;

nestErrorCB errorCallback() { return current.errorCallback ? current.errorCallback : nestDefaultErrorHandler; }

void showBox(const char* text)
{
    if (current.messageBox) current.messageBox(text);
}

int readOrientation()
{
    // A failed inquiry leaves the last orientation standing, or 0 when none was read in this run,
    // so the caller gets a value either way.
    char name[256] = {};
    int orientation = 0, mirror = 0;
    double angle = 0, xll = 0, yll = 0, xm = 0, ym = 0, bl = 0, bw = 0;
    if (NInqNestedPartOrientation(name, &orientation, &angle, &xll, &yll, &xm, &ym, &bl, &bw, &mirror) == 1)
        lastOrientation = orientation;
    return lastOrientation;
}

// The commits the job asks for at the orientation codes.
void steer(int code)
{
    const nipJobSettings& job = nipJob();
    // Only the one code the job names gets through. With the default state 15 nothing is
    // committed, because the progress callback passes on just 13, 14 and 16.
    if (job.progressState != code) return;
    const int mode = job.progressAction;
    if (code == 13) {
        const int orientation = readOrientation();
        // Action 0 commits only if the engine already stands at the requested orientation; action
        // 3 commits whichever one is current.
        if (mode == 0 && orientation == job.progressOrientation) NCommitNestedOrientation(0, job.progressOrientation);
        if (mode == 3) NCommitNestedOrientation(3, orientation);
    } else if (code == 14) {
        const int orientation = readOrientation();
        if (mode == 3) NCommitNestedOrientation(3, orientation);
        else if (mode == 1) NCommitNestedOrientation(1, job.progressOrientation);
        else if (mode == 2 && firstPending) {
            NCommitNestedOrientation(2, orientation);
            firstPending = 0;
        }
    } else if (code == 16 && mode == 2 && secondPending) {
        NCommitNestedOrientation(2, lastOrientation);
        secondPending = 0;
    }
}

void showStatus(const char* text)
{
    if (!current.status) return;
    const int expected = ioGetWorkFileCount();
    // The counter counts progress calls, not files, so it is capped to keep the bar from passing
    // its end: 12 calls against 10 expected files show 10 of 10.
    current.status(text ? text : "", std::min(progressCounter, expected), expected, ioGetSheetProgress(),
                   ioGetSheetQuantity());
}

// The batch callbacks into the open engine: 1, or 0 with the engine closed again.
int installCallbacks()
{
    const nestErrorCB handler = errorCallback();
    // The start result is kept and tested together with the end result, so the bracket is closed
    // even when the start failed.
    const int ok = NStartSettingCallBacks();
    NSetErrorHandlerCB(handler);
    NSetProgressFunctionCB(nipBatchProgress);
    NSetNewPartGeomHandleCB(NReadGeometryFromDwg);
    NSetNewSheetGeomHandleCB(NReadGeometryFromDwg);
    NSetClusterLeadGeomHandleCB(nipBatchClusterLead);
    NSetNestedSheetResultCB(ioNestedSheetResultCB);
    NSetNestedOrderResultCB(ioNestedOrderResultCB);
    NSetRuntimeSheetAdditionCB(ioRuntimeSheetAdditionCB);
    NSetRuntimePartAdditionCB(ioRuntimePartAdditionCB);
    const int end = NEndSettingCallBacks();
    if (ok != 0 && end != 0) return 1;
    NCloseZorafit();
    return 0;
}

// Handed to the job's applying as its open callback, since the folders are known only once the job
// is read. The directories are set before the engine opens, and 1 means open with callbacks in
// place.
int openEngine(const std::string& data, const std::string& output, const std::string& temporary)
{
    nestSetDirectories(data.c_str(), output.c_str(), temporary.c_str());
    if (NOpenZorafit(temporary.c_str(), 1, errorCallback()) != 1) return 0;
    return installCallbacks();
}

// The result writers' settings from the applied job.
void settleResults(const std::string& jobName)
{
    const nipJobSettings& job = nipJob();
    ioResultSettings& io = ioSettings();
    io.format = job.format;
    io.resultName = job.resultName;
    io.outputDirectory = job.outputFolder;
    io.resultDirectory = job.outputFolder;
    io.jobName = jobName;
    io.sequencing = job.sequencing;
    io.strip = job.strip;
}

// The end of a run after its order: -1 (stopped or failed) and 0 are failures.
int finishOrder(int result, int& sheetsNested)
{
    // The count comes from the result writers and not from the engine, so it can be read after
    // closing. On failure sheetsNested keeps the 0 set at the start of the run.
    NCloseZorafit();
    nestErrorLogClose();
    if (result == 1) sheetsNested = ioGetTotalSheetsNested();
    return result == 1 ? 1 : 0;
}

// A grid job instead of an order: the lattice of the request's part, written to the result file.
// A failed generation has been reported by the engine and leaves no result.
int runParallelogram()
{
    // A reference and not a copy, so clearing it on failure also clears the stored job's request.
    nipParallelogramRequest& request = nipJob().parallelogram;
    // Eleven figures, g[0] to g[10], filled by the engine and passed on unchanged to the writer.
    double g[11] = {};
    NPrlgmInitGridGeneration();
    if (NPrlgmPerformGridGeneration(request.partName.c_str(), request.separation, &g[0], &g[1], &g[2], &g[3], &g[4],
                                    &g[5], &g[6], &g[7], &g[8], &g[9], &g[10]) != 1) {
        NCloseZorafit();
        nestErrorLogClose();
        request = nipParallelogramRequest{};
        return 0;
    }
    NPrlgmEndGridGeneration();
    const int written = ioWriteParallelogramResult(request.partName, request.separation, 0.0, g);
    NCloseZorafit();
    nestErrorLogClose();
    return written;
}

void resetRun(const nipBatchRunner& runner)
{
    // The runner is stored first because the callbacks and message boxes read it from here. A stop
    // requested before this point is forgotten.
    current = runner;
    goOn = 1;
    progressCounter = 0;
    firstPending = secondPending = 1;
    lastOrientation = 0;
    ioState() = ioResultState{};
}

int runNestInput(const std::string& path, int& sheetsNested)
{
    const std::string jobName = nipJobName(path);
    if (nipApplyJobFile(path, nipEngine(), openEngine) == 0) {
        if (nipJob().jobType == 1) NCloseZorafit();
        return 0;
    }
    const nipJobSettings& job = nipJob();
    // Shear and rectangular jobs count as done once applied: no order is run for them and
    // sheetsNested stays 0.
    if (job.jobType == 2 || job.jobType == 3) return 1;
    settleResults(jobName);
    if (job.parallelogram.on) return runParallelogram();
    return finishOrder(NNestOrder(), sheetsNested);
}

int runParameterJob(const std::string& path, int& sheetsNested)
{
    prmJobHeader header;
    if (prmReadHeader(path, header) != 1) return 0;
    nestSetDirectories(header.dataDirectory.c_str(), header.resultDirectory.c_str(), header.temporaryDirectory.c_str());
    // The log is opened only when the runner brings no callback of its own and reports go to the
    // default handler.
    if (!current.errorCallback) nestErrorLogOpen(header.errorFile.c_str());
    // The header names no message file: the run reads the one the job applied last named, in
    // that job's language; none when no job named one.
    nipJobSettings job;
    job.messageFile = nipJob().messageFile;
    job.language = nipJob().language;
    job.dataFolder = header.dataDirectory;
    job.outputFolder = header.resultDirectory;
    // Replaces the whole stored job, so steering, strip and grid requests of an earlier job do not
    // carry over. The message file and language must be copied out before this.
    nipJob() = job;
    if (NOpenZorafit(header.temporaryDirectory.c_str(), 1, errorCallback()) != 1) return 0;
    if (installCallbacks() == 0) return 0;
    if (!job.messageFile.empty()) nipEngine().readMessageFile(job.messageFile, job.language);
    settleResults(nipJobName(path));
    if (NStartNestOrder() == 0) {
        NCloseZorafit();
        return 0;
    }
    return finishOrder(NNestOrder(), sheetsNested);
}

} // namespace

// Nothing but one flag assignment, as a signal handler requires; the effect waits for the next
// progress call.
void nipBatchStop() { goOn = 0; }

int nipBatchProgress(int code, const char* text)
{
    // Code 3 restarts the count, and the call itself is then counted, so the status shows 1 after
    // it, or 0 when no files are expected.
    if (code == 3) progressCounter = 0;
    if (code == 13 || code == 14 || code == 16) steer(code);
    ++progressCounter;
    showStatus(text);
    if (goOn) return 1;
    errorCallback()(24, 2, 3, "Program Terminated By The User.");
    return 0;
}

int nipBatchClusterLead(const char* name, nestErrorCB)
{
    // Called by the engine while it takes lead geometry; a null name is skipped and the result is
    // 0 either way.
    if (name) clusterReadLeadGeometry(nipJob().dataFolder, name);
    return 0;
}

int nipBatchRunJobFile(const std::string& path, const nipBatchRunner& runner, int& sheetsNested)
{
    // Comes before the extension is checked because the message boxes below already go through the
    // stored runner.
    resetRun(runner);
    sheetsNested = 0;
    switch (nipJobKindOf(path)) {
    case nipJobKind::noExtension:
        showBox("No Extension in the Input File");
        return 0;
    case nipJobKind::wrongExtension:
        showBox("Incorrect File Extension");
        return 0;
    case nipJobKind::nestInput:
        return runNestInput(path, sheetsNested);
    case nipJobKind::parameters:
        return runParameterJob(path, sheetsNested);
    }
    return 0;
}

} // namespace zorafit
