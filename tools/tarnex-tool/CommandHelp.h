#pragma once

#include "platform/ManPage.h"

#include <string>
#include <vector>

// The manual of tarnex-tool: each command's synopsis, what it does, every option it takes with its
// meaning, and its exit codes. "tarnex-tool COMMAND --help" prints a command's page, "tarnex-tool
// --help" the whole tool's; the build writes the manual page from the same texts. A command that
// takes an option lists it here.
namespace tarnex::tool {

struct OptionHelp {
    const char* name;     // "--units"
    const char* argument; // "inch|mm", or "" for a switch
    const char* meaning;
};

struct ExitHelp {
    int code;
    const char* meaning;
};

struct CommandHelp {
    const char* name;
    std::vector<const char*> synopsis; // after "tarnex-tool "
    const char* summary;
    std::vector<const char*> description;
    std::vector<OptionHelp> options;
    std::vector<ExitHelp> exits; // beside 0, 1 and 2 of every command
};

const std::vector<CommandHelp>& ToolCommands();
const CommandHelp* FindToolCommand(const std::string& name);

// A command's page, and the tool's: the list of commands, or in the manual page every command whole.
CManPage CommandManPage(const CommandHelp& command);
CManPage ToolManPage(bool everyCommand);
// The synopses of every command, for a command line that was wrong.
std::string ToolUsage();

} // namespace tarnex::tool
