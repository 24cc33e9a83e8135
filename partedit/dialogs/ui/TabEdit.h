#pragma once

#include "partedit/dialogs/TabEditModel.h"
#include "platform/ui/DialogBase.h"

#include <functional>

class CConfigData;
class CLaserReg;
class QGroupBox;
class QLabel;

namespace tarnex::ui {

// "Add/Modify Part Tab": a tab's length with its lead-in and lead-out, or the micro weld that
// takes its place. OK (1) keeps the values for the caller in inches; "Delete" ends with its id.
class CTabEdit : public CDialogBase {
public:
    using Model = partedit::CTabEditModel;

    CTabEdit(const Model::CArgs& args, const CConfigData& config, CLaserReg& settings, bool inchDisplay,
             QWidget* parent = nullptr);

    Model& TabModel() { return model_; }
    // After OK: the lead values in inches.
    void GetTabData(CDefaultLead& lead) const { model_.GetTabData(lead); }

    // How "Browse..." picks a custom lead file: the name to start from, lead-in or lead-out;
    // true with the chosen name. The custom lead chooser unless a caller puts in its own.
    std::function<bool(CString& name, bool leadIn)> ChooseLead;

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    void Browse(bool leadIn);

    CLaserReg& settings_;
    Model model_;
    QGroupBox* leadIn_ = nullptr;
    QGroupBox* leadOut_ = nullptr;
    QGroupBox* weld_ = nullptr;
};

} // namespace tarnex::ui
