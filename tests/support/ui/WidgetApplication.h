#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QThreadPool>

namespace tarnex::uitest {

// After the last test: the windows' deferred deletions done and Qt's worker threads (a file
// dialog's folder reader, the thread pool's) gone. Those threads are detached and still leave
// after their owner stops waiting for them; the leak checker stops every thread at exit, and a
// thread unmapping its stack at that moment crashes the checker's tracer.
class CWidgetThreadsGone : public ::testing::Environment {
public:
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThreadPool::globalInstance()->waitForDone();
        QThread::msleep(200);
    }
};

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
    ::testing::AddGlobalTestEnvironment(new CWidgetThreadsGone);
}

} // namespace tarnex::uitest
