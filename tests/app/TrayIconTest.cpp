#include "app/TrayIcon.h"

#include <gtest/gtest.h>

namespace {

using tarnex::app::CTrayIcon;

TEST(TrayIcon, TheTipNamesTheConfigurationWithinItsLength)
{
    EXPECT_EQ(CTrayIcon::TipText(CString(u"PLANT2")), CString(u"KORVANE Ondrel\nPLANT2"));
    const CString tip = CTrayIcon::TipText(CString(u'x', 200));
    EXPECT_EQ(tip.GetLength(), 127);
    EXPECT_EQ(tip.Left(15), CString(u"KORVANE Ondrel\n"));
    // Without a windowed application (the service without a display) there is no tray.
    EXPECT_FALSE(CTrayIcon::Available());
}

} // namespace
