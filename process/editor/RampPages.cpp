/*
 * Moves ramp values between a process record and two page models and checks them against their
 * limits. The two-point page copies its fields and checks them together, returning the first
 * failure; the step page checks each grid cell as it is typed. Both pages use the same cool time
 * of the record. In the step page grid row r shows Steps[r - 1], so entry 0 is the start, and the
 * row after the last step is the cool time.
 */
#include "process/editor/RampPages.h"

#include <cstdlib>

namespace tarnex::process {

namespace {
constexpr int kIdStartFrequency = 8026, kIdStartDuty = 8027, kIdEndFrequency = 8030, kIdEndDuty = 8029;
constexpr int kIdRampTime = 8028, kIdHoldTime = 8032, kIdCoolTime = 8031, kIdRampGrid = 8078;
} // namespace

// The two-point ramp.

void CRampRv10Page::Load(const CProcPrmData& r)
{
    StartFrequency = r.rampStartFrequency;
    StartDuty = r.rampStartDuty;
    EndFrequency = r.rampEndFrequency;
    EndDuty = r.rampEndDuty;
    RampTime = r.rampTime;
    HoldTime = r.rampHoldTime;
    CoolTime = r.rampCoolTime;
}

void CRampRv10Page::Store(CProcPrmData& r) const
{
    r.rampStartFrequency = StartFrequency;
    r.rampStartDuty = StartDuty;
    r.rampEndFrequency = EndFrequency;
    r.rampEndDuty = EndDuty;
    r.rampTime = RampTime;
    r.rampHoldTime = HoldTime;
    r.rampCoolTime = CoolTime;
}

CPageCheck CRampRv10Page::Check() const
{
    const struct {
        int id;
        uint32_t value;
        int low, high;
    } whole[] = {{kIdStartFrequency, StartFrequency, 2, 2000},
                 {kIdStartDuty, StartDuty, 0, 100},
                 {kIdEndFrequency, EndFrequency, 5, 2000},
                 {kIdEndDuty, EndDuty, 0, 100}};
    // The casts keep the comparisons signed, like the bounds; a value above the int range turns
    // negative and is refused by the low bound.
    for (const auto& w : whole)
        if (int(w.value) < w.low || int(w.value) > w.high)
            return {w.id, IntRangeMessage(w.low, w.high)};
    const struct {
        int id;
        float value;
        double low;
    } times[] = {{kIdRampTime, RampTime, 0.2}, {kIdHoldTime, HoldTime, 0}, {kIdCoolTime, CoolTime, 0}};
    for (const auto& t : times)
        if (OutsideShown(t.value, t.low, 100, 2))
            return {t.id, FloatRangeMessage(t.low, 100, 2)};
    return {};
}

// The step ramp.

void CRampRv20Page::Load(const CProcPrmData& r)
{
    // Capped because entry 0 is taken by the start: Steps[StepCount] must still lie inside the
    // array.
    StepCount = int(std::min<uint32_t>(r.rampStepCount, kMaxSteps));
    Steps = r.rampSteps;
    CoolTime = r.rampCoolTime;
}

void CRampRv20Page::Store(CProcPrmData& r) const
{
    r.rampStepCount = uint32_t(StepCount);
    r.rampSteps = Steps;
    r.rampCoolTime = CoolTime;
}

float CRampRv20Page::GetTotalTime() const
{
    float total = CoolTime;
    // Entry 0 is the start and has no time of its own, so the sum begins at 1.
    for (int k = 1; k <= StepCount; ++k)
        total += Steps[size_t(k)].time;
    return total;
}

bool CRampRv20Page::IsReadOnly(int row, int column) const
{
    // With 3 steps the locked cells are row 1, column 1 (the start's time) and row 5, column 2
    // (the cool row's power).
    return (row == 1 && column == 1) || (row == StepCount + 2 && column == 2);
}

CString CRampRv20Page::CellText(int row, int column) const
{
    if (row == StepCount + 2)
        return column == 1 ? CString::Formatted(CString(u"%0.2f"), double(CoolTime)) : CString(u"0");
    const CProcPrmData::RampStep& step = Steps[size_t(row - 1)];
    if (column == 1)
        return row == 1 ? CString() : CString::Formatted(CString(u"%0.2f"), double(step.time));
    return CString::Formatted(CString(u"%i"), int(step.power));
}

CPageCheck CRampRv20Page::SetCell(int row, int column, const CString& text)
{
    if (row < 1 || row > StepCount + 2 || IsReadOnly(row, column))
        return {};
    const std::string utf8 = text.ToUtf8();
    const char* begin = utf8.c_str();
    char* end = nullptr;
    if (column == 1) {
        const double value = std::strtod(begin, &end);
        // end stays at begin when no number could be read; text after a number is ignored, so "5
        // s" gives 5.
        if (end == begin)
            return {kIdRampGrid, CString(u"Enter a number.")};
        const bool coolRow = row == StepCount + 2;
        const double low = coolRow ? 0 : 0.1;
        if (value < low || value > 100)
            return {kIdRampGrid, FloatRangeMessage(low, 100, 2)};
        (coolRow ? CoolTime : Steps[size_t(row - 1)].time) = float(value);
        return {};
    }
    const long value = std::strtol(begin, &end, 10);
    if (end == begin)
        return {kIdRampGrid, CString(u"Enter an integer.")};
    if (value < 0 || value > 100)
        return {kIdRampGrid, IntRangeMessage(0, 100)};
    Steps[size_t(row - 1)].power = uint16_t(value);
    return {};
}

bool CRampRv20Page::AddStep(int currentRow)
{
    if (!CanAddStep())
        return false;
    const int n = StepCount;
    // The selected step is doubled below itself; the start, the cool row or none append.
    const int at = currentRow < 2 || currentRow > n ? n + 1 : currentRow;
    // Moves the entries up from the end so that none is overwritten before it is copied. With n =
    // 3 and row 2 selected, at is 2: entry 3 goes to 4, entry 2 to 3, and entry 1, the selected
    // step, is then copied into 2.
    for (int k = n + 1; k > at; --k)
        Steps[size_t(k)] = Steps[size_t(k - 1)];
    Steps[size_t(at)] = Steps[size_t(at - 1)];
    ++StepCount;
    return true;
}

int CRampRv20Page::DeleteStep(int row)
{
    if (!CanDeleteStep(row))
        return 0;
    for (int k = row - 1; k < StepCount; ++k)
        Steps[size_t(k)] = Steps[size_t(k + 1)];
    --StepCount;
    // Removing the last step would leave the cool row current, so the row above is returned: with
    // 3 steps, removing row 4 leaves StepCount at 2, and 4 > 3 gives 3.
    return row > StepCount + 1 ? row - 1 : row;
}

} // namespace tarnex::process
