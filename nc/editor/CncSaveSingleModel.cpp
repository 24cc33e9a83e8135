/*
 * Holds the options of a single part's program while its dialog is open and decides which controls
 * are shown and enabled. The constructor takes the values from the settings and the configuration,
 * Validate checks the numbers that are shown, and Apply stores the result. The spacing stays in
 * inches throughout; only the text methods convert it, through UnitFactor.
 */
#include "nc/editor/CncSaveSingleModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/StringTable.h"

#include <cmath>

namespace tarnex::nc {

CCncSaveSingleModel::CCncSaveSingleModel(const CLaserReg& settings, const CConfigData& config, bool metric,
                                         bool limited)
    : ProgramEnd(settings.EndProgramMode), ProgramNumber(settings.NcSinglePartNumber), Rotation(settings.SingleRotate),
      AutoIndex(settings.SingleIndex), Spacing(settings.SingleSpacing), NumberOfParts(settings.SingleNumber),
      Unlimited(settings.SingleUnlimited != 0), Comments(settings.ExtraComments), UnitFactor(metric ? 25.4 : 1.0),
      MaxProgramNumber(config.GetMaxProgramNumber()), Limited(limited), FullFeature(config.IsFullFeatureControl()),
      MacroExecutor(config.MacroExecutor != 0), RapidPierce(config.RapidPierce != 0),
      VisionSystem(config.VisionSystem != 0), Config(&config)
{
    // Only a number that is too high is replaced here; one below 1 stays until Validate reports
    // it.
    if (ProgramNumber > MaxProgramNumber)
        ProgramNumber = 1;
}

bool CCncSaveSingleModel::Shown(int control) const
{
    switch (control) {
    case kProgramEnd:
    case kProgramNumber:
    case kPlasticCoated:
    case kPlasticSettings:
    case kCompleteFirst:
    case kRaiseHead:
    case kRapidOnly:
    case kIgnoreTabs:
    case kRotation:
    case kAutoIndex:
        return !Limited;
    case kSpacing:
    case kSpacingUnit:
    case kNumberOfParts:
    case kUnlimited:
        // Spacing and count mean something only when parts are indexed, so they follow AutoIndex
        // as well as Limited.
        return !Limited && AutoIndex != 0;
    case kAlignHoles:
        return VisionSystem;
    default:
        return true;
    }
}

bool CCncSaveSingleModel::Enabled(int control) const
{
    // PlasticCoated and CompleteFirst shut each other out: either one, once set, disables the
    // control of the other. Disabling a control leaves its flag as it is.
    const bool completeFirstEnabled = !PlasticCoated && (FullFeature || MacroExecutor);
    switch (control) {
    case kPlasticSettings:
        return PlasticCoated;
    case kSlugSettings:
        return SlugCutUp;
    case kPlasticCoated:
        return !CompleteFirst;
    case kCompleteFirst:
        return completeFirstEnabled;
    case kRaiseHead:
        return completeFirstEnabled && CompleteFirst;
    case kRapidOnly:
        return completeFirstEnabled && CompleteFirst && RapidPierce;
    case kNumberOfParts:
        return !Unlimited;
    default:
        return true;
    }
}

CString CCncSaveSingleModel::SpacingText() const
{
    // A Spacing of 0.5 inches is shown as 12.70 in metric and as 0.500 in inches.
    return CString(tarnex::FormatFixed(Spacing * UnitFactor, Decimals()));
}

bool CCncSaveSingleModel::SetSpacingText(const CString& text)
{
    double value = 0;
    // Text that is no finite number returns false and leaves the old Spacing in place.
    if (!tarnex::ParseDouble(CString(text).Trim().ToUtf8(), value) || !std::isfinite(value))
        return false;
    Spacing = value / UnitFactor;
    return true;
}

CString CCncSaveSingleModel::UnitText() const { return CString(StringTableText(UnitFactor == 1.0 ? 7075 : 7074)); }

CNcSaveCheck CCncSaveSingleModel::Validate() const
{
    // A hidden field is not checked, since the user could not go back to it to correct it.
    if (Shown(kProgramNumber))
        if (auto c = CheckIntegerField(kProgramNumber, ProgramNumber, 1, MaxProgramNumber); !c)
            return c;
    if (Shown(kNumberOfParts) && !Unlimited)
        if (auto c = CheckIntegerField(kNumberOfParts, NumberOfParts, 1, 9999); !c)
            return c;
    return {};
}

void CCncSaveSingleModel::Apply(CLaserReg& settings, const CString& programPath) const
{
    settings.NcSinglePartNumber = ProgramNumber;
    settings.EndProgramMode = ProgramEnd;
    settings.ExtraComments = Comments;
    settings.SingleRotate = Rotation;
    settings.SingleIndex = AutoIndex;
    settings.SingleSpacing = static_cast<float>(Spacing);
    settings.SingleUnlimited = Unlimited ? 1 : 0;
    settings.SingleNumber = NumberOfParts;
    // The model keeps a pointer to the configuration, not a copy, so the configuration must
    // outlive it.
    if (Config)
        settings.SetCncFilePath(FolderPart(NormalizeSeparators(programPath)), *Config);
}

} // namespace tarnex::nc
