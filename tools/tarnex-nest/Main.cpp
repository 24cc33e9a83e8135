// tarnex-nest JOB.nip|JOB.prm: runs a nesting job from its job file alone. Every message, with its
// number, goes to stderr, the result files where the job says. With a display the run shows its
// progress window (warnings on its status line, fatal errors in a box) and closing it stops the
// run; without one the status text with its two figures goes to stderr and Ctrl-C stops the run.
// Exit codes:
// 0 the job ran, 1 it failed or was stopped (a STRIP job is not run), 2 the job file cannot be
// read (no or a wrong extension, a missing file, a damaged job or header).

#include "engine/api/zorafit.h"
#include "engine/io/batch/nipBatchRun.h"
#include "engine/io/batch/nipEngineCalls.h"
#include "engine/io/nip/nipBatchJob.h"
#include "engine/io/nip/nipReader.h"
#include "platform/ManPage.h"
#include "tools/tarnex-nest/ui/BatchProgressWindow.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

tarnex::CManPage ManualPage()
{
    tarnex::CManPage page("tarnex-nest", "a job file of the Tarnex nesting engine run on its own");
    page.Section("SYNOPSIS");
    page.Line("tarnex-nest JOB.nip|JOB.PRM");
    page.Line("tarnex-nest --help");
    page.Section("DESCRIPTION");
    page.Paragraph("tarnex-nest applies the job's settings, parameters, parts and sheets to the nesting engine, "
                   "nests the order (or computes a parallelogram grid) and writes the result files the job names. "
                   "Parts and sheets are read from the job's DATA folder and results go to OUTPUT; the engine's "
                   "work folder is made under TEMPORARY and removed at the end. Relative folders are taken from "
                   "the job file's folder.");
    page.Paragraph("Every message of the engine goes to the standard error with its number. With a display a "
                   "progress window shows the work files and sheets done, warnings on its status line and fatal "
                   "errors in a box, and Cancel stops the run; without one the status goes to the standard error "
                   "and Ctrl-C stops the run. A STRIP job is read but not run: strip layouts are not generated.");
    page.Section("OPTIONS");
    page.Item("--help", "print this manual");
    page.Section("EXIT STATUS");
    page.Item("0", "the job ran");
    page.Item("1", "the run failed or was stopped, or the job is a STRIP job or gives no DIRECTORIES");
    page.Item("2", "the job file cannot be read (no or a wrong extension, a missing file, a damaged job or "
                   "header), or the command line was wrong");
    page.Section("ENVIRONMENT");
    page.Item("DISPLAY", "with a display the run shows its progress window");
    page.Section("SEE ALSO");
    page.Paragraph("tarnex(1), tarnex-tool(1).");
    return page;
}

using namespace zorafit;

// The runner's message boxes, captioned as the window would caption them.
void ShowBox(const char* text) { std::fprintf(stderr, "NEST: %s\n", text); }

int PrintMessage(int number, int, int, const char* text)
{
    std::fprintf(stderr, "%d: %s\n", number, text);
    return 0;
}

// Every engine message with its number, then the engine's own handling of it (the error file,
// and closing the engine after a fatal one).
int ReportMessage(int number, int severity, int mode, const char* text)
{
    std::fprintf(stderr, "%d: %s\n", number, text ? text : "");
    return nestDefaultErrorHandler(number, severity, mode, text);
}

// One line per change of the status text, so a long run does not flood the terminal.
void ShowStatus(const char* text, int done, int expected, int sheets, int sheetTotal)
{
    static std::string last;
    if (last == text)
        return;
    last = text;
    std::fprintf(stderr, "%s [%d/%d work files, %d/%d sheets]\n", text, done, expected, sheets, sheetTotal);
}

void OnInterrupt(int) { nipBatchStop(); }

// The window's side of the run: warnings on the status line, fatal errors in a box; the bars
// pumped at every progress call.
int WindowMessage(int number, int severity, int mode, const char* text)
{
    std::fprintf(stderr, "%d: %s\n", number, text ? text : "");
    if (severity == 1 || severity == 2)
        tarnex::ui::engineBatchProgressStatus(text);
    else
        tarnex::ui::engineMessageBox(text);
    return nestDefaultErrorHandler(number, severity, mode, text);
}

void PumpWindow(const char*, int done, int expected, int sheets, int sheetTotal)
{
    if (tarnex::ui::engineBatchProgressPump(done, expected, sheets, sheetTotal) == 0)
        nipBatchStop();
}

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

// A job file that cannot be read is told apart before the run, for its exit status.
int CheckReadable(const std::string& path, nipJobKind kind)
{
    if (kind == nipJobKind::noExtension) {
        ShowBox("No Extension in the Input File");
        return 2;
    }
    if (kind == nipJobKind::wrongExtension) {
        ShowBox("Incorrect File Extension");
        return 2;
    }
    if (kind == nipJobKind::parameters) {
        prmJobHeader header;
        if (prmReadHeader(path, header) == 1)
            return 0;
        std::fprintf(stderr,
                     "tarnex-nest: %s: the file cannot be opened, or its lines 13 to 16 do not each name the "
                     "data folder, the temporary folder, the result folder and the error file.\n",
                     path.c_str());
        return 2;
    }
    NipReader& reader = nipReader();
    const int read = nipReadFile(path);
    if (read != 1)
        nipReportReadFailure(path, reader, PrintMessage);
    const bool hasDirectories = read == 1 && reader.settings()->directories != nullptr;
    const bool strip = read == 1 && reader.settings()->nestType == "STRIP";
    nipRelease();
    if (read != 1)
        return 2;
    // A strip job's settings are read, but no strip layout is generated: its run would only meet
    // an empty order.
    if (strip) {
        std::fprintf(stderr, "tarnex-nest: %s: a STRIP job; strip layouts are not generated, so the job is not run.\n",
                     path.c_str());
        return 1;
    }
    if (!hasDirectories) {
        std::fprintf(stderr, "tarnex-nest: %s: the job gives no DIRECTORIES, so the engine stays closed.\n",
                     path.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(tarnex::HelpOutput(ManualPage()).c_str(), stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs("usage: tarnex-nest JOB.nip|JOB.PRM\n       tarnex-nest --help\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    std::fputs("EXECUTING NESTING PROCESS.\n", stderr);
    if (const int status = CheckReadable(path, nipJobKindOf(path)); status != 0)
        return status;
    std::signal(SIGINT, OnInterrupt);
    nipBatchRunner runner;
    runner.errorCallback = ReportMessage;
    runner.status = ShowStatus;
    runner.messageBox = ShowBox;
    std::unique_ptr<QApplication> application;
    if (HasDisplay()) {
        application = std::make_unique<QApplication>(argc, argv);
        tarnex::ui::engineBatchProgressOpen("EXECUTING NESTING PROCESS.");
        runner.errorCallback = WindowMessage;
        runner.status = PumpWindow;
        runner.messageBox = tarnex::ui::engineMessageBox;
    }
    nipSetReportHandler(runner.errorCallback);
    int sheets = 0;
    const int ran = nipBatchRunJobFile(path, runner, sheets);
    if (application)
        tarnex::ui::engineBatchProgressClose();
    if (ran != 1) {
        std::fprintf(stderr, "tarnex-nest: %s: the run failed.\n", path.c_str());
        return 1;
    }
    std::fprintf(stderr, "tarnex-nest: %s: %d sheets nested.\n", path.c_str(), sheets);
    return 0;
}
