/*
 * Carries the options of a nest's NC program through a save: the constructor copies them from the
 * settings record, Validate checks the three numbers and Apply writes them back. Apply checks
 * nothing itself, so Validate has to pass first. CheckIntegerField stands outside the class
 * because the single part's model uses it too.
 */
#include "nc/editor/CncSaveModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "platform/Path.h"
#include "platform/SharedTextIds.h"
#include "platform/StringTable.h"

namespace tarnex::nc {

CNcSaveCheck CheckIntegerField(int control, int value, int low, int high)
{
    // The default Control of 0 means passed, so a control whose id is 0 could not report a
    // failure.
    CNcSaveCheck check;
    if (value >= low && value <= high)
        return check;
    check.Control = control;
    check.Message = CString(StringTableText(kEnterIntegerBetween));
    check.Message.Replace(u"%1", CString::Formatted(u"%i", low));
    check.Message.Replace(u"%2", CString::Formatted(u"%i", high));
    return check;
}

CCncSaveModel::CCncSaveModel(const CNest& nest, const CLaserReg& settings)
    : UseLayouts(static_cast<size_t>(nest.LayoutList.GetCount()), true), Comments(settings.ExtraComments),
      ProgramNumber(settings.NcProgramNumber), SheetSubroutine(settings.NcSheetNumber),
      PartSubroutine(settings.NcPartNumber), OpenNcFiles(settings.OpenNcFile != 0)
{}

std::vector<CString> CCncSaveModel::LayoutNames() const
{
    std::vector<CString> names;
    for (size_t i = 0; i < UseLayouts.size(); ++i)
        names.push_back(CString::Formatted(u"Layout %i", static_cast<int>(i + 1)));
    return names;
}

bool CCncSaveModel::ShowsNumbers(const CConfigData& config) { return !config.IsFullFeatureControl(); }

bool CCncSaveModel::PromptsOverwrite(const CConfigData& config)
{
    return !(config.SheetSubprograms && config.OneFilePerSheet);
}

CNcSaveCheck CCncSaveModel::Validate() const
{
    // A failed check converts to false, so the first bad field in this order is the one reported.
    // A SheetSubroutine of 1000 gives control 3201 and a message with 100 and 999.
    if (auto c = CheckIntegerField(kProgramNumber, ProgramNumber, 1, 99); !c)
        return c;
    if (auto c = CheckIntegerField(kSheetSubroutine, SheetSubroutine, 100, 999); !c)
        return c;
    return CheckIntegerField(kPartSubroutine, PartSubroutine, 1000, 7999);
}

void CCncSaveModel::Apply(CLaserReg& settings, const CConfigData& config, const CString& programPath) const
{
    settings.NcProgramNumber = ProgramNumber;
    settings.NcSheetNumber = SheetSubroutine;
    settings.NcPartNumber = PartSubroutine;
    settings.ExtraComments = Comments;
    settings.OpenNcFile = OpenNcFiles ? 1 : 0;
    // The separators are normalized first so that FolderPart sees one form of path.
    settings.SetCncFilePath(FolderPart(NormalizeSeparators(programPath)), config);
}

} // namespace tarnex::nc
