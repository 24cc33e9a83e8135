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

#include "engine/api/base/nestCallbackTypes.h"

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
int NSetErrorHandlerCB(nestErrorCB callback);             // 1, also after an error
int NSetProgressFunctionCB(nestProgressCB callback);      // 1, also after an error
int NSetNewPartGeomHandleCB(nestGeometryCB callback);     // 1, also after an error
int NSetClusterLeadGeomHandleCB(nestGeometryCB callback); // 1, also after an error
int NSetNewSheetGeomHandleCB(nestGeometryCB callback);    // 1, also after an error
int NSetNestedSheetResultCB(nestNestedSheetCB callback);  // 1, also after an error
int NSetNestedOrderResultCB(nestNestedOrderCB callback);  // 1, also after an error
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
int NOffsetProfileStart(int ifClosedProfile, double offsetDistance, int offsetDirection, int cornerType, int ifRemoveLoops);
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

int NDwgGeomStart(void);                        // 1; -1 in a wrong state
int NDwgGeomEnd(void);                          // 1
int NDwgProfsStart(int classify);               // 1: kinds decided at the end when classify is 1
int NDwgClosedProfStart(int kind);              // 1; -1 in a wrong state
int NDwgClosedProfEnd(void);
int NDwgProfsEnd(void);                         // 1 when the drawing holds a profile
int NDwgPunchProfsStart(void);
int NDwgClosedPunchProfStart(void);
int NDwgClosedPunchProfEnd(void);
int NDwgPunchProfsEnd(void);
int NDwgPrimsStart(void);                       // -1 at a wrong block level
int NDwgSetIfIntersecting(int mode);            // 1 always
int NDwgPrimsEnd(void);                         // 1 when the primitives gave a profile
int NDwgLeadinsStart(int kind, double angle);
int NDwgLeadinsEnd(void);
int NDwgAddLine(double x1, double y1, double x2, double y2);
int NDwgAddArc(double cx, double cy, double sx, double sy, double sweep);
int NDwgAddCircle(double cx, double cy, double r);
int NDwgAddDwellPoint(double x, double y, double value);
int NDwgAddTwistPoint(double x, double y, double value);
int NDwgSetCPGParams(double first, double second);
int NDwgChangeCutterDia(double diameter);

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

} // extern "C"
