#pragma once

#include "config/ui/ConfigRowsPage.h"

namespace tarnex::config {
class CCfgPrefsModel;
}

namespace tarnex::ui {

// "Preferences": the sorter boxes keep and give back the program-structure options of Common
// Posting Options - 1.
class CCfgPrefs : public CConfigRowsPage {
public:
    CCfgPrefs(config::CCfgPrefsModel& model, bool metric, QWidget* parent = nullptr);
    void UpdateControls() override;

private:
    config::CCfgPrefsModel& model_;
};

} // namespace tarnex::ui
