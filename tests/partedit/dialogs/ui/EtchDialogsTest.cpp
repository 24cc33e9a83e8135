/*
 * Drives the etching dialogs as a user would, typing into fields and clicking buttons, then checks
 * the texts, messages and results that follow. A test opens its dialog without blocking, so it can
 * work on it step by step; where a click brings up a second, modal dialog, its script has to be
 * registered beforehand. Messages go to one scripted interaction per test whose list keeps
 * growing, so the counts checked are running totals.
 */
#include "part/ops/StrokeFont.h"
#include "part/ui/EditTextDialog.h"
#include "partedit/dialogs/ui/PartNumParams.h"
#include "partedit/dialogs/ui/PvcEtchParms.h"
#include "partedit/dialogs/ui/SheetIdEtchParms.h"
#include "partedit/dialogs/ui/VerifyNumbers.h"
#include "platform/ui/GridList.h"
#include "tests/partedit/dialogs/CounterParts.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace tarnex::ui;
using tarnex::uitest::Click;
using tarnex::uitest::Find;
using tarnex::uitest::TypeInto;

namespace {

// Dialogs report a process by its position in the list and not by its name: index 3 stands for
// User2 here.
class EtchDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::uitest::EnsureWidgetApplication();
        tarnex::part::SetFontsFolder(CString(TARNEX_TEST_DATA "/../../data/fonts"));
    }
    // The fonts folder is set outside the fixture and would outlive it, so it is cleared for the
    // tests that follow.
    void TearDown() override { tarnex::part::SetFontsFolder(CString()); }
    static void Shot(QWidget& dialog, const char* name)
    {
        // The folder is made first because saving into a missing one fails. The outcome of save is
        // ignored, so a lost picture fails no test.
        const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit/dialogs");
        QDir().mkpath(folder);
        dialog.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
    std::vector<CString> processes{u"Cut",   u"Etch",  u"User1", u"User2", u"User3", u"User4",
                                   u"User5", u"User6", u"User7", u"User8", u"User9", u"User10"};
    tarnex::uitest::CScriptedInteraction answers;
};

} // namespace

TEST_F(EtchDialogs, PartNumbersShowTheirSampleAndRefuseAnEndBelowTheStart)
{
    CTextEtchData etch;
    etch.Start = 1;
    etch.End = 999;
    etch.Increment = 1;
    etch.Repeat = 2;
    etch.CurValue = 5;
    // The counter stands at the second of two repeats, so 005 appears once in the sample; 006 to
    // 009 appear twice, and 010 is the tenth and last entry.
    etch.CurRepeat = 2;
    etch.NumDigits = 3;
    CPartNumParams dialog(etch);
    dialog.SetInteraction(&answers);
    dialog.Open();
    auto* sample = Find<QPlainTextEdit>(&dialog, CPartNumParams::kSample);
    EXPECT_EQ(sample->toPlainText(), QStringLiteral("005, 006, 006, 007, 007, 008, 008, 009, 009, 010"));
    Shot(dialog, "part-number-parameters");
    // The sample follows every edit, and empties while one holds no number.
    TypeInto(Find<QLineEdit>(&dialog, CPartNumParams::kCurrent), QStringLiteral("x"));
    EXPECT_TRUE(sample->toPlainText().isEmpty());
    TypeInto(Find<QLineEdit>(&dialog, CPartNumParams::kCurrent), QStringLiteral("123"));
    auto* digits = Find<QComboBox>(&dialog, CPartNumParams::kDigits);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal is
    // emitted by hand. Entry 1 means two digits, and 123 then prints as its last two, 23.
    digits->setCurrentIndex(1);
    emit digits->activated(1); // as a user's choice in the list
    EXPECT_TRUE(sample->toPlainText().startsWith(QStringLiteral("23, 24, 24"))) << sample->toPlainText().toStdString();

    // Start is typed first, so the lower limit quoted for the end is this 50 and not the original
    // 1.
    TypeInto(Find<QLineEdit>(&dialog, CPartNumParams::kStart), QStringLiteral("50"));
    TypeInto(Find<QLineEdit>(&dialog, CPartNumParams::kEnd), QStringLiteral("10"));
    Click(Find(&dialog, kIdOk));
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_EQ(answers.MessageTexts()[0], "Enter an integer between 50 and 99999999.");

    TypeInto(Find<QLineEdit>(&dialog, CPartNumParams::kEnd), QStringLiteral("500"));
    Click(Find(&dialog, kIdOk));
    ASSERT_FALSE(dialog.isVisible()) << answers.MessageTexts().back();
    const CTextEtchData out = dialog.Result();
    EXPECT_EQ(out.Start, 50);
    EXPECT_EQ(out.End, 500);
    EXPECT_EQ(out.CurValue, 123);
    EXPECT_EQ(out.NumDigits, 2);
}

TEST_F(EtchDialogs, PvcVentHoleDisablesRaiseHeadAndCancelKeepsTheCallersValues)
{
    tarnex::partedit::CPvcEtchValues record;
    {
        // The first dialog lives in its own block and is gone before a second one is built on the
        // same record. A default of 0.25 in shows as 0.25 * 25.4 = 6.35 mm.
        CPVCEtchParms dialog(record, processes, false);
        dialog.Open();
        EXPECT_EQ(Find<QLineEdit>(&dialog, CPVCEtchParms::kDiameter)->text(), QStringLiteral("6.35"));
        EXPECT_EQ(Find<QLabel>(&dialog, CPVCEtchParms::kUnits)->text(), QStringLiteral("mm."));
        EXPECT_FALSE(Find(&dialog, CPVCEtchParms::kDiameter)->isEnabled());
        Click(Find(&dialog, CPVCEtchParms::kVentHole));
        EXPECT_TRUE(Find(&dialog, CPVCEtchParms::kDiameter)->isEnabled());
        EXPECT_FALSE(Find(&dialog, CPVCEtchParms::kRaiseHead)->isEnabled());
        Shot(dialog, "pvc-etch-parameters");
        Click(Find(&dialog, kIdCancel));
    }
    EXPECT_EQ(record.Mode, 0);

    CPVCEtchParms dialog(record, processes, false);
    dialog.Open();
    Click(Find(&dialog, CPVCEtchParms::kVentHole));
    TypeInto(Find<QLineEdit>(&dialog, CPVCEtchParms::kDiameter), QStringLiteral("12.7"));
    auto* process = Find<QComboBox>(&dialog, CPVCEtchParms::kProcess);
    process->setCurrentIndex(3);
    emit process->activated(3);
    Click(Find(&dialog, kIdOk));
    ASSERT_FALSE(dialog.isVisible());
    const tarnex::partedit::CPvcEtchValues out = dialog.Result();
    EXPECT_EQ(out.Mode, 1);
    EXPECT_FLOAT_EQ(out.Diameter, 0.5f);
    EXPECT_EQ(out.Process, 3);
    // The raise-head control is disabled for a vent hole, yet its value still comes back as 1.
    EXPECT_EQ(out.RaiseHead, 1);
}

TEST_F(EtchDialogs, SheetIdHeightInMillimetresAndAnIllegalCharacterKeepsTheDialogOpen)
{
    SheetEtchIdSettings settings;
    settings.Height = 0.25f;
    settings.Font = u"Simple";
    CSheetIDEtchParms dialog(settings, processes, false);
    dialog.SetInteraction(&answers);
    dialog.Open();
    EXPECT_EQ(Find<QLineEdit>(&dialog, CSheetIDEtchParms::kHeight)->text(), QStringLiteral("6.35"));
    // findText gives -1 for a missing entry, so 0 or more means the list offers the font.
    EXPECT_GE(Find<QComboBox>(&dialog, CSheetIDEtchParms::kFont)->findText(QStringLiteral("SimpleFont")), 0);
    Shot(dialog, "sheet-id-etch-parameters");
    TypeInto(Find<QLineEdit>(&dialog, CSheetIDEtchParms::kText), QStringLiteral("JOB\u00a7"));
    Click(Find(&dialog, kIdOk));
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_NE(answers.MessageTexts()[0].find("illegal character"), std::string::npos);
    TypeInto(Find<QLineEdit>(&dialog, CSheetIDEtchParms::kText), QStringLiteral("JOB 7"));
    Click(Find(&dialog, kIdOk));
    ASSERT_FALSE(dialog.isVisible()) << answers.MessageTexts().back();
    EXPECT_FLOAT_EQ(dialog.Result().Height, 0.25f);
    EXPECT_EQ(dialog.Result().Text, CString(u"JOB 7"));
}

TEST_F(EtchDialogs, EditTextOpensThePartNumberDialogRegisteredForIt)
{
    // The hook is reached by reference and shared beyond this test, so it is emptied again below.
    // The checks before that point use EXPECT, which does not leave the test early and skip the
    // reset.
    CEditText::DefaultPartNumberEditor() = [](CTextEtchData& etch, QWidget* parent) {
        return EditPartNumberParameters(etch, parent);
    };
    CTextEtchData etch;
    etch.PartNumber = 1;
    CEditText text(etch, 1, processes, true);
    text.Open();
    tarnex::uitest::CModalDriver driver;
    // The script is registered before the click, because the modal dialog has to be answered while
    // that click is still being handled.
    driver.Expect<CPartNumParams>(
        [](CPartNumParams* d) {
            TypeInto(Find<QLineEdit>(d, CPartNumParams::kEnd), QStringLiteral("77"));
            Click(Find(d, kIdOk));
        },
        "the part number dialog");
    Click(Find(&text, CEditText::kParameters));
    EXPECT_TRUE(driver.WaitUntilMet());
    CEditText::DefaultPartNumberEditor() = {};
    EXPECT_EQ(text.Etch.End, 77);
}

TEST_F(EtchDialogs, VerifyListsEachCounterAndSavesAnEditOnlyOnOk)
{
    tarnex::test::TempFolder folder("tarnex-verify-dialog");
    const std::string path = (folder / "bracket.prt").string();
    auto part = counter_test::CounterPart(path);
    const std::string before = counter_test::FileText(path);
    // Cancel goes first, so the file still has its first contents when OK takes its turn. Both
    // passes use the same part object and path, and each types 150 again into a new dialog.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        CVerifyNumbers dialog({part.get()});
        dialog.SetInteraction(&answers);
        dialog.Open();
        ASSERT_EQ(dialog.Grid().rowCount(), 2);
        EXPECT_EQ(dialog.Grid().item(0, 0)->text(), QStringLiteral("bracket.prt"));
        EXPECT_EQ(dialog.Grid().item(0, 0)->toolTip(), QString::fromStdString(path));
        tarnex::uitest::CModalDriver driver;
        driver.Expect<CPartNumParams>(
            [](CPartNumParams* d) {
                TypeInto(Find<QLineEdit>(d, CPartNumParams::kCurrent), QStringLiteral("150"));
                Click(Find(d, kIdOk));
            },
            "the part number dialog");
        // The button named edit1 belongs to grid row 1, the second counter, and the new value
        // shows in column 4 of that row.
        Click(dialog.findChild<QAbstractButton*>(QStringLiteral("edit1")));
        EXPECT_TRUE(driver.WaitUntilMet());
        EXPECT_EQ(dialog.Grid().item(1, 4)->text(), QStringLiteral("150"));
        if (!ok) {
            // The file is compared before Cancel as well, to show that OK in the inner dialog
            // changes the grid but writes nothing.
            EXPECT_EQ(counter_test::FileText(path), before);
            Click(Find(&dialog, kIdCancel));
            EXPECT_EQ(dialog.result(), kIdCancel);
            EXPECT_EQ(counter_test::FileText(path), before) << "Cancel saves nothing";
            continue;
        }
        Shot(dialog, "verify-part-numbers");
        Click(Find(&dialog, kIdOk));
        EXPECT_EQ(dialog.result(), kIdOk);
        EXPECT_NE(counter_test::FileText(path).find("CurValue=\"150\""), std::string::npos);
    }
}
