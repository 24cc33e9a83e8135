#pragma once

#include "cad/CadConvertPages.h"
#include "platform/ui/DialogBase.h"

namespace tarnex::cad::ui {

// One of the property dialogs of the "Advanced" page: it shows a copy of its values in the
// display unit; OK checks them and writes them into the part properties, Cancel writes nothing.
class CFeaturePropsDlg : public tarnex::ui::CDialogBase {
public:
    using Kind = CFeaturePropsModel::Kind;

    CFeaturePropsDlg(Kind kind, CDefaultPartProps& props, bool inchDisplay, bool fullFeature, int machineType,
                     QWidget* parent = nullptr);

    CFeaturePropsModel& Model() { return model_; }

    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    CFeaturePropsModel model_;
    bool metric_;
    int machineType_;
};

// The six dialogs by their names.
class CCRPropDlg : public CFeaturePropsDlg {
public:
    CCRPropDlg(CDefaultPartProps& props, bool inch, QWidget* parent = nullptr)
        : CFeaturePropsDlg(Kind::CornerRadius, props, inch, false, 0, parent)
    {}
};
class CESPropDlg : public CFeaturePropsDlg {
public:
    CESPropDlg(CDefaultPartProps& props, bool inch, QWidget* parent = nullptr)
        : CFeaturePropsDlg(Kind::ExactStop, props, inch, false, 0, parent)
    {}
};
class CCRampPropDlg : public CFeaturePropsDlg {
public:
    CCRampPropDlg(CDefaultPartProps& props, bool inch, int machineType, QWidget* parent = nullptr)
        : CFeaturePropsDlg(Kind::CornerRamp, props, inch, false, machineType, parent)
    {}
};
class CZHoldPropDlg : public CFeaturePropsDlg {
public:
    CZHoldPropDlg(CDefaultPartProps& props, bool inch, bool fullFeature, QWidget* parent = nullptr)
        : CFeaturePropsDlg(Kind::ZHold, props, inch, fullFeature, 0, parent)
    {}
};
class COptGasPropDlg : public CFeaturePropsDlg {
public:
    COptGasPropDlg(CDefaultPartProps& props, bool inch, QWidget* parent = nullptr)
        : CFeaturePropsDlg(Kind::OptGas, props, inch, false, 0, parent)
    {}
};
class CCornerLoopProps : public CFeaturePropsDlg {
public:
    CCornerLoopProps(CDefaultPartProps& props, bool inch, QWidget* parent = nullptr)
        : CFeaturePropsDlg(Kind::CornerLoop, props, inch, false, 0, parent)
    {}
};

} // namespace tarnex::cad::ui
