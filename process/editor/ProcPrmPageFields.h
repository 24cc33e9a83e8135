#pragma once

#include "platform/CString.h"
#include "platform/FormRow.h"
#include "process/editor/ProcPrmPage.h"

#include <vector>

namespace tarnex::process {

class CProcPrmSheetModel;

// Controls of the library pages that the window treats apart from the plain rows.
inline constexpr int kPageIdNotes = 8037, kPageIdPierceMode = 8160, kPageIdFeedrate = 8004;
inline constexpr int kPageIdLens = 8155, kPageIdNozzle = 8157;
inline constexpr int kPageIdDpcCheck = 8008, kPageIdDagCheck = 8016, kPageIdOptionCheck = 8092;

// Values a page shows that no member holds: derived from the sheet when the page is filled.
struct CPageShownValues {
    // The ramp's time, which the pierce page shows as its dwell in ramped power.
    float RampedDwell = 0;
    // Twice the pierce dwell, the longest pierce while pierce-thru detection is on.
    float MaxDwell = 0;
    void Update(const CProcPrmSheetModel& sheet);
};

// The rows of a page of the record the sheet holds, with the rules that show them and name them
// (the pierce mode names the dwell and pulse rows); the members are the sheet's and `shown`'s,
// which outlive the rows. The members hold the page's display units already: the rows carry no
// units of their own, only the unit text the page's units give, and one count of decimals.
std::vector<CFormRow> PageFields(ProcPage kind, CProcPrmSheetModel& sheet, CPageShownValues& shown);

CString LengthUnit(const CPageUnits& units);
CString FeedUnit(const CPageUnits& units);
CString PressureUnit(const CPageUnits& units);

} // namespace tarnex::process
