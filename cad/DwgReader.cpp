/*
 * Finds the DWG reader and runs it as a child process that turns a DWG file into DXF text. Its
 * three places come from the environment, PATH or the build; one check words what is missing, and
 * DwgToDxf repeats that check before it starts anything. The child writes its DXF into a temporary
 * file and its complaints into a pipe on standard error. The parent reads the pipe until it closes
 * or the time is up, reaps the child and then reads the file.
 */
#include "cad/DwgReader.h"

#include "platform/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; posix_spawn hands it on as the child's
// environment.
extern char** environ;

namespace tarnex::cad {

namespace {

#ifndef TARNEX_DWG_READER_DIR
#define TARNEX_DWG_READER_DIR ""
#endif
#ifndef TARNEX_DWG_SCRIPT
#define TARNEX_DWG_SCRIPT ""
#endif

// A variable set to nothing counts as unset, so FindDwgReader falls back to its default.
std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

bool IsExecutable(const std::string& path)
{
    // The access test alone would accept a folder, whose execute bit means that it can be entered.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The first of the names that is an executable file in a folder of PATH.
std::string OnPath(std::initializer_list<const char*> names)
{
    const std::string path = Env("PATH");
    // The names are the outer loop, so a "node" in the last folder wins over a "nodejs" in the
    // first.
    for (const char* name : names) {
        size_t from = 0;
        while (from <= path.size()) {
            const size_t colon = path.find(':', from);
            const std::string dir = path.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
            // An empty entry, as in "/bin::/usr/bin", would by custom mean the current folder; it
            // is skipped.
            if (!dir.empty()) {
                const std::string candidate = dir + "/" + name;
                if (IsExecutable(candidate))
                    return candidate;
            }
            if (colon == std::string::npos)
                break;
            from = colon + 1;
        }
    }
    return {};
}

constexpr const char* kPackage = "@mlightcad/libredwg-web";
constexpr const char* kReadBy = "DWG drawings are read by LibreDWG under Node.js, and ";

} // namespace

DwgReaderPlace FindDwgReader()
{
    DwgReaderPlace place;
    place.node = Env("TARNEX_NODE");
    if (place.node.empty())
        place.node = OnPath({"node", "nodejs"});
    place.folder = Env("TARNEX_DWG_READER");
    if (place.folder.empty())
        place.folder = TARNEX_DWG_READER_DIR;
    place.script = Env("TARNEX_DWG_SCRIPT");
    if (place.script.empty())
        place.script = TARNEX_DWG_SCRIPT;
    return place;
}

std::string MissingDwgReader(const DwgReaderPlace& place)
{
    std::error_code error;
    const bool package = !place.folder.empty() &&
                         std::filesystem::is_regular_file(
                             std::filesystem::path(place.folder) / "node_modules" / kPackage / "package.json", error);
    const bool script = !place.script.empty() && std::filesystem::is_regular_file(place.script, error);
    const std::string in = place.folder.empty() ? std::string("the build") : place.folder;
    // FindDwgReader takes TARNEX_NODE as it stands, so a wrong path comes to light only here; a
    // program found on PATH has already passed this test.
    if (!place.node.empty() && !IsExecutable(place.node))
        return kReadBy + place.node + " cannot be run: run tools/install-deps.sh, which installs Debian's nodejs.";
    if (place.node.empty() && !package)
        return std::string(kReadBy) + "neither Node.js nor the npm package " + kPackage +
               " is installed: run tools/install-deps.sh, which installs Debian's nodejs and npm and the package "
               "into " +
               in + ".";
    if (place.node.empty())
        return std::string(kReadBy) + "Node.js is not installed: run tools/install-deps.sh, which installs "
                                      "Debian's nodejs and npm.";
    if (!package)
        return std::string(kReadBy) + "the npm package " + kPackage + " is not installed in " + in +
               ": run tools/install-deps.sh, which installs it there.";
    if (!script)
        return std::string(kReadBy) + "the script dwg-to-dxf.mjs is not at " + place.script + ".";
    return {};
}

bool DwgToDxf(const DwgReaderPlace& place, const std::string& dwgPath, std::string& dxf, std::string& message,
              int seconds)
{
    dxf.clear();
    message = MissingDwgReader(place);
    if (!message.empty())
        return false;
    std::string out = (std::filesystem::temp_directory_path() / "tarnex-dwg-XXXXXX.dxf").string();
    // The 4 is the length of ".dxf", which follows the X's. The call writes the chosen name into
    // out and creates the file, so the name is taken before the reader writes to it.
    const int made = ::mkstemps(out.data(), 4);
    if (made < 0) {
        message = "no temporary file for the DWG reader's output";
        return false;
    }
    ::close(made);
    // Deletes the temporary file on each return from here on, failures included.
    struct Remove {
        std::string path;
        ~Remove() { ::unlink(path.c_str()); }
    } remove{out};

    int errPipe[2];
    if (::pipe(errPipe) != 0) {
        message = "the DWG reader could not be started";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The child's standard error becomes the write end of the pipe; both original ends are then
    // closed there, so that only descriptor 2 keeps the pipe open in the child.
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[1]);
    std::vector<std::string> args{place.node, place.script, place.folder, dwgPath, out};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn; a
    // null ends the list.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, place.node.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ::close(errPipe[0]);
        message = "Node.js (" + place.node + ") could not be started";
        return false;
    }
    // What the reader says on standard error, until it closes it or the time is up.
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{errPipe[0], POLLIN, 0};
        // Waits a second at most, then the loop looks at the deadline again.
        const int ready = ::poll(&p, 1, int(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char buf[1024];
        const ssize_t n = ::read(errPipe[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Once 4096 bytes are held, further text is read but dropped: an unread pipe would fill up
        // and block the reader.
        if (said.size() < 4096)
            said.append(buf, size_t(n));
    }
    ::close(errPipe[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    // The wait is needed after a kill too, or the ended child would stay in the process table.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r'))
        said.pop_back();
    // Of the two lines "reading" and "bad header" only the second is kept, and the message becomes
    // "DWG: bad header".
    if (const size_t nl = said.rfind('\n'); nl != std::string::npos)
        said = said.substr(nl + 1); // the reader's last line says why
    if (timedOut) {
        message = "the DWG reader did not finish in " + std::to_string(seconds) + " seconds";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        message = said.empty() ? std::string("the DWG reader failed") : "DWG: " + said;
        return false;
    }
    if (ReadFileBytes(out, dxf) != ReadResult::ok || dxf.empty()) {
        message = "the DWG reader wrote no drawing";
        dxf.clear();
        return false;
    }
    return true;
}

} // namespace tarnex::cad
