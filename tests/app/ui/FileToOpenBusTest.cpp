#include "app/ui/FileToOpenBus.h"

#include "config/LaserReg.h"
#include "platform/SettingsStore.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tarnex::app::CFileToOpenBus;
using tarnex::app::HandFilesToRunningWindow;

// The window and the later start as two connections of this process to a private bus that the
// test's runner starts; without it (a plain run) the test would reach the desktop's bus.
class FileToOpenBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("TARNEX_TEST_PRIVATE_BUS"))
            GTEST_SKIP() << "runs on the private bus of the file_to_open_bus test";
        tarnex::ui::test::EnsureApplication();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }

    tarnex::test::TempFolder dir{"tarnex-bus"};
    std::string settingsFile = (dir / "settings.ini").string();
};

TEST_F(FileToOpenBusTest, ALaterStartHandsEachFileToTheRunningWindow)
{
    CSettingsStore start(settingsFile, "");
    QString error;
    EXPECT_FALSE(HandFilesToRunningWindow(QDBusConnection::sessionBus(), start, {CString(u"a.nst")}, error));
    EXPECT_EQ(error, QStringLiteral("no window runs"));

    // The window reads the value as it is told, as the main frame does.
    std::vector<std::string> read;
    QDBusConnection window = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("window"));
    {
        CFileToOpenBus served(window, [&] {
            CSettingsStore store(settingsFile, "");
            store.Load();
            read.push_back(store.GetString(CString(CLaserReg::kKey), CString(u"FileToOpen"), CString()).ToUtf8());
        });
        ASSERT_TRUE(served.Register(error)) << error.toStdString();
        CFileToOpenBus second(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second")),
                              [] {});
        EXPECT_FALSE(second.Register(error));

        ASSERT_TRUE(HandFilesToRunningWindow(QDBusConnection::sessionBus(), start,
                                             {CString(u"a.nst"), CString(u"/parts/b.prt")}, error))
            << error.toStdString();
        const std::string here = QDir::currentPath().toStdString();
        EXPECT_EQ(read, (std::vector<std::string>{here + "/a.nst", "/parts/b.prt"}));
    }
    // Gone with the window, so the next start opens its own.
    EXPECT_FALSE(window.interface()->isServiceRegistered(QString::fromLatin1(tarnex::app::kWindowServiceName)));
    QDBusConnection::disconnectFromBus(QStringLiteral("window"));
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}

} // namespace
