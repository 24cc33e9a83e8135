#pragma once
#include "config/ClampZone.h"
#include "config/ConfigRecords.h"
#include "config/ProcParmEntry.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/FileResult.h"
#include "platform/Object.h"
#include "process/records/ParmTableFile.h"
#include "process/records/RVIParameters.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace tarnex {
class IInteraction;
}

class CDefaultPartProps;
class CLaserReg;

// The values of a configuration, each initialised with its default: a new configuration has
// them, and Reset gives them back.
struct ConfigDataValues {
    // Identity, table and arc feed rates.
    uint32_t FileSignature = 0;
    CString Name = u"DEFAULT";
    int32_t TableSize = 2;
    float TravelMinX = -0.5f, TravelMinY = -0.5f, TravelMaxX = 144.5f, TravelMaxY = 72.5f;
    int32_t ArcFeedrateConstant = 18000;
    float MinArcTolerance = 0;
    float ArcToleranceOffset = 0;
    int32_t MinArcFeedrate = 30;

    // Preferences kept per configuration.
    float MinHoleArea = 0.0625f;
    int32_t AvoidanceSections = 40;
    float AvoidanceBufferZone = 0.5f;
    int32_t EtchFeaturesFirst = 0;
    int32_t PreferredLeadInLocation = 0;
    float LeadInLineOffset = 0.25f, LeadInArcOffset = 0.25f;
    int32_t OneFolderForAll = 0;
    int32_t UtilizationAreaMode = 0;
    int32_t IgnoreOutlineLeadInNesting = 0;
    int32_t IgnoreLeadInPartSize = 0;

    FeedrateMax ArcFeedTable[4];
    CClampZone ClampZones[25];

    // Manual repositioning.
    int32_t RepositionMode = 0;
    float RepoIndexX = 72.0f, RepoIndexY = 0;
    float RepoMaxSheetLength = 216.0f;
    int32_t RepoAllowDividedPaths = 1;
    int32_t RepoWorkX0AtIndex = 0;
    int32_t RepoProbeFirstPosition = 0;
    int32_t RepoProbeSecondPosition = 1;
    int32_t RepoCutProbeHoles = 1;
    int32_t RepoProbeHoleProcess = 0;
    int32_t RepoProbeHoleCustomLeadIn = 0;
    CString RepoProbeHoleLeadInName;
    float RepoProbeHoleLeadInLength = 0.05f;
    int32_t RepoProbeHoleLeadInAngle = 90;
    int32_t RepoProbeHoleExactStop = 1;
    int16_t RepoProbeHoleLeadInFeed = -30;
    int32_t RepoProbeHoleLeadPosition = 45;
    float RepoProbeHoleLeadOutLength = 0;
    int32_t RepoProbeHoleLeadOutAngle = 90;
    int32_t RepoProbeHoleCustomLeadOut = 0;
    CString RepoProbeHoleLeadOutName;
    int32_t RepoEtchReferenceLines = 1;
    float RepoCornerX = 73.0f, RepoCornerY = 4.0f;
    float RepoReferenceLineLength = 1.0f;
    int32_t RepoReferenceLineProcess = 1;

    // Sounds.
    int32_t PlaySounds = 0;
    int32_t NestDoneSoundOn = 1, ConvertDoneSoundOn = 1, NcDoneSoundOn = 1;
    CString NestDoneSoundFile, ConvertDoneSoundFile, NcDoneSoundFile;

    int32_t MachineType = 5;

    // Common posting options, page 1.
    int32_t BetweenPartsCoords = 0;
    int32_t PartSubprogramCoords = 0;
    int32_t M50AtProgramStart = 0, M50AtProgramEnd = 0, M50AtSheetStart = 0, M50AtSheetEnd = 1;
    int32_t InteriorZMode = 1, ExteriorZMode = 0;
    int32_t M47ForLongMoves = 0;
    float M47MoveDistance = 12.0f;
    int32_t PostInch = 1;
    int32_t SheetSubprograms = 1, PartSubprograms = 1;
    int32_t GridMacro = 0;
    int32_t SheetOrderDecreasing = 0, SheetOrderCriterion = 0, CustomSheetOrder = 1;
    int32_t ReturnHeadAfterSheet = 0;
    float ReturnHeadX = 0, ReturnHeadY = 0;
    int32_t PostAccuracy = 0;
    int32_t PartSubsAtMin = 0;
    int32_t IgnoreHeadRaisePenalty = 0;

    // Common posting options, page 2: comments and other NC options.
    int32_t CommentProgramName = 1, CommentSheetMaterial = 1, CommentClampZones = 1;
    int32_t CommentDateTime = 0, CommentPartNames = 0, CommentSetupNotes = 1;
    int32_t CommentFeatureSequence = 0, CommentSheetNumbers = 0, CommentCadFileInfo = 0;
    int32_t CommentPartQuantities = 1;
    int32_t CommentUserLineOn[4] = {};
    CString CommentUserLine[4];
    int32_t LineNumbers = 0;
    int32_t LowerPalletM43 = 0;
    float YTravelLimitReference = 24.0f;
    CDprntInfo Dprnt[6];
    CCustomCodeData CustomCodes[6];
    int32_t EdgeDetectMacro = 0, EdgeDetectCalibration = 0;
    float EdgeCalibArgs[7] = {};
    float EdgeArgsABCDE[5] = {};
    float EdgeArgsUVW[3] = {};
    int32_t EdgeArgNegX = 0, EdgeArgNegY = 0;
    int32_t EdgeArgI = 0, EdgeArgJ = 0;
    int32_t DwellVariableAfterM67 = 1, DwellVariableNumber = 117;
    int32_t LeadInFeedVariable = 0, LeadInFeedVariableNumber = 126;
    int32_t LocateSheetAtMax = 0;
    float LocateSheetX = 0, LocateSheetY = 0;
    int32_t RotateSheet = 0;
    int32_t SlatSaver = 0;
    float SlatSaverMaxOffset = 0.25f;

    // RV-20 family posting flags.
    int32_t PierceOnlyCodes = 0, UseGasNames = 0, ProcessMonitor = 0, RapidPierce = 0;
    int32_t MistTime = 100;

    // Process setup.
    CString LibraryPath;
    int32_t FeedrateMode = 0;
    int32_t KerfCompensationOff = 0;
    int32_t G89LineMode = 0;
    CString ProcessNames[12] = {u"Cut",   u"Etch",  u"User1", u"User2", u"User3", u"User4",
                                u"User5", u"User6", u"User7", u"User8", u"User9", u"User10"};
    int32_t OneFilePerSheet = 0;
    int32_t ArcFeedPercent = 0, ArcFeedVariables = 0;
    int32_t ArcFeedVariable1 = 123, ArcFeedVariable2 = 124, ArcFeedVariable3 = 125;
    float ArcFeedRadius1 = 0.125f, ArcFeedRadius2 = 0.75f, ArcFeedRadius3 = 4.5f;
    int32_t PostKerfVariable = 0;

    // Report options.
    int32_t ReportReserved[3] = {1, 1, 1};
    int32_t ReportSheetList = 1, ReportClampZones = 1, ReportPartQuantities = 1;
    int32_t ReportQuantitiesPerSheet = 1, ReportPartExtents = 0, ReportRunTimes = 1;
    int32_t ReportWeights = 1, ReportLibraryNames = 1, ReportAllUtilization = 0;
    int32_t ReportUserLineOn[4] = {};
    int32_t ReportSheetLineOn[3] = {};
    CString ReportUserLine[4];
    CString ReportSheetLine[3];
    int32_t ReportStyle = 1;
    int32_t ReportFixedFolder = 0;
    CString ReportFolder, ReportStyleSheet = u"Detailed.xsl", StyleSheetPath;
    int32_t ReportShowCutSequence = 0;

    // Time study.
    int32_t PalletExchangeTime = 0;
    int32_t RapidSpeed = 0;
    float RapidAccel = 0, ContourAccel = 0;
    int32_t ShutterOpenTime = 0, AssistGasTime = 0, StandoffChangeTime = 0;
    int32_t FocusChangeTime = 0, BeamSizeChangeTime = 0;
    int32_t HeadType = 1;
    int32_t NonContactZ[4] = {};
    int32_t ContactZ[4] = {};
    int32_t SpeedGasTiming = 0, BlockDeleteTiming = 1, FastShortRapids = 0;
    int32_t RapidAccelTime = 0, M25Time = 0, CuttingAccelTime = 0, G89Time = 0, G84Time = 0;
    int32_t BeforeInterpolationTime = 0, AfterInterpolationTime = 0;
    int32_t ArcRadiusClamping = 0, ArcClampMaxFeed = 100, ArcClampMinFeed = 40;
    int32_t NoEtchSlowdown = 0;
    float ArcClampRadius = 0.1f;
    int32_t MaxCuttingJerk = 0, RapidJerk = 0, SmartRapidJerk = 0;
    int32_t EnhancedMoveDiagnostics = 0;
    int32_t GasPurgeTime = 0, HighStandoffTime = 0;
    int32_t ContourRampTime = 0, RapidRampTime = 0;

    // RV-10 and RV-30 family posting options.
    int32_t MacroExecutor = 1, AutoRestart = 1, LookAheadControl = 1, UseM25 = 0;
    int32_t G84Usage = 0, G84Interval = 4;
    int32_t PierceOnTheFly = 0, PierceOnTheFlyFeed = 999;
    int32_t M100PartCounter = 0, InitAuxCutVariables = 0, SpeedGasBetweenParts = 0;
    int32_t PostG102 = 1, ThreeAssistGases = 0;
    int32_t ProbeAlignMacro = 0, ProbeCalibration = 0;
    float RefHole1[3] = {}, RefHole2[3] = {}, CalibHole[3] = {};
    float CalibHoleC = 0;
    int32_t OpticalProbe = 0, AlignRaiseProbe = 1, CalibRaiseProbe = 1, CalibFeedrate = 100;
    float NozzleToProbe = 0;

    // RV-20 and RV70 family posting options.
    int32_t FastPackMachine = 0;
    int32_t M47UserValue = 0;
    float PartialZUpDistance = 1.0f;
    int32_t SpeedGas = 0, SpeedGasOverride = 0, SpeedGasOverrideDistance = 24;
    int32_t SmartRapids = 0;
    int32_t EndOfCutDelay = 15;
    float CutoffPartialZUpDistance = 2.0f;
    int32_t OptionalStandoffM45 = 1;
    int32_t AlternateMachineCoordsG153 = 0;
    int32_t MicroWeld = 0, VisionSystem = 0;

    // Program preferences.
    int32_t AppendDateTimeToNames = 1, CheckOverlapBeforeNc = 1, UtilizationIncludesBorders = 0;
    int32_t ShowOrderNumberColumn = 1, IgnoreCadText = 0, ConvertSplines = 1;
    float ConversionAccuracy = 0.005f;
    int32_t PlotIgnoresCutterComp = 1, SortPartEditFunctions = 1, TovelInterface = 0;
    int32_t SorterSavedOptions[6] = {};
    int32_t EtchWithG85 = 1, AltNestPrinting = 0, RememberPrintOrientation = 1;

    // Generic post: rows are the eight insertion points, columns the twelve processes.
    CString GenericCodes[8][12];
    CString GenericEndOfLine;
    int32_t GenericIncremental = 0, GenericKerfInGeometry = 0;

    // More preferences, sorter interface and fiber options.
    int32_t UnitsFromDrawingExtents = 0;
    int32_t SorterInterface = 0;
    int32_t NestWithoutOutlines = 0;
    int32_t AllowWindowMaximize = 1;
    CString SorterFolders[3];
    CString SorterMaterialNames[5] = {u"Mild Steel", u"Stainless", u"Aluminum", u"", u""};
    CString SorterMaterialCodes[5] = {u"Mild Steel", u"Stainless", u"Aluminum", u"", u""};
    int32_t VeviduvoHead = 0;
    int32_t Raruze = 0;
};

// The machine configuration: which machine family and control the program writes for, its table
// and limits, the posting options of every control family, time-study constants, report options,
// process names and entries, and the preferences kept per configuration. Lengths are inches, feeds
// inches per minute, times milliseconds unless a field says otherwise.
//
// The program objects own the program's configuration, and every subsystem is given the one it
// works for; loading another overwrites it in place, so readers always see the current one. Tests
// build their own.
class CConfigData : public CObject, public ConfigDataValues {
    DECLARE_SERIAL(CConfigData)
public:
    static constexpr uint32_t kSignature = 0xBEA8CA75u;
    static constexpr int32_t kFileVersion = 94;

    CConfigData();
    ~CConfigData() override;
    CConfigData(const CConfigData&);
    CConfigData& operator=(const CConfigData&);

    // Process setup the defaults do not cover: the entries are emptied by Reset.
    CTypedPtrList<CProcParmEntry> ProcessEntries;
    CParmTableFile ParmTable;
    // The material values of the RVI family (machine type 15), read from its material file, and
    // the pierce time added to materials cut from high above the sheet (milliseconds, not stored).
    CTypedPtrList<CRVIParameters> RVIParameters;
    int32_t RVIExtraPierceTimeMs = 0;

    // Where the configuration files live and where the program is; the application sets them.
    CString ConfigFolder;
    CString ProgramFolder;
    // The settings record that supplies new-part defaults and folders, given by the configuration's
    // owner (the program objects give theirs).
    CLaserReg* Settings = nullptr;

    // Every value back to its default (the initialisers above), without process entries, and
    // then the defaults computed from the others, below.
    void Reset();
    // The arc feed-rate table searched from the feed model, and the system's sound file.
    void SetDefaults();
    // Where the sheet is located for the table size, and the nozzle-to-probe distance of the control.
    void ResetCommonPosting();
    // The time-study values of the machine type and table.
    void ResetTimeStudy();
    void SetKVFiberTimeStudy();

    // Machine-type predicates.
    bool IsFullFeatureControl() const;
    bool SupportsNcMacros() const;
    bool IsRV10Control() const;
    bool IsRV20Control() const;
    bool IsRV30Control() const;
    bool IsRV30PcControl() const;
    bool IsRV40Control() const;
    bool IsFiberControl() const;
    bool IsRV70Control() const;
    bool IsRV70OrKVFiberControl() const;
    bool IsOlderControl() const;
    bool IsPpmacControl() const;
    bool IsFeedTableControl() const;
    // The generic post and the KV fiber machine, which share the short edit-mode toolbar.
    bool IsModelType11Or15() const;

    // Derived values and lookups.
    int GetLibraryFamily() const;
    int GetMaxProgramNumber() const;
    bool UsesOpticalProbe() const;
    // Repositioning is on and the control runs NC macros, which find the sheet again themselves.
    bool UsesMacroReposition() const;
    bool FirstActiveDprnt(int& index) const;
    float GetProcessWeightFactor(const CString& name) const;
    int CopyProcessProps(CDefaultPartProps& props, const CString& name, int processIndex) const;
    // 1 stored and saved, 0 no such entry, -1 stored but the part-properties file not written.
    int StoreProcessProps(const CDefaultPartProps& props, const CString& name, int processIndex);
    static int32_t DefaultArcFeedrateConstant(int machineType, int lookAhead, int fastPack, int tableSize);
    static float DefaultArcTolerance(int machineType, int lookAhead, int fastPack, int tableSize);
    CString GetLibraryFolder() const;
    // The library files of the folder of `LibraryPath` (names sorted without case), with
    // `selected` added when missing; the list the library combo box shows.
    std::vector<CString> LibraryChoices(const CString& selected) const;
    // Each process entry's material once (empty names skipped), with `selected` added likewise.
    std::vector<CString> MaterialChoices(const CString& selected) const;

    // The configuration file (ConfigFile.cpp).
    tarnex::CFileResult Load(const CString& name, bool keepPartProps = false);
    // Writes the configuration file and then its part-properties file; false when the
    // configuration file could not be written (the old file then stays as it was).
    bool Save(tarnex::IInteraction* interaction = nullptr);
    void Serialize(CArchive& ar) override;
    // Reads one configuration file by its path (no name, no part properties, no machine-type
    // steps): kStatusSuccess, 2000, 2001 or 2014, the defaults after any failure. The result tells where a
    // damaged file stopped and the version it gives.
    tarnex::CFileResult ReadFile(const CString& path);
    // The same for the bytes of a file.
    tarnex::CFileResult ReadBytes(std::span<const uint8_t> bytes);
    // The bytes Save writes.
    std::vector<uint8_t> FileBytes() const;
    void LoadPartProps();
    bool SavePartProps() const;
    CString ConfigFilePath(const CString& name) const;
    CString PartPropsFilePath(const CString& name) const;
    // Every stored field as "name = value" pairs in file order (process entries by position).
    std::vector<std::pair<CString, CString>> Listing() const;

    // Settings when given, else the configuration's own record of settings never changed: two
    // configurations built without settings never share one (a copy shares its original's).
    CLaserReg& SettingsRecord() const;

private:
    void ClearProcessEntries();
    // Reset's steps after the values: the process entries emptied and the computed defaults.
    void ResetDerived();

    std::shared_ptr<CLaserReg> builtInSettings_;
};

// The configuration the program objects install (InstallConfig.h). Nothing in the program reads it:
// every subsystem is given the configuration it works for. Tests check the install.
CConfigData& TheConfig();
