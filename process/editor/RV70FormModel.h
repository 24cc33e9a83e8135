#pragma once

#include "platform/CString.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class CProcPrmData;

namespace tarnex::process {

// The RV70 material library's form without its window: every value in display units (lengths
// and the feed times L, pressures times P), the pierce type and the two gases as list rows, the
// notes, which boxes the pierce type shows and the unit labels.
class CRV70FormModel {
public:
    enum : int {
        kPierceType = 1802,
        kPierceGas = 1803,
        kCutGas = 1551,
        kNotes = 8037,
        kPiercePower = 1948,
        kPierceBeam = 1949,
        kZHold = 1950,
        kInitialDwell = 1951,
        kInitialFrequency = 1952,
        kInitialDuty = 1953,
        kFinalDwell = 1954,
        kFinalFrequency = 1955,
        kFinalDuty = 1956,
        kBeamOff = 1957,
        kPiercePressure = 1958,
        kCutPower = 1959,
        kPrecutDwell = 1960,
        kStandOffFrom = 1961,
        kStandOffTo = 1962,
        kCutStandOff = 1963,
        kOptionalStandOff = 1964,
        kCutFrequency = 1965,
        kCutBeam = 1968,
        kCutFocus = 1971,
        kCutPressure = 1972,
        kOptionalPressure = 1973,
        kFocusFrom = 1987,
        kFocusTo = 1988,
        kFeed = 1312,
        kKerf = 1559,
        kCutDuty = 1549,
    };
    enum class Scale { None, Length, Pressure, Feed };
    struct CRow {
        int Id = 0;
        const char16_t* Label = u"";
        const char16_t* Unit = u""; // a fixed unit; lengths, feeds and pressures take theirs from the units
        int UnitId = 0;
        bool Whole = false;
        int InchDecimals = 0, MetricDecimals = 0;
        Scale Kind = Scale::None;
        // The range in record units, for the record as it is being stored.
        std::function<std::pair<double, double>(const CProcPrmData&, const CRV70FormModel&)> Range;
    };
    static const std::vector<CRow>& Rows();

    struct CGas {
        int Code;
        const char16_t* Name;
    };
    static const std::vector<CGas>& Gases();
    struct CPierceType {
        int Code;
        const char16_t* Name;
    };
    static const std::vector<CPierceType>& PierceTypes();

    explicit CRV70FormModel(bool inches = true) { SetFactors(inches); }

    bool Inches() const { return inches_; }
    double L() const { return l_; }
    double P() const { return p_; }
    int Decimals(const CRow& row) const { return inches_ ? row.InchDecimals : row.MetricDecimals; }
    // The row's range in display units.
    std::pair<double, double> DisplayRange(const CRow& row, const CProcPrmData& record) const;

    double& Value(int id) { return values_[id]; }
    double Value(int id) const;
    // List rows (-1 for none).
    int PierceTypeRow = 0;
    int PierceGasRow = -1;
    int CutGasRow = -1;
    CString Notes;
    int PierceTypeCode() const;

    void LoadFromRecord(const CProcPrmData& record);
    void StoreToRecord(CProcPrmData& record) const;
    // Selects the list rows of the record's pierce type and gases.
    void FillCombos(const CProcPrmData& record);
    // The boxes the pierce type hides ("No" hides every pierce value, all but "Precision" the
    // final and beam-off values).
    std::set<int> HiddenPierceControls() const;
    // Converts the values to the other units (no range checks) and takes its factors.
    void SetInchUnits(bool inches);
    // The unit labels by id, for the units shown.
    std::map<int, CString> UnitLabels() const;

private:
    void SetFactors(bool inches);
    double Factor(Scale kind) const;

    std::map<int, double> values_;
    bool inches_ = true;
    double l_ = 1.0, p_ = 1.0;
};

} // namespace tarnex::process
