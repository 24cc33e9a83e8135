/*
 * Moves the scan and nozzle-cleaning values and the notes between a process record and the page
 * fields. Lengths and the cleaning speed are multiplied by Units.L on Load and divided by it on
 * Store, so Units must be right before Load and change through SetMetric, which converts the held
 * values along with it. Check tests the values as the page holds them and returns the first
 * refusal.
 */
#include "process/editor/AuxNotesPages.h"

#include "process/editor/ProcPrmSheetModel.h"
#include "process/library/ProcPrmData.h"

#include <cmath>

namespace tarnex::process {

namespace {
constexpr int kIdScanY = 8318, kIdScanX = 8319, kIdThresholdX = 8320, kIdThresholdY = 8321;
} // namespace

void CAuxPage::Load(const CProcPrmData& r)
{
    CleanEachSheet = r.nozzleCleanEachSheet;
    CleanEveryN = r.nozzleCleanEveryNPierces;
    CleanPierceCount = r.nozzleCleanPierceCount;
    CleanSpeed = RoundedTimes(r.nozzleCleanSpeed, Units.L);
    CleanRepeats = r.nozzleCleanRepeats;
    CustomEdgeDetect = r.UseCustomEdgeDetect != 0;
    ScanX = float(r.ScanStandoffX * Units.L);
    ScanY = float(r.ScanStandoffY * Units.L);
    ThresholdX = float(r.ScanThresholdX * Units.L);
    ThresholdY = float(r.ScanThresholdY * Units.L);
}

void CAuxPage::Store(CProcPrmData& r) const
{
    r.nozzleCleanEachSheet = CleanEachSheet;
    r.nozzleCleanEveryNPierces = CleanEveryN;
    r.nozzleCleanPierceCount = CleanPierceCount;
    // Adding 0.5 before the cast rounds to the nearest: with a factor of 25.4, a speed of 1005 is
    // 39.57 and is stored as 40, not 39.
    r.nozzleCleanSpeed = uint32_t(CleanSpeed / Units.L + 0.5);
    r.nozzleCleanRepeats = CleanRepeats;
    r.UseCustomEdgeDetect = CustomEdgeDetect;
    r.ScanStandoffX = float(ScanX / Units.L);
    r.ScanStandoffY = float(ScanY / Units.L);
    r.ScanThresholdX = float(ThresholdX / Units.L);
    r.ScanThresholdY = float(ThresholdY / Units.L);
}

void CAuxPage::SetMetric(bool metric)
{
    const CPageUnits to = CPageUnits::Of(metric);
    if (to.IsMetric() == Units.IsMetric())
        return;
    // Worked out from the old Units, so it must come before they are replaced.
    const double b = Units.LengthTo(to);
    CleanSpeed = RoundedTimes(CleanSpeed, b);
    for (float* length : {&ScanX, &ScanY, &ThresholdX, &ThresholdY})
        *length = float(*length * b);
    Units = to;
}

CPageCheck CAuxPage::Check(const CProcPrmSheetModel& sheet, bool saving) const
{
    if (!CustomEdgeDetect)
        return {};
    const double low = sheet.Record().GetMinStandoff(-1) * Units.L;
    const double high = sheet.GetMaxScanStandoff() * Units.L;
    const int decimals = Units.LengthDecimals();
    const std::pair<int, float> scans[] = {{kIdScanX, ScanX}, {kIdScanY, ScanY}};
    for (const auto& [id, value] : scans)
        if (OutsideShown(value, low, high, decimals))
            return {id, FloatRangeMessage(low, high, decimals)};
    const std::pair<int, float> thresholds[] = {{kIdThresholdX, ThresholdX}, {kIdThresholdY, ThresholdY}};
    // The thresholds may reach twice the scan limit: with a high of 0.5 they pass up to 1.0.
    for (const auto& [id, value] : thresholds)
        if (OutsideShown(value, low, 2 * high, decimals))
            return {id, FloatRangeMessage(low, 2 * high, decimals)};
    if (saving) {
        CString message;
        const double over = sheet.CheckZTravel(message);
        // The result of the travel check is matched against the scan fields to find the one to
        // mark; a result that fits neither passes here.
        if (over > 0.002 && std::fabs(over - ScanX) < 0.0001)
            return {kIdScanX, message};
        if (over > 0.002 && std::fabs(over - ScanY) < 0.0001)
            return {kIdScanY, message};
    }
    return {};
}

void CNotesPage::Load(const CProcPrmData& r) { Notes = r.processNotes; }

void CNotesPage::Store(CProcPrmData& r) const { r.processNotes = Notes; }

} // namespace tarnex::process
