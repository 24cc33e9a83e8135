/*
 * Plays the user's part for code under test: answers queued by a test are handed out first in,
 * first out, through Next, which all three kinds of question share. Messages and progress are
 * recorded without using up an answer.
 */
#include "tests/support/ui/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace tarnex::uitest {

CScriptedInteraction& CScriptedInteraction::AnswerYesNo(bool yes)
{
    answers_.emplace_back(yes);
    return *this;
}

CScriptedInteraction& CScriptedInteraction::AnswerChoice(int index)
{
    answers_.emplace_back(index);
    return *this;
}

CScriptedInteraction& CScriptedInteraction::AnswerFile(const CString& path)
{
    answers_.emplace_back(path);
    return *this;
}

std::vector<std::string> CScriptedInteraction::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const CMessage& m : messages_)
        texts.push_back(m.Text.ToUtf8());
    return texts;
}

template <class T> T CScriptedInteraction::Next(const CString& prompt, const T& fallback)
{
    // Recorded before the queue is looked at, so unanswered questions are listed too.
    questions_.push_back(prompt);
    if (answers_.empty()) {
        ++unanswered_;
        return fallback;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    // The answer has already left the queue, so one of the wrong kind is used up and the next
    // question gets the one after it.
    if (const T* value = std::get_if<T>(&answer))
        return *value;
    ADD_FAILURE() << "the queued answer is of another kind than the question: " << prompt.ToUtf8();
    return fallback;
}

void CScriptedInteraction::ShowMessage(const CString& text, MessageKind kind) { messages_.push_back({text, kind}); }

bool CScriptedInteraction::AskYesNo(const CString& question, bool defaultAnswer)
{
    return Next<bool>(question, defaultAnswer);
}

int CScriptedInteraction::Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex)
{
    const int index = Next<int>(prompt, defaultIndex);
    // With 3 options, -1 to 2 pass. The default is checked as well, and a bad index is still
    // returned after the failure.
    if (index < -1 || index >= int(options.size()))
        ADD_FAILURE() << "the queued choice " << index << " is not among the " << options.size()
                      << " options of: " << prompt.ToUtf8();
    return index;
}

void CScriptedInteraction::BeginProgress(const CString& title, int) { progress_.push_back(title); }

bool CScriptedInteraction::StepProgress(int, const CString& note)
{
    if (!note.IsEmpty())
        progress_.push_back(note);
    return !stop_;
}

CString CScriptedInteraction::ChooseFile(const CString& title, const CString&, const CString&)
{
    // With nothing queued, the caller gets an empty path.
    return Next<CString>(title, CString());
}

} // namespace tarnex::uitest
