#pragma once

#include "config/ui/ConfigRowsPage.h"

namespace tarnex::config {
class CCommPost1Model;
}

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

} // namespace tarnex::ui
