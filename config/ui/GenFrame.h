#pragma once

#include "platform/ui/SnapWnd.h"

#include <functional>

namespace tarnex {
class IInteraction;
}

namespace tarnex::ui {

// The frame of the configuration editor window. It keeps its maximize box; closing it asks
// first when its view holds unsaved changes.
class CGenFrm : public CSnapWnd {
public:
    explicit CGenFrm(QWidget* parent = nullptr);

    // Whether the view holds changes not yet saved; the view sets it.
    std::function<bool()> HasUnsavedChanges;
    // Where the question goes; the frame's own message box when none is set.
    void SetInteraction(IInteraction* interaction) { interaction_ = interaction; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    IInteraction* interaction_ = nullptr;
};

} // namespace tarnex::ui
