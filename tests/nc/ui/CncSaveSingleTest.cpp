/*
 * Checks the save dialog of a single part at two levels. The first test builds the dialog without
 * running it, changes its widgets or its model and reads back which options are shown, enabled or
 * refused. The second goes through ChooseSinglePartProgram, with a driver answering the modal
 * windows, and compares the returned path and the settings after Cancel and after OK. Widgets are
 * found by the model's control ids, so both tests depend on the dialog naming its children "id"
 * plus that number.
 */
#include "app/ui/SinglePartSave.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/ui/CncSaveSingle.h"
#include "partedit/dialogs/ui/PvcEtchParms.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetDriving.h"
#include "tests/support/ui/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using tarnex::nc::CCncSaveSingleModel;
using tarnex::nc::ui::CCncSaveSingle;

// Gives null when no child has both the name and the class W; the callers use the result
// unchecked, so a wrong id or class crashes the test instead of failing an expectation.
template <class W> W* Find(QWidget* in, int id) { return in->findChild<W*>(QStringLiteral("id%1").arg(id)); }

TEST(CncSaveSingle, TheOptionsFollowTheirRules)
{
    tarnex::uitest::EnsureWidgetApplication();
    CLaserReg settings;
    // The setting is in inches, 10 / 25.4 = 0.3937, and the dialog is expected to show it as 10.00
    // mm.
    settings.SingleSpacing = 10 / 25.4f;
    settings.SingleIndex = 2;
    settings.NcSinglePartNumber = 5;
    CConfigData config;
    config.MacroExecutor = 1;
    config.RapidPierce = 1;
    tarnex::uitest::CScriptedInteraction answers;
    CCncSaveSingle dialog(settings, config, answers, true, false, u"PLATE.cnc", u"Program Files (*.cnc) |*.cnc||");
    int pvc = 0;
    // Stands in for the etch dialog, so the click on the plastic settings below is only counted
    // and opens no window that would wait for an answer.
    dialog.EditPvcSettings = [&] { ++pvc; };
    dialog.Model().PlasticCoated = true;
    // The model was changed directly, past the widgets, so the options have to be shown again
    // before the check boxes are read.
    dialog.ShowOptions();
    using M = CCncSaveSingleModel;
    QDir().mkpath(QStringLiteral("screenshots"));
    dialog.resize(1000, 600);
    dialog.grab().save(QStringLiteral("screenshots/nc-save-single.png"));
    EXPECT_EQ(Find<QLineEdit>(&dialog, M::kSpacing)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(Find<QLabel>(&dialog, M::kSpacingUnit)->text(), QStringLiteral("mm."));
    EXPECT_TRUE(Find<QCheckBox>(&dialog, M::kPlasticCoated)->isChecked());
    // Plastic coating and completing parts first exclude each other: here the coating blocks the
    // other, and further down the roles are swapped.
    EXPECT_FALSE(Find<QCheckBox>(&dialog, M::kCompleteFirst)->isEnabled());
    Find<QPushButton>(&dialog, M::kPlasticSettings)->click();
    EXPECT_EQ(pvc, 1);
    Find<QCheckBox>(&dialog, M::kPlasticCoated)->setChecked(false);
    Find<QCheckBox>(&dialog, M::kCompleteFirst)->setChecked(true);
    EXPECT_FALSE(Find<QCheckBox>(&dialog, M::kPlasticCoated)->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(&dialog, M::kRaiseHead)->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(&dialog, M::kRapidOnly)->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(&dialog, M::kSlugSettings)->isEnabled());
    // Without a vision system there is no hole alignment to ask for.
    EXPECT_TRUE(Find<QCheckBox>(&dialog, M::kAlignHoles)->isHidden());
    // No indexing: its spacing and count go.
    EXPECT_FALSE(Find<QLineEdit>(&dialog, M::kSpacing)->isHidden());
    Find<QComboBox>(&dialog, M::kAutoIndex)->setCurrentIndex(0);
    // The dialog is never shown in this test, so isVisible would be false for every child;
    // isHidden tells which ones were hidden on purpose.
    EXPECT_TRUE(Find<QLineEdit>(&dialog, M::kSpacing)->isHidden());
    EXPECT_TRUE(Find<QLineEdit>(&dialog, M::kNumberOfParts)->isHidden());

    // A program number out of range keeps the dialog open with the range message.
    Find<QLineEdit>(&dialog, M::kProgramNumber)->setText(QStringLiteral("0"));
    dialog.accept();
    // The result of a dialog starts as Rejected, so it turns to Accepted only if the range check
    // lets the 0 through.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(answers.Messages().size(), 1u);
    // Position 0 means the message begins with this text; the upper limit that follows is left
    // open.
    EXPECT_EQ(answers.Messages()[0].Text.Find(u"Enter an integer between 1 and"), 0);
    EXPECT_EQ(settings.NcSinglePartNumber, 5);

    // In limited mode only the comments, slug cut-up and (with a vision system) alignment stay.
    config.VisionSystem = 1;
    CCncSaveSingle limited(settings, config, answers, false, true, u"P.cnc", u"Program Files (*.cnc) |*.cnc||");
    EXPECT_TRUE(Find<QComboBox>(&limited, M::kProgramEnd)->isHidden());
    EXPECT_TRUE(Find<QCheckBox>(&limited, M::kPlasticCoated)->isHidden());
    EXPECT_FALSE(Find<QCheckBox>(&limited, M::kSlugCutUp)->isHidden());
    EXPECT_FALSE(Find<QCheckBox>(&limited, M::kAlignHoles)->isHidden());
}

// The part window's save dialog starts from the single-part choices, edits the etching in its
// own dialog, and hands the choices back on OK; Cancel keeps them.
TEST(CncSaveSingle, ThePartWindowsDialogKeepsTheSinglePartChoices)
{
    tarnex::uitest::EnsureWidgetApplication();
    tarnex::test::TempFolder dir("single-save");
    CLaserReg settings;
    settings.SingleIgnoreTabs = 1;
    CConfigData config;
    tarnex::uitest::CScriptedInteraction answers;
    using M = CCncSaveSingleModel;
    const CString proposed((dir / "PLATE.cnc").string());
    // The settings outlive both passes, so Cancel has to come first: after an OK the status would
    // already be 1 and a cancelled pass could not show that it leaves 0.
    for (const bool accept : {false, true}) {
        tarnex::uitest::CModalDriver driver;
        // Both windows are announced before the call below, which does not return until the save
        // dialog is closed. The etch window opens from inside this first handler, by the click on
        // the plastic settings.
        driver.Expect<CCncSaveSingle>(
            [&](CCncSaveSingle* dialog) {
                EXPECT_TRUE(Find<QCheckBox>(dialog, M::kIgnoreTabs)->isChecked());
                Find<QCheckBox>(dialog, M::kPlasticCoated)->setChecked(true);
                Find<QPushButton>(dialog, M::kPlasticSettings)->click();
                if (accept)
                    tarnex::uitest::ChooseFiles(dialog, {}, {QStringLiteral("PLATE.cnc")});
                else
                    tarnex::uitest::CloseModal(dialog);
            },
            "the save dialog");
        driver.Expect<tarnex::ui::CPVCEtchParms>(
            [&](tarnex::ui::CPVCEtchParms* etch) {
                Find<QAbstractButton>(etch, tarnex::ui::CPVCEtchParms::kVentHole)->click();
                Find<QPushButton>(etch, tarnex::ui::kIdOk)->click();
            },
            "the etch parameters");
        const CString path = tarnex::app::ChooseSinglePartProgram(nullptr, settings, config, answers, false, proposed);
        ASSERT_TRUE(driver.WaitUntilMet());
        // Only a bare file name was chosen, so equality with the full proposed path also shows
        // that the dialog took its folder from the proposal.
        EXPECT_EQ(path, accept ? proposed : CString());
        EXPECT_EQ(settings.SinglePvcParms.Status, accept ? 1 : 0);
        // The etch dialog's OK is kept either way: it changed its own record.
        EXPECT_EQ(settings.SinglePvcParms.EtchHole, 1);
        EXPECT_EQ(settings.SingleIgnoreTabs, 1);
    }
}

} // namespace
