/*
 * Checks the ramp, tab and lead-in chooser dialogs against real settings objects and a temporary
 * folder of lead files. Records hold inches while the fields may show millimetres, so many
 * expected values are a stored number times 25.4 and back. A refused OK leaves the dialog open and
 * adds one message; a later unchanged count therefore proves that the next OK passed. The chooser
 * is modal and is worked by a script registered before the click or call that opens it, with the
 * values it gathers checked afterwards.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/MachineType.h"
#include "partedit/dialogs/ui/RampEditDlg.h"
#include "partedit/dialogs/ui/SelLeadIn.h"
#include "partedit/dialogs/ui/TabEdit.h"
#include "platform/Path.h"
#include "platform/ui/Colours.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <fstream>

using namespace tarnex::ui;
using tarnex::uitest::Click;
using tarnex::uitest::Find;
using tarnex::uitest::TypeInto;

namespace {

// Member order matters here: folder is computed from temp, so temp has to be declared first.
// config points at settings in the same fixture, so neither may be used after the test ends.
class PartDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::uitest::EnsureWidgetApplication();
        // The names of the last leads are kept outside the dialogs and survive from one test to
        // the next, so they are dropped both before and after each test.
        tarnex::partedit::CTabEditModel::ForgetLastNames();
        config.Settings = &settings;
        config.MicroWeld = 1;
        settings.LeadInPath = folder;
    }
    void TearDown() override { tarnex::partedit::CTabEditModel::ForgetLastNames(); }
    // Reads whichever kind of widget carries the id, trying an edit field before a label. When
    // neither is found it returns a visible marker, so a comparison fails with a readable text
    // instead of a null pointer.
    QString Text(QWidget* root, int id) const
    {
        if (auto* edit = Find<QLineEdit>(root, id))
            return edit->text();
        if (auto* label = Find<QLabel>(root, id))
            return label->text();
        return QStringLiteral("<none>");
    }
    // Writes a lead file with a known note into the temporary folder and returns its full path.
    // The status is checked with EXPECT because ASSERT works only in functions that return void,
    // so the path comes back even if saving failed.
    CString Lead(const char* name)
    {
        CLeadIn lead;
        lead.notes = CString(u"one straight line");
        const CString path = tarnex::JoinPath(folder, CString::FromUtf8(name));
        EXPECT_EQ(lead.SaveFile(path), tarnex::kStatusSuccess);
        return path;
    }

    tarnex::test::TempFolder temp{"tarnex-part-dialogs"};
    CString folder = tarnex::FromNative(temp.path().string());
    CLaserReg settings;
    CConfigData config;
    tarnex::uitest::CScriptedInteraction answers;
};

TEST_F(PartDialogs, ARampInMillimetresRefusesAQuarterMillimetreAndReturnsInches)
{
    CRampSEData ramp;
    ramp.FeedrateUnits = 1;
    // 100 inches per minute times 25.4 gives the 2540 mm./min. shown in the first feed field.
    ramp.Value1 = 100;
    CRampEditDlg dialog(ramp, CRampEditDlg::Model::kRampedStart, false, false, 0);
    dialog.SetInteraction(&answers);
    dialog.Open();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Edit Ramped Start");
    EXPECT_EQ(Text(&dialog, CRampEditDlg::Model::kFeedIds[0]).toStdString(), "2540");
    EXPECT_EQ(Text(&dialog, CRampEditDlg::Model::kFeedUnitIds[0]).toStdString(), "mm./min.");
    EXPECT_FALSE(Find(&dialog, CRampEditDlg::Model::kRemove)->isVisible());
    EXPECT_FALSE(Find(&dialog, CRampEditDlg::Model::kAuxCut)->isVisible()) << "not a type 3 machine";

    // The lower limit is 0.01 in, which is 0.2540 mm, so 0.25 falls just short of it; the upper
    // one, 25.4000 mm, is one inch.
    TypeInto(Find(&dialog, CRampEditDlg::Model::kLength), QStringLiteral("0.25"));
    Click(Find(&dialog, 1));
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_EQ(answers.MessageTexts()[0], "Enter a number between 0.2540 and 25.4000.");
    EXPECT_NEAR(ramp.Length, 0.01, 1e-7) << "the caller's record is untouched";

    // 0.508 / 25.4 = 0.02 in and 1270 / 25.4 = 50 in per minute. Going to percentages and back
    // before OK must leave the typed feed as it was, or the second figure would be wrong.
    TypeInto(Find(&dialog, CRampEditDlg::Model::kLength), QStringLiteral("0.508"));
    TypeInto(Find(&dialog, CRampEditDlg::Model::kFeedIds[0]), QStringLiteral("1270"));
    // Percentages switch the unit labels at once.
    Click(Find(&dialog, CRampEditDlg::Model::kPercentage));
    EXPECT_EQ(Text(&dialog, CRampEditDlg::Model::kFeedUnitIds[0]).toStdString(), "%");
    Click(Find(&dialog, CRampEditDlg::Model::kValue));
    Click(Find(&dialog, 1));
    EXPECT_EQ(answers.MessageTexts().size(), 1u) << answers.MessageTexts().back();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_NEAR(ramp.Length, 0.02, 1e-6);
    EXPECT_EQ(ramp.Value1, 50);
}

TEST_F(PartDialogs, ACornerRampOffersThreeSegmentsAndRemoveLeavesTheRecord)
{
    CRampSEData ramp;
    ramp.Value1 = 77;
    CRampEditDlg dialog(ramp, CRampEditDlg::Model::kIntoCorner, true, true, 0);
    dialog.SetInteraction(&answers);
    dialog.Open();
    EXPECT_EQ(Find<QComboBox>(&dialog, CRampEditDlg::Model::kSegments)->count(), 3);
    // The typed 12 must be lost: Remove closes the dialog with its own button id as the result,
    // which tells the caller what was chosen, and does not copy the fields into the record.
    TypeInto(Find(&dialog, CRampEditDlg::Model::kFeedIds[0]), QStringLiteral("12"));
    Click(Find(&dialog, CRampEditDlg::Model::kRemove));
    EXPECT_EQ(dialog.result(), int(CRampEditDlg::Model::kRemove));
    EXPECT_EQ(ramp.Value1, 77);
}

TEST_F(PartDialogs, OnTypeThreeTheAuxCutStandsInTheLastRowAndItsFeedIsNotChecked)
{
    CRampSEData ramp;
    ramp.NumSegments = 4;
    ramp.Value4 = 0; // out of 1..100: checked only while its box shows
    CRampEditDlg dialog(ramp, CRampEditDlg::Model::kRampedEnd, false, true, int(tarnex::MachineKind::RV10_160i));
    dialog.SetInteraction(&answers);
    dialog.Open();
    QWidget* fourth = Find(&dialog, CRampEditDlg::Model::kFeedIds[3]);
    QLabel* dash = Find<QLabel>(&dialog, CRampEditDlg::Model::kAuxDash);
    ASSERT_TRUE(Find(&dialog, CRampEditDlg::Model::kAuxCut)->isVisible());
    EXPECT_TRUE(fourth->isVisible());
    EXPECT_FALSE(dash->isVisible());
    // With the auxiliary cut off, the fourth feed is on show and its 0 is checked, so this OK is
    // refused. The same 0 passes further down, once the auxiliary cut has hidden the field.
    Click(Find(&dialog, 1));
    EXPECT_EQ(answers.MessageTexts().size(), 1u) << "the fourth feed of 0 is refused";

    Click(Find(&dialog, CRampEditDlg::Model::kAuxCut));
    EXPECT_FALSE(fourth->isVisible());
    ASSERT_TRUE(dash->isVisible());
    EXPECT_EQ(dash->text().toStdString(), " --------");
    // geometry() is relative to the parent, so these heights compare only between widgets that
    // share one. The hidden fourth field still reports the place it had when shown; 2 pixels of
    // difference are allowed for.
    const auto middle = [](QWidget* w) { return w->geometry().center().y(); };
    EXPECT_NEAR(middle(dash), middle(fourth), 2) << "the dashes stand where the fourth feed was";
    EXPECT_NEAR(middle(Find(&dialog, CRampEditDlg::Model::kAuxCut)), middle(fourth), 2);
    Click(Find(&dialog, 1));
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_EQ(ramp.AuxCut, 1);
    EXPECT_EQ(ramp.NumSegments, 4);
}

TEST_F(PartDialogs, AMicroWeldInMillimetresShowsOnlyItsGroupAndReturnsInches)
{
    tarnex::partedit::CTabEditModel::CArgs args;
    args.TabType = 1;
    args.NewTab = true;
    // 0.1 in shows as 2.54 mm and the stop distance of 0.25 in as 6.35 mm.
    args.WeldOffset = 0.1f;
    args.WeldDistance = 0.25f;
    CTabEdit dialog(args, config, settings, false);
    dialog.SetInteraction(&answers);
    dialog.Open();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Add/Modify Part Tab");
    EXPECT_FALSE(Find(&dialog, CTabEdit::Model::kDelete)->isVisible()) << "a new tab";
    EXPECT_TRUE(Find(&dialog, CTabEdit::Model::kWeldGroup)->isVisible());
    EXPECT_FALSE(Find(&dialog, CTabEdit::Model::kLeadInGroup)->isVisible());
    EXPECT_FALSE(Find(&dialog, CTabEdit::Model::kTabLength)->isVisible());
    EXPECT_EQ(Text(&dialog, CTabEdit::Model::kOffset).toStdString(), "2.54");
    EXPECT_EQ(Text(&dialog, CTabEdit::Model::kStopDistance).toStdString(), "6.35");
    EXPECT_EQ(Text(&dialog, CTabEdit::Model::kStopUnits).toStdString(), "mm.");
    // The tab length is left alone for a micro weld: a bad one there does not hold up OK.
    TypeInto(Find(&dialog, CTabEdit::Model::kOffset), QStringLiteral("30"));
    Click(Find(&dialog, 1));
    ASSERT_EQ(answers.MessageTexts().size(), 1u);
    EXPECT_EQ(answers.MessageTexts()[0], "Enter a number between -25.37 and 25.37.");
    // Negative offsets are allowed within the same limit: -5.08 / 25.4 = -0.2 in.
    TypeInto(Find(&dialog, CTabEdit::Model::kOffset), QStringLiteral("-5.08"));
    Click(Find(&dialog, 1));
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_NEAR(dialog.TabModel().OffsetInches(), -0.2, 1e-6);
    EXPECT_NEAR(dialog.TabModel().StopDistanceInches(), 0.25, 1e-6);
}

TEST_F(PartDialogs, BrowseOpensTheLeadChooserWhosePreviewFollowsTheFileList)
{
    const CString lead = Lead("hook.ldn");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // chooser lists the folder.
    std::ofstream(temp / "junk.ldn") << "not a lead";
    const QString sub = QString::fromStdString((temp / "more").string());
    QDir().mkpath(sub);
    settings.LeadInPath = folder + u"/";

    tarnex::partedit::CTabEditModel::CArgs args;
    args.NewTab = false;
    args.TabLength = 0.25f;
    // A custom lead-in is described by a file, so the dialog shows its name field in place of the
    // length field.
    args.Lead.LICustom = 1;
    CTabEdit dialog(args, config, settings, true);
    dialog.SetInteraction(&answers);
    dialog.Open();
    EXPECT_TRUE(Find(&dialog, CTabEdit::Model::kDelete)->isVisible());
    EXPECT_TRUE(Find(&dialog, CTabEdit::Model::kInName)->isVisible());
    EXPECT_FALSE(Find(&dialog, CTabEdit::Model::kInLength)->isVisible());

    tarnex::uitest::CModalDriver driver;
    std::string sizeOfLead, sizeOfJunk, notes;
    // Despite its name, centre receives a count of pixels and not a colour. Its starting 1 would
    // fail the check for more than 20, so a script that never ran cannot pass.
    uint32_t background = 0, centre = 1;
    driver.Expect<CSelLeadIn>(
        [&](CSelLeadIn* chooser) {
            EXPECT_EQ(chooser->windowTitle().toStdString(), "Select a Custom Lead In File");
            // The trailing false selects the file but keeps the chooser open, so its labels can be
            // read. The bad file goes first: the valid preview awaited later then has to come from
            // hook.ldn and not from an earlier choice.
            tarnex::uitest::ChooseFiles(chooser, {}, {QStringLiteral("junk.ldn")}, {}, false);
            // The preview follows the selection only after events have run, so the script waits
            // for the change before it reads the size label.
            tarnex::uitest::WaitFor([&] { return chooser->CurrentFile().ToUtf8().find("junk") != std::string::npos; });
            sizeOfJunk = Find<QLabel>(chooser, CSelLeadIn::Model::kSize)->text().toStdString();
            tarnex::uitest::ChooseFiles(chooser, {}, {QStringLiteral("hook.ldn")}, {}, false);
            tarnex::uitest::WaitFor([&] { return chooser->Preview().Valid(); });
            sizeOfLead = Find<QLabel>(chooser, CSelLeadIn::Model::kSize)->text().toStdString();
            notes = Find<QPlainTextEdit>(chooser, CSelLeadIn::Model::kNotes)->toPlainText().toStdString();
            const QImage image = chooser->PreviewPane()->Render(QSize(200, 140));
            // Pixel (3, 3) lies outside the margin where the lead is drawn, so it gives the
            // background. The mask drops the alpha byte, leaving red, green and blue to compare.
            background = image.pixel(3, 3) & 0xFFFFFF;
            // The lead rises from 20 pixels above the bottom to 20 below the top, at the left margin.
            int differing = 0;
            // In an image 140 high the lead runs from y = 120 up to y = 20. The loops look at 90
            // rows and 11 columns inside that span, so even a line one pixel wide gives about 90
            // hits, well over the 20 asked for.
            for (int y = 25; y < 115; ++y)
                for (int x = 15; x < 26; ++x)
                    differing += (image.pixel(x, y) & 0xFFFFFF) != background;
            centre = uint32_t(differing);
            // Without the trailing false, the same choice also accepts the file and closes the
            // chooser.
            tarnex::uitest::ChooseFiles(chooser, {}, {QStringLiteral("hook.ldn")});
        },
        "the lead-in chooser");
    Click(Find(&dialog, CTabEdit::Model::kInBrowse));
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(sizeOfJunk, "");
    // The saved lead has no width and rises 0.050 in, which agrees with the upright line counted
    // in the picture.
    EXPECT_EQ(sizeOfLead, "0.000 in. x 0.050 in.");
    EXPECT_EQ(notes, "one straight line");
    const QColor expected = ToQColor(settings.GetColor(CString(u"Custom Lead-ins"), CString(), 2));
    EXPECT_EQ(background, expected.rgb() & 0xFFFFFF);
    EXPECT_GT(centre, 20u) << "the lead is drawn at the left margin";
    EXPECT_EQ(Text(&dialog, CTabEdit::Model::kInName).toStdString(),
              QString::fromStdU16String(lead.Str()).toStdString());
    EXPECT_EQ(settings.LeadInPath.ToUtf8(), folder.ToUtf8() + "/");

    // Cancelled, the chooser leaves the name; OK remembers the custom name for the next tab.
    driver.Expect<CSelLeadIn>([](CSelLeadIn* chooser) { tarnex::uitest::CloseModal(chooser); }, "cancelled");
    Click(Find(&dialog, CTabEdit::Model::kInBrowse));
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(Text(&dialog, CTabEdit::Model::kInName).toStdString(),
              QString::fromStdU16String(lead.Str()).toStdString());
    Click(Find(&dialog, 1));
    EXPECT_EQ(dialog.result(), 1);
    CDefaultLead out;
    dialog.GetTabData(out);
    EXPECT_EQ(out.LIName, lead);
    // These arguments carry no lead name and the dialog is never opened, so the name can only come
    // from what the previous OK left behind, picked up during construction.
    tarnex::partedit::CTabEditModel::CArgs fresh;
    CTabEdit next(fresh, config, settings, true);
    EXPECT_EQ(next.TabModel().Lead.LIName, lead);
}

TEST_F(PartDialogs, AfterOkInAnotherFolderTheNextChooserOpensThere)
{
    const std::filesystem::path other = temp / "other";
    std::filesystem::create_directories(other);
    CLeadIn lead;
    ASSERT_EQ(lead.SaveFile(tarnex::FromNative((other / "out.ldt").string())), tarnex::kStatusSuccess);
    tarnex::uitest::CModalDriver driver;
    driver.Expect<CSelLeadIn>(
        [&](CSelLeadIn* chooser) {
            tarnex::uitest::ChooseFiles(chooser, QString::fromStdString(other.string()), {QStringLiteral("out.ldt")});
        },
        "the first chooser");
    // DoModal returns only once the script has closed the chooser, so the script is registered
    // above it.
    CSelLeadIn first(settings, CString(), CString(tarnex::partedit::CLeadChooserModel::kLeadOutFilter), false);
    EXPECT_EQ(first.DoModal(), int(QDialog::Accepted));
    ASSERT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(first.PathName().ToUtf8(), (other / "out.ldt").string());
    // The second chooser is only constructed, as its starting folder is already known then.
    // Comparing QDir objects rather than strings keeps separators and a trailing slash from
    // mattering.
    CSelLeadIn second(settings, CString(), CString(tarnex::partedit::CLeadChooserModel::kLeadOutFilter), false);
    EXPECT_EQ(QDir(QString::fromStdU16String(second.CurrentFolder().Str())),
              QDir(QString::fromStdString(other.string())));
}

} // namespace
