#pragma once

#include "process/editor/ProcPrmPage.h"

namespace tarnex::process {

class CProcPrmSheetModel;

// The Aux page: the custom edge-of-sheet scan values, and the nozzle-cleaning values it keeps
// without showing them.
class CAuxPage {
public:
    CPageUnits Units;
    int CleanEachSheet = 0, CleanEveryN = 0;
    uint32_t CleanPierceCount = 0, CleanSpeed = 0, CleanRepeats = 0;
    bool CustomEdgeDetect = false;
    float ScanX = 0, ScanY = 0, ThresholdX = 0, ThresholdY = 0;

    void Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
    void SetMetric(bool metric);
    // Only with custom edge detection on are the scan values checked.
    CPageCheck Check(const CProcPrmSheetModel& sheet, bool saving) const;
};

// The Notes page: the record's free text.
class CNotesPage {
public:
    CString Notes;
    void Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
};

} // namespace tarnex::process
