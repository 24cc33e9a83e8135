#pragma once

#include "nestui/NestLayoutPageModel.h"
#include "platform/ui/DialogBase.h"

namespace tarnex::nestui::ui {

// The third tab: how the parts are nested, as rows over the nest's parameters. A choice is stored
// at once; a typed value when its field is left and at every page exchange.
class CNestLayoutPage : public tarnex::ui::CPropertyPageBase {
public:
    CNestLayoutPage(CNestDocument& doc, bool inches, QWidget* parent = nullptr);

    CNestLayoutPageModel& Model() { return model_; }
    // The display units changed: the values are stored first, then shown in the new unit.
    void SetInches(bool inches);

    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;

private:
    CNestLayoutPageModel model_;
    bool inches_;
};

} // namespace tarnex::nestui::ui
