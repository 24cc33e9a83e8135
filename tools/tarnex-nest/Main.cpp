// tarnex-nest JOB.nip|JOB.prm: runs a nesting job from its job file alone, without a window; the
// status text and every message, with its number, go to stderr. Exit codes: 0 the job ran, 1 it
// failed or was stopped, 2 the job file cannot be read (no or a wrong extension, a missing file,
// a damaged job or header).
//
// This first form reads and checks the job; handing a read job to the engine is still to come,
// so a readable job ends with status 1 and a line saying so.

#include "engine/io/nip/nipBatchJob.h"
#include "engine/io/nip/nipReader.h"

#include <cstdio>
#include <string>

namespace {

using namespace zorafit;

// The runner's message boxes, captioned as the window would caption them.
void ShowBox(const char* text) { std::fprintf(stderr, "NEST: %s\n", text); }

int PrintMessage(int number, int, int, const char* text)
{
    std::fprintf(stderr, "%d: %s\n", number, text);
    return 0;
}

int NotRunYet(const std::string& path)
{
    std::fprintf(stderr, "tarnex-nest: %s: job %s was read; running a job on the engine is not available yet.\n",
                 path.c_str(), nipJobName(path).c_str());
    return 1;
}

int RunNestInputJob(const std::string& path)
{
    NipReader& reader = nipReader();
    if (nipReadFile(path) != 1) {
        nipReportReadFailure(path, reader, PrintMessage);
        nipRelease();
        return 2;
    }
    const bool hasDirectories = reader.settings()->directories != nullptr;
    nipRelease();
    if (!hasDirectories) {
        std::fprintf(stderr, "tarnex-nest: %s: the job gives no DIRECTORIES, so the engine stays closed.\n",
                     path.c_str());
        return 1;
    }
    return NotRunYet(path);
}

int RunParameterJob(const std::string& path)
{
    prmJobHeader header;
    if (prmReadHeader(path, header) != 1) {
        std::fprintf(stderr,
                     "tarnex-nest: %s: the file cannot be opened, or its lines 13 to 16 do not each name the "
                     "data folder, the temporary folder, the result folder and the error file.\n",
                     path.c_str());
        return 2;
    }
    return NotRunYet(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: tarnex-nest JOB.nip|JOB.prm\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    std::fputs("EXECUTING NESTING PROCESS.\n", stderr);
    switch (nipJobKindOf(path)) {
    case nipJobKind::noExtension:
        ShowBox("No Extension in the Input File");
        return 2;
    case nipJobKind::wrongExtension:
        ShowBox("Incorrect File Extension");
        return 2;
    case nipJobKind::nestInput:
        return RunNestInputJob(path);
    case nipJobKind::parameters:
        return RunParameterJob(path);
    }
    return 2;
}
