/*
 * Runs a named list of user interface steps inside the program's live event loop, and ends the
 * process with 0 when all have passed or 1 at the first failure. RunNamedRoad picks the road by
 * TARNEX_UI_ROAD and starts a CRoadRun, whose timer waits for a step to be ready, acts, takes a
 * picture if asked and moves on. Helper failures reach it through a shared list, which is emptied
 * before a step acts and read right after.
 */
#include "tests/app/ui/roads/RoadRunner.h"

#include "app/ui/MainFrame.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tarnex::roads {

namespace {

// What the window test helpers report (they speak through Google Test's failures) while a step
// runs.
std::vector<std::string>& HelperFailures()
{
    static std::vector<std::string> failures;
    return failures;
}

class CFailureListener : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed())
            HelperFailures().push_back(result.message());
    }
};

QString ScreenshotFolder()
{
    const char* folder = std::getenv("TARNEX_SCREENSHOTS");
    return QString::fromLocal8Bit(folder && *folder ? folder : ".");
}

// Walks the road's steps from a timer, so that between steps the event loop the road was started
// in (the main window's, or a message box's that a start file raised) goes on.
class CRoadRun : public QObject {
public:
    CRoadRun(const CRoad& road, app::CMainFrame& frame)
        : QObject(&frame), road_(road), frame_(frame), steps_(road.steps(frame))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start(50);
        waiting_.start();
    }

private:
    void Tick()
    {
        // The picture waits 600 ms after the act, so that the windows can paint what the step
        // changed.
        if (shooting_) {
            if (waiting_.elapsed() < 600)
                return;
            shooting_ = false;
            const std::string why = Shoot(road_.area, steps_[index_].name);
            if (!why.empty())
                return Fail(why);
            Next();
            return;
        }
        // Has to come before the indexing below, as the index is one past the end after the last
        // step.
        if (index_ == steps_.size())
            return Finish();
        const CStep& step = steps_[index_];
        // Nothing runs before the window is on the screen.
        const bool shown = frame_.windowHandle() && frame_.windowHandle()->isExposed();
        if (!shown || (step.ready && !step.ready())) {
            // The time counts from when this step became the current one, and a hidden main window
            // uses up the same limit.
            if (waiting_.elapsed() > step.waitMs)
                Fail(shown ? "what the step waits for did not come" : "the main window never showed");
            return;
        }
        // The act may run an event loop of its own, such as a modal window's. A live timer would
        // call Tick from there and start the same step again.
        timer_.stop();
        HelperFailures().clear();
        std::string why = step.act ? step.act() : std::string();
        // The act's own reason comes first and the helpers' follow, as in "no button; timed out".
        for (const std::string& failure : HelperFailures())
            why += (why.empty() ? "" : "; ") + failure;
        if (!why.empty())
            return Fail(why);
        timer_.start(50);
        waiting_.restart();
        if (step.shoot)
            shooting_ = true;
        else
            Next();
    }

    void Next()
    {
        ++index_;
        waiting_.restart();
    }

    void Finish()
    {
        timer_.stop();
        std::printf("road %s: %zu steps passed\n", road_.name.c_str(), steps_.size());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    void Fail(const std::string& why)
    {
        timer_.stop();
        const std::string step = index_ < steps_.size() ? steps_[index_].name : std::string("end");
        std::fprintf(stderr, "road %s: step \"%s\" failed: %s\n", road_.name.c_str(), step.c_str(), why.c_str());
        std::fflush(stderr);
        Shoot(road_.area, step + "-failed");
        // Every event loop ends, a modal window's among them.
        QCoreApplication::exit(1);
    }

    // Kept by reference, so the road has to outlive the run.
    const CRoad& road_;
    app::CMainFrame& frame_;
    std::vector<CStep> steps_;
    size_t index_ = 0;
    bool shooting_ = false;
    QTimer timer_;
    QElapsedTimer waiting_;
};

} // namespace

// Takes the whole screen, not one window, so open dialogs are in the picture. An empty result
// means success; otherwise it is the reason.
std::string Shoot(const std::string& area, const std::string& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return "no screen to take a picture of";
    const QPixmap picture = screen->grabWindow(0);
    if (picture.isNull())
        return "the screen could not be read";
    const QString folder = ScreenshotFolder() + QLatin1Char('/') + QString::fromStdString(area);
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png");
    if (!picture.save(file, "PNG"))
        return "the picture could not be saved as " + file.toStdString();
    return {};
}

void RunNamedRoad(app::CMainFrame& frame)
{
    // A second listener would record each failure twice, so it is added on the first call only.
    static bool listening = false;
    if (!listening) {
        // Google Test owns the listener.
        ::testing::UnitTest::GetInstance()->listeners().Append(new CFailureListener);
        listening = true;
    }
    const char* name = std::getenv("TARNEX_UI_ROAD");
    const std::string wanted = name ? name : "";
    for (const CRoad& road : Roads())
        if (road.name == wanted) {
            new CRoadRun(road, frame); // the window's child, gone with it
            return;
        }
    std::string known;
    for (const CRoad& road : Roads())
        known += (known.empty() ? "" : ", ") + road.name;
    std::fprintf(stderr, "no road named \"%s\"; the roads are: %s\n", wanted.c_str(), known.c_str());
    QCoreApplication::exit(1);
}

QString ShotFolder()
{
    const char* folder = std::getenv("TARNEX_SCREENSHOTS");
    return QString::fromLocal8Bit(folder && *folder ? folder : ".");
}

QString Rgb(uint32_t colour)
{
    // Red is the lowest byte: 0x00C08040 gives rgb(64,128,192). The shifts bind before the masks.
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour & 0xFF).arg(colour >> 8 & 0xFF).arg(colour >> 16 & 0xFF);
}

void Settle(int ms)
{
    // The condition is never true, so the wait lasts the full time.
    uitest::WaitFor([] { return false; }, ms);
}

} // namespace tarnex::roads
