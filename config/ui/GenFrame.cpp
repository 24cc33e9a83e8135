/*
 * Frame window that asks before it closes over unsaved changes.
 */
#include "config/ui/GenFrame.h"

#include "platform/SharedTextIds.h"
#include "platform/StringTable.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/WindowedInteraction.h"

#include <QCloseEvent>

namespace tarnex::ui {

// The configuration editor's template number is its help's too.
CGenFrm::CGenFrm(QWidget* parent) : CSnapWnd(true, parent) { SetHelpContext(*this, 110); }

// An unset HasUnsavedChanges counts as nothing to save. On a "no" the event is ignored and the
// base class never sees it, so the window stays open.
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
