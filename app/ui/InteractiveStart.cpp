#include "app/ui/InteractiveStart.h"

#include "app/AutomationMethods.h"
#include "app/AutomationRoads.h"
#include "app/CommandLine.h"
#include "app/Service.h"
#include "app/StartUp.h"
#include "app/ui/FileToOpenBus.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WindowKinds.h"
#include "app/ui/WindowPlacement.h"
#include "config/LaserReg.h"
#include "nest/NestModel.h"
#include "nestui/ui/FixtureProps.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Icons.h"
#include "process/library/NozzleList.h"
#include "program/ProgramObjects.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace tarnex::app {

CInteractiveSession::CInteractiveSession() = default;
CInteractiveSession::~CInteractiveSession() = default;
CInteractiveSession::CInteractiveSession(CInteractiveSession&&) noexcept = default;
CInteractiveSession& CInteractiveSession::operator=(CInteractiveSession&&) noexcept = default;

CInteractiveSession StartInteractive(program::CProgramObjects& objects, CSettingsStore& store,
                                     const CString& dataFolder, IInteraction* messages)
{
    CInteractiveSession session;
    // Group files and older nest files are archives of the nest model's classes.
    RegisterNestClasses();
    session.Frame = std::make_unique<CMainFrame>(objects, store);
    CMainFrame& frame = *session.Frame;
    frame.SetInteraction(messages);
    RegisterWindowKinds(frame, objects);
    StartUp(objects, store, dataFolder, frame.Interaction(), &session.FirstStartFolder);
    session.Services = std::make_unique<CProgramServices>(objects);
    // The fixture templates are laid out on the configuration's table.
    nestui::ui::LoadFixtureTemplates(objects.Config(), dataFolder);

    const CLaserReg& settings = objects.Settings();
    // A first start has no place of its own yet: the window keeps the size the desktop gave it
    // rather than the small one of the default settings.
    if (session.FirstStartFolder.IsEmpty())
        session.Maximized = RestorePlacement(frame, settings, ScreenGeometries());
    frame.SetInchUnits(settings.ViewInch != 0);
    frame.RestorePartExplorer();

    // A list that cannot be read keeps the built-in table; the start goes on.
    CString nozzleError;
    LoadProgramNozzleList(settings, dataFolder, nozzleError);
    return session;
}

void ShowMainWindow(CInteractiveSession& session)
{
    CMainFrame& frame = *session.Frame;
    if (session.Maximized)
        frame.showMaximized();
    else
        frame.show();
    frame.ShowConfigName();
    if (!session.FirstStartFolder.IsEmpty())
        frame.ShowStatus(CString::Formatted(CString(u"Sample configuration copied to %s"), session.FirstStartFolder));
}

int OpenStartFiles(CMainFrame& frame, const std::vector<CString>& files)
{
    int opened = 0;
    // The opener names a file it cannot open in its message; the next file still opens.
    for (const CString& file : files)
        opened += frame.OpenDocumentFile(file) ? 1 : 0;
    return opened;
}

namespace {

std::function<void(CMainFrame&)>& WindowShownHook()
{
    static std::function<void(CMainFrame&)> hook;
    return hook;
}

} // namespace

void SetWindowShownHook(std::function<void(CMainFrame&)> hook) { WindowShownHook() = std::move(hook); }

int RunInteractive(int argc, char** argv)
{
    if (!HaveDisplay()) {
        std::fputs("tarnex: no display; the automation calls run as commands or as the D-Bus service:\n", stderr);
        std::fputs(UsageText().c_str(), stderr);
        return kExitUsage;
    }
    program::CProgramObjects objects;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnex"));
    CSettingsStore store(CSettingsStore::DefaultUserFile(), CSettingsStore::DefaultSystemFile());
    store.Load();
    // Files named on the command line go to the window already running, when one is.
    std::vector<CString> files;
    for (int i = 1; i < argc; ++i) {
        const QString absolute = QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
        files.emplace_back(std::u16string_view(reinterpret_cast<const char16_t*>(absolute.utf16()),
                                               static_cast<size_t>(absolute.size())));
    }
    QString busError;
    if (!files.empty() && HandFilesToRunningWindow(QDBusConnection::sessionBus(), store, files, busError))
        return 0;

    CInteractiveSession session = StartInteractive(objects, store, ProgramDataFolder());
    CMainFrame& frame = *session.Frame;
    // Without a bus, or with another window holding the name, this window works on its own.
    auto bus = std::make_unique<CFileToOpenBus>(QDBusConnection::sessionBus(), [&frame] { frame.OnFileToOpen(); });
    bus->Register(busError);
    ShowMainWindow(session);
    QApplication::setWindowIcon(ui::Icon("org.tarnex.Tarnex"));
    // The files open once the window shows, in the order they were named.
    QTimer::singleShot(0, &frame, [&frame, files] { OpenStartFiles(frame, files); });
    if (WindowShownHook())
        QTimer::singleShot(0, &frame, [&frame] { WindowShownHook()(frame); });
    const int status = QApplication::exec();
    bus.reset();
    // The window goes before the services and the program-wide objects it reaches.
    session.Frame.reset();
    return status;
}

} // namespace tarnex::app
