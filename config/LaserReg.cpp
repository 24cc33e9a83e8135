/*
 * Keeps the program's settings in memory and moves them between a CLaserReg object and a settings
 * store. One table, kValues, drives loading, saving, defaults and access by name, so a row's kind
 * must match the type of the member its function returns. Read starts from the defaults, lets
 * ReadRoot choose a single source and overwrites them with what it finds there; Write sends the
 * same rows back out, followed by the part history and the colours. Small records such as ramps
 * travel as byte images with fixed offsets, handled by ImageIO. The file path setters change the
 * object only.
 */
#include "config/LaserReg.h"

#include "config/ConfigData.h"
#include "platform/Numbers.h"
#include "platform/SettingsStore.h"

#include <cstring>
#include <memory>

const char16_t* const CLaserReg::kKey = u"Software\\Korvane Zarerazadudo\\Quillmark";
const char16_t* const CLaserReg::kHistoryKey = u"Software\\Korvane Zarerazadudo\\Quillmark\\Part Explorer History";
// Holds one four-byte binary value per colour. Item colours are named by the item's name with _FG
// or _BG appended, sub-item colours by their bare name.
const char16_t* const CLaserReg::kColorsKey = u"Software\\Korvane Zarerazadudo\\Quillmark\\Colors";

namespace {

// The first three kinds are plain values: text in a CString, integer in an int32_t, decimal in a
// float. The last three are records kept as byte images. A new kind needs a case in SetFromText
// and TextOf, and a new record also one in ImageBytes and TransferImage.
enum class Kind { text, integer, decimal, ramp, slugCut, pvc };

struct ValueRow {
    // Passed to the store exactly as spelled here, tabs and punctuation included, so correcting a
    // spelling would lose the values already saved under it.
    const char16_t* name;
    Kind kind;
    int limit;            // characters for text values, bytes for record images
    const char* defaults; // as the value's text; record images take their own defaults
    // Gives the member's address with its type erased; the users cast it back according to `kind`.
    // The compiler can't check the pairing, so an integer row on a float member would put integer
    // bits into the float.
    void* (*field)(CLaserReg&);
};

// Every value of the main key, in the order they are read and written.
const ValueRow kValues[] = {
    {u"Last Config", Kind::text, 39, "RV20", [](CLaserReg& r) -> void* { return &r.LastConfig; }},
    {u"Config Path", Kind::text, 113, "", [](CLaserReg& r) -> void* { return &r.ConfigPath; }},
    {u"Start X", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.StartX; }},
    {u"Start Y", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.StartY; }},
    {u"Size X", Kind::integer, 39, "639", [](CLaserReg& r) -> void* { return &r.SizeX; }},
    {u"Size Y", Kind::integer, 39, "479", [](CLaserReg& r) -> void* { return &r.SizeY; }},
    {u"Maximized", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.Maximized; }},
    {u"Sheet Column 1", Kind::integer, 39, "261", [](CLaserReg& r) -> void* { return &r.SheetColumn1; }},
    {u"Sheet Column 2", Kind::integer, 39, "60", [](CLaserReg& r) -> void* { return &r.SheetColumn2; }},
    {u"Sheet Column 3", Kind::integer, 39, "60", [](CLaserReg& r) -> void* { return &r.SheetColumn3; }},
    {u"Part File Path", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.PartFilePath; }},
    {u"Sheet File Path", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.SheetFilePath; }},
    {u"Nest File Path", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.NestFilePath; }},
    {u"Library File Path", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.LibraryFilePath; }},
    {u"CNC File Path", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.CncFilePath; }},
    {u"CAD File Path", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.CadFilePath; }},
    {u"Lead In Path", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.LeadInPath; }},
    {u"Last File Type", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.LastFileType; }},
    {u"Last Cad Type", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.LastCadType; }},
    {u"Lead-in Increment", Kind::integer, 39, "4", [](CLaserReg& r) -> void* { return &r.LeadInIncrement; }},
    {u"Lead-in X Location", Kind::integer, 39, "100", [](CLaserReg& r) -> void* { return &r.LeadInXLocation; }},
    {u"Lead-in Y Location", Kind::integer, 39, "100", [](CLaserReg& r) -> void* { return &r.LeadInYLocation; }},
    {u"Setup Line 1", Kind::text, 59, "Part Number -", [](CLaserReg& r) -> void* { return &r.SetupLines[0]; }},
    {u"Setup Line 2", Kind::text, 59, "Change Letter -", [](CLaserReg& r) -> void* { return &r.SetupLines[1]; }},
    {u"Setup Line 3", Kind::text, 59, "Parts per Blank -", [](CLaserReg& r) -> void* { return &r.SetupLines[2]; }},
    {u"Setup Line 4", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.SetupLines[3]; }},
    {u"Setup Line 5", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.SetupLines[4]; }},
    {u"Setup Line 6", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.SetupLines[5]; }},
    {u"Setup Line 7", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.SetupLines[6]; }},
    {u"Setup Line 8", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.SetupLines[7]; }},
    {u"Setup Line 9", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.SetupLines[8]; }},
    {u"Setup Line 10", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.SetupLines[9]; }},
    {u"Print Blank Notes", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PrintBlankNotes; }},
    {u"Extra Comments", Kind::text, 109, "", [](CLaserReg& r) -> void* { return &r.ExtraComments; }},
    {u"Open NC File", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.OpenNcFile; }},
    {u"Custom\tLead In", Kind::text, 109, "", [](CLaserReg& r) -> void* { return &r.CustomLeadIn; }},
    {u"Custom Lead Out", Kind::text, 109, "", [](CLaserReg& r) -> void* { return &r.CustomLeadOut; }},
    {u"CAD Conversion Type", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadConversionType; }},
    {u"CAD Endpoint Tolerance", Kind::decimal, 39, "0.005",
     [](CLaserReg& r) -> void* { return &r.CadEndpointTolerance; }},
    {u"CAD Lead-in Length", Kind::decimal, 39, "0.05", [](CLaserReg& r) -> void* { return &r.CadLeadInLength; }},
    {u"CAD Lead-in Angle", Kind::integer, 39, "90", [](CLaserReg& r) -> void* { return &r.CadLeadInAngle; }},
    {u"CAD Lead-in Feedrate", Kind::integer, 39, "-30", [](CLaserReg& r) -> void* { return &r.CadLeadInFeedrate; }},
    {u"CAD Units", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CadUnits; }},
    {u"CAD Ignore Paper Space", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CadIgnorePaperSpace; }},
    {u"CAD Lead-in Exact Stop", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadLeadInExactStop; }},
    {u"CAD Lead-out Length", Kind::decimal, 39, "0", [](CLaserReg& r) -> void* { return &r.CadLeadOutLength; }},
    {u"CAD Lead-out Angle", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadLeadOutAngle; }},
    {u"CAD Ext. Lead-in Length", Kind::decimal, 39, "0.05",
     [](CLaserReg& r) -> void* { return &r.CadExtLeadInLength; }},
    {u"CAD Ext. Lead-in Angle", Kind::integer, 39, "90", [](CLaserReg& r) -> void* { return &r.CadExtLeadInAngle; }},
    {u"CAD Ext. Lead-in Feedrate", Kind::integer, 39, "-30",
     [](CLaserReg& r) -> void* { return &r.CadExtLeadInFeedrate; }},
    {u"CAD Ext. Lead-in Exact Stop", Kind::integer, 39, "0",
     [](CLaserReg& r) -> void* { return &r.CadExtLeadInExactStop; }},
    {u"CAD Ext. Lead-out Length", Kind::decimal, 39, "0", [](CLaserReg& r) -> void* { return &r.CadExtLeadOutLength; }},
    {u"CAD Ext. Lead-out Angle", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadExtLeadOutAngle; }},
    {u"CAD Use Same Lead", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CadUseSameLead; }},
    {u"CAD Open Paths", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CadOpenPaths; }},
    {u"CAD Minimize Entities", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CadMinimizeEntities; }},
    {u"CAD Run Feature Avoidance", Kind::integer, 39, "1",
     [](CLaserReg& r) -> void* { return &r.CadRunFeatureAvoidance; }},
    {u"CAD Combine Entities", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CadCombineEntities; }},
    {u"CAD Cleanup Entities", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CadCleanupEntities; }},
    {u"CAD Close Cad File", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadCloseCadFile; }},
    {u"CAD Convert Text", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadConvertText; }},
    {u"CAD Change Font", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadChangeFont; }},
    {u"CAD Text Process", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CadTextProcess; }},
    {u"CAD Font", Kind::text, 59, "Simple", [](CLaserReg& r) -> void* { return &r.CadFont; }},
    {u"CAD Int. Custom Lead-in", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadIntCustomLeadIn; }},
    {u"CAD Ext. Custom Lead-in", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadExtCustomLeadIn; }},
    {u"CAD Int. Lead Name", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.CadIntLeadName; }},
    {u"CAD Ext. Lead Name", Kind::text, 59, "", [](CLaserReg& r) -> void* { return &r.CadExtLeadName; }},
    {u"View Inch", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.ViewInch; }},
    {u"View Process Colors", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.ViewProcessColors; }},
    {u"Close Nest Status Dialog", Kind::integer, 39, "1",
     [](CLaserReg& r) -> void* { return &r.CloseNestStatusDialog; }},
    {u"NC Init String #1", Kind::text, 39, "", [](CLaserReg& r) -> void* { return &r.NcInitString1; }},
    {u"NC Init String #2", Kind::text, 39, "", [](CLaserReg& r) -> void* { return &r.NcInitString2; }},
    {u"NC Init String #3", Kind::text, 39, "", [](CLaserReg& r) -> void* { return &r.NcInitString3; }},
    {u"CAD Auto Pair", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadAutoPair; }},
    {u"CAD Common Line", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadCommonLine; }},
    {u"CAD Grain Direction", Kind::integer, 39, "2", [](CLaserReg& r) -> void* { return &r.CadGrainDirection; }},
    {u"CAD Material", Kind::text, 39, "", [](CLaserReg& r) -> void* { return &r.CadMaterial; }},
    {u"CAD Material Process", Kind::text, 39, "", [](CLaserReg& r) -> void* { return &r.CadMaterialProcess; }},
    {u"CAD Allow Mirror Image", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CadAllowMirrorImage; }},
    {u"CAD Rotation Angle", Kind::integer, 39, "4", [](CLaserReg& r) -> void* { return &r.CadRotationAngle; }},
    {u"CAD Arc Tolerance New", Kind::decimal, 39, "0.003", [](CLaserReg& r) -> void* { return &r.CadArcToleranceNew; }},
    {u"CAD Flat Arc Cutoff", Kind::decimal, 39, "0.01", [](CLaserReg& r) -> void* { return &r.CadFlatArcCutoff; }},
    {u"CAD Clean Up Tolerance", Kind::decimal, 39, "0.002",
     [](CLaserReg& r) -> void* { return &r.CadCleanUpTolerance; }},
    {u"PART Blend Mode", Kind::integer, 39, "2", [](CLaserReg& r) -> void* { return &r.PartBlendMode; }},
    {u"PART G123 S-Value", Kind::integer, 39, "50", [](CLaserReg& r) -> void* { return &r.PartG123SValue; }},
    {u"PART G123 A-Value", Kind::integer, 39, "100", [](CLaserReg& r) -> void* { return &r.PartG123AValue; }},
    {u"PART Use Exact Stop Max Ang.", Kind::integer, 39, "1",
     [](CLaserReg& r) -> void* { return &r.PartUseExactStopMaxAng; }},
    {u"PART Exact Stop Max Ang.", Kind::integer, 39, "95",
     [](CLaserReg& r) -> void* { return &r.PartExactStopMaxAng; }},
    {u"PART Use Corner Ramp Max Ang.", Kind::integer, 39, "1",
     [](CLaserReg& r) -> void* { return &r.PartUseCornerRampMaxAng; }},
    {u"PART Corner Ramp Max Ang.", Kind::integer, 39, "95",
     [](CLaserReg& r) -> void* { return &r.PartCornerRampMaxAng; }},
    {u"PART Corner Radius", Kind::decimal, 39, "0.03", [](CLaserReg& r) -> void* { return &r.PartCornerRadius; }},
    {u"PART Corner Radius Angle", Kind::integer, 39, "95",
     [](CLaserReg& r) -> void* { return &r.PartCornerRadiusAngle; }},
    {u"PART Corner Radius Length", Kind::decimal, 39, "0.03",
     [](CLaserReg& r) -> void* { return &r.PartCornerRadiusLength; }},
    {u"PART M38 P-Value", Kind::integer, 39, "300", [](CLaserReg& r) -> void* { return &r.PartM38PValue; }},
    {u"PART Use Dwell after M67", Kind::integer, 39, "0",
     [](CLaserReg& r) -> void* { return &r.PartUseDwellAfterM67; }},
    {u"PART M67 Dwell value", Kind::decimal, 39, "0.05", [](CLaserReg& r) -> void* { return &r.PartM67DwellValue; }},
    {u"Tab Length", Kind::decimal, 39, "0.1", [](CLaserReg& r) -> void* { return &r.TabLength; }},
    {u"Feature Offset", Kind::decimal, 39, "0.1", [](CLaserReg& r) -> void* { return &r.FeatureOffset; }},
    {u"Text Process", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.TextProcess; }},
    {u"Text Height", Kind::decimal, 39, "1.0", [](CLaserReg& r) -> void* { return &r.TextHeight; }},
    {u"Text Angle", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.TextAngle; }},
    {u"Text Font", Kind::text, 39, "Simple", [](CLaserReg& r) -> void* { return &r.TextFont; }},
    {u"Ramped Start", Kind::ramp, 44, "", [](CLaserReg& r) -> void* { return &r.RampedStart; }},
    {u"Ramped End", Kind::ramp, 44, "", [](CLaserReg& r) -> void* { return &r.RampedEnd; }},
    {u"Corner Ramp In", Kind::ramp, 44, "", [](CLaserReg& r) -> void* { return &r.CornerRampIn; }},
    {u"Corner Ramp Out", Kind::ramp, 44, "", [](CLaserReg& r) -> void* { return &r.CornerRampOut; }},
    {u"Minimum Nesting Hole Area (sq in)", Kind::decimal, 39, "1.0",
     [](CLaserReg& r) -> void* { return &r.MinimumNestingHoleAreaSqIn; }},
    {u"Template Name", Kind::text, 109, "", [](CLaserReg& r) -> void* { return &r.TemplateName; }},
    {u"Part Location", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PartLocation; }},
    {u"Part Offset", Kind::decimal, 39, "1.0", [](CLaserReg& r) -> void* { return &r.PartOffset; }},
    {u"Z Up Distance", Kind::decimal, 39, "2.0", [](CLaserReg& r) -> void* { return &r.ZUpDistance; }},
    {u"Minimum Part Spacing", Kind::decimal, 39, "0.125", [](CLaserReg& r) -> void* { return &r.MinimumPartSpacing; }},
    {u"Sequencing Method", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.SequencingMethod; }},
    {u"Fit Max Parts on Last Sheet", Kind::integer, 39, "0",
     [](CLaserReg& r) -> void* { return &r.FitMaxPartsOnLastSheet; }},
    {u"Best Sheet Size", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.BestSheetSize; }},
    {u"Best Size Layout", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.BestSizeLayout; }},
    {u"Unlimited Sheets", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.UnlimitedSheets; }},
    {u"Nest Parts in Parts", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.NestPartsInParts; }},
    {u"Nest Parts in Voids First", Kind::integer, 39, "0",
     [](CLaserReg& r) -> void* { return &r.NestPartsInVoidsFirst; }},
    {u"Nest Groups First", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.NestGroupsFirst; }},
    {u"Common Edge Length", Kind::decimal, 39, "1.0", [](CLaserReg& r) -> void* { return &r.CommonEdgeLength; }},
    {u"Common Edge Flag", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CommonEdgeFlag; }},
    {u"Common Edge Prox", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CommonEdgeProx; }},
    {u"Type of Fit", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.TypeOfFit; }},
    {u"Master Plate Flag", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.MasterPlateFlag; }},
    {u"Multi-Plate Flag", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.MultiPlateFlag; }},
    {u"Expected Utilization", Kind::decimal, 39, "65.0", [](CLaserReg& r) -> void* { return &r.ExpectedUtilization; }},
    {u"Starting Nest Corner", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.StartingNestCorner; }},
    {u"Nesting Direction", Kind::integer, 39, "2", [](CLaserReg& r) -> void* { return &r.NestingDirection; }},
    {u"Lead In Clearance", Kind::decimal, 39, "0", [](CLaserReg& r) -> void* { return &r.LeadInClearance; }},
    {u"Create Remnant", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CreateRemnant; }},
    {u"Sequencing Direction", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.SequencingDirection; }},
    {u"Sequence Start Corner", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.SequenceStartCorner; }},
    {u"Type of Cut Sequence", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.TypeOfCutSequence; }},
    {u"Part Preview Flag", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.PartPreviewFlag; }},
    {u"Sheet Preview Flag", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.SheetPreviewFlag; }},
    {u"Divide Skeleton", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.DivideSkeleton; }},
    {u"DS - Parallel X Axis", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.DsParallelXAxis; }},
    {u"DS - Parallel Y Axis", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.DsParallelYAxis; }},
    {u"DS - Divide Before Nest", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.DsDivideBeforeNest; }},
    {u"DS - Max. X Dimension", Kind::decimal, 39, "30.0", [](CLaserReg& r) -> void* { return &r.DsMaxXDimension; }},
    {u"DS - Max. Y Dimension", Kind::decimal, 39, "30.0", [](CLaserReg& r) -> void* { return &r.DsMaxYDimension; }},
    {u"DS - Sheet Edge", Kind::decimal, 39, "0.06", [](CLaserReg& r) -> void* { return &r.DsSheetEdge; }},
    {u"DS - Sequence", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.DsSequence; }},
    {u"DS - Process", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.DsProcess; }},
    {u"DS - Use Ramp Start", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.DsUseRampStart; }},
    {u"DS - Ramp First", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.DsRampFirst; }},
    {u"DS - Use Ramp End", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.DsUseRampEnd; }},
    {u"DS - Use Opt Gas", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.DsUseOptGas; }},
    {u"DS - Use Opt Standoff", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.DsUseOptStandoff; }},
    {u"DS - Ramp Start", Kind::ramp, 44, "", [](CLaserReg& r) -> void* { return &r.DsRampStart; }},
    {u"DS - Ramp End", Kind::ramp, 44, "", [](CLaserReg& r) -> void* { return &r.DsRampEnd; }},
    {u"Slug Cut up", Kind::slugCut, 68, "", [](CLaserReg& r) -> void* { return &r.SlugCutUp; }},
    {u"PVC Etch", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PvcEtch; }},
    {u"PVC Etch Hole", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PvcEtchHole; }},
    {u"PVC Hole Diameter", Kind::decimal, 39, "0.25", [](CLaserReg& r) -> void* { return &r.PvcHoleDiameter; }},
    {u"PVC Process", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.PvcProcess; }},
    {u"PVC Raise Head", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PvcRaiseHead; }},
    {u"Pierce First", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PierceFirst; }},
    {u"Pierce First1", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PierceFirst1; }},
    {u"Pierce First2", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PierceFirst2; }},
    {u"Pierce First3", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PierceFirst3; }},
    {u"Pierce First4", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.PierceFirst4; }},
    {u"Etch First", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.EtchFirst; }},
    {u"Report Landscape", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.ReportLandscape; }},
    {u"CNC Landscape", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.CncLandscape; }},
    {u"Nest Landscape", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.NestLandscape; }},
    {u"CAD Landscape", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.CadLandscape; }},
    {u"Part Landscape", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.PartLandscape; }},
    {u"Plot Landscape", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.PlotLandscape; }},
    {u"Sheet Edge XMax", Kind::decimal, 39, "0", [](CLaserReg& r) -> void* { return &r.SheetEdgeXMax; }},
    {u"Sheet Edge XMin", Kind::decimal, 39, "0", [](CLaserReg& r) -> void* { return &r.SheetEdgeXMin; }},
    {u"Sheet Edge YMax", Kind::decimal, 39, "0", [](CLaserReg& r) -> void* { return &r.SheetEdgeYMax; }},
    {u"Sheet Edge YMin", Kind::decimal, 39, "0", [](CLaserReg& r) -> void* { return &r.SheetEdgeYMin; }},
    {u"Sheet Grain Direction", Kind::integer, 39, "2", [](CLaserReg& r) -> void* { return &r.SheetGrainDirection; }},
    {u"Sheet Length", Kind::decimal, 39, "96.0", [](CLaserReg& r) -> void* { return &r.SheetLength; }},
    {u"Sheet Width", Kind::decimal, 39, "48.0", [](CLaserReg& r) -> void* { return &r.SheetWidth; }},
    {u"Sheet Rectangular Flag", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.SheetRectangularFlag; }},
    {u"Sheet Quantity", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.SheetQuantity; }},
    {u"NC Program Number", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.NcProgramNumber; }},
    {u"NC Sheet Number", Kind::integer, 39, "100", [](CLaserReg& r) -> void* { return &r.NcSheetNumber; }},
    {u"NC Part Number", Kind::integer, 39, "1000", [](CLaserReg& r) -> void* { return &r.NcPartNumber; }},
    {u"NC Single Part Number", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.NcSinglePartNumber; }},
    {u"End Program Mode", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.EndProgramMode; }},
    {u"Single Index", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.SingleIndex; }},
    {u"Single Number", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.SingleNumber; }},
    {u"Single Unlimited", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.SingleUnlimited; }},
    {u"Single Rotate", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.SingleRotate; }},
    {u"Feedrate", Kind::integer, 39, "-80", [](CLaserReg& r) -> void* { return &r.Feedrate; }},
    {u"Single Spacing", Kind::decimal, 39, "0.25", [](CLaserReg& r) -> void* { return &r.SingleSpacing; }},
    {u"Tab Type", Kind::integer, 39, "0", [](CLaserReg& r) -> void* { return &r.TabType; }},
    {u"Weld Length", Kind::decimal, 39, "0.1", [](CLaserReg& r) -> void* { return &r.WeldLength; }},
    {u"Weld Distance", Kind::decimal, 39, "0.25", [](CLaserReg& r) -> void* { return &r.WeldDistance; }},
    {u"Weld Process", Kind::text, 39, "", [](CLaserReg& r) -> void* { return &r.WeldProcess; }},
    {u"Shape Material", Kind::text, 39, "", [](CLaserReg& r) -> void* { return &r.ShapeMaterial; }},
    {u"Default Process", Kind::integer, 4, "0", [](CLaserReg& r) -> void* { return &r.DefaultProcess; }},
    {u"Print Process Libraries", Kind::integer, 4, "0", [](CLaserReg& r) -> void* { return &r.PrintProcessLibraries; }},
    {u"Single Slug Parms", Kind::slugCut, 68, "", [](CLaserReg& r) -> void* { return &r.SingleSlugParms; }},
    {u"Single PVC Parms", Kind::pvc, 20, "", [](CLaserReg& r) -> void* { return &r.SinglePvcParms; }},
    {u"Single Pierce First", Kind::integer, 4, "0", [](CLaserReg& r) -> void* { return &r.SinglePierceFirst; }},
    {u"Single Raise Head", Kind::integer, 4, "0", [](CLaserReg& r) -> void* { return &r.SingleRaiseHead; }},
    {u"Single Ignore Tabs", Kind::integer, 4, "0", [](CLaserReg& r) -> void* { return &r.SingleIgnoreTabs; }},
    {u"Single Vision System", Kind::integer, 4, "0", [](CLaserReg& r) -> void* { return &r.SingleVisionSystem; }},
    {u"Graphics Type", Kind::integer, 4, "1", [](CLaserReg& r) -> void* { return &r.GraphicsType; }},
    {u"EtchIDStatus", Kind::integer, 4, "0", [](CLaserReg& r) -> void* { return &r.SheetEtchId.Status; }},
    {u"EtchIDName", Kind::integer, 4, "1", [](CLaserReg& r) -> void* { return &r.SheetEtchId.UseName; }},
    {u"EtchIDProcess", Kind::integer, 4, "1", [](CLaserReg& r) -> void* { return &r.SheetEtchId.Process; }},
    {u"EtchIDLocation", Kind::integer, 4, "0", [](CLaserReg& r) -> void* { return &r.SheetEtchId.Location; }},
    {u"EtchIDText", Kind::text, 39, "", [](CLaserReg& r) -> void* { return &r.SheetEtchId.Text; }},
    {u"EtchIDFont", Kind::text, 39, "SimpleFont", [](CLaserReg& r) -> void* { return &r.SheetEtchId.Font; }},
    {u"EtchIDHeight", Kind::decimal, 39, "0.25", [](CLaserReg& r) -> void* { return &r.SheetEtchId.Height; }},
    {u"EtchIDWidth", Kind::decimal, 39, "5.0", [](CLaserReg& r) -> void* { return &r.SheetEtchId.Width; }},
    {u"Part Explorer Show", Kind::integer, 39, "1", [](CLaserReg& r) -> void* { return &r.PartExplorerShow; }},
    {u"Part Explorer Width", Kind::integer, 39, "250", [](CLaserReg& r) -> void* { return &r.PartExplorerWidth; }},
    {u"Part History Max", Kind::integer, 39, "25", [](CLaserReg& r) -> void* { return &r.PartHistoryMax; }},
    {u"Part Explorer Restore Mode", Kind::integer, 39, "2",
     [](CLaserReg& r) -> void* { return &r.PartExplorerRestoreMode; }},
};

// Folders are kept whole whatever their length: a path cut at a fixed buffer would name another place.
bool IsPathValue(const ValueRow& row)
{
    // The third test needs more than 10 characters because the suffix, with its leading blank, is
    // itself 10 long. "CAD File Path" has 13 and its last 10 match, so a 70-character folder is
    // kept although the row's limit is 59. A new folder value named differently must be added
    // here, or Read drops it when it exceeds its limit.
    const CString name(row.name);
    return name == CString(u"Config Path") || name == CString(u"Lead In Path") ||
           (name.GetLength() > 10 && name.Right(10) == CString(u" File Path"));
}

// The sizes follow from the layouts below: the last ramp field starts at byte 40 and takes four
// bytes, giving 44; the last slug field at 64 gives 68; five four-byte PVC fields give 20. Read
// compares stored images with these constants, not with the limit column, which repeats the
// numbers. Raising one makes Read ignore images saved with the old size.
constexpr int kRampImageBytes = 44;
constexpr int kSlugImageBytes = 68;
constexpr int kPvcImageBytes = 20;

// Stores the value lowest byte first, whatever the byte order of the machine: 0x00FF8040 becomes
// 40 80 ff 00. The vector must already hold at least at + 4 bytes, since the index isn't checked.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v = 0;
    // Each byte is widened to uint32_t before the shift. As a uint8_t it would be promoted to int,
    // and moving a byte of 128 or more up by 24 would run into the sign bit.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

// One image layout serves both directions: storing puts the fields at their offsets, loading
// takes them from there.
class ImageIO {
public:
    // Keeps a reference to the buffer, which must outlive the object and already have the full
    // image size, as the methods index into it and never grow it. The flag fixes the direction for
    // every field.
    ImageIO(std::vector<uint8_t>& bytes, bool storing) : b_(bytes), storing_(storing) {}
    // Storing only reads the field, so records of a const settings object are never written.
    void I32(size_t at, int32_t& v)
    {
        uint32_t u = static_cast<uint32_t>(v);
        U32(at, u);
        if (!storing_)
            v = static_cast<int32_t>(u);
    }
    void F32(size_t at, float& v)
    {
        // Copies the bit pattern instead of converting the number, so the value comes back
        // exactly: 1.0 is 0x3F800000 and is stored as 00 00 80 3f. memcpy is used because the
        // language doesn't allow reading a float through an integer pointer.
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(at, u);
        if (!storing_)
            std::memcpy(&v, &u, 4);
    }
    void I16(size_t at, int16_t& v)
    {
        // The cast to uint16_t makes the shift work on an unsigned number. For -2 the bytes are fe
        // ff; loading combines them to 65534, and the cast to int16_t turns that back into -2.
        if (storing_) {
            b_[at] = static_cast<uint8_t>(v);
            b_[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        } else {
            v = static_cast<int16_t>(b_[at] | (b_[at + 1] << 8));
        }
    }

private:
    // Parameter `v` runs both ways: storing reads it, loading replaces it. I32 and F32 therefore
    // pass a local copy and write the member only when loading.
    void U32(size_t at, uint32_t& v)
    {
        if (storing_)
            PutU32(b_, at, v);
        else
            v = GetU32(b_, at);
    }
    std::vector<uint8_t>& b_;
    bool storing_;
};

// Bytes 0 to 3 and the two after the segment count belong to no field: storing leaves them as they
// are, loading skips them. The count is the only 16-bit field here. Moving an offset would make
// saved images load into the wrong members.
void RampImage(ImageIO& io, CRampSEData& r)
{
    io.I16(4, r.NumSegments);
    io.F32(8, r.Length);
    io.F32(12, r.Scale);
    io.I32(16, r.FeedrateUnits);
    io.I32(20, r.Value1);
    io.I32(24, r.Value2);
    io.I32(28, r.Value3);
    io.I32(32, r.Value4);
    io.I32(36, r.Value5);
    io.I32(40, r.AuxCut);
}

// The two ramp fields (bytes 48 and 56) are references in the image and carry nothing: 0 is
// written there and nothing is read from there.
void SlugImage(ImageIO& io, CSlugCutParms& s)
{
    io.I32(4, s.Status);
    io.I32(8, s.ParallelX);
    io.F32(12, s.MinY);
    io.F32(16, s.MaxY);
    io.I32(20, s.ParallelY);
    io.F32(24, s.MinX);
    io.F32(28, s.MaxX);
    io.F32(32, s.PierceDist);
    io.F32(36, s.EndDist);
    io.I32(40, s.Process);
    // Each of the two ramp status fields is followed by four skipped bytes, which is why the
    // offsets jump from 44 to 52 and on to 60. The ramps themselves come from GiveSlugRamps after
    // loading.
    io.I32(44, s.RampStartStatus);
    io.I32(52, s.RampEndStatus);
    io.I32(60, s.OptGas);
    io.I32(64, s.OptStandoff);
}

void PvcImage(ImageIO& io, CPVCEtchData& p)
{
    io.I32(0, p.Status);
    io.I32(4, p.EtchHole);
    io.F32(8, p.HoleDiameter);
    io.I32(12, p.Process);
    io.I32(16, p.RaiseHead);
}

// Zero means the kind isn't a record, and callers use the result as that test: Read to choose
// between binary and text lookup, FindValueRow to refuse records. A new record kind left to the
// default case would be treated as a plain value there.
int ImageBytes(Kind kind)
{
    switch (kind) {
    case Kind::ramp:
        return kRampImageBytes;
    case Kind::slugCut:
        return kSlugImageBytes;
    case Kind::pvc:
        return kPvcImageBytes;
    default:
        return 0;
    }
}

// Puts the record into an image, or takes it out of one.
void TransferImage(Kind kind, void* field, std::vector<uint8_t>& image, bool storing)
{
    // The casts rely on the row's accessor and kind belonging together. When loading, the image
    // must have ImageBytes(kind) bytes, which Read checks beforehand; when storing, ImageOf
    // creates it in that size. Plain kinds pass through without effect.
    ImageIO io(image, storing);
    if (kind == Kind::ramp)
        RampImage(io, *static_cast<CRampSEData*>(field));
    else if (kind == Kind::slugCut)
        SlugImage(io, *static_cast<CSlugCutParms*>(field));
    else if (kind == Kind::pvc)
        PvcImage(io, *static_cast<CPVCEtchData*>(field));
}

std::vector<uint8_t> ImageOf(Kind kind, void* field)
{
    // The bytes no field covers keep this zero, so equal records give equal images.
    std::vector<uint8_t> image(ImageBytes(kind), 0);
    TransferImage(kind, field, image, true);
    return image;
}

// Writes two lowercase digits per byte, high half first, without separators: byte 0x3f gives "3f",
// and a 44-byte ramp image becomes 88 characters. An empty vector gives an empty text.
CString HexText(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return CString(s);
}

std::vector<uint8_t> ColorImage(uint32_t color)
{
    std::vector<uint8_t> b(4, 0);
    PutU32(b, 0, color);
    return b;
}

// Where the values are read from: the user's part of the store, or the system file alone.
class ReadRoot {
public:
    // The source is chosen once for everything: if the user's part holds Start X, all reading is
    // done there, otherwise in the system file. The two are not mixed, so a value missing from the
    // user's part falls back to its default even when the system file has it. Renaming the Start X
    // row would upset this test. The store is held by reference and must outlive this object.
    explicit ReadRoot(const CSettingsStore& store) : store_(store), system_(std::string(), store.SystemFile())
    {
        CString startX;
        fromUser_ = store.SourceOf(CLaserReg::kKey, u"Start X") == CSettingsStore::Source::user;
        if (!fromUser_)
            system_.Load();
    }
    bool FromUser() const { return fromUser_; }
    // Asks SourceOf first, so that a value the store knows from another source than the user's
    // part counts as missing. On false the caller must not rely on `text`.
    bool Get(const CString& key, const CString& name, CString& text) const
    {
        if (fromUser_)
            return store_.SourceOf(key, name) == CSettingsStore::Source::user && store_.GetString(key, name, text);
        return system_.GetString(key, name, text);
    }
    // Same rule as Get, for values stored as bytes. The length isn't checked here, so a caller has
    // to compare it with the size it expects before taking fields out.
    bool GetBinary(const CString& key, const CString& name, std::vector<uint8_t>& bytes) const
    {
        if (fromUser_)
            return store_.SourceOf(key, name) == CSettingsStore::Source::user && store_.GetBinary(key, name, bytes);
        return system_.GetBinary(key, name, bytes);
    }

private:
    const CSettingsStore& store_;
    CSettingsStore system_;
    bool fromUser_ = false;
};

// Text that ScanInteger refuses gives 0 and not the row's default: a damaged Size X would load as
// 0, not as 639. The narrowing cast keeps the low 32 bits of larger numbers, so 4294967301 ends as
// 5.
int32_t ReadIntText(const CString& text)
{
    int64_t v = 0;
    if (!tarnex::ScanInteger(text.ToUtf8(), v))
        return 0;
    return static_cast<int32_t>(v);
}

// Follows ReadIntText in giving 0 for refused text. Scanning is done in double and rounded once to
// float, the type of the decimal members; 0.005 becomes the nearest float, about 0.0049999999.
float ReadFloatText(const CString& text)
{
    double v = 0;
    if (!tarnex::ScanDouble(text.ToUtf8(), v))
        return 0;
    return static_cast<float>(v);
}

void SetFromText(CLaserReg& reg, const ValueRow& row, const CString& text)
{
    void* field = row.field(reg);
    switch (row.kind) {
    case Kind::text:
        *static_cast<CString*>(field) = text;
        break;
    case Kind::integer:
        *static_cast<int32_t*>(field) = ReadIntText(text);
        break;
    case Kind::decimal:
        *static_cast<float*>(field) = ReadFloatText(text);
        break;
    // Records can't be set from text. SetDefaults can still run over the whole table, because
    // their empty default text changes nothing here.
    default:
        break;
    }
}

// The reverse of SetFromText for plain kinds, and a hex dump of the image for records. The
// const_cast is needed because the accessor takes a non-const object; the member is only read, for
// records too, since ImageIO doesn't write to a field while storing.
CString TextOf(const CLaserReg& reg, const ValueRow& row)
{
    void* field = row.field(const_cast<CLaserReg&>(reg));
    switch (row.kind) {
    case Kind::text:
        return *static_cast<const CString*>(field);
    case Kind::integer:
        return CString(tarnex::FormatInt(*static_cast<const int32_t*>(field)));
    case Kind::decimal:
        // Six decimals round away the float's error: the float nearest to 0.005 comes out as
        // 0.005000. Differences beyond the sixth decimal are lost when the value is saved and read
        // again.
        return CString(tarnex::FormatFixed(*static_cast<const float*>(field), 6));
    case Kind::ramp:
    case Kind::slugCut:
    case Kind::pvc:
        return HexText(ImageOf(row.kind, field));
    }
    return {};
}

// Resets the whole record first, so members not set here take their constructor values. With one
// segment just Value1 is set: (1, 50, 0, 0) leaves Value2 and Value3 as constructed. With more,
// all three are set: (3, 20, 50, 80) gives 20, 50 and 80. The count must fit in 16 bits.
void SetRampValues(CRampSEData& r, int segments, int v1, int v2, int v3)
{
    r = CRampSEData();
    r.NumSegments = static_cast<int16_t>(segments);
    r.Value1 = v1;
    if (segments > 1) {
        r.Value2 = v2;
        r.Value3 = v3;
    }
}

// The slug image carries no ramps, so they are supplied here as copies of DsRampStart and
// DsRampEnd, which must be loaded by then. Each record owns its two copies, and a later change to
// the Ds ramps doesn't reach them until the next Read.
void GiveSlugRamps(CLaserReg& reg)
{
    for (CSlugCutParms* s : {&reg.SlugCutUp, &reg.SingleSlugParms}) {
        s->RampStart = std::make_unique<CRampSEData>();
        s->RampStart->Copy(reg.DsRampStart);
        s->RampEnd = std::make_unique<CRampSEData>();
        s->RampEnd->Copy(reg.DsRampEnd);
    }
}

} // namespace

CLaserReg::CLaserReg() { SetDefaults(); }

CLaserReg::~CLaserReg() = default;

// Read calls this first, so nothing from an earlier load survives in the rows, the history or the
// colours. Plain rows take their default text through the same conversion as stored values;
// records get theirs from the statements after the loop.
void CLaserReg::SetDefaults()
{
    for (const ValueRow& row : kValues)
        SetFromText(*this, row, CString(row.defaults));
    // The values rise for RampedStart and CornerRampOut, 20, 50, 80, and fall for RampedEnd and
    // CornerRampIn, 80, 50, 20. The Ds ramps have a single segment and so a single value.
    SetRampValues(RampedStart, 3, 20, 50, 80);
    SetRampValues(RampedEnd, 3, 80, 50, 20);
    SetRampValues(CornerRampIn, 3, 80, 50, 20);
    SetRampValues(CornerRampOut, 3, 20, 50, 80);
    SetRampValues(DsRampStart, 1, 50, 0, 0);
    SetRampValues(DsRampEnd, 1, 50, 0, 0);
    SlugCutUp = CSlugCutParms();
    SingleSlugParms = CSlugCutParms();
    SinglePvcParms = CPVCEtchData();
    // Runs after the table loop and replaces the whole group, so the initial values in
    // SheetEtchIdSettings win over the default texts of the EtchID rows. A default has to be
    // changed there to take effect.
    SheetEtchId = SheetEtchIdSettings();
    PartHistory.clear();
    // Emptied before it is filled again, so that items of an earlier call don't remain beside the
    // new ones.
    ColorItems.RemoveAll();
    SetDefaultColors(ColorItems);
}

// A value that is missing, has the wrong size or is too long is skipped, and its default from
// SetDefaults stands; no failure is reported. The order matters: the rows come first, because the
// slug ramps and the length of the history depend on them.
void CLaserReg::Read(const CSettingsStore& store)
{
    SetDefaults();
    const ReadRoot root(store);
    for (const ValueRow& row : kValues) {
        const int bytes = ImageBytes(row.kind);
        if (bytes) {
            std::vector<uint8_t> image;
            // The size must match exactly, since taking fields from a shorter image would read
            // past its end. A ramp stored with 40 bytes is skipped because 44 are needed.
            if (!root.GetBinary(kKey, row.name, image) || static_cast<int>(image.size()) != bytes)
                continue;
            TransferImage(row.kind, row.field(*this), image, false);
            continue;
        }
        CString text;
        if (!root.Get(kKey, row.name, text))
            continue;
        // The limit counts characters, and a longer value is refused, not cut: five characters in
        // Default Process, whose limit is 4, leave it at 0, while four are accepted. Folder values
        // are exempt through IsPathValue.
        if (text.GetLength() > row.limit && !IsPathValue(row))
            continue;
        SetFromText(*this, row, text);
    }
    GiveSlugRamps(*this);

    PartHistory.clear();
    // PartHistoryMax is itself a row of the table and already loaded here. A maximum of zero or
    // less gives an empty list, and gaps close up: with File1 and File3 present the list holds two
    // entries, which a later Write names File1 and File2.
    for (int i = 1; i <= PartHistoryMax; ++i) {
        CString text;
        if (root.Get(kHistoryKey, CString::Formatted(u"File%i", i), text))
            PartHistory.push_back(text);
    }

    auto readColor = [&](const CString& name, uint32_t& color) {
        std::vector<uint8_t> image;
        if (root.GetBinary(kColorsKey, name, image) && image.size() == 4)
            color = GetU32(image, 0);
    };
    // Walks the items SetDefaultColors set up, so other values under the key are ignored. A colour
    // that isn't found, or isn't four bytes long, keeps its default.
    for (CColorData* item : ColorItems) {
        readColor(item->Name + CString(u"_FG"), item->Foreground);
        readColor(item->Name + CString(u"_BG"), item->Background);
        for (CColorOptions* sub : item->SubItems)
            readColor(sub->Name, sub->Color);
    }
}

// Stores every row, also those still at their default, so a default changed in the table later
// doesn't affect settings that were saved before.
void CLaserReg::Write(CSettingsStore& store) const
{
    for (const ValueRow& row : kValues)
        store.SetString(kKey, row.name, TextOf(*this, row));
    // The index starts at 0 but the names start at 1, matching the loop in Read: PartHistory[0]
    // goes to File1.
    for (size_t i = 0; i < PartHistory.size(); ++i)
        store.SetString(kHistoryKey, CString::Formatted(u"File%i", static_cast<int>(i + 1)), PartHistory[i]);
    for (const CColorData* item : ColorItems) {
        store.SetBinary(kColorsKey, item->Name + CString(u"_FG"), ColorImage(item->Foreground));
        store.SetBinary(kColorsKey, item->Name + CString(u"_BG"), ColorImage(item->Background));
        for (const CColorOptions* sub : item->SubItems)
            store.SetBinary(kColorsKey, sub->Name, ColorImage(sub->Color));
    }
}

namespace {

// Ignores case, so "start x" finds Start X. Records answer null just like unknown names, since
// SetFromText couldn't set them from text. The pointer refers to the static table and stays valid.
const ValueRow* FindValueRow(const CString& name)
{
    for (const ValueRow& row : kValues)
        if (CString(row.name).CompareNoCase(name) == 0)
            return ImageBytes(row.kind) ? nullptr : &row;
    return nullptr;
}

} // namespace

// False for an unknown name or a record, and `text` then keeps what it had. Numbers come in the
// form Write saves, decimals with six places.
bool CLaserReg::GetValueText(const CString& name, CString& text) const
{
    const ValueRow* row = FindValueRow(name);
    if (!row)
        return false;
    text = TextOf(*this, *row);
    return true;
}

// The result speaks of the name alone: it is true even when a number couldn't be scanned and
// became 0. The row's limit belongs to Read and isn't applied here. Only the object changes; the
// store follows with Write.
bool CLaserReg::SetValueText(const CString& name, const CString& text)
{
    const ValueRow* row = FindValueRow(name);
    if (!row)
        return false;
    SetFromText(*this, *row, text);
    return true;
}

// Keeps the table's order and includes the records as hex text, although GetValueText and
// SetValueText refuse their names.
std::vector<CLaserReg::ValueText> CLaserReg::ValueTexts() const
{
    std::vector<ValueText> out;
    for (const ValueRow& row : kValues)
        out.push_back({row.name, TextOf(*this, row)});
    return out;
}

// Reads into an object of its own, so the settings in use stay untouched, and pairs each value
// with the source in which its name is found. The second ReadRoot tests the same store and so
// picks the same source as the one inside Read.
std::vector<CLaserReg::ValueSource> CLaserReg::Sources(const CSettingsStore& store)
{
    CLaserReg reg;
    reg.Read(store);
    const ReadRoot root(store);
    const CString found = root.FromUser() ? CString(u"user file") : CString(u"system file");
    std::vector<ValueSource> out;
    auto add = [&](const CString& key, const CString& name, const CString& text) {
        // Serves only to learn whether the chosen source has the name; the reported value is
        // `text`, taken from the object after reading, defaults included.
        CString raw;
        const bool taken = root.Get(key, name, raw);
        out.push_back({key, name, text, taken ? found : CString(u"default")});
    };
    for (const ValueRow& row : kValues)
        add(kKey, row.name, TextOf(reg, row));
    for (size_t i = 0; i < reg.PartHistory.size(); ++i)
        add(kHistoryKey, CString::Formatted(u"File%i", static_cast<int>(i + 1)), reg.PartHistory[i]);
    for (const CColorData* item : reg.ColorItems) {
        add(kColorsKey, item->Name + CString(u"_FG"), HexText(ColorImage(item->Foreground)));
        add(kColorsKey, item->Name + CString(u"_BG"), HexText(ColorImage(item->Background)));
        for (const CColorOptions* sub : item->SubItems)
            add(kColorsKey, sub->Name, HexText(ColorImage(sub->Color)));
    }
    return out;
}

// Writes one value under a key of the caller's choice and uses no member of the object. The six
// decimals match TextOf, so a value saved singly has the same form as one saved by Write.
void CLaserReg::WriteFloatValue(CSettingsStore& store, const CString& key, const CString& name, double value)
{
    store.SetString(key, name, CString(tarnex::FormatFixed(value, 6)));
}

void CLaserReg::WriteIntValue(CSettingsStore& store, const CString& key, const CString& name, int32_t value)
{
    store.SetString(key, name, CString(tarnex::FormatInt(value)));
}

void CLaserReg::WriteTextValue(CSettingsStore& store, const CString& key, const CString& name, const CString& text)
{
    store.SetString(key, name, text);
}

// Covers the part, nest, CNC and CAD folders, the same four that have a setter below. The sheet,
// library, lead-in and configuration folders keep their values.
void CLaserReg::SetAllFilePaths(const CString& folder)
{
    PartFilePath = NestFilePath = CncFilePath = CadFilePath = folder;
}

// `field` must be one of the four members SetAllFilePaths assigns. With OneFolderForAll set it
// isn't used, and the caller's member gets the folder only because it is among those four;
// LibraryFilePath, for example, would stay unchanged.
void CLaserReg::SetOneFilePath(CString& field, const CString& folder, const CConfigData& config)
{
    if (config.OneFolderForAll)
        SetAllFilePaths(folder);
    else
        field = folder;
}

// With OneFolderForAll set, choosing a CAD folder moves the part, nest and CNC folders as well;
// the three setters below behave alike for their own member.
void CLaserReg::SetCadFilePath(const CString& folder, const CConfigData& config)
{
    SetOneFilePath(CadFilePath, folder, config);
}

void CLaserReg::SetCncFilePath(const CString& folder, const CConfigData& config)
{
    SetOneFilePath(CncFilePath, folder, config);
}

void CLaserReg::SetNestFilePath(const CString& folder, const CConfigData& config)
{
    SetOneFilePath(NestFilePath, folder, config);
}

void CLaserReg::SetPartFilePath(const CString& folder, const CConfigData& config)
{
    SetOneFilePath(PartFilePath, folder, config);
}
