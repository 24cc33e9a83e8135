#pragma once

class CConfigData;
class CSettingsStore;

// The translator's constants: the settings kept as text values in the settings store, the machine
// dynamics copied from the active configuration, and the fixed times of M codes and process
// changes. Angles are radians, speeds inches per second, accelerations inches per second squared,
// times milliseconds unless a field says otherwise.
namespace tarnex::nc {

// The key of the translator's values in the settings store.
inline constexpr const char16_t* kPmacSettingsKey = u"Software\\Korvane Zarerazadudo\\Laser";

struct PmacSettings {
    double alphaMin = 5.0 * 0.01745329;
    double alphaMax = 175.0 * 0.01745329;
    double roundOffCheck = 5.0 * 0.01745329;
    int defaultTa = 61;
    int defaultTs = 26;
    // Kept with the settings; the planner does not use it.
    double smartRapidMaxDistance = 400.0;
    // First resolution of the smart-rapid speed search, in/s.
    double smartRapidDeltaFeed = 100.0 / 60.0;
    bool smartRapidEnabled = true;
    int traceTa = 61;
    int traceTs = 26;
    // Replaced by the configuration's value at the next copy of the dynamics.
    int minBlendMs = 10;
    double centripetalK = 2.6;
};

// Reads the twelve values under kPmacSettingsKey; a missing value, a text longer than 14
// characters, or a smart-rapid step that is not above 0 keeps the default and is written back.
// Unparsable texts read as 0 as the C conversions do. Returns true when a value was written back;
// the caller saves the store.
bool LoadPmacSettings(CSettingsStore& store, PmacSettings& settings);

struct PmacDynamics {
    int cuttingJerk = 18000; // in/s^3
    int maxJerk = 25000;     // in/s^3, the smart-rapid segments
    // Until a configuration is copied, its own defaults: 2 g, 1 g and 5868 in/min.
    double maxAccel = 2 * 32.2 * 12;     // in/s^2
    double cuttingAccel = 1 * 32.2 * 12; // in/s^2
    double maxSpeed = 5868 / 60.0;       // in/s
    int minBlendMs = 10;
    int leadOutMs = 15;
};

// g to in/s^2.
inline constexpr double kGravityInPerSec2 = 32.2 * 12;

// Copies the dynamics of the configuration. A jerk, acceleration or speed that is not above 0 keeps
// the value before it, so the planner never divides by it. The configuration carries neither the short-blend
// machine option nor a smart-rapid lead-out time yet, so they come in here.
void LoadMachineDynamics(const CConfigData& config, PmacDynamics& dynamics, bool shortBlend = false,
                         int leadOutMs = 15);

// The fixed times, reset at every modal reset and rewind.
struct PmacTimeTable {
    int zDownFromFull = 580;
    int zDownFromPartial = 415;
    int zUpFull = 380;
    int zUpPartial = 320;
    int pierce = 40;
    int processSelection = 0;
    int assistGas = 100;
    int shutterOpen = 375;
    int standoffChange = 250;
    int defaultMCode = 0;
    int m90 = 2000;
    int m151 = 5000;
    double highStandoffThreshold = 0.12; // inch
    int highStandoff = 230;
    int gasPurge = 2000;
    int focusChange = 220;
    int beamSizeChange = 1600;
    int m92 = 3000;
};

} // namespace tarnex::nc
