/*
 * Drives the form from one table of rows, each with an id, texts, a unit kind and a function for
 * its allowed range. LoadFromRecord multiplies record values into display units and keeps them by
 * id, SetInchUnits converts them in place, and StoreToRecord divides them back. Pierce type and
 * gases are held as list rows and translated to codes at the record. Ranges are worked out in
 * record units from the record and the values now on the form, so they follow edits. A new row
 * needs its case in Get and Set as well as its table entry.
 */
#include "process/editor/RV70FormModel.h"

#include "process/library/ProcPrmData.h"

#include <algorithm>
#include <cmath>

namespace tarnex::process {

namespace {

using Range = std::pair<double, double>;
using R = CRV70FormModel;

// Where each row's value lives in the record, in record units.
double Get(const CProcPrmData& r, int id)
{
    switch (id) {
    case R::kPiercePower:
        return r.piercePower;
    case R::kPierceBeam:
        return r.pierceBeamProfile;
    case R::kZHold:
        return r.ZHoldDistance;
    case R::kInitialDwell:
        return r.pierceInitialDwellTime;
    case R::kInitialFrequency:
        return r.pierceInitialFrequency;
    case R::kInitialDuty:
        return r.pierceInitialDuty;
    case R::kBeamOff:
        return r.pierceBeamOffTime;
    case R::kFinalDwell:
        return r.pierceFinalDwellTime;
    case R::kFinalFrequency:
        return r.pierceFinalFrequency;
    case R::kFinalDuty:
        return r.pierceFinalDuty;
    case R::kStandOffFrom:
        return r.PierceStandOffFrom;
    case R::kStandOffTo:
        return r.PierceStandOffTo;
    case R::kPiercePressure:
        return r.pierceAssistGasPressure;
    case R::kFocusFrom:
        return r.pierceFocusRampFrom;
    case R::kFocusTo:
        // The record keeps the start and the length of the focus ramp, while the form shows its
        // end: from 0.1 with a ramp of 0.2 shows 0.3.
        return double(r.pierceFocusRampFrom) + double(r.pierceFocusRamp);
    case R::kCutPower:
        return r.cutPower;
    case R::kPrecutDwell:
        return r.precutDwellTime;
    case R::kCutStandOff:
        return r.CutNozzleStandOff;
    case R::kOptionalStandOff:
        return r.OptionalCutStandOff;
    case R::kCutFrequency:
        return r.cutFrequency;
    case R::kCutDuty:
        return r.cutDutyCycle;
    case R::kFeed:
        return r.cutFeedrate;
    case R::kCutBeam:
        return r.cutBeamProfile;
    case R::kKerf:
        return r.KerfWidth;
    case R::kCutFocus:
        return r.cutFocus;
    case R::kCutPressure:
        return r.cutAssistGasPressure;
    case R::kOptionalPressure:
        return r.cutOptionalPressure;
    default:
        return 0;
    }
}

// Negative values become 0, because converting a negative double to an unsigned type is undefined
// in C++.
uint32_t Unsigned(double v) { return v <= 0 ? 0u : uint32_t(v); }

// Takes record units. Whole-number fields round to the nearest, so a duty of 49.6 is stored as 50.
// The end of the focus ramp has no case, since StoreToRecord turns it into a length itself.
void Set(CProcPrmData& r, int id, double v)
{
    switch (id) {
    case R::kPiercePower:
        r.piercePower = Unsigned(std::lround(v));
        break;
    case R::kPierceBeam:
        r.pierceBeamProfile = int32_t(std::lround(v));
        break;
    case R::kZHold:
        r.ZHoldDistance = float(v);
        break;
    case R::kInitialDwell:
        r.pierceInitialDwellTime = float(v);
        break;
    case R::kInitialFrequency:
        r.pierceInitialFrequency = Unsigned(std::lround(v));
        break;
    case R::kInitialDuty:
        r.pierceInitialDuty = Unsigned(std::lround(v));
        break;
    case R::kBeamOff:
        r.pierceBeamOffTime = float(v);
        break;
    case R::kFinalDwell:
        r.pierceFinalDwellTime = float(v);
        break;
    case R::kFinalFrequency:
        r.pierceFinalFrequency = Unsigned(std::lround(v));
        break;
    case R::kFinalDuty:
        r.pierceFinalDuty = Unsigned(std::lround(v));
        break;
    case R::kStandOffFrom:
        r.PierceStandOffFrom = float(v);
        break;
    case R::kStandOffTo:
        r.PierceStandOffTo = float(v);
        break;
    case R::kPiercePressure:
        r.pierceAssistGasPressure = float(v);
        break;
    case R::kFocusFrom:
        r.pierceFocusRampFrom = float(v);
        break;
    case R::kCutPower:
        r.cutPower = Unsigned(std::lround(v));
        break;
    case R::kPrecutDwell:
        r.precutDwellTime = float(v);
        break;
    case R::kCutStandOff:
        r.CutNozzleStandOff = float(v);
        break;
    case R::kOptionalStandOff:
        r.OptionalCutStandOff = float(v);
        break;
    case R::kCutFrequency:
        r.cutFrequency = Unsigned(std::lround(v));
        break;
    case R::kCutDuty:
        r.cutDutyCycle = Unsigned(std::lround(v));
        break;
    case R::kFeed:
        // No rounding here: StoreToRecord has already cut the feed to a whole number, with its own
        // allowance for binary error.
        r.cutFeedrate = Unsigned(v);
        break;
    case R::kCutBeam:
        r.cutBeamProfile = int32_t(std::lround(v));
        break;
    case R::kKerf:
        r.KerfWidth = float(v);
        break;
    case R::kCutFocus:
        r.cutFocus = float(v);
        break;
    case R::kCutPressure:
        r.cutAssistGasPressure = float(v);
        break;
    case R::kOptionalPressure:
        r.cutOptionalPressure = float(v);
        break;
    default:
        break;
    }
}

Range Fixed(double lo, double hi) { return {lo, hi}; }

} // namespace

// The table is built once and shared by all forms, so its range functions hold no form or record
// and are given both on each call. Bounds are in record units; DisplayRange scales them.
const std::vector<CRV70FormModel::CRow>& CRV70FormModel::Rows()
{
    using S = Scale;
    auto fixed = [](double lo, double hi) {
        // The bounds are captured by value because the function outlives this call inside the
        // static table.
        return [lo, hi](const CProcPrmData&, const CRV70FormModel&) { return Fixed(lo, hi); };
    };
    auto power = [](const CProcPrmData& r, const CRV70FormModel&) { return Range(r.GetMinPower(), r.GetMaxPower()); };
    auto frequency = [](const CProcPrmData& r, const CRV70FormModel&) {
        return Range(r.GetMinFrequency(false), r.GetMaxFrequency());
    };
    auto duty = [](int freqId, bool superpulse) {
        return [freqId, superpulse](const CProcPrmData& r, const CRV70FormModel& m) {
            // Reads the frequency now on the form, not the stored one, so the duty limits move as
            // soon as the frequency is edited. Frequencies have no unit factor, so the value can
            // be used as it is.
            const int hz = int(m.Value(freqId));
            return Range(r.GetMinDutyCycle(hz), r.GetMaxDutyCycle(hz, superpulse));
        };
    };
    auto standOff = [](const CProcPrmData& r, const CRV70FormModel& m) {
        // The lower bound follows the pierce type selected on the form, for the cut stand-offs
        // too. The upper bound is 1.0 in record units, shown as 25.4 in millimetres.
        return Range(r.GetMinStandoff(m.PierceTypeCode()), 1.0);
    };
    // The numbers from 1990 to 2003 in the rows are the ids under which UnitLabels gives the unit
    // text; 0 marks a row whose unit never changes.
    static const std::vector<CRow> rows = {
        {kPiercePower, u"Laser power:", u"W", 0, true, 0, 0, S::None, power},
        {kPierceBeam, u"Beam profile:", u"", 0, true, 0, 0, S::None, fixed(0, 4)},
        {kZHold, u"Z hold distance:", u"", 1990, false, 1, 0, S::Length, fixed(0, 5)},
        {kInitialDwell, u"Dwell:", u"sec", 0, false, 2, 2, S::None, fixed(0, 100)},
        {kInitialFrequency, u"Frequency:", u"Hz", 0, true, 0, 0, S::None, frequency},
        {kInitialDuty, u"Duty cycle:", u"%", 0, true, 0, 0, S::None, duty(kInitialFrequency, false)},
        {kBeamOff, u"Beam Off:", u"sec", 0, false, 2, 2, S::None, fixed(0, 100)},
        {kFinalDwell, u"Dwell:", u"sec", 0, false, 2, 2, S::None, fixed(0, 100)},
        {kFinalFrequency, u"Frequency:", u"Hz", 0, true, 0, 0, S::None,
         [](const CProcPrmData& r, const CRV70FormModel&) { return Range(r.GetMinFrequency(false), 20000); }},
        {kFinalDuty, u"Duty cycle:", u"%", 0, true, 0, 0, S::None, duty(kFinalFrequency, false)},
        {kStandOffFrom, u"From:", u"", 1991, false, 3, 2, S::Length, standOff},
        {kStandOffTo, u"To:", u"", 1992, false, 3, 2, S::Length, standOff},
        {kPiercePressure, u"Pressure:", u"", 2001, false, 1, 1, S::Pressure, fixed(0, 500)},
        {kFocusFrom, u"From:", u"", 1993, false, 3, 2, S::Length, fixed(-1, 1)},
        {kFocusTo, u"To:", u"", 1994, false, 3, 2, S::Length, fixed(-1, 1)},
        {kCutPower, u"Laser power:", u"W", 0, true, 0, 0, S::None, fixed(0, 20000)},
        {kPrecutDwell, u"Pre-cut dwell:", u"sec", 0, false, 2, 2, S::None, fixed(0, 100)},
        {kCutStandOff, u"Standoff:", u"", 1997, false, 3, 2, S::Length, standOff},
        {kOptionalStandOff, u"Optional:", u"", 1998, false, 3, 2, S::Length, standOff},
        {kCutFrequency, u"Frequency:", u"Hz", 0, true, 0, 0, S::None, frequency},
        {kCutDuty, u"Duty cycle:", u"%", 0, true, 0, 0, S::None, duty(kCutFrequency, false)},
        {kFeed, u"Feedrate:", u"", 1999, true, 0, 0, S::Feed, fixed(10, 5000)},
        {kCutBeam, u"Beam profile:", u"", 0, true, 0, 0, S::None, fixed(0, 4)},
        {kKerf, u"Kerf width:", u"", 1995, false, 4, 3, S::Length, fixed(0, 0.5)},
        {kCutFocus, u"Cut focus:", u"", 1996, false, 3, 2, S::Length, fixed(-1, 1)},
        {kCutPressure, u"Pressure:", u"", 2002, false, 1, 1, S::Pressure, fixed(0, 500)},
        {kOptionalPressure, u"Optional:", u"", 2003, false, 1, 1, S::Pressure, fixed(0, 500)},
    };
    return rows;
}

const std::vector<CRV70FormModel::CGas>& CRV70FormModel::Gases()
{
    static const std::vector<CGas> gases = {{50, u"Oxygen"}, {51, u"Nitrogen"}, {52, u"Air"},
                                            {53, u"Argon"},  {54, u"Helium"},   {55, u"Other"}};
    return gases;
}

const std::vector<CRV70FormModel::CPierceType>& CRV70FormModel::PierceTypes()
{
    // Row and code are different things: row 2 has code 5. Go through PierceTypeCode to get from
    // one to the other.
    static const std::vector<CPierceType> types = {{0, u"No"}, {1, u"Normal"}, {5, u"Precision"}};
    return types;
}

// Sets only the factors and leaves the values alone, so values already on the form must be
// converted before this is called.
void CRV70FormModel::SetFactors(bool inches)
{
    inches_ = inches;
    l_ = inches ? 1.0 : 25.4;
    p_ = inches ? 1.0 : 6.8948;
}

double CRV70FormModel::Factor(Scale kind) const
{
    switch (kind) {
    // A feed is a length per minute in both systems, so it shares the length factor.
    case Scale::Length:
    case Scale::Feed:
        return l_;
    case Scale::Pressure:
        return p_;
    case Scale::None:
        break;
    }
    return 1.0;
}

// An id not loaded yet reads as 0 and is not added to the map.
double CRV70FormModel::Value(int id) const
{
    const auto it = values_.find(id);
    return it == values_.end() ? 0.0 : it->second;
}

// Answers -1 when no valid row is selected, which StoreToRecord takes as leaving the record's type
// alone.
int CRV70FormModel::PierceTypeCode() const
{
    const auto& types = PierceTypes();
    return PierceTypeRow >= 0 && size_t(PierceTypeRow) < types.size() ? types[size_t(PierceTypeRow)].Code : -1;
}

// A range of -1 to 1 inch becomes -25.4 to 25.4 when millimetres are shown.
std::pair<double, double> CRV70FormModel::DisplayRange(const CRow& row, const CProcPrmData& record) const
{
    const auto [lo, hi] = row.Range(record, *this);
    const double f = Factor(row.Kind);
    return {lo * f, hi * f};
}

// Uses the factors in force, so the units have to be set before loading; SetInchUnits afterwards
// converts what was loaded.
void CRV70FormModel::LoadFromRecord(const CProcPrmData& record)
{
    for (const CRow& row : Rows()) {
        const double v = Get(record, row.Id) * Factor(row.Kind);
        // A whole feed a hair below its value in binary still shows whole.
        values_[row.Id] = row.Kind == Scale::Feed ? std::trunc(v + 1e-9) : v;
    }
    Notes = record.processNotes;
    FillCombos(record);
}

void CRV70FormModel::StoreToRecord(CProcPrmData& record) const
{
    for (const CRow& row : Rows()) {
        // Skipped because the record has no field for the end point; the ramp length is stored
        // after the loop.
        if (row.Id == kFocusTo)
            continue;
        // A whole feed is stored, so 2540 mm/min gives 100 and 1000 mm/min gives 39. The small
        // addition keeps a quotient such as 99.9999999999 from being cut to 99.
        const double v = Value(row.Id) / Factor(row.Kind);
        Set(record, row.Id, row.Kind == Scale::Feed ? std::trunc(v + 1e-9) : v);
    }
    // Both ends are in display units, so their difference is scaled once: 2.54 to 7.62 mm stores a
    // ramp of 0.2. It is negative when the end lies below the start.
    record.pierceFocusRamp = float((Value(kFocusTo) - Value(kFocusFrom)) / l_);
    if (PierceTypeCode() >= 0)
        record.pierceType = PierceTypeCode();
    const auto& gases = Gases();
    if (PierceGasRow >= 0 && size_t(PierceGasRow) < gases.size())
        record.pierceAssistGas = gases[size_t(PierceGasRow)].Code;
    if (CutGasRow >= 0 && size_t(CutGasRow) < gases.size())
        record.cutAssistGas = gases[size_t(CutGasRow)].Code;
    record.processNotes = Notes;
}

void CRV70FormModel::FillCombos(const CProcPrmData& record)
{
    const auto& types = PierceTypes();
    const auto type =
        std::find_if(types.begin(), types.end(), [&](const CPierceType& t) { return t.Code == record.pierceType; });
    // A type that is not in the list selects the first row.
    PierceTypeRow = type == types.end() ? 0 : int(type - types.begin());
    const auto& gases = Gases();
    auto row = [&](int code) {
        const auto it = std::find_if(gases.begin(), gases.end(), [&](const CGas& g) { return g.Code == code; });
        // An unlisted gas gives -1, no selection, and StoreToRecord then keeps the record's own
        // code.
        return it == gases.end() ? -1 : int(it - gases.begin());
    };
    PierceGasRow = row(record.pierceAssistGas);
    CutGasRow = row(record.cutAssistGas);
}

// Type 5 hides nothing, type 1 hides the second group, and type 0 hides both. With no valid type
// only the second group is hidden.
std::set<int> CRV70FormModel::HiddenPierceControls() const
{
    std::set<int> hidden;
    const int type = PierceTypeCode();
    // This assignment replaces the whole set, so it has to come before the inserts below.
    if (type == 0)
        hidden = {1948, 2004, 2005, 2006, 1949, 2007, 1990, 1950, 2008, 2009, 1951, 1952,
                  2010, 2011, 2024, 1961, 2036, 1991, 1962, 2037, 1992, 1803, 1958, 2033,
                  2001, 2025, 2026, 1987, 2034, 1993, 1988, 2035, 1994, 1953, 2012, 2013};
    if (type != 5)
        for (int id : {2023, 2022, 2016, 1954, 2017, 1955, 2018, 2019, 1956, 2020, 2021, 1957, 2015, 2014})
            hidden.insert(id);
    return hidden;
}

void CRV70FormModel::SetInchUnits(bool inches)
{
    // Compares with the units still in force. Asking for the same units gives a factor of 1, so
    // repeated calls do not scale the values twice.
    const double c = inches == inches_ ? 1.0 : inches ? 1.0 / 25.4 : 25.4;
    const double b = inches == inches_ ? 1.0 : inches ? 1.0 / 6.8948 : 6.8948;
    for (const CRow& row : Rows()) {
        double& v = values_[row.Id];
        if (row.Kind == Scale::Length)
            v *= c;
        else if (row.Kind == Scale::Feed)
            v = std::trunc(v * c + 1e-9);
        else if (row.Kind == Scale::Pressure)
            v *= b;
    }
    // Comes last, because the factors above depend on the old units.
    SetFactors(inches);
}

std::map<int, CString> CRV70FormModel::UnitLabels() const
{
    std::map<int, CString> labels;
    // The ids 1990 to 1998 all belong to rows of lengths, 1999 to the feed, and 2001 to 2003 to
    // pressures. A new row with a unit needs its id covered here.
    for (int id = 1990; id <= 1998; ++id)
        labels[id] = inches_ ? u"in." : u"mm.";
    labels[1999] = inches_ ? u"IPM" : u"mm/min.";
    for (int id : {2001, 2002, 2003})
        labels[id] = inches_ ? u"PSI" : u"kPa.";
    return labels;
}

} // namespace tarnex::process
