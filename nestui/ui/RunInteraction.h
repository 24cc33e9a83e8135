#pragma once

#include "platform/Interaction.h"

namespace tarnex::ui {
class CWaitDialog;
}

namespace tarnex::nestui::ui {

// What a nest run reports goes to its wait window; its questions and messages to the window's
// own interaction. The pump keeps the program answering and tells of a Stop.
class CRunInteraction : public IInteraction {
public:
    CRunInteraction(IInteraction& messages, tarnex::ui::CWaitDialog& wait) : messages_(messages), wait_(wait) {}

    void ShowMessage(const CString& text, MessageKind kind) override { messages_.ShowMessage(text, kind); }
    bool AskYesNo(const CString& question, bool defaultAnswer) override
    {
        return messages_.AskYesNo(question, defaultAnswer);
    }
    int Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex) override
    {
        return messages_.Choose(prompt, options, defaultIndex);
    }
    void BeginProgress(const CString& title, int total) override { messages_.BeginProgress(title, total); }
    bool StepProgress(int done, const CString& note) override { return messages_.StepProgress(done, note); }
    void EndProgress() override { messages_.EndProgress(); }

    void WaitAddMessage(const CString& text) override;
    void WaitReplaceLastMessage(const CString& text) override;
    void WaitSetBarText(int bar, const CString& text) override;
    void WaitSetBarRange(int bar, int low, int high) override;
    void WaitSetBarPosition(int bar, int position) override;
    void WaitShowBar(int bar, bool shown) override;
    // False once the window's Stop was pressed or the program is quitting.
    bool WaitPump() override;

private:
    IInteraction& messages_;
    tarnex::ui::CWaitDialog& wait_;
};

} // namespace tarnex::nestui::ui
