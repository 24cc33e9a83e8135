#pragma once

#include "partedit/dialogs/SheetIdEtchModel.h"
#include "platform/ui/DialogBase.h"

#include <vector>

namespace tarnex::ui {

// "Sheet ID Etch Parameters": the identification text etched on each sheet, its size, process,
// stroke font and place. The caller takes Result() (in inches) after OK.
class CSheetIDEtchParms : public CDialogBase {
public:
    enum : int {
        kText = 1010,
        kHeight = 1011,
        kWidth = 1012,
        kHeightUnits = 1795,
        kProcess = 1796,
        kFont = 1797,
        kWidthUnits = 1798,
        kEtchName = 1932,
        kLocation = 1933,
    };

    CSheetIDEtchParms(const SheetEtchIdSettings& settings, std::vector<CString> processNames, bool inch,
                      QWidget* parent = nullptr);

    SheetEtchIdSettings Result() const { return model_.Result(); }

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    partedit::CSheetIdEtchModel model_;
    std::vector<CString> processNames_;
};

} // namespace tarnex::ui
