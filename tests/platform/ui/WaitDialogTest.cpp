/*
 * Progress controls are checked first on their own and then inside the wait dialog, the
 * interaction that forwards to it and the smaller progress window. A wait dialog takes messages,
 * bar values and pumps during a run, and ends by a cancel, which sets the caller's stop flag and
 * closes the window, or by WaitForClose. The latter waits for the button unless the check box asks
 * to close at once. That choice is static and shared by all dialogs, so the fixture resets it
 * around each test.
 */
#include "platform/ui/WaitDialog.h"

#include "platform/ui/LoadingCircle.h"
#include "platform/ui/TextProgressCtrl.h"
#include "platform/ui/WindowedInteraction.h"

#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <vector>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

// Looked up by its text, which is Cancel during a run and Close after it; null when neither is
// there.
QPushButton* ButtonOf(QDialog* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Cancel") || b->text() == QStringLiteral("Close"))
            return b;
    return nullptr;
}

QStringList Lines(QDialog* window)
{
    QStringList lines;
    auto* list = window->findChild<QListWidget*>();
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

class WaitDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // The call returns a reference to the shared choice. Left true by another test, it would
        // let WaitForClose return without a click.
        CWaitDialog::CloseWhenFinished() = false;
    }
    void TearDown() override { CWaitDialog::CloseWhenFinished() = false; }
};

} // namespace

TEST_F(WaitDialogTest, ProgressBarFollowsTheBarProtocol)
{
    enum class Op { StepIt, SetPos, MarqueeSetPos };
    struct Case {
        const char* what;
        int low, high, step, start;
        Op op;
        int argument;
        int expected;
    };
    // Wrapping carries the excess over: 90 + 30 is 120, which is 20 past the maximum and lands on
    // 20, and 10 - 30 is -20, which lands on 80. Only going past the end wraps, so 90 + 10 stays
    // on 100. In marquee mode the limit is the maximum plus the block, 100 + 20.
    const std::vector<Case> cases = {
        {"a step past the maximum wraps to the minimum side", 0, 100, 30, 90, Op::StepIt, 0, 20},
        {"a step below the minimum wraps to the maximum side", 0, 100, -30, 10, Op::StepIt, 0, 80},
        {"a plain step", 0, 100, 10, 40, Op::StepIt, 0, 50},
        {"a step onto the maximum stays there", 0, 100, 10, 90, Op::StepIt, 0, 100},
        {"a position below the minimum is the minimum", 10, 100, 10, 50, Op::SetPos, 5, 10},
        {"a position above the maximum is the maximum", 0, 100, 10, 50, Op::SetPos, 150, 100},
        {"the marquee block may run a block past the maximum", 0, 100, 10, 50, Op::MarqueeSetPos, 500, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextProgressCtrl bar;
        bar.SetRange(c.low, c.high);
        bar.SetStep(c.step);
        bar.SetPos(c.start);
        if (c.op == Op::StepIt) {
            // Like SetPos below, this returns the position before the change.
            EXPECT_EQ(bar.StepIt(), c.start);
        } else {
            // Must come before SetPos, since marquee mode is what raises the upper limit from 100
            // to 120.
            if (c.op == Op::MarqueeSetPos)
                bar.SetMarquee(true, 1000);
            EXPECT_EQ(bar.SetPos(c.argument), c.start);
        }
        EXPECT_EQ(bar.GetPos(), c.expected);
    }
}

TEST_F(WaitDialogTest, ProgressBarRangeStepAndColours)
{
    CTextProgressCtrl bar;
    // The old range comes back as maximum in the high word, minimum in the low one.
    EXPECT_EQ(bar.SetRange32(5, 300), 100 << 16);
    // The range set one line earlier comes back packed: 300 in the high word and 5 in the low one.
    EXPECT_EQ(bar.SetRange(-1, 3), 300 << 16 | 5);
    int low = 0, high = 0;
    // True asks for the minimum and false for the maximum. The -1 reads back as 65535 because its
    // low 16 bits are all set.
    EXPECT_EQ(bar.GetRange(true, &low, &high), 65535) << "the short range carries 16-bit words";
    EXPECT_EQ(high, 3);
    EXPECT_EQ(bar.GetRange(false), 3);
    EXPECT_EQ(bar.SetStep(7), 10);

    // Setters return the value they replace, so this first call shows the default marker and the
    // ones below show a step of 10 and a percentage that is on.
    EXPECT_EQ(bar.SetBarColor(0x0000FF), kClrDefault);
    EXPECT_EQ(bar.GetBarColor(), 0x0000FFu);
    // Default colours read as the system's, never as the marker.
    EXPECT_NE(bar.GetBkColor(), kClrDefault);
    EXPECT_NE(bar.GetTextColor(), kClrDefault);
    EXPECT_EQ(bar.SetShowPercent(0), 1);
    EXPECT_EQ(bar.SetTextAlign(2), 1);
}

TEST_F(WaitDialogTest, ProgressBarShowsItsPercentageOrItsText)
{
    CTextProgressCtrl bar;
    bar.SetRange(0, 3);
    bar.SetPos(1);
    bar.SetWindowText(QStringLiteral("Parts remaining: 2"));
    // The window text is stored but hidden while the percentage shows. One of three is 33.3 and
    // gives 33, two of three is 66.7 and gives 67, so the value is rounded and not cut.
    EXPECT_EQ(bar.DisplayedText(), QStringLiteral("33%"));
    bar.SetPos(2);
    EXPECT_EQ(bar.DisplayedText(), QStringLiteral("67%"));
    bar.SetShowPercent(0);
    EXPECT_EQ(bar.DisplayedText(), QStringLiteral("Parts remaining: 2"));
    bar.SetShowPercent(1);
    bar.SetMarquee(true, 1000);
    EXPECT_EQ(bar.DisplayedText(), QStringLiteral("Parts remaining: 2")) << "the marquee hides the percentage";

    // Drawn: the filled part in the bar colour, the rest in the background colour.
    CTextProgressCtrl painted;
    painted.resize(200, 20);
    painted.SetShowPercent(0);
    // Red sits in the low byte of these colour values, so 0x0000FF is painted as QColor(255, 0,
    // 0).
    painted.SetBarColor(0x0000FF);
    painted.SetBkColor(0xFFFFFF);
    painted.SetPos(50);
    const QImage image = painted.grab().toImage();
    // Half of 200 pixels is filled, so the edge lies near x = 100 and both samples are well away
    // from it.
    EXPECT_EQ(image.pixelColor(30, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(170, 10), QColor(255, 255, 255));
}

TEST_F(WaitDialogTest, MarqueeRunsBackAndForth)
{
    CTextProgressCtrl bar;
    bar.SetRange(0, 10);
    // The block size is a percentage of the range: 20 percent of 10 is 2, which gives the highest
    // position of 12 below.
    bar.SetMarqueeSize(20);
    bar.SetMarquee(true, 1000);
    std::vector<int> seen;
    // Thirty steps are enough to reach both ends, wherever the block starts.
    for (int i = 0; i < 30; ++i) {
        bar.MarqueeStep();
        seen.push_back(bar.GetPos());
    }
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 12);
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 0);
    bar.SetMarquee(false, 0);
    EXPECT_FALSE(bar.IsMarquee());
}

TEST_F(WaitDialogTest, LoadingCircleSpokes)
{
    CLoadingCircle circle;
    circle.SetSpokeCount(7);
    // The angle between spokes is a whole number: 360 / 7 is cut to 51, so the seventh spoke
    // stands at 357 and not at 360. With 18 spokes it divides evenly into 20.
    EXPECT_EQ(circle.Angles(), (std::vector<int>{51, 102, 153, 204, 255, 306, 357}));
    circle.SetSpokeCount(18);
    EXPECT_EQ(circle.Angles().front(), 20);
    EXPECT_EQ(circle.Angles().back(), 360);

    // Red 30, green 144, blue 255; the last third darkens step by step once it runs.
    circle.SetSpokeCount(9);
    // The number is 0xFF901E, with blue in the high byte and red in the low one; Colours() gives
    // alpha, red, green, blue, hence 0xFF1E90FF.
    circle.SetColor(16748574);
    EXPECT_EQ(circle.Colours()[8], 0xFF1E90FFu) << "inactive: all spokes alike";
    // A single step also makes the circle active, without a separate start.
    circle.Step();
    EXPECT_TRUE(circle.IsActive());
    EXPECT_EQ(circle.RotationIndex(), 1);
    // Of nine spokes, 6 to 8 are the last third, so 5 is the last in full colour. From there each
    // is about nine tenths of the one before: red goes 30, 27, 25.
    EXPECT_EQ(circle.Colours()[5], 0xFF1E90FFu);
    EXPECT_EQ(circle.Colours()[6], 0xFF1B82E6u);
    EXPECT_EQ(circle.Colours()[7], 0xFF1975CFu);
    // One step was made above, so eight more make nine and the index wraps to 0.
    for (int i = 0; i < 8; ++i)
        circle.Step();
    EXPECT_EQ(circle.RotationIndex(), 0);
}

TEST_F(WaitDialogTest, CancelSetsTheStopFlagOnceAndLaterCallsWriteNowhere)
{
    QMainWindow main;
    main.show();
    int stop = 0;
    CWaitDialog wait(&stop, true, &main);
    EXPECT_FALSE(main.isEnabled()) << "the main window waits for the run";
    wait.AddMessage(QStringLiteral("Trying sheet size: 48x96"));
    wait.AddMessage(QStringLiteral("Parts placed: 1"));
    wait.ReplaceLastMessage(QStringLiteral("Parts placed: 2"));
    EXPECT_EQ(Lines(wait.Window()), (QStringList{"Trying sheet size: 48x96", "Parts placed: 2"}));
    // The newest line is the current one, which keeps it in view as the list grows.
    EXPECT_EQ(wait.Window()->findChild<QListWidget*>()->currentRow(), 1);
    wait.SetBarRange(3, 0, 4);
    wait.SetBarText(3, QStringLiteral("Sheet sizes remaining: 4"));
    wait.SetBarPos(3, 2);
    wait.SetBarPos(9, 3);
    EXPECT_EQ(wait.Bar(3)->GetPos(), 3) << "any other number is bar 3";
    // The text shows although the bar has a position, so the dialog's bars do not display
    // percentages.
    EXPECT_EQ(wait.Bar(3)->DisplayedText(), QStringLiteral("Sheet sizes remaining: 4"));
    wait.SetBarText(1, QStringLiteral("Trials remaining: 3"));
    wait.SetBarRange(1, 0, 6);
    wait.SetBarPos(1, 3);
    wait.SetBarText(2, QStringLiteral("Parts remaining: 12"));
    wait.SetBarRange(2, 0, 20);
    wait.SetBarPos(2, 12);
    // Each pump turns the circle by one step, so the index doubles as a count of pumps.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(wait.PumpMessages());
    EXPECT_EQ(wait.Circle()->RotationIndex(), 4);
    // Saving a picture does not create its folder, so that is made first, relative to the working
    // directory.
    QDir().mkpath(QStringLiteral("screenshots"));
    wait.Window()->grab().save(QStringLiteral("screenshots/wait-dialog.png"));

    // The click is handled before it returns, so the flag, the closed window and the enabled main
    // window can be checked right away.
    ButtonOf(wait.Window())->click();
    EXPECT_EQ(stop, 1);
    EXPECT_FALSE(wait.IsWindow());
    EXPECT_TRUE(main.isEnabled());

    // The run goes on a little after the stop: nothing reaches a window, the flag stays as it is.
    stop = 0;
    wait.OnCancel();
    wait.AddMessage(QStringLiteral("late"));
    wait.SetBarPos(1, 5);
    wait.ShowBar(2, false);
    EXPECT_TRUE(wait.PumpMessages());
    // With the window gone this must return at once; nobody is left to click a button.
    wait.WaitForClose();
    EXPECT_EQ(stop, 0);
}

TEST_F(WaitDialogTest, FinishedRunWaitsForCloseUnlessAskedToCloseAtOnce)
{
    {
        int stop = 0;
        CWaitDialog wait(&stop, true);
        // A guarded pointer, which turns null should the dialog delete its window.
        QPointer<QDialog> window = wait.Window();
        bool barsHidden = false;
        QString label;
        // Set up before WaitForClose, which blocks here but runs events, so the timer fires inside
        // it. The bars and the check box must be looked at before the click closes the window.
        QTimer::singleShot(150, [&] {
            barsHidden = !wait.Bar(1)->isVisible() && !wait.Bar(3)->isVisible() && !wait.Circle()->isVisible() &&
                         !window->findChild<QCheckBox*>()->isVisible();
            QPushButton* button = ButtonOf(window);
            label = button->text();
            button->click();
        });
        wait.WaitForClose();
        EXPECT_TRUE(barsHidden);
        EXPECT_EQ(label, QStringLiteral("Close"));
        EXPECT_EQ(stop, 1) << "Close is the Cancel button and stops the run too";
        EXPECT_FALSE(wait.IsWindow());
        EXPECT_FALSE(CWaitDialog::CloseWhenFinished());
    }
    {
        int stop = 0;
        CWaitDialog wait(&stop, true);
        // With the box set, WaitForClose closes the window without a click, and the stop flag
        // stays 0 because nobody cancelled.
        wait.Window()->findChild<QCheckBox*>()->setChecked(true);
        wait.WaitForClose();
        EXPECT_FALSE(wait.IsWindow());
        EXPECT_EQ(stop, 0);
        EXPECT_TRUE(CWaitDialog::CloseWhenFinished()) << "the choice carries over to the next run";
    }
    int stop = 0;
    // Built without being shown, yet its check box already carries the choice of the run before.
    CWaitDialog next(&stop, false);
    EXPECT_TRUE(next.Window()->findChild<QCheckBox*>()->isChecked());
    EXPECT_FALSE(next.Window()->isVisible());
}

TEST_F(WaitDialogTest, WindowedInteractionFeedsTheWaitDialog)
{
    int stop = 0;
    CWaitDialog wait(&stop, true);
    // Declared after the dialog it will point to, so it is destroyed first.
    CWindowedInteraction interaction;
    EXPECT_TRUE(interaction.WaitPump()) << "without a dialog the pump only keeps the program answering";
    interaction.SetWaitDialog(&wait);
    interaction.WaitAddMessage(CString(u"Nesting started"));
    interaction.WaitReplaceLastMessage(CString(u"Nesting running"));
    interaction.WaitSetBarRange(2, 0, 10);
    interaction.WaitSetBarPosition(2, 4);
    interaction.WaitSetBarText(2, CString(u"Parts remaining: 4"));
    interaction.WaitShowBar(1, false);
    // One line is left, because the second message replaced the first instead of following it.
    EXPECT_EQ(Lines(wait.Window()), QStringList{"Nesting running"});
    EXPECT_EQ(wait.Bar(2)->GetPos(), 4);
    EXPECT_EQ(wait.Bar(2)->DisplayedText(), QStringLiteral("Parts remaining: 4"));
    EXPECT_TRUE(wait.Bar(1)->isHidden());
    EXPECT_TRUE(interaction.WaitPump());
    wait.OnCancel();
    EXPECT_FALSE(interaction.WaitPump()) << "the run stops once the user cancelled";
}

TEST_F(WaitDialogTest, ProgressWindowStepsOrDoesNothingWhenInactive)
{
    // An inactive window makes no bar, so callers can go through the same calls without asking
    // whether progress is shown.
    CProgressWnd idle(false);
    EXPECT_FALSE(idle.IsActive());
    idle.SetStatusText(QStringLiteral("Writing"), 0, 3, 1);
    idle.StepIt();
    EXPECT_EQ(idle.Bar(), nullptr);

    CProgressWnd progress(true);
    ASSERT_TRUE(progress.IsActive());
    EXPECT_EQ(progress.Title(), QStringLiteral("Title"));
    // The numbers are minimum, maximum and step, so one StepIt reaches 1 of 3, shown as 33%.
    progress.SetStatusText(QStringLiteral("Writing programs"), 0, 3, 1);
    EXPECT_EQ(progress.Title(), QStringLiteral("Writing programs"));
    progress.StepIt();
    EXPECT_EQ(progress.Bar()->GetPos(), 1);
    EXPECT_EQ(progress.Bar()->DisplayedText(), QStringLiteral("33%"));
    // A new range puts the position on its minimum, 10, and the next step of 5 gives 15.
    progress.SetProgress(10, 20, 5);
    EXPECT_EQ(progress.Bar()->GetPos(), 10);
    progress.StepIt();
    EXPECT_EQ(progress.Bar()->GetPos(), 15);
}
