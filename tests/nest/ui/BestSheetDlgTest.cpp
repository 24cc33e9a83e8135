/*
 * Runs the sheet results dialog on one completed trial, chosen by index 0, and checks its title,
 * the chosen row's colour and text, and the value a click on OK returns.
 */
#include "nest/ui/BestSheetDlg.h"

#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTextBrowser>

#include <memory>

using tarnex::uitest::Find;

namespace {

TEST(BestSheetDlg, ShowsTheTriedSizesWithTheChosenOneGreenAndClosesWithClose)
{
    tarnex::uitest::EnsureWidgetApplication();
    CTypedPtrList<CNestedSheetInfo> trials;
    auto trial = std::make_unique<CNestedSheetInfo>();
    trial->Sheet = CString(u"96 x 48");
    trial->Complete = 1;
    trials.AddTail(std::move(trial));
    tarnex::nest::ui::CBestSheetDlg dialog(trials, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Auto Sheet Selection Results"));
    EXPECT_TRUE(dialog.Table()->toHtml().contains(QStringLiteral("#99ff99")));
    EXPECT_TRUE(dialog.Table()->toPlainText().contains(QStringLiteral("96 x 48")));
    // The click has to be registered before DoModal, which blocks until the dialog closes;
    // WaitUntilMet afterwards proves that the step really ran.
    tarnex::uitest::CModalDriver driver;
    driver.Expect([](QWidget* shown) { Find<QPushButton>(shown, tarnex::ui::kIdOk)->click(); }, "the results");
    EXPECT_EQ(dialog.DoModal(), tarnex::ui::kIdOk);
    EXPECT_TRUE(driver.WaitUntilMet());
}

} // namespace
