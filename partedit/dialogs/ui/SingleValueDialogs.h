#pragma once

#include "partedit/dialogs/SingleValueModels.h"
#include "platform/ui/DialogBase.h"

namespace tarnex::ui {

// "Arc Tolerance": OK gives the tolerance in inches, "Default" ends with 3 without a check.
class CTolEdit : public CDialogBase {
public:
    using Model = partedit::CTolEditModel;
    CTolEdit(double tolerance, double minimum, bool inchDisplay, QWidget* parent = nullptr);
    double Tolerance() const { return model_.Tolerance; }
    void DoDataExchange(CDataExchange& dx) override;
    void OnCommand(int id) override;

private:
    Model model_;
};

// "Feature Offset": OK gives the offset in inches; "Delete" ends with its id.
class COffsetDim : public CDialogBase {
public:
    using Model = partedit::COffsetDimModel;
    COffsetDim(double offset, bool inchDisplay, QWidget* parent = nullptr);
    double Offset() const { return model_.Offset; }
    void DoDataExchange(CDataExchange& dx) override;
    void OnCommand(int id) override;

private:
    Model model_;
};

// "Edit Dwell Value": OK gives the seconds; "Remove" ends with OK and no dwell.
class CEditDwellDlg : public CDialogBase {
public:
    using Model = partedit::CEditDwellModel;
    explicit CEditDwellDlg(double seconds, QWidget* parent = nullptr);
    double Seconds() const { return model_.Seconds; }
    bool Removed() const { return removed_; }
    void DoDataExchange(CDataExchange& dx) override;
    void OnCommand(int id) override;

private:
    Model model_;
    bool removed_ = false;
};

} // namespace tarnex::ui
