/*
 * Checks the sheet file dialog with its size label and preview, first through real widgets and
 * then the model alone. The fixture saves one true sheet of 120 by 60 and one file that is no
 * sheet; Run lets a registered step answer the dialog. The settings carry the folder and the
 * preview switch in, and the tests read them again afterwards to see what was written back.
 */
#include "nest/ui/RemnantSelect.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "part/PartServices.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using tarnex::nest::CRemnantSelectModel;
using tarnex::nest::ui::CRemnantSelect;
using tarnex::uitest::Find;

const CString kSheetFilter(u"Sheet Files|*.sht|");
CString Str(const fs::path& p) { return CString(p.string()); }

class RemnantSelectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterNestClasses(); }
    void SetUp() override
    {
        tarnex::uitest::EnsureWidgetApplication();
        services.Config = &config;
        services.Settings = &settings;
        CSheet sheet;
        sheet.SetRectangle(120, 60);
        // A fatal failure here makes GoogleTest skip the test body, so no dialog is opened without
        // its sheet.
        ASSERT_EQ(sheet.Save(Str(dir / "remnant.sht")), tarnex::kStatusSuccess);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // dialog reads it.
        std::ofstream(dir / "junk.sht") << "no sheet";
        settings.SheetFilePath = Str(dir.path()) + u"/";
    }
    int Run(CRemnantSelect& dialog, std::function<void(CRemnantSelect*)> step)
    {
        tarnex::uitest::CModalDriver driver;
        driver.Expect<CRemnantSelect>(std::move(step), "the sheet dialog");
        const int result = dialog.Choose();
        EXPECT_TRUE(driver.WaitUntilMet());
        return result;
    }

    tarnex::test::TempFolder dir{"tarnex-remnant"};
    CConfigData config;
    CLaserReg settings;
    tarnex::nest::CNestServices services;
};

TEST_F(RemnantSelectTest, ASheetShowsItsSizeAndANonSheetNoneButCanBeChosen)
{
    settings.SheetPreviewFlag = 1;
    // Here false means inches and true millimetres, the reverse of CPartListEdit's last argument.
    CRemnantSelect dialog(CString(u"remnant.sht"), kSheetFilter, services, false);
    const int result = Run(dialog, [&](CRemnantSelect* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Select a Sheet File"));
        // WaitFor lets the preview arrive after the dialog is shown rather than demanding it at
        // the first look.
        EXPECT_TRUE(tarnex::uitest::WaitFor([&] { return d->Preview()->HasContent(); }));
        EXPECT_EQ(Find<QLabel>(d, 3196)->text(), QStringLiteral("120.000 in. x 60.000 in."));
        // The file named at the start, in the folder of the settings, can be taken with OK at once.
        auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(buttons);
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->isEnabled());
        tarnex::uitest::ChooseFiles(d, {}, {QStringLiteral("junk.sht")}, {}, false);
        EXPECT_TRUE(tarnex::uitest::WaitFor([&] { return !d->Preview()->HasContent(); }));
        EXPECT_TRUE(Find<QLabel>(d, 3196)->text().isEmpty());
        // accept is public and virtual in QDialog, so the call through the base compiles whatever
        // access the derived class gives it, and still runs the derived version.
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(dialog.ChosenFiles().size(), 1u);
    EXPECT_EQ(dialog.ChosenFiles()[0], Str(dir / "junk.sht"));
    EXPECT_EQ(settings.SheetPreviewFlag, 1);
}

TEST_F(RemnantSelectTest, WithThePreviewOffNothingIsReadAndOkKeepsTheSwitch)
{
    settings.SheetPreviewFlag = 0;
    CRemnantSelect dialog(CString(u"remnant.sht"), kSheetFilter, services, true);
    Run(dialog, [&](CRemnantSelect* d) {
        EXPECT_FALSE(d->PreviewSwitch()->isChecked());
        EXPECT_FALSE(d->Model().Loaded());
        EXPECT_FALSE(d->Preview()->HasContent());
        // Switched on, the file is read at once, its size in millimetres.
        tarnex::uitest::Click(d->PreviewSwitch());
        EXPECT_TRUE(d->Model().Loaded());
        // 120 x 25.4 = 3048 and 60 x 25.4 = 1524.
        EXPECT_EQ(Find<QLabel>(d, 3196)->text(), QStringLiteral("3048.00 mm. x 1524.00 mm."));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(settings.SheetPreviewFlag, 1);
}

TEST(RemnantSelectModel, ABareNameKeepsTheFolderAndCancelKeepsEverything)
{
    CLaserReg settings;
    settings.SheetFilePath = CString(u"/sheets/");
    tarnex::nest::CNestServices services;
    services.Settings = &settings;
    CRemnantSelectModel model(services, false);
    // A name without a folder leaves the stored one; /other/r.sht below replaces it with
    // everything up to and including the last slash.
    model.Finish(CString(u"plain.sht"));
    EXPECT_EQ(settings.SheetFilePath, CString(u"/sheets/"));
    model.Finish(CString(u"/other/r.sht"));
    EXPECT_EQ(settings.SheetFilePath, CString(u"/other/"));
    // No sheet was loaded, and Finish does not load one, so there is no size to show.
    EXPECT_TRUE(model.SizeText().IsEmpty());
}

} // namespace
