#pragma once

#include "platform/Interaction.h"

#include <deque>
#include <string>
#include <variant>
#include <vector>

namespace tarnex::uitest {

// An interaction whose answers a test queues in the order the questions will come: yes or no for
// AskYesNo, an index for Choose, a path for ChooseFile. A question with nothing queued gets its
// default and is counted as unanswered; an answer of the wrong kind fails the test. Every message,
// question and progress report is recorded.
class CScriptedInteraction : public IInteraction {
public:
    struct CMessage {
        CString Text;
        MessageKind Kind;
    };

    CScriptedInteraction& AnswerYesNo(bool yes);
    CScriptedInteraction& AnswerChoice(int index);
    CScriptedInteraction& AnswerFile(const CString& path);
    // From the next progress step or pump on, the work is told to stop.
    void RequestStop() { stop_ = true; }

    const std::vector<CMessage>& Messages() const { return messages_; }
    // The texts of the messages, as UTF-8, for comparisons.
    std::vector<std::string> MessageTexts() const;
    // The prompts of the questions asked, in order.
    const std::vector<CString>& Questions() const { return questions_; }
    int Unanswered() const { return unanswered_; }
    size_t PendingAnswers() const { return answers_.size(); }
    // Progress titles and notes, and the wait display's lines, in order.
    const std::vector<CString>& Progress() const { return progress_; }

    void ShowMessage(const CString& text, MessageKind kind) override;
    bool AskYesNo(const CString& question, bool defaultAnswer) override;
    int Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex) override;
    void BeginProgress(const CString& title, int total) override;
    bool StepProgress(int done, const CString& note) override;
    void EndProgress() override {}
    CString ChooseFile(const CString& title, const CString& folder, const CString& filter) override;
    void WaitAddMessage(const CString& text) override { progress_.push_back(text); }
    void WaitReplaceLastMessage(const CString& text) override { progress_.push_back(text); }
    bool WaitPump() override { return !stop_; }

private:
    using Answer = std::variant<bool, int, CString>;
    template <class T> T Next(const CString& prompt, const T& fallback);

    std::deque<Answer> answers_;
    std::vector<CMessage> messages_;
    std::vector<CString> questions_;
    std::vector<CString> progress_;
    int unanswered_ = 0;
    bool stop_ = false;
};

} // namespace tarnex::uitest
