#pragma once

#include <QApplication>

namespace tarnex::uitest {

// The one application object of a widget test, made on first use (tests run offscreen).
inline void EnsureWidgetApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tarnex-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals go first at exit, and the application must outlive them.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

} // namespace tarnex::uitest
