#pragma once

#include "config/editor/ConfigEditorModel.h"
#include "platform/FormRow.h"

#include <utility>
#include <vector>

// The three "Time Study Parameters" pages without their windows: the constants of the run-time
// estimates, the defaults a machine starts with and "Restore Defaults".
namespace tarnex::config {

// What the pages share: the two Z-time sets, of which the edits show the head type's, and the
// configuration's own defaults on "Restore Defaults".
class CTimeStudyPageModel : public IConfigPageModel {
public:
    enum Id : int {
        kIdRapidSpeed = 3160,
        kIdHeadType = 3162,
        kIdZFull = 3163,
        kIdZPartial = 3164,
        kIdZDownFull = 3165,
        kIdZDownPartial = 3166,
        kIdRestoreDefaults = 3211,
    };

    CTimeStudyPageModel(CConfigEditorModel& editor, ConfigPage page);

    const std::vector<CFormRow>& Rows() const { return rows_; }
    // Unit texts of rows whose unit is not a length or feed ("g", "sec.", "ms").
    const std::vector<std::pair<int, CString>>& UnitTexts() const { return unitTexts_; }

    // After the head-type list stored a new type: the Z values shown go into the old type's set
    // and the new type's set is shown.
    void OnHeadTypeChanged();
    // After the values on screen failed to be taken: the head type shown stays.
    void KeepHeadType() { headType_ = shownHeadType_; }
    // Asks 2029; on Yes the working copy takes the configuration's own time-study defaults for its
    // stored type and table size, and the page shows them. Cancel of the editor undoes it.
    bool RestoreDefaults();

    int NonContactZ(int i) const { return nonContact_[i]; }
    int ContactZ(int i) const { return contact_[i]; }

protected:
    void LoadCommon(const CConfigData& config);
    void StoreCommon(CConfigData& config);
    void AddRow(CFormRow row, const CString& unitText = {});
    void AddZRows();
    void AddTime(int id, const CString& label, int* member);
    void TakeShownZ();
    void ShowZ();

    CConfigEditorModel& editor_;
    std::vector<CFormRow> rows_;
    std::vector<std::pair<int, CString>> unitTexts_;
    int headType_ = 1;
    int shownHeadType_ = 1;
    int nonContact_[4] = {};
    int contact_[4] = {};
    // As shown: full up, partial up, down from full, down from partial.
    int z_[4] = {};
};

// "Time Study Parameters" of the full-feature controls other than RV70.
class CTimeStudyModel : public CTimeStudyPageModel {
public:
    explicit CTimeStudyModel(CConfigEditorModel& editor);
    void LoadFromConfig(const CConfigData& config) override;
    void StoreToConfig(CConfigData& config) override;
    void SetDefaultsFor(int machineType, int tableSize, int fastPack) override;

    int RapidSpeed = 0;
    float RapidAccel = 0, ContourAccel = 0;
    int MaxCuttingJerk = 0, RapidJerk = 0, SmartRapidJerk = 0;
    int StandoffChangeTime = 0, HighStandoffTime = 0, PalletExchangeTime = 0, ShutterOpenTime = 0;
    int AssistGasTime = 0, GasPurgeTime = 0, FocusChangeTime = 0, BeamSizeChangeTime = 0;
    int SpeedGasTiming = 0, BlockDeleteTiming = 0, FastShortRapids = 0, EnhancedMoveDiagnostics = 0;
};

// "Time Study Parameters" of the older controls.
class CFanucTimesModel : public CTimeStudyPageModel {
public:
    enum : int { kIdArcClamping = 3215, kIdClampMaxFeed = 3179, kIdClampRadius = 3180, kIdClampMinFeed = 3181 };

    explicit CFanucTimesModel(CConfigEditorModel& editor);
    void LoadFromConfig(const CConfigData& config) override;
    void StoreToConfig(CConfigData& config) override;
    void SetDefaultsFor(int machineType, int tableSize, int fastPack) override;

    int RapidSpeed = 0, RapidAccelTime = 0, ShutterOpenTime = 0, M25Time = 0, G89Time = 0, G84Time = 0;
    int CuttingAccelTime = 0, StandoffChangeTime = 0, PalletExchangeTime = 0;
    int ArcRadiusClamping = 0, ArcClampMaxFeed = 0, ArcClampMinFeed = 0;
    float ArcClampRadius = 0;
    int BeforeInterpolationTime = 0, AfterInterpolationTime = 0, BlockDeleteTiming = 0;
};

// "Time Study Parameters" of RV70.
class CRV70TimeStudyModel : public CTimeStudyPageModel {
public:
    enum : int { kIdContourRamp = 3169, kIdRapidRamp = 3171 };

    explicit CRV70TimeStudyModel(CConfigEditorModel& editor);
    void LoadFromConfig(const CConfigData& config) override;
    void StoreToConfig(CConfigData& config) override;
    void SetDefaultsFor(int machineType, int tableSize, int fastPack) override;

    int RapidSpeed = 0;
    float RapidAccel = 0, ContourAccel = 0;
    int ContourRampTime = 0, RapidRampTime = 0;
    int StandoffChangeTime = 0, HighStandoffTime = 0, PalletExchangeTime = 0, AssistGasTime = 0;
    int GasPurgeTime = 0, FocusChangeTime = 0, SpeedGasTiming = 0, BlockDeleteTiming = 0;
    int EnhancedMoveDiagnostics = 0;
};

} // namespace tarnex::config
