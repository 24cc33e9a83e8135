/*
 * Runs the automation either as a bus service with an event loop or for a single command. Both
 * ways build the program objects, log, roads and CAutomation in that order, call StartUp with
 * freshly loaded settings, and only then turn the log on. In the service, SIGTERM, SIGINT and the
 * tray's exit all end alike: the interaction is asked to stop and the loop to quit. Signals take a
 * detour through a pipe that the loop watches.
 */
#include "app/Service.h"

#include "app/Automation.h"
#include "app/AutomationBus.h"
#include "app/CommandLine.h"
#include "app/DailyLog.h"
#include "app/StartUp.h"
#include "app/TrayIcon.h"
#include "config/ConfigData.h"
#include "platform/SettingsStore.h"
#include "program/ProgramObjects.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarnex::app {

namespace {

// At file scope because a signal handler gets no context; read end first, write end second.
int g_signalPipe[2] = {-1, -1};

void OnTerminate(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler; the event loop reads the pipe.
    [[maybe_unused]] const ssize_t n = write(g_signalPipe[1], &byte, 1);
}

CSettingsStore LoadedStore()
{
    CSettingsStore store(CSettingsStore::DefaultUserFile(), CSettingsStore::DefaultSystemFile());
    store.Load();
    return store;
}

} // namespace

bool HaveDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
}

int RunService(int argc, char** argv)
{
    program::CProgramObjects objects;
    std::unique_ptr<QCoreApplication> application;
    if (HaveDisplay())
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);

    CDailyLog log;
    CProgramRoads roads(objects);
    CAutomation automation(objects, log, roads.Roads());
    // Before the log is on, as at every start: a failure here is only the last error.
    StartUp(objects, LoadedStore(), ProgramDataFolder(), automation.Interaction());
    CProgramServices services(objects);

    CAutomationBus bus(automation);
    QString error;
    // A refused name returns here, before signal handlers, log or tray icon are set up.
    if (!bus.Register(error)) {
        std::fprintf(stderr, "tarnex --embedding: %s\n", error.toUtf8().constData());
        return 1;
    }

    if (pipe(g_signalPipe) != 0) {
        std::perror("tarnex --embedding: pipe");
        return 1;
    }
    QSocketNotifier terminate(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&terminate, &QSocketNotifier::activated, [&] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = read(g_signalPipe[0], &byte, 1);
        // A running call stops at its next progress step; the loop ends when it has returned.
        automation.Interaction().RequestStop();
        QCoreApplication::quit();
    });
    // Installed only now that the pipe exists, so the handler never writes to descriptor -1.
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    // Lets the signal notifier and the tray run during a long call; otherwise the byte in the pipe
    // would wait until the call returned to the loop.
    automation.Interaction().SetPump([] { QCoreApplication::processEvents(); });
    log.EnableLog(true, CAutomation::VersionText());

    std::unique_ptr<CTrayIcon> tray;
    if (CTrayIcon::Available()) {
        tray = std::make_unique<CTrayIcon>();
        tray->SetTip(objects.Config().Name);
        tray->OnExit = [&] {
            automation.Interaction().RequestStop();
            QCoreApplication::quit();
        };
        automation.OnConfigChanged = [&] { tray->SetTip(objects.Config().Name); };
        automation.OnNestingAnimation = [&](bool running) {
            if (running)
                tray->Animate(200);
            else
                tray->StopAnimation();
        };
    } else {
        log.WriteLog(CString(u"TrayIcon"), CString(u"The desktop has no tray: the service runs without an icon."));
    }

    const int status = QCoreApplication::exec();
    // Both hooks reach the icon through the local pointer, and automation outlives it, so they are
    // cleared before the icon is destroyed.
    automation.OnConfigChanged = nullptr;
    automation.OnNestingAnimation = nullptr;
    tray.reset();
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    return status;
}

int RunCommandLine(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandOutput output;
    // Help is answered without objects, settings or log, so asking for it triggers no start-up
    // work.
    if (IsHelpRequest(args)) {
        output = RunHelp(args);
    } else {
        program::CProgramObjects objects;
        CDailyLog log;
        CProgramRoads roads(objects);
        CAutomation automation(objects, log, roads.Roads());
        StartUp(objects, LoadedStore(), ProgramDataFolder(), automation.Interaction());
        CProgramServices services(objects);
        log.EnableLog(true, CAutomation::VersionText());
        output = RunCommand(automation, args);
    }
    // Printed after the block has closed, when the program objects and the log are already
    // destroyed; the output holds its own strings.
    std::fputs(output.out.c_str(), stdout);
    std::fputs(output.err.c_str(), stderr);
    return output.status;
}

} // namespace tarnex::app
