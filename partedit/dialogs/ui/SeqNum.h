#pragma once

#include "partedit/dialogs/SequenceNumberModel.h"
#include "platform/ui/DialogBase.h"

namespace tarnex::ui {

// "Change Cutting Sequence": the number in its range, with the direction and compensation of an
// open path or the side of a closed one. The caller reads the model back after OK.
class CSeqNum : public CDialogBase {
public:
    using Model = partedit::CSeqNumModel;
    explicit CSeqNum(const Model& model, QWidget* parent = nullptr);
    Model& SeqModel() { return model_; }
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;

private:
    Model model_;
};

// "Skip Features": the count, 1 to 6.
class CSkipFeature : public CDialogBase {
public:
    using Model = partedit::CSkipFeatureModel;
    explicit CSkipFeature(QWidget* parent = nullptr);
    int Count() const { return model_.Count(); }
    void DoDataExchange(CDataExchange& dx) override;

private:
    Model model_;
};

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

} // namespace tarnex::ui
