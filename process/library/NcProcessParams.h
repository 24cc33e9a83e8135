#pragma once
#include <array>
#include <cstdint>

class CConfigData;
class CProcPrmData;

// The process values an NC program sets, through its process codes or by loading a process
// library, as the NC interpreter collects them; and their check against the limits of the
// configured machine. Lengths inches, pressures psi, times seconds.
class CNcProcessParams {
public:
    static constexpr int kMaxSteps = 20;

    explicit CNcProcessParams(const CConfigData& config);

    float pierceTime = 0;
    int32_t piercePower = 0;
    int32_t cutPower = 0;
    int32_t pierceSuperpulse = 0;
    int32_t cutSuperpulse = 0;
    int32_t pierceFrequency = 0;
    int32_t pierceDuty = 0;
    int32_t cutFrequency = 0;
    int32_t cutDuty = 0;
    float kerfWidth = 0;
    int32_t pierceGasPort = 0;
    int32_t cutGasPort = 0;
    float pierceGasPressure = 0;
    float cutGasPressure = 0;
    int32_t piercePartCoolant = 0, cutPartCoolant = 0;
    int32_t dynamicPowerControl = 0;
    int32_t dpcFeedrate = 0;
    int32_t dpcMinimumPower = 0, dpcMaximumPower = 0;
    int32_t dynamicAssistGas = 0;
    int32_t nearFieldPressure = 0, farFieldPressure = 0;
    float pierceStandOff = 0;
    float cutStandOff = 0;
    float precutDwellTime = 0;
    float optionalPressure = 0;
    float powerBurstTime = 0;
    float cutFocus = 0, cutFocusFar = 0, pierceFocus = 0, pierceFocusFar = 0;
    int32_t steppedPierce = 0;
    int32_t stepCount = 0;
    std::array<float, kMaxSteps> stepTimes{};
    std::array<int32_t, kMaxSteps> stepPowers{};
    int32_t stepStartPower = 0;
    float stepCoolTime = 0;
    int32_t rapidPiercePower = 0, rapidPierceDuty = 0, rapidPierceFrequency = 0;
    float rapidPierceGasPressure = 0;
    int32_t rapidPierceAutoMist = 0;
    float rapidPierceStandOff = 0;
    float rapidPierceTime = 0, rapidPierceCoolTime = 0, airBlastOnTime = 0, airBlastOffTime = 0;
    int32_t nozzleCleanEachSheet = 0, nozzleCleanEveryNPierces = 0, nozzleCleanPierceCount = 0;
    int32_t nozzleCleanSpeed = 0, nozzleCleanRepeats = 0;
    int32_t pierceThruDetection = 0, pierceThruLevel = 0;
    float pierceThruValue = 0, pierceThruDetectCheckTime = 0;
    int32_t lossOfCutDetection = 0, lossOfCutLevel = 0;
    int32_t lossOfCutResponse = 0;
    int32_t pierceThruThreshold = 0, adaptivePierceThreshold = 0, lossOfCutThreshold = 0;
    int32_t processMonitorGain = 0;
    int32_t auxFeedrate = 0;
    int32_t cutFeedrate = 0;
    float optionalCutStandOff = 0;
    float ZHoldDistance = 0;
    int32_t focusLens = 0;
    float pierceFocusRamp = 0;
    float pierceStandOffTo = 0;
    int32_t nearFieldOptionalPressure = 0, farFieldOptionalPressure = 0;
    int32_t microWeld = 0;
    int32_t pierceBeamProfile = 0, cutBeamProfile = 0;
    int32_t pierceType = 0;
    float Thickness = 0;
    int32_t hssOff = 0;
    int32_t pierceAirBlast = 0;
    int32_t dpcMinFrequency = 0, dpcMaxFrequency = 0;
    int32_t UseCustomEdgeDetect = 0;
    float ScanStandoffX = 0, ScanStandoffY = 0, ScanThresholdX = 0, ScanThresholdY = 0;
    float pierceFinalDwellTime = 0, pierceBeamOffTime = 0;
    int32_t pierceFinalFrequency = 0, pierceFinalDuty = 0;

    // The defaults; the values the defaults leave alone keep what they held.
    void SetDefaults();
    // Copies a library's values in: kStatusSuccess, or with 21 steps or more the defaults and 7069. With
    // layered fabric active, the cut power, feedrate and pressure come from `fabricLayer` (1 to 32).
    int LoadFromLibrary(const CProcPrmData& record, int fabricLayer);
    // kStatusSuccess when every checked value lies inside its limits, else the id of the first failure.
    int CheckRanges() const;
    bool CheckDuty(int superpulse, int frequency, int duty) const;
    int GetMinFrequencyForFamily() const;

private:
    const CConfigData* config_;
};

// Status ids of the range check.
namespace tarnex::process {
inline constexpr int kRangePierceDwell = 7051;
inline constexpr int kRangePower = 7052;
inline constexpr int kRangeFrequency = 7054;
inline constexpr int kRangeDuty = 7055;
inline constexpr int kRangeKerf = 7056;
inline constexpr int kRangeGasPort = 7057;
inline constexpr int kRangeGasPressure = 7058;
inline constexpr int kRangeStandoff = 7064;
inline constexpr int kRangePrecutDwell = 7065;
inline constexpr int kRangeOptionalPressure = 7066;
inline constexpr int kRangeBurstTime = 7067;
inline constexpr int kRangeTooManySteps = 7069;
inline constexpr int kRangeStepTime = 7070;
inline constexpr int kRangeStepPower = 7071;
inline constexpr int kRangeStepCoolTime = 7072;
inline constexpr int kRangeFocus = 7105;
inline constexpr int kRangeBeamSize = 7117;
inline constexpr int kRangePierceThruTime = 7119;
inline constexpr int kRangePierceThruThreshold = 7122;
inline constexpr int kRangeAdaptiveThreshold = 7123;
inline constexpr int kRangeLossOfCutThreshold = 7124;
inline constexpr int kRangeMonitorGain = 7125;
inline constexpr int kRangeThickness = 7126;
inline constexpr int kRangeBeamSizeRaruze = 7127;
inline constexpr int kRangeBeamOffTime = 7128;
} // namespace tarnex::process
