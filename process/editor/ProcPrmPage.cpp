/*
 * Holds the texts, limit checks and storage rules that the sheet's pages share, as functions that
 * keep no state between calls. A refused value's message gets its limits through one formatter,
 * and the float check compares at the same decimals the message prints, so the user is never shown
 * a limit that would itself be refused.
 */
#include "process/editor/ProcPrmPage.h"

#include "config/ConfigData.h"
#include "platform/Printf.h"
#include "platform/SharedTextIds.h"
#include "platform/StringTable.h"
#include "process/library/NcProcessParams.h"
#include "process/library/ProcPrmData.h"

#include <cmath>

namespace tarnex::process {

namespace {

// Both markers are replaced by name, so the table's text may put the limits in either order.
CString Limits(int id, const CString& low, const CString& high)
{
    CString text(StringTableText(id));
    text.Replace(CString(u"%1"), low);
    text.Replace(CString(u"%2"), high);
    return text;
}
} // namespace

CString PageCaption(ProcPage page)
{
    switch (page) {
    case ProcPage::Cut:
        return CString(u"Cut");
    case ProcPage::Pierce:
        return CString(u"Pierce");
    case ProcPage::RapidPierce:
        return CString(u"Rapid Prc.");
    case ProcPage::RampRv10:
    case ProcPage::RampRv20:
        return CString(u"Ramped Prc.");
    case ProcPage::DynPower:
        return CString(u"DPC");
    case ProcPage::Focus:
    case ProcPage::FocusSingle:
        return CString(u"Focus");
    case ProcPage::Notes:
        return CString(u"Notes");
    case ProcPage::Fabric:
        return CString(u"Fabric");
    case ProcPage::Aux:
        return CString(u"Aux.");
    }
    return CString();
}

CString IntRangeMessage(int64_t minimum, int64_t maximum)
{
    // The cast gives %lld the exact type it expects, as int64_t is plain long on some platforms.
    return Limits(kEnterIntegerBetween, CString::Formatted(CString(u"%lld"), static_cast<long long>(minimum)),
                  CString::Formatted(CString(u"%lld"), static_cast<long long>(maximum)));
}

CString FloatRangeMessage(double minimum, double maximum, int decimals)
{
    return Limits(kEnterNumberBetween, FixedText(minimum, decimals), FixedText(maximum, decimals));
}

CString FixedText(double value, int decimals)
{
    // The inner call builds the format, with %% leaving one percent sign: 2 decimals give "%.2f".
    return CString::Formatted(CString::Formatted(CString(u"%%.%df"), decimals), value);
}

bool OutsideShown(double value, double minimum, double maximum, int decimals)
{
    // At 3 decimals and a maximum of 0.15, 0.1504 rounds to 150 and passes, while 0.1506 rounds to
    // 151 and is refused.
    const double scale = std::pow(10.0, decimals);
    const auto shown = [scale](double v) { return std::round(v * scale); };
    return shown(value) < shown(minimum) || shown(value) > shown(maximum);
}

std::pair<int, int> AcceptedDutyRange(const CProcPrmData& record, int frequency, bool superpulse)
{
    const CNcProcessParams check(record.Config());
    // This start is the empty range returned when no duty passes. Gaps are not reported: if 5, 6
    // and 8 pass, the result is 5 to 8.
    int low = 1, high = 0;
    bool any = false;
    for (int duty = record.GetMinDutyCycle(frequency); duty <= record.GetMaxDutyCycle(frequency, superpulse); ++duty) {
        if (!check.CheckDuty(superpulse, frequency, duty))
            continue;
        if (!any)
            low = duty;
        high = duty;
        any = true;
    }
    return {low, high};
}

CPageCheck CheckPressure(int id, const CProcPrmData& record, const CPageUnits& units, bool microWeld, bool fiber,
                         float real, uint32_t whole)
{
    const long low = std::lround(record.GetMinGasPressure() * units.P);
    const long high = std::lround(record.GetMaxGasPressure(microWeld) * units.P);
    // Only one of real and whole is read, by control type. The cast to long keeps the comparison
    // signed.
    if (fiber ? OutsideShown(real, double(low), double(high), 1) : (long(whole) < low || long(whole) > high))
        return {id, fiber ? FloatRangeMessage(double(low), double(high), 1) : IntRangeMessage(low, high)};
    return {};
}

void StoreGas(const CConfigData& config, int portIndex, int gasCode, int32_t& gas, int32_t& port)
{
    // With gas names portIndex is ignored; without them it counts from 0 while the stored port
    // counts from 1.
    if (config.UseGasNames) {
        gas = gasCode;
        port = gasCode == kGasOxygen ? 1 : 2;
    } else {
        gas = portIndex == 0 ? kGasOxygen : kGasUnset;
        port = portIndex + 1;
    }
}

int RoundToTen(int value) { return (value + 5) / 10 * 10; }

} // namespace tarnex::process
