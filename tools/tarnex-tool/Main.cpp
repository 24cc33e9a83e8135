// tarnex-tool: the program's files seen from outside.
//   dump FILE        what the program loaded from FILE, as sorted "key = value" lines
//   dump engine FILE [KIND]  what the nesting engine reads from one of its input or result files
//   dump JOB.nip     a nesting job file's tree as read, then its records
//   convert IN OUT   load IN and save it to OUT in the current form (a job file as the engine writes jobs)
//   settings         every settings value with its source
//   config ...       list, make, rename, delete, back up and restore configuration sets
//   leads, move-start, reverse, tabs, etch, transform, offset: cutting technology on a part
//                    file, written to a new one (see PartOpsCommands.cpp)
//   part-pair A.prt X Y ANGLE B.prt X Y ANGLE   how two placed parts relate and how far apart they are
//   contours OP A B  the engine's contour operations on two part files (see ContoursCommand.cpp)
//   sequence IN OUT  feature avoidance on a part, or the cut sequence of a nest's layouts
//   nc IN OUT [--config FILE.CFG]   the NC program of a nest or a part for the machine
//   nest JOB.nst OUT.nst ...  the job nested by the engine (NestRunCommand.cpp)
//   nest-strip INSTANCE.json ...  a strip packing instance nested by the engine (NestStripCommand.cpp)
//   custom-leads, process-blocks: custom lead files on a part, and the process blocks of a
//                    library or parameter set (see ProcessCommands.cpp)
//   plot PROGRAM.cnc the run time of every sheet of an NC program (see PlotCommand.cpp)
// Exit codes: 0 done, 1 wrong use, 2 the file is unknown or could not be read or written.
#include "engine/io/nip/nipDump.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"
#include "part/ops/StrokeFont.h"
#include "platform/CString.h"
#include "process/library/CutProcess.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/FileKinds.h"
#include "tools/tarnex-tool/SettingsCommand.h"
#include "tools/tarnex-tool/ToolFiles.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    std::fprintf(stderr,
                 "usage: tarnex-tool dump FILE\n"
                 "       tarnex-tool dump engine FILE [prf|cls|grp|msg|dxf|result]\n"
                 "       tarnex-tool dump JOB.nip\n"
                 "       tarnex-tool convert IN OUT\n"
                 "       tarnex-tool settings\n"
                 "       tarnex-tool leads IN OUT LENGTH ANGLE [LEADOUT-LENGTH LEADOUT-ANGLE]\n"
                 "       tarnex-tool move-start IN OUT PATH DISTANCE\n"
                 "       tarnex-tool reverse IN OUT PATH\n"
                 "       tarnex-tool tabs IN OUT LENGTH NOMINAL MINIMUM\n"
                 "       tarnex-tool etch IN OUT TEXT X Y HEIGHT [ANGLE]\n"
                 "       tarnex-tool transform IN OUT DX DY ANGLE [MIRROR]\n"
                 "       tarnex-tool offset IN OUT PATH DISTANCE\n"
                 "       tarnex-tool custom-leads IN OUT LEADIN [LEADOUT]\n"
                 "       tarnex-tool process-blocks FILE [SET] [--metric] [--machine-type N]\n"
                 "       tarnex-tool part-pair A.prt X Y ANGLE B.prt X Y ANGLE\n"
                 "       tarnex-tool contours OP A B [--d DISTANCE] [--svg FILE]\n"
                 "       tarnex-tool sequence IN OUT [--sections N] [--svg FILE]\n"
                 "       tarnex-tool nc NEST.nst|PART.prt OUT [--config FILE.CFG]\n"
                 "       tarnex-tool report NEST.nst PROGRAM.cnc [--style text|csv|xml|pdf] [--config FILE.CFG]\n"
                 "PATH is \"outline\" or the index of a feature (0 first).\n"
                 "OP is intersect, difference, union, waste, cut, rectangles, neck or sweep.\n");
    std::fprintf(stderr, "       tarnex-tool config [--folder DIR] [--current NAME] list|delete\n"
                         "       tarnex-tool config [--folder DIR] [--current NAME] new|rename NAME\n"
                         "       tarnex-tool config [--folder DIR] backup|restore ARCHIVE\n"
                         "       tarnex-tool nest-strip INSTANCE.json --seconds S --svg OUT.svg\n"
                         "                  [--placements OUT.json] [--mode NAME[,NAME...]]\n"
                         "                  NAME: plain, exact1, exact2, accurate, distance1, best-direction\n"
                         "                  or a combination such as exact1+accurate\n"
                         "       tarnex-tool plot PROGRAM.cnc [--svg OUT.svg] [--dxf OUT.dxf] [--moves]\n"
                         "                        [--block-limit N] [--config FILE.CFG]\n"
                         "       tarnex-tool nest JOB.nst OUT.nst [--config FILE.CFG] [--outlines OUT.json]\n");
    std::fprintf(stderr, "       tarnex-tool import DRAWING OUT [--sheet] [--units inch|mm] [--layer NAME=PROCESS]...\n"
                         "                   (see CadCommands.cpp for every option)\n"
                         "       tarnex-tool export PART OUT.dxf [--mm|--nest]\n"
                         "       tarnex-tool shape NAME|NUMBER OUT [INDEX=VALUE...]\n");
    return 1;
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
    const bool written = read && zorafit::nipWriteFile(out) == 0;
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
