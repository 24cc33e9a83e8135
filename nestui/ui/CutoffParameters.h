#pragma once

#include "nestui/CutoffParametersModel.h"
#include "platform/ui/DialogBase.h"

namespace tarnex::nestui::ui {

// "Sheet Cutoff Cutting Parameters": the process, ramps, M codes and dwell of the sheet cutoff.
// OK takes and checks the values and writes them into the nest's parameters.
class CCutoffParameters : public tarnex::ui::CDialogBase {
public:
    CCutoffParameters(CNestParms& parms, const CLaserReg* settings, std::vector<CString> processNames, bool inchDisplay,
                      int machineType, QWidget* parent = nullptr);

    CCutoffParametersModel& Model() { return model_; }
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    CCutoffParametersModel model_;
    bool inch_;
    int machineType_;
};

} // namespace tarnex::nestui::ui
