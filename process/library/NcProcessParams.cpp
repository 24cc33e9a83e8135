/*
 * Holds the set of cutting and piercing values for one program, filled from defaults or from a
 * process library record, and tests whether they lie in the ranges the configured machine accepts.
 * The constructor puts the defaults in place; LoadFromLibrary then overwrites them from a record,
 * and CheckRanges judges whatever the fields hold at that moment. Loading does not check ranges,
 * apart from the number of ramp steps, so a caller that needs valid values has to call CheckRanges
 * after it. Both read the same configuration object, which decides gas port handling, limits and
 * which checks run. Results are status codes, with the first failed check giving the code.
 */
#include "process/library/NcProcessParams.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "platform/StatusCodes.h"
#include "process/library/ProcPrmData.h"

#include <algorithm>

using namespace tarnex::process;

namespace {

// Bounds included; a value that is no number (a damaged library) lies outside any range.
template <class T, class L, class H> bool Outside(T value, L low, H high) { return !(value >= low && value <= high); }

} // namespace

// Keeps a pointer to the configuration, not a copy: the object must outlive this one, and later
// changes to it affect the next load or check.
CNcProcessParams::CNcProcessParams(const CConfigData& config) : config_(&config) { SetDefaults(); }

// Also the fallback when LoadFromLibrary refuses a record, so values from an earlier load do not
// stay in the fields set here.
void CNcProcessParams::SetDefaults()
{
    // CheckRanges measures the beam profile on two scales: 3 fits the Raruze range 0 to 4, 180
    // fits both the pierce range 100 to 250 and the cut range 125 to 250.
    const int beam = config_->Raruze ? 3 : 180;
    pierceTime = 0;
    piercePower = cutPower = 0;
    // Superpulse off goes together with the duty of 100 below. At frequency 8 CheckDuty then
    // allows 1 to 100, but with superpulse on the ceiling would be int(0.32) = 0 and no duty would
    // pass.
    pierceSuperpulse = cutSuperpulse = 0;
    pierceFrequency = cutFrequency = 8;
    pierceDuty = cutDuty = 100;
    kerfWidth = 0;
    pierceGasPort = cutGasPort = 1;
    pierceGasPressure = cutGasPressure = 30;
    piercePartCoolant = cutPartCoolant = 0;
    dynamicPowerControl = 0;
    dpcFeedrate = 100;
    dpcMinimumPower = 30;
    dynamicAssistGas = 0;
    nearFieldPressure = farFieldPressure = 10;
    pierceStandOff = cutStandOff = 0.05f;
    precutDwellTime = 0;
    optionalPressure = 10;
    powerBurstTime = 0;
    cutFocus = cutFocusFar = pierceFocus = pierceFocusFar = -0.06f;
    steppedPierce = 0;
    // With no steps in use the arrays hold time 0 and power 100, the same filler LoadFromLibrary
    // writes behind the last used step.
    stepCount = 0;
    stepTimes.fill(0);
    stepPowers.fill(100);
    stepCoolTime = 0;
    rapidPiercePower = 1000;
    rapidPierceDuty = 100;
    rapidPierceFrequency = 8;
    rapidPierceGasPressure = 30;
    rapidPierceAutoMist = 1;
    rapidPierceStandOff = 0.05f;
    rapidPierceTime = rapidPierceCoolTime = airBlastOnTime = airBlastOffTime = 0;
    nozzleCleanEachSheet = 0;
    nozzleCleanEveryNPierces = 1;
    nozzleCleanPierceCount = 50;
    nozzleCleanSpeed = 600;
    nozzleCleanRepeats = 1;
    pierceThruDetection = 0;
    pierceThruLevel = 1;
    pierceThruValue = 0;
    pierceThruDetectCheckTime = 0.3f;
    lossOfCutDetection = 0;
    lossOfCutLevel = 1;
    lossOfCutResponse = 1;
    pierceThruThreshold = adaptivePierceThreshold = lossOfCutThreshold = 2000;
    processMonitorGain = 4;
    optionalCutStandOff = 0.05f;
    focusLens = 1;
    pierceFocusRamp = 0;
    pierceStandOffTo = 0.05f;
    nearFieldOptionalPressure = farFieldOptionalPressure = 10;
    microWeld = 0;
    pierceBeamProfile = cutBeamProfile = beam;
    // Type 0 makes CheckRanges skip its main pierce block; the cut, step and focus checks still
    // apply.
    pierceType = 0;
    Thickness = 0.25f;
    hssOff = 0;
    pierceFinalDwellTime = pierceBeamOffTime = 0;
}

// Copies a record into the fields. fabricLayer counts from 1; a number outside 1 to kFabricLayers,
// such as 0, leaves the record's general cut values in force.
int CNcProcessParams::LoadFromLibrary(const CProcPrmData& r, int fabricLayer)
{
    // Entry 0 of the ramp table holds the start power, so N steps need N + 1 entries and a count
    // equal to the table size is already too many. The test has to come before the copy loop,
    // which reads entry i + 1.
    if (r.rampStepCount >= static_cast<uint32_t>(kRampStepEntries)) {
        SetDefaults();
        return kRangeTooManySteps;
    }
    const CConfigData& cfg = *config_;
    pierceTime = r.GetTotalPierceTime(r.laserCode != 3 && r.laserCode != 12);
    piercePower = static_cast<int32_t>(r.piercePower);
    cutPower = static_cast<int32_t>(r.cutPower);
    pierceSuperpulse = r.pierceSuperpulse;
    cutSuperpulse = r.cutSuperpulse;
    pierceFrequency = static_cast<int32_t>(r.pierceInitialFrequency);
    pierceDuty = static_cast<int32_t>(r.pierceInitialDuty);
    cutFrequency = static_cast<int32_t>(r.cutFrequency);
    cutDuty = static_cast<int32_t>(r.cutDutyCycle);
    kerfWidth = r.KerfWidth;
    // With gas names in use the port number from the record is ignored; 1 is a fixed value that
    // passes the 1 to 3 check.
    pierceGasPort = cfg.UseGasNames ? 1 : r.pierceGasPort;
    cutGasPort = cfg.UseGasNames ? 1 : r.cutGasPort;
    pierceGasPressure = r.pierceAssistGasPressure;
    cutGasPressure = r.cutAssistGasPressure;
    piercePartCoolant = r.piercePartCoolant;
    cutPartCoolant = r.cutPartCoolant;
    dynamicPowerControl = r.dynamicPowerControl;
    // The smaller feedrate wins, so this never exceeds the record's cut feedrate: a cut feedrate
    // of 80 with a stored 100 gives 80.
    dpcFeedrate = static_cast<int32_t>(std::min(r.cutFeedrate, r.dpcFeedrate));
    dpcMinimumPower = static_cast<int32_t>(r.dpcMinimumPower);
    dpcMaximumPower = static_cast<int32_t>(r.dpcMaximumPower);
    dynamicAssistGas = r.dynamicAssistGas;
    nearFieldPressure = static_cast<int32_t>(r.nearFieldPressure);
    farFieldPressure = static_cast<int32_t>(r.farFieldPressure);
    pierceStandOff = r.PierceStandOffFrom;
    cutStandOff = r.CutNozzleStandOff;
    precutDwellTime = r.precutDwellTime;
    optionalPressure = r.cutOptionalPressure;
    powerBurstTime = r.powerBurstTime;
    cutFocus = r.cutFocus;
    cutFocusFar = r.cutFocusFar;
    pierceFocus = r.pierceFocusRampFrom;
    pierceFocusFar = r.pierceFocusFar;
    steppedPierce = r.legacyRampedPierce;
    // The count is kept as stored and not cut down to kMaxSteps, which lets CheckRanges refuse one
    // that is too large.
    stepCount = static_cast<int32_t>(r.rampStepCount);
    // Shifts the table down by one: step 0 here comes from entry 1 there. The remaining places are
    // overwritten too, so a shorter ramp leaves nothing behind from a longer one loaded before.
    for (int i = 0; i < kMaxSteps; ++i) {
        const bool used = i < stepCount;
        stepTimes[static_cast<size_t>(i)] = used ? r.rampSteps[static_cast<size_t>(i) + 1].time : 0.0f;
        stepPowers[static_cast<size_t>(i)] = used ? r.rampSteps[static_cast<size_t>(i) + 1].power : 100;
    }
    stepStartPower = r.rampSteps[0].power;
    stepCoolTime = r.rampCoolTime;
    rapidPiercePower = static_cast<int32_t>(r.rapidPiercePower);
    rapidPierceDuty = static_cast<int32_t>(r.rapidPierceDuty);
    rapidPierceFrequency = static_cast<int32_t>(r.rapidPierceFrequency);
    rapidPierceGasPressure = r.rapidPierceGasPressure;
    rapidPierceAutoMist = r.rapidPierceAutoMist;
    rapidPierceStandOff = r.rapidPierceStandOff;
    rapidPierceTime = r.rapidPierceTime;
    rapidPierceCoolTime = r.rapidPierceCoolTime;
    airBlastOnTime = r.airBlastOnTime;
    airBlastOffTime = r.airBlastOffTime;
    nozzleCleanEachSheet = r.nozzleCleanEachSheet;
    nozzleCleanEveryNPierces = r.nozzleCleanEveryNPierces;
    nozzleCleanPierceCount = static_cast<int32_t>(r.nozzleCleanPierceCount);
    nozzleCleanSpeed = static_cast<int32_t>(r.nozzleCleanSpeed);
    nozzleCleanRepeats = static_cast<int32_t>(r.nozzleCleanRepeats);
    pierceThruDetection = r.pierceThruDetection;
    pierceThruLevel = r.pierceThruLevel;
    pierceThruValue = r.pierceThruValue;
    pierceThruDetectCheckTime = r.pierceThruDetectCheckTime;
    lossOfCutDetection = r.lossOfCutDetection;
    lossOfCutLevel = r.lossOfCutLevel;
    lossOfCutResponse = r.FilterLossOfCutResponse(r.lossOfCutResponse);
    pierceThruThreshold = r.pierceThruThreshold;
    adaptivePierceThreshold = r.adaptivePierceThreshold;
    lossOfCutThreshold = r.lossOfCutThreshold;
    processMonitorGain = r.processMonitorGain;
    auxFeedrate = static_cast<int32_t>(r.auxFeedrate);
    cutFeedrate = static_cast<int32_t>(r.cutFeedrate);
    optionalCutStandOff = r.OptionalCutStandOff;
    ZHoldDistance = r.ZHoldDistance;
    focusLens = r.focusLens;
    pierceFocusRamp = r.pierceFocusRamp;
    pierceStandOffTo = r.PierceStandOffTo;
    nearFieldOptionalPressure = static_cast<int32_t>(r.nearFieldOptionalPressure);
    farFieldOptionalPressure = static_cast<int32_t>(r.farFieldOptionalPressure);
    microWeld = r.legacyMicroWeld;
    pierceBeamProfile = r.pierceBeamProfile;
    cutBeamProfile = r.cutBeamProfile;
    pierceType = r.pierceType;
    Thickness = r.Thickness;
    // The sense is reversed: the record says whether HSS is used, the field says whether it is
    // off. CheckRanges turns it back before asking for the standoff limit.
    hssOff = r.UseHSS ? 0 : 1;
    pierceAirBlast = r.pierceAirBlast;
    dpcMinFrequency = static_cast<int32_t>(r.dpcMinFrequency);
    dpcMaxFrequency = static_cast<int32_t>(r.dpcMaxFrequency);
    UseCustomEdgeDetect = r.UseCustomEdgeDetect;
    ScanStandoffX = r.ScanStandoffX;
    ScanStandoffY = r.ScanStandoffY;
    ScanThresholdX = r.ScanThresholdX;
    ScanThresholdY = r.ScanThresholdY;
    pierceFinalDwellTime = r.pierceFinalDwellTime;
    pierceBeamOffTime = r.pierceBeamOffTime;
    pierceFinalFrequency = static_cast<int32_t>(r.pierceFinalFrequency);
    pierceFinalDuty = static_cast<int32_t>(r.pierceFinalDuty);
    // Must stay after the general copies above, which would otherwise overwrite the layer's power,
    // feedrate and pressure. Layer 1 is index 0.
    if (r.IsLayeredFabricActive() && fabricLayer >= 1 && fabricLayer <= kFabricLayers) {
        const auto& layer = r.fabricLayers[static_cast<size_t>(fabricLayer - 1)];
        cutPower = layer.power;
        cutFeedrate = layer.feedrate;
        cutGasPressure = static_cast<float>(layer.pressure);
    }
    return tarnex::kStatusSuccess;
}

// The lowest duty rises with frequency at a rate set by the library family, and is at least 1. At
// frequency 1000 it is 10 by the general scale, 2 for family 2 (2.6 truncated) and 1 for families
// 4 to 6.
bool CNcProcessParams::CheckDuty(int superpulse, int frequency, int duty) const
{
    const int family = config_->GetLibraryFamily();
    double scale = 0.1;
    if (family == 2)
        scale = 0.026;
    else if (family == 4 || family == 5 || family == 6)
        scale = 0.001;
    const int low = std::max(1, static_cast<int>(scale * frequency / 10));
    // Superpulse caps the duty at 4 percent of the frequency and at most 20: frequency 100 gives
    // 4, and from 500 on it stays 20. Below 25 the cap truncates to 0, under the lower bound of 1,
    // so no duty is accepted.
    const int high = superpulse ? std::min(20, static_cast<int>(frequency * 0.4 / 10)) : 100;
    return duty >= low && duty <= high;
}

// The default frequencies of 8 meet this minimum in any family.
int CNcProcessParams::GetMinFrequencyForFamily() const { return config_->GetLibraryFamily() == 3 ? 5 : 8; }

// Changes nothing and stops at the first failure, so the order of the tests decides which code is
// reported when several values are wrong.
int CNcProcessParams::CheckRanges() const
{
    const CConfigData& cfg = *config_;
    // Without full feature control nothing is tested and any values count as good.
    if (!cfg.IsFullFeatureControl())
        return tarnex::kStatusSuccess;
    const int family = cfg.GetLibraryFamily();
    const bool hs = hssOff == 0;
    const bool rv40Beam = cfg.IsRV40Control() || tarnex::IsMachine(cfg.MachineType, tarnex::MachineKind::RV50Prc);
    // Kind selects the upper standoff limit: the pierce type for piercing, 7 for rapid piercing,
    // -1 for both cutting and edge scanning. Thickness and the HSS setting enter each call.
    auto maxStandoff = [&](int kind) { return MaxStandoff(cfg, Thickness, hs, kind); };

    if (pierceType != 0) {
        // A stepped pierce takes its times and powers from the step arrays, which are tested
        // further down, so the single time and power are left out.
        if (steppedPierce == 0) {
            if (Outside(pierceTime, 0, 100))
                return kRangePierceDwell;
            if (Outside(piercePower, 0, 20000))
                return kRangePower;
        }
        if (!IsValidFrequency(cfg, pierceFrequency, family, pierceSuperpulse != 0))
            return kRangeFrequency;
        if (!CheckDuty(pierceSuperpulse, pierceFrequency, pierceDuty))
            return kRangeDuty;
        if (Outside(pierceGasPort, 1, 3))
            return kRangeGasPort;
        // This range takes precedence over the Raruze one; a machine that fits neither case has
        // its beam profile untested.
        if (rv40Beam) {
            if (Outside(pierceBeamProfile, 100, 250))
                return kRangeBeamSize;
        } else if (cfg.Raruze && Outside(pierceBeamProfile, 0, 4)) {
            return kRangeBeamSizeRaruze;
        }
        // Micro welding has its own narrower limits: the default standoff of 0.05 and pressure of
        // 30 pass for an ordinary pierce but are refused here.
        if (microWeld) {
            if (Outside(pierceStandOff, 0.1f, 2.0f) || Outside(pierceStandOffTo, 0.1f, 2.0f))
                return kRangeStandoff;
            if (Outside(pierceGasPressure, 0, 20))
                return kRangeGasPressure;
        } else {
            const float top = maxStandoff(pierceType);
            if (Outside(pierceStandOff, 0.01f, top) || Outside(pierceStandOffTo, 0.01f, top))
                return kRangeStandoff;
            if (Outside(pierceGasPressure, 0, 500))
                return kRangeGasPressure;
        }
        if (cfg.ProcessMonitor) {
            if (pierceThruDetection) {
                if (Outside(pierceThruDetectCheckTime, 0, 100))
                    return kRangePierceThruTime;
                if (Outside(pierceThruThreshold, 0, 4095))
                    return kRangePierceThruThreshold;
            }
            if (pierceType == kPierceAdaptive && Outside(adaptivePierceThreshold, 0, 4095))
                return kRangeAdaptiveThreshold;
        }
    }
    if (steppedPierce) {
        // Has to precede the loop, which uses the count to index the step arrays.
        if (stepCount > kMaxSteps)
            return kRangeTooManySteps;
        if (stepStartPower > 100)
            return kRangeStepPower;
        if (Outside(stepCoolTime, 0, 100))
            return kRangeStepCoolTime;
        // A negative count runs no pass. Going past the count would be wrong, since the filler
        // time of 0 fails the 0.1 minimum.
        for (int i = 0; i < std::max(0, stepCount); ++i) {
            if (Outside(stepPowers[static_cast<size_t>(i)], 0, 100))
                return kRangeStepPower;
            if (Outside(stepTimes[static_cast<size_t>(i)], 0.1f, 100))
                return kRangeStepTime;
        }
    }
    // Depends on the configuration and not on pierceType, so it also runs when the type is 0.
    if (cfg.RapidPierce && !microWeld) {
        if (Outside(rapidPiercePower, 0, 20000))
            return kRangePower;
        if (!IsValidFrequency(cfg, rapidPierceFrequency, family, false))
            return kRangeFrequency;
        if (Outside(rapidPierceGasPressure, 0, 500))
            return kRangeGasPressure;
        if (Outside(rapidPierceStandOff, 0.01f, maxStandoff(7)))
            return kRangeStandoff;
    }
    // A micro weld makes no cut, so leftover cut values cannot cause a refusal.
    if (!microWeld) {
        if (Outside(cutPower, 0, 20000))
            return kRangePower;
        if (!IsValidFrequency(cfg, cutFrequency, family, cutSuperpulse != 0))
            return kRangeFrequency;
        if (!CheckDuty(cutSuperpulse, cutFrequency, cutDuty))
            return kRangeDuty;
        if (Outside(kerfWidth, 0, 0.5f))
            return kRangeKerf;
        if (Outside(cutGasPort, 1, 3))
            return kRangeGasPort;
        if (Outside(cutGasPressure, 0, 500))
            return kRangeGasPressure;
        const float top = maxStandoff(-1);
        if (Outside(cutStandOff, 0.01f, top) || Outside(optionalCutStandOff, 0.01f, top))
            return kRangeStandoff;
        if (Outside(precutDwellTime, 0, 300))
            return kRangePrecutDwell;
        if (Outside(optionalPressure, 0, 500))
            return kRangeOptionalPressure;
        if (Outside(powerBurstTime, 0, 100))
            return kRangeBurstTime;
        if (rv40Beam) {
            if (Outside(cutBeamProfile, 125, 250))
                return kRangeBeamSize;
        } else if (cfg.Raruze && Outside(cutBeamProfile, 0, 4)) {
            return kRangeBeamSizeRaruze;
        }
        if (cfg.ProcessMonitor) {
            // The default gain of 4 fits under either ceiling.
            const int gainTop = cfg.IsFiberControl() && cfg.VeviduvoHead ? 255 : 10;
            if (Outside(processMonitorGain, 1, gainTop))
                return kRangeMonitorGain;
            if (lossOfCutDetection && Outside(lossOfCutThreshold, 0, 4095))
                return kRangeLossOfCutThreshold;
        }
        if (cfg.VeviduvoHead && hssOff && Outside(Thickness, 0.005f, 2.0f))
            return kRangeThickness;
    }
    if (dynamicAssistGas && !microWeld) {
        if (Outside(farFieldPressure, 0, 500) || Outside(nearFieldPressure, 0, 500))
            return kRangeGasPressure;
        if (Outside(nearFieldOptionalPressure, 0, 500) || Outside(farFieldOptionalPressure, 0, 500))
            return kRangeOptionalPressure;
    }
    // The ramp is added to the pierce focus and the sum is tested as well: focus 0.5 with ramp 0.3
    // starts in range but ends at 0.8 and is refused. This applies even when pierceType is 0.
    const float focusLow = -0.75f, focusHigh = 0.75f;
    if (focusLens > 3 || Outside(pierceFocus, focusLow, focusHigh) || Outside(pierceFocusFar, focusLow, focusHigh) ||
        Outside(pierceFocus + pierceFocusRamp, focusLow, focusHigh) ||
        Outside(pierceFocusFar + pierceFocusRamp, focusLow, focusHigh) ||
        (!microWeld && (Outside(cutFocus, focusLow, focusHigh) || Outside(cutFocusFar, focusLow, focusHigh))))
        return kRangeFocus;
    if (UseCustomEdgeDetect) {
        const float top = maxStandoff(-1);
        if (Outside(ScanStandoffX, 0.01f, top) || Outside(ScanStandoffY, 0.01f, top))
            return kRangeStandoff;
    }
    // These two times matter just for precision piercing on the listed controls; elsewhere their
    // values are ignored.
    if (((cfg.IsFiberControl() && cfg.VeviduvoHead) || cfg.IsRV70Control()) && pierceType == kPiercePrecision) {
        if (Outside(pierceFinalDwellTime, 0, 100))
            return kRangePierceDwell;
        if (Outside(pierceBeamOffTime, 0, 5))
            return kRangeBeamOffTime;
    }
    return tarnex::kStatusSuccess;
}
