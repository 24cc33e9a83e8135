#pragma once

#include "config/editor/ConfigEditorModel.h"
#include "config/editor/SoundSettingsModel.h"
#include "platform/FormRow.h"

#include <array>
#include <utility>
#include <vector>

// "Preferences" without its window: folders, CAD conversion, feature avoidance, the preferred
// lead-in location, utilization, printing, the sorter interfaces and the sounds.
namespace tarnex::config {

class CCfgPrefsModel : public IConfigPageModel {
public:
    enum Id : int {
        kIdConvertSplines = 3235,
        kIdAccuracy = 3039,
        kIdTovel = 3237,
        kIdSorter = 3254,
        kIdSorterSettings = 3332,
        kIdHoleArea = 3035,
        kIdSections = 1117,
        kIdLeadInLocation = 3246,
        kIdLineOffset = 3037,
        kIdArcOffset = 3038,
        kIdPlaySounds = 3330,
        kIdSoundSettings = 3331,
    };

    explicit CCfgPrefsModel(CConfigEditorModel& editor);

    void LoadFromConfig(const CConfigData& config) override;
    void StoreToConfig(CConfigData& config) override;
    const std::vector<CFormRow>& Rows() const { return rows_; }
    // The unit texts beside the hole area and the two lead-in offsets.
    CString HoleAreaUnits() const { return editor_.Inches() ? u"sq.in." : u"sq. mm."; }
    CString OffsetUnits() const { return editor_.Inches() ? u"in. from intersection." : u"mm from intersection."; }

    // After either sorter box changed: the first box on keeps the six options of Common Posting
    // Options - 1 and sets them for the sorter; with both off again they come back.
    void OnSorterChanged();

    int OneFolderForAll = 0, IgnoreOutlineLeadInNesting = 0, IgnoreLeadInPartSize = 0, ConvertSplines = 0;
    float ConversionAccuracy = 0;
    int TovelInterface = 0, SorterInterface = 0;
    int PlotIgnoresCutterComp = 0, EtchWithG85 = 0, SortPartEditFunctions = 0, IgnoreCadText = 0;
    int AltNestPrinting = 0, ShowOrderNumberColumn = 0, CheckOverlapBeforeNc = 0, AppendDateTimeToNames = 0;
    int RememberPrintOrientation = 0, UnitsFromDrawingExtents = 0, NestWithoutOutlines = 0;
    int AllowWindowMaximize = 0;
    float MinHoleAreaShown = 0; // in square display units
    float AvoidanceBufferZone = 0;
    int AvoidanceSections = 0, EtchFeaturesFirst = 0, PreferredLeadInLocation = 0;
    float LeadInLineOffset = 0, LeadInArcOffset = 0;
    int UtilizationAreaMode = 0, UtilizationIncludesBorders = 0, PlaySounds = 0;
    CConfigEditorModel::SorterOptions SorterSavedOptions = {};
    // What its two dialogs edit.
    SoundValues Sounds;
    std::array<CString, 3> SorterFolders;
    std::array<CString, 5> SorterMaterialNames, SorterMaterialCodes;

private:
    CConfigEditorModel& editor_;
    std::vector<CFormRow> rows_;
    bool sorterWasOn_ = false;
    // The area as read and as shown then.
    std::pair<float, float> holeAreaAsLoaded_{0, 0};
};

} // namespace tarnex::config
