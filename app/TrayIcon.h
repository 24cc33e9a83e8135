#pragma once

#include "platform/CString.h"

#include <QIcon>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace tarnex::app {

// The icon of the automation service in the desktop's notification area: its tip names the active
// configuration, it turns while a nesting call runs, and its menu has "Status" (the default, which
// does nothing) and "Exit". Made only when the desktop has a tray.
class CTrayIcon {
public:
    // The tip of the icon: "KORVANE Ondrel", a line break and the configuration's name, cut to the
    // 127 characters a tip holds.
    static CString TipText(const CString& configName);
    // True when a tray icon can be shown: a windowed application and a tray on the desktop.
    static bool Available();

    CTrayIcon();
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    void SetTip(const CString& configName);
    // Shows the next of the nine animation frames every `intervalMs` until stopped; a second start
    // restarts from the frame shown. Stopping shows the icon from before the start again.
    void Animate(int intervalMs);
    void StopAnimation();
    bool Animating() const { return timer_.isActive(); }

    // Exit of the menu.
    std::function<void()> OnExit;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
    std::vector<QIcon> frames_;
    QIcon still_;
    QIcon before_;
    QTimer timer_;
    size_t frame_ = 0;
};

} // namespace tarnex::app
