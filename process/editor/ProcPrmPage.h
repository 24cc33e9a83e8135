#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <utility>

class CConfigData;
class CProcPrmData;

namespace tarnex::process {

// The pages of a process library's sheet, in the order the sheet owns them.
enum class ProcPage { Cut, Pierce, RapidPierce, RampRv10, RampRv20, DynPower, Focus, FocusSingle, Notes, Fabric, Aux };

// The tab text of a page.
CString PageCaption(ProcPage page);

// A page's answer to its validating exchange: the control that keeps the focus and the message
// said there, or Id 0 when every value passed.
struct CPageCheck {
    int Id = 0;
    CString Message = {};
    bool Passed() const { return Id == 0; }
};

// The check that keeps the focus on the control and says the message there.
inline CPageCheck Refuse(int id, CString message) { return {id, std::move(message)}; }

// The controls of the values that the pierce and the cut pages both show.
inline constexpr int kIdPower = 8001, kIdDwell = 8002, kIdFrequency = 8003, kIdDuty = 8005, kIdGas = 8157,
                     kIdBeamSize = 8296;

// The messages of a refused range, with the limits as the control shows them.
CString IntRangeMessage(int64_t minimum, int64_t maximum);
CString FloatRangeMessage(double minimum, double maximum, int decimals);

// "%.Nf" of the value.
CString FixedText(double value, int decimals);

// Whether a float lies outside its limits as the control shows them: all three are compared at
// the control's decimals, so a limit of 0.14999998 admits the 0.150 it is shown as.
bool OutsideShown(double value, double minimum, double maximum, int decimals);

// Laser codes 3 and 12 give several pages their RV-10 style.
inline bool IsRv10StyleCode(int code) { return code == 3 || code == 12; }

inline constexpr double kPsiPerKpa = 0.14503683935719672;

// The duty cycles a page accepts at a frequency: those the record's limits allow and the NC range
// check of the control passes too, as the lowest and the highest; low above high when none.
std::pair<int, int> AcceptedDutyRange(const CProcPrmData& record, int frequency, bool superpulse);

// A value times a unit factor the way whole display values are made: add 0.5, truncate.
inline uint32_t RoundedTimes(double value, double factor) { return uint32_t(value * factor + 0.5); }
// To the nearest multiple of ten, halves up (15 -> 20, 14 -> 10).
int RoundToTen(int value);

// The units a page holds its values in: the length factor (25.4 for millimetres, else 1) and the
// pressure factor (6.8948 for kilopascals, else 1). Each page keeps its own, so pages may hold
// different units until each is next activated.
struct CPageUnits {
    static constexpr double kMm = 25.4;
    static constexpr double kKpa = 6.8948;
    double L = 1.0;
    double P = 1.0;
    bool IsMetric() const { return L > 2; }
    // The factors of the display units asked for.
    static CPageUnits Of(bool metric) { return metric ? CPageUnits{kMm, kKpa} : CPageUnits{}; }
    // The factors that take values from these units to the other's: b for lengths, c for pressures.
    double LengthTo(const CPageUnits& to) const { return to.L / L; }
    double PressureTo(const CPageUnits& to) const { return to.P / P; }
    int LengthDecimals(int inch = 3, int mm = 2) const { return IsMetric() ? mm : inch; }
};

// A gas pressure against the record's limits in the page's pressure units: the real value with one
// decimal on fibre controls, the whole value on the others; the check names the control.
CPageCheck CheckPressure(int id, const CProcPrmData& record, const CPageUnits& units, bool microWeld, bool fiber,
                         float real, uint32_t whole);

// The gas of a page as stored: without gas names the port decides the gas (Port 2 has none), with
// them the gas decides the port (1 for oxygen, else 2).
void StoreGas(const CConfigData& config, int portIndex, int gasCode, int32_t& gas, int32_t& port);

} // namespace tarnex::process
