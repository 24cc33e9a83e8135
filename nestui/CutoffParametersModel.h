#pragma once

#include "part/RampSEData.h"
#include "platform/FormRow.h"

#include <vector>

class CLaserReg;
class CNestParms;

namespace tarnex::nestui {

// "Sheet Cutoff Cutting Parameters" over a copy of the nest's cutoff values and ramp records
// (default records when the nest has none); OK writes them back.
class CCutoffParametersModel {
public:
    enum : int {
        kIdProcess = 3176,
        kIdRampedStart = 1358,
        kIdStartSettings = 1038,
        kIdRampBeforeM67 = 1743,
        kIdRampedEnd = 1359,
        kIdEndSettings = 1039,
        kIdOptionalGas = 1360,
        kIdDwell = 1741,
        kIdDwellSeconds = 1742,
        kIdOptionalStandoff = 1361,
        kIdAntidive = 1367,
    };

    CCutoffParametersModel(CNestParms& parms, const CLaserReg* settings, std::vector<CString> processNames);

    const std::vector<CFormRow>& Rows() const { return rows_; }
    bool ButtonEnabled(int id) const;
    // A check box changed (its member saved): switching a ramp on takes the settings' default
    // ramp into the dialog's record.
    void OnChanged(int id);
    CRampSEData& StartRamp() { return start_; }
    CRampSEData& EndRamp() { return end_; }
    // OK after the values were taken and checked: the ramps and values into the nest's parameters.
    void Apply();

private:
    CNestParms& parms_;
    const CLaserReg* settings_;
    int process_, rampedStart_, rampFirst_, rampedEnd_, gas_, dwell_, standoff_, antidive_;
    float dwellSeconds_;
    CRampSEData start_, end_;
    std::vector<CFormRow> rows_;
};

} // namespace tarnex::nestui
