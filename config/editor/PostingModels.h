#pragma once

#include "config/editor/ConfigEditorModel.h"
#include "platform/FormRow.h"

#include <vector>

// The control posting pages without their windows: RV-10, the RV-20 family, RV-30, RV70, the
// generic post's two pages and the KV fiber machine's options.
namespace tarnex::config {

// What the posting pages share: rows over members, loaded from and stored to the working copy.
class CPostingPageModel : public IConfigPageModel {
public:
    CPostingPageModel(CConfigEditorModel& editor, ConfigPage page);
    const std::vector<CFormRow>& Rows() const { return rows_; }

protected:
    CFormRow& Check(int id, const CString& label, int* member, std::function<bool()> enabled = {});
    CFormRow& Whole(int id, const CString& label, int* member, FormUnits units = FormUnits::None,
                    std::function<bool()> enabled = {});
    CFormRow& Length(int id, const CString& label, float* member, std::function<bool()> enabled = {});
    // The partial Z-up distances below 0.75 in. are stored, with a warning.
    void WarnPartialZUp(int userValue, float distance);

    CConfigEditorModel& editor_;
    std::vector<CFormRow> rows_;
};

// "Posting Options RV-10" and "Posting Options RV-30": macro executor, M25 and G84, and on RV-10
// speed gas and pierce on the fly, on RV-30 the touch probe.
class COlderPostModel : public CPostingPageModel {
public:
    enum Id : int { kIdMacroExecutor = 3143, kIdLookAhead = 3142, kIdRapidPierce = 3219, kIdProbe = 3121 };

    COlderPostModel(CConfigEditorModel& editor, bool rv30);
    void LoadFromConfig(const CConfigData& c) override;
    void StoreToConfig(CConfigData& c) override;
    // After "Macro executor" changed: off also turns rapid pierce off and takes the process page
    // from the machine's feed-rate and G89 choices.
    void OnMacroExecutorChanged();

    int MacroExecutor = 0, AutoRestart = 0, LookAheadControl = 0, RapidPierce = 0, MistTime = 0;
    int M100PartCounter = 0, InitAuxCutVariables = 0, UseM25 = 0, G84Usage = 0, G84Interval = 0;
    int PierceOnTheFly = 0, PierceOnTheFlyFeed = 0, SpeedGas = 0, SpeedGasOverride = 0;
    int SpeedGasOverrideDistance = 0, SpeedGasBetweenParts = 0;
    int PostG102 = 0, ThreeAssistGases = 0, ProbeAlignMacro = 0, ProbeCalibration = 0;
    float RefHole1[3] = {}, RefHole2[3] = {}, CalibHole[3] = {};
    float NozzleToProbe = 0;

private:
    bool rv30_;
};

// "Posting Options RV-20" (retitled by type) and "Posting Options RV70".
class CPartialZPostModel : public CPostingPageModel {
public:
    enum Id : int { kIdM47User = 3150, kIdPartialZ = 3151, kIdFastPack = 3220 };

    CPartialZPostModel(CConfigEditorModel& editor, bool rv70);
    void LoadFromConfig(const CConfigData& c) override;
    void StoreToConfig(CConfigData& c) override;
    // After "Fast pack machine" changed: the arc and time-study defaults of the chosen machine.
    void OnFastPackChanged();

    int M47UserValue = 0;
    float PartialZUpDistance = 0, CutoffPartialZUpDistance = 0;
    int SmartRapids = 0, FastPackMachine = 0, RapidPierce = 0, MistTime = 0, OptionalStandoffM45 = 0;
    int AlternateMachineCoordsG153 = 0, MicroWeld = 0, UseGasNames = 0, ProcessMonitor = 0, PierceOnlyCodes = 0;
    int VisionSystem = 0, VeviduvoHead = 0, Raruze = 0, SpeedGas = 0, SpeedGasOverride = 0;
    int SpeedGasOverrideDistance = 0;

private:
    bool rv70_;
};

// "Posting Options - 1" of the generic post: eight insertion points for each of the twelve
// processes, one process shown at a time.
class CSimplePost1Model : public IConfigPageModel {
public:
    static constexpr int kIdProcess = 3308;
    static constexpr int kTextIds[8] = {3236, 3237, 3238, 3239, 3240, 3241, 3242, 3244};

    explicit CSimplePost1Model(CConfigEditorModel& editor);
    void LoadFromConfig(const CConfigData& c) override;
    void StoreToConfig(CConfigData& c) override;

    // The texts shown go into the column of the process shown; then `process` is shown.
    void ShowProcess(int process, const CString (&shown)[8]);
    // Shows a process without taking what is on screen (nothing is, or it was taken already).
    void Select(int process)
    {
        if (process >= 0 && process < 12)
            shown_ = process;
    }
    // Takes the texts on screen into the column shown, before anything reads the table.
    void TakeShown(const CString (&shown)[8]);
    int ShownProcess() const { return shown_; }
    const CString& Code(int row, int process) const { return codes_[row][process]; }

private:
    CConfigEditorModel& editor_;
    CString codes_[8][12];
    int shown_ = 0;
};

// "Posting Options - 2" of the generic post.
class CSimplePost2Model : public CPostingPageModel {
public:
    explicit CSimplePost2Model(CConfigEditorModel& editor);
    void LoadFromConfig(const CConfigData& c) override;
    void StoreToConfig(CConfigData& c) override;
    void RefreshLimits();

    int PostUnits = 0, PostAccuracy = 0, GenericIncremental = 0, LineNumbers = 0, ReturnHeadAfterSheet = 0;
    CString GenericEndOfLine;
    float ReturnHeadX = 0, ReturnHeadY = 0;
    int GenericKerfInGeometry = 0;
};

// "KV Fiber Options": pallet exchange codes and the machine's time-study values.
class CKVFiberOptsModel : public CPostingPageModel {
public:
    explicit CKVFiberOptsModel(CConfigEditorModel& editor);
    void LoadFromConfig(const CConfigData& c) override;
    void StoreToConfig(CConfigData& c) override;

    int M50AtSheetStart = 0, M50AtSheetEnd = 0, RapidSpeed = 0;
    float RapidAccel = 0, ContourAccel = 0;
    int ContourRampTime = 0, RapidRampTime = 0, HighStandoffTime = 0, PalletExchangeTime = 0;
};

} // namespace tarnex::config
