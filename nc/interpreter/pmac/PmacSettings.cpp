/*
 * Fills the translator's two groups of constants: tunable settings from texts in the settings
 * store, and motion limits from the machine configuration. The settings pass through one table
 * that pairs each stored name with its target, so reading, rejecting and writing back share a
 * single loop. Values whose stored form differs from the field's are staged in locals and
 * converted once the loop is done. Both loaders update a structure the caller has already filled,
 * and whatever it holds is the fallback for input that is not accepted.
 */
#include "nc/interpreter/pmac/PmacSettings.h"

#include "config/ConfigData.h"
#include "platform/Numbers.h"
#include "platform/SettingsStore.h"

#include <string>

namespace tarnex::nc {

namespace {

// Must stay the same shortened factor the header's defaults use: 5.0 * 0.01745329 divided by it is
// written back as 5.000000, while a more exact factor would give 4.999999.
constexpr double kDegreesToRadians = 0.01745329;
// The store's texts were read into a 30-byte buffer: 14 characters and the terminator at most.
constexpr int kMaxTextLength = 14;

enum class Kind { decimal, whole };

// Exactly one of the two pointers is set, the one that matches kind; the loop dereferences it
// without a check.
struct Item {
    const char16_t* name;
    Kind kind;
    double* decimal;
    int* whole;
};

// Reads the text as the C conversions do: a leading number, 0 when there is none.
double ReadDecimal(const std::string& text)
{
    double v = 0;
    return ScanDouble(text, v) ? v : 0;
}

int ReadWhole(const std::string& text)
{
    int64_t v = 0;
    if (!ScanInteger(text, v))
        return 0;
    return static_cast<int>(v);
}

} // namespace

bool LoadPmacSettings(CSettingsStore& store, PmacSettings& s)
{
    // The angles are kept in degrees while they are read and written back.
    double alphaMin = s.alphaMin / kDegreesToRadians;
    double alphaMax = s.alphaMax / kDegreesToRadians;
    double roundOff = s.roundOffCheck / kDegreesToRadians;
    // The store holds the smart-rapid step in in/min.
    double deltaFeed = s.smartRapidDeltaFeed * 60.0;
    int enabled = s.smartRapidEnabled ? 1 : 0;
    const Item items[] = {
        {u"Kerf Comp - Alpha Min", Kind::decimal, &alphaMin, nullptr},
        {u"Kerf Comp - Alpha Max", Kind::decimal, &alphaMax, nullptr},
        {u"Kerf Comp - Round Off Check", Kind::decimal, &roundOff, nullptr},
        {u"Default TA value (mSecs)", Kind::whole, nullptr, &s.defaultTa},
        {u"Default TS value (mSecs)", Kind::whole, nullptr, &s.defaultTs},
        {u"Smart Rapid - Max Distance", Kind::decimal, &s.smartRapidMaxDistance, nullptr},
        {u"Smart Rapid - Delta Feedrate", Kind::decimal, &deltaFeed, nullptr},
        {u"Smart Rapid Enable", Kind::whole, nullptr, &enabled},
        {u"Trace Mode TA value (mSecs)", Kind::whole, nullptr, &s.traceTa},
        {u"Trace Mode TS value (mSecs)", Kind::whole, nullptr, &s.traceTs},
        {u"Minimum Blend Time (mSecs)", Kind::whole, nullptr, &s.minBlendMs},
        {u"Centripetal Accel Adjustment", Kind::decimal, &s.centripetalK, nullptr},
    };
    const CString key(kPmacSettingsKey);
    bool wroteBack = false;
    for (const Item& item : items) {
        const CString name(item.name);
        CString text;
        // An overlong text counts as missing, so the write-back below replaces it in the store.
        bool read = store.GetString(key, name, text) && text.GetLength() <= kMaxTextLength;
        if (read) {
            const std::string utf8 = text.ToUtf8();
            if (item.kind == Kind::decimal) {
                // Text without a number gives 0, which is stored as a valid value for every
                // decimal except the step.
                const double v = ReadDecimal(utf8);
                // A step of 0 or below would never end the smart-rapid searches.
                if (item.decimal == &deltaFeed && !(v > 0))
                    read = false;
                else
                    *item.decimal = v;
            } else {
                *item.whole = ReadWhole(utf8);
            }
        }
        // The target is still untouched here, so the value passed in is what gets written: a
        // stored step of "0" becomes "100.000000" with the default settings.
        if (!read) {
            const std::string out = item.kind == Kind::decimal ? FormatFixed(*item.decimal, 6) : FormatInt(*item.whole);
            store.SetString(key, name, CString::FromUtf8(out));
            wroteBack = true;
        }
    }
    // Must follow the loop, which fills only the locals; the step goes from 100 in/min back to
    // about 1.667 in/s.
    s.alphaMin = alphaMin * kDegreesToRadians;
    s.alphaMax = alphaMax * kDegreesToRadians;
    s.roundOffCheck = roundOff * kDegreesToRadians;
    s.smartRapidDeltaFeed = deltaFeed / 60.0;
    s.smartRapidEnabled = enabled != 0;
    return wroteBack;
}

void LoadMachineDynamics(const CConfigData& config, PmacDynamics& d, bool shortBlend, int leadOutMs)
{
    if (config.MaxCuttingJerk > 0)
        d.cuttingJerk = config.MaxCuttingJerk;
    if (config.SmartRapidJerk > 0)
        d.maxJerk = config.SmartRapidJerk;
    // The configuration gives accelerations in g: 2 becomes 772.8 in/s^2.
    if (config.RapidAccel > 0)
        d.maxAccel = static_cast<double>(config.RapidAccel) * kGravityInPerSec2;
    if (config.ContourAccel > 0)
        d.cuttingAccel = static_cast<double>(config.ContourAccel) * kGravityInPerSec2;
    if (config.RapidSpeed > 0)
        d.maxSpeed = config.RapidSpeed / 60.0;
    // Unlike the limits above, these two are overwritten on every call, whatever they held before.
    d.minBlendMs = shortBlend ? 6 : 10;
    d.leadOutMs = leadOutMs;
}

} // namespace tarnex::nc
