/*
 * Checks a grid that shows the default part properties of process entries, one row for each entry,
 * and writes them to a PDF file. The fixture builds three entries with mirroring off and hands the
 * grid plain pointers to them, so a test can compare a cell with the entry behind it. One test
 * edits an entry through the dialog that a row header opens. The other puts its own xdg-open on
 * the PATH to see how the PDF is handed to the viewer, then takes the viewer away and expects a
 * message instead.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/ProcParmEntry.h"
#include "config/ui/DefPartPropsDlg.h"
#include "process/editor/ui/PartPropsGrid.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using tarnex::process::ui::CPartPropsGrid;

constexpr int kMirrorColumn = 18; // "Allow Mirror", after the names
// Control id of the mirror check box on the first page of the properties dialog.
constexpr int kMirrorBox = 1100;

class PartPropsGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::ui::test::EnsureApplication();
        config.Settings = &settings;
        config.Name = CString(u"Sample");
        config.ConfigFolder = CString(temp.path().string());
        for (const char16_t* material : {u"aluminium 0.125", u"MS 0.250", u"SS 0.125"}) {
            auto entry = std::make_unique<CProcParmEntry>(settings);
            entry->Material = CString(material);
            entry->Props = std::make_unique<CDefaultPartProps>(settings);
            entry->Props->MatName = CString(material);
            entry->Props->MirrorImage = 0;
            entries.push_back(std::move(entry));
        }
        // The entries live on the heap and are owned by the vector above; this list only borrows
        // them, in the same order, so row 1 is entries[1].
        for (auto& e : entries)
            list.push_back(e.get());
    }

    tarnex::test::TempFolder temp{"tarnex-partpropsgrid"};
    // Declared before config and the entries, which are given its address or a reference to it,
    // and so destroyed after them.
    CLaserReg settings;
    CConfigData config;
    std::vector<std::unique_ptr<CProcParmEntry>> entries;
    std::vector<CProcParmEntry*> list;
    tarnex::uitest::CScriptedInteraction ui;
    tarnex::test::ScopedEnvironment path{"PATH"};
};

TEST_F(PartPropsGridTest, AClickOnANameEditsTheEntryAndOnlyOkChangesTheRow)
{
    CPartPropsGrid grid(list, config, settings, true);
    grid.SetInteraction(&ui);
    grid.Open();
    QTableWidget* table = grid.Table();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->verticalHeaderItem(0)->text(), QStringLiteral("aluminium 0.125 Cut"));
    EXPECT_EQ(table->item(0, 0)->background().color(), QColor(QStringLiteral("navajowhite")));
    EXPECT_EQ(table->item(2, 0)->background().color(), QColor(QStringLiteral("palegreen")));
    EXPECT_EQ(table->horizontalHeaderItem(kMirrorColumn)->text(), QStringLiteral("Allow Mirror"));
    const fs::path shots = fs::path(TARNEX_SCREENSHOT_DIR) / "process";
    fs::create_directories(shots);
    EXPECT_TRUE(grid.grab().save(QString::fromStdString((shots / "part-props-grid.png").string())));

    // Each pass clicks the box once, the cancelled one first. If the cancelled click had reached
    // the entry, the second click would switch mirroring off again and the OK pass would find 0
    // instead of 1.
    for (bool ok : {false, true}) {
        tarnex::uitest::CModalDriver driver;
        driver.Expect<tarnex::ui::CDefPartPropsDlg>(
            [ok](tarnex::ui::CDefPartPropsDlg* d) {
                tarnex::uitest::Click(tarnex::uitest::Find(d->Pages()->Page(0), kMirrorBox));
                if (ok)
                    tarnex::uitest::Click(tarnex::uitest::Find(d, tarnex::ui::kIdOk));
                else
                    d->reject();
            },
            "the default part properties of MS 0.250");
        // Section 1 is the row of MS 0.250. The driver must already be waiting, because this
        // signal opens the dialog.
        emit table->verticalHeader()->sectionClicked(1);
        EXPECT_TRUE(driver.WaitUntilMet());
        EXPECT_EQ(table->item(1, kMirrorColumn)->text(), ok ? QStringLiteral("Yes") : QStringLiteral("No"));
        EXPECT_EQ(entries[1]->Props->MirrorImage, ok ? 1 : 0);
    }
    EXPECT_EQ(table->item(0, kMirrorColumn)->text(), QStringLiteral("No"));
}

TEST_F(PartPropsGridTest, CreatePdfOpensTheFileInTheViewerOrSaysWhereItIs)
{
    const fs::path bin = temp / "bin";
    fs::create_directories(bin);
    const fs::path record = temp / "opened.txt";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\necho \"$#:$1\" > '" << record.string() << "'\n";
    }
    // A file made by ofstream is not executable, and xdg-open must be in order to be started.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // In front of the other folders, so this script is found before an installed xdg-open.
    path.Prepend(bin);

    CPartPropsGrid grid(list, config, settings, true);
    grid.SetInteraction(&ui);
    const fs::path pdf = temp / "with space" / "DefaultParametersSample.pdf";
    fs::create_directories(pdf.parent_path());
    CString proposed;
    // Takes the place of the file dialog: it keeps the proposed name, which ends in the
    // configuration's name, Sample, and returns a path in another folder.
    grid.ChoosePdfPath = [&](const CString& name) {
        proposed = name;
        return CString(pdf.string());
    };
    grid.OnCreatePdf();
    EXPECT_EQ(proposed, CString(u"DefaultParametersSample.pdf"));
    ASSERT_TRUE(fs::exists(pdf));
    // The viewer is a process of its own, so its record may come later. The shell creates the file
    // before echo writes to it, hence the wait for a size above zero.
    ASSERT_TRUE(tarnex::uitest::WaitFor([&] { return fs::exists(record) && fs::file_size(record) > 0; }));
    std::ifstream in(record);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "1:" + pdf.string());
    EXPECT_TRUE(ui.Messages().empty());

    // Nothing creates this folder, so no xdg-open can be found. The one message expected must then
    // contain the PDF's path.
    path.Set((temp / "empty").string());
    grid.OnCreatePdf();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find(pdf.string()), std::string::npos) << ui.MessageTexts()[0];
}

} // namespace
