// tarnex: the program.
//   tarnex --embedding           the automation service on the session bus (no window)
//   tarnex COMMAND [ARGUMENT...]  one automation call in this process (tarnex --help lists them)
//   tarnex [FILE...]              the windowed program, opening the files
#include "app/AutomationMethods.h"
#include "app/CommandLine.h"
#include "app/Service.h"

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails and the save says so, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc >= 2 && std::strcmp(argv[1], "--embedding") == 0)
        return tarnex::app::RunService(argc, argv);
    if (argc >= 2 && !tarnex::app::NamesFiles(std::vector<std::string>(argv + 1, argv + argc)))
        return tarnex::app::RunCommandLine(argc, argv);
    return tarnex::app::RunInteractive(argc, argv);
}
