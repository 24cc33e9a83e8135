/*
 * Both ends of handing files from a later start to the window already running. The window's end
 * puts an object on the session bus and answers its one method, FileToOpen; the path travels
 * through the settings, not in the call. HandFilesToRunningWindow is the other end and takes one
 * path at a time: load, set, save, call, wait for the reply. It cannot send them together, because
 * all paths share a single settings value.
 */
#include "app/ui/FileToOpenBus.h"

#include "app/AutomationBus.h"
#include "config/LaserReg.h"
#include "platform/SettingsStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <string>

namespace tarnex::app {

namespace {

QString Latin1(const char* text) { return QString::fromLatin1(text); }

// A running window answers at once; one that hangs must not hang the start that calls it.
constexpr int kCallTimeoutMs = 10000;

} // namespace

CFileToOpenBus::CFileToOpenBus(QDBusConnection bus, std::function<void()> onFileToOpen)
    : bus_(std::move(bus)), onFileToOpen_(std::move(onFileToOpen))
{}

// The name goes first, so that no caller finds the service without its object. An instance that
// did not register takes nothing off the bus.
CFileToOpenBus::~CFileToOpenBus()
{
    if (!registered_)
        return;
    bus_.unregisterService(Latin1(kWindowServiceName));
    bus_.unregisterObject(Latin1(kWindowObjectPath));
}

QString CFileToOpenBus::introspect(const QString& path) const
{
    (void)path;
    return QStringLiteral("  <interface name=\"%1\">\n    <method name=\"FileToOpen\"/>\n  </interface>\n")
        .arg(Latin1(kWindowInterfaceName));
}

// False leaves the message unhandled; true means it was answered, be it with an error. D-Bus lets
// a caller leave the interface out, so an empty one is accepted.
bool CFileToOpenBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage || message.member() != QStringLiteral("FileToOpen"))
        return false;
    if (!message.interface().isEmpty() && message.interface() != Latin1(kWindowInterfaceName))
        return false;
    if (!message.signature().isEmpty()) {
        connection.send(
            message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("FileToOpen takes no arguments")));
        return true;
    }
    // Replying first keeps the time the callback takes out of the caller's timeout.
    connection.send(message.createReply());
    if (onFileToOpen_)
        onFileToOpen_();
    return true;
}

bool CFileToOpenBus::Register(QString& error)
{
    registered_ = RegisterBusObject(bus_, Latin1(kWindowObjectPath), Latin1(kWindowServiceName), this, error);
    return registered_;
}

// The first failure ends the work: if the second of three paths fails, the first has already been
// handed over and the third is not tried. An empty list gives true when a window runs.
bool HandFilesToRunningWindow(QDBusConnection bus, CSettingsStore& store, const std::vector<CString>& paths,
                              QString& error)
{
    if (!bus.isConnected()) {
        error = QStringLiteral("no session bus");
        return false;
    }
    QDBusConnectionInterface* names = bus.interface();
    if (!names || !names->isServiceRegistered(Latin1(kWindowServiceName)).value()) {
        error = QStringLiteral("no window runs");
        return false;
    }
    for (const CString& path : paths) {
        // The running window may have another current directory, so a relative path is resolved
        // here.
        const QString absolute = QFileInfo(QString::fromStdU16String(path.Str())).absoluteFilePath();
        // What another program has written since this one read the settings is kept.
        store.Load();
        store.SetString(CString(CLaserReg::kKey), CString(kFileToOpenValue), CString(absolute.toStdU16String()));
        std::string saveError;
        if (!store.Save(&saveError)) {
            error = QStringLiteral("the settings could not be written: %1").arg(QString::fromStdString(saveError));
            return false;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(Latin1(kWindowServiceName), Latin1(kWindowObjectPath),
                                                           Latin1(kWindowInterfaceName), QStringLiteral("FileToOpen"));
        // Waited for in an event loop, so that a window served by this very process can answer.
        QDBusPendingCall pending = bus.asyncCall(call, kCallTimeoutMs);
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // A timeout finishes the call too, as an error, so the loop ends in that case as well.
        if (!pending.isFinished())
            loop.exec();
        if (pending.isError()) {
            error = pending.error().message();
            return false;
        }
    }
    return true;
}

} // namespace tarnex::app
