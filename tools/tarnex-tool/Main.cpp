// tarnex-tool: the program's files seen from outside. Each command's synopsis, options and exit
// codes are in CommandHelp.cpp, which "tarnex-tool --help" and "tarnex-tool COMMAND --help" print.
// Exit codes: 0 done, 1 wrong use, 2 the file is unknown or could not be read or written.
#include "engine/io/nip/nipDump.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "part/ops/StrokeFont.h"
#include "platform/CString.h"
#include "platform/FileIO.h"
#include "process/library/CutProcess.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/CommandHelp.h"
#include "tools/tarnex-tool/FileKinds.h"
#include "tools/tarnex-tool/SettingsCommand.h"
#include "tools/tarnex-tool/ToolFiles.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace tarnex::tool;

namespace tarnex::tool {
int RunPartOpsCommand(int argc, char** argv, tarnex::program::CProgramObjects& program);
int PartPairCommand(int argc, char** argv);
int RunContoursCommand(int argc, char** argv);
int RunProcessCommand(int argc, char** argv, tarnex::program::CProgramObjects& program);
int ConfigCommand(int argc, char** argv, tarnex::program::CProgramObjects& program);
int RunSequenceCommand(int argc, char** argv, tarnex::program::CProgramObjects& program);
int NcCommand(int argc, char** argv, tarnex::program::CProgramObjects& program);
int ReportCommand(int argc, char** argv, tarnex::program::CProgramObjects& program);
int RunCadCommand(int argc, char** argv, tarnex::program::CProgramObjects& program);
int NestStripCommand(int argc, char** argv);
int PlotCommand(int argc, char** argv, tarnex::program::CProgramObjects& program);
int NestRunCommand(int argc, char** argv, tarnex::program::CProgramObjects& program);
int EngineDumpCommand(int argc, char** argv);
} // namespace tarnex::tool

namespace {

int Usage()
{
    std::fputs(ToolUsage().c_str(), stderr);
    return 1;
}

// "--help" alone, or after a command: the manual of the tool or of the command on the standard output.
bool PrintHelp(int argc, char** argv)
{
    const auto isHelp = [](const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; };
    if (argc == 2 && isHelp(argv[1])) {
        const char* format = std::getenv(std::string(tarnex::kHelpFormatVariable).c_str());
        // The manual page holds every command whole; the terminal gets the list of them.
        std::fputs(tarnex::HelpOutput(ToolManPage(format && std::strcmp(format, "man") == 0)).c_str(), stdout);
        return true;
    }
    if (argc == 3 && isHelp(argv[2]))
        if (const CommandHelp* command = FindToolCommand(argv[1])) {
            std::fputs(tarnex::HelpOutput(CommandManPage(*command)).c_str(), stdout);
            return true;
        }
    return false;
}

// Keeps each listing entry on one line.
std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

const FileKind* KindOrComplain(const CString& path)
{
    const FileKind* kind = FindKind(path);
    if (!kind)
        std::fprintf(stderr, "%s: the file is of no kind this program reads.\n", path.ToUtf8().c_str());
    return kind;
}

bool IsJobFile(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".nip";
}

int PrintReport(int number, int, int, const char* text)
{
    std::fprintf(stderr, "%d: %s\n", number, text);
    return 0;
}

// The job's tree and records on stdout; a failed read gives its messages on stderr and status 2.
int DumpJobFile(const std::string& path)
{
    zorafit::NipReader& reader = zorafit::nipReader();
    const bool read = zorafit::nipReadFile(path) == 1;
    std::fputs(zorafit::nipDumpTree(reader.root()).c_str(), stdout);
    std::fputs(zorafit::nipDumpRecords(reader).c_str(), stdout);
    if (!read)
        zorafit::nipReportReadFailure(path, reader, PrintReport);
    zorafit::nipRelease();
    return read ? 0 : 2;
}

// The job read into its records and written again; a failed read is reported as dump reports it.
int ConvertJobFile(const std::string& in, const std::string& out)
{
    zorafit::NipReader& reader = zorafit::nipReader();
    const bool read = zorafit::nipReadFile(in) == 1;
    if (!read)
        zorafit::nipReportReadFailure(in, reader, PrintReport);
    // The engine writes a job to a path: it writes a private scratch file, and the output is saved
    // from it whole or not at all, as every output is.
    bool written = false;
    if (read) {
        const char* folder = std::getenv("TMPDIR");
        std::string scratch = std::string(folder && *folder ? folder : "/tmp") + "/tarnex-job-XXXXXX";
        const int fd = ::mkstemp(scratch.data());
        if (fd >= 0) {
            ::close(fd);
            std::string bytes;
            written = zorafit::nipWriteFile(scratch) == 0 &&
                      tarnex::ReadFileBytes(scratch, bytes) == tarnex::ReadResult::ok &&
                      tarnex::tool::WriteOutputFile(out, bytes);
            std::remove(scratch.c_str());
        }
    }
    if (read && !written)
        std::fprintf(stderr, "%s: the job file could not be written.\n", out.c_str());
    zorafit::nipRelease();
    return written ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails and the save says so, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (PrintHelp(argc, argv))
        return 0;
    tarnex::program::CProgramObjects program;
    tarnex::tool::ReadShownSettings(program.Settings());
    // The services of the subsystems above the program-wide objects: lead files and processes.
    tarnex::part::CPartServices& services = program.PartServices();
    services.LeadFiles = &ToolLeadFiles();
    services.ProcessLibrary = &ToolProcessLibrary(program.Config());
    services.Tabs = &ToolProcessLibrary(program.Config());
    // The planner reads the configuration's dynamics at each reset, so a configuration a command
    // loads later is the one it plans with.
    tarnex::nc::RegisterGlobalMotionPlanner(services, program.Config());
    // Etched and imported texts are drawn with the stroke fonts of TARNEX_FONTS, else our own.
    const char* fonts = std::getenv("TARNEX_FONTS");
    tarnex::part::SetFontsFolder(CString(fonts && *fonts ? fonts : TARNEX_FONTS_DIR));
    if (argc < 2)
        return Usage();
    if (!CheckCommandFiles(FilesOf(argc, argv)))
        return 2;
    const std::string command = argv[1];
    if (command == "dump" && argc >= 4 && std::string(argv[2]) == "engine") {
        const int rc = EngineDumpCommand(argc, argv);
        return rc == 1 ? Usage() : rc;
    }
    if (command == "dump" && argc == 3 && IsJobFile(argv[2]))
        return DumpJobFile(argv[2]);
    if (command == "dump" && argc == 3) {
        const CString path(argv[2]);
        const FileKind* kind = KindOrComplain(path);
        if (!kind)
            return 2;
        Listing listing;
        std::string message;
        if (!kind->dump(program, path, listing, message)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], message.c_str());
            return 2;
        }
        std::printf("kind = %s\n", kind->name);
        for (const auto& [key, value] : listing)
            std::printf("%s = %s\n", OneLine(key).c_str(), OneLine(value).c_str());
        return 0;
    }
    if (command == "convert" && argc == 4 && IsJobFile(argv[2]))
        return ConvertJobFile(argv[2], argv[3]);
    if (command == "convert" && argc == 4) {
        const CString in(argv[2]);
        const FileKind* kind = KindOrComplain(in);
        if (!kind)
            return 2;
        std::string message;
        if (!kind->convert(program, in, CString(argv[3]), message)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], message.c_str());
            return 2;
        }
        return 0;
    }
    if (command == "nc")
        return NcCommand(argc, argv, program);
    if (command == "plot") {
        const int rc = PlotCommand(argc, argv, program);
        return rc == 1 ? Usage() : rc;
    }
    if (command == "report") {
        const int rc = ReportCommand(argc, argv, program);
        return rc == 1 ? Usage() : rc;
    }
    if (command == "settings" && argc == 2)
        return SettingsCommand();
    if (command == "config")
        if (const int rc = ConfigCommand(argc, argv, program); rc != 1)
            return rc;
    if (command == "part-pair") {
        const int rc = PartPairCommand(argc, argv);
        return rc == 1 ? Usage() : rc;
    }
    if (const int rc = NestRunCommand(argc, argv, program); rc >= 0)
        return rc == 1 ? Usage() : rc;
    if (const int rc = NestStripCommand(argc, argv); rc >= 0)
        return rc == 1 ? Usage() : rc;
    if (const int rc = RunPartOpsCommand(argc, argv, program); rc >= 0)
        return rc == 1 ? Usage() : rc;
    if (const int rc = RunContoursCommand(argc, argv); rc >= 0)
        return rc == 1 ? Usage() : rc;
    if (const int rc = RunProcessCommand(argc, argv, program); rc >= 0)
        return rc == 1 ? Usage() : rc;
    if (const int rc = RunSequenceCommand(argc, argv, program); rc >= 0)
        return rc == 1 ? Usage() : rc;
    if (const int rc = RunCadCommand(argc, argv, program); rc >= 0)
        return rc == 1 ? Usage() : rc;
    return Usage();
}
