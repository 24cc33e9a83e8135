#pragma once
#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CArchive;
class CConfigData;
class CXmlDoc;

namespace tarnex {
class IInteraction;
}

// Gas codes of the process record; -1 means no gas was chosen.
namespace tarnex::process {
inline constexpr int kGasNone = 0;
inline constexpr int kGasOxygen = 50;
inline constexpr int kGasNitrogen = 51;
inline constexpr int kGasAir = 52;
inline constexpr int kGasArgon = 53;
inline constexpr int kGasHelium = 54;
inline constexpr int kGasOther = 55;
inline constexpr int kGasUnset = -1;

// Pierce types.
inline constexpr int kPierceNone = 0;
inline constexpr int kPierceFixedDwell = 1;
inline constexpr int kPierceRamped = 2;
inline constexpr int kPierceAdaptive = 3;
inline constexpr int kPierceMicroWeld = 4;
inline constexpr int kPiercePrecision = 5;

inline constexpr int kRampStepEntries = 21;
inline constexpr int kFabricLayers = 32;
} // namespace tarnex::process

// One process-parameter record: every value a laser cutting process for one material and
// thickness needs on one control family, and the value limits that follow from its laser code.
// Lengths are inches, pressures psi, feedrates inches per minute, times seconds, whatever the
// display units. The record reads the configuration it was made for (its options and library
// family) and must not outlive it.
class CProcPrmData {
public:
    struct RampStep {
        float time = 0.1f;
        uint16_t power = 100;
    };
    struct FabricLayer {
        int32_t power = 50;
        int32_t feedrate = 250;
        int32_t pressure = 10;
    };

    // The laser code follows the configuration's library family on full-feature controls, else 3.
    explicit CProcPrmData(const CConfigData& config);

    int32_t laserCode = 0;
    uint32_t fileVersion = 0;
    int32_t pierceType = 0;
    uint32_t piercePower = 0;
    uint32_t pierceInitialFrequency = 0;
    uint32_t pierceInitialDuty = 0;
    uint32_t savedPierceFrequency = 0;
    uint32_t savedPierceDuty = 0;
    float PierceStandOffFrom = 0;
    float PierceStandOffTo = 0;
    float pierceInitialDwellTime = 0;
    float ZHoldDistance = 0;
    uint16_t piercePartCoolant = 0;
    uint16_t legacyRampedPierce = 0;
    uint16_t pierceSuperpulse = 0;
    uint16_t legacyMicroWeld = 0;
    int32_t pierceGasPort = 0;
    uint32_t pierceGasPressurePsi = 0;
    float pierceAssistGasPressure = 0;
    int32_t pierceBeamProfile = 0;
    int32_t pierceAssistGas = 0;
    float pierceThruValue = 0;
    float pierceThruDetectCheckTime = 0;
    uint16_t pierceThruDetection = 0;
    uint16_t pierceThruLevel = 0;
    uint16_t pierceThruThreshold = 0;
    uint16_t adaptivePierceThreshold = 0;
    uint16_t pierceAirBlast = 0;
    float pierceFinalDwellTime = 0;
    float pierceBeamOffTime = 0;
    uint32_t pierceFinalFrequency = 0;
    uint32_t pierceFinalDuty = 0;
    uint32_t rapidPiercePower = 0;
    uint32_t rapidPierceFrequency = 0;
    uint32_t rapidPierceDuty = 0;
    float rapidPierceStandOff = 0;
    float rapidPierceTime = 0;
    float rapidPierceCoolTime = 0;
    float airBlastOffTime = 0;
    float airBlastOnTime = 0;
    uint32_t rapidPierceGasPressurePsi = 0;
    float rapidPierceGasPressure = 0;
    uint16_t rapidPierceAutoMist = 0;
    float rampCoolTime = 0;
    uint32_t rampStartFrequency = 0;
    uint32_t rampEndFrequency = 0;
    uint32_t rampStartDuty = 0;
    uint32_t rampEndDuty = 0;
    float rampTime = 0;
    float rampHoldTime = 0;
    uint32_t rampStepCount = 0;
    std::array<RampStep, tarnex::process::kRampStepEntries> rampSteps{};
    uint32_t cutPower = 0;
    uint32_t cutFrequency = 0;
    uint32_t cutDutyCycle = 0;
    uint32_t cutFeedrate = 0;
    float precutDwellTime = 0;
    float KerfWidth = 0;
    float CutNozzleStandOff = 0;
    float OptionalCutStandOff = 0;
    uint16_t cutPartCoolant = 0;
    uint16_t dynamicPowerControl = 0;
    uint32_t DPCFeedPercent = 0;
    uint16_t dynamicAssistGas = 0;
    uint16_t cutSuperpulse = 0;
    uint16_t layeredFabric = 0;
    int32_t cutGasPort = 0;
    uint32_t cutGasPressurePsi = 0;
    float cutAssistGasPressure = 0;
    uint32_t optionalPressurePsi = 0;
    float cutOptionalPressure = 0;
    uint32_t powerBurstLength = 0;
    float powerBurstTime = 0;
    float Thickness = 0;
    uint32_t auxPower = 0;
    uint32_t auxFrequency = 0;
    uint32_t auxDutyCycle = 0;
    uint32_t auxFeedrate = 0;
    int32_t cutBeamProfile = 0;
    int32_t cutAssistGas = 0;
    uint16_t lossOfCutDetection = 0;
    uint16_t lossOfCutLevel = 0;
    uint16_t lossOfCutThreshold = 0;
    uint16_t lossOfCutResponse = 0;
    uint16_t processMonitorGain = 0;
    uint16_t UseHSS = 0;
    uint32_t dpcMinimumPower = 0;
    uint32_t dpcMaximumPower = 0;
    uint32_t dpcFeedrate = 0;
    uint32_t dpcPwmThreshold = 0;
    uint32_t dpcMinFrequency = 0;
    uint32_t dpcMaxFrequency = 0;
    uint32_t dpcPwmAnalogPower = 0;
    uint32_t nearFieldPressure = 0;
    uint32_t farFieldPressure = 0;
    uint32_t focusPressureMode = 0;
    uint32_t nearFieldOptionalPressure = 0;
    uint32_t farFieldOptionalPressure = 0;
    std::array<FabricLayer, tarnex::process::kFabricLayers> fabricLayers{};
    float cutFocus = 0;
    float cutFocusFar = 0;
    float pierceFocusRampFrom = 0;
    float pierceFocusFar = 0;
    float pierceFocusRamp = 0;
    uint32_t legacyFiveInchLens = 0;
    int32_t focusLens = 0;
    CString nozzleName;
    int32_t nozzleCleanEachSheet = 0;
    int32_t nozzleCleanEveryNPierces = 0;
    uint32_t nozzleCleanPierceCount = 0;
    uint32_t nozzleCleanSpeed = 0;
    uint32_t nozzleCleanRepeats = 0;
    int32_t UseCustomEdgeDetect = 0;
    float ScanStandoffX = 0, ScanStandoffY = 0;
    float ScanThresholdX = 0, ScanThresholdY = 0;
    int32_t LaserType = 0;
    int32_t Version = 0;
    CString ReleaseName;
    int32_t lossOfCutResponseTime = 0;
    float lossOfCutFeedratePercent = 0;
    int32_t lossOfCutTimeToIgnore = 0;
    int32_t lossOfCutVoltageFilterTime = 0;
    int32_t lossOfCutRetry = 0;
    int32_t lossOfCutRetryCount = 0;
    int32_t pierceStandoffRampTime = 0;
    int32_t pierceToCutRampTime = 0;
    int32_t CalibrationCurve = 0;
    CString processNotes;

    // Common defaults, then the laser code's group defaults.
    void SetDefaults(int code);
    const CConfigData& Config() const { return *config_; }

    // Seconds of the pierce. Stepped pierces sum the used step entries after the first; a stored
    // count beyond the entries counts only the entries there are.
    float GetTotalPierceTime(bool withSteps) const;
    int GetLibraryFamily() const { return LibraryFamilyOfCode(laserCode); }
    static int LibraryFamilyOfCode(int code);
    void ClampFrequencies();
    bool IsLayeredFabricActive() const;

    // Value limits by laser code.
    int GetMinPower() const { return 0; }
    int GetMaxPower() const { return 20000; }
    int GetMaxFrequency() const;
    int GetMinFrequency(bool superpulse) const;
    bool IsValidFrequency(int frequency, int family, bool superpulse) const;
    int GetMaxDutyCycle(int frequency, bool superpulse) const;
    int GetMinDutyCycle(int frequency) const;
    int GetMinGasPressure() const { return 0; }
    int GetMaxGasPressure(bool microWeldPierce) const;
    static constexpr int kDefaultMaxFeedrate = 1000;
    int GetMaxFeedrate() const;
    float GetMinStandoff(int pierceKind) const;
    float GetMaxStandoff(float thickness, bool heightSensing, int pierceKind) const;
    float GetMinFocus() const { return -0.75f; }
    float GetMaxFocus() const { return 0.75f; }
    int GetMinDpcPower() const { return 1; }
    static bool IsPercent(int value) { return value >= 1 && value <= 100; }
    int FilterLossOfCutResponse(int value) const;
    // The rapid pierce frequency a new record of the code's library family gets.
    static uint32_t DefaultRapidPierceFrequency(int family);

    // Asks, through the interaction, whether a record that asks for options this control lacks may
    // be opened with them turned off. False after any No (the record then stays as it is).
    bool CheckAgainstConfiguration(const CString& path, bool& changed, tarnex::IInteraction* interaction);

    // The library file (LibraryFile.cpp). LoadFile detects the form; SaveFile writes the archive
    // form of the laser code atomically and leaves the old file on failure.
    bool LoadFile(const CString& path, CString& errorText);
    bool LoadXmlFile(const CString& path, CString& errorText);
    bool SaveFile(const CString& path, CString& errorText) const;
    // The archive form in either direction; throws CArchiveException on damaged input.
    void Serialize(CArchive& ar);
    bool ReadXml(CXmlDoc& doc);
    bool WriteXml(const CString& path) const;
    // Fills a new document of root "ProcessParameters" with the XML form (what WriteXml saves).
    void BuildXml(CXmlDoc& doc) const;
    // The bytes SaveFile writes.
    std::vector<uint8_t> ArchiveBytes() const;
    // Every field as a name and its value, in declaration order.
    std::vector<std::pair<std::string, std::string>> Listing() const;
    // Takes from `after` every field in which it differs from `before`; the others stay.
    void TakeChanged(const CProcPrmData& before, const CProcPrmData& after);

private:
    void UpgradeMainForm(uint32_t version);
    void UpgradeRv10Form(uint32_t version);
    void UpgradeLensGasPierce(uint32_t version, uint32_t lensFrom, uint32_t nozzleFrom, uint32_t gasFrom,
                              uint32_t pierceFrom);

    const CConfigData* config_;
};

// File forms of the gas and nozzle codes.
namespace tarnex::process {
// The frequency and stand-off limits, which depend on the configuration only.
bool IsValidFrequency(const CConfigData& config, int frequency, int family, bool superpulse);
float MaxStandoff(const CConfigData& config, float thickness, bool heightSensing, int pierceKind);

int GasCodeToFile(int code);
int GasCodeFromFile(int number);
int NozzleIdFromName(const CString& name);
CString NozzleNameFromId(int id);
// The display texts of a gas code and a lens.
CString FormatGasName(int code);
CString FormatLensName(int lens, bool metric, int decimals);
} // namespace tarnex::process
