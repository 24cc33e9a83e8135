/*
 * Drives the add-parts file dialog through its real widgets, on two parts and a group written to a
 * temporary folder. Run registers a step with the modal driver, opens the dialog and returns its
 * result. The step is called while the dialog is up, reads its labels, preview and boxes and then
 * accepts or rejects it. The chosen files and the settings shared with the dialog are checked
 * after Run returns.
 */
#include "nest/ui/PartListEdit.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/NestModel.h"
#include "platform/ui/Colours.h"
#include "tests/nest/PreviewFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using tarnex::nest::CPartListEditModel;
using tarnex::nest::ui::CPartListEdit;
using tarnex::uitest::Find;
using Type = CPartListEditModel::FileType;

// FilterIndex counts from 1, so the group filter, second in this string, is 2.
const CString kFilter(u"Part Files|*.prt|Group Files|*.grp|");

class PartListEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterNestClasses(); }
    void SetUp() override
    {
        tarnex::uitest::EnsureWidgetApplication();
        // The services hold the addresses of the fixture's own members, so what a dialog writes to
        // the settings can be read straight from settings after it closes.
        services.Config = &config;
        services.Settings = &settings;
        fs::create_directories(parts);
        // The labels are compared with these numbers: 10 by 5 inches shows as 10.000 in. x 5.000
        // in., or as 254.00 mm. x 127.00 mm. in metric.
        tarnex::test::WriteRectanglePart(parts / "plate.prt", 10, 5, CString(u"SS 0.060"), {{0, u"P-100"}});
        tarnex::test::WriteRectanglePart(parts / "tab.prt", 2, 1, CString(u"AL 0.090"));
        tarnex::test::WriteGroup(parts / "pair.grp", true, {{parts / "plate.prt", 0}, {parts / "tab.prt", 12}});
        // The folder starts two levels above the parts, so a test can tell whether OK moved it to
        // jobs/parts or Cancel left it alone.
        settings.PartFilePath = Str(folder.path()) + u"/";
        settings.NestFilePath = CString(u"/nests/");
    }

    // Runs the dialog with `step` answering it; what ChooseParts answered.
    int Run(CPartListEdit& dialog, const CString& initial, bool multiple, bool materialMode,
            std::function<void(CPartListEdit*)> step, const CString& material = CString())
    {
        // The step must be registered first, because ChooseParts does not return until the step
        // has closed the dialog. A step that never ran fails at WaitUntilMet.
        tarnex::uitest::CModalDriver driver;
        driver.Expect<CPartListEdit>(std::move(step), "the add-parts dialog");
        const int result = dialog.ChooseParts(initial, Type::parts, multiple, materialMode, material);
        EXPECT_TRUE(driver.WaitUntilMet());
        return result;
    }
    static QString Label(QWidget* dialog, int id) { return Find<QLabel>(dialog, id)->text(); }
    // How many pixels down the pane's middle have the preview's pen colour.
    static int Inked(CPartListEdit* dialog)
    {
        // Renders at a fixed size, so the scanned column is x = 100 of 200 over 150 rows, whatever
        // size the window has. A part's outline crosses it at least twice, at its lower and its
        // upper edge, hence the 2 the tests ask for.
        const QImage shown = dialog->Preview()->Render(QSize(200, 150));
        const QRgb pen = tarnex::ui::ToQColor(dialog->Model().PreviewColour(1)).rgb();
        int inked = 0;
        for (int y = 0; y < shown.height(); ++y)
            inked += shown.pixel(shown.width() / 2, y) == pen;
        return inked;
    }
    static CString Str(const fs::path& path) { return CString(path.string()); }
    static QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

    // folder must stay above parts: members are initialised in the order of declaration, and parts
    // is built from folder.
    tarnex::test::TempFolder folder{"part-list-dialog"};
    fs::path parts = folder / "jobs" / "parts";
    CConfigData config;
    CLaserReg settings;
    tarnex::nest::CNestServices services;
};

TEST_F(PartListEditTest, ThePartPointedAtShowsWithItsTextsAndOKKeepsTheChosenFilesFolder)
{
    settings.PartPreviewFlag = 1;
    // The last argument true gives sizes in inches, false in millimetres.
    CPartListEdit dialog(kFilter, services, true);
    const int result = Run(dialog, Str(parts / "plate.prt"), true, false, [&](CPartListEdit* shown) {
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Add/Edit Part"));
        EXPECT_EQ(shown->CurrentFolder(), Str(parts));
        // The material controls belong to the material mode.
        EXPECT_FALSE(Find<QComboBox>(shown, 3288)->isVisible());
        EXPECT_FALSE(Find<QCheckBox>(shown, 3290)->isVisible());
        EXPECT_TRUE(Find<QCheckBox>(shown, 3195)->isChecked());
        EXPECT_TRUE(shown->Preview()->HasContent());
        EXPECT_EQ(Label(shown, 3196), QStringLiteral("10.000 in. x 5.000 in."));
        EXPECT_EQ(Label(shown, 3197), QStringLiteral("SS 0.060"));
        EXPECT_GE(Inked(shown), 2);
        if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
            fs::create_directories(fs::path(shots) / "nest");
            shown->grab().save(QString::fromStdString((fs::path(shots) / "nest" / "add-parts-offscreen.png").string()));
        }
        // Another part, then two at once: the first of them is previewed.
        tarnex::uitest::ChooseFiles(shown, {}, {QStringLiteral("tab.prt")}, {}, false);
        EXPECT_EQ(Label(shown, 3196), QStringLiteral("2.000 in. x 1.000 in."));
        // Left at its default, the last argument makes ChooseFiles accept the dialog too; the
        // false in the call above only points at the file and leaves the dialog open.
        tarnex::uitest::ChooseFiles(shown, {}, {QStringLiteral("tab.prt"), QStringLiteral("plate.prt")});
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // The files come back in the order they were named, tab before plate, not sorted.
    EXPECT_EQ(dialog.ChosenFiles(), (std::vector<CString>{Str(parts / "tab.prt"), Str(parts / "plate.prt")}));
    // The chosen files' own folder, not the one above it.
    EXPECT_EQ(settings.PartFilePath, Str(parts) + u"/");
    EXPECT_EQ(settings.NestFilePath, CString(u"/nests/"));
    EXPECT_EQ(settings.PartPreviewFlag, 1);
}

TEST_F(PartListEditTest, TheGroupFilterPreviewsGroupsAndCancelKeepsTheSettings)
{
    settings.PartPreviewFlag = 0;
    CPartListEdit dialog(kFilter, services, false);
    const int result = Run(dialog, Str(parts / "plate.prt"), false, false, [&](CPartListEdit* shown) {
        // The preview is off as the setting says; a click loads the file pointed at.
        EXPECT_FALSE(shown->Preview()->HasContent());
        EXPECT_TRUE(Label(shown, 3196).isEmpty());
        tarnex::uitest::Click(Find<QCheckBox>(shown, 3195));
        EXPECT_TRUE(shown->Preview()->HasContent());
        EXPECT_EQ(Label(shown, 3196), QStringLiteral("254.00 mm. x 127.00 mm."));
        tarnex::uitest::ChooseFiles(shown, {}, {QStringLiteral("pair.grp")}, QStringLiteral("Group Files"), false);
        EXPECT_EQ(shown->FilterIndex(), 2);
        EXPECT_EQ(shown->Model().Type(), Type::groups);
        EXPECT_TRUE(shown->Preview()->HasContent());
        EXPECT_GE(Inked(shown), 2);
        // The preview box was ticked above, so the 0 checked after Run shows that reject drops the
        // change.
        shown->reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(settings.PartPreviewFlag, 0);
    EXPECT_EQ(settings.PartFilePath, Str(folder.path()) + u"/");
}

TEST_F(PartListEditTest, TheMaterialModeTakesTheMaterialOfThePartPointedAt)
{
    CPartListEdit dialog(kFilter, services, true);
    const int result = Run(
        dialog, Str(parts / "plate.prt"), false, true,
        [&](CPartListEdit* shown) {
            auto* materials = Find<QComboBox>(shown, 3288);
            ASSERT_TRUE(materials->isVisible());
            EXPECT_FALSE(Find<QCheckBox>(shown, 3195)->isVisible());
            // The file given at the start keeps the material chosen before.
            EXPECT_TRUE(shown->Preview()->HasContent());
            // The start file plate.prt is SS 0.060, so MS 0.250 can only have come from the
            // argument to Run.
            EXPECT_EQ(materials->currentText(), QStringLiteral("MS 0.250"));
            tarnex::uitest::ChooseFiles(shown, {}, {QStringLiteral("tab.prt")}, {}, false);
            EXPECT_EQ(materials->currentText(), QStringLiteral("AL 0.090"));
            tarnex::uitest::Click(Find<QCheckBox>(shown, 3290));
            tarnex::uitest::ChooseFiles(shown, {}, {QStringLiteral("tab.prt")});
        },
        CString(u"MS 0.250"));
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedMaterial(), CString(u"AL 0.090"));
    EXPECT_TRUE(dialog.FillRemaining());
    EXPECT_EQ(dialog.Type(), Type::parts);
}

} // namespace
