#pragma once

#include "partedit/dialogs/VerifyNumbersModel.h"
#include "platform/ui/DialogBase.h"

#include <vector>

namespace tarnex::ui {

class CGridList;

// "Verify Incrementing Part Numbers": every part-number counter of a nest, each row with an
// "Edit" button that opens its parameters. OK writes the counters into the parts (saving those
// edited) and ends with 1; a failed save is shown and ends it with Cancel, as Cancel does.
class CVerifyNumbers : public CDialogBase {
public:
    enum : int { kGrid = 1380, kEditColumn = 9 };

    explicit CVerifyNumbers(const std::vector<CPart*>& parts, QWidget* parent = nullptr);

    partedit::CVerifyNumbersModel& Model() { return model_; }
    CGridList& Grid() const { return *grid_; }
    // The "Edit" of a row (0 the first).
    void EditRow(size_t row);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillRow(size_t row);

    partedit::CVerifyNumbersModel model_;
    CGridList* grid_ = nullptr;
};

} // namespace tarnex::ui
