#pragma once

#include "process/editor/ProcPrmPage.h"

namespace tarnex::process {

class CProcPrmSheetModel;

// Machine types 9, 10, 12, 13, 16 and 17: RV-40, fibre and PRC controls, which have no part
// coolant, no auto mist and take the 10 in. lens.
bool IsRV40FiberOrPrcMachine(const CConfigData& config);

// A frequency and duty pair of the adaptive pierce held at 50 Hz with the same beam ON time;
// 0 Hz becomes 50 Hz and 10 %. True when the pair changed.
bool NormalizeAdaptivePulse(uint32_t& frequency, uint32_t& duty);

// The pierce page: how the laser pierces before the cut, in display units.
class CPiercePage {
public:
    CPageUnits Units;
    int Mode = 0;
    uint32_t Power = 0, Frequency = 0, Duty = 0;
    // The pulse of the modes not shown: the adaptive pulse outside mode 3, the others' in mode 3.
    uint32_t SavedFrequency = 0, SavedDuty = 0;
    float StandOffFrom = 0, StandOffTo = 0, Dwell = 0, ZHold = 0;
    bool PartCoolant = false, AirBlast = false, Superpulse = false;
    int GasPort = 0; // combo index: port - 1
    int AssistGas = 0;
    uint32_t PressureWhole = 0;
    float Pressure = 0;
    int BeamSize = 0;
    bool DetectThru = false;
    int ThruLevel = 0;
    float CheckTime = 0;
    uint32_t ThruThreshold = 0, AdaptiveThreshold = 0;
    float FinalDwell = 0, BeamOffTime = 0;
    uint32_t FinalFrequency = 0, FinalDuty = 0;
    // Milliseconds of the adaptive pulse.
    double BeamOnTime = 2.0;

    // Copies the record in; an adaptive record whose pulse had to be repaired answers the repair
    // message, else an empty text.
    CString Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
    // Converts the shown lengths and pressures once when the units differ from the page's.
    void SetMetric(bool metric);
    // The validating exchange; the Z-travel check runs when saving.
    CPageCheck Check(const CProcPrmSheetModel& sheet, bool saving) const;

    // Whether the mode combo offers the mode (3 and 6 are never offered; a record's is kept).
    static bool IsModeOffered(int mode, const CProcPrmSheetModel& sheet);
    // The pierce mode chosen: swaps the adaptive pulse in or out, clears what micro weld cannot
    // have (on this page and the Cut page); true when the sheet must rebuild its pages.
    bool ChangeMode(int mode, CProcPrmSheetModel& sheet);
    bool IsProcessMonitorMode(const CProcPrmData& record) const;

private:
    bool fiber_ = false;
};

// The rapid pierce page: a short pierce with a fixed beam time, a cool time and an air blast.
class CRapidPiercePage {
public:
    CPageUnits Units;
    uint32_t Power = 0, Frequency = 0, Duty = 0;
    float StandOff = 0, Time = 0, CoolTime = 0, BlastOffTime = 0, BlastOnTime = 0;
    int GasPort = 0;
    int AssistGas = 0;
    uint32_t PressureWhole = 0;
    float Pressure = 0;
    bool AutoMist = false;

    void Load(const CProcPrmData& record);
    // The frequency stored is the family's fixed rapid pierce frequency, never the shown one.
    void Store(CProcPrmData& record) const;
    void SetMetric(bool metric);
    CPageCheck Check(const CProcPrmSheetModel& sheet, bool saving) const;
    // On activation the gas follows the pierce page's.
    void TakeGas(const CPiercePage& pierce);

private:
    bool fiber_ = false;
};

} // namespace tarnex::process
