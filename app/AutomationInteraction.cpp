/*
 * Answers a road's messages and questions without a user by logging the text and returning the
 * refusing or empty answer, while progress steps keep events flowing and carry the stop request
 * back to the work.
 */
#include "app/AutomationInteraction.h"

#include "app/DailyLog.h"

namespace tarnex::app {

namespace {
const CString kMessageBox(u"MessageBox");
}

void CAutomationInteraction::ShowMessage(const CString& text, MessageKind kind)
{
    (void)kind;
    log_.WriteLog(kMessageBox, text);
}

bool CAutomationInteraction::AskYesNo(const CString& question, bool defaultAnswer)
{
    // A Yes/No box answers No whatever the caller would have offered.
    (void)defaultAnswer;
    log_.WriteLog(kMessageBox, question);
    return false;
}

int CAutomationInteraction::Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex)
{
    (void)options, (void)defaultIndex;
    log_.WriteLog(kMessageBox, prompt);
    return -1;
}

CString CAutomationInteraction::ChooseFile(const CString& title, const CString& folder, const CString& filter)
{
    (void)folder, (void)filter;
    log_.WriteLog(kMessageBox, title);
    return {};
}

void CAutomationInteraction::BeginProgress(const CString& title, int total) { (void)title, (void)total; }

bool CAutomationInteraction::StepProgress(int done, const CString& note)
{
    (void)done, (void)note;
    // The pump may itself lead to RequestStop, so stop_ is read again for the answer. Nothing in
    // this class clears stop_: once set, later steps also return false and no longer pump.
    if (pump_ && !stop_)
        pump_();
    return !stop_;
}

void CAutomationInteraction::EndProgress() {}

} // namespace tarnex::app
