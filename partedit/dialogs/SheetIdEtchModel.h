#pragma once

#include "platform/CString.h"
#include "process/records/SlugCutParms.h"

namespace tarnex::partedit {

// The text etched on each sheet as its dialog edits it: a copy of the settings with the height
// and the reserved width in the display unit.
class CSheetIdEtchModel {
public:
    static constexpr int kDialogId = 1870;
    static constexpr int kIllegalCharacter = 373;

    CSheetIdEtchModel(const SheetEtchIdSettings& settings, bool metric);

    SheetEtchIdSettings& Values() { return values_; }
    bool Metric() const { return metric_; }
    int Decimals() const { return metric_ ? 2 : 3; }

    // kStatusSuccess, or 373 with its message naming the font's characters when the text holds one the
    // chosen stroke font has not.
    int CheckText(CString& message) const;

    // The settings with the lengths back in inches.
    SheetEtchIdSettings Result() const;

private:
    SheetEtchIdSettings values_;
    bool metric_;
};

} // namespace tarnex::partedit
