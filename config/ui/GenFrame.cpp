#include "config/ui/GenFrame.h"

#include "platform/SharedTextIds.h"
#include "platform/StringTable.h"
#include "platform/ui/WindowedInteraction.h"

#include <QCloseEvent>

namespace tarnex::ui {

CGenFrm::CGenFrm(QWidget* parent) : CSnapWnd(true, parent) {}

void CGenFrm::closeEvent(QCloseEvent* event)
{
    if (HasUnsavedChanges && HasUnsavedChanges()) {
        const CString question(StringTableText(kAskCancelUnsavedChanges));
        CWindowedInteraction windowed(this);
        IInteraction& ask = interaction_ ? *interaction_ : windowed;
        if (!ask.AskYesNo(question, false)) {
            event->ignore();
            return;
        }
    }
    CSnapWnd::closeEvent(event);
}

} // namespace tarnex::ui
