#pragma once

namespace tarnex::app {

// The front ends of `tarnex`, each from the program-wide objects to its exit status.

// `tarnex --embedding`: the automation service on the session bus, without a window. On a
// QCoreApplication, or on a QApplication when there is a display (for the tray icon). Ends at
// once, with status 1, when another program has the service name; SIGTERM stops a running call
// at its next progress step and ends the service.
int RunService(int argc, char** argv);

// `tarnex COMMAND ...` and `tarnex [COMMAND] --help`.
int RunCommandLine(int argc, char** argv);

// `tarnex` alone: the main window, built by the windowed program's library; without a display it
// says what the command line can do.
int RunInteractive(int argc, char** argv);

// True when a display can be reached (DISPLAY or WAYLAND_DISPLAY).
bool HaveDisplay();

} // namespace tarnex::app
