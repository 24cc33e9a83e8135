#pragma once

#include "platform/CString.h"

#include <vector>

class CNest;
class CNestLayout;

namespace tarnex::nestui {

// "Nest hasn't been created yet."
extern const char16_t* const kNestNotCreatedText;

// What the summary page shows of a nest's result: one row per part (wanted, nested and their
// difference, red when short) and one per layout, with the totals in the captions.
class CNestSummaryModel {
public:
    struct CPartRow {
        CString Name, Order, Required, Actual, Diff;
        bool Short = false; // the difference is below 0: drawn red
    };
    struct CSheetRow {
        CString Name, Copies, Utilization;
        const CNestLayout* Layout = nullptr;
    };

    // Builds the nest's run summary again when it holds a result.
    void Refresh(CNest& nest);

    bool HasResult() const { return valid_; }
    const CString& PartCaption() const { return partCaption_; }
    const CString& SheetCaption() const { return sheetCaption_; }
    const CString& SheetCaptionTooltip() const { return sheetTooltip_; }
    const std::vector<CPartRow>& Parts() const { return parts_; }
    const std::vector<CSheetRow>& Sheets() const { return sheets_; }

    // "True utilization: %.2f%%, Raw utilization: %.2f%%, Rectangular utilization: %.2f%%".
    static CString UtilizationText(double trueUtil, double raw, double rectangular);
    static CString LayoutTooltip(const CNestLayout& layout);

private:
    bool valid_ = false;
    CString partCaption_, sheetCaption_, sheetTooltip_;
    std::vector<CPartRow> parts_;
    std::vector<CSheetRow> sheets_;
};

} // namespace tarnex::nestui
