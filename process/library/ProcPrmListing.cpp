// Every field of the record by name, in declaration order, for listings.
#include "platform/Numbers.h"
#include "process/library/ProcPrmData.h"

#include <charconv>

namespace {

// Floats in their own shortest form, so a listing shows 0.05 and not its double.
std::string Num(float v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T> std::string Num(T v) { return tarnex::FormatInt(static_cast<int64_t>(v)); }
std::string Num(const CString& v) { return v.ToUtf8(); }

} // namespace

std::vector<std::pair<std::string, std::string>> CProcPrmData::Listing() const
{
    std::vector<std::pair<std::string, std::string>> out;
    auto put = [&](std::string name, std::string value) { out.emplace_back(std::move(name), std::move(value)); };
    put("laserCode", Num(laserCode));
    put("fileVersion", Num(fileVersion));
    put("pierceType", Num(pierceType));
    put("piercePower", Num(piercePower));
    put("pierceInitialFrequency", Num(pierceInitialFrequency));
    put("pierceInitialDuty", Num(pierceInitialDuty));
    put("savedPierceFrequency", Num(savedPierceFrequency));
    put("savedPierceDuty", Num(savedPierceDuty));
    put("PierceStandOffFrom", Num(PierceStandOffFrom));
    put("PierceStandOffTo", Num(PierceStandOffTo));
    put("pierceInitialDwellTime", Num(pierceInitialDwellTime));
    put("ZHoldDistance", Num(ZHoldDistance));
    put("piercePartCoolant", Num(piercePartCoolant));
    put("legacyRampedPierce", Num(legacyRampedPierce));
    put("pierceSuperpulse", Num(pierceSuperpulse));
    put("legacyMicroWeld", Num(legacyMicroWeld));
    put("pierceGasPort", Num(pierceGasPort));
    put("pierceGasPressurePsi", Num(pierceGasPressurePsi));
    put("pierceAssistGasPressure", Num(pierceAssistGasPressure));
    put("pierceBeamProfile", Num(pierceBeamProfile));
    put("pierceAssistGas", Num(pierceAssistGas));
    put("pierceThruValue", Num(pierceThruValue));
    put("pierceThruDetectCheckTime", Num(pierceThruDetectCheckTime));
    put("pierceThruDetection", Num(pierceThruDetection));
    put("pierceThruLevel", Num(pierceThruLevel));
    put("pierceThruThreshold", Num(pierceThruThreshold));
    put("adaptivePierceThreshold", Num(adaptivePierceThreshold));
    put("pierceAirBlast", Num(pierceAirBlast));
    put("pierceFinalDwellTime", Num(pierceFinalDwellTime));
    put("pierceBeamOffTime", Num(pierceBeamOffTime));
    put("pierceFinalFrequency", Num(pierceFinalFrequency));
    put("pierceFinalDuty", Num(pierceFinalDuty));
    put("rapidPiercePower", Num(rapidPiercePower));
    put("rapidPierceFrequency", Num(rapidPierceFrequency));
    put("rapidPierceDuty", Num(rapidPierceDuty));
    put("rapidPierceStandOff", Num(rapidPierceStandOff));
    put("rapidPierceTime", Num(rapidPierceTime));
    put("rapidPierceCoolTime", Num(rapidPierceCoolTime));
    put("airBlastOffTime", Num(airBlastOffTime));
    put("airBlastOnTime", Num(airBlastOnTime));
    put("rapidPierceGasPressurePsi", Num(rapidPierceGasPressurePsi));
    put("rapidPierceGasPressure", Num(rapidPierceGasPressure));
    put("rapidPierceAutoMist", Num(rapidPierceAutoMist));
    put("rampCoolTime", Num(rampCoolTime));
    put("rampStartFrequency", Num(rampStartFrequency));
    put("rampEndFrequency", Num(rampEndFrequency));
    put("rampStartDuty", Num(rampStartDuty));
    put("rampEndDuty", Num(rampEndDuty));
    put("rampTime", Num(rampTime));
    put("rampHoldTime", Num(rampHoldTime));
    put("rampStepCount", Num(rampStepCount));
    for (size_t i = 0; i < rampSteps.size(); ++i) {
        put("rampSteps." + std::to_string(i) + ".time", Num(rampSteps[i].time));
        put("rampSteps." + std::to_string(i) + ".power", Num(rampSteps[i].power));
    }
    put("cutPower", Num(cutPower));
    put("cutFrequency", Num(cutFrequency));
    put("cutDutyCycle", Num(cutDutyCycle));
    put("cutFeedrate", Num(cutFeedrate));
    put("precutDwellTime", Num(precutDwellTime));
    put("KerfWidth", Num(KerfWidth));
    put("CutNozzleStandOff", Num(CutNozzleStandOff));
    put("OptionalCutStandOff", Num(OptionalCutStandOff));
    put("cutPartCoolant", Num(cutPartCoolant));
    put("dynamicPowerControl", Num(dynamicPowerControl));
    put("DPCFeedPercent", Num(DPCFeedPercent));
    put("dynamicAssistGas", Num(dynamicAssistGas));
    put("cutSuperpulse", Num(cutSuperpulse));
    put("layeredFabric", Num(layeredFabric));
    put("cutGasPort", Num(cutGasPort));
    put("cutGasPressurePsi", Num(cutGasPressurePsi));
    put("cutAssistGasPressure", Num(cutAssistGasPressure));
    put("optionalPressurePsi", Num(optionalPressurePsi));
    put("cutOptionalPressure", Num(cutOptionalPressure));
    put("powerBurstLength", Num(powerBurstLength));
    put("powerBurstTime", Num(powerBurstTime));
    put("Thickness", Num(Thickness));
    put("auxPower", Num(auxPower));
    put("auxFrequency", Num(auxFrequency));
    put("auxDutyCycle", Num(auxDutyCycle));
    put("auxFeedrate", Num(auxFeedrate));
    put("cutBeamProfile", Num(cutBeamProfile));
    put("cutAssistGas", Num(cutAssistGas));
    put("lossOfCutDetection", Num(lossOfCutDetection));
    put("lossOfCutLevel", Num(lossOfCutLevel));
    put("lossOfCutThreshold", Num(lossOfCutThreshold));
    put("lossOfCutResponse", Num(lossOfCutResponse));
    put("processMonitorGain", Num(processMonitorGain));
    put("UseHSS", Num(UseHSS));
    put("dpcMinimumPower", Num(dpcMinimumPower));
    put("dpcMaximumPower", Num(dpcMaximumPower));
    put("dpcFeedrate", Num(dpcFeedrate));
    put("dpcPwmThreshold", Num(dpcPwmThreshold));
    put("dpcMinFrequency", Num(dpcMinFrequency));
    put("dpcMaxFrequency", Num(dpcMaxFrequency));
    put("dpcPwmAnalogPower", Num(dpcPwmAnalogPower));
    put("nearFieldPressure", Num(nearFieldPressure));
    put("farFieldPressure", Num(farFieldPressure));
    put("focusPressureMode", Num(focusPressureMode));
    put("nearFieldOptionalPressure", Num(nearFieldOptionalPressure));
    put("farFieldOptionalPressure", Num(farFieldOptionalPressure));
    for (size_t i = 0; i < fabricLayers.size(); ++i) {
        put("fabricLayers." + std::to_string(i) + ".power", Num(fabricLayers[i].power));
        put("fabricLayers." + std::to_string(i) + ".feedrate", Num(fabricLayers[i].feedrate));
        put("fabricLayers." + std::to_string(i) + ".pressure", Num(fabricLayers[i].pressure));
    }
    put("cutFocus", Num(cutFocus));
    put("cutFocusFar", Num(cutFocusFar));
    put("pierceFocusRampFrom", Num(pierceFocusRampFrom));
    put("pierceFocusFar", Num(pierceFocusFar));
    put("pierceFocusRamp", Num(pierceFocusRamp));
    put("legacyFiveInchLens", Num(legacyFiveInchLens));
    put("focusLens", Num(focusLens));
    put("nozzleName", Num(nozzleName));
    put("nozzleCleanEachSheet", Num(nozzleCleanEachSheet));
    put("nozzleCleanEveryNPierces", Num(nozzleCleanEveryNPierces));
    put("nozzleCleanPierceCount", Num(nozzleCleanPierceCount));
    put("nozzleCleanSpeed", Num(nozzleCleanSpeed));
    put("nozzleCleanRepeats", Num(nozzleCleanRepeats));
    put("UseCustomEdgeDetect", Num(UseCustomEdgeDetect));
    put("ScanStandoffX", Num(ScanStandoffX));
    put("ScanStandoffY", Num(ScanStandoffY));
    put("ScanThresholdX", Num(ScanThresholdX));
    put("ScanThresholdY", Num(ScanThresholdY));
    put("LaserType", Num(LaserType));
    put("Version", Num(Version));
    put("ReleaseName", Num(ReleaseName));
    put("lossOfCutResponseTime", Num(lossOfCutResponseTime));
    put("lossOfCutFeedratePercent", Num(lossOfCutFeedratePercent));
    put("lossOfCutTimeToIgnore", Num(lossOfCutTimeToIgnore));
    put("lossOfCutVoltageFilterTime", Num(lossOfCutVoltageFilterTime));
    put("lossOfCutRetry", Num(lossOfCutRetry));
    put("lossOfCutRetryCount", Num(lossOfCutRetryCount));
    put("pierceStandoffRampTime", Num(pierceStandoffRampTime));
    put("pierceToCutRampTime", Num(pierceToCutRampTime));
    put("CalibrationCurve", Num(CalibrationCurve));
    put("processNotes", Num(processNotes));
    return out;
}
