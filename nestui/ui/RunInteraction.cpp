#include "nestui/ui/RunInteraction.h"

#include "platform/ui/WaitDialog.h"
#include "platform/ui/QtText.h"

namespace tarnex::nestui::ui {

void CRunInteraction::WaitAddMessage(const CString& text) { wait_.AddMessage(Q(text)); }
void CRunInteraction::WaitReplaceLastMessage(const CString& text) { wait_.ReplaceLastMessage(Q(text)); }
void CRunInteraction::WaitSetBarText(int bar, const CString& text) { wait_.SetBarText(bar, Q(text)); }
void CRunInteraction::WaitSetBarRange(int bar, int low, int high) { wait_.SetBarRange(bar, low, high); }
void CRunInteraction::WaitSetBarPosition(int bar, int position) { wait_.SetBarPos(bar, position); }
void CRunInteraction::WaitShowBar(int bar, bool shown) { wait_.ShowBar(bar, shown); }

bool CRunInteraction::WaitPump()
{
    // The wait window's Stop writes the run's stop flag itself; the pump reports a quit.
    return wait_.PumpMessages();
}

} // namespace tarnex::nestui::ui
