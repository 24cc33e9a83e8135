/*
 * Implements the nesting engine's C functions as a recorder with scripted answers. Calls that set
 * something up are written to a log and answered from the script, while most inquiries are
 * answered from the scripted placements and edges without being logged. NNestOrder is the centre:
 * it drives the callbacks registered earlier, which in turn call the inquiry functions for the
 * placement being reported. All of it works on one global State, so a test has to call Reset
 * before it fills the script, and two runs cannot be recorded apart at the same time.
 */
#include "FakeZorafit.h"

#include "engine/api/zorafit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace fakeengine {

namespace {

// All that the fake remembers between calls. The callbacks, parts and sheet are stored by the
// setup functions and used later by NNestOrder and the inquiries, so the setup calls have to come
// first.
struct State {
    Script script;
    std::vector<std::string> calls;
    int opens = 0, closes = 0, orderRuns = 0;
    nestProgressCB progress = nullptr;
    nestGeometryCB partGeometry = nullptr, sheetGeometry = nullptr;
    nestNestedSheetCB sheetResult = nullptr;
    nestNestedOrderCB orderResult = nullptr;
    std::vector<std::string> parts;
    std::string sheet;
    double sheetLength = 0, sheetWidth = 0;
    int current = -1; // the placement being reported
};

// The one State, made on first use, so it does not depend on the order in which static objects of
// different files are set up.
State& S()
{
    static State s;
    return s;
}

// Formats the arguments of a log line. Text beyond 1023 characters is cut off by vsnprintf, so a
// very long part path would shorten the line rather than overrun the buffer.
std::string Fmt(const char* format, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// Uses find rather than the index operator, so that asking for a name does not add an entry with 0
// to the script's answers.
int Answer(const char* name)
{
    auto it = S().script.answers.find(name);
    return it == S().script.answers.end() ? 1 : it->second;
}

// Writes the log line before looking up the answer, so a call scripted to fail is still seen in
// the log.
int Call(const char* name, const std::string& args)
{
    S().calls.push_back(std::string(name) + "(" + args + ")");
    return Answer(name);
}

// Copies the terminating zero too; the caller's buffer must hold the name and one character more,
// as no size is passed.
void CopyName(char* out, const std::string& name) { std::memcpy(out, name.c_str(), name.size() + 1); }

} // namespace

Script& TheScript() { return S().script; }
std::vector<std::string>& Calls() { return S().calls; }
int Opens() { return S().opens; }
int Closes() { return S().closes; }
int OrderRuns() { return S().orderRuns; }

// Replaces the contents of the State but not the object, so references got earlier from TheScript
// or Calls stay valid and see the emptied values. The registered callbacks go back to null as
// well.
void Reset() { S() = State(); }

// The prefix is compared with the whole line, so it may reach into the arguments:
// "NDwgAddLine(17.75" picks the lines drawn from that x. A line that matches several prefixes is
// still taken once, and the order of the calls is kept.
std::string Log(const std::vector<std::string>& prefixes)
{
    std::string out;
    for (const std::string& c : S().calls) {
        bool take = prefixes.empty();
        for (const std::string& p : prefixes)
            take = take || c.rfind(p, 0) == 0;
        if (take)
            out += c + "\n";
    }
    return out;
}

} // namespace fakeengine

using fakeengine::Call;
using fakeengine::CopyName;
using fakeengine::Fmt;
using fakeengine::S;

extern "C" {

// The folder is logged as WORK because its real name would differ between runs and spoil a
// comparison with a stored log. Only an open that answers 1 is counted, so a scripted failure
// needs no matching close.
int NOpenZorafit(const char*, int clean, nestErrorCB)
{
    const int answer = Call("NOpenZorafit", Fmt("WORK, %d", clean));
    if (answer == 1)
        ++S().opens;
    return answer;
}

// Forgets the parts, so the next trial asks for the geometry of its own parts only. The count goes
// up whatever the scripted answer is.
int NCloseZorafit(void)
{
    ++S().closes;
    S().parts.clear();
    return Call("NCloseZorafit", "");
}

int NStartSettingCallBacks(void) { return Call("NStartSettingCallBacks", ""); }
// A callback is logged as a fixed word or null, as its address would not be the same in every run.
int NSetErrorHandlerCB(nestErrorCB cb) { return Call("NSetErrorHandlerCB", cb ? "handler" : "null"); }
int NSetProgressFunctionCB(nestProgressCB cb)
{
    // Kept for NNestOrder, which calls it without a null check; the same holds for the geometry
    // and result callbacks below.
    S().progress = cb;
    return Call("NSetProgressFunctionCB", cb ? "progress" : "null");
}
int NSetNewPartGeomHandleCB(nestGeometryCB cb)
{
    S().partGeometry = cb;
    return Call("NSetNewPartGeomHandleCB", cb ? "part" : "null");
}
int NSetNewSheetGeomHandleCB(nestGeometryCB cb)
{
    S().sheetGeometry = cb;
    return Call("NSetNewSheetGeomHandleCB", cb ? "sheet" : "null");
}
int NSetNestedSheetResultCB(nestNestedSheetCB cb)
{
    S().sheetResult = cb;
    return Call("NSetNestedSheetResultCB", cb ? "sheet result" : "null");
}
int NSetNestedOrderResultCB(nestNestedOrderCB cb)
{
    S().orderResult = cb;
    return Call("NSetNestedOrderResultCB", cb ? "order result" : "null");
}
int NEndSettingCallBacks(void) { return Call("NEndSettingCallBacks", ""); }

// Not logged. It is only passed on as the handler argument of the geometry callbacks.
int nestDefaultErrorHandler(int, int, int, const char*) { return 1; }
int nestErrorLogOpen(const char* name) { return Call("nestErrorLogOpen", name); }
void nestErrorLogClose(void) { Call("nestErrorLogClose", ""); }
void nestSetErrorHandler(nestErrorCB, int mode) { Call("nestSetErrorHandler", Fmt("%d", mode)); }
void nestSetDirectories(const char*, const char*, const char*) { Call("nestSetDirectories", "WORK, WORK, WORK"); }

int NStartSetParams(void) { return Call("NStartSetParams", ""); }
int NEndSetParam(void) { return Call("NEndSetParam", ""); }
int NSetResolution(double v) { return Call("NSetResolution", Fmt("%.5f", v)); }
int NSetCutterDiameter(double v) { return Call("NSetCutterDiameter", Fmt("%.5f", v)); }
int NSetPartSeqMethod(int v) { return Call("NSetPartSeqMethod", Fmt("%d", v)); }
int NSetFlatEndParams(int m, double f) { return Call("NSetFlatEndParams", Fmt("%d, %.5f", m, f)); }
int NSetClearance(double v) { return Call("NSetClearance", Fmt("%.5f", v)); }
int NSetFitPartInPart(int m, int h) { return Call("NSetFitPartInPart", Fmt("%d, %d", m, h)); }
int NSetConnectingDistance(double v) { return Call("NSetConnectingDistance", Fmt("%.5f", v)); }
int NSetApplyBestNestingDirection(int v) { return Call("NSetApplyBestNestingDirection", Fmt("%d", v)); }
int NSetExactDistance(int v) { return Call("NSetExactDistance", Fmt("%d", v)); }
int NSetClusterCutoffUtil(double v) { return Call("NSetClusterCutoffUtil", Fmt("%.5f", v)); }
int NSetMinComnEdgeLength(double v) { return Call("NSetMinComnEdgeLength", Fmt("%.5f", v)); }
int NSetComnEdgeProximity(double v) { return Call("NSetComnEdgeProximity", Fmt("%.5f", v)); }
int NSetGrpMaxElmtSize(int v) { return Call("NSetGrpMaxElmtSize", Fmt("%d", v)); }
int NSetFitMaxOnLast(int v) { return Call("NSetFitMaxOnLast", Fmt("%d", v)); }
int NSetMasterPlateParams(int f, int t, double u)
{
    return Call("NSetMasterPlateParams", Fmt("%d, %d, %.5f", f, t, u));
}
int NSetCircleGridType(int v) { return Call("NSetCircleGridType", Fmt("%d", v)); }

int NStartNewPartList(void) { return Call("NStartNewPartList", ""); }
int NAddPartInfo(const char* name, int minQty, int maxQty, int isRectangle, double length, double width,
                 double stepAngle, int grain, int priority, int fitType, int commonTool, int mirror)
{
    // Remembered in the order of sending, which is the order in which the geometry is asked for
    // later. Clusters and groups are not remembered and so are never asked for.
    S().parts.push_back(name);
    return Call("NAddPartInfo",
                Fmt("%s, %d, %d, %d, %.5f, %.5f, %.5f, %c, %d, %d, %d, %d", name, minQty, maxQty, isRectangle, length,
                    width, stepAngle, grain, priority, fitType, commonTool, mirror));
}
int NEndNewPartList(void) { return Call("NEndNewPartList", ""); }
int NStartCluster(const char* name, int type, int keep, int punch, int edge)
{
    return Call("NStartCluster", Fmt("%s, %d, %d, %d, %d", name, type, keep, punch, edge));
}
int NSetClusterPreferCommonEdge(int on) { return Call("NSetClusterPreferCommonEdge", Fmt("%d", on)); }
int NAddClusterElement(const char* name, int kind, double x, double y, double angle)
{
    return Call("NAddClusterElement", Fmt("%s, %d, %.5f, %.5f, %.5f", name, kind, x, y, angle));
}
int NSetIfMirrorElement(const char* name, int flag) { return Call("NSetIfMirrorElement", Fmt("%s, %d", name, flag)); }
int NAddClusterInfo(const char* name, double step, int grain, int priority, int fitType, int edge)
{
    return Call("NAddClusterInfo", Fmt("%s, %.5f, %c, %d, %d, %d", name, step, grain, priority, fitType, edge));
}
int NEndCluster(void) { return Call("NEndCluster", ""); }
int NStartGroup(const char* name, int type, int minCopies, int priority, int maxCopies)
{
    return Call("NStartGroup", Fmt("%s, %d, %d, %d, %d", name, type, minCopies, priority, maxCopies));
}
int NAddGroupMember(const char* name, int quantity, int mode)
{
    return Call("NAddGroupMember", Fmt("%s, %d, %d", name, quantity, mode));
}
int NEndGroup(void) { return Call("NEndGroup", ""); }

int NStartNestOrder(void) { return Call("NStartNestOrder", ""); }
int NAddSheetInfo(const char* name, int copies, int torches, int rectangular, double length, double width,
                  int localArea, double minX, double minY, double maxX, double maxY, int corner, int direction,
                  int grain, int collarKind, double collar, int spare1, int spare2)
{
    S().sheet = name;
    // The size is taken from the local area's upper corner, not from length and width, because a
    // sheet that needs repositioning is sent with both of these as 0. Only the last sheet sent is
    // kept.
    S().sheetLength = maxX;
    S().sheetWidth = maxY;
    return Call("NAddSheetInfo",
                Fmt("%s, %d, %d, %d, %.5f, %.5f, %d, %.5f, %.5f, %.5f, %.5f, %d, %c, %c, %d, %.5f, %d, %d", name,
                    copies, torches, rectangular, length, width, localArea, minX, minY, maxX, maxY, corner, direction,
                    grain, collarKind, collar, spare1, spare2));
}
int NSetSheetApplyMultipleCorners(const char* name, int type)
{
    return Call("NSetSheetApplyMultipleCorners", Fmt("%s, %d", name, type));
}

// Plays one order run through the callbacks. A progress answer of 0 stops it at once: the function
// returns without the sheet result or the order result, so the caller sees an unfinished sheet.
// The return value is the scripted answer in either case.
int NNestOrder(void)
{
    fakeengine::State& s = S();
    // Looked up before beforeOrder runs, so an answer for NNestOrder that the hook changes takes
    // effect from the next run on.
    const int answer = Call("NNestOrder", "");
    // The hook gets the number before it is raised, so the first run is 0. It may replace the
    // placements here because they are read only later.
    if (s.script.beforeOrder)
        s.script.beforeOrder(s.orderRuns, s.script);
    ++s.orderRuns;
    if (s.script.askGeometry) {
        // A copy, so that a callback which changes the remembered parts cannot disturb the loop.
        const std::vector<std::string> parts = s.parts;
        for (const std::string& p : parts)
            s.partGeometry(p.c_str(), nestDefaultErrorHandler);
        s.sheetGeometry(s.sheet.c_str(), nestDefaultErrorHandler);
    }
    if (s.progress(3, "") == 0)
        return answer;
    // The size is read anew in each round because afterReport may change the script. Without live
    // reports the loop is skipped and the placements are left to the inquiries made after the
    // sheet result.
    for (size_t i = 0; s.script.liveReports && i < s.script.placements.size(); ++i) {
        // Set before the progress call, since the callback asks NInqLastNestedPart from inside it.
        s.current = int(i);
        const int go = s.progress(1, "");
        // The hook sees the answer already given, so a stop it requests shows up in the next
        // progress call. With three placements and a stop after the first, the second report is
        // the one that can answer 0.
        if (s.script.afterReport)
            s.script.afterReport(go);
        if (go == 0)
            return answer;
    }
    // No placement is being reported from here on; NInqLastNestedPart now gives index 0, for which
    // the name is empty.
    s.current = -1;
    for (int state : s.script.extraStates)
        if (s.progress(state, "") == 0)
            return answer;
    // The sheet is handed over first, then one more progress call is made whose answer no longer
    // matters, and then the order is closed.
    s.sheetResult(1);
    s.progress(0, "");
    s.orderResult(1, 1);
    return answer;
}

// Turns the position counted from 0 into the engine's index counted from 1.
int NInqLastNestedPart(int* partIndex, int* instanceIndex)
{
    *partIndex = S().current + 1;
    *instanceIndex = 1;
    return 1;
}

int NInqLastNestedPartType(int partIndex, char* name, int* instances)
{
    const auto& p = S().script.placements;
    // An index outside the placements gives an empty name but still the answer 1, unlike
    // NInqNestedPartType, which answers 0.
    CopyName(name, partIndex >= 1 && size_t(partIndex) <= p.size() ? p[size_t(partIndex - 1)].engineName : "");
    *instances = 1;
    return 1;
}

// Each placement stands for a part type with one instance.
int NInqNestedPartType(int index, char* name, int* instances)
{
    const auto& p = S().script.placements;
    // Indexes run from 1 to the number of placements; the 0 beyond them lets a caller find the end
    // of the list.
    if (index < 1 || size_t(index) > p.size())
        return 0;
    CopyName(name, p[size_t(index - 1)].engineName);
    *instances = 1;
    return 1;
}

// The instance index is ignored because a placement has one instance. The corner and box values
// are filled with 0, so position, angle, mirror and id are the ones a test can rely on.
int NInqNestedInstance(int partIndex, int, double* xll, double* yll, double* x, double* y, double* boxLength,
                       double* boxWidth, double* angle, int* mirror, int* id)
{
    const auto& p = S().script.placements;
    if (partIndex < 1 || size_t(partIndex) > p.size())
        return 0;
    const fakeengine::Placement& pl = p[size_t(partIndex - 1)];
    *xll = *yll = *boxLength = *boxWidth = 0;
    *x = pl.x, *y = pl.y, *angle = pl.angle, *mirror = pl.mirror, *id = pl.id;
    return 1;
}

// Shared by the two sheet inquiries, which therefore give the same values during and after
// placing. The nested extent is simply half the sheet, and the part and cut areas are 0, so no
// utilisation can be taken from here.
static void SheetValues(char* name, int* number, int* rectangular, double* length, double* width, double* collar,
                        double* area, int* partTypes, double* partArea, double* cutArea, double* nestedLength,
                        double* nestedWidth)
{
    CopyName(name, S().sheet);
    *number = 1, *rectangular = 1, *partTypes = int(S().script.placements.size());
    *length = S().sheetLength, *width = S().sheetWidth, *collar = 0;
    *area = S().sheetLength * S().sheetWidth;
    *partArea = *cutArea = 0;
    *nestedLength = S().sheetLength / 2, *nestedWidth = S().sheetWidth / 2;
}

int NInqNestedSheet(char* name, int* number, int* rectangular, double* length, double* width, double* collar,
                    double* area, int* partTypes, double* partArea, double* cutArea, double* nestedLength,
                    double* nestedWidth)
{
    SheetValues(name, number, rectangular, length, width, collar, area, partTypes, partArea, cutArea, nestedLength,
                nestedWidth);
    return 1;
}

int NInqCurrentSheet(char* name, int* number, int* rectangular, double* length, double* width, double* collar,
                     double* area, int* partTypes, double* partArea, double* cutArea, double* nestedLength,
                     double* nestedWidth)
{
    SheetValues(name, number, rectangular, length, width, collar, area, partTypes, partArea, cutArea, nestedLength,
                nestedWidth);
    return 1;
}

int NInqNestedParameters(double* a, double* b, double* c, double* d, double* e)
{
    const auto& v = S().script.parameters;
    *a = v[0], *b = v[1], *c = v[2], *d = v[3], *e = v[4];
    return 1;
}

// Answers 0 when there are no edges, with the count set to 0 as well.
int NInqCommonEdgeCount(int* count)
{
    *count = int(S().script.edges.size());
    return S().script.edges.empty() ? 0 : 1;
}

// Counts from 0, unlike the placement inquiries. The first four of the eight points go to the
// first part's segment, the last four to the second part's.
int NInqCommonEdge(int index, int* id1, double* x1, double* y1, double* x2, double* y2, int* id2, double* u1,
                   double* v1, double* u2, double* v2)
{
    if (index < 0 || size_t(index) >= S().script.edges.size())
        return 0;
    const fakeengine::Edge& e = S().script.edges[size_t(index)];
    *id1 = e.hint1, *id2 = e.hint2;
    *x1 = e.points[0], *y1 = e.points[1], *x2 = e.points[2], *y2 = e.points[3];
    *u1 = e.points[4], *v1 = e.points[5], *u2 = e.points[6], *v2 = e.points[7];
    return 1;
}

int NSetCurrentSheetLocalArea(double a, double b, double c, double d)
{
    return Call("NSetCurrentSheetLocalArea", Fmt("%.5f, %.5f, %.5f, %.5f", a, b, c, d));
}

int NCommitNestedOrientation(int type, int argument)
{
    return Call("NCommitNestedOrientation", Fmt("%d, %d", type, argument));
}

int NPartUtilityStart(void) { return Call("NPartUtilityStart", ""); }
void NPartUtilityEnd(void) { Call("NPartUtilityEnd", ""); }
int NPartSetPartNames(const char* first, const char* second)
{
    // Replaces the remembered parts, so that the overlap inquiry asks for the geometry of just
    // these two.
    S().parts = {first, second};
    return Call("NPartSetPartNames", Fmt("%s, %s", first, second));
}
// Asks for the geometry of both parts on every inquiry, so the log shows where each was fed. The
// code goes out through the pointer, while the return value is the scripted answer to the call
// itself.
int NPartInqOverlap(int* code)
{
    fakeengine::State& s = S();
    for (const std::string& p : s.parts)
        s.partGeometry(p.c_str(), nestDefaultErrorHandler);
    *code = 4;
    if (!s.script.overlapCodes.empty()) {
        *code = s.script.overlapCodes.front();
        // Taken off the front, so that the next inquiry gets the next code; once the list is
        // empty, 4 is given again and again.
        s.script.overlapCodes.erase(s.script.overlapCodes.begin());
    }
    return Call("NPartInqOverlap", Fmt("%d", *code));
}

int NDwgGeomStart(void) { return Call("NDwgGeomStart", ""); }
int NDwgGeomEnd(void) { return Call("NDwgGeomEnd", ""); }
int NDwgProfsStart(int classify) { return Call("NDwgProfsStart", Fmt("%d", classify)); }
int NDwgClosedProfStart(int kind) { return Call("NDwgClosedProfStart", Fmt("%d", kind)); }
int NDwgClosedProfEnd(void) { return Call("NDwgClosedProfEnd", ""); }
int NDwgProfsEnd(void) { return Call("NDwgProfsEnd", ""); }
int NDwgPrimsStart(void) { return Call("NDwgPrimsStart", ""); }
int NDwgSetIfIntersecting(int mode) { return Call("NDwgSetIfIntersecting", Fmt("%d", mode)); }
int NDwgPrimsEnd(void) { return Call("NDwgPrimsEnd", ""); }
int NDwgLeadinsStart(int kind, double angle) { return Call("NDwgLeadinsStart", Fmt("%d, %.5f", kind, angle)); }
int NDwgLeadinsEnd(void) { return Call("NDwgLeadinsEnd", ""); }
// Coordinates are logged with five decimals, the precision at which the tests compare geometry.
int NDwgAddLine(double x1, double y1, double x2, double y2)
{
    return Call("NDwgAddLine", Fmt("%.5f, %.5f, %.5f, %.5f", x1, y1, x2, y2));
}
int NDwgAddArc(double cx, double cy, double sx, double sy, double sweep)
{
    return Call("NDwgAddArc", Fmt("%.5f, %.5f, %.5f, %.5f, %.5f", cx, cy, sx, sy, sweep));
}
int NDwgAddCircle(double cx, double cy, double r) { return Call("NDwgAddCircle", Fmt("%.5f, %.5f, %.5f", cx, cy, r)); }

} // extern "C"
