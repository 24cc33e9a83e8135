#pragma once

#include "partedit/dialogs/PvcEtchModel.h"
#include "platform/ui/DialogBase.h"

#include <vector>

namespace tarnex::ui {

// " PVC Etch Parameters": how parts under PVC film are etched. It works on a copy: the caller's
// values change only by taking Result() after OK.
class CPVCEtchParms : public CDialogBase {
public:
    enum : int {
        kEntirePart = 3239,
        kVentHole = 3240,
        kDiameter = 3241,
        kProcess = 3242,
        kUnits = 3243,
        kRaiseHead = 3060,
    };

    CPVCEtchParms(const partedit::CPvcEtchValues& values, std::vector<CString> processNames, bool inch,
                  QWidget* parent = nullptr);

    partedit::CPvcEtchValues Result() const { return model_.Result(); }

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    bool OnInitDialog() override;

private:
    partedit::CPvcEtchModel model_;
    std::vector<CString> processNames_;
};

} // namespace tarnex::ui
