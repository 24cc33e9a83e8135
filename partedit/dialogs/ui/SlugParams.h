#pragma once

#include "partedit/dialogs/SlugParamsModel.h"
#include "platform/ui/DialogBase.h"

class CLaserReg;

namespace tarnex::ui {

// "Slug Cutting Parameters": how the slugs of a nest are cut up. OK checks the lengths and
// writes the values back into the caller's record; "Settings..." edits a ramp of the working copy.
class CSlugParams : public CDialogBase {
public:
    using Model = partedit::CSlugParamsModel;
    CSlugParams(CSlugCutParms& parms, std::vector<CString> processNames, CLaserReg& settings, bool inchDisplay,
                int machineType, QWidget* parent = nullptr);
    Model& SlugModel() { return model_; }
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    CSlugCutParms& parms_;
    CLaserReg& settings_;
    Model model_;
    bool inch_;
    int machineType_;
};

} // namespace tarnex::ui
