#pragma once

#include <string>
#include <string_view>
#include <vector>

// The files of a command line: what it reads and what it writes, checked before the command runs,
// and one way for the commands to write theirs.
namespace tarnex::tool {

struct CommandFiles {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
};

// The inputs and outputs that the arguments of a command name.
CommandFiles FilesOf(int argc, char** argv);

// False, after printing why, when an input cannot be read (missing, a folder, no permission,
// empty) or an output is one of the inputs (the same file through any path or link).
bool CheckCommandFiles(const CommandFiles& files);

// Writes `bytes` to `path` whole or not at all; false after printing why.
bool WriteOutputFile(const std::string& path, std::string_view bytes);

} // namespace tarnex::tool
