/*
 * Drives the default sheets dialog through its real widgets against a sheet list saved in a
 * temporary folder. The fixture writes one 120 x 60 sheet to that folder, and each test opens a
 * dialog on it, clicks and types, then looks at the widgets, the model or the file for the
 * outcome. Two hooks keep the tests from blocking: a lambda in RunSheetDialog takes the place of
 * the nested sheet dialog, and yes/no questions go to the scripted answers. Both must be set up
 * before the click that needs them.
 */
#include "config/ui/DefaultSheets.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Path.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

using namespace tarnex::ui;
using tarnex::uitest::Find;

namespace {

class DefaultSheetsDialog : public ::testing::Test {
protected:
    // The stored sheet names SS 0.125, which the configuration also has, and CU 0.040, which it
    // does not. MS 0.250 is the reverse: configured but not on the sheet. The tests rely on this
    // overlap to tell checked, unchecked and foreign materials apart.
    void SetUp() override
    {
        test::EnsureApplication();
        for (const char16_t* material : {u"MS 0.250", u"SS 0.125"}) {
            auto entry = std::make_unique<CProcParmEntry>(settings);
            entry->Material = CString(material);
            config.ProcessEntries.AddTail(std::move(entry));
        }
        config.ConfigFolder = folder;
        CDefaultSheetEntryList list(folder, settings);
        auto e = std::make_unique<CDefaultSheetEntry>(settings);
        e->Length = 120;
        e->Width = 60;
        e->Materials = {CString(u"SS 0.125"), CString(u"CU 0.040")};
        list.AddTail(std::move(e));
        // The dialogs load their list from this folder, so a failed save has to stop the test
        // here.
        ASSERT_EQ(list.Save(), 1);
    }
    QListWidget* Sheets(CDefaultSheets& d) { return Find<QListWidget>(&d, CDefaultSheets::kSheets); }
    QListWidget* Materials(CDefaultSheets& d) { return Find<QListWidget>(&d, CDefaultSheets::kMaterials); }

    // Members initialise in declaration order, and the initialiser of folder reads temp.path(), so
    // temp has to stay above it.
    tarnex::test::TempFolder temp{"tarnex-default-sheets"};
    CString folder = tarnex::FromNative(temp.path().string());
    CLaserReg settings;
    CConfigData config;
    tarnex::uitest::CScriptedInteraction answers;
};

// Passing false as the last constructor argument shows millimetres while the model keeps inches:
// 120 x 25.4 = 3048 and 60 x 25.4 = 1524.
TEST_F(DefaultSheetsDialog, AMetricSheetOpensInMillimetresAndComesBackInInches)
{
    CDefaultSheets dialog(config, settings, false);
    dialog.SetInteraction(&answers);
    dialog.Open();
    ASSERT_EQ(Sheets(dialog)->count(), 1);
    EXPECT_EQ(Sheets(dialog)->item(0)->text().toStdString(), "3048.00 mm x 1524.00 mm");
    Sheets(dialog)->setCurrentRow(0);
    QString length, width;
    // Runs inside the Edit click, so length and width, captured by reference, are filled by the
    // time click() returns. They are read before typing in order to hold what the sheet opened
    // with. The returned result tells the caller how the sheet was closed.
    dialog.RunSheetDialog = [&](CNewDefaultSheet& sheet) {
        sheet.Open();
        length = Find<QLineEdit>(&sheet, CNewDefaultSheetModel::kLength)->text();
        width = Find<QLineEdit>(&sheet, CNewDefaultSheetModel::kWidth)->text();
        tarnex::uitest::TypeInto(Find<QLineEdit>(&sheet, CNewDefaultSheetModel::kWidth), QStringLiteral("1270"));
        sheet.OnOK();
        return sheet.result();
    };
    Find<QPushButton>(&dialog, CDefaultSheets::kEdit)->click();
    EXPECT_EQ(length.toStdString(), "3048.00");
    EXPECT_EQ(width.toStdString(), "1524.00");
    // The typed 1270 mm is stored as 1270 / 25.4 = 50 inches, while the list row below still reads
    // in millimetres.
    EXPECT_FLOAT_EQ(dialog.Model().List().GetHead()->Width, 50);
    EXPECT_EQ(Sheets(dialog)->item(0)->text().toStdString(), "3048.00 mm x 1270.00 mm");
    dialog.reject();
}

TEST_F(DefaultSheetsDialog, ControlsOfTheSelectedSheetFollowTheSelectionAndDelete)
{
    CDefaultSheets dialog(config, settings, true);
    dialog.SetInteraction(&answers);
    dialog.Open();
    // These controls act on a selected sheet, so the same set is checked three times: before a
    // selection, with one, and after the selected sheet is deleted.
    const int ids[] = {CDefaultSheets::kEdit, CDefaultSheets::kDelete, CDefaultSheets::kSelectAll,
                       CDefaultSheets::kUnselectAll, CDefaultSheets::kMaterials};
    for (int id : ids)
        EXPECT_FALSE(dialog.Control(id)->isEnabled()) << id;
    Sheets(dialog)->setCurrentRow(0);
    for (int id : ids)
        EXPECT_TRUE(dialog.Control(id)->isEnabled()) << id;
    // Row 0 is MS 0.250, which the sheet lacks, and row 1 is SS 0.125, which it names.
    EXPECT_EQ(Materials(dialog)->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Materials(dialog)->item(1)->checkState(), Qt::Checked);

    // The answer is queued first because the question is asked while click() is still running.
    answers.AnswerYesNo(false);
    Find<QPushButton>(&dialog, CDefaultSheets::kDelete)->click();
    EXPECT_EQ(Sheets(dialog)->count(), 1) << "No keeps the sheet";
    answers.AnswerYesNo(true);
    Find<QPushButton>(&dialog, CDefaultSheets::kDelete)->click();
    // Questions() keeps both prompts, the refused one at index 0 and the confirmed one at index 1.
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].ToUtf8(), "Delete default sheet: 120.000 in. x 60.000 in. ?");
    EXPECT_EQ(Sheets(dialog)->count(), 0);
    for (int id : ids)
        EXPECT_FALSE(dialog.Control(id)->isEnabled()) << id;
    dialog.reject();
    // Reads the folder again through a separate list: the dialog's own list is empty by now, yet
    // the file still holds the one sheet.
    CDefaultSheetEntryList back(folder, settings);
    EXPECT_EQ(back.GetCount(), 1) << "Cancel leaves the file as it was";
}

TEST_F(DefaultSheetsDialog, OkWritesAListThatOutsideReadersTake)
{
    CDefaultSheets dialog(config, settings, true);
    dialog.SetInteraction(&answers);
    dialog.Open();
    dialog.RunSheetDialog = [&](CNewDefaultSheet& sheet) {
        sheet.Open();
        tarnex::uitest::TypeInto(Find<QLineEdit>(&sheet, CNewDefaultSheetModel::kLength), QStringLiteral("96"));
        tarnex::uitest::TypeInto(Find<QLineEdit>(&sheet, CNewDefaultSheetModel::kWidth), QStringLiteral("48"));
        sheet.OnOK();
        return sheet.result();
    };
    Find<QPushButton>(&dialog, CDefaultSheets::kNew)->click();
    ASSERT_EQ(Sheets(dialog)->count(), 2);
    // The new sheet is appended and becomes the current row, so Select All below works on it and
    // not on the fixture's sheet.
    EXPECT_EQ(Sheets(dialog)->currentRow(), 1);
    Find<QPushButton>(&dialog, CDefaultSheets::kSelectAll)->click();
    // OK has to come before the checks below, since they read the file on disk rather than the
    // model.
    dialog.OnOK();
    ASSERT_EQ(dialog.result(), kIdOk);

    const QString file = QString::fromStdString(dialog.Model().List().FilePath().ToUtf8());
    // xmllint exits with 0 only when the file parses as well-formed XML; --noout stops it from
    // echoing the document.
    const auto lint = tarnex::test::RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    EXPECT_EQ(lint.Exit, 0) << lint.Output.toStdString();
    const auto dump = tarnex::test::RunProgram(QStringLiteral(TARNEX_TOOL), {QStringLiteral("dump"), file});
    // The text searches below mean nothing without a successful dump, hence the assertion.
    ASSERT_EQ(dump.Exit, 0) << dump.Output.toStdString();
    const std::string text = dump.Output.toStdString();
    EXPECT_NE(text.find("96"), std::string::npos) << text;
    // The first sheet keeps the material of another configuration; the new one serves both of this one's.
    EXPECT_NE(text.find("CU 0.040"), std::string::npos) << text;
    // MS 0.250 can only come from the new sheet, because the fixture's sheet was saved with SS
    // 0.125 and CU 0.040. Finding SS 0.125 would prove nothing.
    EXPECT_NE(text.find("MS 0.250"), std::string::npos) << text;
}

} // namespace
