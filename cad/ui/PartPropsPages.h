#pragma once

#include "cad/CadConvertPages.h"
#include "platform/ui/DialogBase.h"

class CConfigData;
class CLaserReg;
class QLabel;

namespace tarnex::cad::ui {

class CLayerGrid;

// What the three pages of default part properties need from around them.
struct CPartPropsContext {
    const CConfigData& Config;
    CLaserReg& Settings;
    bool InchDisplay = true;
};

// "General": grain, rotation, arc tolerance, the part switches and the layer map.
class CCadConvertSubDlg1 : public tarnex::ui::CPropertyPageBase {
public:
    CCadConvertSubDlg1(CDefaultPartProps& props, const CPartPropsContext& context,
                       const CTypedPtrList<CLayerItem>* drawingLayers, QWidget* parent = nullptr);

    CGeneralPageModel& Model() { return model_; }
    CLayerGrid* Grid() const { return grid_; }
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;

private:
    void Insert();
    void Delete();

    CGeneralPageModel model_;
    CPartPropsContext context_;
    CLayerGrid* grid_ = nullptr;
    QLabel* otherLayers_ = nullptr;
};

// "Advanced": the feature switches, each with its "Properties", and the start of cut.
class CCadConvertSubDlg2 : public tarnex::ui::CPropertyPageBase {
public:
    CCadConvertSubDlg2(CDefaultPartProps& props, const CPartPropsContext& context, QWidget* parent = nullptr);

    CAdvancedPageModel& Model() { return model_; }
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    // A "Properties" button: its dialog on the page's part properties.
    void OpenProperties(int button);

private:
    CAdvancedPageModel model_;
    CPartPropsContext context_;
};

// "Lead In/Out": the interior or the exterior lead, or one for both, with custom lead files.
class CCadConvertSubDlg3 : public tarnex::ui::CPropertyPageBase {
public:
    CCadConvertSubDlg3(CDefaultPartProps& props, const CPartPropsContext& context, QWidget* parent = nullptr);

    CLeadPageModel& Model() { return model_; }
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;

    // How "Browse..." picks a lead file: the name to start from, lead-in or lead-out; true with
    // the chosen name. The custom lead chooser unless a caller puts in its own.
    std::function<bool(CString& name, bool leadIn)> ChooseLead;

private:
    void WhichLeadChanged();
    void Browse(bool leadIn);

    CLeadPageModel model_;
    CPartPropsContext context_;
    int shownLead_ = 0;
};

} // namespace tarnex::cad::ui
