#include "config/LaserReg.h"
#include "partedit/dialogs/ui/LeadEdit.h"
#include "partedit/dialogs/ui/SeqNum.h"
#include "partedit/dialogs/ui/SingleValueDialogs.h"
#include "partedit/dialogs/ui/SlugParams.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <string>
#include <vector>

using namespace tarnex::ui;
using tarnex::partedit::CLeadEditValues;
using tarnex::uitest::Click;
using tarnex::uitest::Find;
using tarnex::uitest::TypeInto;

namespace {

// Keeps a picture of the open dialog for a person to look at.
void Shot(QWidget& dialog, const char* name)
{
    const QString folder = QStringLiteral(TARNEX_SCREENSHOT_DIR "/partedit/dialogs");
    QDir().mkpath(folder);
    dialog.grab().save(QStringLiteral("%1/%2.png").arg(folder, QLatin1String(name)));
}

// The live changes asked for, in order.
struct RecordingPreview : tarnex::partedit::ILeadPreview {
    std::vector<std::string> calls;
    void ApplyLeadIn(double length, int angle, int exact, int16_t feed) override
    {
        calls.push_back("in " + std::to_string(int(length * 1000 + 0.5)) + " " + std::to_string(angle) + " " +
                        std::to_string(exact) + " " + std::to_string(feed));
    }
    void ApplyCustomLeadIn(const CString& name) override { calls.push_back("custom in " + name.ToUtf8()); }
    void ApplyLeadOut(double length, int angle) override
    {
        calls.push_back("out " + std::to_string(int(length * 1000 + 0.5)) + " " + std::to_string(angle));
    }
    void ApplyCustomLeadOut(const CString& name) override { calls.push_back("custom out " + name.ToUtf8()); }
    void MoveLead(bool ccw, double distance) override
    {
        calls.push_back(std::string(ccw ? "ccw " : "cw ") + std::to_string(int(distance * 1000 + 0.5)));
    }
};

class PartEditDialogs : public ::testing::Test {
protected:
    void SetUp() override { tarnex::uitest::EnsureWidgetApplication(); }
    // Typing alone does not tell the lead dialog that a field is complete; it updates the path on
    // editingFinished. The signal is sent by name here, in place of the user pressing Enter or
    // leaving the field.
    void Finish(QLineEdit* edit) { QMetaObject::invokeMethod(edit, "editingFinished"); }
    CLaserReg settings;
    tarnex::uitest::CScriptedInteraction answers;
};

} // namespace

TEST_F(PartEditDialogs, LeadEditShowsEachChangeOnThePathAndMovesTheLead)
{
    CLeadEditValues values;
    values.InLength = 0.25;
    values.InAngle = 90;
    values.InFeed = 100;
    values.OutLength = 0.1;
    // The slider takes its starting position from the settings, and so does the name used when the
    // custom lead-in is switched on.
    settings.LeadInIncrement = 3;
    settings.CustomLeadIn = CString(u"last.ldn");
    RecordingPreview preview;
    CLeadEdit dialog(values, &preview, settings, false, nullptr);
    dialog.SetInteraction(&answers);
    dialog.Open();
    // 100 ipm in millimetres per minute; lengths in millimetres.
    EXPECT_EQ(Find<QLineEdit>(&dialog, CLeadEdit::Model::kFeed)->text().toStdString(), "2540");
    EXPECT_EQ(Find<QLineEdit>(&dialog, CLeadEdit::Model::kInLength)->text().toStdString(), "6.35");
    EXPECT_EQ(Find<QLabel>(&dialog, CLeadEdit::Model::kInUnits)->text().toStdString(), "mm.");
    EXPECT_EQ(Find<QSlider>(&dialog, CLeadEdit::Model::kIncrement)->value(), 3);
    Shot(dialog, "lead-edit");

    auto* length = Find<QLineEdit>(&dialog, CLeadEdit::Model::kInLength);
    // 12.7 / 25.4 = 0.5 in, recorded as 500, followed by the angle 90, exact 0 and the feed of
    // 100, which is back in inches per minute although the field shows 2540.
    TypeInto(length, QStringLiteral("12.7"));
    Finish(length);
    // With the increment slider at 3, one click moves the lead by 0.1 in, recorded as 100.
    Click(Find(&dialog, CLeadEdit::Model::kCounterClockwise));
    Click(Find(&dialog, CLeadEdit::Model::kCustomIn));
    EXPECT_TRUE(Find(&dialog, CLeadEdit::Model::kInName)->isVisible());
    EXPECT_FALSE(length->isVisible());
    EXPECT_EQ(preview.calls, (std::vector<std::string>{"in 500 90 0 100", "ccw 100", "custom in last.ldn"}));
    Shot(dialog, "lead-edit-custom");

    // A length out of range is refused and nothing is shown on the path.
    Click(Find(&dialog, CLeadEdit::Model::kCustomIn));
    // The list is cleared after the custom lead-in is switched off, so a call made by that click
    // cannot be mistaken for one caused by the bad length.
    preview.calls.clear();
    TypeInto(length, QStringLiteral("300"));
    Finish(length);
    EXPECT_TRUE(preview.calls.empty());
    ASSERT_FALSE(answers.MessageTexts().empty());
    // No editingFinished is sent this time: OK reads the field itself, and 5.08 / 25.4 = 0.2 in
    // reaches the result.
    TypeInto(length, QStringLiteral("5.08"));
    Click(Find(&dialog, tarnex::ui::kIdOk));
    EXPECT_EQ(dialog.result(), tarnex::ui::kIdOk);
    const CLeadEditValues back = dialog.Result();
    EXPECT_EQ(settings.LeadInXLocation, dialog.pos().x()) << "where it stood is kept";
    EXPECT_NEAR(back.InLength, 0.2, 1e-6);
    EXPECT_EQ(back.InFeed, 100);
    EXPECT_EQ(back.CustomIn, 0);
}

TEST_F(PartEditDialogs, TheFormForManyPathsHasNoMoveAndKeepsPercentages)
{
    CLeadEditValues values;
    // A negative feed stands for a percentage. The field shows it without the sign, as 50, and the
    // sign is put back on the way out: 75 returns as -75.
    values.InFeed = -50;
    CLeadinEditSimple dialog(values, settings, true, nullptr);
    dialog.SetInteraction(&answers);
    dialog.Open();
    // Find gives a null pointer for an id the dialog does not have, so these lines check that the
    // controls were never made, not merely hidden.
    EXPECT_EQ(Find(&dialog, CLeadEdit::Model::kIncrement), nullptr);
    EXPECT_EQ(Find(&dialog, CLeadEdit::Model::kCounterClockwise), nullptr);
    EXPECT_EQ(Find<QLineEdit>(&dialog, CLeadEdit::Model::kFeed)->text().toStdString(), "50");
    Shot(dialog, "lead-edit-simple");
    TypeInto(Find(&dialog, CLeadEdit::Model::kFeed), QStringLiteral("0"));
    Click(Find(&dialog, tarnex::ui::kIdOk));
    EXPECT_TRUE(dialog.isVisible()) << "a percentage of 0 is refused";
    TypeInto(Find(&dialog, CLeadEdit::Model::kFeed), QStringLiteral("75"));
    Click(Find(&dialog, tarnex::ui::kIdOk));
    EXPECT_EQ(dialog.Result().InFeed, -75);
}

TEST_F(PartEditDialogs, SequenceNumbersStayInTheirRange)
{
    using Model = CSeqNum::Model;
    // The smallest possible range, from 1 to 1: 2 is refused and 1, being both limits at once, is
    // accepted.
    CSeqNum one(Model(Model::kPlain, 1, 1, 1), nullptr);
    one.SetInteraction(&answers);
    one.Open();
    TypeInto(Find(&one, Model::kNumber), QStringLiteral("2"));
    Click(Find(&one, tarnex::ui::kIdOk));
    EXPECT_TRUE(one.isVisible());
    ASSERT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_EQ(answers.MessageTexts()[0], "Enter an integer between 1 and 1.");
    TypeInto(Find(&one, Model::kNumber), QStringLiteral("1"));
    Click(Find(&one, tarnex::ui::kIdOk));
    EXPECT_EQ(one.result(), tarnex::ui::kIdOk);

    CSeqNum open(Model(Model::kCompensation, 2, 1, 5, 1, 0), nullptr);
    open.Open();
    Shot(open, "seq-num-comp");
    Click(Find(&open, Model::kCW));
    Click(Find(&open, Model::kCompRight));
    Click(Find(&open, tarnex::ui::kIdOk));
    EXPECT_EQ(open.SeqModel().Direction, 0);
    EXPECT_EQ(open.SeqModel().Second, 2);

    // The outline keeps its number whatever is typed elsewhere.
    CSeqNum outline(Model(Model::kSide, 6, 1, 5, 1, 1, true), nullptr);
    outline.Open();
    Shot(outline, "seq-num-plus");
    EXPECT_FALSE(Find(&outline, Model::kNumber)->isEnabled());
    Click(Find(&outline, Model::kInterior));
    Click(Find(&outline, tarnex::ui::kIdOk));
    EXPECT_EQ(outline.result(), tarnex::ui::kIdOk);
    EXPECT_EQ(outline.SeqModel().Number, 6);
    EXPECT_EQ(outline.SeqModel().Second, 0);
}

TEST_F(PartEditDialogs, SkipFeaturesCountsFromOne)
{
    CSkipFeature dialog(nullptr);
    dialog.Open();
    auto* list = Find<QComboBox>(&dialog, CSkipFeature::Model::kCount);
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->currentIndex(), 0);
    Shot(dialog, "skip-features");
    // List positions start at 0 and counts at 1, so position 2 means three features.
    list->setCurrentIndex(2);
    Click(Find(&dialog, tarnex::ui::kIdOk));
    EXPECT_EQ(dialog.Count(), 3);
}

TEST_F(PartEditDialogs, ArcToleranceFromTheMachinesSmallest)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The smallest tolerance is 0.003 in, so 0.002 fails below it and 0.005 passes, while 10.0 is
    // over the upper limit.
    for (const Case& c : {Case{"0.005", true}, Case{"0.002", false}, Case{"10.0", false}}) {
        CTolEdit dialog(0.004, 0.003, true, nullptr);
        // A new interaction for each case starts the message count at zero, so the expected number
        // is simply 0 or 1.
        tarnex::uitest::CScriptedInteraction said;
        dialog.SetInteraction(&said);
        dialog.Open();
        TypeInto(Find(&dialog, CTolEdit::Model::kTolerance), QString::fromLatin1(c.typed));
        Click(Find(&dialog, tarnex::ui::kIdOk));
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.typed;
        EXPECT_EQ(said.MessageTexts().size(), c.accepted ? 0u : 1u) << c.typed;
        if (c.accepted) {
            EXPECT_NEAR(dialog.Tolerance(), 0.005, 1e-7);
        }
    }
    CTolEdit dialog(0.004, 0.003, false, nullptr);
    dialog.SetInteraction(&answers);
    dialog.Open();
    // 0.004 * 25.4 = 0.1016 mm, shown with three decimals.
    EXPECT_EQ(Find<QLineEdit>(&dialog, CTolEdit::Model::kTolerance)->text().toStdString(), "0.102");
    Shot(dialog, "arc-tolerance");
    // Default closes the dialog without reading the field, so text that is no number brings up no
    // message.
    TypeInto(Find(&dialog, CTolEdit::Model::kTolerance), QStringLiteral("abc"));
    Click(Find(&dialog, CTolEdit::Model::kDefault));
    EXPECT_EQ(dialog.result(), int(CTolEdit::Model::kDefault));
    EXPECT_TRUE(answers.MessageTexts().empty());
}

TEST_F(PartEditDialogs, OffsetStaysUnderAnInchAndDwellRemoveEndsLikeOk)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The limit applies to the size of the offset on either side of zero, and one inch itself is
    // already too much.
    for (const Case& c : {Case{"0.999", true}, Case{"1.0", false}, Case{"-0.999", true}}) {
        COffsetDim dialog(0.1, true, nullptr);
        tarnex::uitest::CScriptedInteraction said;
        dialog.SetInteraction(&said);
        dialog.Open();
        TypeInto(Find(&dialog, COffsetDim::Model::kOffset), QString::fromLatin1(c.typed));
        Click(Find(&dialog, tarnex::ui::kIdOk));
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.typed;
    }
    COffsetDim metric(0.1, false, nullptr);
    metric.Open();
    EXPECT_EQ(Find<QLineEdit>(&metric, COffsetDim::Model::kOffset)->text().toStdString(), "2.54");
    Shot(metric, "feature-offset");
    // Delete ends with its own button id, unlike Remove in the dwell dialog below, which ends like
    // OK. A caller of the latter has to ask Removed() to tell the two apart, as the result code
    // does not.
    Click(Find(&metric, COffsetDim::Model::kDelete));
    EXPECT_EQ(metric.result(), int(COffsetDim::Model::kDelete));

    CEditDwellDlg dwell(1.5, nullptr);
    dwell.Open();
    Shot(dwell, "dwell");
    Click(Find(&dwell, CEditDwellDlg::Model::kRemove));
    EXPECT_EQ(dwell.result(), tarnex::ui::kIdOk);
    EXPECT_TRUE(dwell.Removed());
    EXPECT_EQ(dwell.Seconds(), 0);
}

TEST_F(PartEditDialogs, SlugsWithoutADirectionOfferNothingElseAndNegativeLengthsAreRefused)
{
    CSlugCutParms parms;
    parms.MinY = 1.0f;
    const std::vector<CString> processes(12, CString(u"Cut"));
    CSlugParams dialog(parms, processes, settings, false, 5, nullptr);
    dialog.SetInteraction(&answers);
    dialog.Open();
    // Until a direction is chosen the other settings are disabled, whatever values the record came
    // with.
    for (int id : {int(CSlugParams::Model::kMinY), int(CSlugParams::Model::kPierce), int(CSlugParams::Model::kProcess),
                   int(CSlugParams::Model::kRampStart), int(CSlugParams::Model::kOptGas)})
        EXPECT_FALSE(Find(&dialog, id)->isEnabled()) << id;
    Shot(dialog, "slug-params-off");

    // Parallel to X opens the Y minimum and leaves the X one closed. The stored 1.0 in then reads
    // 25.40, with two decimals.
    Click(Find(&dialog, CSlugParams::Model::kParallelX));
    EXPECT_TRUE(Find(&dialog, CSlugParams::Model::kMinY)->isEnabled());
    EXPECT_FALSE(Find(&dialog, CSlugParams::Model::kMinX)->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(&dialog, CSlugParams::Model::kMinY)->text().toStdString(), "25.40");
    Click(Find(&dialog, CSlugParams::Model::kRampStart));
    EXPECT_TRUE(Find(&dialog, CSlugParams::Model::kRampStartSettings)->isEnabled());
    Shot(dialog, "slug-params");

    struct Case {
        int id;
        const char* typed;
    };
    // A negative pierce distance would pierce beside the slug; a minimum above the maximum cuts nothing.
    for (const Case& c : {Case{CSlugParams::Model::kPierce, "-1"}, Case{CSlugParams::Model::kEnd, "-0.5"},
                          Case{CSlugParams::Model::kMinY, "200"}}) {
        // The interaction is shared by all the cases, so each one is measured against the count
        // before it and must add exactly one message.
        const size_t before = answers.MessageTexts().size();
        TypeInto(Find(&dialog, c.id), QString::fromLatin1(c.typed));
        Click(Find(&dialog, tarnex::ui::kIdOk));
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        EXPECT_EQ(answers.MessageTexts().size(), before + 1) << c.typed;
        // All three fields go back to good values after each refusal. Otherwise the error of one
        // case would still be there in the next, and a refusal would no longer prove anything
        // about the field under test. It also leaves the form ready for the final OK.
        TypeInto(Find(&dialog, CSlugParams::Model::kPierce), QStringLiteral("2.54"));
        TypeInto(Find(&dialog, CSlugParams::Model::kEnd), QStringLiteral("0.08"));
        TypeInto(Find(&dialog, CSlugParams::Model::kMinY), QStringLiteral("25.40"));
    }
    EXPECT_FLOAT_EQ(parms.PierceDist, 0.1f) << "nothing reaches the caller before OK";
    // This is the point where the caller's record is written: 25.40 mm returns as 1.0 in, 2.54 mm
    // as 0.1 in, and the two boxes clicked earlier arrive as set flags.
    Click(Find(&dialog, tarnex::ui::kIdOk));
    EXPECT_EQ(dialog.result(), tarnex::ui::kIdOk);
    EXPECT_NEAR(parms.MinY, 1.0, 1e-6);
    EXPECT_NEAR(parms.PierceDist, 0.1, 1e-6);
    EXPECT_EQ(parms.ParallelX, 1);
    EXPECT_EQ(parms.RampStartStatus, 1);
    EXPECT_TRUE(parms.RampStart);
}

TEST_F(PartEditDialogs, EachPositionOfARepositionedSheetKeepsItsRange)
{
    using Model = CChangeTwoSeq::Model;
    // Two numbers, each followed by its own limits: 2 within 1 to 4, and 6 within 5 to 9.
    CChangeTwoSeq dialog(Model(2, 1, 4, 6, 5, 9), nullptr);
    dialog.SetInteraction(&answers);
    dialog.Open();
    Shot(dialog, "change-two-seq");
    // 4 would be allowed for the first position, so its refusal shows that the second is held to
    // its own range. The 9 typed later is the upper limit itself and is accepted.
    TypeInto(Find(&dialog, Model::kSecond), QStringLiteral("4"));
    Click(Find(&dialog, tarnex::ui::kIdOk));
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_EQ(answers.MessageTexts()[0], "Enter an integer between 5 and 9.");
    TypeInto(Find(&dialog, Model::kSecond), QStringLiteral("9"));
    TypeInto(Find(&dialog, Model::kFirst), QStringLiteral("3"));
    Click(Find(&dialog, tarnex::ui::kIdOk));
    EXPECT_EQ(dialog.result(), tarnex::ui::kIdOk);
    EXPECT_EQ(dialog.SeqModel().First, 3);
    EXPECT_EQ(dialog.SeqModel().Second, 9);
}

TEST_F(PartEditDialogs, TheLeadDialogOpensWhereItWasLeftInsideTheScreen)
{
    RecordingPreview preview;
    // Both coordinates are far off the screen, one to the right and one above, so the dialog has
    // to be pulled back in each direction.
    settings.LeadInXLocation = 100000;
    settings.LeadInYLocation = -500;
    CLeadEdit dialog(CLeadEditValues{}, &preview, settings, true, nullptr);
    dialog.Open();
    const QRect room = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    // QRect::right() is the last column inside the rectangle, left + width - 1, so 1 is added to
    // get the edge. For a screen 1920 wide starting at 0, right() is 1919 and the dialog may reach
    // 1920.
    EXPECT_LE(dialog.pos().x() + dialog.width(), room.right() + 1);
    EXPECT_GE(dialog.pos().y(), room.top());
}
