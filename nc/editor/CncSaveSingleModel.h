#pragma once

#include "nc/editor/CncSaveModel.h"
#include "platform/CString.h"

class CConfigData;
class CLaserReg;

namespace tarnex::nc {

// The program options of a single part's (or a fixture's) program: program end and number,
// rotation, automatic indexing with its spacing and count, and the piercing options. The caller
// reads the option flags back after OK; the rest goes into the settings record.
class CCncSaveSingleModel {
public:
    enum : int {
        kTemplate = 2523,
        kProgramEnd = 3320,
        kProgramNumber = 3200,
        kRotation = 3318,
        kAutoIndex = 3319,
        kSpacing = 3201,
        kSpacingUnit = 3295,
        kNumberOfParts = 3202,
        kUnlimited = 1774,
        kComments = 3226,
        kPlasticCoated = 3237,
        kPlasticSettings = 3238,
        kSlugCutUp = 3239,
        kSlugSettings = 3240,
        kCompleteFirst = 3241,
        kRaiseHead = 1771,
        kRapidOnly = 1773,
        kIgnoreTabs = 1772,
        kAlignHoles = 3229,
    };

    // The stored values in the display unit of `metric`; a stored program number above the
    // configuration's highest becomes 1.
    CCncSaveSingleModel(const CLaserReg& settings, const CConfigData& config, bool metric, bool limited);

    // The rules of the controls: which are shown and which enabled.
    bool Shown(int control) const;
    bool Enabled(int control) const;

    // The part spacing as typed, in the display unit with its decimals, and back.
    CString SpacingText() const;
    bool SetSpacingText(const CString& text);
    CString UnitText() const;
    int Decimals() const { return UnitFactor == 1.0 ? 3 : 2; }

    CNcSaveCheck Validate() const;
    // OK: the dialog's own values into the settings record and the NC folder.
    void Apply(CLaserReg& settings, const CString& programPath) const;

    // The caller's flags, edited here.
    bool PlasticCoated = false, SlugCutUp = false, CompleteFirst = false, RaiseHead = false;
    bool IgnoreTabs = false, RapidOnly = false, AlignHoles = false;

    int ProgramEnd = 0;    // 0 "M30", 1 "M99"
    int ProgramNumber = 1; // 1 to MaxProgramNumber
    int Rotation = 0;      // 0°, 90°, 180°, 270°
    int AutoIndex = 0;     // 0 "None", 1 "X +", 2 "Y +", 3 "X -", 4 "Y -"
    double Spacing = 0;    // inches
    int NumberOfParts = 1;
    bool Unlimited = false;
    CString Comments;

    double UnitFactor = 1.0;
    int MaxProgramNumber = 9999;
    bool Limited = false;
    bool FullFeature = false, MacroExecutor = false, RapidPierce = false, VisionSystem = false;
    const CConfigData* Config = nullptr;
};

} // namespace tarnex::nc
