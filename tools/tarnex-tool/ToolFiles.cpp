/*
 * Finds the files a command line names from a table of argument patterns, refuses unreadable
 * inputs and outputs that would overwrite an input, and writes results. FilesOf only sorts the
 * arguments, CheckCommandFiles tests that result on disk, and WriteOutputFile comes last, once a
 * command has its bytes. The two that can fail print one line to stderr and return false.
 */
#include "tools/tarnex-tool/ToolFiles.h"

#include "platform/FileIO.h"

#include <cstdio>
#include <cstring>

namespace tarnex::tool {

namespace {

// The file arguments of each command by place after the command: 'i' read, 'o' written, '-'
// anything else. Places past the pattern are not files.
struct CommandPattern {
    const char* command;
    const char* places;
};

// A new command that takes files needs a row here: without one FilesOf returns empty lists, and
// CheckCommandFiles then passes with nothing to test.
constexpr CommandPattern kPatterns[] = {
    {"dump", "i"},           {"convert", "io"},      {"leads", "io"},     {"move-start", "io"}, {"reverse", "io"},
    {"tabs", "io"},          {"etch", "io"},         {"transform", "io"}, {"offset", "io"},     {"custom-leads", "io"},
    {"process-blocks", "i"}, {"part-pair", "i---i"}, {"contours", "-ii"}, {"sequence", "io"},   {"nc", "io"},
    {"report", "i-"},        {"plot", "i"},          {"nest", "io"},      {"nest-strip", "i"},  {"import", "io"},
    {"export", "io"},        {"shape", "-o"},
};

// Options whose value is a file the command writes, or reads; options without a value.
constexpr const char* kOutputOptions[] = {"--svg", "--dxf", "--outlines", "--placements"};
constexpr const char* kInputOptions[] = {"--config"};
// A flag missing from this list would be taken for an option with a value and swallow the argument
// after it.
constexpr const char* kFlags[] = {"--sheet", "--moves", "--metric", "--mm", "--nest"};

template <size_t N> bool OneOf(const char* arg, const char* const (&list)[N])
{
    for (const char* item : list)
        if (std::strcmp(arg, item) == 0)
            return true;
    return false;
}

} // namespace

CommandFiles FilesOf(int argc, char** argv)
{
    CommandFiles files;
    if (argc < 2)
        return files;
    const CommandPattern* pattern = nullptr;
    for (const CommandPattern& p : kPatterns)
        if (std::strcmp(argv[1], p.command) == 0)
            pattern = &p;
    if (!pattern)
        return files;
    int first = 2;
    // "dump engine FILE [KIND]": the file comes after the word.
    if (std::strcmp(argv[1], "dump") == 0 && argc >= 4 && std::strcmp(argv[2], "engine") == 0)
        first = 3;
    size_t place = 0;
    for (int i = first; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--", 2) == 0) {
            if (OneOf(arg, kFlags) || i + 1 >= argc)
                continue;
            // The value is consumed even for an option in neither file list, so that it is not
            // counted as a positional argument and does not shift the places after it.
            const char* value = argv[++i];
            if (OneOf(arg, kOutputOptions))
                files.outputs.emplace_back(value);
            else if (OneOf(arg, kInputOptions))
                files.inputs.emplace_back(value);
            continue;
        }
        // Options do not advance the place: `nest a --svg b c` gives input a and outputs b and c,
        // and `part-pair a 1 2 3 b` reads a and b.
        const char role = place < std::strlen(pattern->places) ? pattern->places[place] : '-';
        ++place;
        if (role == 'i')
            files.inputs.emplace_back(arg);
        else if (role == 'o')
            files.outputs.emplace_back(arg);
    }
    return files;
}

bool CheckCommandFiles(const CommandFiles& files)
{
    for (const std::string& in : files.inputs)
        if (const std::string reason = UnreadableReason(in); !reason.empty()) {
            std::fprintf(stderr, "%s: %s.\n", in.c_str(), reason.c_str());
            return false;
        }
    // Outputs from options are compared too, since --svg can name the input just as a positional
    // argument can.
    for (const std::string& out : files.outputs)
        for (const std::string& in : files.inputs)
            if (SameFile(out, in)) {
                std::fprintf(stderr, "%s: the output is the input %s; nothing was written.\n", out.c_str(), in.c_str());
                return false;
            }
    return true;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes)
{
    std::string error;
    if (AtomicSaveFile(path, bytes, &error))
        return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
}

} // namespace tarnex::tool
