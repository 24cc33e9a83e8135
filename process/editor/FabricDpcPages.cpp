/*
 * Holds the values of two editor pages in display units and moves them to and from a process
 * record. Load multiplies by the factors in Units, Store divides by them, and SetMetric converts
 * what the page holds without going back to the record. The fabric page tests a cell as it is
 * typed, while the power page tests its values together in Check, since its minimum and maximum
 * limit each other. DpcPulseData stands apart and works out pulse times from plain numbers.
 */
#include "process/editor/FabricDpcPages.h"

#include "config/ConfigData.h"
#include "process/editor/ProcPrmSheetModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnex::process {

namespace {
// Returned with a refusal to tell the caller which value was turned down.
constexpr int kIdMinPower = 8036, kIdMaxPower = 8338, kIdMinFrequency = 8301, kIdMaxFrequency = 8336;
} // namespace

// The fabric page.

void CFabricPage::Load(const CProcPrmData& r)
{
    for (size_t i = 0; i < Rows.size(); ++i) {
        const CProcPrmData::FabricLayer& layer = r.fabricLayers[i];
        Rows[i] = {layer.power, int(RoundedTimes(layer.feedrate, Units.L)), int(RoundedTimes(layer.pressure, Units.P))};
    }
}

void CFabricPage::Store(CProcPrmData& r) const
{
    // Adding 0.5 before the cut to int rounds values that are not negative. With a factor of 25.4
    // a feed of 1000 becomes 39.87 and is stored as 39, so a metric entry may come back slightly
    // changed.
    for (size_t i = 0; i < Rows.size(); ++i)
        r.fabricLayers[i] = {Rows[i].Power, int(Rows[i].Feedrate / Units.L + 0.5),
                             int(Rows[i].Pressure / Units.P + 0.5)};
}

void CFabricPage::SetMetric(bool metric)
{
    const CPageUnits to = CPageUnits::Of(metric);
    if (to.IsMetric() == Units.IsMetric())
        return;
    // The factors lead from the old units to the new ones, so Units may be replaced only after
    // they are taken. Power has no unit to convert.
    const double b = Units.LengthTo(to), c = Units.PressureTo(to);
    for (Row& row : Rows) {
        row.Feedrate = int(RoundedTimes(row.Feedrate, b));
        row.Pressure = int(RoundedTimes(row.Pressure, c));
    }
    Units = to;
}

// A column other than 1 or 2 is treated as pressure, the one column whose lower limit comes from
// the record.
std::pair<int, int> CFabricPage::Limits(const CProcPrmData& r, int column) const
{
    // The limits are kept in in/min and psi; the cells hold display units.
    switch (column) {
    case 1:
        return {0, r.GetMaxPower()};
    case 2:
        return {0, int(RoundedTimes(r.GetMaxFeedrate(), Units.L))};
    default:
        return {int(RoundedTimes(r.GetMinGasPressure(), Units.P)),
                int(RoundedTimes(r.GetMaxGasPressure(false), Units.P))};
    }
}

// Row and column count from 1 and are not tested here; a row outside 1 to 32 would read past the
// array.
int CFabricPage::Cell(int row, int column) const
{
    const Row& r = Rows[size_t(row - 1)];
    return column == 1 ? r.Power : column == 2 ? r.Feedrate : r.Pressure;
}

CPageCheck CFabricPage::SetCell(const CProcPrmData& r, int row, int column, const CString& text)
{
    // A cell outside the table is ignored, and the result is the same as for an accepted value.
    if (row < 1 || row > kFabricLayers || column < 1 || column > 3)
        return {};
    const std::string utf8 = text.ToUtf8();
    const char* begin = utf8.c_str();
    char* end = nullptr;
    // strtol skips leading spaces and stops at the first character it cannot use: "12abc" gives 12
    // and "3.7" gives 3.
    const long value = std::strtol(begin, &end, 10);
    // No digits were found, as with an empty text.
    if (end == begin)
        return {8086, CString(u"Enter an integer.")};
    const auto [low, high] = Limits(r, column);
    // The test is made on the long, before the cast to int. A number too big for long comes back
    // as the largest long and is refused here.
    if (value < low || value > high)
        return {8086, IntRangeMessage(low, high)};
    Row& cell = Rows[size_t(row - 1)];
    (column == 1 ? cell.Power : column == 2 ? cell.Feedrate : cell.Pressure) = int(value);
    return {};
}

// The dynamic power control page.

bool CDynPowerPage::HasFrequencyRows(const CConfigData& cfg)
{
    // A fibre control needs the head as well, while an RV70 control qualifies by itself. Check
    // uses the answer to decide which values it tests.
    return (cfg.IsFiberControl() && cfg.VeviduvoHead) || cfg.IsRV70Control();
}

void CDynPowerPage::Load(const CProcPrmData& r)
{
    MinPower = r.dpcMinimumPower;
    MaxPower = r.dpcMaximumPower;
    MinFrequency = r.dpcMinFrequency;
    MaxFrequency = r.dpcMaxFrequency;
    Feedrate = uint32_t(std::lround(r.dpcFeedrate * Units.L));
}

// The feed is left out on purpose: this page just shows it, and the Cut page writes it to the
// record.
void CDynPowerPage::Store(CProcPrmData& r) const
{
    r.dpcMinimumPower = MinPower;
    r.dpcMaximumPower = MaxPower;
    r.dpcMinFrequency = MinFrequency;
    r.dpcMaxFrequency = MaxFrequency;
}

void CDynPowerPage::SetMetric(bool metric)
{
    const CPageUnits to = CPageUnits::Of(metric);
    if (to.IsMetric() == Units.IsMetric())
        return;
    Feedrate = uint32_t(std::lround(Feedrate * Units.LengthTo(to)));
    Units = to;
}

void CDynPowerPage::ShowFeedrate(const CProcPrmData& r)
{
    // Starts from the record's value, not from the feed shown so far, so rounding does not add up.
    // In metric units 60 in/min is 1524 mm/min and shows as 1520.
    Feedrate = uint32_t(std::lround(r.dpcFeedrate * Units.L));
    if (Units.IsMetric())
        Feedrate = uint32_t(RoundToTen(int(Feedrate)));
}

CPageCheck CDynPowerPage::Check(const CProcPrmSheetModel& sheet, bool) const
{
    const CProcPrmData& r = sheet.Record();
    const int minPower = int(MinPower), maxPower = int(MaxPower);
    // Without frequency rows the minimum power is the one value tested, against a fixed top of
    // 100.
    if (!HasFrequencyRows(r.Config())) {
        if (minPower < r.GetMinDpcPower() || minPower > 100)
            return {kIdMinPower, IntRangeMessage(r.GetMinDpcPower(), 100)};
        return {};
    }
    if (minPower < r.GetMinDpcPower() || minPower > maxPower)
        return {kIdMinPower, IntRangeMessage(r.GetMinDpcPower(), maxPower)};
    // The test above has already shown that the minimum is not above the maximum, so what can
    // still refuse here is the limit of 100. A minimum above the maximum is thus reported on the
    // minimum; the frequencies below follow the same pattern.
    if (maxPower < minPower || maxPower > 100)
        return {kIdMaxPower, IntRangeMessage(minPower, 100)};
    const int minFrequency = int(MinFrequency), maxFrequency = int(MaxFrequency);
    if (minFrequency < r.GetMinFrequency(false) || minFrequency > maxFrequency)
        return {kIdMinFrequency, IntRangeMessage(r.GetMinFrequency(false), maxFrequency)};
    if (maxFrequency < minFrequency || maxFrequency > r.GetMaxFrequency())
        return {kIdMaxFrequency, IntRangeMessage(minFrequency, r.GetMaxFrequency())};
    return {};
}

// With laser code 1, frequency 1000, duty 50, minimum power 40 and feed 0, the scale 0.4 gives
// frequency 400 and duty 20. The on time is 20 * 10 / 400 = 0.5 ms of a 2.5 ms period, which
// leaves 2 ms off. Code 2 keeps 1000 and gets 0.2 ms on and 0.8 ms off.
CPulseData DpcPulseData(int laserCode, uint32_t frequency, uint32_t duty, uint32_t minPower, int pulseFeed)
{
    double f = frequency, d = duty;
    if (pulseFeed == 0) {
        const double scale = minPower / 100.0;
        const bool both =
            laserCode == 1 || laserCode == 8 || laserCode == 9 || laserCode == 11 || laserCode == 13 || laserCode == 14;
        const bool dutyOnly = laserCode == 2 || laserCode == 3 || laserCode == 5;
        if (both)
            f = std::round(f * scale);
        if (both || dutyOnly)
            d = std::round(d * scale);
    }
    CPulseData pulse;
    pulse.Frequency = int(f);
    pulse.Duty = int(d);
    // Scaling can round the frequency down to zero; the times then stay 0 instead of being divided
    // by it.
    if (f > 0) {
        pulse.OnTime = d * 10.0 / f;
        // A duty above 100 would make the off time negative, so it is held at 0.
        pulse.OffTime = std::max(0.0, 1000.0 / f - pulse.OnTime);
    }
    return pulse;
}

} // namespace tarnex::process
