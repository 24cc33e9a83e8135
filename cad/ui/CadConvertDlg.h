#pragma once

#include "cad/CadConvertModel.h"
#include "cad/ui/PartPropsPages.h"
#include "platform/ui/DialogBase.h"

#include <functional>

namespace tarnex::cad::ui {

// "Cad File Convert" (or "Cad Batch Convert"): what a drawing becomes, where it goes, its units
// and clean-up, its text, and on three pages the default part properties of the chosen material
// and process. "Convert" (1) ends after every value passed and the values were stored.
class CCadConvertDlg : public tarnex::ui::CDialogBase {
public:
    using Model = CCadConvertModel;

    CCadConvertDlg(CConfigData& config, CLaserReg& settings, const CString& drawingPath, bool batch, int drawingUnits,
                   const CTypedPtrList<CLayerItem>* layers, bool hasText, bool inchDisplay, IInteraction& interaction,
                   QWidget* parent = nullptr);

    Model& ConvertModel() { return model_; }
    const CadConvertSettings& Settings() const { return model_.Settings; }
    const CString& OutputName() const { return model_.OutputName; }
    tarnex::ui::CPropertyPageHost* Pages() const { return pages_; }
    CCadConvertSubDlg1* General() const { return general_; }
    CCadConvertSubDlg2* Advanced() const { return advanced_; }
    CCadConvertSubDlg3* Leads() const { return leads_; }

    // How "Browse..." asks: the folder or the file to save; empty for Cancel. A folder browser or
    // the save dialog unless a caller puts in its own.
    std::function<CString(const Model::CBrowse&)> ChooseOutput;

    bool OnInitDialog() override;
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    void ReloadPages();

    CConfigData& config_;
    CLaserReg& settings_;
    Model model_;
    CPartPropsContext context_;
    tarnex::ui::CPropertyPageHost* pages_ = nullptr;
    CCadConvertSubDlg1* general_ = nullptr;
    CCadConvertSubDlg2* advanced_ = nullptr;
    CCadConvertSubDlg3* leads_ = nullptr;
};

} // namespace tarnex::cad::ui
