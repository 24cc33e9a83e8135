#pragma once

#include "partedit/dialogs/PartNumberModel.h"
#include "platform/ui/DialogBase.h"

namespace tarnex::ui {

// "Incrementing Part Number Parameters": the counter of an etched part number, with a live
// sample of the next ten numbers. The caller takes Result() after OK.
class CPartNumParams : public CDialogBase {
public:
    enum : int {
        kDigits = 1877,
        kStart = 1873,
        kCurrent = 1879,
        kEnd = 1876,
        kIncrement = 1499,
        kRepeats = 1875,
        kCurrentRepeat = 1878,
        kSample = 1019,
    };

    explicit CPartNumParams(const CTextEtchData& etch, QWidget* parent = nullptr);

    CTextEtchData Result() const { return model_.Result(); }
    // The sample as the edits hold it now; empty while one of them holds no number.
    void UpdateSample();

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;

private:
    partedit::CPartNumberModel model_;
};

// Edits the counter of an etched text in the dialog: true, with the record changed, after OK.
bool EditPartNumberParameters(CTextEtchData& etch, QWidget* parent);

} // namespace tarnex::ui
