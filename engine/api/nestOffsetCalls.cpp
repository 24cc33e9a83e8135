// The offset calls: the engine's profile offsetter lent to the caller, one contour at a time, in
// an engine state of its own that is left back to the state it was entered from.

#include "engine/api/zorafit.h"

#include "engine/api/nestCallFrame.h"
#include "engine/profiles/offset/offService.h"

using namespace zorafit;

namespace {

// The callers write this before they test the state, so refused calls appear in the journal too.
void journalBegin(nestEngine& e, const char* callLine)
{
    e.journal.write("-------------------- API BEGIN ----------------\n");
    e.journal.write(callLine);
}

// Throws instead of returning a flag, so code after it can rely on the offset state. The frame
// around it turns the record into a report and NRESULT_ERROR.
void requireOffsetState(const nestEngine& e)
{
    if (e.state != nestStateOffset)
        throw nestErrorGenBuild(nestMsgOffsetState, nestSeverity::fatal, nestOutput::hidden);
}

// A getter: the state test, then the back end.
template <class Body> int offsetGetter(Body&& body)
{
    // The getters built on this are not journaled. They fetch into locals and copy out only on
    // success, so a failed lookup returns NRESULT_NOTHING with the caller's values unchanged, and
    // a null output pointer is simply skipped.
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOffsetState(e);
        return body();
    });
}

} // namespace

// Opens an offset session. Any state but closed will do, provided an error callback has been
// registered.
extern "C" int NOffsetStart(void)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        journalBegin(e, "NOffsetStart\n");
        if (e.state == nestStateClosed)
            throw nestErrorGenBuild(nestMsgOffsetState, nestSeverity::fatal, nestOutput::hidden);
        if (!e.callbacks.error)
            throw nestErrorGenBuild(nestMsgCallbacksMissing, nestSeverity::fatal, nestOutput::hidden);
        // Kept for NOffsetEnd, which puts it back: a session entered from the open state ends in
        // the open state.
        e.offsetSavedState = e.state;
        // The session starts before the state changes, so if an error is raised here the engine
        // stays in the state it was in.
        offStartSession();
        e.state = nestStateOffset;
        return NRESULT_DONE;
    });
}

// Begins one contour with its offset settings. The values are journaled before the state test, and
// what offProfileStart returns goes to the caller unchanged.
extern "C" int NOffsetProfileStart(int ifClosedProfile, double offsetDistance, int offsetDirection, int cornerType,
                                   int ifRemoveLoops)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        journalBegin(e, "NOffsetProfileStart\n");
        e.journal.line(" IfClosedProfile : %d\n", ifClosedProfile);
        e.journal.line(" OffsetDistance : %lf\n", offsetDistance);
        e.journal.line(" OffsetDirection : %d\n", offsetDirection);
        e.journal.line(" CornerType : %d\n", cornerType);
        e.journal.line(" IfRemoveLoops : %d\n", ifRemoveLoops);
        requireOffsetState(e);
        return offProfileStart(ifClosedProfile, offsetDistance, offsetDirection, cornerType, ifRemoveLoops);
    });
}

// Closes the contour begun by NOffsetProfileStart and hands on the offsetter's own result.
extern "C" int NOffsetProfileEnd(void)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        journalBegin(e, "NOffsetProfileEnd\n");
        requireOffsetState(e);
        return offProfileEnd();
    });
}

// Runs the offset itself; its results are then read through the getters below. Like the two calls
// above, it is refused outside a session.
extern "C" int NOffsetSingleProfile(void)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        journalBegin(e, "NOffsetSingleProfile\n");
        requireOffsetState(e);
        return offOffsetSingleProfile();
    });
}

// Has no NRESULT_NOTHING case: the count starts at 0 and is handed over as offResultCount leaves
// it.
extern "C" int NOffsetGetProfileCount(int* count)
{
    return offsetGetter([&] {
        int n = 0;
        offResultCount(n);
        if (count) *count = n;
        return NRESULT_DONE;
    });
}

// A profile the offsetter does not find gives NRESULT_NOTHING, which differs from the
// NRESULT_ERROR of a call made outside a session.
extern "C" int NOffsetGetProfileInfo(int profile, int* entityCount, int* flag, int* one)
{
    return offsetGetter([&] {
        int n = 0, f = 0, c = 0;
        if (!offResultProfileInfo(profile, n, f, c)) return NRESULT_NOTHING;
        if (entityCount) *entityCount = n;
        if (flag) *flag = f;
        if (one) *one = c;
        return NRESULT_DONE;
    });
}

// The line, arc and circle getters take the same pair of profile and entity numbers as this one.
extern "C" int NOffsetGetEntityType(int profile, int entity, int* type)
{
    return offsetGetter([&] {
        int kind = 0;
        if (!offResultEntityType(profile, entity, kind)) return NRESULT_NOTHING;
        if (type) *type = kind;
        return NRESULT_DONE;
    });
}

// All four values are fetched before the first is copied out, so the caller never sees half a
// line.
extern "C" int NOffsetGetEntityLine(int profile, int entity, double* x1, double* y1, double* x2, double* y2)
{
    return offsetGetter([&] {
        double a = 0, b = 0, c = 0, d = 0;
        if (!offResultLine(profile, entity, a, b, c, d)) return NRESULT_NOTHING;
        if (x1) *x1 = a;
        if (y1) *y1 = b;
        if (x2) *x2 = c;
        if (y2) *y2 = d;
        return NRESULT_DONE;
    });
}

// Any of the five outputs may be null when the caller does not need it; the fetch itself is the
// same.
extern "C" int NOffsetGetEntityArc(int profile, int entity, double* cx, double* cy, double* sx, double* sy,
                                   double* sweep)
{
    return offsetGetter([&] {
        double a = 0, b = 0, c = 0, d = 0, w = 0;
        if (!offResultArc(profile, entity, a, b, c, d, w)) return NRESULT_NOTHING;
        if (cx) *cx = a;
        if (cy) *cy = b;
        if (sx) *sx = c;
        if (sy) *sy = d;
        if (sweep) *sweep = w;
        return NRESULT_DONE;
    });
}

extern "C" int NOffsetGetEntityCircle(int profile, int entity, double* cx, double* cy, double* r)
{
    return offsetGetter([&] {
        double a = 0, b = 0, c = 0;
        if (!offResultCircle(profile, entity, a, b, c)) return NRESULT_NOTHING;
        if (cx) *cx = a;
        if (cy) *cy = b;
        if (r) *r = c;
        return NRESULT_DONE;
    });
}

// Takes no profile number, unlike the entity getters, so the caller cannot choose which contour is
// measured.
extern "C" int NOffsetInqProfileProperties(double* area, double* perimeter, double* cx, double* cy)
{
    return offsetGetter([&] {
        double a = 0, p = 0, x = 0, y = 0;
        if (!offResultMeasures(a, p, x, y)) return NRESULT_NOTHING;
        if (area) *area = a;
        if (perimeter) *perimeter = p;
        if (cx) *cx = x;
        if (cy) *cy = y;
        return NRESULT_DONE;
    });
}

// Does not test the state as the other offset calls do, so it can be called to clean up at any
// time without raising a state error.
extern "C" int NOffsetEnd(void)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        journalBegin(e, "NOffsetEnd\n");
        // Without a matching start there is no state to give back.
        if (e.state == nestStateOffset) e.state = e.offsetSavedState;
        // Runs whether or not a session was open, and after the saved state is back, so an error
        // raised here would not leave the engine in the offset state.
        offEndSession();
        return NRESULT_DONE;
    });
}
