/*
 * Checks how dialogs move values between controls and members, with real widgets and a recorder in
 * place of message boxes. DoDataExchange() serves both directions: UpdateData(false) fills the
 * controls, UpdateData(true) reads them, checks ranges and stops at the first control that fails.
 * CProbe runs a single exchange supplied by a test, CSampleDialog combines all kinds of control
 * with unit conversion and enabling rules, and CSamplePage takes the same checks into a property
 * sheet. Values stay in inches in the members; only the texts follow the display units.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/DialogBase.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <clocale>
#include <string>
#include <vector>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

// The ids only need to differ within one dialog; kLength also names the single edit of the probe
// and of the sample page. kRadioA, the first of its pair, stands for the whole group in the
// exchange.
enum : int { kLength = 1010, kFeed = 1011, kCheck = 1020, kRadioA = 1030, kRadioB = 1031, kCombo = 1040 };

// A small dialog with one control of each kind: a length in inches, a whole-number feed in
// inches per minute, a check box that enables the feed, a radio pair and a list.
class CSampleDialog : public CDialogBase {
public:
    float length = 1.0f; // inches
    int feed = 100;      // inches per minute
    int check = 1;
    // An index from 0 in the order the buttons were added: 0 is A, 1 is B.
    int radio = 1;
    int combo = 2;
    bool metric = false;
    // Limits in inches, like the length; they are converted together with it, so a metric dialog
    // checks and reports them in millimetres.
    float low = 0.001f, high = 999.999f;
    int updates = 0;

    explicit CSampleDialog(bool metricUnits) : CDialogBase(422, QStringLiteral("Sample")), metric(metricUnits)
    {
        auto* form = new QFormLayout(this);
        form->addRow("Length", AddControl(kLength, new QLineEdit(this)));
        form->addRow("Feed", AddControl(kFeed, new QLineEdit(this)));
        form->addRow(AddControl(kCheck, new QCheckBox("Use feed", this)));
        auto* a = new QRadioButton("A", this);
        auto* b = new QRadioButton("B", this);
        AddRadioGroup({{kRadioA, a}, {kRadioB, b}});
        form->addRow(a);
        form->addRow(b);
        auto* list = new QComboBox(this);
        list->addItems({"X", "Y", "X and Y"});
        form->addRow(AddControl(kCombo, list));
        form->addRow(AddButton(kIdOk, new QPushButton("OK", this)),
                     AddButton(kIdCancel, new QPushButton("Cancel", this)));
        // The members must be read first, since UpdateControls() decides by the member and not by
        // the box. The check box is also first in DoDataExchange(), so its new value arrives even
        // when the length then fails its check.
        WatchChanges(kCheck, [this] {
            UpdateData(true);
            UpdateControls();
        });
        WatchChanges(kLength);
    }

    // The order of the calls is the order in which members take their values, and a failed check
    // leaves the later ones untouched. Each range check follows the exchange of its own control,
    // which is the one that gets the focus on failure.
    void DoDataExchange(CDataExchange& dx) override
    {
        DDX_Check(dx, kCheck, check);
        DDX_Radio(dx, kRadioA, radio);
        DDX_CBIndex(dx, kCombo, combo);
        const double factor = UnitFactor(metric);
        // The exchange works on a converted copy, so a number that is out of range never reaches
        // the member. Loading 1 inch in metric gives 25.4; saving replaces the copy with what the
        // edit holds.
        float shown = float(length * factor);
        DDX_TextFloatFmt(dx, kLength, shown, LengthDecimals(metric));
        DDV_MinMaxFloatPretty(dx, shown, float(low * factor), float(high * factor), LengthDecimals(metric));
        // Converting back only when saving keeps a mere display from changing the member by float
        // rounding.
        if (dx.SaveAndValidate)
            length = float(shown / factor);
        // Whole feeds are rounded both ways: 100 shows as 2540 in metric, and 2541 / 25.4 = 100.04
        // comes back as 100.
        int shownFeed = ToDisplayWhole(feed, factor);
        DDX_Text(dx, kFeed, shownFeed);
        if (dx.SaveAndValidate)
            feed = FromDisplayWhole(shownFeed, factor);
    }
    void UpdateControls() override
    {
        ++updates;
        Control(kFeed)->setEnabled(check != 0);
    }

    QLineEdit* Edit(int id) { return ControlAs<QLineEdit>(id); }
};

// An exchange of one edit with a float and a check, run by a test.
class CProbe : public CDialogBase {
public:
    // Must be set before the first UpdateData(), because calling an empty std::function throws.
    std::function<void(CDataExchange&)> exchange;
    CProbe() : CDialogBase(0, QStringLiteral("Probe")) { AddControl(kLength, new QLineEdit(this)); }
    void DoDataExchange(CDataExchange& dx) override { exchange(dx); }
    void SetText(const char* text) { ControlAs<QLineEdit>(kLength)->setText(text); }
};

} // namespace

TEST(DataExchange, FloatTextsAreScannedForTheirLeadingNumber)
{
    EnsureApplication();
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"12.5abc", true, 12.5f}, {"  3", true, 3}, {"-0.25", true, -0.25f}, {"abc", false, 7}, {"", false, 7}};
    for (const Case& c : cases) {
        CProbe probe;
        tarnex::test::CMessageRecorder messages;
        probe.SetInteraction(&messages);
        float value = 7;
        probe.exchange = [&](CDataExchange& dx) { DDX_TextFloatFmt(dx, kLength, value, 3); };
        probe.SetText(c.text);
        EXPECT_EQ(probe.UpdateData(true), c.ok) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
        if (!c.ok) {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0], "Enter a number.");
            // The user is taken back to the control to be corrected.
            EXPECT_EQ(probe.focusWidget(), probe.Control(kLength));
        }
    }
}

// The two checks treat their limits differently. The pretty one accepts 0.001 and 0.999 themselves
// but not 0.0005; DDV_MinMaxFlt also lets a value slightly past the limit through, 10.005 for a
// limit of 10 with two decimals, while 10.02 fails.
TEST(DataExchange, RangeChecksPrintTheirLimitsWithTheShownDecimals)
{
    EnsureApplication();
    struct Case {
        bool pretty;
        float value, low, high;
        int decimals;
        const char* message; // empty when the value passes
    } cases[] = {
        {true, 0.0005f, 0.001f, 0.999f, 3, "Enter a number between 0.001 and 0.999."},
        {true, 0.001f, 0.001f, 0.999f, 3, ""},
        {true, 0.999f, 0.001f, 0.999f, 3, ""},
        {false, 10.005f, 0, 10, 2, ""},
        {false, 10.02f, 0, 10, 2, "Enter a number between 0.00 and 10.00."},
        {false, -0.005f, 0, 10, 2, ""},
        {false, -0.02f, 0, 10, 2, "Enter a number between 0.00 and 10.00."},
    };
    for (const Case& c : cases) {
        CProbe probe;
        tarnex::test::CMessageRecorder messages;
        probe.SetInteraction(&messages);
        probe.exchange = [&](CDataExchange& dx) {
            // A range check takes no id, so the control it reports on has to be named beforehand;
            // in a dialog the DDX call before it does that.
            dx.PrepareCtrl(kLength);
            if (c.pretty)
                DDV_MinMaxFloatPretty(dx, c.value, c.low, c.high, c.decimals);
            else
                DDV_MinMaxFlt(dx, c.value, c.low, c.high, c.decimals);
        };
        const bool fails = *c.message != 0;
        EXPECT_EQ(probe.UpdateData(true), !fails) << c.value;
        // The test must stop here on a wrong count, since the next lines index into the list.
        ASSERT_EQ(messages.texts.size(), fails ? 1u : 0u) << c.value;
        if (fails) {
            EXPECT_EQ(messages.texts[0], c.message);
        }
        // Loading never checks.
        EXPECT_TRUE(probe.UpdateData(false));
    }
}

// With limits of 10 and 0 the mistake in the call is reported first. The value 5 is then still
// compared, lies below 10 and fails, which gives the second message with the limits in the order
// they were passed.
TEST(DataExchange, ReversedLimitsAreReportedAndTheCheckGoesOn)
{
    EnsureApplication();
    CProbe probe;
    tarnex::test::CMessageRecorder messages;
    probe.SetInteraction(&messages);
    probe.exchange = [&](CDataExchange& dx) {
        dx.PrepareCtrl(kLength);
        DDV_MinMaxFlt(dx, 5, 10, 0, 1);
    };
    EXPECT_FALSE(probe.UpdateData(true));
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0], "DDV_MinMaxFlt has minVal > maxVal");
    EXPECT_EQ(messages.texts[1], "Enter a number between 10.0 and 0.0.");
}

// These calls get no value to compare: when saving they simply report and fail. The limits go
// through the caller's format, so %03d turns 5 into 005.
TEST(DataExchange, IntegerReportsUseTheCallersFormatAndMessage)
{
    EnsureApplication();
    CProbe probe;
    tarnex::test::CMessageRecorder messages;
    probe.SetInteraction(&messages);
    probe.exchange = [&](CDataExchange& dx) { IntFailMinMaxWithFormat(dx, 5, 120, u"%03d", 61714); };
    EXPECT_FALSE(probe.UpdateData(true));
    probe.exchange = [&](CDataExchange& dx) { DDV_FailWithMessage(dx, 1, 10, 100, 200, 8122); };
    EXPECT_FALSE(probe.UpdateData(true));
    probe.exchange = [&](CDataExchange& dx) { DDV_FailWithMessage(dx, 1, 10, 100, 200, 8122); };
    // Loading runs the same call without a failure or a message, so the count below stays at 2.
    EXPECT_TRUE(probe.UpdateData(false));
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0], "Enter an integer between 005 and 120.");
    EXPECT_EQ(messages.texts[1], "Please enter a frequency between 1 and 10,\n or a frequency between 100 and 200.");
}

TEST(DataExchange, UnitsShowLengthsAndWholeFeedsInTheDisplayUnits)
{
    EnsureApplication();
    struct Case {
        bool metric;
        const char* length;
        const char* feed;
    } cases[] = {{true, "25.40", "2540"}, {false, "1.000", "100"}};
    for (const Case& c : cases) {
        CSampleDialog dlg(c.metric);
        // Opening fills the controls from the members; the texts are there without an UpdateData()
        // call by the test.
        dlg.Open();
        EXPECT_EQ(dlg.Edit(kLength)->text().toStdString(), c.length);
        EXPECT_EQ(dlg.Edit(kFeed)->text().toStdString(), c.feed);
        dlg.reject();
    }
    CSampleDialog dlg(true);
    dlg.Open();
    dlg.Edit(kFeed)->setText("2541");
    dlg.Edit(kLength)->setText("50.8");
    // 50.8 / 25.4 gives 2 inches, and the odd 2541 falls back to the whole feed of 100.
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.feed, 100);
    EXPECT_FLOAT_EQ(dlg.length, 2.0f);
}

// German writes a decimal comma. If the exchange followed the locale, 12.5 would show as 12,50 and
// the scan of 3.75 could stop at the point and give 3.
TEST(DataExchange, TextsAreWrittenAndReadInTheCLocale)
{
    EnsureApplication();
    // The name is copied into a string because a later setlocale() may overwrite the returned
    // text.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    QLocale::setDefault(QLocale(QLocale::German));
    CProbe probe;
    float value = 12.5f;
    probe.exchange = [&](CDataExchange& dx) { DDX_TextFloatFmt(dx, kLength, value, 2); };
    probe.UpdateData(false);
    EXPECT_EQ(probe.ControlAs<QLineEdit>(kLength)->text().toStdString(), "12.50");
    probe.SetText("3.75");
    EXPECT_TRUE(probe.UpdateData(true));
    EXPECT_FLOAT_EQ(value, 3.75f);
    // Both settings hold for the whole process and would reach the tests that run afterwards. The
    // checks above use EXPECT, which goes on after a failure, so these lines are still reached.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, old.c_str());
}

TEST(DialogBase, OkChecksFirstAndTheResultsAreOneTwoOrTheButton)
{
    EnsureApplication();
    CSampleDialog dlg(false);
    tarnex::test::CMessageRecorder messages;
    dlg.SetInteraction(&messages);
    dlg.Open();
    dlg.Edit(kLength)->setText("0.0005");
    // The list comes before the length in the exchange, so this choice shows how far a failed OK
    // gets.
    dlg.ControlAs<QComboBox>(kCombo)->setCurrentIndex(0);
    dlg.ControlAs<QPushButton>(kIdOk)->click();
    EXPECT_TRUE(dlg.isVisible()); // stays open
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Enter a number between 0.001 and 999.999.");
    EXPECT_EQ(dlg.focusWidget(), dlg.Control(kLength));
    // Members exchanged before the bad control took their values; later ones did not.
    EXPECT_EQ(dlg.combo, 0);
    // The exchange left at the range check, before the line that assigns the length.
    EXPECT_FLOAT_EQ(dlg.length, 1.0f);

    dlg.Edit(kLength)->setText("2.5");
    dlg.ControlAs<QPushButton>(kIdOk)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), kIdOk);
    EXPECT_FLOAT_EQ(dlg.length, 2.5f);

    CSampleDialog escaped(false);
    escaped.Open();
    // Escape is sent to the dialog itself and has to close it as Cancel does, without reading the
    // controls.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&escaped, &escape);
    EXPECT_EQ(escaped.result(), kIdCancel);
}

TEST(DialogBase, ChangesSetTheModifiedMarkAndRunTheEnablingRules)
{
    EnsureApplication();
    CSampleDialog dlg(false);
    std::vector<bool> marks;
    // Set before Open(), so that a mark raised by filling the controls would be recorded as well.
    dlg.ModifiedChanged = [&](bool m) { marks.push_back(m); };
    dlg.Open();
    EXPECT_TRUE(dlg.Control(kFeed)->isEnabled());
    EXPECT_FALSE(dlg.IsModified());
    EXPECT_EQ(dlg.ControlAs<QRadioButton>(kRadioB)->isChecked(), true);
    dlg.ControlAs<QCheckBox>(kCheck)->click();
    EXPECT_TRUE(dlg.IsModified());
    // The callback on the check box has read the members already; the radio pair below needs an
    // explicit UpdateData().
    EXPECT_EQ(dlg.check, 0);
    EXPECT_FALSE(dlg.Control(kFeed)->isEnabled());
    dlg.ControlAs<QRadioButton>(kRadioA)->click();
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.radio, 0);
    // A single entry: opening the dialog reported nothing, and the radio click after the check box
    // gave no second report.
    EXPECT_EQ(marks, std::vector<bool>{true});
}

namespace {

// A page with one value that must lie between 0 and 10, and a counter that shows how often the
// sheet applied it.
class CSamplePage : public CPropertyPageBase {
public:
    float value = 1;
    int applied = 0;
    explicit CSamplePage(const char* caption) : CPropertyPageBase(100, caption)
    {
        auto* form = new QFormLayout(this);
        form->addRow("Value", AddControl(kLength, new QLineEdit(this)));
    }
    void DoDataExchange(CDataExchange& dx) override
    {
        DDX_TextFloatFmt(dx, kLength, value, 2);
        DDV_MinMaxFlt(dx, value, 0, 10, 2);
    }
    void OnApply() override { ++applied; }
};

} // namespace

TEST(PropertySheet, APageThatFailsItsCheckStaysCurrent)
{
    EnsureApplication();
    CPropertySheetBase sheet(QStringLiteral("Sheet"));
    tarnex::test::CMessageRecorder messages;
    auto* first = new CSamplePage("First");
    auto* second = new CSamplePage("Second");
    first->SetInteraction(&messages);
    sheet.AddPage(first);
    sheet.AddPage(second);
    sheet.show();
    // 11 is past the upper limit of 10, so neither changing the page nor Apply may get through
    // until it is corrected.
    first->ControlAs<QLineEdit>(kLength)->setText("11");
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.ActivePage(), first);
    EXPECT_EQ(messages.texts.size(), 1u);
    sheet.ApplyButton()->click();
    EXPECT_EQ(first->applied, 0);

    first->ControlAs<QLineEdit>(kLength)->setText("9.5");
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.ActivePage(), second);
    // The second page shows its own starting value, untouched by the first page's edit under the
    // same id.
    EXPECT_EQ(second->ControlAs<QLineEdit>(kLength)->text().toStdString(), "1.00");
    sheet.OkButton()->click();
    EXPECT_EQ(sheet.result(), kIdOk);
    // OK applies both pages once, the first too, although it is no longer the current one.
    EXPECT_EQ(first->applied, 1);
    EXPECT_EQ(second->applied, 1);
    EXPECT_FLOAT_EQ(first->value, 9.5f);
}
