#pragma once

#include "config/ui/ConfigRowsPage.h"

namespace tarnex::config {
class CTimeStudyPageModel;
}

namespace tarnex::ui {

// A "Time Study Parameters" page: its rows in two columns, the head type that swaps the Z set
// shown, and "Restore Defaults" on the button and on the right-click menu.
class CTimeStudyPage : public CConfigRowsPage {
public:
    static constexpr int kIdRestoreMenu = 40002;

    CTimeStudyPage(int resourceId, config::CTimeStudyPageModel& model, bool metric, QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnRestoreDefaults();

    config::CTimeStudyPageModel& model_;
};

} // namespace tarnex::ui
