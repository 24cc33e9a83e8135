/*
 * Carries the cutting conditions of a process record through the editor page: Load fills the
 * fields in page units, SetMetric converts them in place, Check tests them and Store writes them
 * back. Load also remembers the control type and library family that Store and Check use, so it
 * has to run first. One checkbox, OptionCheck, stands for one of three record flags, chosen by
 * CutOptionOf. The setters at the end run Check before a change that rebuilds the page, and leave
 * the settings as they were when it fails.
 */
#include "process/editor/CutPage.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "process/editor/PiercePages.h"
#include "process/editor/ProcPrmSheetModel.h"
#include "process/library/ProcPrmData.h"

#include <cmath>

namespace tarnex::process {

namespace {

constexpr int kIdFeedrate = 8004;
constexpr int kIdStandOff = 8006, kIdPressure2 = 8010, kIdKerf = 8011, kIdOptionalStandOff = 8038;
constexpr int kIdBurst = 8040, kIdDpcPercent = 8041, kIdPressure1 = 8147, kIdGain = 8289;
constexpr int kIdThreshold = 8286, kIdThickness = 8292, kIdResponseMs = 8339;

uint32_t Divided(uint32_t value, double factor) { return uint32_t(value / factor + 0.5); }

} // namespace

// The order decides: a record of family 1 gets Superpulse even on a full-feature control, and
// PartCoolant is left for controls that are none of the three named last.
CutOption CutOptionOf(const CProcPrmData& r)
{
    const CConfigData& cfg = r.Config();
    if (r.GetLibraryFamily() == 1)
        return CutOption::Superpulse;
    if (cfg.IsFullFeatureControl())
        return CutOption::LayeredFabric;
    if (!cfg.IsRV40Control() && !cfg.IsFiberControl() && !IsMachine(cfg.MachineType, MachineKind::RV50Prc))
        return CutOption::PartCoolant;
    return CutOption::None;
}

void CCutPage::Load(const CProcPrmData& r)
{
    fiber_ = r.Config().IsFiberControl();
    family_ = r.GetLibraryFamily();
    Power = r.cutPower;
    Frequency = r.cutFrequency;
    Duty = r.cutDutyCycle;
    Feedrate = RoundedTimes(r.cutFeedrate, Units.L);
    AuxPower = r.auxPower;
    AuxFrequency = r.auxFrequency;
    AuxDuty = r.auxDutyCycle;
    AuxFeedrate = RoundedTimes(r.auxFeedrate, Units.L);
    PrecutDwell = r.precutDwellTime;
    DpcPercent = r.DPCFeedPercent;
    Kerf = float(r.KerfWidth * Units.L);
    StandOff = float(r.CutNozzleStandOff * Units.L);
    OptionalStandOff = float(r.OptionalCutStandOff * Units.L);
    Thickness = float(r.Thickness * Units.L);
    // Both pressures are held twice, as a whole number and as a float, from separate record
    // fields; fiber_ decides in Store which copy counts.
    Pressure1Whole = RoundedTimes(r.cutGasPressurePsi, Units.P);
    Pressure2Whole = RoundedTimes(r.optionalPressurePsi, Units.P);
    Pressure1 = float(r.cutAssistGasPressure * Units.P);
    Pressure2 = float(r.cutOptionalPressure * Units.P);
    BurstLength = r.powerBurstLength;
    BurstTime = r.powerBurstTime;
    Superpulse = r.cutSuperpulse != 0;
    LayeredFabric = r.layeredFabric != 0;
    PartCoolant = r.cutPartCoolant != 0;
    switch (CutOptionOf(r)) {
    case CutOption::Superpulse:
        OptionCheck = Superpulse;
        break;
    case CutOption::LayeredFabric:
        OptionCheck = LayeredFabric;
        break;
    case CutOption::PartCoolant:
        OptionCheck = PartCoolant;
        break;
    case CutOption::None:
        OptionCheck = false;
        break;
    }
    DynamicPowerControl = r.dynamicPowerControl != 0;
    // The record counts ports from 1 and the page from 0, so a stored 0 becomes -1, which Check
    // treats as no port chosen.
    GasPort = r.cutGasPort - 1;
    AssistGas = r.cutAssistGas;
    BeamProfile = r.cutBeamProfile;
    LossOfCut = r.lossOfCutDetection != 0;
    LightLevel = r.lossOfCutLevel;
    Threshold = r.lossOfCutThreshold;
    Gain = r.processMonitorGain;
    UseHss = r.UseHSS != 0;
    Response = r.FilterLossOfCutResponse(r.lossOfCutResponse);
    // For families 5 and 6 dynamic gas is held as off here, and Store leaves the record's own
    // value untouched.
    DynamicAssistGas = family_ != 5 && family_ != 6 && r.dynamicAssistGas != 0;
}

void CCutPage::Store(CProcPrmData& r) const
{
    const bool rv10 = IsRv10StyleCode(r.laserCode);
    r.cutPower = Power;
    r.cutFrequency = Frequency;
    r.cutDutyCycle = Duty;
    r.cutFeedrate = Divided(Feedrate, Units.L);
    r.auxPower = AuxPower;
    r.auxFrequency = AuxFrequency;
    r.auxDutyCycle = AuxDuty;
    r.auxFeedrate = Divided(AuxFeedrate, Units.L);
    r.precutDwellTime = PrecutDwell;
    r.DPCFeedPercent = DpcPercent;
    r.KerfWidth = float(Kerf / Units.L);
    r.CutNozzleStandOff = float(StandOff / Units.L);
    r.OptionalCutStandOff = float(OptionalStandOff / Units.L);
    r.Thickness = float(Thickness / Units.L);
    // Both record fields are written from the one copy that counts. Off fiber with a factor of
    // 6.9, a whole 600 gives 86.96: the psi field gets 87 and the float field 86.96.
    if (fiber_) {
        r.cutGasPressurePsi = uint32_t(std::lround(Pressure1 / Units.P));
        r.optionalPressurePsi = uint32_t(std::lround(Pressure2 / Units.P));
        r.cutAssistGasPressure = float(Pressure1 / Units.P);
        r.cutOptionalPressure = float(Pressure2 / Units.P);
    } else {
        r.cutGasPressurePsi = Divided(Pressure1Whole, Units.P);
        r.optionalPressurePsi = Divided(Pressure2Whole, Units.P);
        r.cutAssistGasPressure = float(Pressure1Whole / Units.P);
        r.cutOptionalPressure = float(Pressure2Whole / Units.P);
    }
    if (rv10)
        r.powerBurstLength = BurstLength;
    else
        r.powerBurstTime = BurstTime;
    // OptionCheck goes to the flag it stands for. When they are not the option, layered fabric and
    // part coolant are written from their own fields, while superpulse is cleared.
    const CutOption option = CutOptionOf(r);
    r.cutSuperpulse = option == CutOption::Superpulse && OptionCheck;
    r.layeredFabric = option == CutOption::LayeredFabric ? OptionCheck : LayeredFabric;
    r.cutPartCoolant = option == CutOption::PartCoolant ? OptionCheck : PartCoolant;
    r.dynamicPowerControl = DynamicPowerControl;
    StoreGas(r.Config(), GasPort, AssistGas, r.cutAssistGas, r.cutGasPort);
    r.cutBeamProfile = BeamProfile;
    r.lossOfCutDetection = LossOfCut;
    r.lossOfCutLevel = uint16_t(LightLevel);
    r.lossOfCutThreshold = uint16_t(Threshold);
    r.processMonitorGain = uint16_t(Gain);
    r.UseHSS = UseHss;
    r.lossOfCutResponse = uint16_t(Response);
    if (family_ != 5 && family_ != 6)
        r.dynamicAssistGas = DynamicAssistGas;
}

void CCutPage::SetMetric(bool metric)
{
    const CPageUnits to = CPageUnits::Of(metric);
    if (to.IsMetric() == Units.IsMetric())
        return;
    // The length factor is worked out from the old Units, so it precedes their replacement. The
    // pressure factor depends on the direction alone, so without the early return above a repeated
    // call would convert the pressures twice.
    const double b = Units.LengthTo(to);
    const double c = metric ? CPageUnits::kKpa : kPsiPerKpa;
    Feedrate = RoundedTimes(Feedrate, b);
    AuxFeedrate = RoundedTimes(AuxFeedrate, b);
    Kerf = float(Kerf * b);
    StandOff = float(StandOff * b);
    OptionalStandOff = float(OptionalStandOff * b);
    Thickness = float(Thickness * b);
    Pressure1 = float(Pressure1 * c);
    Pressure2 = float(Pressure2 * c);
    Pressure1Whole = RoundedTimes(Pressure1Whole, c);
    Pressure2Whole = RoundedTimes(Pressure2Whole, c);
    Units = to;
}

uint32_t CCutPage::LeaveFeedrate(uint32_t typed) const
{
    return Units.IsMetric() ? uint32_t(RoundToTen(int(typed))) : typed;
}

void CCutPage::UpdateDpcFeedrate(CProcPrmData& r) const
{
    r.dpcFeedrate = uint32_t((uint32_t(Feedrate / Units.L + 0.5)) * DpcPercent / 100);
}

// The first failure is returned, so the order of the tests decides which message the user sees.
// With saving false, a bad frequency, an unset gas name and the Z travel are let pass.
CPageCheck CCutPage::Check(const CProcPrmSheetModel& sheet, bool saving) const
{
    const CProcPrmData& r = sheet.Record();
    const CConfigData& cfg = r.Config();
    const bool rv10 = IsRv10StyleCode(r.laserCode);
    // On this tab the auxiliary power, frequency, duty and feedrate are tested in place of the
    // main ones.
    const bool aux = rv10 && Tab == 1;
    const uint32_t power = aux ? AuxPower : Power, frequency = aux ? AuxFrequency : Frequency;
    const uint32_t duty = aux ? AuxDuty : Duty, feed = aux ? AuxFeedrate : Feedrate;
    const bool superpulse = family_ == 1 && OptionCheck;

    if (int(power) < r.GetMinPower() || int(power) > r.GetMaxPower())
        return Refuse(kIdPower, IntRangeMessage(r.GetMinPower(), r.GetMaxPower()));
    if (saving && !IsValidFrequency(cfg, int(frequency), family_, superpulse))
        return Refuse(kIdFrequency, IntRangeMessage(r.GetMinFrequency(superpulse), r.GetMaxFrequency()));
    // The duty limits follow the main cut frequency on both tabs.
    const auto [lowDuty, highDuty] = AcceptedDutyRange(r, int(Frequency), superpulse);
    if (int(duty) < lowDuty || int(duty) > highDuty)
        return Refuse(kIdDuty, IntRangeMessage(lowDuty, highDuty));
    // Compared in 64 bits, since a feedrate above 2147483647 would turn negative as an int and
    // slip under the maximum.
    const int64_t maxFeed = Units.IsMetric() ? int64_t(r.GetMaxFeedrate() * Units.L + 0.5) : r.GetMaxFeedrate();
    if (int64_t(feed) > maxFeed)
        return Refuse(kIdFeedrate, IntRangeMessage(0, maxFeed));

    if (DynamicPowerControl && DpcPercent > 100)
        return Refuse(kIdDpcPercent, IntRangeMessage(0, 100));
    if (OutsideShown(PrecutDwell, 0, 100, 2))
        return Refuse(kIdDwell, FloatRangeMessage(0, 100, 2));
    if (OutsideShown(Kerf, 0, 0.5 * Units.L, Units.LengthDecimals(4, 3)))
        return Refuse(kIdKerf, FloatRangeMessage(0, 0.5 * Units.L, Units.LengthDecimals(4, 3)));
    const int lengthDecimals = Units.LengthDecimals();
    if (OutsideShown(Thickness, 0.005 * Units.L, 2 * Units.L, lengthDecimals))
        return Refuse(kIdThickness, FloatRangeMessage(0.005 * Units.L, 2 * Units.L, lengthDecimals));
    const double lowStandOff = r.GetMinStandoff(-1) * Units.L;
    const double highStandOff = sheet.GetMaxCutStandoff() * Units.L;
    if (OutsideShown(StandOff, lowStandOff, highStandOff, lengthDecimals))
        return Refuse(kIdStandOff, FloatRangeMessage(lowStandOff, highStandOff, lengthDecimals));
    if (OutsideShown(OptionalStandOff, lowStandOff, highStandOff, lengthDecimals))
        return Refuse(kIdOptionalStandOff, FloatRangeMessage(lowStandOff, highStandOff, lengthDecimals));

    // With gas names an unset gas is refused just on saving; with ports a negative index is
    // refused at any time.
    if (cfg.UseGasNames ? (saving && AssistGas == kGasUnset) : GasPort < 0)
        return Refuse(kIdGas, CString(u"Please select an assist gas."));
    const bool focusPressure = sheet.Focus.DagMode == 1;
    // Matters just when saving: with layered fabric and dynamic gas off, pressure 1 is skipped on
    // saving but tested otherwise. With dynamic gas on and a DagMode other than 1 it is left out
    // in both cases.
    const bool pressure1Shown = !sheet.IsLayeredFabric() && (!DynamicAssistGas || (rv10 && focusPressure));
    const bool pressure2Shown = !DynamicAssistGas || rv10;
    if (!DynamicAssistGas || focusPressure) {
        if (!saving || pressure1Shown)
            if (CPageCheck p1 = CheckPressure(kIdPressure1, r, Units, false, fiber_, Pressure1, Pressure1Whole);
                !p1.Passed())
                return p1;
    }
    if (pressure2Shown)
        if (CPageCheck p2 = CheckPressure(kIdPressure2, r, Units, false, fiber_, Pressure2, Pressure2Whole);
            !p2.Passed())
            return p2;
    if (rv10 ? BurstLength > 100 : OutsideShown(BurstTime, 0, 100, 2))
        return Refuse(kIdBurst, rv10 ? IntRangeMessage(0, 100) : FloatRangeMessage(0, 100, 2));
    if (cfg.IsRV40Control() || IsMachine(cfg.MachineType, MachineKind::RV50Prc) || cfg.Raruze) {
        // Raruze wins when it is set together with one of the other two: 0..4 rather than
        // 125..250.
        const int low = cfg.Raruze ? 0 : 125, high = cfg.Raruze ? 4 : 250;
        if (BeamProfile < low || BeamProfile > high)
            return Refuse(kIdBeamSize, IntRangeMessage(low, high));
    }
    if (cfg.ProcessMonitor) {
        const int highGain = cfg.IsFiberControl() && cfg.VeviduvoHead ? 255 : 10;
        if (Gain < 1 || Gain > highGain)
            return Refuse(kIdGain, IntRangeMessage(1, highGain));
        if (LossOfCut && (Threshold < 0 || Threshold > 4095))
            return Refuse(kIdThreshold, IntRangeMessage(0, 4095));
        if (LossOfCut && cfg.IsFiberControl() && cfg.VeviduvoHead && (Response < 0 || Response > 1000))
            return Refuse(kIdResponseMs, IntRangeMessage(0, 1000));
    }
    if (saving) {
        CString message;
        const double over = sheet.CheckZTravel(message);
        // The result is matched against the two stand-offs, to within 0.0001, to find the control
        // to mark; when it fits neither, the thickness is marked.
        if (over > 0.002) {
            if (std::fabs(over - StandOff) < 0.0001)
                return Refuse(kIdStandOff, message);
            if (std::fabs(over - OptionalStandOff) < 0.0001)
                return Refuse(kIdOptionalStandOff, message);
            return Refuse(kIdThickness, message);
        }
    }
    return {};
}

CPageCheck CCutPage::SetDynamicPowerControl(bool on, CProcPrmSheetModel& sheet)
{
    // Run before the change, so it tests under the old setting and a failure leaves flag and sheet
    // as they were.
    if (CPageCheck check = Check(sheet, false); !check.Passed())
        return check;
    DynamicPowerControl = on;
    sheet.MarkModified();
    sheet.RebuildPages(ProcPage::Cut);
    return {};
}

CPageCheck CCutPage::SetDynamicAssistGas(bool on, CProcPrmSheetModel& sheet)
{
    if (CPageCheck check = Check(sheet, false); !check.Passed())
        return check;
    DynamicAssistGas = on;
    sheet.MarkModified();
    sheet.RebuildPages(ProcPage::Cut);
    return {};
}

CPageCheck CCutPage::SetOptionCheck(bool on, CProcPrmSheetModel& sheet)
{
    if (CutOptionOf(sheet.Record()) != CutOption::LayeredFabric) {
        OptionCheck = on;
        sheet.MarkModified();
        return {};
    }
    if (CPageCheck check = Check(sheet, false); !check.Passed())
        return check;
    OptionCheck = on;
    // Turning layered fabric on clears part coolant, dynamic gas and the ramped and micro-weld
    // pierce modes; turning it off does not bring them back. PartCoolant is cleared as a field of
    // its own, because Store writes the record's coolant flag from it while layered fabric is the
    // option.
    if (on) {
        PartCoolant = false;
        DynamicAssistGas = false;
        sheet.Pierce.PartCoolant = false;
        if (sheet.Pierce.Mode == kPierceRamped || sheet.Pierce.Mode == kPierceMicroWeld)
            sheet.Pierce.Mode = kPierceNone;
    }
    sheet.MarkModified();
    sheet.RebuildPages(ProcPage::Cut);
    return {};
}

} // namespace tarnex::process
