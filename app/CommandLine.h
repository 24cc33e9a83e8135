#pragma once

#include <string>
#include <vector>

namespace tarnex::app {

class CAutomation;
struct MethodSpec;

// The `tarnex` commands, one per automation method of the table: "tarnex config-list",
// "tarnex change-config NAME", ... The arguments are the method's, in its order; a text result is
// printed on its own line, an integer result is printed and is the exit status (125 when the
// code is above 124, the code being printed).

// The manual page of a command: NAME, SYNOPSIS, DESCRIPTION, EXIT STATUS with every code, FILES.
std::string CommandManPage(const MethodSpec& method);
// The program's own manual page, with every command.
std::string ProgramManPage();
// The short use text for a wrong command line.
std::string UsageText();

struct CommandOutput {
    std::string out;
    std::string err;
    int status = 0;
};

// True when the arguments (after the program name) name a command, "--help" or a command's
// "--help": those run without the program-wide objects.
bool IsHelpRequest(const std::vector<std::string>& args);
CommandOutput RunHelp(const std::vector<std::string>& args);
// True when the first argument names an existing file, or is a path or a name with an extension
// and neither a command nor an option: the arguments are files the windowed program opens.
bool NamesFiles(const std::vector<std::string>& args);
// Runs the command the arguments name on the automation object.
CommandOutput RunCommand(CAutomation& automation, const std::vector<std::string>& args);

} // namespace tarnex::app
