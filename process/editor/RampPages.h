#pragma once

#include "process/editor/ProcPrmPage.h"
#include "process/library/ProcPrmData.h"

#include <array>

namespace tarnex::process {

// The two-point ramp of the RV-10 style records: pulse frequency and duty from start to end over
// the ramp time, then held and cooled. No unit factors: seconds, percent and hertz.
class CRampRv10Page {
public:
    uint32_t StartFrequency = 0, StartDuty = 0, EndFrequency = 0, EndDuty = 0;
    float RampTime = 0, HoldTime = 0, CoolTime = 0;

    void Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
    CPageCheck Check() const;
    float GetTotalTime() const { return RampTime + HoldTime + CoolTime; }
};

// The step ramp of the other records: the start power, up to 20 steps each reached at the end of
// its time, and the cool time. Grid rows: 1 the start, 2 to n + 1 the steps, n + 2 the cool row.
class CRampRv20Page {
public:
    static constexpr int kMaxSteps = kRampStepEntries - 1;
    int StepCount = 0;
    std::array<CProcPrmData::RampStep, kRampStepEntries> Steps{};
    float CoolTime = 0;

    void Load(const CProcPrmData& record);
    void Store(CProcPrmData& record) const;
    // The cool time and the times of the steps.
    float GetTotalTime() const;
    int RowCount() const { return StepCount + 2; }

    // A cell typed: column 1 the time, 2 the power; a refusal keeps the old value.
    CPageCheck SetCell(int row, int column, const CString& text);
    CString CellText(int row, int column) const;
    bool IsReadOnly(int row, int column) const;

    bool CanAddStep() const { return StepCount < kMaxSteps; }
    bool CanDeleteStep(int row) const { return StepCount > 1 && row >= 2 && row <= StepCount + 1; }
    // The selected step (or the last one, with the start or the cool row selected) doubled below
    // itself; false when there are 20 steps.
    bool AddStep(int currentRow);
    // The step of the row removed; the row that is current afterwards, or 0 when nothing was removed.
    int DeleteStep(int row);
};

} // namespace tarnex::process
