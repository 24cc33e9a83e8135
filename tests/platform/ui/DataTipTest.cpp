#include "platform/ui/DataTip.h"

#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>

#include <functional>

namespace {

using tarnex::ui::TFXDataTip;

// A view that remembers the keys and clicks it gets.
class RecordingView : public QWidget {
public:
    QList<int> keys;
    QList<std::pair<QEvent::Type, QPoint>> clicks;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
    void mousePressEvent(QMouseEvent* event) override { clicks.append({event->type(), event->position().toPoint()}); }
};

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// One shown view with a tip on it, the view's top left at `at` on the screen.
struct TipFixture {
    RecordingView view;
    TFXDataTip tip;

    explicit TipFixture(QPoint at = {100, 100})
    {
        view.setGeometry(QRect(at, QSize(200, 100)));
        view.show();
        tip.Create(&view);
        tip.SetEnabled(true);
    }
    // The mouse comes to rest over the view at `point`, then the tip is shown at once.
    void HoverAndShow(QPoint point, const QStringList& lines)
    {
        QCursor::setPos(view.mapToGlobal(point));
        tip.TrackMouse(point);
        for (const QString& line : lines)
            tip.AddLine(line);
        tip.ShowTip();
    }
};

// The tip shows after the wait only when the cursor stayed within 2 pixels of where it rested.
TEST(TFXDataTip, ShowsAfterTheWaitOnlyWhenTheCursorStayed)
{
    tarnex::ui::test::EnsureApplication();
    const struct {
        QPoint drift;
        bool shown;
    } cases[] = {{{0, 0}, true}, {{2, -2}, true}, {{3, 0}, false}, {{0, -3}, false}};
    for (const auto& c : cases) {
        TipFixture f;
        f.tip.AddLine(QStringLiteral("X 1.000"));
        const QPoint point(50, 40);
        QCursor::setPos(f.view.mapToGlobal(point));
        f.tip.TrackMouse(point);
        QCursor::setPos(f.view.mapToGlobal(point) + c.drift);
        WaitFor([] { return false; }, TFXDataTip::kShowDelayMs + 150);
        EXPECT_EQ(f.tip.IsShown(), c.shown) << c.drift.x() << "," << c.drift.y();
        EXPECT_EQ(f.tip.isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(f.tip.Anchor(), f.view.mapToGlobal(point));
        }
    }
}

TEST(TFXDataTip, ShowsNothingWhenOffOutsideTheViewUncreatedOrWithoutLines)
{
    tarnex::ui::test::EnsureApplication();
    {
        TipFixture f;
        f.tip.SetEnabled(false);
        f.tip.AddLine(QStringLiteral("a"));
        QCursor::setPos(f.view.mapToGlobal(QPoint(50, 40)));
        f.tip.TrackMouse(QPoint(50, 40));
        f.tip.SetEnabled(true);
        f.tip.TrackMouse(QPoint(250, 40)); // right of the view
        WaitFor([] { return false; }, TFXDataTip::kShowDelayMs + 150);
        EXPECT_FALSE(f.tip.IsShown());
    }
    {
        TipFixture f;
        f.HoverAndShow(QPoint(50, 40), {});
        EXPECT_FALSE(f.tip.IsShown());
        EXPECT_FALSE(f.tip.isVisible());
    }
    TFXDataTip loose;
    loose.AddLine(QStringLiteral("a"));
    loose.ShowTip();
    EXPECT_FALSE(loose.IsCreated());
    EXPECT_EQ(TFXDataTip::Current(), nullptr);
}

// The lines with their margins at the anchor; near the right edge of the screen the tip opens to
// the left of the cursor instead.
TEST(TFXDataTip, SitsAtTheCursorOrLeftOfItNearTheScreenEdge)
{
    tarnex::ui::test::EnsureApplication();
    const QStringList lines = {QStringLiteral("Part 7"), QStringLiteral("X 12.500  Y 3.250")};
    const QFontMetrics metrics(QApplication::font());
    const int width = std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1])) + 8;
    const int height = 2 * metrics.height() + 4;

    TipFixture middle;
    middle.HoverAndShow(QPoint(50, 40), lines);
    ASSERT_TRUE(middle.tip.IsShown());
    EXPECT_EQ(middle.tip.geometry(), QRect(middle.tip.Anchor() - QPoint(4, 2), QSize(width, height)));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TipFixture edge(QPoint(screen.right() - 199, 100));
    edge.HoverAndShow(QPoint(190, 40), lines);
    ASSERT_TRUE(edge.tip.IsShown());
    EXPECT_FALSE(middle.tip.IsShown()) << "one tip at a time";
    EXPECT_FALSE(middle.tip.isVisible());
    EXPECT_EQ(edge.tip.geometry(), QRect(edge.tip.Anchor() - QPoint(4 + width, 2), QSize(width, height)));
    EXPECT_LE(edge.tip.geometry().right(), screen.right());
}

// A key hides the tip and still reaches the view; a move of more than 2 pixels hides it too.
TEST(TFXDataTip, GoesOnAKeyOrAMoveAndTheKeyStillArrives)
{
    tarnex::ui::test::EnsureApplication();
    TipFixture f;
    f.HoverAndShow(QPoint(50, 40), {QStringLiteral("a")});
    ASSERT_TRUE(f.tip.IsShown());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&f.view, &key);
    EXPECT_FALSE(f.tip.IsShown());
    EXPECT_FALSE(f.tip.isVisible());
    EXPECT_EQ(f.view.keys, QList<int>{Qt::Key_Delete});
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    const QPoint rest = f.view.mapToGlobal(QPoint(50, 40));
    for (const auto& [move, stays] : {std::pair{QPoint(2, 2), true}, std::pair{QPoint(0, 3), false}}) {
        f.HoverAndShow(QPoint(50, 40), {});
        ASSERT_TRUE(f.tip.IsShown());
        const QPoint to = rest + move;
        QMouseEvent moved(QEvent::MouseMove, f.tip.mapFromGlobal(QPointF(to)), QPointF(to), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&f.tip, &moved);
        EXPECT_EQ(f.tip.IsShown(), stays) << move.x() << "," << move.y();
        f.tip.HideTip();
    }
}

// A click on the tip goes to the view where the view has that point; the tip waits one
// double-click time and a little more for a second click, then goes.
TEST(TFXDataTip, PassesClicksToTheViewThenGoes)
{
    tarnex::ui::test::EnsureApplication();
    TipFixture f;
    f.HoverAndShow(QPoint(50, 40), {QStringLiteral("a")});
    ASSERT_TRUE(f.tip.IsShown());
    const QPoint onTip(3, 3);
    const QPointF global = f.tip.mapToGlobal(QPointF(onTip));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(onTip), global, Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&f.tip, &press);
    QCoreApplication::processEvents();
    ASSERT_EQ(f.view.clicks.size(), 1);
    EXPECT_EQ(f.view.clicks[0].second, f.view.mapFromGlobal(global).toPoint());
    EXPECT_EQ(f.view.clicks[0].second, QPoint(50, 40) + onTip - QPoint(4, 2));
    EXPECT_TRUE(f.tip.IsShown());
    const int linger = QGuiApplication::styleHints()->mouseDoubleClickInterval() + TFXDataTip::kHideAfterClickMs;
    EXPECT_TRUE(WaitFor([&] { return !f.tip.IsShown(); }, linger + 500));
}

} // namespace
