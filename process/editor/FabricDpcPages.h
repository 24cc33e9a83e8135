#pragma once

#include "process/editor/ProcPrmPage.h"
#include "process/library/ProcPrmData.h"

#include <array>

namespace tarnex::process {

class CProcPrmSheetModel;

// The layered-fabric page: power, feed and assist-gas pressure for 1 to 32 loader strokes, the
// feed and pressure in display units.
class CFabricPage {
public:
    struct Row {
        int Power = 0;
        int Feedrate = 0;
        int Pressure = 0;
    };
    CPageUnits Units;
    std::array<Row, kFabricLayers> Rows{};

    void Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
    void SetMetric(bool metric);
    // A cell typed: row 1 to 32, column 1 power, 2 feed, 3 pressure. The text is read up to its
    // first character that is no part of a number; the limits are the record's in the page's units.
    // A refusal keeps the old value.
    CPageCheck SetCell(const CProcPrmData& record, int row, int column, const CString& text);
    int Cell(int row, int column) const;
    // The limits of a column in display units.
    std::pair<int, int> Limits(const CProcPrmData& record, int column) const;
};

// The dynamic power control page: the DPC feed (shown only) and the DPC power and frequency limits.
class CDynPowerPage {
public:
    CPageUnits Units;
    uint32_t Feedrate = 0;
    uint32_t MinPower = 0, MaxPower = 0, MinFrequency = 0, MaxFrequency = 0;
    // The feed the pulse data is for: 0 "Zero", 1 the DPC feed (kept by the page only).
    int PulseFeed = 1;

    void Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
    void SetMetric(bool metric);
    // On activation the feed is taken again from the record, which the Cut page keeps current.
    void ShowFeedrate(const CProcPrmData& record);
    CPageCheck Check(const CProcPrmSheetModel& sheet, bool saving) const;
    // Fibre controls with the Ziviruvo Zado head and RV70 controls have the frequency rows.
    static bool HasFrequencyRows(const CConfigData& config);
};

// One period of the cutting pulse at the chosen feed: at zero feed the minimum DPC power scales
// the frequency and duty (or the duty alone) on the lasers that pulse so.
struct CPulseData {
    int Frequency = 0;
    int Duty = 0;
    double OnTime = 0;  // ms
    double OffTime = 0; // ms
};
CPulseData DpcPulseData(int laserCode, uint32_t frequency, uint32_t duty, uint32_t minPower, int pulseFeed);

} // namespace tarnex::process
