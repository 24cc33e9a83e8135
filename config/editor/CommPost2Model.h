#pragma once

#include "config/ConfigRecords.h"
#include "config/editor/ConfigEditorModel.h"
#include "platform/FormRow.h"

#include <array>
#include <vector>

// "Common Posting Options - 2" without its window: program comments, probe and edge-detection
// macros, macro variables, sheet location and slat saver, and the values of its four dialogs.
namespace tarnex::config {

// The values "Optical Probe Settings" edits.
struct ProbeValues {
    int ProbeAlignMacro = 0, AlignRaiseProbe = 0, RotateSheet = 0, ProbeCalibration = 0, CalibRaiseProbe = 0;
    float RefHole1[3] = {}, RefHole2[3] = {}, CalibHole[3] = {};
    float NozzleToProbe = 0, CalibHoleC = 0;
    int CalibFeedrate = 0;
};

// The values "Edge Detection Macro Arguments" edits.
struct EdgeArgValues {
    float ABCDE[5] = {}, UVW[3] = {};
    int I = 0, J = 0, NegX = 0, NegY = 0;
};

class CCommPost2Model : public IConfigPageModel {
public:
    enum Id : int {
        kIdOpticalProbe = 3226,
        kIdProbeSettings = 3235,
        kIdEdgeDetect = 3059,
        kIdArguments = 3120,
        kIdCustomCode = 3234,
        kIdDprnt = 3233,
    };

    explicit CCommPost2Model(CConfigEditorModel& editor);
    void LoadFromConfig(const CConfigData& c) override;
    void StoreToConfig(CConfigData& c) override;
    const std::vector<CFormRow>& Rows() const { return rows_; }

    bool MacroPositioning() const { return editor_.MacroPositioningAvailable(); }
    bool ProbeAllowed() const;
    bool EdgeDetectEnabled() const { return MacroPositioning() && Probe.ProbeAlignMacro == 0; }
    bool ArgumentsEnabled() const { return MacroPositioning() && OpticalProbe == 0 && EdgeDetectMacro != 0; }
    bool ProbeSettingsEnabled() const { return ProbeAllowed() && OpticalProbe != 0; }
    // After "Optical probe installed": off also switches alignment and calibration off.
    void OnOpticalProbeChanged();

    int CommentProgramName = 0, CommentSheetMaterial = 0, CommentClampZones = 0, CommentDateTime = 0;
    int CommentPartNames = 0, CommentSetupNotes = 0, CommentPartQuantities = 0, CommentCadFileInfo = 0;
    int CommentFeatureSequence = 0, CommentSheetNumbers = 0;
    int CommentUserLineOn[4] = {};
    CString CommentUserLine[4];
    int OpticalProbe = 0, EdgeDetectMacro = 0, LowerPalletM43 = 0, LineNumbers = 0;
    float YTravelLimitReference = 0;
    int DwellVariableAfterM67 = 0, DwellVariableNumber = 0, LeadInFeedVariable = 0, LeadInFeedVariableNumber = 0;
    int LocateSheetAtMax = 0;
    float LocateSheetX = 0, LocateSheetY = 0;
    int SlatSaver = 0;
    float SlatSaverMaxOffset = 0;
    // The dialogs' values.
    std::array<CDprntInfo, 6> Dprnt;
    std::array<CCustomCodeData, 6> CustomCodes;
    ProbeValues Probe;
    EdgeArgValues EdgeArgs;

private:
    CConfigEditorModel& editor_;
    std::vector<CFormRow> rows_;
};

// The names of the six places the DPRNT texts and custom codes go, in their order.
const std::array<CString, 6>& NcInsertionPlaces();

// "RS-232 Text Output (DPRNT)": a line is edited when on, its text when "Manual:" is chosen.
class CDprntModel {
public:
    explicit CDprntModel(const std::array<CDprntInfo, 6>& lines);
    void StoreTo(std::array<CDprntInfo, 6>& lines) const;
    const std::vector<CFormRow>& Rows() const { return rows_; }

    int Enabled[6] = {}, Manual[6] = {};
    CString Text[6];

private:
    std::vector<CFormRow> rows_;
};

// "Optical Probe Settings"; `locateAtMax` and `edgeDetect` are the page's values when it opens.
class COptProbeSettingsModel {
public:
    COptProbeSettingsModel(ProbeValues& values, bool locateAtMax, bool edgeDetect);
    const std::vector<CFormRow>& Rows() const { return rows_; }
    bool AlignmentActive() const { return values_.ProbeAlignMacro != 0 && !edgeDetect_; }
    bool CalibrationEnabled() const { return values_.ProbeAlignMacro != 0 || edgeDetect_; }
    bool CalibrationActive() const { return values_.ProbeCalibration != 0 && CalibrationEnabled(); }

private:
    ProbeValues& values_;
    bool locateAtMax_, edgeDetect_;
    std::vector<CFormRow> rows_;
};

// "Edge Detection Macro Arguments".
class CEdgeDetectArgsModel {
public:
    explicit CEdgeDetectArgsModel(EdgeArgValues& values);
    const std::vector<CFormRow>& Rows() const { return rows_; }

private:
    std::vector<CFormRow> rows_;
};

} // namespace tarnex::config
