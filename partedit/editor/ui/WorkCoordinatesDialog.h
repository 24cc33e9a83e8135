#pragma once

#include "partedit/editor/GeneralPanes.h"
#include "platform/ui/DialogBase.h"

namespace tarnex::partedit {

// "Machine Coordinates": the picked point's machine X and Y in the display unit, editable unless
// the part has a precut edge.
class CWorkCoordinatesDialog : public ui::CDialogBase {
public:
    explicit CWorkCoordinatesDialog(CWorkCoordinates& values, QWidget* parent = nullptr);
    void DoDataExchange(ui::CDataExchange& dx) override;
    void UpdateControls() override;

private:
    // Bound to the values given.
    std::vector<tarnex::CFormRow> rows_;
};

} // namespace tarnex::partedit
