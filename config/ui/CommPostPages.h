#pragma once

#include "config/ui/ConfigRowsPage.h"

namespace tarnex::config {
class CCommPost1Model;
class CCommPost2Model;
class CConfigEditorModel;
} // namespace tarnex::config

namespace tarnex::ui {

// "Common Posting Options - 1": the coordinate buttons keep G92 from serving both the parts and
// their subprograms, and the accuracy buttons follow the posted units.
class CCommPost1 : public CConfigRowsPage {
public:
    CCommPost1(config::CCommPost1Model& model, bool metric, QWidget* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;

private:
    config::CCommPost1Model& model_;
};

// "Common Posting Options - 2": comments, probe and edge detection, macro variables, sheet
// location, slat saver, and the buttons of the four posting dialogs.
class CCommPost2 : public CConfigRowsPage {
public:
    CCommPost2(config::CCommPost2Model& model, config::CConfigEditorModel& editor, bool metric,
               QWidget* parent = nullptr);

    void UpdateControls() override;
    // "Custom Code", also opened from Machine Config for the fiber machine; true on OK.
    bool OpenCustomCode(QWidget* owner);

private:
    config::CCommPost2Model& model_;
    config::CConfigEditorModel& editor_;
    bool metric_;
};

} // namespace tarnex::ui
