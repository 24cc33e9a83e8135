/*
 * Answers the program's questions without a user: each answer comes straight from the default the
 * caller passed, and the event goes through Log to the sink as a kind and a text. The only state
 * that changes an answer is the stop flag, which StepProgress reads.
 */
#include "platform/Interaction.h"

namespace tarnex {

void CHeadlessInteraction::Log(const char16_t* kind, const CString& text)
{
    // Without a sink the events are dropped, while the answers stay the same.
    if (sink_)
        sink_(CString(kind), text);
}

void CHeadlessInteraction::ShowMessage(const CString& text, MessageKind kind)
{
    const char16_t* prefix =
        kind == MessageKind::error ? u"Error: " : (kind == MessageKind::warning ? u"Warning: " : u"");
    Log(u"MessageBox", CString(prefix) + text);
}

bool CHeadlessInteraction::AskYesNo(const CString& question, bool defaultAnswer)
{
    Log(u"Question", question + CString(defaultAnswer ? u" -> Yes" : u" -> No"));
    return defaultAnswer;
}

CString CHeadlessInteraction::ChooseFile(const CString& title, const CString& folder, const CString& filter)
{
    Log(u"FileChoice", title + CString(u" [") + folder + CString(u"] ") + filter + CString(u" -> none"));
    return {};
}

int CHeadlessInteraction::Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex)
{
    // An index outside the options, such as the -1 that ChooseLibrary passes, is logged as a
    // cancel and returned as -1.
    CString answer = defaultIndex >= 0 && defaultIndex < static_cast<int>(options.size())
                         ? options[static_cast<size_t>(defaultIndex)]
                         : CString(u"(cancel)");
    Log(u"Choice", prompt + CString(u" -> ") + answer);
    return defaultIndex >= 0 && defaultIndex < static_cast<int>(options.size()) ? defaultIndex : -1;
}

void CHeadlessInteraction::BeginProgress(const CString& title, int total)
{
    Log(u"Progress", title + CString::Formatted(u" (%d steps)", total));
}

bool CHeadlessInteraction::StepProgress(int done, const CString& note)
{
    (void)done;
    (void)note;
    // The flag is not cleared here or in BeginProgress, so once set it also stops later runs.
    return !stop_;
}

void CHeadlessInteraction::EndProgress() {}

void CHeadlessInteraction::WaitAddMessage(const CString& text) { Log(u"Wait", text); }

// The sink gets a further event; the line it replaces is not taken back.
void CHeadlessInteraction::WaitReplaceLastMessage(const CString& text) { Log(u"WaitReplace", text); }

void CHeadlessInteraction::PlayNotice(const CString& file) { Log(u"Sound", file); }

} // namespace tarnex
