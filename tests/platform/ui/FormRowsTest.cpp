/*
 * Checks how a list of row descriptions becomes a grid of labelled controls and how values travel
 * between those controls and a model. Each model returns rows that point at its own members, and a
 * thin dialog passes that one list to the calls that build, exchange and apply rules. Open loads
 * the members into the controls, a test then edits the controls, and UpdateData(true) checks and
 * saves them. The first model keeps inches, so its lengths and feeds are converted by 25.4 in a
 * metric display; the second holds values already in display units. Since the rows hold addresses,
 * they are valid only as long as their model stays where it is.
 */
#include "platform/ui/FormRows.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBase.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

using namespace tarnex;
using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

// A control's object name is "id" followed by its number. A radio row without ids of its own
// numbers its buttons upwards from the row's id, so the number after kMode has to stay free.
enum : int {
    kKerf = 1100,
    kStandoff = 1101,
    kFeedRate = 1102,
    kPierceFeed = 1103,
    kCount = 1104,
    kAssist = 1105,
    kMode = 1110, // and 1111
    kGas = 1120,  // buttons 1120, 1125, 1126
    kNozzle = 1130,
    kNote = 1140,
};

// A page model of mostly fields: members in inches and inches per minute, and its rows.
struct CCutModel {
    // One float and one double, both behind FormKind::Float rows, so that the exchange is tried
    // with either type.
    float Kerf = 0.01f;
    double Standoff = 0.05;
    int Feed = 100;
    float PierceFeed = 50.5f;
    int Count = 3;
    // An int behind a check box: 1 when checked and 0 when not. The feedrate row is enabled by it.
    int Assist = 1;
    // The position of the chosen button, not its id: 1 is "Pierce", button 1111, and lets the
    // pierce feed row show.
    int Mode = 1;
    // Also a position: 2 is "N2", whose button has the id 1126.
    int Gas = 2;
    int Nozzle = 1;
    CString Note = CString(u"first");

    // The rows keep pointers to the members, and two of their rules capture this, so a copied or
    // moved model would need rows of its own. Limits are given in inches or inches per minute
    // whatever the display. The order counts when saving: a refused value stops the rows after it,
    // and the note stands last so that a test can see this. The pierce feed sets no range, so a 0
    // typed there is saved.
    std::vector<CFormRow> Rows()
    {
        return {
            {.Id = kKerf,
             .Label = u"Kerf:",
             .Kind = FormKind::Float,
             .Member = &Kerf,
             .Units = FormUnits::Length,
             .Range = FormRange::Exact,
             .Min = 0.001,
             .Max = 0.5},
            {.Id = kStandoff,
             .Label = u"Stand-off:",
             .Kind = FormKind::Float,
             .Member = &Standoff,
             .Units = FormUnits::Length,
             .Range = FormRange::LastDecimal,
             .Min = 0,
             .Max = 1,
             .DecimalsInch = 4,
             .DecimalsMm = 3},
            {.Id = kFeedRate,
             .Label = u"Feedrate:",
             .Kind = FormKind::Int,
             .Member = &Feed,
             .Units = FormUnits::Feed,
             .Range = FormRange::Exact,
             .Min = 1,
             .Max = 1000,
             .Enabled = [this] { return Assist != 0; }},
            {.Id = kPierceFeed,
             .Label = u"Pierce feed:",
             .Kind = FormKind::Float,
             .Member = &PierceFeed,
             .Units = FormUnits::Feed,
             .DecimalsInch = 1,
             .DecimalsMm = 0,
             .Shown = [this] { return Mode == 1; }},
            {.Id = kCount,
             .Label = u"Count:",
             .Kind = FormKind::Int,
             .Member = &Count,
             .Range = FormRange::Exact,
             .Min = 1,
             .Max = 9},
            {.Id = kAssist, .Label = u"Use assist gas", .Kind = FormKind::Check, .Member = &Assist},
            {.Id = kMode,
             .Label = u"Mode:",
             .Kind = FormKind::Radio,
             .Member = &Mode,
             .Choices = {u"Pulse", u"Pierce"}},
            {.Id = kGas,
             .Label = u"Gas:",
             .Kind = FormKind::Radio,
             .Member = &Gas,
             .Choices = {u"Air", u"O2", u"N2"},
             .ChoiceIds = {kGas, 1125, 1126}},
            {.Id = kNozzle,
             .Label = u"Nozzle:",
             .Kind = FormKind::Combo,
             .Member = &Nozzle,
             .Choices = {u"1.0", u"1.5", u"2.0"}},
            {.Id = kNote, .Label = u"Note:", .Kind = FormKind::Text, .Member = &Note},
        };
    }
};

// The thin widget: builds and exchanges the model's rows, applies their rules.
class CCutDialog : public CDialogBase {
public:
    // Has to stand before rows: members are initialized in the order of declaration, and rows is
    // filled from this very object and points into it.
    CCutModel model;
    std::vector<CFormRow> rows = model.Rows();
    bool metric;
    tarnex::test::CMessageRecorder messages;

    explicit CCutDialog(bool metricUnits) : CDialogBase(0, QStringLiteral("Cut")), metric(metricUnits)
    {
        // Refusals are collected as text, so a test can compare them and no user is needed to
        // answer.
        SetInteraction(&messages);
        auto* grid = new QGridLayout(this);
        // Comes before WatchRows, which needs the controls to exist. Watching is what makes a
        // click save its own row and apply the rules at once.
        BuildRows(*this, *grid, rows, metric);
        WatchRows(*this, rows, metric);
    }
    // One list serves loading and saving; the direction comes with dx.
    void DoDataExchange(CDataExchange& dx) override { ExchangeRows(dx, rows, metric); }
    // The rules read the model's members, not the controls, so a changed control has an effect
    // here only after its row was saved.
    void UpdateControls() override { ApplyRowRules(*this, rows); }

    QLineEdit* Edit(int id) { return ControlAs<QLineEdit>(id); }
    // Only for rows that have an edit box, as the pointer is followed unchecked.
    std::string Text(int id) { return Edit(id)->text().toStdString(); }
    // Finds a row's text by its object name, such as "label1100" or "units1100". The result is
    // null where a row has no such part.
    QLabel* Label(const char* kind, int id)
    {
        return findChild<QLabel*>(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(id));
    }
};

} // namespace

TEST(FormRows, RowsBuildLabelledControlsNamedByTheirIds)
{
    EnsureApplication();
    // Both displays must give the same controls and names; only the unit texts differ.
    for (const bool metric : {false, true}) {
        CCutDialog dlg(metric);
        for (int id : {kKerf, kStandoff, kFeedRate, kPierceFeed, kCount, kNote}) {
            auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
            ASSERT_NE(edit, nullptr) << id;
            // The search by object name and the lookup by id have to lead to the same widget.
            EXPECT_EQ(edit, dlg.Control(id));
            ASSERT_NE(dlg.Label("label", id), nullptr) << id;
            EXPECT_EQ(dlg.Label("label", id)->buddy(), edit) << id;
        }
        EXPECT_EQ(dlg.Label("label", kKerf)->text(), "Kerf:");
        const char* lengthUnit = metric ? "mm." : "in.";
        const char* feedUnit = metric ? "mm./min." : "ipm";
        EXPECT_EQ(dlg.Label("units", kKerf)->text().toStdString(), lengthUnit);
        EXPECT_EQ(dlg.Label("units", kStandoff)->text().toStdString(), lengthUnit);
        EXPECT_EQ(dlg.Label("units", kFeedRate)->text().toStdString(), feedUnit);
        EXPECT_EQ(dlg.Label("units", kPierceFeed)->text().toStdString(), feedUnit);
        // The count names no units, so nothing is built after its box.
        EXPECT_EQ(dlg.Label("units", kCount), nullptr);

        auto* check = dlg.ControlAs<QCheckBox>(kAssist);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->text(), "Use assist gas");
        // A check box carries the row's label as its own text, so there is no separate one.
        EXPECT_EQ(dlg.Label("label", kAssist), nullptr);
        auto* combo = dlg.ControlAs<QComboBox>(kNozzle);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(2), "2.0");
        // The first two ids are counted up from the mode row's id; the other three come from the
        // gas row's list.
        for (int id : {1110, 1111, 1120, 1125, 1126})
            EXPECT_NE(dlg.findChild<QRadioButton*>(QStringLiteral("id%1").arg(id)), nullptr) << id;
        // Choices and ids are matched by position: the third text goes to the third id.
        EXPECT_EQ(dlg.ControlAs<QRadioButton>(1126)->text(), "N2");
    }
}

TEST(FormRows, LoadingShowsLengthsAndFeedsInTheDisplayUnits)
{
    EnsureApplication();
    struct Case {
        bool metric;
        // What each box shows after loading, rounded to the row's decimals: 0.254 mm. appears as
        // "0.25" with the two metric decimals of a row that sets none, and 1282.7 as "1283" with
        // none. The count has no units and reads the same in both displays.
        const char *kerf, *standoff, *feed, *pierceFeed, *count;
    } cases[] = {
        {false, "0.010", "0.0500", "100", "50.5", "3"},
        // 0.01 in. = 0.254 mm., 0.05 in. = 1.27 mm., 100 ipm = 2540 mm./min., 50.5 ipm = 1282.7 mm./min.
        {true, "0.25", "1.270", "2540", "1283", "3"},
    };
    for (const Case& c : cases) {
        CCutDialog dlg(c.metric);
        dlg.Open();
        EXPECT_EQ(dlg.Text(kKerf), c.kerf);
        EXPECT_EQ(dlg.Text(kStandoff), c.standoff);
        EXPECT_EQ(dlg.Text(kFeedRate), c.feed);
        EXPECT_EQ(dlg.Text(kPierceFeed), c.pierceFeed);
        EXPECT_EQ(dlg.Text(kCount), c.count);
        EXPECT_EQ(dlg.Text(kNote), "first");
        EXPECT_TRUE(dlg.ControlAs<QCheckBox>(kAssist)->isChecked());
        // Mode is 1, the second button of its row, and Gas is 2, the third of its own.
        EXPECT_TRUE(dlg.ControlAs<QRadioButton>(1111)->isChecked());
        EXPECT_TRUE(dlg.ControlAs<QRadioButton>(1126)->isChecked());
        // Two radio rows are two groups: each keeps its own checked button.
        EXPECT_FALSE(dlg.ControlAs<QRadioButton>(1110)->isChecked());
        EXPECT_EQ(dlg.ControlAs<QComboBox>(kNozzle)->currentIndex(), 1);
    }
}

TEST(FormRows, SavingConvertsShownValuesBackToInches)
{
    EnsureApplication();
    struct Case {
        bool metric;
        // Typed in display units, with the saved values expected in inches: 3.175 / 25.4 = 0.125,
        // 12.7 / 25.4 = 0.5 and 508 / 25.4 = 20. The whole-number feed is rounded to the nearest,
        // so 78.74 becomes 79 and not 78. A stand-off of 0 lies on its lower limit and passes.
        const char *kerf, *standoff, *feed, *pierceFeed;
        float kerfIn;
        double standoffIn;
        int feedIpm;
        float pierceIpm;
    } cases[] = {
        {false, "0.125", "0.0625", "250", "80.25", 0.125f, 0.0625, 250, 80.25f},
        // 2541 mm./min. is nearer 100 ipm than 101; 2000 mm./min. is 78.74 ipm.
        {true, "3.175", "12.7", "2541", "508", 0.125f, 0.5, 100, 20.0f},
        {true, "0.254", "0", "2000", "0", 0.01f, 0.0, 79, 0.0f},
    };
    for (const Case& c : cases) {
        CCutDialog dlg(c.metric);
        dlg.Open();
        dlg.Edit(kKerf)->setText(c.kerf);
        dlg.Edit(kStandoff)->setText(c.standoff);
        dlg.Edit(kFeedRate)->setText(c.feed);
        dlg.Edit(kPierceFeed)->setText(c.pierceFeed);
        dlg.Edit(kCount)->setText("7");
        dlg.Edit(kNote)->setText("second");
        // The first gas button, so position 0 is expected in the member below.
        dlg.ControlAs<QRadioButton>(1120)->setChecked(true);
        dlg.ControlAs<QComboBox>(kNozzle)->setCurrentIndex(2);
        // Stops here on a refusal, since the members would then not hold the typed values.
        ASSERT_TRUE(dlg.UpdateData(true)) << c.kerf;
        EXPECT_TRUE(dlg.messages.texts.empty());
        EXPECT_NEAR(dlg.model.Kerf, c.kerfIn, 1e-6) << c.kerf;
        // Tight enough to show that a double stays one on the way: 12.7 held as a float would
        // already put the result off by more than 1e-9.
        EXPECT_NEAR(dlg.model.Standoff, c.standoffIn, 1e-12) << c.standoff;
        EXPECT_EQ(dlg.model.Feed, c.feedIpm) << c.feed;
        EXPECT_NEAR(dlg.model.PierceFeed, c.pierceIpm, 1e-5) << c.pierceFeed;
        EXPECT_EQ(dlg.model.Count, 7);
        EXPECT_EQ(dlg.model.Note, CString(u"second"));
        EXPECT_EQ(dlg.model.Gas, 0);
        EXPECT_EQ(dlg.model.Nozzle, 2);
    }
}

// The range is checked on the shown value against the limits times the factor, and the message
// prints the limits with the row's decimals in the display's units.
TEST(FormRows, AValueOutOfRangeIsRefusedWithTheFocusOnItsControl)
{
    EnsureApplication();
    // In millimetres the kerf limits are 0.0254 and 12.7, printed as 0.03 and 12.70, so 0.02 is
    // too small. The stand-off shows three decimals and may pass its limit of 25.4 by 0.001, which
    // lets 25.4009 through and stops 25.402. The feedrate's lower limit of 25.4 is printed as 25.
    // The count has no units, so its limits stay 1 and 9. Text that is no number gets a message
    // without limits.
    struct Case {
        bool metric;
        int id;
        const char* text;
        const char* message; // empty: passes
    } cases[] = {
        {false, kKerf, "0.501", "Enter a number between 0.001 and 0.500."},
        {false, kKerf, "0.500", ""},
        {true, kKerf, "12.71", "Enter a number between 0.03 and 12.70."},
        {true, kKerf, "12.70", ""},
        {true, kKerf, "0.02", "Enter a number between 0.03 and 12.70."},
        // One unit of the last shown decimal passes beyond a limit.
        {true, kStandoff, "25.4009", ""},
        {true, kStandoff, "25.402", "Enter a number between 0.000 and 25.400."},
        {false, kFeedRate, "1001", "Enter an integer between 1 and 1000."},
        {true, kFeedRate, "25401", "Enter an integer between 25 and 25400."},
        {true, kFeedRate, "25400", ""},
        {true, kCount, "10", "Enter an integer between 1 and 9."},
        {true, kFeedRate, "fast", "Enter an integer."},
        {false, kKerf, "wide", "Enter a number."},
    };
    for (const Case& c : cases) {
        CCutDialog dlg(c.metric);
        dlg.Open();
        // The note's row comes after each row tried here, so its old value at the end shows that
        // saving stopped at the refused one.
        dlg.Edit(kNote)->setText("changed");
        dlg.Edit(c.id)->setText(c.text);
        const bool fails = *c.message != 0;
        // Copies the values only; the dialog's rows go on pointing at dlg.model.
        const CCutModel before = dlg.model;
        EXPECT_EQ(dlg.UpdateData(true), !fails) << c.text;
        if (!fails) {
            EXPECT_TRUE(dlg.messages.texts.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(dlg.messages.texts, std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(dlg.focusWidget(), dlg.Control(c.id)) << c.text;
        // The refused member and those after it keep their values.
        auto member = [](const CCutModel& m, int id) {
            // Knows only the ids used in the table above; one that is none of the first three is
            // taken for the count.
            return id == kKerf ? double(m.Kerf) : id == kStandoff ? m.Standoff : id == kFeedRate ? m.Feed : m.Count;
        };
        // An exact comparison will do, because an untouched member keeps its very bits.
        EXPECT_EQ(member(dlg.model, c.id), member(before, c.id)) << c.text;
        EXPECT_EQ(dlg.model.Note, CString(u"first")) << c.text;
    }
}

TEST(FormRows, RulesEnableAndHideWholeRowsAsTheMembersChange)
{
    EnsureApplication();
    CCutDialog dlg(true);
    dlg.Open();
    // A row is its box, its label and its unit text, and a rule has to reach all three.
    auto feedParts = [&] {
        return std::vector<QWidget*>{dlg.Control(kFeedRate), dlg.Label("label", kFeedRate),
                                     dlg.Label("units", kFeedRate)};
    };
    auto pierceParts = [&] {
        return std::vector<QWidget*>{dlg.Control(kPierceFeed), dlg.Label("label", kPierceFeed),
                                     dlg.Label("units", kPierceFeed)};
    };
    for (QWidget* w : feedParts())
        EXPECT_TRUE(w->isEnabled());
    // isVisible is true only while the window around the widget is shown as well, so this needs
    // the dialog opened first.
    for (QWidget* w : pierceParts())
        EXPECT_TRUE(w->isVisible());
    // Filling the controls on opening must not count as an edit.
    EXPECT_FALSE(dlg.IsModified());

    // A click saves its own row and applies the rules at once.
    dlg.ControlAs<QCheckBox>(kAssist)->click();
    // Saved by the click itself; UpdateData has not been called yet.
    EXPECT_EQ(dlg.model.Assist, 0);
    EXPECT_TRUE(dlg.IsModified());
    for (QWidget* w : feedParts())
        EXPECT_FALSE(w->isEnabled());
    // The first mode button, position 0, while the pierce feed shows only for mode 1.
    dlg.ControlAs<QRadioButton>(1110)->click();
    EXPECT_EQ(dlg.model.Mode, 0);
    for (QWidget* w : pierceParts())
        EXPECT_FALSE(w->isVisible());
    // The other radio row is untouched.
    EXPECT_TRUE(dlg.ControlAs<QRadioButton>(1126)->isChecked());
    // The click saved the mode row alone, so the gas choice keeps its value.
    EXPECT_EQ(dlg.model.Gas, 2);

    // A row that is hidden or disabled cannot be put right by the user, so its range is not checked.
    dlg.Edit(kFeedRate)->setText("99999");
    // 99999 is far above the shown limit of 25400, yet it passes because the gas check has
    // disabled the row.
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_TRUE(dlg.messages.texts.empty());

    // Both rules have to work backwards too: the same two rows return once their members are 1
    // again.
    dlg.ControlAs<QCheckBox>(kAssist)->click();
    dlg.ControlAs<QRadioButton>(1111)->click();
    for (QWidget* w : feedParts())
        EXPECT_TRUE(w->isEnabled());
    for (QWidget* w : pierceParts())
        EXPECT_TRUE(w->isVisible());
}

TEST(FormRows, EditsSetTheModifiedMark)
{
    EnsureApplication();
    CCutDialog dlg(false);
    dlg.Open();
    EXPECT_FALSE(dlg.IsModified());
    dlg.Edit(kKerf)->setFocus();
    // Sends key presses through the box as a user's typing would, which setText does not. The mark
    // has to appear from typing alone, without a save.
    QTest::keyClicks(dlg.Edit(kKerf), "5");
    EXPECT_TRUE(dlg.IsModified());
}

namespace {

enum : int { kPower = 1200, kPulse = 1201, kDwell = 1202, kMaxDwell = 1203 };

// A page whose members hold its own display units: an unsigned power in watts, a bool check,
// a dwell named by the mode, and a value only shown.
struct CPiercePageModel {
    // Unsigned behind a whole-number row, so that the exchange is tried with a type other than
    // int.
    uint32_t Power = 1500;
    bool Pulse = true;
    float Dwell = 0.5f;
    float MaxDwell = 1.0f;
    int Mode = 0;

    // No row names units to convert, so the values are shown as they are in either display: the
    // dwell of 0.5 reads "0.50" although this page is built as metric, where a length would read
    // 12.70. The power row brings its own unit text. The dwell's label is worked out from Mode,
    // which has no row of its own. The power has no range, so an entry of any size is left for the
    // page to judge.
    std::vector<CFormRow> Rows()
    {
        return {
            {.Id = kPower,
             .Label = u"Power:",
             .Kind = FormKind::Int,
             .Member = &Power,
             .UnitText = [] { return CString(u"Watts"); }},
            {.Id = kPulse, .Label = u"Superpulse", .Kind = FormKind::Check, .Member = &Pulse},
            {.Id = kDwell,
             .Label = u"Pierce dwell:",
             .Kind = FormKind::Float,
             .Member = &Dwell,
             .DecimalsInch = 2,
             .DecimalsMm = 2,
             .LabelOf = [this] { return CString(Mode == 1 ? u"Weld time:" : u"Pierce dwell:"); }},
            {.Id = kMaxDwell,
             .Label = u"Maximum dwell:",
             .Kind = FormKind::Float,
             .Member = &MaxDwell,
             .DecimalsInch = 2,
             .DecimalsMm = 2,
             .ReadOnly = true},
        };
    }
};

// Its rows are built but not watched, so after a change to the model a caller runs UpdateControls
// itself.
class CPierceDialog : public CDialogBase {
public:
    CPiercePageModel model;
    // Filled from the model above, which therefore has to be declared first.
    std::vector<CFormRow> rows = model.Rows();
    tarnex::test::CMessageRecorder messages;

    CPierceDialog() : CDialogBase(0, QStringLiteral("Pierce"))
    {
        SetInteraction(&messages);
        auto* grid = new QGridLayout(this);
        BuildRows(*this, *grid, rows, true);
    }
    void DoDataExchange(CDataExchange& dx) override { ExchangeRows(dx, rows, true); }
    void UpdateControls() override { ApplyRowRules(*this, rows); }
    QLabel* Label(const char* kind, int id)
    {
        return findChild<QLabel*>(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(id));
    }
};

} // namespace

// Rows of unsigned and bool members exchange as whole numbers and checks; the page's own unit
// text stands after the control in both displays, a label follows the page's values, and a value
// only shown cannot be typed into.
TEST(FormRows, APageInItsOwnUnitsNamesThemAndItsRows)
{
    EnsureApplication();
    CPierceDialog dlg;
    dlg.Open();
    EXPECT_EQ(dlg.Label("units", kPower)->text(), "Watts");
    EXPECT_EQ(dlg.ControlAs<QLineEdit>(kPower)->text(), "1500");
    EXPECT_TRUE(dlg.ControlAs<QCheckBox>(kPulse)->isChecked());
    EXPECT_EQ(dlg.ControlAs<QLineEdit>(kDwell)->text(), "0.50");
    EXPECT_EQ(dlg.Label("label", kDwell)->text(), "Pierce dwell:");
    auto* maxDwell = dlg.ControlAs<QLineEdit>(kMaxDwell);
    EXPECT_TRUE(maxDwell->isReadOnly());
    // A value that is only shown is both read-only and greyed.
    EXPECT_FALSE(maxDwell->isEnabled());
    // Unlike a row switched off by its rule, a read-only row keeps its label enabled.
    EXPECT_TRUE(dlg.Label("label", kMaxDwell)->isEnabled());

    dlg.ControlAs<QLineEdit>(kPower)->setText("2200");
    dlg.ControlAs<QCheckBox>(kPulse)->setChecked(false);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.model.Power, 2200u);
    EXPECT_FALSE(dlg.model.Pulse);
    // A negative number wraps far above any limit, for the page's own check to refuse.
    dlg.ControlAs<QLineEdit>(kPower)->setText("-1");
    ASSERT_TRUE(dlg.UpdateData(true));
    // -1 taken as an unsigned 32-bit number is 4294967295, and without a range on the row it is
    // saved.
    EXPECT_EQ(dlg.model.Power, 0xFFFFFFFFu);

    // Set directly in the model because no control stands for it; the new label appears only once
    // the rules are applied by the next call.
    dlg.model.Mode = 1;
    dlg.UpdateControls();
    EXPECT_EQ(dlg.Label("label", kDwell)->text(), "Weld time:");
    // Applying the rules again must not enable the box that is only shown.
    EXPECT_FALSE(dlg.ControlAs<QLineEdit>(kMaxDwell)->isEnabled());
}
