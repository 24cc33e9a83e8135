/*
 * Drives the Open and New dialogs as a user would and checks which files reach an opener, which
 * settings change and what the dialogs show. The Open tests share one path: settings are seeded,
 * the Open command is triggered, a scripted step works the modal dialog, and the paths handed to
 * the test's openers collect in `opened`. Seeding comes before the command because the dialog
 * takes its first filter, folder and preview state from the settings. The New dialog is built
 * directly and accepted by a call, without a modal loop.
 */
#include "app/ui/FileDialogs.h"

#include "nest/NestModel.h"
#include "platform/ui/Colours.h"
#include "tests/app/ui/MainWindowFixture.h"
#include "tests/nest/PreviewFiles.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CAllFileOpen;
using tarnex::app::CMainFrame;
using tarnex::app::CNewFile;
using tarnex::uitest::CModalDriver;

class FileOpenTest : public tarnex::test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // `jobs` is only a path until now, and an output stream does not create missing folders,
        // so the folder has to exist before a test writes into it.
        fs::create_directories(jobs);
        // Test openers stand for the windows of parts and nests: they keep what reaches them.
        for (const int kind : {106, 128})
            Frame().Files().RegisterOpener(kind, [this](const CString& path) {
                opened.push_back(path);
                return true;
            });
    }

    // Runs File Open from its command, the dialog answered by `step`.
    void Open(std::function<void(CAllFileOpen*)> step)
    {
        // The answer is registered before the command is triggered, because the modal dialog has
        // to find it waiting. The step must also end the dialog, by choosing files or by reject().
        CModalDriver driver;
        driver.Expect<CAllFileOpen>(std::move(step), "the Open dialog");
        Frame().Action(CMainFrame::kIdOpen)->trigger();
        EXPECT_TRUE(driver.WaitUntilMet());
    }

    // Built from the base fixture's `dir`, which is ready because base classes are constructed
    // before the members here.
    fs::path jobs = dir / "jobs";
    std::vector<CString> opened;
};

TEST_F(FileOpenTest, ANameWithoutExtensionOpensAsTheFiltersType)
{
    tarnex::test::WriteRectanglePart(jobs / "plate.prt", 10, 5);
    // Both files share the stem "plate", so only the chosen filter can decide between them. The
    // test's opener keeps the path without reading the file, so a bare XML header will do.
    std::ofstream(jobs / "plate.nst") << "<?xml version=\"1.0\"?>";
    Settings().LastFileType = 1;
    Config().OneFolderForAll = 1;
    Open([&](CAllFileOpen* dialog) {
        EXPECT_EQ(dialog->FilterIndex(), 1);
        tarnex::uitest::ChooseFiles(dialog, QString::fromStdString(jobs.string()), {QStringLiteral("plate")},
                                    QStringLiteral("Nest Files (*.nst)"));
    });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Str(jobs / "plate.nst"));
    // The type is stored counting from one: the nest filter stands at index 2 of the combo box, so
    // 3 is kept.
    EXPECT_EQ(Settings().LastFileType, 3);
    // One folder for all: the nest's folder is the part, NC and CAD folder too.
    const CString folder = Str(jobs) + u"/";
    EXPECT_EQ(Settings().NestFilePath, folder);
    EXPECT_EQ(Settings().PartFilePath, folder);
    EXPECT_EQ(Settings().CncFilePath, folder);
    EXPECT_EQ(Settings().CadFilePath, folder);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(answers.Messages().empty()) << answers.MessageTexts().front();
}

TEST_F(FileOpenTest, SeveralFilesOpenInTheDialogsOrderAndTheNextRunStartsInTheirFolder)
{
    // The names are deliberately out of alphabetical order, so a sorted result would show up as a
    // failure. The upper-case extension has to pass the same filter.
    for (const char* name : {"c.prt", "a.prt", "b.PRT"})
        tarnex::test::WriteRectanglePart(jobs / name, 2, 1);
    Settings().LastFileType = 1;
    Open([&](CAllFileOpen* dialog) {
        tarnex::uitest::ChooseFiles(dialog, QString::fromStdString(jobs.string()),
                                    {QStringLiteral("c.prt"), QStringLiteral("a.prt"), QStringLiteral("b.PRT")});
    });
    EXPECT_EQ(opened, (std::vector<CString>{Str(jobs / "c.prt"), Str(jobs / "a.prt"), Str(jobs / "b.PRT")}));
    EXPECT_EQ(Settings().PartFilePath, Str(jobs) + u"/");
    Open([&](CAllFileOpen* dialog) {
        // The setting ends in a slash while CurrentFolder() gives the folder without one, hence
        // the two different expectations.
        EXPECT_EQ(dialog->CurrentFolder(), Str(jobs));
        // Both letter cases of the type's pattern are listed.
        tarnex::uitest::ChooseFiles(dialog, {}, {QStringLiteral("b.PRT")});
    });
    // The three files of the first run are still in `opened`, so only the last entry belongs to
    // this run.
    EXPECT_EQ(opened.back(), Str(jobs / "b.PRT"));
}

TEST_F(FileOpenTest, ThePreviewShowsThePartPointedAtWithItsSizeAndMaterial)
{
    tarnex::test::WriteRectanglePart(jobs / "plate.prt", 10, 5, CString(u"SS 0.060"), {{0, u"P-100"}});
    Settings().LastFileType = 1;
    Settings().PartPreviewFlag = 1;
    Frame().SetInchUnits(false);
    Open([&](CAllFileOpen* dialog) {
        // The last argument keeps the dialog open with the file merely pointed at, so that the
        // labels and the pane can be read before it is dismissed.
        tarnex::uitest::ChooseFiles(dialog, QString::fromStdString(jobs.string()), {QStringLiteral("plate.prt")}, {},
                                    false);
        // The part is written as 10 x 5 inches and shown in millimetres: 10 x 25.4 = 254.00 and 5
        // x 25.4 = 127.00.
        EXPECT_EQ(tarnex::uitest::Find<QLabel>(dialog, 3321)->text(), QStringLiteral("254.00 mm. x 127.00 mm."));
        EXPECT_EQ(tarnex::uitest::Find<QLabel>(dialog, 3322)->text(), QStringLiteral("SS 0.060"));
        EXPECT_EQ(tarnex::uitest::Find<QLabel>(dialog, 3324)->text(), QStringLiteral("Part Number - P-100"));
        auto* pane = dialog->Pane();
        ASSERT_TRUE(pane->HasContent());
        // The part fills the pane in the preview's pen colour.
        const QImage shown = pane->Render(QSize(200, 150));
        const QRgb pen = tarnex::ui::ToQColor(dialog->Preview().PreviewColour(1)).rgb();
        int inked = 0;
        for (int y = 0; y < shown.height(); ++y)
            inked += shown.pixel(shown.width() / 2, y) == pen;
        // The middle column of the picture crosses the rectangle's outline at its top and its
        // bottom edge, so at least two pixels carry the pen colour.
        EXPECT_GE(inked, 2);
        // The picture is saved for a person to look at, only when the variable names a folder; no
        // check depends on it.
        if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
            fs::create_directories(fs::path(shots) / "app");
            dialog->grab().save(QString::fromStdString((fs::path(shots) / "app" / "file-open-offscreen.png").string()));
        }
        // Without the preview nothing shows.
        tarnex::uitest::Click(tarnex::uitest::Find<QCheckBox>(dialog, 3329));
        EXPECT_FALSE(pane->HasContent());
        EXPECT_TRUE(tarnex::uitest::Find<QLabel>(dialog, 3321)->text().isEmpty());
        dialog->reject();
    });
    EXPECT_TRUE(opened.empty());
    // Cancel keeps the preview flag as it was.
    EXPECT_EQ(Settings().PartPreviewFlag, 1);
}

TEST_F(FileOpenTest, TheFilterChangeShowsTheTypesFolderAndKeepsTheTypedName)
{
    fs::create_directories(dir / "nests");
    Settings().LastFileType = 1;
    Settings().NestFilePath = Str(dir / "nests");
    Open([&](CAllFileOpen* dialog) {
        tarnex::uitest::TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                                 QStringLiteral("plate"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        const int nests = types->findText(QStringLiteral("Nest Files (*.nst)"));
        ASSERT_EQ(nests, 2);
        types->setCurrentIndex(nests);
        // QComboBox emits activated() only for a choice made by the user, so setting the index in
        // code needs the signal sent by hand.
        emit types->activated(nests);
        EXPECT_EQ(dialog->CurrentFolder(), Str(dir / "nests"));
        EXPECT_EQ(dialog->NameBoxText(), CString(u"plate"));
        dialog->reject();
    });
}

TEST_F(FileOpenTest, FileNewListsTheEightKindsAndGreysThoseWithoutAWindow)
{
    Frame().Files().RegisterNew(113, [] { return true; });
    CNewFile dialog(Config(), Frame().Files(), &Frame());
    QListWidget* list = dialog.List();
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    EXPECT_EQ(names,
              (QStringList{"Nest File", "Grid Nest File", "Fixture Nest File", "Group File", "Custom Lead in file",
                           "Custom Lead out file", "Process Parameter File", "CNC Program File"}));
    // The nest window makes new nests and grid nests, the fixture window new fixture nests, the
    // lead window new lead-ins and lead-outs, the NC editor new programs; the test's maker new
    // groups.
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(bool(list->item(row)->flags() & Qt::ItemIsEnabled), row != 6) << row;
    EXPECT_EQ(list->currentRow(), 0);
    // A greyed kind cannot be chosen.
    list->setCurrentRow(6);
    // Row 6, counted from zero, is the Process Parameter File, the one greyed row. Accepting with
    // it current must leave the chosen kind at 0.
    dialog.accept();
    EXPECT_EQ(dialog.ChosenKind(), 0);
}

} // namespace
