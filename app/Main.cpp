// tarnex: the program.
//   tarnex --embedding           the automation service on the session bus (no window)
//   tarnex COMMAND [ARGUMENT...]  one automation call in this process (tarnex --help lists them)
//   tarnex                       the windowed program
#include "app/AutomationMethods.h"
#include "app/CommandLine.h"
#include "app/Service.h"

#include <cstdio>
#include <cstring>

namespace {

// The windowed program comes here. Until it is built, and always without a display, a start
// without arguments says what the command line can do.
int RunInteractive(int argc, char** argv)
{
    (void)argc, (void)argv;
    if (tarnex::app::HaveDisplay())
        std::fputs("tarnex: the windowed program is not part of this build.\n", stderr);
    else
        std::fputs("tarnex: no display; the automation calls run as commands or as the D-Bus service:\n", stderr);
    std::fputs(tarnex::app::UsageText().c_str(), stderr);
    return tarnex::app::kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--embedding") == 0)
        return tarnex::app::RunService(argc, argv);
    if (argc >= 2)
        return tarnex::app::RunCommandLine(argc, argv);
    return RunInteractive(argc, argv);
}
