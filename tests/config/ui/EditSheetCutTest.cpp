/*
 * Checks that two small dialogs load their starting values into widgets and hand back edits on OK.
 * The sheet cut dialog returns its choices through Process() and Code(), while the custom setup
 * dialog writes straight into the settings object it was given, and only on OK.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/ui/CustomSetup.h"
#include "config/ui/EditSheetCut.h"
#include "tests/support/ui/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using namespace tarnex::config::ui;

TEST(EditSheetCut, OpensOnTheCutsChoicesAndHandsBackTheNewOnes)
{
    tarnex::uitest::EnsureWidgetApplication();
    CConfigData config;
    // Searches for a machine type by its behaviour instead of fixing a number. If the loop ends
    // without a match, the type stays at 17 and the assertion after it checks what that type is.
    for (int type = 0; type <= 17; ++type) {
        config.MachineType = type;
        if (config.IsRV10Control() && !config.IsFullFeatureControl())
            break;
    }
    ASSERT_TRUE(config.IsRV10Control());
    config.MacroExecutor = 0;
    // The default process and a code the control does not offer.
    CEditSheetCut dialog(config, -1, 2);
    dialog.Open();
    auto* process = dialog.ControlAs<QComboBox>(CEditSheetCut::kIdProcess);
    auto* code = dialog.ControlAs<QComboBox>(CEditSheetCut::kIdStartOfCut);
    EXPECT_EQ(process->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(process->count(), 13);
    ASSERT_EQ(code->count(), 1);
    EXPECT_EQ(code->currentText(), QStringLiteral("G84"));
    // The list starts with the Default entry, so a process is its index minus one: index 3 gives
    // 2, just as the initial -1 shows Default.
    process->setCurrentIndex(3);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), tarnex::ui::kIdOk);
    EXPECT_EQ(dialog.Process(), 2);
    // Code 2 was passed in but is not offered, so the dialog falls back to its single G84 entry
    // and returns that entry's index, 0.
    EXPECT_EQ(dialog.Code(), 0);
}

TEST(CustomSetup, OkStoresTheFieldsAndCancelChangesNothing)
{
    tarnex::uitest::EnsureWidgetApplication();
    CLaserReg settings;
    settings.SetupLines[0] = u"Operator";
    settings.PrintBlankNotes = 0;
    {
        CCustomSetup dialog(settings);
        dialog.Open();
        EXPECT_EQ(dialog.ControlAs<QLineEdit>(CCustomSetup::kIdFirstLine)->text(), QStringLiteral("Operator"));
        // Line controls have consecutive ids, so offset 9 matches SetupLines[9].
        dialog.ControlAs<QLineEdit>(CCustomSetup::kIdFirstLine + 9)->setText(QStringLiteral("Bin"));
        dialog.OnCancel();
    }
    // The cancelled "Bin" must not have reached the settings; the second dialog then enters the
    // same text and keeps it with OK.
    EXPECT_TRUE(settings.SetupLines[9].IsEmpty());
    CCustomSetup dialog(settings);
    dialog.Open();
    dialog.ControlAs<QLineEdit>(CCustomSetup::kIdFirstLine + 9)->setText(QStringLiteral("Bin"));
    dialog.ControlAs<QCheckBox>(CCustomSetup::kIdBlankNotes)->setChecked(true);
    dialog.OnOK();
    EXPECT_EQ(settings.SetupLines[9], CString(u"Bin"));
    // OK must also leave a line the user did not touch with its old text.
    EXPECT_EQ(settings.SetupLines[0], CString(u"Operator"));
    EXPECT_EQ(settings.PrintBlankNotes, 1);
}

} // namespace
