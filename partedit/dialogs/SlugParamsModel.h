#pragma once

#include "platform/CString.h"
#include "platform/FormRow.h"
#include "process/records/SlugCutParms.h"

#include <vector>

class CLaserReg;

namespace tarnex::partedit {

// "Slug Cutting Parameters" without its window: a working copy of the caller's slug cut values
// (lengths in inches; the rows show them in the display unit), which controls are enabled, the
// ramps switched on and off from the last ones used, the check of the lengths and the values
// back into the caller's record.
class CSlugParamsModel {
public:
    enum : int {
        kDialogId = 421,
        kParallelX = 1054,
        kMinY = 1833,
        kMaxY = 1750,
        kParallelY = 1055,
        kMinX = 1835,
        kMaxX = 1749,
        kPierce = 1837,
        kEnd = 1840,
        kProcess = 1657,
        kRampStart = 1358,
        kRampStartSettings = 1038,
        kRampEnd = 1359,
        kRampEndSettings = 1039,
        kOptGas = 1360,
        kOptStandoff = 1361,
    };
    static constexpr int kUnitIds[6] = {1834, 1751, 1836, 1752, 1838, 1841};

    CSlugParamsModel(const CSlugCutParms& parms, std::vector<CString> processNames, bool inchDisplay,
                     const CLaserReg& settings);

    CSlugCutParms Work;
    bool Metric() const { return metric_; }
    CString UnitText() const { return CString(metric_ ? u"mm." : u"in."); }
    const std::vector<CString>& ProcessNames() const { return processNames_; }

    bool AnyDirection() const { return Work.ParallelX || Work.ParallelY; }
    bool Enabled(int id) const;
    // A ramp box clicked, after its value was saved: the ramp is made from the last one used, or
    // taken away.
    void OnRampToggled(int id);

    std::vector<CFormRow> Rows();
    // Empty when the values can be taken, else the message: a length below 0 would put the pierce
    // outside the slug, and a minimum above its maximum leaves nothing to cut.
    CString Check() const;
    // OK: the values into the caller's record; the last ramps used into the settings.
    void Store(CSlugCutParms& parms, CLaserReg& settings) const;

private:
    std::vector<CString> processNames_;
    bool metric_;
    const CLaserReg& settings_;
};

} // namespace tarnex::partedit
