#pragma once
#include "config/ColorData.h"
#include "part/RampSEData.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/Object.h"
#include "process/records/SlugCutParms.h"

#include <cstdint>
#include <vector>

class CSettingsStore;
class CConfigData;

// The user settings record: everything remembered between runs that does not belong to a machine
// configuration. Each field is named after its settings value. The program objects own the
// program's one and every subsystem is given it; tests build their own over a store in a temporary
// folder.
class CLaserReg : public CObject {
public:
    static const char16_t* const kKey;        // the settings key
    static const char16_t* const kHistoryKey; // its "Part Explorer History" subkey
    static const char16_t* const kColorsKey;  // its "Colors" subkey

    CLaserReg();
    ~CLaserReg() override;
    CLaserReg(const CLaserReg&) = delete;
    CLaserReg& operator=(const CLaserReg&) = delete;

    CString LastConfig;
    CString ConfigPath;
    int32_t StartX = 0;
    int32_t StartY = 0;
    int32_t SizeX = 0;
    int32_t SizeY = 0;
    int32_t Maximized = 0;
    int32_t SheetColumn1 = 0;
    int32_t SheetColumn2 = 0;
    int32_t SheetColumn3 = 0;
    CString PartFilePath;
    CString SheetFilePath;
    CString NestFilePath;
    CString LibraryFilePath;
    CString CncFilePath;
    CString CadFilePath;
    CString LeadInPath;
    int32_t LastFileType = 0;
    int32_t LastCadType = 0;
    int32_t LeadInIncrement = 0;
    int32_t LeadInXLocation = 0;
    int32_t LeadInYLocation = 0;
    int32_t PrintBlankNotes = 0;
    CString ExtraComments;
    int32_t OpenNcFile = 0;
    CString CustomLeadIn;
    CString CustomLeadOut;
    int32_t CadConversionType = 0;
    float CadEndpointTolerance = 0;
    float CadLeadInLength = 0;
    int32_t CadLeadInAngle = 0;
    int32_t CadLeadInFeedrate = 0;
    int32_t CadUnits = 0;
    int32_t CadIgnorePaperSpace = 0;
    int32_t CadLeadInExactStop = 0;
    float CadLeadOutLength = 0;
    int32_t CadLeadOutAngle = 0;
    float CadExtLeadInLength = 0;
    int32_t CadExtLeadInAngle = 0;
    int32_t CadExtLeadInFeedrate = 0;
    int32_t CadExtLeadInExactStop = 0;
    float CadExtLeadOutLength = 0;
    int32_t CadExtLeadOutAngle = 0;
    int32_t CadUseSameLead = 0;
    int32_t CadOpenPaths = 0;
    int32_t CadMinimizeEntities = 0;
    int32_t CadRunFeatureAvoidance = 0;
    int32_t CadCombineEntities = 0;
    int32_t CadCleanupEntities = 0;
    int32_t CadCloseCadFile = 0;
    int32_t CadConvertText = 0;
    int32_t CadChangeFont = 0;
    int32_t CadTextProcess = 0;
    CString CadFont;
    int32_t CadIntCustomLeadIn = 0;
    int32_t CadExtCustomLeadIn = 0;
    CString CadIntLeadName;
    CString CadExtLeadName;
    int32_t ViewInch = 0;
    int32_t ViewProcessColors = 0;
    int32_t CloseNestStatusDialog = 0;
    CString NcInitString1;
    CString NcInitString2;
    CString NcInitString3;
    int32_t CadAutoPair = 0;
    int32_t CadCommonLine = 0;
    int32_t CadGrainDirection = 0;
    CString CadMaterial;
    CString CadMaterialProcess;
    int32_t CadAllowMirrorImage = 0;
    int32_t CadRotationAngle = 0;
    float CadArcToleranceNew = 0;
    float CadFlatArcCutoff = 0;
    float CadCleanUpTolerance = 0;
    int32_t PartBlendMode = 0;
    int32_t PartG123SValue = 0;
    int32_t PartG123AValue = 0;
    int32_t PartUseExactStopMaxAng = 0;
    int32_t PartExactStopMaxAng = 0;
    int32_t PartUseCornerRampMaxAng = 0;
    int32_t PartCornerRampMaxAng = 0;
    float PartCornerRadius = 0;
    int32_t PartCornerRadiusAngle = 0;
    float PartCornerRadiusLength = 0;
    int32_t PartM38PValue = 0;
    int32_t PartUseDwellAfterM67 = 0;
    float PartM67DwellValue = 0;
    float TabLength = 0;
    float FeatureOffset = 0;
    int32_t TextProcess = 0;
    float TextHeight = 0;
    int32_t TextAngle = 0;
    CString TextFont;
    float MinimumNestingHoleAreaSqIn = 0;
    CString TemplateName;
    int32_t PartLocation = 0;
    float PartOffset = 0;
    float ZUpDistance = 0;
    float MinimumPartSpacing = 0;
    int32_t SequencingMethod = 0;
    int32_t FitMaxPartsOnLastSheet = 0;
    int32_t BestSheetSize = 0;
    int32_t BestSizeLayout = 0;
    int32_t UnlimitedSheets = 0;
    int32_t NestPartsInParts = 0;
    int32_t NestPartsInVoidsFirst = 0;
    int32_t NestGroupsFirst = 0;
    float CommonEdgeLength = 0;
    int32_t CommonEdgeFlag = 0;
    int32_t CommonEdgeProx = 0;
    int32_t TypeOfFit = 0;
    int32_t MasterPlateFlag = 0;
    int32_t MultiPlateFlag = 0;
    float ExpectedUtilization = 0;
    int32_t StartingNestCorner = 0;
    int32_t NestingDirection = 0;
    float LeadInClearance = 0;
    int32_t CreateRemnant = 0;
    int32_t SequencingDirection = 0;
    int32_t SequenceStartCorner = 0;
    int32_t TypeOfCutSequence = 0;
    int32_t PartPreviewFlag = 0;
    int32_t SheetPreviewFlag = 0;
    int32_t DivideSkeleton = 0;
    int32_t DsParallelXAxis = 0;
    int32_t DsParallelYAxis = 0;
    int32_t DsDivideBeforeNest = 0;
    float DsMaxXDimension = 0;
    float DsMaxYDimension = 0;
    float DsSheetEdge = 0;
    int32_t DsSequence = 0;
    int32_t DsProcess = 0;
    int32_t DsUseRampStart = 0;
    int32_t DsRampFirst = 0;
    int32_t DsUseRampEnd = 0;
    int32_t DsUseOptGas = 0;
    int32_t DsUseOptStandoff = 0;
    int32_t PvcEtch = 0;
    int32_t PvcEtchHole = 0;
    float PvcHoleDiameter = 0;
    int32_t PvcProcess = 0;
    int32_t PvcRaiseHead = 0;
    int32_t PierceFirst = 0;
    int32_t PierceFirst1 = 0;
    int32_t PierceFirst2 = 0;
    int32_t PierceFirst3 = 0;
    int32_t PierceFirst4 = 0;
    int32_t EtchFirst = 0;
    int32_t ReportLandscape = 0;
    int32_t CncLandscape = 0;
    int32_t NestLandscape = 0;
    int32_t CadLandscape = 0;
    int32_t PartLandscape = 0;
    int32_t PlotLandscape = 0;
    float SheetEdgeXMax = 0;
    float SheetEdgeXMin = 0;
    float SheetEdgeYMax = 0;
    float SheetEdgeYMin = 0;
    int32_t SheetGrainDirection = 0;
    float SheetLength = 0;
    float SheetWidth = 0;
    int32_t SheetRectangularFlag = 0;
    int32_t SheetQuantity = 0;
    int32_t NcProgramNumber = 0;
    int32_t NcSheetNumber = 0;
    int32_t NcPartNumber = 0;
    int32_t NcSinglePartNumber = 0;
    int32_t EndProgramMode = 0;
    int32_t SingleIndex = 0;
    int32_t SingleNumber = 0;
    int32_t SingleUnlimited = 0;
    int32_t SingleRotate = 0;
    int32_t Feedrate = 0;
    float SingleSpacing = 0;
    int32_t TabType = 0;
    float WeldLength = 0;
    float WeldDistance = 0;
    CString WeldProcess;
    CString ShapeMaterial;
    int32_t DefaultProcess = 0;
    int32_t PrintProcessLibraries = 0;
    int32_t SinglePierceFirst = 0;
    int32_t SingleRaiseHead = 0;
    int32_t SingleIgnoreTabs = 0;
    int32_t SingleVisionSystem = 0;
    int32_t GraphicsType = 0;
    int32_t PartExplorerShow = 0;
    int32_t PartExplorerWidth = 0;
    int32_t PartHistoryMax = 0;
    int32_t PartExplorerRestoreMode = 0;

    CString SetupLines[10];
    CRampSEData RampedStart, RampedEnd, CornerRampIn, CornerRampOut;
    CRampSEData DsRampStart, DsRampEnd;
    CSlugCutParms SlugCutUp, SingleSlugParms;
    SheetEtchIdSettings SheetEtchId;
    CPVCEtchData SinglePvcParms;
    std::vector<CString> PartHistory;
    CTypedPtrList<CColorData> ColorItems;

    void SetDefaults();
    // Reads every value; the user's values when the user file has "Start X", else the system
    // file's. Missing, too long or unreadable values keep their defaults.
    void Read(const CSettingsStore& store);
    // Writes every value into the user part of the store (the caller saves the store).
    void Write(CSettingsStore& store) const;
    static void WriteFloatValue(CSettingsStore& store, const CString& key, const CString& name, double value);
    static void WriteIntValue(CSettingsStore& store, const CString& key, const CString& name, int32_t value);
    static void WriteTextValue(CSettingsStore& store, const CString& key, const CString& name, const CString& text);

    // Folder setters: with the configuration's one-folder rule the part, nest, NC and CAD folders
    // move together.
    void SetAllFilePaths(const CString& folder);
    void SetCadFilePath(const CString& folder, const CConfigData& config);
    void SetCncFilePath(const CString& folder, const CConfigData& config);
    void SetNestFilePath(const CString& folder, const CConfigData& config);
    void SetPartFilePath(const CString& folder, const CConfigData& config);

private:
    void SetOneFilePath(CString& field, const CString& folder, const CConfigData& config);

public:
    // Drawing colours.
    static void SetDefaultColors(CTypedPtrList<CColorData>& list);
    // selector bit 1: foreground, bit 2: background, 0: the named sub-item; 0 (black) when nothing
    // matches.
    uint32_t GetColor(const CString& item, const CString& subItem, int selector) const;
    uint32_t GetProcessTypeColor(int processIndex) const;

    // One settings value as the record knows it: its name and its text as it would be written.
    struct ValueText {
        CString name;
        CString text;
    };
    // One text, integer or decimal value by its settings name (without case), as its text; false
    // for an unknown name or a record image.
    bool GetValueText(const CString& name, CString& text) const;
    bool SetValueText(const CString& name, const CString& text);

    // Every value of the main key, in the order they are written.
    std::vector<ValueText> ValueTexts() const;

    // Every value that Read takes from the store (main key, history, colours) with the text it
    // ends up with and where that came from: "user file", "system file" or "default".
    struct ValueSource {
        CString key;
        CString name;
        CString text;
        CString source;
    };
    static std::vector<ValueSource> Sources(const CSettingsStore& store);
};
