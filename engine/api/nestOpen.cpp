// The open and close calls and the build text.

#include "engine/api/zorafit.h"

#include "engine/api/nestCallFrame.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

using namespace zorafit;

namespace {

// Opens and closes the engine session and supplies the build text. An open resets the callbacks,
// insists on the closed state, makes a work folder, initialises the session and the order input,
// and only then marks the engine open. The journal starts last because its path and its record of
// made files belong to the session just set up. A close undoes this in turn: order input, work
// folder, leak check, then the closed state. All three calls run inside nestCallFrame and work on
// the engine it hands them.
constexpr const char* engineVersion = "17p5";
constexpr const char* engineBuildDate = "30/09/2005";

std::string buildText()
{
    // strcmp answers 0 on equality, so "DV" in either constant selects the development text. With
    // the present values the result is "QZ17p5-30/09/2005".
    if (std::strcmp(engineVersion, "DV") == 0 || std::strcmp(engineBuildDate, "DV") == 0)
        return "Zorafit Development Version";
    return std::string("QZ") + engineVersion + "-" + engineBuildDate;
}

void startJournal(nestEngine& e, const std::string& directory, int clean)
{
    e.journal.path = nestWorkPath(e, nestJournal::fileName(std::time(nullptr)));
    std::string first = "NOpenZorafit(" + directory + ", " + std::to_string(clean) + ");";
    // The path has to be set before create. A failure clears it again, and only a created journal
    // is entered in filesMade.
    if (!e.journal.create(first)) {
        e.journal.path.clear();
        nestReportMessage(nestMsgJournalFile, nestSeverity::error, nestOutput::logged);
        return;
    }
    e.filesMade.push_back(e.journal.path);
}

} // namespace

extern "C" int NOpenZorafit(const char* directory, int clean, nestErrorCB errorCallback)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // The slots are reset before the state test, so a refused open empties them too.
        nestResetCallbacksForOpen(e.callbacks, errorCallback);
        if (e.state != nestStateClosed)
            throw nestErrorGenBuild(nestMsgOpenState, nestSeverity::fatal, nestOutput::hidden);
        std::string base = directory ? directory : "";
        // Any nonzero value cleans, and it does so before the new folder exists.
        if (clean) nestCleanEarlierWorkFolders(e);
        std::string folder = nestMakeWorkFolder(e, base);
        if (folder.empty()) throw nestErrorGenBuild(nestMsgTempFolder, nestSeverity::fatal, nestOutput::shown, base);
        e.baseFolder = base;
        nestSessionInit(e, folder);
        nestOrderInputOpen(e);
        e.state = nestStateOpen;
        if (e.journal.on) startJournal(e, base, clean);
        char scratch[NBUILD_TEXT_SIZE];
        NInqGetBuildInfo(scratch);
        return NRESULT_DONE;
    });
}

extern "C" int NCloseZorafit(void)
{
    return nestCallFrame(NRESULT_DONE, [](nestEngine& e) {
        e.journal.call(e.state, "\nNCloseZorafit();");
        // Read before the state is overwritten below, so that closing an engine that is not open
        // gives no leak warning.
        bool wasOpen = e.state != nestStateClosed;
        nestOrderInputClose(e);
        std::error_code ec;
        // remove deletes a directory only when it is empty. Otherwise it returns false, with the
        // reason in ec instead of an exception, and the folder stays listed in workFoldersMade.
        if (!e.workFolder.empty() && nestPathExists(e.workFolder) == 0 && std::filesystem::remove(e.workFolder, ec))
            std::erase(e.workFoldersMade, e.workFolder);
        // Memory is owned by scope, so whatever is still counted as allocated has leaked.
        int open = 0;
        nestOpenAllocCount(&open);
        if (wasOpen && open > 0) nestReportMessage(nestMsgMemoryLeak, nestSeverity::warning, nestOutput::shown, open);
        e.partListFlag = 0;
        e.state = nestStateClosed;
        return NRESULT_DONE;
    });
}

extern "C" int NInqGetBuildInfo(char* text)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        std::string build = buildText();
        if (text) {
            // One byte is kept for the terminator, so the caller's buffer needs at most
            // NBUILD_TEXT_SIZE bytes and a longer text is cut. A null buffer skips the copy but
            // still answers NRESULT_DONE.
            std::size_t n = std::min<std::size_t>(build.size(), NBUILD_TEXT_SIZE - 1);
            std::memcpy(text, build.data(), n);
            text[n] = '\0';
        }
        e.journal.call(e.state, "\nNInqGetBuildInfo(%s)", build.c_str());
        return NRESULT_DONE;
    });
}
