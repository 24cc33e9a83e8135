#pragma once

#include <QGuiApplication>

namespace tarnex::test {

// Fonts and paint devices other than plain images need the application object; the tests run
// with the offscreen platform.
inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tarnex-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals go first at exit, and the application must outlive them.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace tarnex::test
