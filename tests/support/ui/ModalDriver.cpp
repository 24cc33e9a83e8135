/*
 * Answers modal windows from a repeating timer, which goes on firing inside the event loop of a
 * blocking exec() and so reaches a window while the test's own call is stuck in it. Tick holds the
 * active modal window against the front of the queue, marks it busy and posts the step; with an
 * empty queue it times windows left open instead. Both waits share one clock, restarted when what
 * is waited for changes.
 */
#include "tests/support/ui/ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <algorithm>

namespace tarnex::uitest {

namespace {

constexpr int kTickMs = 10;

} // namespace

std::string Describe(const QWidget* w)
{
    if (!w)
        return "none";
    return std::string(w->metaObject()->className()) + " '" + w->windowTitle().toStdString() + "'";
}

void CloseModal(QWidget* w)
{
    if (!w)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->done(QDialog::Rejected);
    else
        w->close();
}

CModalDriver::CModalDriver(int leftOpenMs) : leftOpenMs_(leftOpenMs)
{
    timer_.setInterval(kTickMs);
    // context_ is the receiver here and for the posted steps, so Qt drops both once the driver is
    // destroyed and no lambda runs on a dead object.
    QObject::connect(&timer_, &QTimer::timeout, &context_, [this] { Tick(); });
    waiting_.start();
    timer_.start();
}

CModalDriver::~CModalDriver()
{
    timer_.stop();
    for (const CExpectation& e : pending_)
        ADD_FAILURE() << "expected modal window never came: " << e.what;
}

void CModalDriver::Expect(Step step, std::string what, int timeoutMs)
{
    Add([](QWidget*) { return true; }, std::move(step), std::move(what), timeoutMs);
}

void CModalDriver::Add(std::function<bool(QWidget*)> accepts, Step step, std::string what, int timeoutMs)
{
    // Only the first expectation starts the clock. Later ones get their full time on reaching the
    // front, so two of 5000 ms can take about 10 s together.
    if (pending_.empty()) {
        waiting_.restart();
        waitingForLeftOpen_ = false;
    }
    pending_.push_back({std::move(accepts), std::move(step), std::move(what), timeoutMs});
}

bool CModalDriver::IsBusy(QWidget* w) const
{
    return std::any_of(busy_.begin(), busy_.end(), [w](const QPointer<QWidget>& b) { return b == w; });
}

QWidget* CModalDriver::FreeModal() const
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || IsBusy(modal))
        return nullptr;
    return modal;
}

void CModalDriver::Tick()
{
    busy_.erase(std::remove_if(busy_.begin(), busy_.end(), [](const QPointer<QWidget>& b) { return b.isNull(); }),
                busy_.end());
    QWidget* modal = FreeModal();
    if (pending_.empty()) {
        // Nothing expected: a window that stays open would block the test for good.
        if (!modal) {
            waitingForLeftOpen_ = false;
            return;
        }
        // The first tick that sees the window starts the clock, later ones compare it. A window
        // with a step at work is not free and does not get here.
        if (!waitingForLeftOpen_) {
            waitingForLeftOpen_ = true;
            waiting_.restart();
        } else if (waiting_.elapsed() > leftOpenMs_) {
            ADD_FAILURE() << "modal window left open with nothing expected of it: " << Describe(modal);
            CloseModal(modal);
            waitingForLeftOpen_ = false;
        }
        return;
    }
    CExpectation& front = pending_.front();
    if (modal && front.accepts(modal)) {
        // front refers into the deque, so the expectation is moved out before the pop destroys it.
        CExpectation e = std::move(front);
        pending_.pop_front();
        waiting_.restart();
        busy_.emplace_back(modal);
        met_.push_back(e.what);
        // Counted before posting, so AllMet() stays false between the emptied queue and the end of
        // the step.
        ++running_;
        // Posted, not run from this timer's slot: a step that opens a further modal window waits
        // in that window's event loop, and the timer must go on ticking there.
        QPointer<QWidget> target(modal);
        QMetaObject::invokeMethod(
            &context_,
            [this, e = std::move(e), target] {
                if (target)
                    e.step(target);
                else
                    ADD_FAILURE() << "modal window went before its step ran: " << e.what;
                // If the step deleted the window, target and its busy entry are both null by now
                // and still match.
                busy_.erase(std::remove(busy_.begin(), busy_.end(), target), busy_.end());
                --running_;
                waiting_.restart();
            },
            Qt::QueuedConnection);
        return;
    }
    if (waiting_.elapsed() <= front.timeoutMs)
        return;
    ADD_FAILURE() << "expected modal window did not come within " << front.timeoutMs << " ms: " << front.what
                  << " (active modal window: " << Describe(QApplication::activeModalWidget()) << ")";
    pending_.pop_front();
    waiting_.restart();
    // The window in the way would keep the test waiting.
    CloseModal(modal);
}

bool CModalDriver::WaitUntilMet(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!AllMet() && waited.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, kTickMs);
    // A timed-out expectation has left the queue as well, so true means nothing is outstanding,
    // not that every step ran.
    return AllMet();
}

} // namespace tarnex::uitest
