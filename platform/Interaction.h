#pragma once

#include "platform/CString.h"

#include <functional>
#include <vector>

// Every question, warning, choice and progress report of headless code goes through this
// interface. The windowed program answers it with dialogs; the command line, automation and the
// tests answer it from the defaults given with each call.
namespace tarnex {

enum class MessageKind { information, warning, error };
enum class Answer { yes, no, cancel };

class IInteraction {
public:
    virtual ~IInteraction() = default;

    virtual void ShowMessage(const CString& text, MessageKind kind) = 0;
    virtual bool AskYesNo(const CString& question, bool defaultAnswer) = 0;
    // Yes, No or Cancel ("Save changes to %s?"); an answerer without a Cancel answers as AskYesNo.
    virtual Answer AskYesNoCancel(const CString& question, Answer defaultAnswer)
    {
        return AskYesNo(question, defaultAnswer == Answer::yes) ? Answer::yes : Answer::no;
    }
    // Returns the index of the chosen option, or -1 when the user cancels.
    virtual int Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex) = 0;
    // Asks for the process library of a material the configuration has none for: the index of
    // the chosen library, or -1. A front end without a library chooser asks it as a plain choice.
    virtual int ChooseLibrary(const CString& prompt, const std::vector<CString>& libraries)
    {
        return Choose(prompt, libraries, -1);
    }

    virtual void BeginProgress(const CString& title, int total) = 0;
    // Returns false when the user asked to stop.
    virtual bool StepProgress(int done, const CString& note) = 0;
    virtual void EndProgress() = 0;
    // Asks for a file to open, starting in `folder`; `filter` lists the patterns ("*.prt"). The
    // chosen path, or an empty text when the user cancels or nobody can answer.
    virtual CString ChooseFile(const CString& title, const CString& folder, const CString& filter)
    {
        (void)title, (void)folder, (void)filter;
        return {};
    }

    // The wait display of a long run: a message list, three bars (1 to 3) and a pump that keeps
    // the program answering and tells whether the run may go on (false: the user stopped it).
    virtual void WaitAddMessage(const CString& text) { (void)text; }
    virtual void WaitReplaceLastMessage(const CString& text) { (void)text; }
    virtual void WaitSetBarText(int bar, const CString& text) { (void)bar, (void)text; }
    virtual void WaitSetBarRange(int bar, int low, int high) { (void)bar, (void)low, (void)high; }
    virtual void WaitSetBarPosition(int bar, int position) { (void)bar, (void)position; }
    virtual void WaitShowBar(int bar, bool shown) { (void)bar, (void)shown; }
    virtual bool WaitPump() { return true; }
    // A sound the program plays when a long job ends (`file` as configured).
    virtual void PlayNotice(const CString& file) { (void)file; }
};

// Answers every question with its default and writes each event as one line to the sink:
// the kind ("MessageBox", "Question", "Choice", "Progress", "FileChoice") and the text.
class CHeadlessInteraction : public IInteraction {
public:
    using Sink = std::function<void(const CString& kind, const CString& text)>;

    explicit CHeadlessInteraction(Sink sink = {}) : sink_(std::move(sink)) {}

    void ShowMessage(const CString& text, MessageKind kind) override;
    bool AskYesNo(const CString& question, bool defaultAnswer) override;
    int Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex) override;
    void BeginProgress(const CString& title, int total) override;
    bool StepProgress(int done, const CString& note) override;
    void EndProgress() override;
    // Logs the question as "FileChoice" and answers none.
    CString ChooseFile(const CString& title, const CString& folder, const CString& filter) override;

    // The wait display's message lines are written as "Wait" ("WaitReplace" for a replaced last
    // line), notices as "Sound"; the pump answers whether a stop was asked for.
    void WaitAddMessage(const CString& text) override;
    void WaitReplaceLastMessage(const CString& text) override;
    bool WaitPump() override { return !stop_; }
    void PlayNotice(const CString& file) override;

    // A stop asked for from outside (a signal, an automation call) ends the next progress step.
    void RequestStop() { stop_ = true; }

private:
    void Log(const char16_t* kind, const CString& text);

    Sink sink_;
    bool stop_ = false;
};

} // namespace tarnex
