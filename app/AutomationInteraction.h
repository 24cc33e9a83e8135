#pragma once

#include "platform/Interaction.h"

#include <functional>

namespace tarnex::app {

class CDailyLog;

// The interaction of the automation calls: no window and no waiting. Every message, question and
// choice is written to the daily log as "MessageBox" and answered as a user would who pressed
// the safe button: OK, Ignore, No, Cancel; a choice or a file is cancelled. A progress step pumps
// the events (so the bus is still served) and ends the work once a stop was asked for.
class CAutomationInteraction final : public IInteraction {
public:
    explicit CAutomationInteraction(CDailyLog& log) : log_(log) {}

    void ShowMessage(const CString& text, MessageKind kind) override;
    bool AskYesNo(const CString& question, bool defaultAnswer) override;
    int Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex) override;
    void BeginProgress(const CString& title, int total) override;
    bool StepProgress(int done, const CString& note) override;
    void EndProgress() override;
    CString ChooseFile(const CString& title, const CString& folder, const CString& filter) override;

    // What a progress step runs before it answers: the service pumps its events here.
    void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }
    // From a signal or the tray's Exit: the running call ends at its next progress step.
    void RequestStop() { stop_ = true; }
    bool StopRequested() const { return stop_; }

private:
    CDailyLog& log_;
    std::function<void()> pump_;
    bool stop_ = false;
};

} // namespace tarnex::app
