// The engine's default error handler, its error file and the host's setup calls.

#include "engine/api/zorafit.h"

#include "engine/api/nestCallFrame.h"

#include <cstdio>
#include <string>
#include <string_view>

using namespace zorafit;

namespace {

constexpr std::size_t handlerTextLimit = 511;

// Either kind of slash marks a path: out/nest.err is used as given, while nest.err goes into the
// folder that errorFileFolder picks.
bool namesFolder(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

// Where a bare error-file name goes: the result folder, else the open engine's work folder.
std::string errorFileFolder(const nestEngine& e)
{
    if (!e.errorOutput.resultFolder.empty()) return e.errorOutput.resultFolder;
    if (e.state != nestStateClosed) return e.workFolder;
    return {};
}

void reportToHook(nestEngine& e, int number, const char* text)
{
    // Without a hook the report is dropped.
    if (e.errorOutput.hook)
        e.errorOutput.hook(number, nestCallbackValue(nestSeverity::warning), nestCallbackValue(nestOutput::shown),
                           text);
}

} // namespace

// Returns 0 for a missing name, for a bare name with no folder to put it in, and when the file
// cannot be opened.
extern "C" int nestErrorLogOpen(const char* name)
{
    if (!name || !*name) return 0;
    nestEngine& e = nestCurrentEngine();
    std::string path;
    if (namesFolder(name)) {
        path = name;
    } else {
        std::string folder = errorFileFolder(e);
        if (folder.empty()) return 0;
        path = folder + "/" + name;
    }
    e.errorOutput.file = nestFileOpen(e, path, "w");
    return e.errorOutput.file ? 1 : 0;
}

extern "C" void nestErrorLogClose(void) { nestCurrentEngine().errorOutput.file.reset(); }

// Answers 1 after a warning and 0 after anything worse, in which case it also asks for the engine
// to be closed. Severities 1 and 2 count as warnings, every other value as fatal.
extern "C" int nestDefaultErrorHandler(int messageNumber, int severity, int outputMode, const char* text)
{
    (void)messageNumber;
    nestEngine& e = nestCurrentEngine();
    // The file is opened on the first error and not before. If that fails, the next error tries
    // again.
    if (!e.errorOutput.file) nestErrorLogOpen("zorafit.err");
    std::string shown(text ? text : "");
    if (shown.size() > handlerTextLimit) shown.resize(handlerTextLimit);
    bool warning = severity == 1 || severity == 2;
    // Other output modes write nothing, but a fatal error still leads to the close below.
    if (outputMode == 2 || outputMode == 3) {
        if (std::FILE* file = e.errorOutput.file.get()) {
            std::fprintf(file, warning ? "( WARNING ) %s\n" : "( FATAL ERROR ) %s\n", shown.c_str());
            // Flushed at once so that the line is on disk even if the program ends abruptly
            // afterwards.
            std::fflush(file);
        }
        // Without a message box the fatal text goes where a console user sees it.
        if (!warning) std::fprintf(stderr, "NEST: %s\n", shown.c_str());
    }
    if (warning) return 1;
    // When an entry call is running, the close waits for its frame to end, so the handler can
    // still return to its caller.
    nestRequestClose(e);
    return 0;
}

// Mode 1 ignores the handler passed in, and any mode but 0 and 1 leaves the hook as it was.
extern "C" void nestSetErrorHandler(nestErrorCB handler, int mode)
{
    nestEngine& e = nestCurrentEngine();
    if (mode == 0) e.errorOutput.hook = handler;
    if (mode == 1) e.errorOutput.hook = nestDefaultErrorHandler;
}

extern "C" void nestSetDirectories(const char* dataFolder, const char* resultFolder, const char* tempFolder)
{
    nestEngine& e = nestCurrentEngine();
    struct given {
        const char* value;
        std::string* folder;
        int message;
        const char* text;
    };
    const given all[] = {
        {dataFolder, &e.errorOutput.dataFolder, nestMsgDataFolder, "Invalid data directory."},
        {resultFolder, &e.errorOutput.resultFolder, nestMsgResultFolder, "Invalid result directory."},
        {tempFolder, &e.errorOutput.tempFolder, nestMsgTempFolderGiven, "Invalid temporary directory."},
    };
    // A null folder falls back to the current one and is reported as a warning, and the remaining
    // folders are still set.
    for (const given& g : all) {
        *g.folder = g.value ? g.value : ".";
        if (!g.value) reportToHook(e, g.message, g.text);
    }
}
