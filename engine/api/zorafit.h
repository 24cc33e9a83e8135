#pragma once

// The nesting engine's call interface: the only header a caller includes. Every entry point
// takes and returns plain values, writes its journal line, tests the engine state, and reports
// every error through the error callback; no error leaves an entry point.
//
// Results: unless an entry point says otherwise,
//    1  done,
//    0  nothing to do or refused,
//   -1  an error was reported through the error callback.
//
// A fatal report (severity 3) through nestDefaultErrorHandler closes the engine, but only once
// the entry point the caller made has returned; with a caller's own error callback the engine
// stays open and usable.

#include "engine/base/nestCallbackTypes.h"

extern "C" {

enum {
    NRESULT_DONE = 1,
    NRESULT_NOTHING = 0,
    NRESULT_ERROR = -1,
};

// Room the caller gives the text of NInqGetBuildInfo and of NInqMessage.
enum {
    NBUILD_TEXT_SIZE = 64,
    NMESSAGE_TEXT_SIZE = 256,
};

// Opens the engine with a work folder of its own under directory (the temporary folder when it
// is null or empty). clean not 0: the work folders this engine made in earlier opens are removed
// first, with the files it made in them. errorCallback goes into the error slot (null: reports are
// dropped); the other callback slots are emptied, also when the call is refused.
// Returns 1: the engine is open (state 2);
//        -1: this call opened nothing: the engine keeps the state it had (message 10 when it was
//            not closed, so an engine opened before is still open) or stays closed (message 11,
//            no work folder could be made).
int NOpenZorafit(const char* directory, int clean, nestErrorCB errorCallback);

// Closes the engine from any state and removes its work folder when nothing is left in it.
// Returns 1, also after a reported error.
int NCloseZorafit(void);

// Copies the engine's build text (at most NBUILD_TEXT_SIZE with the end mark) into text; 1.
int NInqGetBuildInfo(char* text);

// Looks a number up in the replaceable message table; when found copies its text (at most
// NMESSAGE_TEXT_SIZE with the end mark) and its type, else leaves both untouched. Any state; 1.
int NInqMessage(int number, int* type, char* text);

// Replaces the text and type of one message-table row; refused (the old text stays) when the row
// does not exist, the text is longer than 256 characters or takes other arguments, in kind or
// number, than the row. State 2 only. 1 whether or not the row was replaced; -1 in a wrong state.
int NSetMessageText(int number, int type, const char* text);

// The callback block: NStartSettingCallBacks (state 3), the setters, NEndSettingCallBacks (back
// to state 2). A setter stores what it is given, null included, which empties the slot.
int NStartSettingCallBacks(void);
int NSetErrorHandlerCB(nestErrorCB callback);                   // 1, also after an error
int NSetProgressFunctionCB(nestProgressCB callback);            // 1, also after an error
int NSetNewPartGeomHandleCB(nestGeometryCB callback);           // 1, also after an error
int NSetClusterLeadGeomHandleCB(nestGeometryCB callback);       // 1, also after an error
int NSetNewSheetGeomHandleCB(nestGeometryCB callback);          // 1, also after an error
int NSetNestedSheetResultCB(nestNestedSheetCB callback);        // 1, also after an error
int NSetNestedOrderResultCB(nestNestedOrderCB callback);        // 1, also after an error
int NSetRuntimePartAdditionCB(nestRuntimeAdditionCB callback);  // 1; 0 after an error
int NSetRuntimeSheetAdditionCB(nestRuntimeAdditionCB callback); // 1; 0 after an error
int NEndSettingCallBacks(void);

// ---- Error output and the host's setup.

// The engine's own error callback: writes reports of output mode 2 and 3 to the error file
// ("( WARNING ) " or "( FATAL ERROR ) " and the text); answers 1 to a warning; after a fatal
// report it shows the text, asks for the engine and the error file to be closed when the call
// in progress has returned, and answers 0.
int nestDefaultErrorHandler(int messageNumber, int severity, int outputMode, const char* text);

// Opens the error file for writing, emptying an earlier one. A name without '/' or '\' is placed
// in the result folder given to nestSetDirectories, else in the open engine's work folder.
// 1 when the file is open, 0 otherwise.
int nestErrorLogOpen(const char* name);
void nestErrorLogClose(void);

// mode 0: handler becomes the engine's error hook; 1: nestDefaultErrorHandler does; others: no change.
void nestSetErrorHandler(nestErrorCB handler, int mode);

// Stores the data, result and temporary folders; a null one becomes "." and is reported through
// the error hook as a warning (5002, 5004, 5003).
void nestSetDirectories(const char* dataFolder, const char* resultFolder, const char* tempFolder);

// ---- Offset service: one contour at a time is entered with the drawing entity calls between
// NOffsetProfileStart and NOffsetProfileEnd, offset and read back; state 7 from NOffsetStart to
// NOffsetEnd, which gives back the state it was entered from. Every call but the start and the
// end returns -1 with message 19 outside state 7. Indices are 1-based; getters write nothing
// when they return 0.

// 1, or -1: message 19 when the engine is closed, 18 when no error callback is registered.
int NOffsetStart(void);
// ifClosedProfile 1 takes offsetDirection 3 (left of travel) or 4 (right), 0 takes 1 or 2;
// offsetDistance up to 1e-4 is 0; cornerType 1 round, 2 mitre, 3 chamfer; ifRemoveLoops 0 or 1.
// 1, or 0 when a value is refused.
int NOffsetProfileStart(int ifClosedProfile, double offsetDistance, int offsetDirection, int cornerType,
                        int ifRemoveLoops);
// 1, or 0 when the contour cannot be closed.
int NOffsetProfileEnd(void);
// 1, also when the offset gives no profile; 0 without an entered contour.
int NOffsetSingleProfile(void);
int NOffsetGetProfileCount(int* count);
int NOffsetGetProfileInfo(int profile, int* entityCount, int* flag, int* one);
int NOffsetGetEntityType(int profile, int entity, int* type); // 4 line, 5 circle, 6 arc
int NOffsetGetEntityLine(int profile, int entity, double* x1, double* y1, double* x2, double* y2);
// Start point and sweep in radians, positive counter-clockwise.
int NOffsetGetEntityArc(int profile, int entity, double* cx, double* cy, double* sx, double* sy, double* sweep);
int NOffsetGetEntityCircle(int profile, int entity, double* cx, double* cy, double* r);
// Of the entered contour, between NOffsetProfileEnd and NOffsetSingleProfile; 0 without one.
int NOffsetInqProfileProperties(double* area, double* perimeter, double* cx, double* cy);
int NOffsetEnd(void);

} // extern "C"

// ---- Drawing geometry calls: inside the new-part-geometry and new-sheet-geometry callbacks the
// caller hands an outline over as closed profiles or loose primitives, then punch profiles and
// lead entities. Coordinates in inches; arc sweeps in radians, positive counter-clockwise.
// Engine state 6 (order) or 9 (part utility), else message 17 and the failure value; the entity
// calls also take state 7 (offset service). A call at the wrong block level reports warning 17
// and returns 0 (the start calls: -1 where stated), the entity calls the drawing errors 1101 to
// 1103. A refused entity or profile returns 0 and the transfer can go on.
extern "C" {

int NDwgGeomStart(void);           // 1; -1 in a wrong state
int NDwgGeomEnd(void);             // 1
int NDwgProfsStart(int classify);  // 1: kinds decided at the end when classify is 1
int NDwgClosedProfStart(int kind); // 1; -1 in a wrong state
int NDwgClosedProfEnd(void);
int NDwgProfsEnd(void); // 1 when the drawing holds a profile
int NDwgPunchProfsStart(void);
int NDwgClosedPunchProfStart(void);
int NDwgClosedPunchProfEnd(void);
int NDwgPunchProfsEnd(void);
int NDwgPrimsStart(void);            // -1 at a wrong block level
int NDwgSetIfIntersecting(int mode); // 1 always
int NDwgPrimsEnd(void);              // 1 when the primitives gave a profile
int NDwgLeadinsStart(int kind, double angle);
int NDwgLeadinsEnd(void);
int NDwgAddLine(double x1, double y1, double x2, double y2);
int NDwgAddArc(double cx, double cy, double sx, double sy, double sweep);
int NDwgAddCircle(double cx, double cy, double r);
int NDwgAddDwellPoint(double x, double y, double value);
int NDwgAddTwistPoint(double x, double y, double value);
int NDwgSetCPGParams(double first, double second);
int NDwgChangeCutterDia(double diameter);

// Cluster lead entities, inside the cluster lead-geometry callback (state 6 or 9, else message 17
// and -1; the end call 0): NDwgClusterGeomStart empties the lead drawing the engine set up (1104
// and 0 without one); each lead is NDwgClusterLeadinsStart (kind 3, or 4 with its angle; no block
// level test), its entities, NDwgClusterLeadinsEnd (1 when stored); NDwgClusterGeomEnd returns 1.
int NDwgClusterGeomStart(void);
int NDwgClusterLeadinsStart(int kind, double angle);
int NDwgClusterLeadinsEnd(void);
int NDwgClusterGeomEnd(void);

// Four entries of a profile path that is not offered: each returns 0 at once.
int dwgUnsupportedReadStart(void);
int dwgUnsupportedReadWithArg(int kind);
int dwgUnsupportedRead(void);
int dwgUnsupportedReadEnd(void);

} // extern "C"

// ---- Geometry read-back: a part's drawing as the engine builds it (cache, rectangle or the
// new-part-geometry callback), walked profile by profile and entity by entity. Indices are
// zero-based; profiles come back counter-clockwise, arc sweeps in degrees. The getters read the
// drawing of the last successful NDwgStartGetGeomProfile and return 0 without writing anything
// for an index out of range.
extern "C" {

int NDwgStartGetGeom(void); // saves the engine state and enters state 6; 1
// 1 with the profile count and the drawing's extents; 0 when the drawing cannot be had or holds
// no profile (count 0); -1 outside state 6. The same name again reuses the drawing fetched.
int NDwgStartGetGeomProfile(const char* name, int flag, int* profileCount, double* xMin, double* yMin, double* xMax,
                            double* yMax);
int NDwgGetGeomProfileEntities(int i, int* kind, int* entityCount); // kind 2 for a punch profile
int NDwgGetGeomProfileEntityType(int i, int j, int* type);          // 4 line, 5 circle, 6 arc
int NDwgGetGeomProfileEntityLine(int i, int j, double* x1, double* y1, double* x2, double* y2);
int NDwgGetGeomProfileEntityArc(int i, int j, double* cx, double* cy, double* sx, double* sy, double* sweep);
int NDwgGetGeomProfileEntityCircle(int i, int j, double* cx, double* cy, double* r);
int NDwgGetLeadProfileAngle(int i, double* angle); // 0 for a profile not given as angle leads
int NDwgEndGetGeomProfile(void);
int NDwgEndGetGeom(void); // puts the saved state back and releases the drawing; 1
// One free line in the journal when it is on; 1.
int NDebugString(const char* text, int value, double number);
// ---- The parameter block and the nesting parameters.
// NStartSetParams (state 4) and NEndSetParam (back to state 2) bracket the setters, which need
// state 4 (else message 1002 and -1). A refused value is reported as a warning and the parameter
// keeps its value; the setter still answers 1 unless it says otherwise. The inquiries need an open
// order (state 6, else message 16 and -1) and answer 1.
int NStartSetParams(void);
int NEndSetParam(void);
int NSetResolution(double resolution);       // above 0.001, else warning 1004
int NSetClearance(double clearance);         // above 0.001, else 0
int NSetCutterDiameter(double diameter);     // above 0.001, else 0; also the largest while that is 0
int NSetConnectingDistance(double distance); // at least 0.01
int NSetProxAngle(double angle);
int NSetPartSeqMethod(int method); // 1 or 2, else warning 1009
void NSetPartDistType(int type);   // 0 or 1, else warning 1021
int NSetEnableTurboMode(int on);   // 1 switches it on for the open engine
int NSetIfAllowUserPart(int allow);
int NSetFewRowsAbove(unsigned short rows, double fraction); // 0 after a state error
int NSetPreRotation(unsigned short mode);                   // 0 after a state error
int NSetPartProfileType(int type);                          // any state; always 1
int NInqResolution(double* resolution);
int NInqClearance(double* clearance);
int NInqCutterDiameter(double* diameter);
int NInqConnectingDistance(double* distance);
int NInqPartSeqMethod(int* method);
int NInqIfOnlyPreprocessing(int* flag); // leaves the caller's value

// Fit and grid options.
int NSetAccuNest(int on);
int NSetExactDistance(int mode);                   // 0, 1 or 2, else warning 1014
int NSetFitPartInPart(int mode, int prefHoleFill); // mode 0, 1 or 2, else warning 1011
int NSetGridGenMethod(int on);
int NSetSinglePartGridParams(int on);
int NSetCircleGridType(int type);
int NSetIfPrefIsleFill(int on);
int NSetApplyBestNestingDirection(int mode); // 0, 1 or 2; 0 after warning 1029
int NSetDisablePartOrientationPreCheck(int on);
int NSetFitMaxOnLast(int on); // 0 or 1, else warning 1010
int NInqIfAccuNest(int* on);
int NInqFitPartInPart(int* mode);
void NInqIfLeatherNest(int* on); // always 0; writes no journal line

// Common edge, guillotine, fillers, flat ends, cutter path and the stop request.
int NSetComnEdgeProximity(double distance);
int NSetComnFlameRemoveLeadins(int on);
int NSetMinComnEdgeLength(double length);                      // from -0.0001, else warning 1015
int NSetGuillotineCut(int on);                                 // 0 or 1; 0 after warning 1022
int NSetGuillotineCutDistanceRatio(double ratio);              // 0 after warning 1025
int NSetGuillotineCutMinimumPhysicalDistance(double distance); // 0 after warning 1023
int NSetGuillotineCutSmallPartDistance(double distance);       // 0 after warning 1024
int NSetFillerWithMainQty(int on);
int NSetNestFillersUptoNestedHeight(int on);
int NSetNestFillersUptoNestedHeightOnlyForLastSheet(int on);
int NSetNestPartsAlongSheetWidth(int on);
int NSetFlatEndParams(int method, double fraction); // warnings 1007 and 1008
int NSetParamsEnableCutterPathGeneration(int on);
int NSetParamsSetBladeWidth(double width);
int NSetLargestCutterDiameter(double diameter);
int NSetDXFOutputParams(int on, const char* path); // the path is only journalled
int NSetStopNesting(int on);                       // only from the progress callback at code 19
int NSetNoOfQualityTypes(int count);               // journals only; always 0
int NInqComnEdgeProximity(double* distance);
int NInqMinComnEdgeLength(double* length);
int NInqGuillotineCutDistanceRatio(double* ratio);
int NInqGuillotineCutMinimumPhysicalDistance(double* distance);
int NInqGuillotineCutSmallPartDistance(double* distance);
int NInqFlatEnd(int* method, double* fraction);

// Cluster parameters; the five pair parameters work in every state and have no result.
int NSetClusterCutoffUtil(double utilisation); // negative values are ignored
int NSetFitClusterFirst(int on);               // 0 or 1, else warning 1010
void NSetOverlapPairJumpStep(int steps);
void NSetOverlapPairCutOffPercentValue(int percent);
void NSetHVPairCutOffPercentValue(int percent);
void NSetOverlap_HV_Util_Diff_CutOffPercent(int percent);
void NSetPart_Material_Util_CutOff(int percent);
void NInqOverlapPairJumpStep(int* steps);
void NInqOverlapPairCutOffPercentValue(int* percent);
void NInqHVPairCutOffPercentValue(int* percent);
void NInqOverlap_HV_Util_Diff_CutOffPercent(int* percent);
void NInqPart_Material_Util_CutOff(int* percent);

// Master plate: flag 0 or 1, type 1 or 2, utilisation strictly between 0.0001 and 99.9999
// (warnings 1016, 1017, 1018); an unknown type leaves the master plate off.
int NSetMasterPlateParams(int flag, int type, double utilisation);
int NSetMasterPlateHonorPriority(int flag); // 0 or 1, else warning 1016 and 0
int NSetMasterPlateNoDefaultNest(int flag);
int NSetMasterPlateOptimumUtil(int flag);

// ---- The part list.
// NStartNewPartList (state 5, a new empty list) and NEndNewPartList (back to state 2) bracket the
// parts, groups and clusters. Names are compared without regard to letter case and hold at most
// 249 characters, 243 for a part with a mirrored twin ("Mirror" and the name); a longer name is
// refused with message 4.
int NStartNewPartList(void);
// The rotation angles (degrees) of the next part stored; count 0 clears them. State 5.
int NDefineAngleList(int count, double* angles);
// Adds a part and, for mirror 1 or 2, its twin "Mirror<name>" right after it (mirror 2 halves even
// quantities between the two; odd ones stay whole and give no twin). grain is a character code
// ('N', 'X', 'Y'); commonTool 0, 1 (common edge), 2, 21 or 31 (common punch).
// State 5, or 6 inside the run-time part-addition callback.
// 1 stored; 0 refused (reported), also when the twin found no room in the list; -1 wrong state.
int NAddPartInfo(const char* partName, int minQty, int maxQty, int isRectangle, double length, double width,
                 double stepAngle, int grain, int priority, int fitType, int commonTool, int mirror);
// A part's own cutter diameter for the drawing input; any state. 1; 0 when the list is full.
int NAddPartCutterDia(const char* partName, double diameter);
int NEndNewPartList(void);
// The capacity of part lists made afterwards, never below 1000; state 4.
int NSetTotalPartListSize(int size);
// Changes of a listed part once the block is closed (refused in states 1 to 5 with message 626).
// 1 changed; 0 when the part is not listed (message 624) or the value is refused.
int NChgPartMaxQty(const char* partName, int quantity);
int NChgPartMinQty(const char* partName, int quantity);
int NChgPartPriority(const char* partName, int priority);
int NChgPartTypeOfFit(const char* partName, int fitType);

// ---- The order and its sheets.
// Starts the order (state 6) with an empty sheet list; needs the error, progress, part and sheet
// geometry, nested-sheet and nested-order callbacks (else message 18). Refused in states 1 and 3
// to 6 (message 502).
int NStartNestOrder(void);
// Adds a sheet type in state 6 (else message 720): rectangular 1 with length and width, 0 with an
// outline asked for through the sheet geometry callback; localArea 1 nests only inside the given
// bounds; corner 1 lower left to 4 upper left; direction and grain as character codes; one collar
// width. Names are compared with case. 1 added; 0 refused (reported); -1 wrong state.
int NAddSheetInfo(const char* sheetName, int copies, int torches, int rectangular, double length, double width,
                  int localArea, double minX, double minY, double maxX, double maxY, int corner, int direction,
                  int grain, int collarKind, double collar, int spare1, int spare2);
// The same with four collar widths (left, top, right, bottom); collarKind must be 0, else 0 and
// nothing is added.
int NAddSheetInfo2(const char* sheetName, int copies, int torches, int rectangular, double length, double width,
                   int localArea, double minX, double minY, double maxX, double maxY, int corner, int direction,
                   int grain, int collarKind, const double* collars, int spare1, int spare2);

// ---- The order run and its results.
// Nests the order (state 6, else message 503 and -1): 1 when the run ended normally, 0 when the
// part or sheet list is missing or nothing could be run, -1 after an error or a stop (a stopped
// order keeps no sheet list).
int NNestOrder(void);
// State 6 (else message 16 and -1). Read inside the nested-sheet callback: the sheet, its
// parameters, the part types of the layout (from 1) and their instances (from 1).
int NInqNestedSheet(char* name, int* sheetNumber, int* rectangular, double* length, double* width, double* collar,
                    double* area, int* partTypes, double* partArea, double* cutArea, double* nestedLength,
                    double* nestedWidth);
int NInqNestedSheet2(char* name, int* sheetNumber, int* rectangular, double* length, double* width, double* collar,
                     double* area, int* partTypes, double* partArea, double* cutArea, double* nestedLength,
                     double* nestedWidth, int* spare); // fills nothing; 0
int NInqNestedSheetCornerDirn(int* corner, int* direction);
int NInqNestedParameters(double* resolution, double* cutterDiameter, double* clearance, double* partOffset,
                         double* sheetOffset);
int NInqNestedPartType(int index, char* name, int* instances);
// XLL, YLL: the instance's box corner; XMATRIX, YMATRIX: where the origin of the part's drawing,
// turned by the angle (degrees), lies on the sheet.
int NInqNestedInstance(int partTypeIndex, int instanceIndex, double* xll, double* yll, double* xMatrix, double* yMatrix,
                       double* boxLength, double* boxWidth, double* angle, int* mirror, int* identifier);
int NInqIdentifierInstance(int identifier, char* name, int* torches, double* pitch, double* xll, double* yll,
                           double* xMatrix, double* yMatrix, double* boxLength, double* boxWidth, double* angle,
                           int* mirror);
int NInqNestedPartShape(const char* partName, int* rectangular, double* length, double* width);
int NInqLayGetNextTorch(int* torches, double* pitch, double* regionStart, double* regionEnd, int* partTypes);
// The run totals: each part nested in the run, one per call until 0; each sheet with its layouts.
int NInqPartNested(char* name, int* nested);
int NInqSheetTotalNested(char* name, int* layouts);
int NInqInputPartIndex(const char* partName, int* index);
// Common edges: with the switch off a count of 0 and 1; guillotine cuts of the layout from 1.
int NInqCommonEdgeCount(int* count);
int NInqCommonEdge(int index, int* partId, double* x1, double* y1, double* x2, double* y2, int* commonPartId,
                   double* cx1, double* cy1, double* cx2, double* cy2);
int NInqGetGuillotineCut(int* on);
int NInqGuillotineCutCount(int* count);
int NInqGuillotineCutInfo(int index, double* x1, double* y1, double* x2, double* y2);

// ---- Part groups, inside the part-list block, of parts already listed.
// NStartGroup (states 2, 5, 7 and above 8; 0 without a part list), a member per part with its
// copies in one copy of the group (mode -2: also nested on its own), NEndGroup stores the group
// once. A member past the largest group size (message 30) or a part not listed (message 624)
// drops the group: the member call answers 0.
int NStartGroup(const char* groupName, int type, int minCopies, int priority, int maxCopies);
int NAddGroupMember(const char* partName, int quantity, int mode);
int NEndGroup(void);              // 1 stored; 0 when no group is open (message 40) or no room
int NSetGrpMaxElmtSize(int size); // only raises the largest group size; state 4

// ---- Clusters, inside the part-list block, of parts already listed.
// clusterType 4 user-defined, 5 matrix, 1, 2, 3, 7, 10, 11, 12 automatic. A name already listed is
// refused (message 614, 0). The setting calls act on the open cluster, and after NEndCluster on
// the cluster just stored until the next NStartCluster.
int NStartCluster(const char* clusterName, int clusterType, int keepElementParts, int commonPunch, int commonEdge);
// One copy of an element part at x, y, angle; 1 added, 0 refused (reported; a part not listed
// drops the cluster).
int NAddClusterElement(const char* partName, int elementKind, double x, double y, double angle);
int NSetIfMirrorElement(const char* partName, int mirrorFlag); // the element's last copy
int NAddClusterInfo(const char* clusterName, double stepAngle, int grain, int priority, int fitType, int commonEdge);
int NAddPairInfo(const char* clusterName, double stepAngle, int grain, int priority, int fitType);
int NAddMatrixInfo(const char* clusterName, double stepAngle, int priority, int fitType, int commonEdge,
                   int commonPunch, const char* elementPart, int length, int width);
int NDefineClusterAngleList(int count, double* angles);
int NSetClusterType(const char* name, int type); // journals only
int NSetClusterPreferCommonEdge(int on);
int NSetClusterUnifiedGeometry(int on);
// Works out the quantities from the elements and stores the cluster. 1 stored; 0 refused
// (reported), also for a user cluster given no NAddClusterInfo or NAddPairInfo.
int NEndCluster(void);

// ---- Options of a named sheet (state 6) or a named part (state 5).
// Multiple corners: type 1, 2 or 3 for every sheet of the name (0 for other types).
int NSetSheetApplyMultipleCorners(const char* sheetName, int type);
int NSetPreferLocalAreaToCollarWidth(const char* sheetName, int flag);
// A part not listed is reported (message 624) and the call still answers 1.
int NSetPartApplyMultipleCorners(const char* partName, int type);
int NSetPartAvoidNestingInHoles(const char* partName, int flag); // 1 keeps its holes empty
// These three report a wrong state (message 626) and answer 1.
int NSetPartFreeRotation(const char* partName);
int NSetOffDistLeadins(const char* partName, double distance); // from -1e-6
int NSetSinglePartGrid(const char* partName, int value);       // exact name; 0 when not listed
// One torch only: message 722 in state 6 (0), message 720 elsewhere (-1); the others journal
// and answer 0.
int NChgSheetSetMultiTorch(const char* sheetName, int a, int b, double c, double d, double f, int g, int h, int i);
int NChgSheetSetMultiTorchMirror(const char* sheetName, int a, int b, int c);
int NSetMTConstTorchDist(const char* sheetName, int value);
int NSetMTRailDirection(const char* sheetName, char direction);
int NSetMTTorchConstraints(const char* sheetName, int value);

// ---- Part utility: one or two parts named by the caller, drawn by its new-part-geometry
// callback at the positions it likes, measured and classified outside any nesting run; state 9
// from NPartUtilityStart to NPartUtilityEnd, which gives back the state the start was called in.
// Every inquiry fetches its drawings anew; a drawing that cannot be had is reported (609, from the
// fetch and once more from the inquiry) and the inquiry answers 0.

// 1, or -1: message 26 outside state 2, 18 when no error callback is registered.
int NPartUtilityStart(void);
void NPartUtilityEnd(void);
// The two parts of the inquiries (up to 1023 characters each). 1; -1 (message 26) outside state 9.
int NPartSetPartNames(const char* firstName, const char* secondName);
// kind 1 the gap along x, 2 along y, 3 the shortest distance; of overlapping parts the shift that
// separates them (1, 2) or the overlap depth (3); 0 for parts that only touch. The result of the
// measure: non-zero when measured, 0 when a gap was asked for along an axis on which the parts do
// not face each other or a drawing is missing; -1 (message 28) outside state 9.
int NPartInqDistance(int kind, double* distance);
// The same measure and the two points it recorded, (x1, y1) on the first part; 1, 0 when the
// measure failed (the points untouched), -1 (message 28) outside state 9.
int NPartInqClosestPoints(int kind, double* distance, double* x1, double* y1, double* x2, double* y2);
// 1 the first part lies in a hole of the second, 2 the second in a hole of the first, 3 the
// outlines meet or one lies inside the other's boundary, 4 apart. 1; 0 when a drawing is missing;
// -1 (message 27) outside state 9.
int NPartInqRelation(int* code);
// As NPartInqRelation with the meeting case split: 5 overlapping, 6 touching only.
int NPartInqOverlap(int* code);
// Of one part by its own name: the area of its largest profile, its net area (boundaries less
// holes) and the length of its first profile. 1; 0 when it cannot be measured (609 or 39);
// -1 (message 39) outside state 9.
int NPartInqProperties(const char* name, double* largestArea, double* netArea, double* length);
// Script drawings of the run (state 4): ifGenerateSCR 0 or 1 (other values leave the switch), a
// folder that exists or can be made (else message 1032 and the old folder stays). 1; -1 (message
// 1002) outside state 4.
int NSetSCRGenerateParams(int ifGenerateSCR, const char* path);

// ---- Parallelogram grid: the densest lattice of one part named by the caller and drawn by its
// new-part-geometry callback, the part paired with its half-turned copy and the pair repeated
// along two pitch vectors, every part the separation from every other. State 14 from
// NPrlgmInitGridGeneration, accepted in any state, to NPrlgmEndGridGeneration, which sets 6.

// 1, or -1 (message 18) when the error, progress or geometry callback is missing.
int NPrlgmInitGridGeneration(void);
// At the engine's resolution (1 when it is 0 or less): the first part's angle (0) and move, the
// second's angle (180, turned about the drawing origin) and move, the horizontal and the vertical
// pitch vector and the utilisation in percent. 1; -1 when the part's drawing cannot be had or no
// lattice can be searched (reported, the outputs untouched), and (message 1002) outside state 14.
int NPrlgmPerformGridGeneration(const char* partName, double separation, double* firstAngle, double* firstX,
                                double* firstY, double* secondAngle, double* secondX, double* secondY,
                                double* horizontalX, double* horizontalY, double* verticalX, double* verticalY,
                                double* utilisation);
void NPrlgmEndGridGeneration(void);

} // extern "C"

// ---- Cut sequencing: the parts nested on one sheet put into a cutting order, in a block with
// its own state beside the engine's (1 idle, 12 open, 13 parameters, 14 layout input, 15 layout
// ended). NStartAutoSeq needs the engine open (state 2, which becomes 6 until NCloseAutoSeq) or
// in its order (6), the error, progress and part and sheet geometry callbacks, and an idle block.
// Every call answers 1, or -1 after a state error reported with its message (7001 to 7008, or
// 10, 13 and 18 at the start and the callback); a refused call changes nothing.
extern "C" {

int NStartAutoSeq(void);
// The callback gets the number of parts in the order once per computed run; the order can be
// read only while it runs. Block state 12.
int NSetSequenceResultCB(nestSequenceResultCB callback);
// The parameter block (12 to 13 and back): its start sets the defaults (neighbour distance 10,
// corner 1, along X, style 1, one torch group, normal generation, no thermal distance); the
// torch-copies, lead-entity and most-torches-first switches keep their last values.
int NStartSetSeqParams(void);
int NSetMaxNeighborDistance(double distance);
int NSetThermalDistance(double distance);
int NSetSequenceCorner(int corner);       // 1 lower left, 2 lower right, 3 upper right, 4 upper left
int NSetQuickSeqGen(int quick);           // 1 quick, anything else normal
int NSetSeqByLeadEnts(int byLeads);       // 1: the next part is chosen by its lead entities
int NSetSequenceDirection(int direction); // 1 along X, 2 along Y
int NSetSequenceStyle(int style);
// count torch groups; copiesAsParts not 0: every torch's copy is a part of its own (one group).
int NSetMultiTorchInfo(int count, int copiesAsParts);
int NSetCutWithMaxNoOfTorchesFirst(int maxFirst);
int NEndSetSeqParams(void);
// The layout input (12 to 14): one sheet, then every placed instance, each optionally followed by
// its mirror option (1, 2 or 3 mirrored). Names up to 511 characters; a second sheet, a longer
// name or a mirror option before any instance is refused with 7005.
int NStartLayoutInput(void);
int NAddNestedSheet(const char* name, int shape, double length, double width); // shape 0: outline fetched
int NAddPartToSequece(const char* name, int id, int torchCount, double torchDistance, double x, double y, double angle);
int NSetMirrorOptionForNestedPart(int option);
int NEndLayoutInput(void);
// Computes the order of the layout input ended last (state 15): 1 with the order reported through
// the sequence-result callback, 0 when none was made (a drawing could not be fetched, warning 7010,
// or the progress callback answered 0). A layout input is computed once; again, or without a
// sheet: 7007.
int NAutoSeqParts(void);
// From inside the sequence-result callback: the next part's id, 1; at the end 0, and the next
// call starts at the first part again. Outside a run 0, and id is left as it was.
int NInqSequencedPart(int* id);
// The last part's id (0 in an empty order), 1; outside a run 0, and id is left as it was.
int NInqLastSequencedPart(int* id);
// Any state: the block becomes idle and the engine gets back the state NStartAutoSeq found.
int NCloseAutoSeq(void);

// ---- Live run control: called from inside the progress callback while NNestOrder runs.
// The step inquiries answer only at their progress codes: NInqPartBeingNested at 20 and 17,
// NInqOrientationBeingTried at 20, NInqNestedPartOrientation at 13 and 14 (the orientation index
// is the one NCommitNestedOrientation type 1 takes), NInqNextPartType at 19 and NInqPartNotNested
// at 16; at another code they report 35 and return -1, outside a run 16 and -1.
int NInqPartBeingNested(char* name);
int NInqOrientationBeingTried(char* name, double* angle);
int NInqNestedPartOrientation(char* name, int* orientation, double* angle, double* xll, double* yll, double* xMatrix,
                              double* yMatrix, double* boxLength, double* boxWidth, int* mirror);
int NInqNextPartType(char* name);
int NInqPartNotNested(char* name);
// The sheet copy being nested (read at code 3): the values of NInqNestedSheet, the given box's
// extents for a rectangular sheet. Without a sheet: an empty name, -1, -1 and zeros.
int NInqCurrentSheet(char* name, int* sheetNumber, int* rectangular, double* length, double* width, double* collar,
                     double* sheetArea, int* partTypes, double* partArea, double* cutArea, double* nestedLength,
                     double* nestedWidth);
// The current sheet's local area and its indicator (1 once the sheet was added with a local-area
// option); the NoCheck form runs in any state and gives instead whether the sheet has an area of
// its own (0 when the area reaches 50000 every way).
int NInqCurrentSheetLocalArea(char* name, int* indicator, double* xMin, double* yMin, double* xMax, double* yMax);
int NInqCurrentSheetLocalAreaNoCheck(char* name, int* explicitArea, double* xMin, double* yMin, double* xMax,
                                     double* yMax);
// 'X' (88) or 'Y' (89); 0 and result 0 without a current sheet.
int NInqCurrSheetRailDirection(int* direction);
// During code 11: the part whose maps are built and the orientation about to be analysed.
int NInqPartOrientationAnalysed(char* name, double* angle);
// During code 1: the part-type and instance indices (from 1) of the copy just placed, which the
// result inquiries then address; 0 and 0 outside that report; result 0 before the layout holds a
// copy. The multi-torch form keeps its values after the report.
int NInqLastNestedPart(int* partIndex, int* instanceIndex);
int NInqLastMultiTorchNestedPart(int* partIndex, int* instanceIndex);
int NInqLastNestedPartType(int partIndex, char* name, int* instances);
int NInqLastNestedInstance(int partIndex, int instanceIndex, double* xll, double* yll, double* xMatrix, double* yMatrix,
                           double* boxLength, double* boxWidth, double* angle, int* mirror, int* torches,
                           double* pitch);
// Requests the search acts on when the callback returns; 1 stored, 0 refused (state, step or a
// multi-torch sheet). Types: 0 place now (13), 1 place at orientation argument (14), 2 search
// the part again (14, 16), 3 skip the part (13, 14, 17, 20), 4 none (13, 14, 16), 5 try this
// orientation again (13, 17), 6 leave this orientation out (20).
int NCommitNestedOrientation(int type, int argument);
// At 13 or 14: the part placed with its box's lower-left corner at (x, y), in the allowed
// orientation nearest the angle (degrees); mirror must match the candidate's mirror type.
int NPlaceMyPart(double x, double y, double angle, int mirror);
// At 19: the part nested next (with NSetIfAllowUserPart on); 1 selected, 0 not listed, -1 refused.
int NSelectUserPart(const char* name);
// At 13, 14, 16, 17, 20: the search window for the rest of the layout, taken over at the next step;
// a corner off the sheet's map is reported (42) and held to it.
int NSetCurrentSheetLocalArea(double xMin, double yMin, double xMax, double yMax);
// The nearest place the blade fits in the free cells of the last layout; 1 found, 0 none (also
// without the cutter-path maps), -1 on an engine error.
int NGetUnTwistPtsFromTwistPts(double x, double y, double* outX, double* outY);

} // extern "C"

// The by-name form of NInqPartNested (C++ callers): the part's instances on the layout being
// reported and in the whole run; 0 and 0 for a name not listed. 1.
int NInqPartNested(const char* partName, int* onLayout, int* nested);
