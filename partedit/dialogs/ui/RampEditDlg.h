#pragma once

#include "partedit/dialogs/RampEditModel.h"
#include "platform/ui/DialogBase.h"

class QComboBox;
class QGridLayout;
class QLabel;

namespace tarnex::ui {

// "Edit Ramped Start/End": the segments of a ramped start or end, or of a ramp into or out of a
// corner, in the display unit. OK (1) writes the ramp back into the caller's record in inches;
// "Remove" ends with its id and leaves the record alone.
class CRampEditDlg : public CDialogBase {
public:
    using Model = partedit::CRampEditModel;

    CRampEditDlg(CRampSEData& ramp, int kind, bool showRemove, bool inchDisplay, int machineType,
                 QWidget* parent = nullptr);

    Model& RampModel() { return model_; }

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    CRampSEData& ramp_;
    Model model_;
    QLabel* lengthUnits_ = nullptr;
    QLabel* feedUnits_[5] = {};
    QLabel* rowLabels_[5] = {};
    QLabel* dash_ = nullptr;
    QGridLayout* grid_ = nullptr;
};

} // namespace tarnex::ui
