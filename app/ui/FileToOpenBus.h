#pragma once

#include "platform/CString.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>
#include <vector>

class CSettingsStore;

namespace tarnex::app {

// The windowed program's own object on the session bus, apart from the automation service: a
// later start that names files hands them to the window already running. The caller writes the
// path as the settings value "FileToOpen", then calls FileToOpen, which reads it.
inline constexpr const char* kWindowServiceName = "org.tarnex.TarnexWindow";
inline constexpr const char* kWindowObjectPath = "/org/tarnex/MainFrame";
inline constexpr const char* kWindowInterfaceName = "org.tarnex.MainFrame";
inline constexpr const char16_t* kFileToOpenValue = u"FileToOpen";

class CFileToOpenBus final : public QDBusVirtualObject {
public:
    // `onFileToOpen` runs after the reply is sent and must read the value before it returns, so
    // that the caller may write the next one.
    CFileToOpenBus(QDBusConnection bus, std::function<void()> onFileToOpen);
    ~CFileToOpenBus() override;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The object and then the name on the bus; false, with the reason, when there is no
    // bus or another window holds the name.
    bool Register(QString& error);

private:
    QDBusConnection bus_;
    std::function<void()> onFileToOpen_;
    bool registered_ = false;
};

// A later start: when a window holds the name, each path (made absolute) is written as
// "FileToOpen" into the settings and handed to it in turn. True when the running window took
// them all; false, with the reason, when none runs or a call failed.
bool HandFilesToRunningWindow(QDBusConnection bus, CSettingsStore& store, const std::vector<CString>& paths,
                              QString& error);

} // namespace tarnex::app
