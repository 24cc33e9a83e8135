/*
 * Tests how values typed into the part window's panes reach the part and its file. The tests enter
 * a mode, type into the current pane and then leave the mode, save or close, checking the title's
 * asterisk, the questions and messages, and the file. Two parameterised fixtures cover the limits
 * of fields and saving in inches and millimetres; the rest use the plain window fixture. Lengths
 * are held in inches whatever unit is displayed, and merely looking at a pane must not count as an
 * edit.
 */
#include "PartWindowFixture.h"

#include "config/ConfigData.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/MarkerPanes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace partwindow_test;
using namespace tarnex::partedit;
using tarnex::uitest::Click;
using tarnex::uitest::Find;
using tarnex::uitest::TypeInto;

namespace {

// A click on a radio button's mark, where the button takes it.
void ClickRadio(QRadioButton* radio)
{
    // An ASSERT in a helper ends just the helper, not the test that called it; the caller's next
    // check then shows that the click had no effect.
    ASSERT_NE(radio, nullptr);
    ASSERT_TRUE(radio->isEnabled());
    // Six pixels from the left edge and halfway down. The middle of a wide button could fall on
    // empty space beyond its label, where a click does nothing.
    QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
}

std::vector<std::string> Texts(const tarnex::uitest::CScriptedInteraction& messages) { return messages.MessageTexts(); }

} // namespace

// A value out of range is refused with the range message in the display unit's decimals, and
// the mode stays so that it can be put right.
class RangeTest : public PartWindowTest,
                  public ::testing::WithParamInterface<std::tuple<bool, int, int, const char*, const char*>> {
protected:
    // The unit is chosen before the base class's SetUp, so that the window it prepares starts in
    // that unit.
    void SetUp() override
    {
        inch = std::get<0>(GetParam());
        PartWindowTest::SetUp();
    }
};

TEST_P(RangeTest, RefusedValueKeepsTheMode)
{
    // The unit was already used in SetUp; it is unpacked here because a structured binding has to
    // name each element.
    const auto [unitInch, modeCommand, control, typed, message] = GetParam();
    (void)unitInch;
    // Removes the configured lower bound, so the arc tolerance case meets the field's own limit of
    // 0.0001.
    objects.Config().MinArcTolerance = 0;
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(modeCommand));
    const int mode = frame->Mode();
    TypeInto(Find<QLineEdit>(frame->CurrentPane(), control), QString::fromUtf8(typed));
    // Changing the mode makes the pane check its fields. The refusal shows in the mode, which must
    // be the one from before.
    frame->RunCommand(kIdModeGeneral);
    EXPECT_EQ(frame->Mode(), mode);
    ASSERT_EQ(Texts(messages).size(), 1u);
    EXPECT_EQ(Texts(messages)[0], message);
    // Saving is refused the same way and writes nothing.
    const std::string before = ReadAll(part);
    frame->RunCommand(tarnex::kIdFileSave);
    // Compares the file's whole content, so even a partial write by the refused save would be
    // noticed.
    EXPECT_EQ(ReadAll(part), before);
    EXPECT_TRUE(frame->windowTitle().endsWith(QLatin1Char('*')));
}

// The millimetre limits are the inch ones converted and rounded to two places: 0.010 * 25.4 =
// 0.254 shows as 0.25, and 9.990 * 25.4 = 253.746 as 253.75. Most typed values lie just past a
// limit, such as 180 against 179 and 176 against 175.
INSTANTIATE_TEST_SUITE_P(Limits, RangeTest,
                         ::testing::Values(std::make_tuple(true, int(kIdModeCornerRadius), int(CCornerPane::kRadius),
                                                           "0.005", "Enter a number between 0.010 and 9.990."),
                                           std::make_tuple(false, int(kIdModeCornerRadius), int(CCornerPane::kRadius),
                                                           "0.1", "Enter a number between 0.25 and 253.75."),
                                           std::make_tuple(true, int(kIdModeCornerRadius), int(CCornerPane::kMaxAngle),
                                                           "180", "Enter an integer between 1 and 179."),
                                           std::make_tuple(true, int(kIdModeCornerLoop), int(CLoopPane::kMaxAngle),
                                                           "176", "Enter an integer between 1 and 175."),
                                           std::make_tuple(true, int(kIdModeCornerLoop), int(CLoopPane::kRadius), "1.5",
                                                           "Enter a number between 0.010 and 1.000."),
                                           std::make_tuple(true, int(kIdModeArcTolerance),
                                                           int(CTolerancePane::kDefault), "0",
                                                           "Enter a number between 0.0001 and 9.9999.")));

// A typed radius marks the part at once; Save takes it from the pane into the file, in either unit.
class SaveTest : public PartWindowTest, public ::testing::WithParamInterface<std::tuple<bool, const char*>> {
protected:
    // As in RangeTest, the unit has to be set before the base class prepares the window.
    void SetUp() override
    {
        inch = std::get<0>(GetParam());
        PartWindowTest::SetUp();
    }
};

TEST_P(SaveTest, TypedRadiusReachesTheFile)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(kIdModeCornerRadius));
    // Entering the mode alone must leave the title clean; the asterisk expected below then comes
    // from the typing.
    EXPECT_FALSE(frame->windowTitle().endsWith(QLatin1Char('*')));
    TypeInto(Find<QLineEdit>(frame->CurrentPane(), CCornerPane::kRadius), QString::fromUtf8(std::get<1>(GetParam())));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("bracket.prt*"));
    ASSERT_TRUE(Main().RunCommand(tarnex::kIdFileSave));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("bracket.prt"));
    // Both units must store the same inches: 3.175 / 25.4 = 0.125.
    EXPECT_EQ(DumpValue(Dump(part), "CornerRadius"), "0.125 95 0.03");
    EXPECT_TRUE(messages.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Units, SaveTest,
                         ::testing::Values(std::make_tuple(true, "0.125"), std::make_tuple(false, "3.175")));

TEST_F(PartWindowTest, ClosingModifiedAndAnsweringNoLeavesTheFile)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    const std::string before = ReadAll(part);
    ASSERT_TRUE(frame->RunCommand(kIdModeCornerRadius));
    TypeInto(Find<QLineEdit>(frame->CurrentPane(), CCornerPane::kRadius), QStringLiteral("0.5"));
    // The answer is lined up before the close, because close() asks the question and needs the
    // reply before it returns.
    messages.AnswerYesNo(false);
    EXPECT_TRUE(frame->close());
    ASSERT_EQ(messages.Questions().size(), 1u);
    EXPECT_EQ(messages.Questions()[0], CString(u"Save changes to bracket.prt?"));
    // A widget given to deleteLater goes away with a DeferredDelete event, which processEvents
    // does not normally deliver. Sending it here makes sure that the window is gone before the
    // documents are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ReadAll(part), before);
    EXPECT_EQ(Main().DocumentCount(), 0);
}

// Fields that used to reach the part only at the next pull: each typed value marks the part, so
// closing asks, and Yes writes it.
TEST_F(PartWindowTest, EveryTypedValueIsAskedForAndSavedOnClose)
{
    // The dumped text is the whole value of the key. CornerLoop holds two numbers, and typing one
    // must leave the other: a new radius keeps 95, a new angle keeps 0.1.
    const struct {
        int command, control;
        const char* typed;
        const char* key;
        const char* dumped;
    } cases[] = {
        {kIdModeCornerLoop, CLoopPane::kRadius, "0.25", "CornerLoop", "0.25 95"},
        {kIdModeCornerLoop, CLoopPane::kMaxAngle, "120", "CornerLoop", "0.1 120"},
        {kIdModeGeneral, CGeneralPane::kCadFile, "OTHER.DXF", "CadFile", "OTHER.DXF"},
        {kIdModeVision, CVisionPane::kTolerance, "0.125", "LocTolerance", "0.125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The round before saved its change into this file, so each starts from a new copy. The
        // old one is removed first because copy_file fails when the target exists.
        fs::remove(part);
        fs::copy_file(kBracket, part);
        CPartFrame* frame = Open(part);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->RunCommand(c.command));
        TypeInto(Find<QLineEdit>(frame->CurrentPane(), c.control), QString::fromUtf8(c.typed));
        messages.AnswerYesNo(true);
        EXPECT_TRUE(frame->close());
        QApplication::processEvents();
        // No reply left over means the question was really asked; a close that saved without
        // asking would leave one.
        EXPECT_EQ(messages.Unanswered(), 0);
        EXPECT_EQ(DumpValue(Dump(part), c.key), c.dumped);
    }
}

TEST_F(PartWindowTest, AFileThatIsNoPartOpensNoWindowAndItsMessageNamesIt)
{
    const fs::path bad = dir / "notes.prt";
    std::ofstream(bad) << "these are notes, not a part\n";
    // Messages are counted from here, so the check below proves that the failed open added exactly
    // one.
    const size_t before = messages.Messages().size();
    EXPECT_FALSE(Main().OpenDocumentFile(CString(bad.string())));
    QApplication::processEvents();
    EXPECT_EQ(Main().DocumentCount(), 0);
    EXPECT_EQ(Main().Frames().size(), 0u);
    // Once, and naming the file.
    ASSERT_EQ(messages.Messages().size(), before + 1);
    EXPECT_EQ(Texts(messages).back(), "Error occured reading part file\n" + bad.string());
}

// Entering the sequence mode works out the rapids' head states, which is no edit.
TEST_F(PartWindowTest, LookingAtTheSequenceChangesNothing)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    const std::string before = ReadAll(part);
    ASSERT_TRUE(frame->RunCommand(kIdModeSequence));
    // Leaving the sequence mode for another also runs the pane's leaving steps, which must not
    // mark the part either.
    ASSERT_TRUE(frame->RunCommand(kIdModeLeadIn));
    EXPECT_TRUE(frame->close());
    QApplication::processEvents();
    EXPECT_TRUE(messages.Questions().empty());
    EXPECT_EQ(ReadAll(part), before);
}

TEST_F(PartWindowTest, TheServoHoldPValuePassesToTheNextPart)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(kIdModeServoHold));
    CPaneWidget* pane = frame->CurrentPane();
    ClickRadio(Find<QRadioButton>(pane, CServoPane::kM38));
    // The click alone has to reach the pane's model, before any P value is typed.
    EXPECT_EQ(static_cast<CServoPane&>(pane->Model()).Code(), 1);
    TypeInto(Find<QLineEdit>(pane, CServoPane::kPValue), QStringLiteral("450"));
    EXPECT_TRUE(frame->windowTitle().endsWith(QLatin1Char('*')));
    ASSERT_TRUE(Main().RunCommand(tarnex::kIdFileSave));
    // The value is kept in the settings as well as in the part, and that is how the next part gets
    // it.
    EXPECT_EQ(objects.Settings().PartM38PValue, 450);
    EXPECT_TRUE(frame->close());
    QApplication::processEvents();

    const fs::path other = dir / "other.prt";
    // A new copy of the sample, not the part saved above, so 450 can come from nowhere but the
    // settings.
    fs::copy_file(kBracket, other);
    CPartFrame* next = Open(other);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->RunCommand(kIdModeServoHold));
    ClickRadio(Find<QRadioButton>(next->CurrentPane(), CServoPane::kM38));
    EXPECT_EQ(Find<QLineEdit>(next->CurrentPane(), CServoPane::kPValue)->text(), QStringLiteral("450"));
}

// The display unit changes under a pane with lengths: the values show in the new unit and the
// part keeps its inches.
TEST_F(PartWindowTest, ChangingTheUnitRedisplaysTheCornerRadius)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->RunCommand(kIdModeCornerRadius));
    // The same field is read after both unit changes, so the pane has to update it in place and
    // not build a new one.
    auto* radius = Find<QLineEdit>(frame->CurrentPane(), CCornerPane::kRadius);
    EXPECT_EQ(radius->text(), QStringLiteral("0.030"));
    Main().SetInchUnits(false);
    QApplication::processEvents();
    // 0.03 * 25.4 = 0.762, shown with two decimals in millimetres against three in inches.
    EXPECT_EQ(radius->text(), QStringLiteral("0.76"));
    EXPECT_EQ(frame->CurrentPane()->findChild<QLabel*>(QStringLiteral("units%1").arg(CCornerPane::kRadius))->text(),
              QStringLiteral("mm."));
    // Had the part been read back from the shown 0.76, it would now hold about 0.0299.
    EXPECT_FLOAT_EQ(frame->PartDocument().Part().CRRadius, 0.03f);
    EXPECT_FALSE(frame->PartDocument().IsModified());
    Main().SetInchUnits(true);
    QApplication::processEvents();
    EXPECT_EQ(radius->text(), QStringLiteral("0.030"));
}

// The grain direction governs the rotation list: "90" and disabled with a grain, the part's own
// step and enabled without.
TEST_F(PartWindowTest, GrainDirectionGovernsTheRotationList)
{
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CPaneWidget* pane = frame->CurrentPane();
    auto* grain = Find<QComboBox>(pane, CGeneralPane::kGrain);
    auto* rotation = Find<QComboBox>(pane, CGeneralPane::kRotation);
    EXPECT_EQ(grain->currentText(), QStringLiteral("X"));
    EXPECT_EQ(rotation->currentText(), QStringLiteral("90"));
    EXPECT_FALSE(rotation->isEnabled());
    // Setting the index from code does not send activated, which QComboBox keeps for a user's
    // choice, so the signal is sent by hand.
    grain->setCurrentIndex(2);
    emit grain->activated(2);
    EXPECT_EQ(frame->PartDocument().Part().Grain, 2);
    EXPECT_TRUE(rotation->isEnabled());
    EXPECT_TRUE(frame->windowTitle().endsWith(QLatin1Char('*')));
}

// A field the user left alone keeps the part's value: read back from its rounded text it would
// lose digits, and a stored value outside the field's limits would hold the pane up.
TEST_F(PartWindowTest, UntouchedFieldsKeepThePartsValues)
{
    // SetUp has already run with the default unit, so the window has to be switched too, not just
    // the fixture's flag.
    inch = false;
    Main().SetInchUnits(false);
    CPartFrame* frame = Open(part);
    ASSERT_NE(frame, nullptr);
    CPart& p = frame->PartDocument().Part();
    p.CRRadius = 0; // below the field's 0.01 inch
    // Set straight on the part, without marking it modified, so a modified part at the end can
    // come only from the pane. In millimetres it shows as 0.0123 * 25.4 = 0.312, cut to 0.31;
    // converted back that would be 0.0122.
    p.CRLength = 0.0123f;
    ASSERT_TRUE(frame->RunCommand(kIdModeCornerRadius));
    EXPECT_EQ(Find<QLineEdit>(frame->CurrentPane(), CCornerPane::kMinLength)->text(), QStringLiteral("0.31"));
    // Leaving the mode is when the fields would be checked and taken over. The radius of 0 lies
    // outside its limits, yet must not hold the change up, since nobody typed it.
    ASSERT_TRUE(frame->RunCommand(kIdModeGeneral));
    EXPECT_EQ(frame->Mode(), kModeGeneral);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_FLOAT_EQ(p.CRRadius, 0);
    EXPECT_FLOAT_EQ(p.CRLength, 0.0123f);
    EXPECT_FALSE(frame->PartDocument().IsModified());
}
