/*
 * Fills a process record with starting values, answers which values its laser code permits, and
 * adapts a record to the configured control. The laser code picks a default group, maps to a
 * library family and selects frequency, duty, pressure and stand-off limits. The configuration is
 * read through a stored pointer and affects some defaults and limits, so one code can give
 * different answers on two machines. The free functions at the end need no record: they hold the
 * limits that depend on the configuration alone and translate gas, nozzle and lens codes.
 */
#include "process/library/ProcPrmData.h"

#include "common/LaserTypeNames.h"
#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StringTable.h"

#include <algorithm>

using namespace tarnex::process;

namespace {

using tarnex::TableText;

// The questions before a library this control cannot use in full is opened, each in two texts.
constexpr int kAskOpenFabricFile = 8104, kAskOpenFabricFileMore = 8105;
constexpr int kAskOpenMicroWeldFile = 8137, kAskOpenMicroWeldFileMore = 8138;
constexpr int kAskOpenMonitorFile = 8218, kAskOpenMonitorFileMore = 8219;
// The assist gases and lenses by name.
constexpr int kLensDontCareText = 8156, kGasOxygenText = 8157, kGasNitrogenText = 8158, kGasAirText = 8159,
              kGasArgonText = 8160, kGasHeliumText = 8161, kGasOtherText = 8162, kGasNoneText = 8163;
constexpr int kLensInchText = 8150, kLensMmText = 8151;

// The default groups by laser code.
enum Group { A, B, C, D, E, F, G, kGroups };

// Groups are not library families: codes 3 and 8 are both family 3 yet take their defaults from B
// and C, while 14 (family 5) and 15 (family 6) share F. Codes not listed, 0 included, get G.
Group GroupOfCode(int code)
{
    switch (code) {
    case 1:
    case 7:
        return A;
    case 3:
    case 12:
        return B;
    case 8:
    case 9:
    case 11:
        return C;
    case 2:
    case 5:
        return D;
    case 13:
        return E;
    case 14:
    case 15:
    case 17:
        return F;
    default:
        return G;
    }
}

// The table below is filled by position, so the member order here is the column order there. A
// member added or moved needs the same change in all seven rows.
struct GroupDefaults {
    int32_t pierceType;
    uint32_t piercePower, pierceFrequency, pierceDuty;
    float standOff;
    int32_t gasPort, gas;
    uint32_t piercePressure;
    uint32_t rapidPiercePower, rapidPierceDuty;
    uint32_t cutPower, cutFrequency, cutDutyCycle, cutFeedrate, auxFrequency;
    float precutDwellTime, KerfWidth;
    uint32_t cutPressure;
    float powerBurstTime;
    uint32_t dpcMinimumPower, dpcMaximumPower, dpcFeedrate, dpcMaxFrequency;
};

// Columns A to G of the group table.
constexpr GroupDefaults kGroupDefaults[kGroups] = {
    {1,  1700, 1000, 99, 0.05f,  1,  kGasOxygen, 30, 2000, 100, 1700, 1000,
     85, 250,  1000, 0,  0.007f, 60, 0,          30, 0,    250, 0},
    {1,   2700, 10,   10,    0.05f,  1,  kGasOxygen, 20, 2000, 100, 1500, 1000,
     100, 250,  1000, 0.05f, 0.008f, 50, 0,          25, 0,    250, 0},
    {1,   2700, 10,   10,    0.05f,  1,  kGasOxygen, 20, 2000, 100, 1500, 1000,
     100, 250,  1000, 0.05f, 0.008f, 50, 0.04f,      25, 0,    250, 0},
    {0,   2500, 5000, 100, 0.035f, 2,   kGasNitrogen, 30, 2500, 100, 2500, 5000,
     100, 375,  5000, 0,   0.007f, 115, 0.04f,        20, 0,    300, 0},
    {0,   2500, 5000, 100, 0.035f, 2,   kGasNitrogen, 30, 2500, 100, 2500, 5000,
     100, 375,  1000, 0,   0.007f, 100, 0.04f,        15, 0,    300, 0},
    {0,   1000, 2000, 100, 0.035f, 2,   kGasNitrogen, 30, 1000, 100, 1000, 2000,
     100, 375,  1000, 0,   0.007f, 100, 0.04f,        15, 100,  300, 2000},
    {1, 50, 100, 10, 0.05f, 1, kGasOxygen, 10, 50, 10, 50, 100, 10, 100, 1000, 0.01f, 0.008f, 10, 0, 50, 0, 100, 0},
};

bool CodeIn(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Laser code of a new record on a full-feature control, by the configuration's library family.
int CodeOfFamily(int family)
{
    // Each code returned maps back to its family in LibraryFamilyOfCode: family 3 gives 8, and 8
    // gives 3. An unknown family gives 0, which falls into default group G.
    switch (family) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 8;
    case 4:
        return 13;
    case 5:
        return 14;
    case 6:
        return 17;
    default:
        return 0;
    }
}

// Nozzle ids 10 to 23 in the order of the built-in nozzle table.
constexpr const char16_t* kNozzleNames[] = {
    u"040 str (straight)",
    u"040 sho (shower nozzle)",
    u"040 dbl (double)",
    u"060 dbl (double)",
    u"060 str (straight)",
    u"060 hc (high capacitance)",
    u"062 sho (shower nozzle)",
    u"080 str (straight)",
    u"080 hc (high capacitance)",
    u"100 LS (long straight section)",
    u"125 sp (special 0.100\" shorter)",
    u"160 sp (special 0.150\" shorter)",
    u"160 str (straight nozzle)",
    u"4.0 dbl (4.0 mm double)",
};
// An id is this number plus the index in kNozzleNames, so inserting or reordering names changes
// what existing ids mean.
constexpr int kFirstNozzleId = 10;

} // namespace

CProcPrmData::CProcPrmData(const CConfigData& config) : config_(&config)
{
    // Controls without the full feature set get code 3 whatever their family. SetDefaults reads
    // config_, which the initializer above has already set.
    const int code = config.IsFullFeatureControl() ? CodeOfFamily(config.GetLibraryFamily()) : 3;
    SetDefaults(code);
}

// Sets the values common to the groups or derived from family and configuration, then the group's
// row, then the release and remaining loss-of-cut fields. The code is stored first because
// GetMinFrequency, called further down, reads laserCode and not the argument: code 3 gives 5
// there, code 1 gives 8.
void CProcPrmData::SetDefaults(int code)
{
    const CConfigData& cfg = *config_;
    laserCode = code;
    fileVersion = 0;
    savedPierceFrequency = 50;
    savedPierceDuty = 10;
    pierceInitialDwellTime = 0.01f;
    ZHoldDistance = 0.1f;
    piercePartCoolant = legacyRampedPierce = pierceSuperpulse = legacyMicroWeld = 0;
    pierceBeamProfile = cfg.Raruze ? 3 : 180;
    pierceThruValue = 0;
    pierceThruDetectCheckTime = 0.3f;
    pierceThruDetection = 0;
    pierceThruLevel = 1;
    pierceThruThreshold = 2000;
    adaptivePierceThreshold = 2000;
    pierceAirBlast = 0;
    pierceFinalDwellTime = 0.01f;
    pierceBeamOffTime = 0;
    // Follows the family and not the group row: code 13 is family 4 and gets 5000, code 14 is
    // family 5 and gets 2000.
    rapidPierceFrequency = DefaultRapidPierceFrequency(LibraryFamilyOfCode(code));
    rapidPierceStandOff = 0.15f;
    rapidPierceTime = 0.4f;
    rapidPierceCoolTime = 0.6f;
    airBlastOffTime = 0.4f;
    airBlastOnTime = 0.6f;
    // Gas pressures are held twice, as a whole number and as a float. The defaults set both to the
    // same value, here and in the group part below.
    rapidPierceGasPressurePsi = 8;
    rapidPierceGasPressure = 8.0f;
    rapidPierceAutoMist = 0;
    rampCoolTime = 0;
    rampStartFrequency = 10;
    rampEndFrequency = 200;
    rampStartDuty = 5;
    rampEndDuty = 25;
    rampTime = 2.0f;
    rampHoldTime = 0;
    rampStepCount = 1;
    rampSteps.fill(RampStep{});
    cutPartCoolant = 0;
    dynamicPowerControl = 1;
    DPCFeedPercent = 70;
    dynamicAssistGas = cutSuperpulse = layeredFabric = 0;
    optionalPressurePsi = 5;
    cutOptionalPressure = 5.0f;
    powerBurstLength = 0;
    Thickness = 0.25f;
    auxPower = 1500;
    auxDutyCycle = 100;
    auxFeedrate = 250;
    cutBeamProfile = pierceBeamProfile;
    lossOfCutDetection = 0;
    lossOfCutLevel = 1;
    lossOfCutThreshold = cfg.IsFiberControl() && cfg.VeviduvoHead ? 2000 : 0;
    lossOfCutResponse = 1;
    processMonitorGain = 4;
    UseHSS = 1;
    dpcPwmThreshold = 0;
    dpcMinFrequency = static_cast<uint32_t>(GetMinFrequency(false));
    dpcPwmAnalogPower = 0;
    nearFieldPressure = farFieldPressure = 50;
    focusPressureMode = 0;
    nearFieldOptionalPressure = farFieldOptionalPressure = 5;
    fabricLayers.fill(FabricLayer{});
    cutFocus = cutFocusFar = pierceFocusRampFrom = pierceFocusFar = -0.06f;
    pierceFocusRamp = 0;
    legacyFiveInchLens = 0;
    focusLens = 1;
    nozzleName = CString(u"None specified");
    nozzleCleanEachSheet = nozzleCleanEveryNPierces = 0;
    nozzleCleanPierceCount = 50;
    nozzleCleanSpeed = 600;
    nozzleCleanRepeats = 1;
    UseCustomEdgeDetect = 0;
    ScanStandoffX = ScanStandoffY = 0.03f;
    ScanThresholdX = ScanThresholdY = 0.07f;
    processNotes.Empty();

    const GroupDefaults& g = kGroupDefaults[GroupOfCode(code)];
    pierceType = g.pierceType;
    piercePower = g.piercePower;
    pierceInitialFrequency = pierceFinalFrequency = g.pierceFrequency;
    pierceInitialDuty = pierceFinalDuty = g.pierceDuty;
    PierceStandOffFrom = PierceStandOffTo = CutNozzleStandOff = OptionalCutStandOff = g.standOff;
    pierceGasPort = cutGasPort = g.gasPort;
    pierceAssistGas = cutAssistGas = g.gas;
    pierceGasPressurePsi = g.piercePressure;
    pierceAssistGasPressure = static_cast<float>(g.piercePressure);
    rapidPiercePower = g.rapidPiercePower;
    rapidPierceDuty = g.rapidPierceDuty;
    cutPower = g.cutPower;
    cutFrequency = g.cutFrequency;
    cutDutyCycle = g.cutDutyCycle;
    cutFeedrate = g.cutFeedrate;
    auxFrequency = g.auxFrequency;
    precutDwellTime = g.precutDwellTime;
    KerfWidth = g.KerfWidth;
    cutGasPressurePsi = g.cutPressure;
    cutAssistGasPressure = static_cast<float>(g.cutPressure);
    powerBurstTime = g.powerBurstTime;
    dpcMinimumPower = g.dpcMinimumPower;
    dpcMaximumPower = g.dpcMaximumPower;
    dpcFeedrate = g.dpcFeedrate;
    dpcMaxFrequency = g.dpcMaxFrequency;

    LaserType = 1;
    Version = 1;
    ReleaseName = CString(u" ");
    lossOfCutResponseTime = 0;
    lossOfCutFeedratePercent = 0;
    lossOfCutTimeToIgnore = lossOfCutVoltageFilterTime = lossOfCutRetry = lossOfCutRetryCount = 0;
    pierceStandoffRampTime = pierceToCutRampTime = CalibrationCurve = 0;
}

float CProcPrmData::GetTotalPierceTime(bool withSteps) const
{
    // With the default values a ramped pierce gives 0 + 2.0 + 0 = 2.0 s without steps, and 0 + 0.1
    // = 0.1 s with its one step. The hold time counts only in the form without steps. Types other
    // than ramped and none use the initial dwell time.
    if (pierceType == kPierceRamped) {
        if (!withSteps)
            return rampCoolTime + rampTime + rampHoldTime;
        float total = rampCoolTime;
        // Entry 0 is the start power; the used steps follow it.
        const uint32_t used = std::min<uint32_t>(rampStepCount, kRampStepEntries - 1);
        for (uint32_t i = 1; i <= used; ++i)
            total += rampSteps[i].time;
        return total;
    }
    if (pierceType == kPierceNone)
        return 0;
    return pierceInitialDwellTime;
}

int CProcPrmData::LibraryFamilyOfCode(int code)
{
    switch (code) {
    case 1:
    case 7:
        return 1;
    case 2:
    case 5:
        return 2;
    case 3:
    case 8:
    case 9:
    case 11:
    case 12:
        return 3;
    case 13:
        return 4;
    case 14:
        return 5;
    case 15:
    case 17:
        return 6;
    default:
        return 0;
    }
}

uint32_t CProcPrmData::DefaultRapidPierceFrequency(int family)
{
    if (family == 2 || family == 4)
        return 5000;
    if (family == 3 || family == 5 || family == 6)
        return 2000;
    return 1000;
}

void CProcPrmData::ClampFrequencies()
{
    // Only lowers values: with code 3, 5000 becomes 2000, while 1 stays 1 although the minimum is
    // 5. The rapid pierce has its own ceiling, the family default, so for code 1 it cannot exceed
    // 1000.
    const uint32_t top = static_cast<uint32_t>(GetMaxFrequency());
    for (uint32_t* f :
         {&pierceInitialFrequency, &savedPierceFrequency, &pierceFinalFrequency, &cutFrequency, &dpcMinFrequency})
        *f = std::min(*f, top);
    rapidPierceFrequency = std::min(rapidPierceFrequency, DefaultRapidPierceFrequency(GetLibraryFamily()));
}

bool CProcPrmData::IsLayeredFabricActive() const
{
    // The stored flag is not enough: codes 3 and 12, and controls without the full feature set,
    // count as inactive even when it is set.
    return layeredFabric && config_->IsFullFeatureControl() && laserCode != 3 && laserCode != 12;
}

int CProcPrmData::GetMaxFrequency() const
{
    if (CodeIn(laserCode, {2, 5}))
        return 10000;
    if (CodeIn(laserCode, {3, 8, 9, 11, 12, 14, 16}))
        return 2000;
    if (CodeIn(laserCode, {13, 15, 17}))
        return 5000;
    return 1000;
}

int CProcPrmData::GetMinFrequency(bool superpulse) const
{
    if (CodeIn(laserCode, {1, 7}))
        return superpulse ? 25 : 8;
    if (CodeIn(laserCode, {3, 8, 9, 11, 12}))
        return 5;
    return 8;
}

bool CProcPrmData::IsValidFrequency(int frequency, int family, bool superpulse) const
{
    return tarnex::process::IsValidFrequency(*config_, frequency, family, superpulse);
}

int CProcPrmData::GetMaxDutyCycle(int frequency, bool superpulse) const
{
    if (!superpulse)
        return 100;
    // Under superpulse the limit grows by 4 for each 100 of frequency, rounded to a whole number:
    // 250 gives 10 + 0.5, cut to 10, and 500 gives 20, where the flat limit takes over.
    if (frequency > 500)
        return 20;
    return static_cast<int>(frequency * 0.4 / 10 + 0.5);
}

int CProcPrmData::GetMinDutyCycle(int frequency) const
{
    // Adding 0.5 before the cast rounds to the nearest number. At frequency 1000, code 1 needs 0.1
    // * 1000 / 10 = 10; code 2 keeps 0.026 and gets 2.6, so 3; code 13 gets 0.1, which rounds to 0
    // and is raised to 1.
    double scale = 0.026;
    if (CodeIn(laserCode, {1, 3, 7, 8, 9, 11, 12}))
        scale = 0.1;
    else if (CodeIn(laserCode, {13, 14, 15, 17}))
        scale = 0.001;
    return std::max(1, static_cast<int>(scale * frequency / 10 + 0.5));
}

int CProcPrmData::GetMaxGasPressure(bool microWeldPierce) const
{
    // The order of the tests matters: codes 3 and 12 keep 400 for a micro weld too, and the codes
    // of the next test keep 500. The micro weld limit of 20 reaches only the codes left over.
    if (CodeIn(laserCode, {3, 12}))
        return 400;
    if (CodeIn(laserCode, {4, 6, 10, 16}) || laserCode < 1 || laserCode > 17)
        return 500;
    return microWeldPierce ? 20 : 500;
}

int CProcPrmData::GetMaxFeedrate() const
{
    // The machine configuration keeps no cutting feedrate limit of its own yet; until it does,
    // every laser code gets the limit of the codes without one.
    return kDefaultMaxFeedrate;
}

float CProcPrmData::GetMinStandoff(int pierceKind) const
{
    // These are the same codes that GetMaxGasPressure limits to 20 for a micro weld, so a new code
    // may need a place in both.
    if (pierceKind == kPierceMicroWeld && CodeIn(laserCode, {1, 2, 5, 7, 8, 9, 11, 13, 14, 15, 17}))
        return 0.1f;
    return 0.01f;
}

float CProcPrmData::GetMaxStandoff(float thickness, bool heightSensing, int pierceKind) const
{
    return MaxStandoff(*config_, thickness, heightSensing, pierceKind);
}

int CProcPrmData::FilterLossOfCutResponse(int value) const
{
    // Responses 0 and 1 pass on any control. Higher ones need a fiber control with VeviduvoHead
    // set and otherwise become 1, so 3 turns into 1.
    if (value < 2 || (config_->IsFiberControl() && config_->VeviduvoHead))
        return value;
    return 1;
}

// `changed` is only ever set to true here, so the caller must start it at false.
bool CProcPrmData::CheckAgainstConfiguration(const CString& path, bool& changed, tarnex::IInteraction* interaction)
{
    const CConfigData& cfg = *config_;
    const CString name = tarnex::FileNamePart(tarnex::NormalizeSeparators(path));
    // Without an interaction the answer counts as No, so a record that needs a question is
    // refused.
    auto ask = [&](const CString& text) {
        CString question = text;
        question.Replace(CString(u"%1"), name);
        return interaction && interaction->AskYesNo(question, false);
    };
    if (layeredFabric && !cfg.IsFullFeatureControl()) {
        if (!ask(TableText(kAskOpenFabricFile) + TableText(kAskOpenFabricFileMore)))
            return false;
        layeredFabric = 0;
        changed = true;
    }
    if (pierceType == kPierceMicroWeld && !cfg.MicroWeld) {
        if (!ask(TableText(kAskOpenMicroWeldFile) + CString(u"\n") + TableText(kAskOpenMicroWeldFileMore)))
            return false;
        pierceType = kPierceNone;
        changed = true;
    }
    if (pierceType == kPierceAdaptive && !cfg.ProcessMonitor) {
        if (!ask(TableText(kAskOpenMonitorFile) + CString(u"\n\n") + TableText(kAskOpenMonitorFileMore)))
            return false;
        // The fixed dwell that replaces the adaptive pierce runs on the saved frequency and duty.
        // They are copied before the saved pair goes back to 50 and 10, the values SetDefaults
        // gives it; the other order would lose them.
        pierceType = kPierceFixedDwell;
        pierceThruDetection = 0;
        pierceInitialFrequency = savedPierceFrequency;
        pierceInitialDuty = savedPierceDuty;
        lossOfCutDetection = 0;
        savedPierceFrequency = 50;
        savedPierceDuty = 10;
        changed = true;
    }
    // No question is asked here: a precision pierce, or type 6, becomes a fixed dwell with a
    // stand-off of 0.035 inch unless the control is an RV70 or a fiber control with VeviduvoHead
    // set.
    const bool precisionAllowed = cfg.IsRV70Control() || (cfg.IsFiberControl() && cfg.VeviduvoHead);
    if ((pierceType == kPiercePrecision || pierceType == 6) && !precisionAllowed) {
        pierceType = kPierceFixedDwell;
        PierceStandOffFrom = PierceStandOffTo = 0.035f;
        pierceAirBlast = 0;
        changed = true;
    }
    // Comes last so that it also limits an initial frequency just taken from savedPierceFrequency.
    ClampFrequencies();
    return true;
}

namespace tarnex::process {

bool IsValidFrequency(const CConfigData& config, int frequency, int family, bool superpulse)
{
    if (IsMachine(config.MachineType, MachineKind::RV70))
        return true;
    // The cases change only the bounds that differ from 8 to 1000, and both ends are valid. Family
    // 4 accepts 5000 and refuses 5001. Superpulse matters to family 1 alone, where 20 is valid
    // without it and refused with it.
    int low = 8, high = 1000;
    switch (family) {
    case 1:
        low = superpulse ? 25 : 8;
        break;
    case 2:
        high = 10000;
        break;
    case 3:
        low = 5;
        high = 2000;
        break;
    case 4:
    case 6:
        high = 5000;
        break;
    case 5:
        high = 2000;
        break;
    default:
        break;
    }
    return frequency >= low && frequency <= high;
}

float MaxStandoff(const CConfigData& config, float thickness, bool heightSensing, int pierceKind)
{
    if (IsMachine(config.MachineType, MachineKind::RV70))
        return 0.8f;
    float base;
    if (pierceKind == kPierceMicroWeld)
        base = 2.0f;
    else if (pierceKind == kPiercePrecision)
        base = 2.5f - thickness;
    else if (pierceKind == 6)
        base = 0.4f;
    else
        base = config.VeviduvoHead ? 0.35f : 0.25f;
    // Without height sensing the limit is at least 2.5 minus the thickness. At 0.25 inch a fixed
    // dwell goes from 0.25, or 0.35 with VeviduvoHead, up to 2.25; at 1.0 inch a micro weld keeps
    // 2.0, since 1.5 is smaller.
    if (!heightSensing)
        return std::max(base, 2.5f - thickness);
    return base;
}

// Oxygen to helium, 50 to 54, become 1 to 5. Other codes are written as 0, which GasCodeFromFile
// reads back as kGasNone.
int GasCodeToFile(int code) { return code >= kGasOxygen && code <= kGasHelium ? code - kGasOxygen + 1 : 0; }

int GasCodeFromFile(int number)
{
    if (number == 0)
        return kGasNone;
    if (number >= 1 && number <= 5)
        return kGasOxygen + number - 1;
    return kGasOther;
}

int NozzleIdFromName(const CString& name)
{
    if (name.CompareNoCase(CString(tarnex::kOtherText)) == 0)
        return 0;
    if (name.CompareNoCase(CString(tarnex::kDontCareText)) == 0)
        return 99;
    // Case is ignored. "060 dbl (double)" sits at index 3 and gives 13, which NozzleNameFromId
    // turns back into the same name. Only these English names match, so a translated one ends at
    // the fallback below, id 10.
    for (int i = 0; i < static_cast<int>(std::size(kNozzleNames)); ++i)
        if (name.CompareNoCase(CString(kNozzleNames[i])) == 0)
            return kFirstNozzleId + i;
    return kFirstNozzleId;
}

CString NozzleNameFromId(int id)
{
    if (id == 99)
        return CString(tarnex::kDontCareText);
    if (id >= kFirstNozzleId && id < kFirstNozzleId + static_cast<int>(std::size(kNozzleNames)))
        return CString(kNozzleNames[id - kFirstNozzleId]);
    return CString(tarnex::kOtherText);
}

CString FormatGasName(int code)
{
    switch (code) {
    case kGasNone:
        return TableText(kGasNoneText);
    case kGasOxygen:
        return TableText(kGasOxygenText);
    case kGasNitrogen:
        return TableText(kGasNitrogenText);
    case kGasAir:
        return TableText(kGasAirText);
    case kGasArgon:
        return TableText(kGasArgonText);
    case kGasHelium:
        return TableText(kGasHeliumText);
    case kGasOther:
        return TableText(kGasOtherText);
    default:
        return CString(u"  ?  ");
    }
}

CString FormatLensName(int lens, bool metric, int decimals)
{
    static constexpr double kInches[] = {5.0, 7.5, 10.0};
    if (lens >= 0 && lens <= 2) {
        // The texts take the decimals as "%.*f", which the formatter has no argument for.
        CString format = TableText(metric ? kLensMmText : kLensInchText);
        // Formatting takes two steps: with `decimals` at 1, "%%.%df" first yields "%.1f", which
        // replaces the placeholder and then prints the size. Lens 1 in metric is 7.5 * 25.4 =
        // 190.5.
        format.Replace(CString(u"%.*f"), CString::Formatted(u"%%.%df", decimals));
        return CString::Formatted(format, metric ? kInches[lens] * 25.4 : kInches[lens]);
    }
    if (lens == 3)
        return TableText(kLensDontCareText);
    return CString(u" ? ");
}

} // namespace tarnex::process
