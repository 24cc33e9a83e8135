#pragma once

#include "platform/Interaction.h"

#include <string>
#include <vector>

namespace tarnex::test {

// Answers questions with a preset reply and keeps what it was asked and told.
class RecordingInteraction : public tarnex::IInteraction {
public:
    bool answer = true;
    std::vector<std::string> questions, messages;
    void ShowMessage(const CString& text, tarnex::MessageKind) override { messages.push_back(text.ToUtf8()); }
    bool AskYesNo(const CString& q, bool) override
    {
        questions.push_back(q.ToUtf8());
        return answer;
    }
    int Choose(const CString&, const std::vector<CString>&, int d) override { return d; }
    void BeginProgress(const CString&, int) override {}
    bool StepProgress(int, const CString&) override { return true; }
    void EndProgress() override {}
};

} // namespace tarnex::test
