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

// "Change Cutting Sequence" for the two positions of a repositioned sheet.
class CChangeTwoSeq : public CDialogBase {
public:
    using Model = partedit::CChangeTwoSeqModel;
    explicit CChangeTwoSeq(const Model& model, QWidget* parent = nullptr);
    Model& SeqModel() { return model_; }
    void DoDataExchange(CDataExchange& dx) override;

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

} // namespace tarnex::ui
