/*
 * Drives two parameter edit dialogs through their widgets, found by control id, and checks what
 * reaches the parameter table they work on. The fixture reads a private copy of the sample table
 * into parms, and each dialog is built on that object with a scripted interaction that gives the
 * answers and records questions and messages. One test goes through edit, copy, print and OK, then
 * writes the table and checks a text dump of the file. The other checks how the pierce frequency
 * locks two other boxes, and that a refused OK leaves the table as it was.
 */
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "process/editor/ui/ParmEditDlg.h"
#include "process/records/ParmTableFile.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/process/editor/EditorFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using tarnex::process::CParmEditModel;
using tarnex::process::test::Dump;
using tarnex::process::test::DumpValue;
using tarnex::process::ui::CParmEditDlg;
using tarnex::process::ui::CRV10ParmEdit;
using tarnex::process::ui::CRV30ParmEdit;

// The values of a dumped set as numbers.
std::vector<int> SetValues(const std::string& dump, const char* set)
{
    // Reading stops at the first token that is not an integer, so a missing or damaged entry gives
    // a short vector. Callers check the size before they index it.
    std::istringstream in(DumpValue(dump, std::string(set) + ".values"));
    std::vector<int> values;
    int v = 0;
    while (in >> v)
        values.push_back(v);
    return values;
}

class ParmEditDialog : public ::testing::Test {
protected:
    // The application has to exist before a test builds a widget. The table is copied first, so
    // that the Write in a test lands in the temporary folder and not in the sample. A failed read
    // is fatal here, and the test body is then skipped.
    void SetUp() override
    {
        tarnex::ui::test::EnsureApplication();
        table = temp / "parmtable.dat";
        fs::copy_file(fs::path(TARNEX_ROOT_DIR) / "data/config/parmtable.dat", table);
        ASSERT_EQ(parms.Read(tarnex::process::test::Native(table)), tarnex::kStatusSuccess);
        // A marker in code 5: the first test copies code 1 over code 5 and expects this 3 to be
        // there afterwards.
        parms.values[5][31] = 3;
    }
    void Shoot(QWidget& w, const char* name)
    {
        const fs::path shots = fs::path(TARNEX_SCREENSHOT_DIR) / "process";
        // Saving an image does not create missing folders, so they are made first.
        fs::create_directories(shots);
        EXPECT_TRUE(w.grab().save(QString::fromStdString((shots / name).string())));
    }

    tarnex::test::TempFolder temp{"tarnex-parmedit"};
    fs::path table;
    CParmTableFile parms;
    tarnex::uitest::CScriptedInteraction ui;
};

TEST_F(ParmEditDialog, RV10EditCopyAndOkChangeTheTableAndPrintNamesTheCode)
{
    CRV10ParmEdit dlg(parms, 1, false, u"/cfg/parmtable.dat", false);
    dlg.SetInteraction(&ui);
    dlg.Open();
    tarnex::uitest::TypeInto(tarnex::uitest::Find(&dlg, CParmEditModel::kFeed), QStringLiteral("175"));
    tarnex::uitest::TypeInto(tarnex::uitest::Find(&dlg, CParmEditModel::kThickness), QStringLiteral("0.125"));

    // The answer has to be in place before the click on Copy, because the question is asked while
    // that click is being handled.
    ui.AnswerYesNo(true);
    {
        tarnex::uitest::CModalDriver driver;
        // The expectation is registered ahead of the click that opens the dialog. Its steps then
        // type the target code 5 and press OK there.
        driver.Expect(
            [](QWidget* copy) {
                tarnex::uitest::TypeInto(tarnex::uitest::Find(copy, 1583), QStringLiteral("5"));
                tarnex::uitest::Click(tarnex::uitest::Find(copy, tarnex::ui::kIdOk));
            },
            "the Copy Process Data dialog");
        tarnex::uitest::Click(tarnex::uitest::Find(&dlg, CParmEditDlg::kCopy));
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0], CString(u"Parameter data will be copied from code 1 to code 5, are you sure?"));

    const fs::path pdf = temp / "set.pdf";
    int printed = 0;
    // The hook prints to a PDF file, whose text can be read back. It prints the dialog's model
    // before OK is pressed, so the feed of 175 looked for below is the one just typed.
    dlg.PrintHook = [&](CParmEditDlg& d) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printed = tarnex::process::ui::PrintParmSet(printer, d.Model());
    };
    tarnex::uitest::Click(tarnex::uitest::Find(&dlg, CParmEditDlg::kPrint));
    EXPECT_EQ(printed, 1);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    // The text is checked only when pdftotext ran to its end within 30 seconds; otherwise the
    // count of one printed set is the whole check.
    if (text.waitForFinished(30000)) {
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QStringLiteral("X Code: 1"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("175 IPM"))) << out.toStdString();
    }
    Shoot(dlg, "parm-edit-rv10.png");

    tarnex::uitest::Click(tarnex::uitest::Find(&dlg, tarnex::ui::kIdOk));
    EXPECT_EQ(dlg.result(), tarnex::ui::kIdOk);
    // The streamed text is evaluated only on failure, when there is at least one message, so
    // front() is not called on an empty list.
    EXPECT_TRUE(ui.Messages().empty()) << ui.MessageTexts().front();
    ASSERT_EQ(parms.Write(tarnex::process::test::Native(table)), tarnex::kStatusSuccess);
    const std::string dump = Dump(table);
    const std::vector<int> one = SetValues(dump, "set.001"), five = SetValues(dump, "set.005");
    ASSERT_EQ(one.size(), 50u);
    ASSERT_EQ(five.size(), 50u);
    // The file holds scaled integers: feed 175 is stored as 1750, ten times the value, and
    // thickness 0.125 as 1250, ten thousand times the value.
    EXPECT_EQ(one[1], 1750);
    EXPECT_EQ(one[4], 1250);
    EXPECT_EQ(five[1], 1750);
    EXPECT_EQ(five[31], 3);
    EXPECT_EQ(DumpValue(dump, "set.005.name"), "MS 10GA");
    // Slots 2 to 30 must match code 1. Slot 1 was checked above, and slot 31 is the marker that
    // the copy must leave at 3.
    for (int slot = 2; slot < 31; ++slot)
        EXPECT_EQ(five[size_t(slot)], one[size_t(slot)]) << slot;
}

// A DC pierce frequency below 100 is a channel once the box is left; 64 is neither and stops OK.
TEST_F(ParmEditDialog, RV30DcChannelAndRefusedFrequency)
{
    CRV30ParmEdit dlg(parms, 1, true, false, u"", true, true);
    dlg.SetInteraction(&ui);
    dlg.Open();
    auto* mode = tarnex::uitest::Find<QComboBox>(&dlg, CParmEditModel::kPierceMode);
    auto* duty = tarnex::uitest::Find<QLineEdit>(&dlg, CParmEditModel::kPierceDuty);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->itemText(1), QStringLiteral("PULS"));
    EXPECT_EQ(tarnex::uitest::Find<QComboBox>(&dlg, CParmEditModel::kCutGas)->count(), 3);
    tarnex::uitest::TypeInto(tarnex::uitest::Find(&dlg, CParmEditModel::kThickness), QStringLiteral("3.18"));
    auto* freq = tarnex::uitest::Find<QLineEdit>(&dlg, CParmEditModel::kPierceFreq);
    tarnex::uitest::TypeInto(freq, QStringLiteral("12"));
    // Qt sends this signal when a line edit loses the focus or Return is pressed; emitting it
    // stands for leaving the box. Only then are mode and duty expected to show CH12 and be locked.
    emit freq->editingFinished();
    EXPECT_EQ(mode->currentText(), QStringLiteral("CH12"));
    EXPECT_EQ(duty->text(), QStringLiteral("CH12"));
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_FALSE(duty->isEnabled());
    Shoot(dlg, "parm-edit-rv30-dc.png");

    // A copy by value, so the comparison after the refused OK would show a change to code 1.
    const tarnex::process::CParmSet before = parms.values[1];
    // 64 is one above the last channel, 63, and still below 100, where the frequencies begin.
    tarnex::uitest::TypeInto(freq, QStringLiteral("64"));
    tarnex::uitest::Click(tarnex::uitest::Find(&dlg, tarnex::ui::kIdOk));
    ASSERT_EQ(ui.MessageTexts().size(), 1u) << ui.MessageTexts().front();
    EXPECT_EQ(ui.MessageTexts()[0], "Please enter an integer between 10 and 63 or between 100 and 5000.");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(parms.values[1], before);
    dlg.done(tarnex::ui::kIdCancel);
}

} // namespace
