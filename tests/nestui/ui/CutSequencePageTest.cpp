/*
 * Drives the cut sequence pages and the cutoff parameters dialog through their real widgets and
 * checks what reaches the nest. The fixture builds a new document for each test and collects
 * messages in a scripted interaction instead of showing them. Page tests type into controls and
 * call UpdateData(true) to carry the text into the nest, whereas the dialog hands its values over
 * on OK.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/CutSequencePage.h"
#include "nestui/ui/CutoffParameters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace tarnex::nestui;
using namespace tarnex::nestui::ui;

struct SequencePages : ::testing::Test {
    tarnex::test::TempFolder folder{"tarnex-sequence-pages"};
    CConfigData config;
    CLaserReg settings;
    tarnex::uitest::CScriptedInteraction ui;
    tarnex::nest::CNestServices services;
    std::unique_ptr<CNestDocument> doc;

    SequencePages()
    {
        // Qt needs its application object before a widget is created, so this runs ahead of the
        // rest.
        tarnex::uitest::EnsureWidgetApplication();
        config.ConfigFolder = CString(folder.path().string());
        services.Config = &config;
        services.Settings = &settings;
        services.Interaction = &ui;
        doc = std::make_unique<CNestDocument>(services);
        doc->InitNew(u"Grid1");
    }
};

// A grid nest gets the grid page: its sheet size in the display unit and its copies 1 to 999.
TEST_F(SequencePages, TheGridPageTakesTheGridsSizeAndCopies)
{
    // The factory picks the page class from this flag, so it has to be set before the call.
    doc->Nest().GridNest = 1;
    std::unique_ptr<CCutSequencePage> page(MakeCutSequencePage(*doc, false, nullptr));
    ASSERT_NE(dynamic_cast<CGridSequencePage*>(page.get()), nullptr);
    page->SetInteraction(&ui);
    ASSERT_NE(page->ControlAs<QComboBox>(kIdGridMaterial), nullptr);
    EXPECT_EQ(page->ControlAs<QAbstractButton>(kIdSlugCut), nullptr) << "no slug cutting on a grid nest";
    // The box is in millimetres and the nest in inches: 254 / 25.4 = 10, as checked below.
    tarnex::uitest::TypeInto(page->Control(kIdGridSheetX), QStringLiteral("254"));
    // Just below the lower limit, so the transfer must fail with the range message.
    tarnex::uitest::TypeInto(page->Control(kIdGridCopies), QStringLiteral("0"));
    EXPECT_FALSE(page->UpdateData(true));
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back().Text.ToUtf8(), "Enter an integer between 1 and 999.");
    // Only the copies are corrected; the sheet size typed earlier is still in its box.
    tarnex::uitest::TypeInto(page->Control(kIdGridCopies), QStringLiteral("12"));
    EXPECT_TRUE(page->UpdateData(true));
    EXPECT_EQ(doc->Nest().NumCopies, 12);
    EXPECT_FLOAT_EQ(doc->Nest().SheetXDim, 10.0f);

    doc->Nest().GridNest = 0;
    std::unique_ptr<CCutSequencePage> normal(MakeCutSequencePage(*doc, true, nullptr));
    EXPECT_NE(dynamic_cast<CNormalSequencePage*>(normal.get()), nullptr);
    EXPECT_NE(normal->ControlAs<QAbstractButton>(kIdSlugCut), nullptr);
}

} // namespace

namespace {

// "Sheet Cutoff Cutting Parameters": the dwell follows the optional gas, a ramp's Settings... its
// box; OK writes the values into the nest, Cancel leaves them.
TEST_F(SequencePages, TheCutoffParametersFollowTheirBoxesAndWriteOnOk)
{
    CNestParms& p = *doc->Nest().NestParms;
    p.CutoffOptionalGas = 0;
    p.DisableCutoffRampStart();
    // Cancel goes first because it leaves `p` unchanged, so the OK pass starts with both boxes off
    // again. In the other order the second dialog would open with them ticked and the clicks would
    // clear them.
    for (const bool ok : {false, true}) {
        CCutoffParameters dialog(p, &settings, {u"Cut", u"Etch"}, true, config.MachineType);
        dialog.SetInteraction(&ui);
        dialog.Open();
        EXPECT_FALSE(dialog.Control(CCutoffParametersModel::kIdDwellSeconds)->isEnabled());
        EXPECT_FALSE(dialog.Control(CCutoffParametersModel::kIdStartSettings)->isEnabled());
        tarnex::uitest::Click(dialog.Control(CCutoffParametersModel::kIdOptionalGas));
        tarnex::uitest::Click(dialog.Control(CCutoffParametersModel::kIdRampedStart));
        EXPECT_TRUE(dialog.Control(CCutoffParametersModel::kIdDwellSeconds)->isEnabled());
        EXPECT_TRUE(dialog.Control(CCutoffParametersModel::kIdStartSettings)->isEnabled());
        tarnex::uitest::TypeInto(dialog.Control(CCutoffParametersModel::kIdDwellSeconds), QStringLiteral("1.5"));
        // A picture is saved only when the environment variable is set, and only in the OK pass,
        // while the dialog still shows the typed values.
        if (const char* shots = std::getenv("TARNEX_SCREENSHOTS"); shots && ok) {
            std::filesystem::create_directories(std::filesystem::path(shots) / "nestui");
            dialog.grab().save(QString::fromStdString(
                (std::filesystem::path(shots) / "nestui" / "cutoff-parameters-offscreen.png").string()));
        }
        if (ok)
            dialog.OnOK();
        else
            dialog.OnCancel();
        // After Cancel the switches are still off, there is no ramp object, and the dwell keeps
        // the 0.3 it had before, not the typed 1.5.
        EXPECT_EQ(p.CutoffOptionalGas, ok ? 1 : 0);
        EXPECT_EQ(p.CutoffRampStatus, ok ? 1 : 0);
        EXPECT_EQ(bool(p.CutoffRampStart), ok);
        EXPECT_FLOAT_EQ(p.CutoffM67DwellValue, ok ? 1.5f : 0.3f);
    }
}

} // namespace
