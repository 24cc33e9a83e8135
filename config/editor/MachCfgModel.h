#pragma once

#include "common/MachineKind.h"
#include "config/ClampZone.h"
#include "config/editor/ConfigEditorModel.h"
#include "config/editor/RepoSettingsModel.h"
#include "platform/FormRow.h"

#include <array>
#include <vector>

// The "Machine Config" page without its window: machine type, table size, travel limits, clamp
// zones, arc feed-rate parameters and repositioning, with the rules that tie them together.
namespace tarnex::config {

class CMachCfgModel : public IConfigPageModel {
public:
    enum Id : int {
        kIdConfigs = 3001,
        kIdRename = 3002,
        kIdNew = 3003,
        kIdDelete = 3004,
        kIdSettings = 3005,
        kIdBackup = 3006,
        kIdRestore = 3007,
        kIdFolder = 3317,
        kIdBrowse = 3186,
        kIdType = 1048,
        kIdTableSize = 1049,
        kIdTableSize14 = 1050,
        kIdTableSize15 = 1051,
        kIdMinX = 3056,
        kIdMaxX = 3057,
        kIdMinY = 3058,
        kIdMaxY = 3059,
        kIdClampGrid = 3234,
        kIdFeedConstant = 3033,
        kIdMinArcFeed = 3034,
        kIdTolerance = 3036,
        kIdNoEtchSlowdown = 3299,
        kIdRepositioning = 3265,
    };

    // The page's boxes of rows.
    static constexpr const char16_t* kGroupMachine = u"Machine";
    static constexpr const char16_t* kGroupTravel = u"Travel Limits";
    static constexpr const char16_t* kGroupArc = u"Arc Feedrate Parms";
    static constexpr const char16_t* kGroupRepositioning = u"Repositioning";

    explicit CMachCfgModel(CConfigEditorModel& editor);

    void LoadFromConfig(const CConfigData& config) override;
    void StoreToConfig(CConfigData& config) override;

    // The fields in order: type and table lists, travel limits, arc feed-rate parameters,
    // repositioning. Their members belong to this model.
    const std::vector<CFormRow>& Rows() const { return rows_; }

    // After the type list stored a new type: arc defaults, the editor's pages, the time-study
    // defaults of the new type and the process page's feed-rate choice.
    void OnMachineTypeChanged();
    // After one of the three table-size lists stored its index: the table size it stands for,
    // arc defaults, travel limits and time-study defaults.
    void OnTableSizeChanged(int listId);

    // The arc defaults of the type, look-ahead, fast pack and table size chosen.
    void SetDefaultArcParms();

    bool ArcParmsShown() const { return machineType_ < 14 || machineType_ > 17; }
    bool RepositioningShown() const { return !IsMachine(machineType_, MachineKind::KVFiber); }
    bool RepositioningEnabled() const { return !IsMachine(machineType_, MachineKind::GenericPost); }
    CString SettingsCaption() const
    {
        return IsMachine(machineType_, MachineKind::KVFiber) ? u"Custom Code" : u"Settings...";
    }
    bool SettingsEnabled() const { return IsMachine(machineType_, MachineKind::KVFiber) || repositionMode_ != 0; }
    CString TravelCaption() const;
    CString ClampCaption() const;
    CString ToleranceUnits() const { return editor_.Inches() ? u"in." : u"mm."; }
    CString MinArcFeedUnits() const { return editor_.Inches() ? u"in/min." : u"mm./min."; }

    int MachineTypeChosen() const { return machineType_; }
    int TableSizeChosen() const { return tableSize_; }
    float MaxX() const { return travelMaxX_; }
    std::array<CClampZone, 25>& Zones() { return zones_; }
    // The folder the page lists, loads, saves and deletes in.
    CString Folder;
    // The manual-reposition settings, edited by their own dialog.
    RepoValues Repo;

private:
    void BuildRows();
    void ShowTableSize();
    void ApplyTableSize();

    CConfigEditorModel& editor_;
    std::vector<CFormRow> rows_;
    int machineType_ = 5;
    int tableSize_ = 2;
    int sizeList_ = 2, size14List_ = 1, size15List_ = 1;
    float travelMinX_ = 0, travelMaxX_ = 0, travelMinY_ = 0, travelMaxY_ = 0;
    int feedConstant_ = 18000;
    int minArcFeedShown_ = 30;
    float tolerance_ = 0;
    int noEtchSlowdown_ = 0;
    int repositionMode_ = 0;
    std::array<CClampZone, 25> zones_;
};

} // namespace tarnex::config
