/*
 * Moves the settings of the pierce page and the rapid pierce page between the process record and
 * the values shown, and checks them. Load multiplies lengths and pressures by the page's unit
 * factors and Store divides by the same factors, so the record keeps its own units whichever are
 * shown. SetMetric converts the shown values in place and then switches the factors. Check stops
 * at the first box out of range and answers its id with a message. The adaptive pierce keeps a
 * second frequency and duty pair, which ChangeMode exchanges with the pair in use.
 */
#include "process/editor/PiercePages.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "process/editor/CutPage.h"
#include "process/editor/ProcPrmSheetModel.h"
#include "process/library/ProcPrmData.h"

#include <cmath>

namespace tarnex::process {

namespace {

// Ids of the boxes that a refusal points at. Both pages use the stand-off and pressure ids, so the
// same number can mean a box on either page.
constexpr int kIdBeamOff = 8004;
constexpr int kIdStandOffFrom = 8006, kIdStandOffTo = 8009, kIdPressure = 8017, kIdFinalFrequency = 8051;
constexpr int kIdFinalDuty = 8055, kIdFinalDwell = 8058, kIdZHold = 8119, kIdCheckTime = 8166;
constexpr int kIdThruThreshold = 8282, kIdAdaptiveThreshold = 8285;
constexpr int kIdRapidCoolTime = 8031, kIdRapidBlastOff = 8034, kIdRapidBlastOn = 8033, kIdRapidTime = 8002;

// Frequency and duty as both the page and the record accept them.
CPageCheck CheckPulse(const CProcPrmData& r, uint32_t frequency, uint32_t duty, bool superpulse, int frequencyId,
                      int dutyId)
{
    // The frequency is tested first because the accepted duty range is worked out for that
    // frequency.
    if (!IsValidFrequency(r.Config(), int(frequency), r.GetLibraryFamily(), superpulse))
        return Refuse(frequencyId, IntRangeMessage(r.GetMinFrequency(superpulse), r.GetMaxFrequency()));
    const auto [low, high] = AcceptedDutyRange(r, int(frequency), superpulse);
    if (int(duty) < low || int(duty) > high)
        return Refuse(dutyId, IntRangeMessage(low, high));
    return {};
}

CString PleaseSelectGas() { return CString(u"Please select an assist gas."); }

// The pressure factor's conversion of a whole pressure: times c, add 0.5, truncate.
uint32_t ConvertWhole(uint32_t value, double c) { return uint32_t(value * c + 0.5); }

} // namespace

// Types between the listed ones, such as 11, 14 and 15, answer false, so a new machine type must
// be added here by hand.
bool IsRV40FiberOrPrcMachine(const CConfigData& config)
{
    switch (config.MachineType) {
    case 9:
    case 10:
    case 12:
    case 13:
    case 16:
    case 17:
        return true;
    default:
        return false;
    }
}

bool NormalizeAdaptivePulse(uint32_t& frequency, uint32_t& duty)
{
    // A pair already at 50 Hz is left alone whatever its duty, and false tells the caller that
    // nothing was repaired.
    if (frequency == 50)
        return false;
    // Zero must be caught before the division below.
    if (frequency == 0) {
        frequency = 50;
        duty = 10;
        return true;
    }
    // The beam ON time in milliseconds is duty * 10 / frequency, so the duty scales with 50 /
    // frequency. For example, 100 Hz at 40 % is 4 ms and becomes 50 Hz at 20 %, which is 4 ms
    // again. The duty must be computed before the frequency is overwritten.
    duty = uint32_t(std::lround(double(duty) * 50.0 / frequency));
    frequency = 50;
    return true;
}

// The pierce page.

CString CPiercePage::Load(const CProcPrmData& r)
{
    fiber_ = r.Config().IsFiberControl();
    Mode = r.pierceType;
    Power = r.piercePower;
    Frequency = r.pierceInitialFrequency;
    Duty = r.pierceInitialDuty;
    SavedFrequency = r.savedPierceFrequency;
    SavedDuty = r.savedPierceDuty;
    StandOffFrom = float(r.PierceStandOffFrom * Units.L);
    StandOffTo = float(r.PierceStandOffTo * Units.L);
    Dwell = r.pierceInitialDwellTime;
    ZHold = float(r.ZHoldDistance * Units.L);
    PartCoolant = r.piercePartCoolant != 0;
    AirBlast = r.pierceAirBlast != 0;
    Superpulse = r.pierceSuperpulse != 0;
    // A record's port 0 becomes -1, which Check treats as no gas chosen when gases are picked by
    // port.
    GasPort = r.pierceGasPort - 1;
    AssistGas = r.pierceAssistGas;
    PressureWhole = RoundedTimes(r.pierceGasPressurePsi, Units.P);
    Pressure = float(r.pierceAssistGasPressure * Units.P);
    BeamSize = r.pierceBeamProfile;
    DetectThru = r.pierceThruDetection != 0;
    ThruLevel = r.pierceThruLevel;
    CheckTime = r.pierceThruDetectCheckTime;
    ThruThreshold = r.pierceThruThreshold;
    AdaptiveThreshold = r.adaptivePierceThreshold;
    FinalDwell = r.pierceFinalDwellTime;
    BeamOffTime = r.pierceBeamOffTime;
    FinalFrequency = r.pierceFinalFrequency;
    FinalDuty = r.pierceFinalDuty;
    // Outside the adaptive mode the adaptive pulse sits in the saved pair. It is normalised
    // without a message, and BeamOnTime is not touched, since ChangeMode derives it when the mode
    // is entered.
    if (Mode != kPierceAdaptive) {
        NormalizeAdaptivePulse(SavedFrequency, SavedDuty);
        return CString();
    }
    const bool repaired = NormalizeAdaptivePulse(Frequency, Duty);
    DetectThru = true;
    // Normalising has left the frequency at 50 Hz, so this never divides by zero; 10 % gives 10 *
    // 10 / 50 = 2 ms.
    BeamOnTime = double(Duty) * 10.0 / Frequency;
    if (!repaired)
        return CString();
    return CString(u"This process parameter file contains internal Adaptive Pierce pulse values created by an older "
                   u"version of control software that are now invalid.\n"
                   u"These values will now be repaired. You should check the Beam ON Time setting on the Pierce "
                   u"Parameters before using this file for Adaptive piercing.");
}

void CPiercePage::Store(CProcPrmData& r) const
{
    r.pierceType = Mode;
    r.piercePower = Power;
    r.pierceInitialFrequency = Frequency;
    // In the adaptive mode the ON time decides and Duty is ignored: 50 Hz with 3 ms stores 50 * 3
    // / 10 = 15 %. The other modes store Duty as it is.
    r.pierceInitialDuty = Mode == kPierceAdaptive ? uint32_t(std::lround(Frequency * BeamOnTime / 10.0)) : Duty;
    r.savedPierceFrequency = SavedFrequency;
    r.savedPierceDuty = SavedDuty;
    r.PierceStandOffFrom = float(StandOffFrom / Units.L);
    r.PierceStandOffTo = float(StandOffTo / Units.L);
    r.pierceInitialDwellTime = Dwell;
    r.ZHoldDistance = float(ZHold / Units.L);
    r.piercePartCoolant = PartCoolant;
    r.pierceAirBlast = AirBlast;
    r.pierceSuperpulse = Superpulse;
    StoreGas(r.Config(), GasPort, AssistGas, r.pierceAssistGas, r.pierceGasPort);
    // The record holds the pressure twice, as a whole number and as a float. Both are written from
    // the one value this control uses, Pressure on fibre and PressureWhole elsewhere, so that they
    // agree; the other page value is dropped.
    if (fiber_) {
        r.pierceGasPressurePsi = uint32_t(std::lround(Pressure / Units.P));
        r.pierceAssistGasPressure = float(Pressure / Units.P);
    } else {
        r.pierceGasPressurePsi = uint32_t(std::lround(PressureWhole / Units.P));
        r.pierceAssistGasPressure = float(PressureWhole / Units.P);
    }
    r.pierceBeamProfile = BeamSize;
    r.pierceThruDetection = DetectThru;
    r.pierceThruLevel = uint16_t(ThruLevel);
    r.pierceThruDetectCheckTime = CheckTime;
    r.pierceThruThreshold = uint16_t(ThruThreshold);
    r.adaptivePierceThreshold = uint16_t(AdaptiveThreshold);
    r.pierceFinalDwellTime = FinalDwell;
    r.pierceBeamOffTime = BeamOffTime;
    r.pierceFinalFrequency = FinalFrequency;
    r.pierceFinalDuty = FinalDuty;
    // These two flags repeat what the mode says and are rewritten on each store, so they cannot
    // disagree with pierceType.
    r.legacyRampedPierce = Mode == kPierceRamped;
    r.legacyMicroWeld = Mode == kPierceMicroWeld;
}

void CPiercePage::SetMetric(bool metric)
{
    const CPageUnits to = CPageUnits::Of(metric);
    // Without this return a second call with the same units would apply the factors again.
    if (to.IsMetric() == Units.IsMetric())
        return;
    // The factors lead from the current units to the new ones, so Units may change only after the
    // last conversion.
    const double b = Units.LengthTo(to);
    const double c = metric ? CPageUnits::kKpa : kPsiPerKpa;
    StandOffFrom = float(StandOffFrom * b);
    StandOffTo = float(StandOffTo * b);
    ZHold = float(ZHold * b);
    Pressure = float(Pressure * c);
    // The whole pressure is rounded at each switch, so going to the other units and back need not
    // return the same number; the float pressure has no such rounding step.
    PressureWhole = ConvertWhole(PressureWhole, c);
    Units = to;
}

// True when the configuration has the process monitor, the laser code is not RV-10 style, and the
// mode is neither 0, micro weld nor 6. Check tests the thru-detection fields only when this holds
// and DetectThru is set.
bool CPiercePage::IsProcessMonitorMode(const CProcPrmData& r) const
{
    return r.Config().ProcessMonitor && !IsRv10StyleCode(r.laserCode) && Mode != 0 && Mode != kPierceMicroWeld &&
           Mode != 6;
}

CPageCheck CPiercePage::Check(const CProcPrmSheetModel& sheet, bool saving) const
{
    const CProcPrmData& r = sheet.Record();
    const CConfigData& cfg = r.Config();
    const bool rv10 = IsRv10StyleCode(r.laserCode);
    const bool superpulse = r.GetLibraryFamily() == 1 && Superpulse;
    const int lengthDecimals = Units.LengthDecimals();

    // The Z hold is checked before the return for mode 0, so a record without a pierce can still
    // be refused for it. Its limit is 5 in the record's length unit, scaled to the shown one.
    const bool zHoldShown = Mode != 6 && Mode != kPierceMicroWeld && !rv10;
    if (zHoldShown && OutsideShown(ZHold, 0, 5 * Units.L, Units.IsMetric() ? 0 : 1))
        return Refuse(kIdZHold, FloatRangeMessage(0, 5 * Units.L, Units.IsMetric() ? 0 : 1));
    // Without a pierce no later field matters.
    if (Mode <= 0)
        return {};
    // The ramped pierce's dwell is not checked, and neither is that of mode 6.
    const bool dwellDerived = Mode == kPierceRamped;
    if (Mode != 6 && !dwellDerived && OutsideShown(Dwell, 0.01, 100, 2))
        return Refuse(kIdDwell, FloatRangeMessage(0.01, 100, 2));
    if (IsProcessMonitorMode(r) && DetectThru) {
        if (OutsideShown(CheckTime, 0, 100, 2))
            return Refuse(kIdCheckTime, FloatRangeMessage(0, 100, 2));
        // The thresholds are unsigned, so only the upper end needs a test. 4095 also fits the
        // 16-bit fields that Store narrows them to.
        if (ThruThreshold > 4095)
            return Refuse(kIdThruThreshold, IntRangeMessage(0, 4095));
        if (Mode == kPierceAdaptive && AdaptiveThreshold > 4095)
            return Refuse(kIdAdaptiveThreshold, IntRangeMessage(0, 4095));
    }
    if (int(Power) < r.GetMinPower() || int(Power) > r.GetMaxPower())
        return Refuse(kIdPower, IntRangeMessage(r.GetMinPower(), r.GetMaxPower()));
    // The final pulse is checked with the mode 5 fields only: outside mode 5 its boxes are hidden.
    if (!(rv10 && Mode == kPierceRamped) && Mode != kPierceAdaptive)
        if (CPageCheck pulse = CheckPulse(r, Frequency, Duty, superpulse, kIdFrequency, kIdDuty); !pulse.Passed())
            return pulse;

    // The limits depend on the mode and come in the record's units, so they are scaled before
    // being compared with the shown values.
    const double maxStandOff = sheet.GetMaxPierceStandoff(Mode) * Units.L;
    const double minStandOff = r.GetMinStandoff(Mode) * Units.L;
    if (OutsideShown(StandOffFrom, minStandOff, maxStandOff, lengthDecimals))
        return Refuse(kIdStandOffFrom, FloatRangeMessage(minStandOff, maxStandOff, lengthDecimals));
    const bool standOffToShown = Mode != 6 && !rv10;
    if (standOffToShown && OutsideShown(StandOffTo, minStandOff, maxStandOff, lengthDecimals))
        return Refuse(kIdStandOffTo, FloatRangeMessage(minStandOff, maxStandOff, lengthDecimals));

    // With gas names the chosen gas decides, otherwise the port index, where -1 means none.
    if (cfg.UseGasNames ? AssistGas == kGasUnset : GasPort < 0)
        return Refuse(kIdGas, PleaseSelectGas());
    if (CPageCheck pressure =
            CheckPressure(kIdPressure, r, Units, Mode == kPierceMicroWeld, fiber_, Pressure, PressureWhole);
        !pressure.Passed())
        return pressure;
    const bool beamSizeShown = cfg.IsRV40Control() || IsMachine(cfg.MachineType, MachineKind::RV50Prc) || cfg.Raruze;
    if (beamSizeShown) {
        // The same field has two scales: 0 to 4 with Raruze set, 100 to 250 on the other controls
        // that show it.
        const int low = cfg.Raruze ? 0 : 100, high = cfg.Raruze ? 4 : 250;
        if (BeamSize < low || BeamSize > high)
            return Refuse(kIdBeamSize, IntRangeMessage(low, high));
    }
    if (saving) {
        CString message;
        // The answer is compared with each stand-off to find the box to refuse. When both
        // stand-offs are equal the From box is refused, and a value matching neither lets the
        // check go on.
        const double over = sheet.CheckZTravel(message);
        if (over > 0.002 && std::fabs(over - StandOffFrom) < 0.0001)
            return Refuse(kIdStandOffFrom, message);
        if (over > 0.002 && std::fabs(over - StandOffTo) < 0.0001)
            return Refuse(kIdStandOffTo, message);
    }
    // This is the condition under which IsModeOffered offers the precision pierce; change both
    // together, or fields may go unchecked in a mode that can be chosen.
    const bool precisionControl = (cfg.IsFiberControl() && cfg.VeviduvoHead) || cfg.IsRV70Control();
    if (Mode == kPiercePrecision && precisionControl) {
        if (OutsideShown(FinalDwell, 0.01, 100, 2))
            return Refuse(kIdFinalDwell, FloatRangeMessage(0.01, 100, 2));
        if (OutsideShown(BeamOffTime, 0, 5, 2))
            return Refuse(kIdBeamOff, FloatRangeMessage(0, 5, 2));
        if (CPageCheck pulse = CheckPulse(r, FinalFrequency, FinalDuty, superpulse, kIdFinalFrequency, kIdFinalDuty);
            !pulse.Passed())
            return pulse;
    }
    return {};
}

// Decides by configuration, laser code and material whether a mode can be chosen. No pierce and
// fixed dwell are there for every machine, and a mode without a case is not offered.
bool CPiercePage::IsModeOffered(int mode, const CProcPrmSheetModel& sheet)
{
    const CProcPrmData& r = sheet.Record();
    const CConfigData& cfg = r.Config();
    switch (mode) {
    case kPierceNone:
    case kPierceFixedDwell:
        return true;
    case kPierceRamped:
        return !sheet.IsLayeredFabric() && !cfg.IsFiberControl();
    case kPierceMicroWeld:
        return cfg.MicroWeld && !IsRv10StyleCode(r.laserCode) && !sheet.IsLayeredFabric();
    case kPiercePrecision:
        return (cfg.IsFiberControl() && cfg.VeviduvoHead) || cfg.IsRV70Control();
    default:
        return false;
    }
}

bool CPiercePage::ChangeMode(int mode, CProcPrmSheetModel& sheet)
{
    const int old = Mode;
    // Choosing the current mode again must not swap the pulses or mark the sheet modified.
    if (mode == old)
        return false;
    if (mode == kPierceAdaptive) {
        // The saved pair is the adaptive pulse here. After the swap it is in use, and the former
        // mode's pulse waits in the saved pair.
        std::swap(Frequency, SavedFrequency);
        std::swap(Duty, SavedDuty);
        // A saved frequency of 0 has no ON time to derive, so 2 ms is taken; 50 Hz at 15 % gives 3
        // ms.
        BeamOnTime = Frequency ? double(Duty) * 10.0 / Frequency : 2.0;
        DetectThru = true;
    } else if (old == kPierceAdaptive) {
        const uint32_t adaptiveFrequency = Frequency;
        Frequency = SavedFrequency;
        Duty = SavedDuty;
        SavedFrequency = adaptiveFrequency;
        // The adaptive duty is rebuilt from the ON time, as in Store, so an edited ON time
        // survives leaving the mode: 50 Hz and 4 ms are saved as 20 %.
        SavedDuty = uint32_t(std::lround(adaptiveFrequency * BeamOnTime / 10.0));
    }
    // These options are cleared for good: leaving micro weld later does not bring back their
    // former values.
    if (mode == kPierceMicroWeld) {
        PartCoolant = false;
        sheet.Cut.DynamicPowerControl = false;
        sheet.Cut.DynamicAssistGas = false;
        sheet.Cut.OptionCheck = false;
        DetectThru = false;
    }
    Mode = mode;
    sheet.MarkModified();
    // The pages are rebuilt when either the old or the new mode is ramped or micro weld. Going
    // from fixed dwell to precision answers false, while ramped to fixed dwell answers true.
    const auto decides = [](int m) { return m == kPierceRamped || m == kPierceMicroWeld; };
    return decides(old) || decides(mode);
}

// The rapid pierce page.

void CRapidPiercePage::Load(const CProcPrmData& r)
{
    fiber_ = r.Config().IsFiberControl();
    Power = r.rapidPiercePower;
    Frequency = r.rapidPierceFrequency;
    Duty = r.rapidPierceDuty;
    StandOff = float(r.rapidPierceStandOff * Units.L);
    Time = r.rapidPierceTime;
    CoolTime = r.rapidPierceCoolTime;
    BlastOffTime = r.airBlastOffTime;
    BlastOnTime = r.airBlastOnTime;
    PressureWhole = RoundedTimes(r.rapidPierceGasPressurePsi, Units.P);
    Pressure = float(r.rapidPierceGasPressure * Units.P);
    // The rapid pierce has no gas of its own: it reads the pierce fields, and Store leaves them
    // alone.
    GasPort = r.pierceGasPort - 1;
    AssistGas = r.pierceAssistGas;
    // On the listed machines the flag is dropped on loading, so the next Store also clears it in
    // the record.
    AutoMist = !IsRV40FiberOrPrcMachine(r.Config()) && r.rapidPierceAutoMist != 0;
}

void CRapidPiercePage::Store(CProcPrmData& r) const
{
    r.rapidPiercePower = Power;
    r.rapidPierceDuty = Duty;
    r.rapidPierceFrequency = CProcPrmData::DefaultRapidPierceFrequency(r.GetLibraryFamily());
    r.rapidPierceTime = Time;
    r.rapidPierceCoolTime = CoolTime;
    r.airBlastOffTime = BlastOffTime;
    r.airBlastOnTime = BlastOnTime;
    r.rapidPierceAutoMist = AutoMist;
    r.rapidPierceStandOff = float(StandOff / Units.L);
    // As on the pierce page, one shown pressure feeds both record fields.
    if (fiber_) {
        r.rapidPierceGasPressurePsi = uint32_t(std::lround(Pressure / Units.P));
        r.rapidPierceGasPressure = float(Pressure / Units.P);
    } else {
        r.rapidPierceGasPressurePsi = uint32_t(std::lround(PressureWhole / Units.P));
        r.rapidPierceGasPressure = float(PressureWhole / Units.P);
    }
}

// Converts the stand-off and the pressures; times, power and pulse have no unit to change. Units
// is switched last because LengthTo needs the old one.
void CRapidPiercePage::SetMetric(bool metric)
{
    const CPageUnits to = CPageUnits::Of(metric);
    if (to.IsMetric() == Units.IsMetric())
        return;
    const double c = metric ? CPageUnits::kKpa : kPsiPerKpa;
    StandOff = float(StandOff * Units.LengthTo(to));
    Pressure = float(Pressure * c);
    PressureWhole = ConvertWhole(PressureWhole, c);
    Units = to;
}

// Copies the gas from the pierce page rather than the record, so a choice not yet stored there is
// followed too.
void CRapidPiercePage::TakeGas(const CPiercePage& pierce)
{
    GasPort = pierce.GasPort;
    AssistGas = pierce.AssistGas;
}

CPageCheck CRapidPiercePage::Check(const CProcPrmSheetModel& sheet, bool saving) const
{
    const CProcPrmData& r = sheet.Record();
    if (int(Power) < r.GetMinPower() || int(Power) > r.GetMaxPower())
        return Refuse(kIdPower, IntRangeMessage(r.GetMinPower(), r.GetMaxPower()));
    const std::pair<int, float> times[] = {{kIdRapidTime, Time},
                                           {kIdRapidCoolTime, CoolTime},
                                           {kIdRapidBlastOff, BlastOffTime},
                                           {kIdRapidBlastOn, BlastOnTime}};
    for (const auto& [id, value] : times)
        if (OutsideShown(value, 0, 100, 2))
            return Refuse(id, FloatRangeMessage(0, 100, 2));
    // Both blasts must fit into the pierce and cool time; 0.001 s absorbs float rounding. This
    // relation is tested only when saving, so the four times may disagree while they are being
    // edited.
    if (saving && BlastOnTime + BlastOffTime > Time + CoolTime + 0.001f) {
        CString message(u"Airblast on time + Airblast off time must be less than or equal to Pierce time + Cool time.");
        // The cool time that would just fit: with blasts of 2 s and 1.5 s and a pierce time of 1 s
        // it is 2.5 s. Above 100 s nothing is suggested, because the cool time box would refuse
        // the value.
        const double cool = double(BlastOnTime) + BlastOffTime - Time;
        if (cool <= 100)
            message += CString::Formatted(CString(u"\nSuggestion: increase Cool time to %.2f seconds."), cool);
        return Refuse(kIdRapidCoolTime, message);
    }
    // The limit functions take a pierce mode; 7 is passed for the rapid pierce.
    constexpr int kRapidKind = 7;
    const double low = r.GetMinStandoff(kRapidKind) * Units.L;
    const double high = sheet.GetMaxPierceStandoff(kRapidKind) * Units.L;
    if (OutsideShown(StandOff, low, high, Units.LengthDecimals()))
        return Refuse(kIdStandOffFrom, FloatRangeMessage(low, high, Units.LengthDecimals()));
    if (!r.Config().UseGasNames && GasPort < 0)
        return Refuse(kIdGas, PleaseSelectGas());
    if (CPageCheck pressure = CheckPressure(kIdPressure, r, Units, false, fiber_, Pressure, PressureWhole);
        !pressure.Passed())
        return pressure;
    // Runs last, after the stand-off has passed its own range. Only a result that matches the
    // shown stand-off is refused here.
    if (saving) {
        CString message;
        const double over = sheet.CheckZTravel(message);
        if (over > 0.002 && std::fabs(over - StandOff) < 0.0001)
            return Refuse(kIdStandOffFrom, message);
    }
    return {};
}

} // namespace tarnex::process
