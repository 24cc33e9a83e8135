// The drawing geometry calls: each writes its journal line, tests the engine state and the block
// level, and hands the work to the drawing input.

#include "engine/api/zorafit.h"

#include <cmath>

#include "engine/api/nestCallFrame.h"
#include "engine/profiles/drawing/dwgInput.h"
#include "engine/profiles/drawing/dwgPrimitivePrep.h"
#include "engine/geometry/primitives/geomTolerance.h"

using namespace zorafit;

namespace {

// The level says which block is open. The primitives, profiles and leads blocks open from
// levelNone; a single profile opens inside levelProfiles and its end goes back there. The tests
// compare for equality only, so the numbers carry no ranking.
enum level : int { levelNone = 0, levelPrimitives = 1, levelProfiles = 2, levelLeads = 3, levelProfile = 4 };

bool geometryState(short state) { return state == nestStateOrder || state == nestStatePartUtility; }

// Leaves by an exception, so whatever follows it in a call runs only in the order or part utility
// state. warnLevel reports the same message number at a lower severity and lets its caller decide
// whether to go on.
void requireGeometryState(const nestEngine& e)
{
    if (!geometryState(e.state)) throw nestErrorGenBuild(nestMsgGeometryState, nestSeverity::fatal, nestOutput::hidden);
}

void warnLevel() { nestReportMessage(nestMsgGeometryState, nestSeverity::error, nestOutput::hidden); }

// Returns a reference into the engine's drawing input, so assigning to the result changes the
// stored level.
int& blockLevel(nestEngine& e) { return dwgInput(e).blockLevel; }

// The entity calls: the offset service's state takes them without a level test; at a level
// that holds no entity list the call is refused with its drawing error.
template <class Work> int entityCall(nestEngine& e, int refusedMessage, bool circle, Work work)
{
    // This must come before requireGeometryState, which would throw in the offset state.
    if (e.state == nestStateOffset) return work();
    requireGeometryState(e);
    int at = blockLevel(e);
    // Outside any block everything is refused. Directly in a profiles block only a circle passes,
    // being a closed profile by itself: at level 2 a line reports its message and returns 0, while
    // a circle goes on to its work. Levels 1, 3 and 4 take all entities.
    bool refused = at == levelNone || (at == levelProfiles && !circle);
    if (refused) {
        nestErrorReport(nestErrorDwgBuild(refusedMessage, nestSeverity::fatal, nestOutput::hidden));
        return 0;
    }
    return work();
}

// A profile start: accepted between profiles, after a warning inside one.
bool profileStartAccepted(nestEngine& e)
{
    int at = blockLevel(e);
    if (at == levelProfiles) return true;
    warnLevel();
    // At level 4 the start goes ahead despite the warning; at levels 0, 1 and 3 it is turned down.
    return at == levelProfile;
}

template <class Start> int profileStart(nestEngine& e, Start start)
{
    requireGeometryState(e);
    if (!profileStartAccepted(e)) return NRESULT_NOTHING;
    start();
    // start gives no result to test, so the level moves to the single profile as soon as it
    // returns. An exception from it would leave the level unchanged.
    blockLevel(e) = levelProfile;
    return NRESULT_DONE;
}

template <class End> int profileEnd(nestEngine& e, End end)
{
    requireGeometryState(e);
    if (blockLevel(e) != levelProfile) {
        warnLevel();
        return NRESULT_NOTHING;
    }
    int result = end();
    // Any result but 1 leaves the profile open at level 4, so further entities are still accepted
    // and the end can be called again.
    if (result == 1) blockLevel(e) = levelProfiles;
    return result;
}

// A block start at level 0: on success the block's level.
template <class Start> int blockStart(nestEngine& e, int refused, int level, Start start)
{
    requireGeometryState(e);
    // Blocks do not nest: a start inside another block changes nothing and returns the value the
    // caller chose for a refusal.
    if (blockLevel(e) != levelNone) {
        warnLevel();
        return refused;
    }
    int result = start();
    // After a failed start the level stays 0, so entity calls that follow are refused instead of
    // landing in a block that never opened.
    if (result == 1) blockLevel(e) = level;
    return result;
}

// The end of a lead block: the collected entities become one lead profile. A part's lead block
// closes whatever the result, a cluster's only when the profile was stored.
int leadBlockEnd(nestEngine& e, bool closeAlways)
{
    requireGeometryState(e);
    if (blockLevel(e) != levelLeads) {
        warnLevel();
        return NRESULT_NOTHING;
    }
    int result = dwgEndLeadins();
    // With a result of 0, for example, a part's block goes back to level 0 while a cluster's stays
    // at 3 and can still take entities or another end call.
    if (closeAlways || result == 1) blockLevel(e) = levelNone;
    return result;
}

} // namespace

extern "C" int NDwgGeomStart(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) -> int {
        // The journal call comes before the state test, here and in the calls below, so a refused
        // call reaches the journal as well.
        e.journal.call(e.state, "\nNDwgGeomStart();");
        requireGeometryState(e);
        // A block left open by earlier geometry earns a warning but does not stop the start; the
        // reset to level 0 is what lets the next block start succeed.
        if (blockLevel(e) != levelNone) warnLevel();
        blockLevel(e) = levelNone;
        return NRESULT_DONE;
    });
}

extern "C" int NDwgGeomEnd(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgGeomEnd();");
        requireGeometryState(e);
        // The warning is all that happens to an open block here: the level is kept until the next
        // NDwgGeomStart clears it.
        if (blockLevel(e) != levelNone) warnLevel();
        return NRESULT_DONE;
    });
}

extern "C" int NDwgProfsStart(int classify)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgProfsStart(%d);", classify);
        // classify is captured by reference, which holds because the frame runs the lambda before
        // this function returns.
        return blockStart(e, NRESULT_NOTHING, levelProfiles, [&] { return dwgProfsStart(classify); });
    });
}

extern "C" int NDwgClosedProfStart(int kind)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgClosedProfStart(%d);", kind);
        return profileStart(e, [&] { dwgClosedProfStart(kind); });
    });
}

extern "C" int NDwgClosedProfEnd(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgClosedProfEnd();");
        return profileEnd(e, dwgClosedProfEnd);
    });
}

extern "C" int NDwgProfsEnd(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgProfsEnd();");
        requireGeometryState(e);
        // A profile still open at level 4 is refused too, so NDwgClosedProfEnd has to succeed
        // before the block can be ended.
        if (blockLevel(e) != levelProfiles) {
            warnLevel();
            return NRESULT_NOTHING;
        }
        int result = dwgProfsEnd();
        blockLevel(e) = levelNone; // the block's list is released whatever the result
        return result;
    });
}

extern "C" int NDwgPunchProfsStart(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgPunchProfsStart();");
        return blockStart(e, NRESULT_NOTHING, levelProfiles, [&] { return dwgPunchProfsStart(); });
    });
}

extern "C" int NDwgClosedPunchProfStart(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgClosedPunchProfStart();");
        return profileStart(e, [] { dwgClosedPunchProfStart(profilePunch); });
    });
}

extern "C" int NDwgClosedPunchProfEnd(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgClosedPunchProfEnd();");
        return profileEnd(e, dwgClosedPunchProfEnd);
    });
}

extern "C" int NDwgPunchProfsEnd(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgPunchProfsEnd();");
        requireGeometryState(e);
        int at = blockLevel(e);
        if (at != levelProfiles) {
            warnLevel();
            // Unlike NDwgProfsEnd, this end also goes through from inside an open profile, after
            // the warning. From levels 0, 1 and 3 it does nothing.
            if (at != levelProfile) return NRESULT_NOTHING;
        }
        int result = dwgPunchProfsEnd();
        // The level drops to 0 even when the end reports a failure, so a new block can be started
        // afterwards.
        blockLevel(e) = levelNone;
        return result;
    });
}

extern "C" int NDwgPrimsStart(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgPrimsStart();");
        // A start inside another block returns NRESULT_ERROR here, where the other block starts
        // return NRESULT_NOTHING.
        return blockStart(e, NRESULT_ERROR, levelPrimitives, [&] { return dwgPrimsStart(); });
    });
}

extern "C" int NDwgSetIfIntersecting(int mode)
{
    return nestCallFrame(NRESULT_DONE, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgSetIfIntersecting(%d);", mode);
        // The mode is taken only inside a primitives block. Elsewhere it is dropped with a
        // warning, yet the call still returns NRESULT_DONE, so the return value does not tell
        // whether the mode was set. There is no engine state test either.
        if (blockLevel(e) == levelPrimitives) dwgSetIfIntersecting(mode);
        else warnLevel();
        return NRESULT_DONE;
    });
}

extern "C" int NDwgPrimsEnd(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgPrimsEnd();");
        requireGeometryState(e);
        if (blockLevel(e) != levelPrimitives) {
            warnLevel();
            return NRESULT_NOTHING;
        }
        dwgInputState& s = dwgInput(e);
        // The buffer has to be ready before dwgPrimsEnd runs.
        dwgEnsureAssemblyBuffer();
        int result = dwgPrimsEnd();
        // The rebuild runs only after a successful end and with the intersecting flag at 1. s is a
        // reference, so the flag is read as it stands after dwgPrimsEnd. The rebuild does not
        // alter the result returned.
        if (result == 1 && s.intersecting == 1) dwgRebuildPrimitiveProfiles();
        // On any other result the primitives block stays open.
        if (result == 1) blockLevel(e) = levelNone;
        return result;
    });
}

extern "C" int NDwgLeadinsStart(int kind, double angle)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgLeadinsStart(%d, %lf);", kind, angle);
        return blockStart(e, NRESULT_NOTHING, levelLeads, [&] { return dwgStartLeadins(kind, angle); });
    });
}

extern "C" int NDwgLeadinsEnd(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgLeadinsEnd();");
        // The lead list is released whatever the result.
        return leadBlockEnd(e, true);
    });
}

extern "C" int NDwgAddLine(double x1, double y1, double x2, double y2)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgAddLine(%lf, %lf, %lf, %lf);", x1, y1, x2, y2);
        return entityCall(e, nestMsgAddLine, false, [&] { return dwgAddLine(x1, y1, x2, y2); });
    });
}

extern "C" int NDwgAddArc(double cx, double cy, double sx, double sy, double sweep)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgAddArc(%lf, %lf, %lf, %lf, %lf);", cx, cy, sx, sy, sweep);
        // A full turn counter-clockwise is a circle; a clockwise one is refused as too wide.
        if (std::fabs(sweep - geomTwoPi) < 1e-4) return NDwgAddCircle(cx, cy, std::hypot(sx - cx, sy - cy));
        return entityCall(e, nestMsgAddArc, false, [&] { return dwgAddArc(cx, cy, sx, sy, sweep); });
    });
}

extern "C" int NDwgAddCircle(double cx, double cy, double r)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgAddCircle(%lf, %lf, %lf);", cx, cy, r);
        // The true flag marks this as the one entity that may stand directly in a profiles block.
        return entityCall(e, nestMsgAddCircle, true, [&] { return dwgAddCircle(cx, cy, r); });
    });
}

extern "C" int NDwgAddDwellPoint(double x, double y, double value)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgAddDwellPoint(%lf, %lf, %lf);", x, y, value);
        // A refused dwell point is reported with the message for lines; twist points and the CPG
        // parameters do the same.
        return entityCall(e, nestMsgAddLine, false, [&] { return dwgAddDwellPoint(x, y, value); });
    });
}

extern "C" int NDwgAddTwistPoint(double x, double y, double value)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgAddTwistPoint(%lf, %lf, %lf);", x, y, value);
        return entityCall(e, nestMsgAddLine, false, [&] { return dwgAddTwistPoint(x, y, value); });
    });
}

extern "C" int NDwgSetCPGParams(double first, double second)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgSetCPGParams(%lf, %lf);", first, second);
        return entityCall(e, nestMsgAddLine, false, [&] { return dwgSetCpgParams(first, second); });
    });
}

extern "C" int NDwgChangeCutterDia(double diameter)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgChangeCutterDia(%lf);", diameter);
        requireGeometryState(e);
        int at = blockLevel(e);
        // The diameter can change only while a lead or a single profile is being collected; in a
        // primitives block the call warns and does nothing.
        if (at != levelLeads && at != levelProfile) {
            warnLevel();
            return NRESULT_NOTHING;
        }
        dwgChangeCutterDia(diameter);
        return NRESULT_DONE;
    });
}

extern "C" int NDwgClusterGeomStart(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgClusterGeomStart();");
        requireGeometryState(e);
        // The level is neither tested nor changed here, unlike in NDwgGeomStart.
        return dwgClusterGeomStart();
    });
}

extern "C" int NDwgClusterLeadinsStart(int kind, double angle)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgClusterLeadinsStart(%d, %lf);", kind, angle);
        requireGeometryState(e);
        // Each lead of a cluster opens its own block, whatever block was left open.
        int result = dwgStartLeadins(kind, angle);
        // The level is set whatever the start returned, so the matching NDwgClusterLeadinsEnd
        // passes its level test in either case.
        blockLevel(e) = levelLeads;
        return result;
    });
}

extern "C" int NDwgClusterLeadinsEnd(void)
{
    return nestCallFrame(NRESULT_NOTHING, [](nestEngine& e) -> int {
        e.journal.call(e.state, "\nNDwgClusterLeadinsEnd();");
        return leadBlockEnd(e, false);
    });
}

extern "C" int NDwgClusterGeomEnd(void)
{
    return nestCallFrame(NRESULT_DONE, [](nestEngine& e) -> int {
        // Writes the journal line and nothing more: an open lead block keeps its level, and the
        // engine state is not tested.
        e.journal.call(e.state, "\nNDwgClusterGeomEnd();");
        return NRESULT_DONE;
    });
}

// These four entry points do no work: they return 0 without writing a journal line or touching the
// engine.
extern "C" int dwgUnsupportedReadStart(void) { return 0; }
extern "C" int dwgUnsupportedReadWithArg(int) { return 0; }
extern "C" int dwgUnsupportedRead(void) { return 0; }
extern "C" int dwgUnsupportedReadEnd(void) { return 0; }
