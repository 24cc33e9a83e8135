#pragma once

// The parameter store: every nesting option in one plain record, one instance per engine, and the
// few engine-wide settings kept beside it. The parameter calls write it through the store routines
// below; the run and the layers beneath it take a copy, or its address, through the access
// routines, which first refresh the derived offsets.

#include <cstdint>
#include <string>

namespace zorafit {

// A one-integer holder whose set and get operations answer 1.
class nestIntHolder {
public:
    int Set(const int* value)
    {
        value_ = *value;
        return 1;
    }
    int Get(int* value) const
    {
        *value = value_;
        return 1;
    }

private:
    int value_ = 0;
};

// Kinds of field: parameter (set by a call), derived (refreshed by the access routines), run state
// (written by the run) and part- or sheet-level flags. Fields not reset at open keep what the
// previous open engine left.
struct nestParameters {
    double Resolution = 1.0;
    double CutterDiameter = 0.0;
    double LargestCutterDiameter = 0.0;
    double Clearance = 0.0;
    std::int16_t PartSeqMethod = 1;
    int FlatEndMethod = 0;
    double FlatEndFraction = 10.0;
    std::int16_t PlacementBound = 0; // run state, not reset at open
    double MinComnEdgeLength = 0.0;
    double ComnEdgeProximity = 0.0;
    int IfComnEdgeProximity = 0;
    double KerfOffset = 0.0;          // derived
    double OuterOffsetDistance = 0.0; // derived
    int FitMaxOnLast = 0;
    int FitClusterFirst = 0;
    int FitPartInPart = 1;
    int PartDistType = 0; // not reset at open
    int PrefHoleFill = 0;
    int ExactDistance = 0;
    double ConnectingDistance = 0.01;
    std::int16_t MasterPlate = 0;
    std::int16_t MasterPlateType = 2;
    std::int16_t MasterPlateQuietProgress = 1;
    double MasterPlateExpectedUtil = 0.0;
    std::int16_t MasterPlateNoDefaultNest = 0;
    std::int16_t MasterPlateOptimumUtil = 0;
    std::int16_t MasterPlateHonorPriority = 0;
    std::int16_t PlacementCount = 0; // run state, not reset at open
    double PartOffsetDistance = 0.0; // derived
    double HalfClearance = 0.0;      // derived
    double SheetEdgeOffset = 0.0;    // run state, not reset at open
    int DefaultFitType = 0;          // run state, not reset at open
    int FlatEndActive = 0;           // run state, not reset at open
    int RunPassCount = 0;            // run state, not reset at open
    std::int16_t RunPassValue = 0;   // run state, not reset at open
    int SheetMirror = 0;             // run state, not reset at open
    double SheetRotationAngle = 0.0; // run state, not reset at open
    double ClusterCutoffUtil = 0.0;
    int CommonEdge = 0;
    int CommonPunch = 0;
    int CircleGridType = 1;
    int AddedPartCount = 0;
    int OverlapPairJumpStep = 15;
    int OverlapPairCutOffPercentValue = 10;
    int HVPairCutOffPercentValue = 2;
    int Overlap_HV_Util_Diff_CutOffPercent = 7;
    int Part_Material_Util_CutOff = 85;
    std::int16_t FewRowsAbove = 0;
    int NestFillersUptoNestedHeight = 0;
    int NestFillersUptoNestedHeightOnlyForLastSheet = 0;
    double FewRowsAboveFraction = 0.5;
    double ProxAngle = 361.0;
    int DXFOutputParams = 0;
    int SinglePartGridParams = 0;
    int GuillotineCut = 0;
    int EnableTurboMode = 0;
    int DisablePartOrientationPreCheck = 0;
    int MultiCornerType1 = 0; // not reset at open
    int MultiCornerType2 = 0; // not reset at open
    int MultiCornerType3 = 0; // not reset at open
    int StopNesting = 0;
    int PlacementSearchFlag = 1;
    nestIntHolder IfAllowUserPart; // not reset at open
    int AccuNest = 0;
    int ExactDistance2 = 0;
    int IfPrefIsleFill = 0;
    int NestPartsAlongSheetWidth = 0;
    int ComnFlameRemoveLeadins = 0;
    int ParamsEnableCutterPathGeneration = 0;
    double ParamsSetBladeWidth = 0.0;
    int FillerWithMainQty = 0;
    int FillerPhase = 0;
    int FillerWithMainQtyActive = 0;
    int DebugOutput = 0;     // 1: the cut sequencing writes its diagnostic file
    int PartHoleMapsOff = 0; // run state, the run's copy only: grid pairs counted per sheet
};

// The longest path the SCR setting keeps.
inline constexpr std::size_t nestScrPathLimit = 251;

// The switch and the path of the sheet script output, copied out together.
struct nestScrSettings {
    int ifGenerateSCR = 0;
    std::string SCRPath;
};

// Engine-wide settings kept beside the record; they are not copied with it.
struct nestParameterSettings {
    nestScrSettings scr;               // the switch is 0 at open, the path is kept
    int ApplyBestNestingDirection = 0; // cleared by the order run at its end
    int BestNestingDirectionVariant = 0;
    double GuillotineCutDistanceRatio = 1.0; // the three distances survive open and close
    double GuillotineCutMinimumPhysicalDistance = 0.0;
    double GuillotineCutSmallPartDistance = 0.0;
    int PartProfileType = 0;
    int LeatherNesting = 0; // 0 at open and close; nothing sets it
};

// ---- Access to the whole record of the current engine.

// The values at open of every field that has one; the SCR switch becomes 0.
void nestSetDefaultParameters();
// Refreshes the derived offsets, then copies the record out; 1.
int nestCopyParameters(nestParameters* out);
// Refreshes the derived offsets, then hands out the engine's own record; 1.
int nestGetParameters(nestParameters** out);
// Overwrites the engine's record; 1.
int nestRestoreParameters(nestParameters copy);
// The derived offsets from the cutter diameter, the clearance and the guillotine switch.
void nestRefreshDerivedOffsets(nestParameters& p);
// Copies the SCR switch and path out together; 1.
int prmCopySCRSettings(nestScrSettings* out);

// The engine's record and settings, for the call interface.
nestParameters& nestParams();
nestParameterSettings& nestParamSettings();

// ---- Read routines: each writes the current engine's value into the caller's variable (a null
// pointer is left alone), for the inquiries and for the layers that read single settings.
void prmGetResolution(double* out);
void prmGetCutterDiameter(double* out);
void prmGetClearance(double* out);
void prmGetConnectingDistance(double* out);
void prmGetComnEdgeProximity(double* out);
void prmGetMinComnEdgeLength(double* out);
void prmGetFitPartInPart(int* out);
void prmGetFlatEndMethod(int* out);
void prmGetFlatEndFraction(double* out);
void prmGetPartSeqMethod(int* out);
void prmGetPartDistType(int* out);
void prmGetGuillotineCut(int* out);
// 1 when accurate nesting is 1, else 0.
void prmGetAccuNest(int* out);
void prmGetCommonEdge(int* out);
void prmGetOverlapPairJumpStep(int* out);
void prmGetOverlapPairCutOff(int* out);
void prmGetHVPairCutOff(int* out);
void prmGetOverlapHVUtilDiffCutOff(int* out);
void prmGetPartMaterialUtilCutOff(int* out);
void prmGetGuillotineCutDistanceRatio(double* out);
void prmGetGuillotineCutMinimumPhysicalDistance(double* out);
void prmGetGuillotineCutSmallPartDistance(double* out);
// 1 while the best-nesting-direction trials are on.
int prmGetBestDirectionMode();

// ---- Store routines: each applies its rule to the current engine's record and reports a refused
// value as a warning (severity 2, output mode 3) before it returns.

void prmSetResolution(double x);
void prmSetCutterDiameter(double x);
void prmSetLargestCutterDiameter(double x);
void prmSetClearance(double x);
void prmSetPartSeqMethod(int method);
void prmSetFlatEndMethod(int method);
void prmSetFlatEndFraction(double fraction);
void prmSetMinComnEdgeLength(double length);
void prmSetComnEdgeProximity(double distance);
void prmSetFitMaxOnLast(int value);
void prmSetFitClusterFirst(int value);
void prmSetFitPartInPart(int mode, int prefHoleFill);
void prmSetPartDistType(int type);
void prmSetExactDistance(int mode);
void prmSetConnectingDistance(double x);
void prmSetMasterPlateParams(int flag, int type, double utilisation);
void prmSetMasterPlateNoDefaultNest(int flag);
void prmSetMasterPlateOptimumUtil(int flag);
void prmSetMasterPlateHonorPriority(int flag);
void prmSetClusterCutoffUtil(double x);
void prmSetCircleGridType(int type);
void prmSetOverlapPairJumpStep(int x);
void prmSetOverlapPairCutOffPercentValue(int x);
void prmSetHVPairCutOffPercentValue(int x);
void prmSetOverlap_HV_Util_Diff_CutOffPercent(int x);
void prmSetPart_Material_Util_CutOff(int x);
void prmSetFewRowsAbove(int rows, double fraction);
void prmSetNestFillersUptoNestedHeight(int on);
void prmSetNestFillersUptoNestedHeightOnlyForLastSheet(int on);
void prmSetProxAngle(double angle);
void prmSetDXFOutputParams(int on);
void prmSetSinglePartGridParams(int on);
void prmSetEnableTurboMode(int on);
void prmSetDisablePartOrientationPreCheck(int on);
void prmSetStopNesting(int on);
void prmSetIfAllowUserPart(int allow);
void prmSetIfPrefIsleFill(int on);
void prmSetNestPartsAlongSheetWidth(int on);
void prmSetComnFlameRemoveLeadins(int on);
void prmSetParamsEnableCutterPathGeneration(int on);
void prmSetParamsSetBladeWidth(double width);
void prmSetFillerWithMainQty(int on);
// 1 stored, 0 after the warning.
int prmSetGuillotineCut(int on);
int prmSetGuillotineCutDistanceRatio(double ratio);
int prmSetGuillotineCutMinimumPhysicalDistance(double distance);
int prmSetGuillotineCutSmallPartDistance(double distance);
int prmSetApplyBestNestingDirection(int mode);
// Always 1.
int prmSetAccurateNest(int on);
int prmSetMultiCornerType(int type);
// The SCR output: the switch (0 or 1) and the folder, made when missing; warning 1032 when the
// path is missing, too long or cannot be made.
void prmSetSCRGenerateParams(int on, const char* path);

// Common edge and common punch exclude each other; both report with the current part's name.
// 1 stored; 0 refused because the other one is on.
int prmSetCommonEdgeFlag(int flag);
int prmCheckCommonPunchFlag(int flag);
void prmSetCommonPunchFlag(int flag);

// The sheet orientation fields from a sheet's direction and corner codes; other codes leave them.
void prmSetSheetOrientation(nestParameters& p, int direction, int corner);

} // namespace zorafit
