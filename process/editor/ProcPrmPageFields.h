#pragma once

#include "platform/CString.h"
#include "process/editor/ProcPrmPage.h"

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace tarnex::process {

class CProcPrmSheetModel;

// Controls of the library pages that the window treats apart from the plain rows.
inline constexpr int kPageIdNotes = 8037, kPageIdPierceMode = 8160, kPageIdFeedrate = 8004;
inline constexpr int kPageIdLens = 8155, kPageIdNozzle = 8157;
inline constexpr int kPageIdDpcCheck = 8008, kPageIdDagCheck = 8016, kPageIdOptionCheck = 8092;

// One control of a library page and the page model's member it shows. The members hold display
// units already, so the control shows them as they are.
struct CPageField {
    int Id = 0;
    CString Label;
    std::variant<float*, uint32_t*, int*, bool*, CString*> Member;
    int Decimals = 0;
    // The unit text after the control, as the page's units give it.
    std::function<CString()> Unit = {};
    std::function<bool()> Shown = {};
    // Items of a combo whose index is the member.
    std::vector<CString> Choices = {};
    bool ReadOnly = false;
    // A label that follows the page's values (the pierce mode names the dwell and pulse rows).
    std::function<CString()> LabelOf = {};

    bool IsShown() const { return !Shown || Shown(); }
    CString ShownLabel() const { return LabelOf ? LabelOf() : Label; }
};

// Values a page shows that no member holds: derived from the sheet when the page is filled.
struct CPageShownValues {
    // The ramp's time, which the pierce page shows as its dwell in ramped power.
    float RampedDwell = 0;
    // Twice the pierce dwell, the longest pierce while pierce-thru detection is on.
    float MaxDwell = 0;
    void Update(const CProcPrmSheetModel& sheet);
};

// The fields of a page of the record the sheet holds, with the rules that show them and name
// them; the members are the sheet's and `shown`'s, which outlive the fields.
std::vector<CPageField> PageFields(ProcPage kind, CProcPrmSheetModel& sheet, CPageShownValues& shown);

CString LengthUnit(const CPageUnits& units);
CString FeedUnit(const CPageUnits& units);
CString PressureUnit(const CPageUnits& units);

} // namespace tarnex::process
