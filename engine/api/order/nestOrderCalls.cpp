// The order start and the order's sheet list.

#include "engine/api/zorafit.h"

#include "engine/api/order/nestOrderFrame.h"

using namespace zorafit;

namespace {

// The run needs these callbacks; the cluster-lead and sequence ones are optional.
bool runCallbacksInstalled(const nestCallbackBlock& c)
{
    // The two halves of a geometry pair are tested separately, so a caller with a part callback
    // but no sheet callback still counts as not ready.
    return c.error && c.progress && c.newPartGeometry && c.newSheetGeometry && c.nestedSheet && c.nestedOrder;
}

// Nesting direction: 1 along X, 2 along Y.
int directionCode(int character) { return nestLetterCode(character, "XY"); }

// The arguments that both add calls hand to addSheet unchanged; collar values travel separately
// because their form differs. The name is a borrowed pointer, so the struct must not outlive the
// call that filled it.
struct sheetArgs {
    const char* name;
    int copies;
    int rectangular;
    double length;
    double width;
    int localArea;
    double minX, minY, maxX, maxY;
    int corner;
    int direction;
    int grain;
};

// The steps of an add; the collar step differs between the two calls. False: the sheet is not added.
template <class Collar> bool addSheet(nestEngine& e, const sheetArgs& a, Collar collar)
{
    nestOrderLists& lists = nestListsOf(e);
    nestSheetList* list = lists.sheets.get();
    // Set before the first test, so that each warning below can name the sheet, including one that
    // is then refused.
    e.currentSheetName = a.name;
    const std::string& sheet = e.currentSheetName;
    // An order whose sheet list was released takes no further sheets.
    if (!list) return false;
    if (list->find(a.name) >= 0) {
        nestWarn(nestMsgSheetDuplicate, nestSeverity::error, sheet);
        return false;
    }
    // 249 characters pass and 250 are refused. The test comes before pendingSheet is touched, so a
    // refused name leaves that record as it was.
    if (std::string_view(a.name).size() > nestNameLimit) {
        nestWarn(nestMsgNameTooLong, nestSeverity::warning, sheet);
        return false;
    }
    // The working record lives in the order lists, not on the stack, so its values survive from
    // one add to the next, even from an add refused further down.
    sheetRecord& s = lists.pendingSheet;
    sheetRecord fresh;
    // The box, the local-area bounds and window and the four collar widths keep the previous add's.
    fresh.shape = s.shape;
    fresh.shape.kind = partShapeNone;
    fresh.localArea = s.localArea;
    // The flags are cleared after the copy, so a localArea argument other than 0 or 1 leaves the
    // old bounds in the record with both flags at 0.
    fresh.localArea.windowFlag = 0;
    fresh.localArea.present = 0;
    fresh.collarBottom = s.collarBottom;
    fresh.collarRight = s.collarRight;
    fresh.collarTop = s.collarTop;
    fresh.collarLeft = s.collarLeft;
    s = fresh;
    nestSetText(s.name, a.name);

    if (a.copies < 1) {
        nestWarn(nestMsgSheetCopies, nestSeverity::warning, sheet);
        return false;
    }
    s.copies = a.copies;
    // The flag itself becomes the shape kind. With 1, 3000 and 1500 the kind is 1 and the box runs
    // from (0, 0) to (3000, 1500). Another flag value just warns: the sheet goes on with kind
    // partShapeNone and the previous box.
    if (a.rectangular == 0 || a.rectangular == 1) {
        s.shape.kind = a.rectangular;
        s.shape.x0 = 0.0;
        s.shape.y0 = 0.0;
        s.shape.x1 = a.length;
        s.shape.y1 = a.width;
    } else {
        nestWarn(nestMsgSheetRectangular, nestSeverity::warning, sheet);
    }
    if (a.localArea == 1) {
        s.localArea.windowFlag = 1;
        s.localArea.present = 1;
        s.localArea.minX = a.minX;
        s.localArea.minY = a.minY;
        s.localArea.maxX = a.maxX;
        s.localArea.maxY = a.maxY;
    } else if (a.localArea == 0) {
        // Without a local area the window is made wide instead of being left out, so windowFlag is
        // 1 while present stays 0. At a Resolution of 1.0 both axes run from -50000 to 60000; the
        // upper bound scales with Resolution, the lower one is fixed.
        double far = 60000.0 * e.order.params.Resolution;
        s.localArea.windowFlag = 1;
        s.localArea.present = 0;
        s.localArea.minX = -50000.0;
        s.localArea.minY = -50000.0;
        s.localArea.maxX = far;
        s.localArea.maxY = far;
    } else {
        nestWarn(nestMsgSheetLocalArea, nestSeverity::warning, sheet);
    }
    // A collar refusal ends the add before the corner, grain and direction rules, so these give no
    // warnings and the order's last corner and direction keep their values.
    if (!collar(s)) return false;
    // A refused corner does not refuse the sheet. An accepted one is also noted in the order at
    // once, and stays noted there even if the list turns out to be full.
    if (a.corner >= 1 && a.corner <= 4) {
        s.referenceCorner = a.corner;
        e.order.lastReferenceCorner = a.corner;
    } else {
        nestWarn(nestMsgSheetCorner, nestSeverity::warning, sheet);
    }
    // 'y' gives 3 and 'N' gives 1. The code 0 means an unknown letter, and the record then keeps
    // the default grain it got from fresh.
    if (int grain = nestGrainCode(a.grain)) s.grain = static_cast<grainDirection>(grain);
    else nestWarn(nestMsgSheetGrain, nestSeverity::warning, sheet);
    // There is no 'N' here as there is for grain: 'x' gives 1, 'Y' gives 2, and any other letter
    // warns and leaves the default.
    if (int direction = directionCode(a.direction)) {
        s.nestingDirection = static_cast<std::int16_t>(direction);
        e.order.lastNestingDirection = direction;
    } else {
        nestWarn(nestMsgSheetNestDirection, nestSeverity::warning, sheet);
    }
    s.torches = 1;
    // The message is fatal but does not unwind, so the false travels up through sheetCall and the
    // caller gets NRESULT_NOTHING.
    if (list->count() >= nestSheetListCapacity) {
        nestReportFatalNow(nestMsgTooManySheets, nestOutput::shown);
        return false;
    }
    return list->append(s);
}

// The common body of both add calls. The collar step comes as a plain function pointer with
// untyped data, so each caller must pair its function with the data type that function casts to.
int sheetCall(const sheetArgs& a, const std::string& journal, bool (*collar)(sheetRecord&, const void*),
              const void* collarData)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // Written before the state test, so a refused call is journaled too. The finished line
        // goes through "%s" because a percent sign in a sheet name would otherwise be read as a
        // format.
        e.journal.call(e.state, "%s", journal.c_str());
        if (e.state != nestStateOrder)
            throw nestErrorShtBuild(nestMsgSheetListState, nestSeverity::fatal, nestOutput::hidden);
        bool added = addSheet(e, a, [&](sheetRecord& s) { return collar(s, collarData); });
        return added ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

} // namespace

extern "C" int NStartNestOrder(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        e.journal.call(e.state, "\nNStartNestOrder();");
        // The range test relies on the numeric order of the state values. It includes
        // nestStateOrder itself, so a second start within a running order is refused.
        if (e.state == nestStateClosed || (e.state >= nestStateCallbacks && e.state <= nestStateOrder))
            throw nestErrorOrdBuild(nestMsgOrderStartState, nestSeverity::fatal, nestOutput::hidden);
        if (!runCallbacksInstalled(e.callbacks))
            throw nestErrorGenBuild(nestMsgCallbacksMissing, nestSeverity::fatal, nestOutput::hidden);
        nestOrderLists& lists = nestListsOf(e);
        // Replaces any earlier list, which ends pointers into it. Both tests come first, so a
        // refused start keeps the old list, and the state changes last, after the allocation has
        // succeeded.
        lists.sheets = std::make_unique<nestSheetList>();
        lists.partWalk = -1;
        e.state = nestStateOrder;
        return NRESULT_DONE;
    });
}

extern "C" int NAddSheetInfo(const char* sheetName, int copies, int torches, int rectangular, double length,
                             double width, int localArea, double minX, double minY, double maxX, double maxY,
                             int corner, int direction, int grain, int collarKind, double collar, int spare1,
                             int spare2)
{
    const char* name = nestName(sheetName);
    char line[2 * nestNameLimit + 512];
    // snprintf cuts a line that outgrows the buffer. That shortens the journal text alone; the
    // full name still reaches the length test in addSheet.
    std::snprintf(line, sizeof line,
                  "\nNAddSheetInfo(%s, %d, %d, %d, %lf, %lf, %d, %lf, %lf, %lf, %lf, %d, %d, %d, %d, %lf, %d, %d);",
                  name, copies, torches, rectangular, length, width, localArea, minX, minY, maxX, maxY, corner,
                  direction, grain, collarKind, collar, spare1, spare2);
    sheetArgs a{name, copies, rectangular, length, width, localArea, minX, minY, maxX, maxY, corner, direction, grain};
    return sheetCall(
        a, line,
        [](sheetRecord& s, const void* data) {
            // Kind 0 goes with the single width in collar, kind 1 with the four side widths set by
            // NAddSheetInfo2.
            s.collarKind = 0;
            s.collar = *static_cast<const double*>(data);
            return true;
        },
        &collar);
}

extern "C" int NAddSheetInfo2(const char* sheetName, int copies, int torches, int rectangular, double length,
                              double width, int localArea, double minX, double minY, double maxX, double maxY,
                              int corner, int direction, int grain, int collarKind, const double* collars, int spare1,
                              int spare2)
{
    const char* name = nestName(sheetName);
    // A null collars pointer counts as four widths of zero.
    double widths[4] = {0.0, 0.0, 0.0, 0.0};
    if (collars)
        for (int i = 0; i < 4; ++i) widths[i] = collars[i];
    char line[2 * nestNameLimit + 640];
    std::snprintf(line, sizeof line,
                  "\nNAddSheetInfo2(%s, %d, %d, %d, %lf, %lf, %d, %lf, %lf, %lf, %lf, %d, %d, %d, %d, "
                  "%lf,%lf,%lf,%lf,%d, %d);",
                  name, copies, torches, rectangular, length, width, localArea, minX, minY, maxX, maxY, corner,
                  direction, grain, collarKind, widths[0], widths[1], widths[2], widths[3], spare1, spare2);
    sheetArgs a{name, copies, rectangular, length, width, localArea, minX, minY, maxX, maxY, corner, direction, grain};
    struct collarData {
        int kind;
        const double* widths;
    } data{collarKind, widths};
    return sheetCall(
        a, line,
        [](sheetRecord& s, const void* given) {
            const collarData& d = *static_cast<const collarData*>(given);
            // Any kind but 0 refuses the sheet without a warning, and the call answers
            // NRESULT_NOTHING.
            if (d.kind != 0) return false;
            // The caller's array runs left, top, right, bottom: {5, 10, 15, 20} gives left 5, top
            // 10, right 15 and bottom 20.
            s.collarLeft = d.widths[0];
            s.collarTop = d.widths[1];
            s.collarRight = d.widths[2];
            s.collarBottom = d.widths[3];
            s.collarKind = 1;
            s.collar = 0.0;
            return true;
        },
        &data);
}
