/*
 * Stores and checks the nesting options of whichever engine is current. Setters treat bad input in
 * one of three ways: they refuse it with a warning, replace it silently with a limit or default,
 * or ignore it silently, so the rule has to be read per setter. Setters do not update the derived
 * offsets; these are recalculated when nestCopyParameters or nestGetParameters is called, and are
 * out of date between a change and that call. Values in nestParameterSettings lie outside the
 * record, so copying or restoring the record does not touch them.
 */
#include "engine/base/nestParameters.h"

#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"

#include <filesystem>
#include <system_error>

namespace zorafit {

namespace {

// Compared strictly: a length of exactly 0.001 counts as too small.
constexpr double smallestLength = 0.001;
// Lower bound for values that may be zero. -0.00005 passes and is stored as it is, not raised to
// 0; -0.001 is refused.
constexpr double negativeTolerance = -0.0001;

// A refused value: a warning with the value, the field keeps what it had.
template <class... Args> void warn(int number, const Args&... args)
{
    nestReportMessage(number, nestSeverity::warning, nestOutput::shown, args...);
}

// Any value but 1 means off, without a warning: 2 and -1 both give 0.
int onlyOne(int on) { return on == 1 ? 1 : 0; }

// The three master-plate switches: 0 first, then 1 for 1; other values are refused.
void masterPlateSwitch(std::int16_t& field, int flag)
{
    // Cleared before the flag is checked, so a refused flag such as 5 leaves the switch at 0 and
    // not at its earlier value.
    field = 0;
    if (flag == 1) field = 1;
    else if (flag != 0) warn(nestMsgMasterPlateFlag);
}

} // namespace

// The reference belongs to the engine that is current at the time of the call, so it should not be
// kept across a change of engine.
nestParameters& nestParams() { return nestCurrentEngine().order.params; }
nestParameterSettings& nestParamSettings() { return nestCurrentEngine().order.settings; }

void nestSetDefaultParameters()
{
    nestParameters& p = nestParams();
    // Starts from the member initialisers in the header. A field newly added to nestParameters is
    // therefore reset at open unless it is also copied from p below, before the whole record is
    // overwritten.
    nestParameters fresh;
    // The fields that survive an open keep the previous engine's values.
    fresh.PlacementBound = p.PlacementBound;
    fresh.PartDistType = p.PartDistType;
    fresh.PlacementCount = p.PlacementCount;
    fresh.SheetEdgeOffset = p.SheetEdgeOffset;
    fresh.DefaultFitType = p.DefaultFitType;
    fresh.FlatEndActive = p.FlatEndActive;
    fresh.RunPassCount = p.RunPassCount;
    fresh.RunPassValue = p.RunPassValue;
    fresh.SheetMirror = p.SheetMirror;
    fresh.SheetRotationAngle = p.SheetRotationAngle;
    fresh.MultiCornerType1 = p.MultiCornerType1;
    fresh.MultiCornerType2 = p.MultiCornerType2;
    fresh.MultiCornerType3 = p.MultiCornerType3;
    fresh.IfAllowUserPart = p.IfAllowUserPart;
    p = fresh;
    nestParamSettings().scr.ifGenerateSCR = 0;
}

// With a cutter diameter of 2 and a clearance of 1, PartOffsetDistance is 1.5 for a guillotine cut
// and 2.5 otherwise. HalfClearance is 0.5, KerfOffset 1 and OuterOffsetDistance 4 in both cases.
void nestRefreshDerivedOffsets(nestParameters& p)
{
    double d = p.CutterDiameter;
    double c = p.Clearance;
    p.PartOffsetDistance = p.GuillotineCut == 1 ? (d + c) / 2.0 : d + c / 2.0;
    p.HalfClearance = c / 2.0;
    p.KerfOffset = d / 2.0;
    p.OuterOffsetDistance = 1.5 * d + c;
}

int nestCopyParameters(nestParameters* out)
{
    // The refresh works on the engine's own record, so it takes effect even when out is null.
    nestRefreshDerivedOffsets(nestParams());
    if (out) *out = nestParams();
    return 1;
}

int nestGetParameters(nestParameters** out)
{
    nestRefreshDerivedOffsets(nestParams());
    // The caller gets the live record, not a snapshot. Later setter calls show through the
    // pointer, and writes through it bypass the setters' checks.
    if (out) *out = &nestParams();
    return 1;
}

int nestRestoreParameters(nestParameters copy)
{
    // The derived offsets come back as the copy held them, until the next refresh.
    nestParams() = copy;
    return 1;
}

int prmCopySCRSettings(nestScrSettings* out)
{
    if (out) *out = nestParamSettings().scr;
    return 1;
}

namespace {

// The cast lets 16-bit fields such as PartSeqMethod be read into the caller's int.
template <class T, class V> void readInto(T* out, V value)
{
    if (out) *out = static_cast<T>(value);
}

} // namespace

void prmGetResolution(double* out) { readInto(out, nestParams().Resolution); }
void prmGetCutterDiameter(double* out) { readInto(out, nestParams().CutterDiameter); }
void prmGetClearance(double* out) { readInto(out, nestParams().Clearance); }
void prmGetConnectingDistance(double* out) { readInto(out, nestParams().ConnectingDistance); }
void prmGetComnEdgeProximity(double* out) { readInto(out, nestParams().ComnEdgeProximity); }
void prmGetMinComnEdgeLength(double* out) { readInto(out, nestParams().MinComnEdgeLength); }
void prmGetFitPartInPart(int* out) { readInto(out, nestParams().FitPartInPart); }
void prmGetFlatEndMethod(int* out) { readInto(out, nestParams().FlatEndMethod); }
void prmGetFlatEndFraction(double* out) { readInto(out, nestParams().FlatEndFraction); }
void prmGetPartSeqMethod(int* out) { readInto(out, nestParams().PartSeqMethod); }
void prmGetPartDistType(int* out) { readInto(out, nestParams().PartDistType); }
void prmGetGuillotineCut(int* out) { readInto(out, nestParams().GuillotineCut); }
void prmGetAccuNest(int* out) { readInto(out, nestParams().AccuNest == 1 ? 1 : 0); }
void prmGetCommonEdge(int* out) { readInto(out, nestParams().CommonEdge); }
void prmGetOverlapPairJumpStep(int* out) { readInto(out, nestParams().OverlapPairJumpStep); }
void prmGetOverlapPairCutOff(int* out) { readInto(out, nestParams().OverlapPairCutOffPercentValue); }
void prmGetHVPairCutOff(int* out) { readInto(out, nestParams().HVPairCutOffPercentValue); }
void prmGetOverlapHVUtilDiffCutOff(int* out) { readInto(out, nestParams().Overlap_HV_Util_Diff_CutOffPercent); }
void prmGetPartMaterialUtilCutOff(int* out) { readInto(out, nestParams().Part_Material_Util_CutOff); }
void prmGetGuillotineCutDistanceRatio(double* out) { readInto(out, nestParamSettings().GuillotineCutDistanceRatio); }
void prmGetGuillotineCutMinimumPhysicalDistance(double* out)
{
    readInto(out, nestParamSettings().GuillotineCutMinimumPhysicalDistance);
}
void prmGetGuillotineCutSmallPartDistance(double* out)
{
    readInto(out, nestParamSettings().GuillotineCutSmallPartDistance);
}
// Answers 1 for both variants; which one is chosen is held in BestNestingDirectionVariant.
int prmGetBestDirectionMode() { return nestParamSettings().ApplyBestNestingDirection != 0 ? 1 : 0; }

void prmSetResolution(double x)
{
    if (x > smallestLength) nestParams().Resolution = x;
    else warn(nestMsgResolutionTooSmall, x);
}

void prmSetCutterDiameter(double x)
{
    nestParameters& p = nestParams();
    if (x > smallestLength) {
        p.CutterDiameter = x;
        // Filled in only while it is 0, so a value given through prmSetLargestCutterDiameter is
        // kept.
        if (p.LargestCutterDiameter == 0.0) p.LargestCutterDiameter = x;
    } else {
        // Too small a diameter counts as no cutter. Clearing both fields lets the next valid
        // diameter set the largest one again.
        p.CutterDiameter = 0.0;
        p.LargestCutterDiameter = 0.0;
    }
}

void prmSetLargestCutterDiameter(double x) { nestParams().LargestCutterDiameter = x > smallestLength ? x : 0.0; }

// Small and negative values become 0 without a warning, unlike in prmSetResolution, which warns
// and keeps the old value.
void prmSetClearance(double x) { nestParams().Clearance = x > smallestLength ? x : 0.0; }

void prmSetPartSeqMethod(int method)
{
    if (method == 1 || method == 2) nestParams().PartSeqMethod = static_cast<std::int16_t>(method);
    else warn(nestMsgSequenceMethod, method);
}

void prmSetFlatEndMethod(int method)
{
    if (method == 0 || method == 1) nestParams().FlatEndMethod = method;
    else warn(nestMsgFlatEndMethod, method);
}

void prmSetFlatEndFraction(double fraction)
{
    // Both ends are excluded: 99.9 is stored, while 100 and 0.001 are refused.
    if (fraction > smallestLength && fraction < 100.0) nestParams().FlatEndFraction = fraction;
    else warn(nestMsgFlatEndFraction, fraction);
}

void prmSetMinComnEdgeLength(double length)
{
    if (length >= negativeTolerance) nestParams().MinComnEdgeLength = length;
    else warn(nestMsgCommonEdgeLength, length);
}

void prmSetComnEdgeProximity(double distance)
{
    nestParameters& p = nestParams();
    if (distance > 0.0) p.ComnEdgeProximity = distance;
    if (distance > 0.000001 || distance < -0.000001) p.IfComnEdgeProximity = 1;
}

void prmSetFitMaxOnLast(int value)
{
    if (value == 0 || value == 1) nestParams().FitMaxOnLast = value;
    else warn(nestMsgMaxCopiesMethod, value);
}

void prmSetFitClusterFirst(int value)
{
    if (value == 0 || value == 1) nestParams().FitClusterFirst = value;
    else warn(nestMsgMaxCopiesMethod, value);
}

void prmSetFitPartInPart(int mode, int prefHoleFill)
{
    nestParameters& p = nestParams();
    switch (mode) {
    case 0:
        p.FitPartInPart = 0;
        p.PrefHoleFill = 0;
        break;
    case 1:
        p.FitPartInPart = 1;
        // Any other preference is passed over without a warning and the stored one stays, although
        // part-in-part is still switched on.
        if (prefHoleFill == 0 || prefHoleFill == 1) p.PrefHoleFill = prefHoleFill;
        break;
    // Mode 2 does not look at prefHoleFill and keeps the stored preference.
    case 2:
        p.FitPartInPart = 1;
        break;
    default:
        warn(nestMsgPartInPartMethod, mode);
    }
}

void prmSetPartDistType(int type)
{
    if (type == 0 || type == 1) nestParams().PartDistType = type;
    else warn(nestMsgPartDistanceType, type);
}

void prmSetExactDistance(int mode)
{
    nestParameters& p = nestParams();
    switch (mode) {
    case 0:
        p.ExactDistance = 0;
        p.ExactDistance2 = 0;
        break;
    case 1:
        p.ExactDistance = 1;
        break;
    case 2:
        p.ExactDistance = 1;
        p.ExactDistance2 = 1;
        break;
    default:
        warn(nestMsgExactDistanceFlag, mode);
    }
}

// The floor equals the field's default: 0.005 is stored as 0.01.
void prmSetConnectingDistance(double x) { nestParams().ConnectingDistance = x < 0.01 ? 0.01 : x; }

void prmSetMasterPlateParams(int flag, int type, double utilisation)
{
    nestParameters& p = nestParams();
    // Switched off first and on again only in the last statement, so each early return leaves the
    // master plate off.
    p.MasterPlate = 0;
    if (flag == 0) return;
    if (flag != 1) {
        warn(nestMsgMasterPlateFlag);
        return;
    }
    if (type != 1 && type != 2) {
        // An unknown type keeps the master plate off rather than switching it on half set up.
        warn(nestMsgMasterPlateType);
        return;
    }
    // Stored before the utilisation is checked. With type 1 and utilisation 100 the type becomes
    // 1, the expected utilisation keeps its old value and the master plate stays off.
    p.MasterPlateType = static_cast<std::int16_t>(type);
    if (utilisation <= 0.0001 || utilisation >= 99.9999) {
        warn(nestMsgMasterPlateUse, utilisation);
        return;
    }
    p.MasterPlateExpectedUtil = utilisation;
    p.MasterPlate = 1;
}

void prmSetMasterPlateNoDefaultNest(int flag) { masterPlateSwitch(nestParams().MasterPlateNoDefaultNest, flag); }
void prmSetMasterPlateOptimumUtil(int flag) { masterPlateSwitch(nestParams().MasterPlateOptimumUtil, flag); }
void prmSetMasterPlateHonorPriority(int flag) { masterPlateSwitch(nestParams().MasterPlateHonorPriority, flag); }

void prmSetClusterCutoffUtil(double x)
{
    // A negative value is ignored without a warning.
    if (x >= 0.0) nestParams().ClusterCutoffUtil = x;
}

void prmSetCircleGridType(int type) { nestParams().CircleGridType = type == 0 ? 0 : 1; }

// The step never goes below 1, whereas the percentages set below may go down to 0. Out-of-range
// values are replaced without a warning.
void prmSetOverlapPairJumpStep(int x) { nestParams().OverlapPairJumpStep = x > 0 ? x : 1; }
void prmSetOverlapPairCutOffPercentValue(int x) { nestParams().OverlapPairCutOffPercentValue = x >= 0 ? x : 0; }
void prmSetHVPairCutOffPercentValue(int x) { nestParams().HVPairCutOffPercentValue = x >= 0 ? x : 0; }
void prmSetOverlap_HV_Util_Diff_CutOffPercent(int x)
{
    nestParams().Overlap_HV_Util_Diff_CutOffPercent = x >= 0 ? x : 0;
}
void prmSetPart_Material_Util_CutOff(int x) { nestParams().Part_Material_Util_CutOff = x >= 0 ? x : 0; }

void prmSetFewRowsAbove(int rows, double fraction)
{
    nestParameters& p = nestParams();
    p.FewRowsAbove = static_cast<std::int16_t>(rows);
    // The small margin accepts a 1.0 that carries a rounding error. A larger value falls back to
    // the default and is not cut to 1: 1.5 gives 0.5.
    p.FewRowsAboveFraction = fraction <= 1.000001 ? fraction : 0.5;
}

void prmSetNestFillersUptoNestedHeight(int on) { nestParams().NestFillersUptoNestedHeight = onlyOne(on); }
void prmSetNestFillersUptoNestedHeightOnlyForLastSheet(int on)
{
    nestParams().NestFillersUptoNestedHeightOnlyForLastSheet = onlyOne(on);
}
void prmSetProxAngle(double angle) { nestParams().ProxAngle = angle; }

void prmSetDXFOutputParams(int on)
{
    // Values other than 0 and 1 leave the field alone, while the setters using onlyOne switch off.
    // After a 1, passing 2 here keeps the 1, but passing 2 to prmSetStopNesting stores 0.
    if (on == 0 || on == 1) nestParams().DXFOutputParams = on;
}

void prmSetSinglePartGridParams(int on)
{
    if (on == 0 || on == 1) nestParams().SinglePartGridParams = on;
}

void prmSetEnableTurboMode(int on)
{
    // Works in one direction: passing 0 does not switch turbo mode off. It goes back to 0 when
    // nestSetDefaultParameters runs or the record is overwritten.
    if (on == 1) nestParams().EnableTurboMode = 1;
}

void prmSetDisablePartOrientationPreCheck(int on) { nestParams().DisablePartOrientationPreCheck = onlyOne(on); }
void prmSetStopNesting(int on) { nestParams().StopNesting = onlyOne(on); }
// The holder reads the value during the call and keeps no pointer, so the address of the parameter
// is enough.
void prmSetIfAllowUserPart(int allow) { nestParams().IfAllowUserPart.Set(&allow); }
void prmSetIfPrefIsleFill(int on) { nestParams().IfPrefIsleFill = onlyOne(on); }
// Stores the value as given, without reducing it to 0 or 1 as the neighbouring switches do.
void prmSetNestPartsAlongSheetWidth(int on) { nestParams().NestPartsAlongSheetWidth = on; }
void prmSetComnFlameRemoveLeadins(int on) { nestParams().ComnFlameRemoveLeadins = onlyOne(on); }
void prmSetParamsEnableCutterPathGeneration(int on) { nestParams().ParamsEnableCutterPathGeneration = onlyOne(on); }
void prmSetParamsSetBladeWidth(double width) { nestParams().ParamsSetBladeWidth = width; }
void prmSetFillerWithMainQty(int on) { nestParams().FillerWithMainQty = onlyOne(on); }

int prmSetGuillotineCut(int on)
{
    if (on != 0 && on != 1) {
        warn(nestMsgGuillotineFlag, on);
        return 0;
    }
    // PartOffsetDistance depends on this switch and follows at the next refresh.
    nestParams().GuillotineCut = on;
    return 1;
}

namespace {

// Shared by the three guillotine setters below, which differ only in field and message number.
// There is no upper limit, and a refused value leaves the field unchanged.
int storeDistance(double& field, double value, int message)
{
    if (value < negativeTolerance) {
        warn(message, value);
        return 0;
    }
    field = value;
    return 1;
}

} // namespace

int prmSetGuillotineCutDistanceRatio(double ratio)
{
    return storeDistance(nestParamSettings().GuillotineCutDistanceRatio, ratio, nestMsgGuillotineRatio);
}

int prmSetGuillotineCutMinimumPhysicalDistance(double distance)
{
    return storeDistance(nestParamSettings().GuillotineCutMinimumPhysicalDistance, distance, nestMsgGuillotinePhysical);
}

int prmSetGuillotineCutSmallPartDistance(double distance)
{
    return storeDistance(nestParamSettings().GuillotineCutSmallPartDistance, distance, nestMsgGuillotineSmallPart);
}

int prmSetApplyBestNestingDirection(int mode)
{
    nestParameterSettings& s = nestParamSettings();
    switch (mode) {
    case 0:
        // The variant is left as it was, so it means something only while
        // ApplyBestNestingDirection is 1.
        s.ApplyBestNestingDirection = 0;
        return 1;
    case 1:
    case 2:
        s.ApplyBestNestingDirection = 1;
        // Mode 1 gives variant 0 and mode 2 gives variant 1.
        s.BestNestingDirectionVariant = mode - 1;
        return 1;
    default:
        warn(nestMsgBestDirectionFlag, mode);
        return 0;
    }
}

int prmSetAccurateNest(int on)
{
    nestParams().AccuNest = onlyOne(on);
    return 1;
}

int prmSetMultiCornerType(int type)
{
    nestParameters& p = nestParams();
    // The types add up: calls with 1 and then 3 leave both flags on, and no value clears one. An
    // unknown type changes nothing and still answers 1.
    if (type == 1) p.MultiCornerType1 = 1;
    if (type == 2) p.MultiCornerType2 = 1;
    if (type == 3) p.MultiCornerType3 = 1;
    return 1;
}

void prmSetSCRGenerateParams(int on, const char* path)
{
    nestScrSettings& scr = nestParamSettings().scr;
    // Stored before the path is looked at, so a call with 1 and a null path turns the output on,
    // warns, and keeps the earlier path.
    if (on == 0 || on == 1) scr.ifGenerateSCR = on;
    if (!path || !*path) {
        warn(nestMsgScriptPath);
        return;
    }
    std::string folder(path);
    // With an error code these calls report file system failures through their results instead of
    // throwing.
    std::error_code ec;
    // A path the setting cannot hold is refused rather than cut to a different folder.
    if (folder.size() > nestScrPathLimit ||
        (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec))) {
        warn(nestMsgScriptPath);
        return;
    }
    scr.SCRPath = folder;
}

int prmSetCommonEdgeFlag(int flag)
{
    nestParameters& p = nestParams();
    // A common punch blocks the call whatever the flag is, so even a 0 is refused with an error.
    if (p.CommonPunch != 0) {
        nestReportMessage(nestMsgCommonToolFlag, nestSeverity::error, nestOutput::shown,
                          nestCurrentEngine().currentPartName);
        return 0;
    }
    p.CommonEdge = flag;
    return 1;
}

int prmCheckCommonPunchFlag(int flag)
{
    nestParameters& p = nestParams();
    const std::string& part = nestCurrentEngine().currentPartName;
    // Checked before the flag, so while the common edge is on even a 0 is refused.
    if (p.CommonEdge != 0) {
        nestReportMessage(nestMsgCommonToolFlag, nestSeverity::error, nestOutput::shown, part);
        return 0;
    }
    if (flag == 0) {
        p.CommonPunch = 0;
    } else if (flag == 1) {
        // A part list never switches common punching on; only part preparation does.
        nestReportMessage(nestMsgCommonPunchFlag, nestSeverity::error, nestOutput::shown, part);
        // The answer is still 1 after this error, since 0 is kept for the conflict with the common
        // edge. A flag other than 0 or 1 only warns and leaves CommonPunch as it was.
        p.CommonPunch = 0;
    } else {
        nestReportMessage(nestMsgCommonPunchFlag, nestSeverity::warning, nestOutput::shown, part);
    }
    return 1;
}

// This setter can store 1 in CommonPunch. It does not look at CommonEdge, as
// prmCheckCommonPunchFlag does.
void prmSetCommonPunchFlag(int flag) { nestParams().CommonPunch = flag == 1 ? 1 : 0; }

// Works on the record passed in, which may be a copy, and not on the current engine's.
void prmSetSheetOrientation(nestParameters& p, int direction, int corner)
{
    struct orientation {
        int mirror;
        double angle;
    };
    // Indexed by corner code minus one. Direction 1 with corner 3 gives mirror 1 and 270 degrees;
    // direction 2 with corner 1 gives no mirror and 0 degrees.
    static constexpr orientation alongX[4] = {{1, 90.0}, {0, 270.0}, {1, 270.0}, {0, 90.0}};
    static constexpr orientation alongY[4] = {{0, 0.0}, {1, 0.0}, {0, 180.0}, {1, 180.0}};
    // Keeps the index within the four entries. Both fields are left alone together, so mirror and
    // angle always come from the same table entry when this routine sets them.
    if (corner < 1 || corner > 4 || (direction != 1 && direction != 2)) return;
    const orientation& o = direction == 1 ? alongX[corner - 1] : alongY[corner - 1];
    p.SheetMirror = o.mirror;
    p.SheetRotationAngle = o.angle;
}

} // namespace zorafit
