/*
 * Drives the auto tab dialog without a user: controls are found by id, filled or clicked, and the
 * dialog's public members are read back. Distances are kept in inches and shown in the unit chosen
 * at construction, so the tests look at both sides of that conversion.
 */
#include "part/ui/AutoTabDialog.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <string>
#include <vector>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

QLineEdit* Edit(CExchangeHost& host, int id) { return host.ControlAs<QLineEdit>(id); }

} // namespace

TEST(AutoTab, MillimetreDistancesAreCheckedShownAndReturnedInInches)
{
    EnsureApplication();
    // The limits are 1 and 999.999 inches, and 999.999 * 25.4 = 25399.9746 is shown as 25399.97.
    // The refused values lie just outside: 25.39 is 0.01 too low, and 25400.00 is 0.03 too high.
    struct Case {
        const char* nominal;
        bool accepted;
        float inches;
    } cases[] = {{"25.40", true, 1.0f}, {"25399.97", true, 999.999f}, {"25.39", false, 0}, {"25400.00", false, 0}};
    for (const Case& c : cases) {
        // A new recorder for each case keeps the count of one message true for that case.
        tarnex::test::CMessageRecorder messages;
        CAutoTab dlg(2, 0, 1, 2.0f, 0.5f, false);
        dlg.SetInteraction(&messages);
        dlg.Open();
        EXPECT_EQ(Edit(dlg, CAutoTab::kNominal)->text().toStdString(), "50.80");
        EXPECT_EQ(dlg.ControlAs<QLabel>(CAutoTab::kNominalUnits)->text().toStdString(), "mm.");
        Edit(dlg, CAutoTab::kNominal)->setText(c.nominal);
        dlg.OnOK();
        if (c.accepted) {
            EXPECT_EQ(dlg.result(), kIdOk) << c.nominal;
            EXPECT_NEAR(dlg.Nominal, c.inches, 2e-4) << c.nominal; // the shown hundredths of a millimetre
            EXPECT_NEAR(dlg.Minimum, 0.5f, 1e-6);
            EXPECT_EQ(dlg.PathTypes, 2);
        } else {
            EXPECT_TRUE(dlg.isVisible()) << c.nominal;
            ASSERT_EQ(messages.texts.size(), 1u) << c.nominal;
            EXPECT_EQ(messages.texts[0], "Enter a number between 25.40 and 25399.97.");
            EXPECT_NEAR(dlg.Nominal, 2.0f, 1e-6) << "a refused value is not taken";
            // A refused OK leaves the dialog open, so the case has to close it.
            dlg.reject();
        }
    }
}

TEST(AutoTab, TheLocateModeSwitchesBetweenDistancesAndDirection)
{
    EnsureApplication();
    CAutoTab dlg(0, 0, 0, 10.0f, 1.0f, true);
    dlg.Open();
    EXPECT_EQ(dlg.ControlAs<QLabel>(CAutoTab::kMinimumUnits)->text().toStdString(), "in.");
    EXPECT_TRUE(dlg.Control(CAutoTab::kNominal)->isEnabled());
    EXPECT_FALSE(dlg.Control(CAutoTab::kDirection)->isEnabled());
    // The click runs the dialog's own handler, which stores the mode and switches the controls at
    // once, without waiting for OK.
    dlg.ControlAs<QRadioButton>(CAutoTab::kOppositePair)->click();
    EXPECT_EQ(dlg.LocateMode, 1);
    EXPECT_FALSE(dlg.Control(CAutoTab::kNominal)->isEnabled());
    EXPECT_FALSE(dlg.Control(CAutoTab::kMinimum)->isEnabled());
    EXPECT_TRUE(dlg.Control(CAutoTab::kDirection)->isEnabled());
    dlg.reject();
}
