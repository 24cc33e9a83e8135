// tarnex-tool: the program's files seen from outside.
//   dump FILE        what the program loaded from FILE, as sorted "key = value" lines
//   convert IN OUT   load IN and save it to OUT in the current form
//   settings         every settings value with its source
//   leads, move-start, reverse, tabs, etch, transform, offset: cutting technology on a part
//                    file, written to a new one (see PartOpsCommands.cpp)
//   custom-leads, process-blocks: custom lead files on a part, and the process blocks of a
//                    library or parameter set (see ProcessCommands.cpp)
// Exit codes: 0 done, 1 wrong use, 2 the file is unknown or could not be read or written.
#include "platform/CString.h"
#include "tools/tarnex-tool/FileKinds.h"
#include "tools/tarnex-tool/SettingsCommand.h"

#include <cstdio>
#include <cstring>

using namespace tarnex::tool;

namespace tarnex::tool {
int RunPartOpsCommand(int argc, char** argv);
int RunProcessCommand(int argc, char** argv);
}

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tarnex-tool dump FILE\n"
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
                         "PATH is \"outline\" or the index of a feature (0 first).\n");
    return 1;
}

// Keeps each listing entry on one line.
std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "dump" && argc == 3) {
        const CString path(argv[2]);
        const FileKind* kind = KindOrComplain(path);
        if (!kind)
            return 2;
        Listing listing;
        std::string message;
        if (!kind->dump(path, listing, message)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], message.c_str());
            return 2;
        }
        std::printf("kind = %s\n", kind->name);
        for (const auto& [key, value] : listing)
            std::printf("%s = %s\n", OneLine(key).c_str(), OneLine(value).c_str());
        return 0;
    }
    if (command == "convert" && argc == 4) {
        const CString in(argv[2]);
        const FileKind* kind = KindOrComplain(in);
        if (!kind)
            return 2;
        std::string message;
        if (!kind->convert(in, CString(argv[3]), message)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], message.c_str());
            return 2;
        }
        return 0;
    }
    if (command == "settings" && argc == 2)
        return SettingsCommand();
    if (const int rc = RunPartOpsCommand(argc, argv); rc >= 0)
        return rc == 1 ? Usage() : rc;
    if (const int rc = RunProcessCommand(argc, argv); rc >= 0)
        return rc == 1 ? Usage() : rc;
    return Usage();
}
