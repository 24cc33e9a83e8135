// Every field of the record by name, in declaration order: for listings, and for taking over
// only the fields an edit changed.
#include "platform/Numbers.h"
#include "process/library/ProcPrmData.h"

#include <charconv>
#include <cstring>

namespace {

// Floats in their own shortest form, so a listing shows 0.05 and not its double.
std::string Num(float v)
{
    // to_chars gives the shortest digits that read back as the same float and writes no
    // terminator, so r.ptr marks the end of the text. No float needs 32 characters in that form,
    // so the buffer cannot run out.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Takes the fields that are neither float nor CString and lists them as whole numbers; the two
// plain overloads win where their type matches exactly. A double would land here too and lose its
// fraction, so such a field needs an overload of its own.
template <class T> std::string Num(T v) { return tarnex::FormatInt(static_cast<int64_t>(v)); }
std::string Num(const CString& v) { return v.ToUtf8(); }

// Calls f(name, field of each record...) for every field, in declaration order.
template <class F, class... R> void EachField(F&& f, R&... r)
{
    // The pack expands to one argument per record: Listing passes one and gets f(name, value),
    // TakeChanged passes three and gets f(name, mine, was, now). A field added to the record must
    // be added here too, at its place in the declaration; otherwise listings lack it and
    // TakeChanged keeps the old value whatever the edit did.
    f("laserCode", r.laserCode...);
    f("fileVersion", r.fileVersion...);
    f("pierceType", r.pierceType...);
    f("piercePower", r.piercePower...);
    f("pierceInitialFrequency", r.pierceInitialFrequency...);
    f("pierceInitialDuty", r.pierceInitialDuty...);
    f("savedPierceFrequency", r.savedPierceFrequency...);
    f("savedPierceDuty", r.savedPierceDuty...);
    f("PierceStandOffFrom", r.PierceStandOffFrom...);
    f("PierceStandOffTo", r.PierceStandOffTo...);
    f("pierceInitialDwellTime", r.pierceInitialDwellTime...);
    f("ZHoldDistance", r.ZHoldDistance...);
    f("piercePartCoolant", r.piercePartCoolant...);
    f("legacyRampedPierce", r.legacyRampedPierce...);
    f("pierceSuperpulse", r.pierceSuperpulse...);
    f("legacyMicroWeld", r.legacyMicroWeld...);
    f("pierceGasPort", r.pierceGasPort...);
    // A pressure ending in Psi is a field of its own beside the one without it. Neither is derived
    // from the other here, so TakeChanged takes over just the one that the edit altered.
    f("pierceGasPressurePsi", r.pierceGasPressurePsi...);
    f("pierceAssistGasPressure", r.pierceAssistGasPressure...);
    f("pierceBeamProfile", r.pierceBeamProfile...);
    f("pierceAssistGas", r.pierceAssistGas...);
    f("pierceThruValue", r.pierceThruValue...);
    f("pierceThruDetectCheckTime", r.pierceThruDetectCheckTime...);
    f("pierceThruDetection", r.pierceThruDetection...);
    f("pierceThruLevel", r.pierceThruLevel...);
    f("pierceThruThreshold", r.pierceThruThreshold...);
    f("adaptivePierceThreshold", r.adaptivePierceThreshold...);
    f("pierceAirBlast", r.pierceAirBlast...);
    f("pierceFinalDwellTime", r.pierceFinalDwellTime...);
    f("pierceBeamOffTime", r.pierceBeamOffTime...);
    f("pierceFinalFrequency", r.pierceFinalFrequency...);
    f("pierceFinalDuty", r.pierceFinalDuty...);
    f("rapidPiercePower", r.rapidPiercePower...);
    f("rapidPierceFrequency", r.rapidPierceFrequency...);
    f("rapidPierceDuty", r.rapidPierceDuty...);
    f("rapidPierceStandOff", r.rapidPierceStandOff...);
    f("rapidPierceTime", r.rapidPierceTime...);
    f("rapidPierceCoolTime", r.rapidPierceCoolTime...);
    f("airBlastOffTime", r.airBlastOffTime...);
    f("airBlastOnTime", r.airBlastOnTime...);
    f("rapidPierceGasPressurePsi", r.rapidPierceGasPressurePsi...);
    f("rapidPierceGasPressure", r.rapidPierceGasPressure...);
    f("rapidPierceAutoMist", r.rapidPierceAutoMist...);
    f("rampCoolTime", r.rampCoolTime...);
    f("rampStartFrequency", r.rampStartFrequency...);
    f("rampEndFrequency", r.rampEndFrequency...);
    f("rampStartDuty", r.rampStartDuty...);
    f("rampEndDuty", r.rampEndDuty...);
    f("rampTime", r.rampTime...);
    f("rampHoldTime", r.rampHoldTime...);
    f("rampStepCount", r.rampStepCount...);
    // Array entries are spread into one name per member, with the index from 0:
    // "rampSteps.0.time", "rampSteps.0.power", "rampSteps.1.time". An edit to the power of one
    // step therefore leaves the time of that step as the record had it.
    for (size_t i = 0; i < size_t(tarnex::process::kRampStepEntries); ++i) {
        f("rampSteps." + std::to_string(i) + ".time", r.rampSteps[i].time...);
        f("rampSteps." + std::to_string(i) + ".power", r.rampSteps[i].power...);
    }
    f("cutPower", r.cutPower...);
    f("cutFrequency", r.cutFrequency...);
    f("cutDutyCycle", r.cutDutyCycle...);
    f("cutFeedrate", r.cutFeedrate...);
    f("precutDwellTime", r.precutDwellTime...);
    f("KerfWidth", r.KerfWidth...);
    f("CutNozzleStandOff", r.CutNozzleStandOff...);
    f("OptionalCutStandOff", r.OptionalCutStandOff...);
    f("cutPartCoolant", r.cutPartCoolant...);
    f("dynamicPowerControl", r.dynamicPowerControl...);
    f("DPCFeedPercent", r.DPCFeedPercent...);
    f("dynamicAssistGas", r.dynamicAssistGas...);
    f("cutSuperpulse", r.cutSuperpulse...);
    f("layeredFabric", r.layeredFabric...);
    f("cutGasPort", r.cutGasPort...);
    f("cutGasPressurePsi", r.cutGasPressurePsi...);
    f("cutAssistGasPressure", r.cutAssistGasPressure...);
    f("optionalPressurePsi", r.optionalPressurePsi...);
    f("cutOptionalPressure", r.cutOptionalPressure...);
    f("powerBurstLength", r.powerBurstLength...);
    f("powerBurstTime", r.powerBurstTime...);
    f("Thickness", r.Thickness...);
    f("auxPower", r.auxPower...);
    f("auxFrequency", r.auxFrequency...);
    f("auxDutyCycle", r.auxDutyCycle...);
    f("auxFeedrate", r.auxFeedrate...);
    f("cutBeamProfile", r.cutBeamProfile...);
    f("cutAssistGas", r.cutAssistGas...);
    f("lossOfCutDetection", r.lossOfCutDetection...);
    f("lossOfCutLevel", r.lossOfCutLevel...);
    f("lossOfCutThreshold", r.lossOfCutThreshold...);
    f("lossOfCutResponse", r.lossOfCutResponse...);
    f("processMonitorGain", r.processMonitorGain...);
    f("UseHSS", r.UseHSS...);
    f("dpcMinimumPower", r.dpcMinimumPower...);
    f("dpcMaximumPower", r.dpcMaximumPower...);
    f("dpcFeedrate", r.dpcFeedrate...);
    f("dpcPwmThreshold", r.dpcPwmThreshold...);
    f("dpcMinFrequency", r.dpcMinFrequency...);
    f("dpcMaxFrequency", r.dpcMaxFrequency...);
    f("dpcPwmAnalogPower", r.dpcPwmAnalogPower...);
    f("nearFieldPressure", r.nearFieldPressure...);
    f("farFieldPressure", r.farFieldPressure...);
    f("focusPressureMode", r.focusPressureMode...);
    f("nearFieldOptionalPressure", r.nearFieldOptionalPressure...);
    f("farFieldOptionalPressure", r.farFieldOptionalPressure...);
    // The same index is used for every record in the expansion, so entries are matched by
    // position. If an edit swaps two layers, both places count as changed wherever their values
    // differ.
    for (size_t i = 0; i < size_t(tarnex::process::kFabricLayers); ++i) {
        f("fabricLayers." + std::to_string(i) + ".power", r.fabricLayers[i].power...);
        f("fabricLayers." + std::to_string(i) + ".feedrate", r.fabricLayers[i].feedrate...);
        f("fabricLayers." + std::to_string(i) + ".pressure", r.fabricLayers[i].pressure...);
    }
    f("cutFocus", r.cutFocus...);
    f("cutFocusFar", r.cutFocusFar...);
    f("pierceFocusRampFrom", r.pierceFocusRampFrom...);
    f("pierceFocusFar", r.pierceFocusFar...);
    f("pierceFocusRamp", r.pierceFocusRamp...);
    f("legacyFiveInchLens", r.legacyFiveInchLens...);
    f("focusLens", r.focusLens...);
    f("nozzleName", r.nozzleName...);
    f("nozzleCleanEachSheet", r.nozzleCleanEachSheet...);
    f("nozzleCleanEveryNPierces", r.nozzleCleanEveryNPierces...);
    f("nozzleCleanPierceCount", r.nozzleCleanPierceCount...);
    f("nozzleCleanSpeed", r.nozzleCleanSpeed...);
    f("nozzleCleanRepeats", r.nozzleCleanRepeats...);
    f("UseCustomEdgeDetect", r.UseCustomEdgeDetect...);
    f("ScanStandoffX", r.ScanStandoffX...);
    f("ScanStandoffY", r.ScanStandoffY...);
    f("ScanThresholdX", r.ScanThresholdX...);
    f("ScanThresholdY", r.ScanThresholdY...);
    f("LaserType", r.LaserType...);
    f("Version", r.Version...);
    f("ReleaseName", r.ReleaseName...);
    f("lossOfCutResponseTime", r.lossOfCutResponseTime...);
    f("lossOfCutFeedratePercent", r.lossOfCutFeedratePercent...);
    f("lossOfCutTimeToIgnore", r.lossOfCutTimeToIgnore...);
    f("lossOfCutVoltageFilterTime", r.lossOfCutVoltageFilterTime...);
    f("lossOfCutRetry", r.lossOfCutRetry...);
    f("lossOfCutRetryCount", r.lossOfCutRetryCount...);
    f("pierceStandoffRampTime", r.pierceStandoffRampTime...);
    f("pierceToCutRampTime", r.pierceToCutRampTime...);
    f("CalibrationCurve", r.CalibrationCurve...);
    f("processNotes", r.processNotes...);
}

// For fields other than float, which prefer the overload below. With == a NaN would count as
// changed against itself, and an edit from 0.0 to -0.0 would be missed; comparing the bits settles
// both cases.
template <class T> bool Same(const T& a, const T& b) { return a == b; }
// Floats by their bits: a value kept is the value read, even a NaN.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// Visits this one record, so there is a pair for every name, zeros and empty texts included, in
// the order of the calls in EachField.
std::vector<std::pair<std::string, std::string>> CProcPrmData::Listing() const
{
    std::vector<std::pair<std::string, std::string>> out;
    EachField([&](std::string name, const auto& value) { out.emplace_back(std::move(name), Num(value)); }, *this);
    return out;
}

// Merges an edit into this record field by field: where before and after differ, the value of
// after is taken, and elsewhere this record keeps its own. With cutPower 2000 before and 2500
// after, a record holding 1800 ends at 2500; with 2000 in both it stays at 1800.
void CProcPrmData::TakeChanged(const CProcPrmData& before, const CProcPrmData& after)
{
    EachField(
        [](const std::string&, auto& mine, const auto& was, const auto& now) {
            // The test leaves mine out, so the edit wins even where this record has meanwhile
            // changed. It comes before the assignment and concerns one field at a time, so this
            // record may itself be passed as before or after.
            if (!Same(was, now))
                mine = now;
        },
        *this, before, after);
}
