#pragma once

#include "platform/CString.h"
#include "process/records/ParmTableFile.h"

#include <array>
#include <cstdint>

namespace tarnex::process {

using CParmSet = std::array<int16_t, CParmTableFile::kValues>;

// Display factors: lengths and feeds times L (1 inch, 25.4 millimetre), pressures times P
// (1 psi, 6.8948 kPa).
struct CParmUnits {
    double L = 1.0;
    double P = 1.0;
    static CParmUnits Of(bool metric) { return metric ? CParmUnits{25.4, 6.8948} : CParmUnits{}; }
};

// Modes of slot 30: the pierce side has "DPWR", "PULS" (RV-30: "SUPR") and "NONE", the cut side
// the first two.
enum : int { kModeDpwr = 0, kModePuls = 1, kModeNone = 2 };

// The values of one X-code set in display units: the pierce ("PECK") column of its normal set,
// the cut column, head data, ramped pierce and the rapid pierce set.
struct CParmSetValues {
    int Feed = 0;
    float Lens = 0;
    int Head = 0;
    float Focus = 0;
    float Thickness = 0;
    float Kerf = 0;
    int PiercePower = 0, CutPower = 0;
    int PierceFreq = 0, CutFreq = 0;
    int PierceDuty = 100, CutDuty = 100;
    float PierceDwell = 0, CutDwell = 0;
    float PierceStandoff = 0, CutStandoff = 0;
    int PiercePressure = 0, CutPressure = 0;
    int DpcFeed = 0;
    int DpcMinimum = 0;
    int BurstLength = 0;    // RV-10, rapid pierce option
    float DpcBurstTime = 0; // RV-30
    int M67Pressure = 0;
    CString Name;
    float Nozzle = 0;
    int PierceGas = 0, CutGas = 0;         // port index
    int PierceCoolant = 1, CutCoolant = 1; // 0 "OFF", 1 "ON"
    int PierceMode = kModeDpwr, CutMode = kModeDpwr;
    int Group = 0;
    int NearPressure = 0, FarPressure = 0; // RV-30

    int Ramped = 0;
    // RV-10 ramped pierce.
    float RampTime = 0, HoldTime = 0;
    int StartFreq = 0, EndFreq = 0, StartDuty = 100, EndDuty = 100;
    // RV-30 step table: steps 1 to 5, and the start power.
    std::array<float, 5> StepTime{};
    std::array<int, 5> StepPower{1, 1, 1, 1, 1};
    int StartPower = 1;
    float CoolTime = 0, AirOff = 0, AirOn = 0;

    // The rapid pierce set.
    int RapidPower = 0, RapidPressure = 0;
    float RapidStandoff = 0, RapidDwell = 0, RapidCool = 0, RapidAirOff = 0, RapidAirOn = 0;
};

struct CRV30Options {
    bool Dc = false; // machine type 4: duties stored less one, channels below 100 Hz
    bool RapidPierce = false;
    bool ThreeGases = false;
};

// Without the rapid pierce option its slots keep what they hold and its values read as zero.
CParmSetValues DecodeRV10Set(const CParmSet& set, const CParmUnits& units, bool rapidPierce);
void EncodeRV10Set(const CParmSetValues& values, const CParmUnits& units, bool rapidPierce, CParmSet& set);
CParmSetValues DecodeRV30Set(const CParmSet& set, const CParmUnits& units, const CRV30Options& options);
void EncodeRV30Set(const CParmSetValues& values, const CParmUnits& units, const CRV30Options& options, CParmSet& set);

// A slot holds a signed 16-bit count: values beyond it store as its end.
int16_t ClampSlot(long long value);
// The slot conversions, both ways.
float SlotToLength(int slot, double l);
int16_t LengthToSlot(double shown, double l);
int SlotToWhole(int slot, double factor);
int16_t WholeToSlot(int shown, double factor);
float SlotToTime(int slot);
int16_t TimeToSlot(double seconds);

// The place (0-based) of the first character of the name the name slots cannot hold (a code of
// 100 or more in the second place of a pair), or -1 when all of it can be stored.
int UnstorableNameChar(const CString& name);

} // namespace tarnex::process
