#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QElapsedTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarnex::uitest {

// Answers the modal windows a test's call opens, in the order they are expected. Every 10 ms the
// driver looks at QApplication::activeModalWidget(); when it is shown and suits the first pending
// expectation, that expectation's step runs on it (from the event loop, so a step that opens a
// further modal window is answered by the next expectation while it waits). An expectation that
// no suitable window meets within its time fails the test naming it and closes the window in the
// way, so the test never hangs; so does a modal window left open with nothing expected, and an
// expectation still pending when the driver goes.
class CModalDriver {
public:
    using Step = std::function<void(QWidget* modal)>;

    // `leftOpenMs`: how long a modal window may stay open with nothing expected of it.
    explicit CModalDriver(int leftOpenMs = 5000);
    ~CModalDriver();
    CModalDriver(const CModalDriver&) = delete;
    CModalDriver& operator=(const CModalDriver&) = delete;

    // Runs `step` on the next modal window, whatever its kind.
    void Expect(Step step, std::string what, int timeoutMs = 5000);
    // Runs `step` on the next modal window of the class W (or one derived from it); others wait
    // their turn or time out. By dynamic_cast, so that a test's own dialog class needs no moc.
    template <class W> void Expect(std::function<void(W*)> step, std::string what, int timeoutMs = 5000)
    {
        Add([](QWidget* w) { return dynamic_cast<W*>(w) != nullptr; },
            [step = std::move(step)](QWidget* w) { step(dynamic_cast<W*>(w)); }, std::move(what), timeoutMs);
    }

    // Every expectation has been met (its step ran to its end).
    bool AllMet() const { return pending_.empty() && running_ == 0; }
    // Runs the event loop until every expectation is met or has failed, at most `timeoutMs`.
    bool WaitUntilMet(int timeoutMs = 5000);
    // The descriptions of the expectations whose steps have started, in the order they started.
    const std::vector<std::string>& Met() const { return met_; }

private:
    struct CExpectation {
        std::function<bool(QWidget*)> accepts;
        Step step;
        std::string what;
        int timeoutMs;
    };

    void Add(std::function<bool(QWidget*)> accepts, Step step, std::string what, int timeoutMs);
    void Tick();
    // The active modal window that no step is running on, if any.
    QWidget* FreeModal() const;
    bool IsBusy(QWidget* w) const;

    QObject context_;
    QTimer timer_;
    std::deque<CExpectation> pending_;
    std::vector<QPointer<QWidget>> busy_;
    std::vector<std::string> met_;
    int running_ = 0;
    // Since when the first pending expectation waits, or since when a window is open unexpected.
    QElapsedTimer waiting_;
    bool waitingForLeftOpen_ = false;
    int leftOpenMs_;
};

// A short account of a widget for failure messages: its class and window title.
std::string Describe(const QWidget* w);
// Ends a modal window as its Cancel or Escape would, or closes it.
void CloseModal(QWidget* w);

} // namespace tarnex::uitest
