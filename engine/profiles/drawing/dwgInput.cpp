/*
 * Turns the geometry calls for lines, arcs and circles into stored profiles of a target drawing. A
 * start call sets the mode and makes the collecting list, the adders append to the list of that
 * mode, and an end call checks and stores the result. Profiles and punches are joined end to end
 * as they arrive, loose primitives are chained only when their block ends, and leads are stored as
 * given. All calls share one input record, so blocks must be run one after another, and the target
 * must be set before a block that stores profiles.
 */
#include "engine/profiles/drawing/dwgInput.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/base/nestError.h"
#include "engine/base/nestParameters.h"
#include "engine/geometry/assembly/dwgChain.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/profiles/drawing/dwgPrimitivePrep.h"
#include "engine/geometry/primitives/geomArcConstruct.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/offset/offProfile.h"

namespace zorafit {

namespace {

// Entities hold their sweep in degrees while the input calls take radians.
constexpr double degreesPerRadian = 180 / std::numbers::pi;
constexpr double radiansPerDegree = std::numbers::pi / 180;
// 2 pi less 1e-4: the widest sweep an arc may have.
constexpr double widestSweep = 6.2830853071795865;
// Used as a length for the smallest line, radius and circle, and as an angle in degrees by
// snapSweep.
constexpr double sizeLimit = 1e-4;
constexpr int entityLimit = 40000;
constexpr int leadLimit = 10000;

// A thrown warning ends the back end with 0 after its report; a fatal record goes on up.
template <class Body> int guarded(Body&& body)
{
    try {
        return body();
    } catch (const nestErrorRecord& record) {
        if (record.severity >= nestSeverity::fatal) throw;
        nestErrorReport(record);
        return 0;
    }
}

const char* ownerName()
{
    nestEngine& engine = nestCurrentEngine();
    // The offset service's chains belong to no part or sheet.
    if (engine.state == nestStateOffset || engine.dwgOwnerName.empty()) return "Unknown";
    return engine.dwgOwnerName.c_str();
}

// The entity list the adders of the current mode fill; null for primitives and other modes.
profileEntityList* chainList(dwgInputState& s)
{
    switch (s.mode) {
    case dwgModeProfiles:
    case dwgModeOffsetChain:
        return s.profileEntities.get();
    case dwgModePunches:
        return s.punchEntities.get();
    case dwgModeLeads:
        return s.leadEntities.get();
    default:
        return nullptr;
    }
}

bool chained(int mode) { return mode == dwgModeProfiles || mode == dwgModeOffsetChain || mode == dwgModePunches; }

// The last entity of the current list, for the annotations; null when there is none.
profileEntity* lastEntity(dwgInputState& s)
{
    // Primitives are kept in a wrapper type, so their entity is reached separately.
    if (s.mode == dwgModePrimitives) {
        if (!s.primitives || s.primitives->count == 0) return nullptr;
        return &s.primitives->itemAt(s.primitives->count - 1)->entity;
    }
    profileEntityList* list = chainList(s);
    if (!list || list->count == 0) return nullptr;
    return list->itemAt(list->count - 1);
}

// Appends to a list that takes at most limit entries; a full list is released with its message.
template <class List, class Item> int appendLimited(std::unique_ptr<List>& list, Item item, int limit, int message)
{
    // Releasing the full list makes the following adds fail here too, and the end of a profile,
    // punch or primitives block then finds no list and gives 0.
    if (!list || list->count >= limit) {
        list.reset();
        nestReportMessage(message, nestSeverity::error, nestOutput::shown);
        return 0;
    }
    list->append(std::move(item));
    return 1;
}

// Appends to the list of the input mode.
int appendEntity(dwgInputState& s, profileEntity e)
{
    // Annotations are cleared on each new entity, because the dwell, twist and cpg calls fill them
    // in afterwards on the last entity.
    e.twistFlag = 0;
    e.dwellFlag = 0;
    e.cpgFirst = -1.0;
    e.cpgSecond = -1.0;
    e.twistValue = 0.0;
    e.dwellValue = 0.0;
    switch (s.mode) {
    case dwgModePrimitives:
        return appendLimited(s.primitives, dwgPrimitive{e, 1, 0}, entityLimit, nestMsgTooManyEntities);
    case dwgModeProfiles:
    case dwgModeOffsetChain:
        return appendLimited(s.profileEntities, e, entityLimit, nestMsgTooManyEntities);
    case dwgModePunches:
        return appendLimited(s.punchEntities, e, entityLimit, nestMsgTooManyPunches);
    case dwgModeLeads:
        return appendLimited(s.leadEntities, e, leadLimit, nestMsgTooManyLeads);
    default:
        return 0;
    }
}

// The entities copied into a list sized for them; the collecting list is emptied.
std::unique_ptr<profileEntityList> takeSized(profileEntityList& list)
{
    auto sized = dwgNewEntityListFor(list.count);
    for (int i = 0; i < list.count; ++i) sized->append(*list.at(i));
    list.count = 0;
    return sized;
}

// Closes and checks the collected profile that starts at chainStart and ends at lastEnd; null
// when it is dropped (reported when open).
std::unique_ptr<profileEntityList> closedProfile(profileEntityList& list, Dpoint2 chainStart, Dpoint2 lastEnd,
                                                 bool closeGap, bool& snapFailed, bool* turned = nullptr)
{
    snapFailed = false;
    // Merging comes before the count is tested, because the tests below treat a single entity
    // differently from a loop.
    dwgMergeHalfArcs(list);
    if (list.count > 1) {
        // Profiles and offset chains ask for the gap to be closed; punches do not, so their ends
        // must already meet within geomCoincidence.
        if (closeGap && !dwgCloseProfileGap(list, chainStart, lastEnd)) snapFailed = true;
        if (geomDistance(lastEnd, chainStart) > geomCoincidence) {
            nestReportMessage(nestMsgOpenProfile, nestSeverity::warning, nestOutput::shown, ownerName(), lastEnd.x,
                              lastEnd.y, chainStart.x, chainStart.y);
            // Emptying the list here keeps the dropped entities out of the next profile.
            list.count = 0;
            return nullptr;
        }
    } else if (list.count == 1 && list.at(0)->kind != entityCircle) {
        nestReportMessage(nestMsgOpenProfile, nestSeverity::warning, nestOutput::shown, ownerName(), lastEnd.x,
                          lastEnd.y, chainStart.x, chainStart.y);
        list.count = 0;
        return nullptr;
    }
    if (list.count == 0) return nullptr;
    auto sized = takeSized(list);
    // A negative area means the profile runs clockwise; it is reversed so that stored profiles run
    // counter-clockwise.
    if (geomProfileArea(*sized, 0) < 0.0) {
        dwgReverseProfile(*sized);
        if (turned) *turned = true;
    }
    return sized;
}

int endClosedProfile(dwgInputState& s, profileEntityList* list, bool closeGap)
{
    if (!list) return 0;
    bool snapFailed = false;
    auto sized = closedProfile(*list, s.chainStart, s.lastEnd, closeGap, snapFailed);
    if (!sized) {
        // A dropped or empty profile still gives 1, so one open loop does not fail the block. Its
        // cutter diameter is forgotten, or the next stored profile could take it over.
        s.cutterDiameter = -1.0;
        return 1;
    }
    if (!s.target) return 0;
    return dwgStoreProfile(*s.target, std::move(sized), s.currentKind);
}

// The largest counted profile goes first.
void largestToFront(nestDrawing& drawing)
{
    int index = 0;
    double largest = 0.0;
    double net = 0.0;
    dwgDrawingNetArea(drawing, index, largest, net);
    if (index > 0) dwgSwapProfileToFront(index, drawing);
}

// Removes rounding left by the change from radians: 90.00005 becomes 90 and -179.99996 becomes
// -180, while 45.00005 stays, as the marks are 0, 90, 180 and 360 of either sign.
double snapSweep(double degrees)
{
    const double marks[4] = {0.0, 90.0, 180.0, 360.0};
    for (double m : marks) {
        if (std::fabs(degrees - m) <= sizeLimit) return m;
        if (std::fabs(degrees + m) <= sizeLimit) return -m;
    }
    return degrees;
}

} // namespace

profileEntity geomMakeArc(double cx, double cy, double sx, double sy, double sweepRadians)
{
    profileEntity e;
    e.kind = entityArc;
    Dpoint2 c{cx, cy};
    Dpoint2 p{sx, sy};
    e.setCentre(c);
    // The radius is taken from the start point, so the arc passes through it exactly as given.
    e.setRadius(geomDistance(c, p));
    e.setStartAngle(geomLineAngle(c, p));
    e.setSweep(snapSweep(sweepRadians * degreesPerRadian));
    return e;
}

// The drawing is borrowed: whoever sets it must pass null before the drawing is destroyed.
void dwgSetTargetDrawing(nestDrawing* drawing) { dwgInput().target = drawing; }

void dwgEmptyDrawing(nestDrawing& drawing)
{
    for (int i = 0; i < drawing.count; ++i) drawing.itemAt(i)->entities.reset();
    drawing.count = 0;
}

int dwgPrimsStart()
{
    dwgInputState& s = dwgInput();
    s.automaticKind = 1;
    if (!s.target) {
        nestReportMessage(nestMsgProfilesNotReady, nestSeverity::error, nestOutput::shown);
        return 0;
    }
    // Starting a block discards the profiles the target already holds.
    dwgEmptyDrawing(*s.target);
    s.mode = dwgModePrimitives;
    s.primitives = std::make_unique<dwgPrimitiveList>(dwgAssemblyPage, dwgAssemblyCapacity);
    return 1;
}

// The value must be set before dwgPrimsEnd reads it: 1 marks primitives that may cross, 2 also
// sets the split flag, and other values clear both.
int dwgSetIfIntersecting(int value)
{
    dwgInputState& s = dwgInput();
    s.split = 0;
    if (value == 2) {
        s.intersecting = 1;
        s.split = 1;
    } else {
        s.intersecting = value == 1 ? 1 : 0;
    }
    return 1;
}

int dwgPrimsEnd()
{
    dwgInputState& s = dwgInput();
    if (!s.target || !s.primitives) return 0;
    // Taking the list out of the state means it is released on each way out, and a second end call
    // gives 0.
    std::unique_ptr<dwgPrimitiveList> buffer = std::move(s.primitives);
    if (s.intersecting == 1) {
        // The count is taken before short and duplicate primitives are dropped, so it is the
        // number that was entered.
        s.primitivesRecorded = buffer->count;
        buffer = dwgDropShortPrimitives(std::move(buffer), geomConnectingDistance());
        buffer = dwgDropDuplicatePrimitives(std::move(buffer));
    }
    std::unique_ptr<dwgChainItemList> chains;
    {
        int page = 0, capacity = 0;
        nestPagedSizeForCount(buffer->count, page, capacity);
        dwgChainItemList items(page, capacity);
        for (int i = 0; i < buffer->count; ++i) {
            dwgChainItem item;
            item.entity = buffer->at(i)->entity;
            items.append(std::move(item));
        }
        buffer.reset();
        offFlags flags = offCurrentFlags();
        flags.primsMayIntersect = s.intersecting == 1 ? 1 : 0;
        // The scope holds the flag for the chaining alone, so the offset flags outside this block
        // are not left changed.
        offFlagsScope scope(flags);
        dwgChainPrimitives(items, chains, dwgChainChooseNext, 1, 0, dwgChainCounterClockwise, geomConnectingDistance());
    }
    nestDrawing& drawing = *s.target;
    for (int i = 0; chains && i < chains->count; ++i) {
        const dwgChainItem& chain = *chains->at(i);
        // Open chains are left out; a closed one is a loop or a single circle. Crossing
        // primitives keep every chain: the rebuild that follows cuts them into loops and keeps
        // the open pieces as lead entities (a chain merged with a touching open one is open).
        // Until then an open chain is stored as lead entities, so that it is neither taken for
        // the largest profile nor classified.
        if (!chain.list || chain.list->count == 0) continue;
        const bool closed = chain.closed == dwgChainClosed;
        // Open chains are skipped unless primitives may cross.
        if (!closed && s.intersecting != 1) continue;
        const profileEntityList& loop = *chain.list;
        // A lone circle gets a small fixed list; other loops get one sized for their count.
        auto list = loop.count == 1 && loop.at(0)->kind == entityCircle ? dwgNewEntityList(2, 4)
                                                                        : dwgNewEntityListFor(loop.count);
        for (int k = 0; k < loop.count; ++k) list->append(*loop.at(k));
        if (!dwgStoreProfile(drawing, std::move(list), closed ? profileChained : profileLeads)) return 0;
    }
    if (drawing.count == 0) return 0;
    largestToFront(drawing);
    nestPartProfile& first = *drawing.itemAt(0);
    first.kind = profileBoundary;
    first.punch = 0;
    geomBox outer;
    geomProfileExtents(*first.entities, outer);
    for (int i = 1; i < drawing.count; ++i) {
        nestPartProfile& p = *drawing.itemAt(i);
        // Lead entities keep their kind, as only closed chains were stored as profileChained.
        if (p.kind != profileChained) continue;
        geomBox box;
        geomProfileExtents(*p.entities, box);
        // Boxes are compared, not outlines. With an outer box of 0 to 10 on both axes, a loop
        // within 2 to 4 becomes a hole, and one at 12 to 15 becomes another boundary.
        p.kind = geomBoxContainment(outer, box) == boxSecondInside ? profileHole : profileBoundary;
        p.punch = 0;
    }
    return 1;
}

// With automaticKind 1 the kinds are settled in dwgProfsEnd; otherwise each profile takes the kind
// given to dwgClosedProfStart. Without a target an error is reported and 0 returned.
int dwgProfsStart(int automaticKind)
{
    dwgInputState& s = dwgInput();
    return guarded([&] {
        s.automaticKind = automaticKind;
        if (!s.target) throw nestErrorDwgBuild(nestMsgProfilesNotReady, nestSeverity::error, nestOutput::shown);
        dwgEmptyDrawing(*s.target);
        s.mode = dwgModeProfiles;
        s.profileEntities = dwgNewEntityList(dwgAssemblyPage, dwgAssemblyCapacity);
        return 1;
    });
}

// Begins one profile inside the block. It clears the cutter diameter, so dwgChangeCutterDia has to
// be called after this, not before.
void dwgClosedProfStart(int kind)
{
    dwgInputState& s = dwgInput();
    guarded([&] {
        s.cutterDiameter = -1.0;
        if (s.profileEntities) s.profileEntities->count = 0;
        // In automatic mode the given kind is ignored, whatever its value.
        if (s.automaticKind == 1) {
            s.currentKind = profileChained;
        } else if ((kind >= 0 && kind <= 2) || (kind >= 11 && kind <= 15)) {
            s.currentKind = kind;
        } else {
            // A kind outside the accepted ranges switches the rest of the block to automatic. -1
            // asks for this without a message; another value, such as 5, is reported as a warning,
            // after the state is already set.
            s.automaticKind = 1;
            s.currentKind = profileChained;
            if (kind != -1) throw nestErrorDwgBuild(nestMsgProfileType, nestSeverity::warning, nestOutput::shown);
        }
        return 1;
    });
}

int dwgClosedProfEnd()
{
    dwgInputState& s = dwgInput();
    return endClosedProfile(s, s.profileEntities.get(), true);
}

int dwgProfsEnd()
{
    dwgInputState& s = dwgInput();
    if (!s.profileEntities || !s.target) return 0;
    nestDrawing& drawing = *s.target;
    if (drawing.count > 0) {
        // The largest profile must be in front before the kinds are given out by position.
        largestToFront(drawing);
        if (s.automaticKind == 1) {
            drawing.itemAt(0)->kind = profileBoundary;
            for (int i = 1; i < drawing.count; ++i)
                if (drawing.itemAt(i)->kind == profileChained) drawing.itemAt(i)->kind = profileHole;
        }
    }
    // The collecting list lives for the whole block, so it is released here and not at each
    // profile end.
    s.profileEntities.reset();
    return drawing.count > 0 ? 1 : 0;
}

// Unlike dwgProfsStart this does not empty the target, so punches are added behind the profiles
// already stored.
int dwgPunchProfsStart()
{
    dwgInputState& s = dwgInput();
    return guarded([&] {
        s.automaticKind = 0;
        if (!s.target) throw nestErrorDwgBuild(nestMsgProfilesNotReady, nestSeverity::error, nestOutput::shown);
        s.mode = dwgModePunches;
        s.punchEntities = dwgNewEntityList(dwgAssemblyPage, dwgAssemblyCapacity);
        return 1;
    });
}

// The kind argument is unused: a profile in this block is stored as a punch.
void dwgClosedPunchProfStart(int)
{
    dwgInputState& s = dwgInput();
    s.currentKind = profilePunch;
    if (s.punchEntities) s.punchEntities->count = 0;
}

int dwgClosedPunchProfEnd()
{
    dwgInputState& s = dwgInput();
    return endClosedProfile(s, s.punchEntities.get(), false);
}

int dwgPunchProfsEnd()
{
    dwgInputState& s = dwgInput();
    if (!s.punchEntities || !s.target) return 0;
    s.punchEntities.reset();
    return s.target->count > 0 ? 1 : 0;
}

// Lead entities are not joined to one another, so their adders accept any start point. The list
// takes at most 10000 of them.
int dwgStartLeadins(int kind, double angle)
{
    dwgInputState& s = dwgInput();
    s.leadEntities = dwgNewEntityList(25, leadLimit);
    s.currentKind = kind;
    s.leadAngle = angle;
    s.mode = dwgModeLeads;
    return 1;
}

int dwgEndLeadins()
{
    dwgInputState& s = dwgInput();
    // When the list was released for overflowing, an empty profile is stored in its place.
    auto sized = s.leadEntities ? takeSized(*s.leadEntities) : dwgNewEntityListFor(0);
    s.leadEntities.reset();
    int result = s.target ? dwgStoreProfile(*s.target, std::move(sized), s.currentKind) : 0;
    // The angle is cleared only after the store, which reads it for angle leads.
    s.leadAngle = 0.0;
    return result;
}

// Checks and empties the target but leaves the mode and the collecting lists as they are.
int dwgClusterGeomStart()
{
    dwgInputState& s = dwgInput();
    return guarded([&] {
        if (!s.target) throw nestErrorDwgBuild(nestMsgProfilesNotReady, nestSeverity::error, nestOutput::shown);
        dwgEmptyDrawing(*s.target);
        return 1;
    });
}

// Adds a line and, within a chain, joins it to the previous end. The length is checked on the
// points as given, before any joining.
int dwgAddLine(double x1, double y1, double x2, double y2)
{
    dwgInputState& s = dwgInput();
    return guarded([&] {
        Dpoint2 start{x1, y1};
        const Dpoint2 end{x2, y2};
        if (geomDistance(start, end) <= sizeLimit)
            throw nestErrorDwgBuild(nestMsgLineTooSmall, nestSeverity::error, nestOutput::shown, x1, y1, x2, y2);
        if (chained(s.mode)) {
            profileEntityList* list = chainList(s);
            if (list && list->count > 0) {
                double gap = geomDistance(s.lastEnd, start);
                // A gap within geomCoincidence is ignored. A wider one up to the connecting
                // distance is closed by moving the start: with a distance of 0.1, a line from
                // (10.05, 0) after an end at (10, 0) starts at (10, 0). Beyond that the line is
                // refused with a warning.
                if (gap > geomCoincidence) {
                    if (gap > geomConnectingDistance() + geomCoincidence)
                        throw nestErrorGenBuild(nestMsgOpenProfile, nestSeverity::warning, nestOutput::shown,
                                                ownerName(), s.lastEnd.x, s.lastEnd.y, start.x, start.y);
                    start = s.lastEnd;
                }
            } else {
                // The first entity fixes the point that the end of the profile must return to.
                s.chainStart = start;
            }
        }
        if (!appendEntity(s, geomMakeLine(start.x, start.y, end.x, end.y))) return 0;
        // Set only after the entity was accepted, so a refused line does not move the end of the
        // chain.
        s.lastEnd = end;
        return 1;
    });
}

int dwgAddArc(double cx, double cy, double sx, double sy, double sweep)
{
    dwgInputState& s = dwgInput();
    return guarded([&] {
        Dpoint2 c{cx, cy};
        Dpoint2 start{sx, sy};
        if (geomDistance(c, start) <= sizeLimit)
            throw nestErrorDwgBuild(nestMsgArcTooSmall, nestSeverity::error, nestOutput::shown, cx, cy, sx, sy);
        // The sign gives the direction and the limit holds for both. A full turn is refused here
        // and has to be entered with dwgAddCircle.
        if (std::fabs(sweep) >= widestSweep)
            throw nestErrorDwgBuild(nestMsgArcSweep, nestSeverity::error, nestOutput::shown, sweep);
        if (chained(s.mode)) {
            profileEntityList* list = chainList(s);
            if (list && list->count > 0) {
                double gap = geomDistance(s.lastEnd, start);
                if (gap > geomCoincidence) {
                    if (gap > geomConnectingDistance() + geomCoincidence)
                        throw nestErrorGenBuild(nestMsgOpenProfile, nestSeverity::warning, nestOutput::shown,
                                                ownerName(), s.lastEnd.x, s.lastEnd.y, start.x, start.y);
                    profileEntity moved = geomMakeArc(cx, cy, sx, sy, sweep);
                    // The arc keeps its end and its direction at the moved start.
                    geomEntitySnapEndPoint(moved, s.lastEnd, 1);
                    // Snapping can change the centre and the sweep, so both are read back; the end
                    // point below is worked out from them.
                    c = moved.centre();
                    sweep = moved.sweep() * radiansPerDegree;
                    start = s.lastEnd;
                }
            } else {
                s.chainStart = start;
            }
        }
        if (!appendEntity(s, geomMakeArc(c.x, c.y, start.x, start.y, sweep))) return 0;
        double dx = start.x - c.x;
        double dy = start.y - c.y;
        // Turns the start about the centre by the sweep. With centre (0, 0), start (1, 0) and
        // sweep pi/2 the end is (0, 1), so a positive sweep runs counter-clockwise.
        s.lastEnd = {dx * std::cos(sweep) - dy * std::sin(sweep) + c.x,
                     dy * std::cos(sweep) + dx * std::sin(sweep) + c.y};
        return 1;
    });
}

// A radius at or below 1e-4, negative ones included, is refused. The chain start and end are left
// alone, since a circle forms a closed profile by itself.
int dwgAddCircle(double cx, double cy, double r)
{
    dwgInputState& s = dwgInput();
    return guarded([&] {
        if (r <= sizeLimit) throw nestErrorDwgBuild(nestMsgCircleTooSmall, nestSeverity::error, nestOutput::shown, r);
        return appendEntity(s, geomMakeCircle(cx, cy, r));
    });
}

// Applies to the entity added last, so it must follow that entity directly and come before the
// profile end, which empties the list. With no entity it gives 0.
int dwgAddDwellPoint(double x, double y, double value)
{
    profileEntity* e = lastEntity(dwgInput());
    if (!e) return 0;
    e->dwellFlag = 1;
    e->dwellX = x;
    e->dwellY = y;
    e->dwellValue = value;
    return 1;
}

// Twist has its own flag and fields, so an entity can carry a twist and a dwell point together.
int dwgAddTwistPoint(double x, double y, double value)
{
    profileEntity* e = lastEntity(dwgInput());
    if (!e) return 0;
    e->twistFlag = 1;
    e->twistX = x;
    e->twistY = y;
    e->twistValue = value;
    return 1;
}

// Replaces the pair of -1 values that appendEntity gave the entity.
int dwgSetCpgParams(double first, double second)
{
    profileEntity* e = lastEntity(dwgInput());
    if (!e) return 0;
    e->cpgFirst = first;
    e->cpgSecond = second;
    return 1;
}

// The diameter holds for one stored profile, as dwgStoreProfile sets it back to -1. Primitives
// refuse it with 0; modes other than profiles and leads accept the call but ignore the value.
int dwgChangeCutterDia(double diameter)
{
    dwgInputState& s = dwgInput();
    if (s.mode == dwgModePrimitives) return 0;
    if (s.mode == dwgModeProfiles || s.mode == dwgModeLeads) s.cutterDiameter = diameter;
    return 1;
}

// Shares the profile list with dwgProfsStart, so an unfinished profile block would lose its
// entities. No target is needed, since the chain is handed back and not stored.
int dwgOffsetChainStart()
{
    dwgInputState& s = dwgInput();
    s.mode = dwgModeOffsetChain;
    s.profileEntities = dwgNewEntityList(dwgAssemblyPage, dwgAssemblyCapacity);
    return 1;
}

int dwgCloseEntityChain(int closed, std::unique_ptr<profileEntityList>& profile,
                        std::unique_ptr<profileEntityList>& out, int& reversed)
{
    reversed = 0;
    if (!profile) return 0;
    std::unique_ptr<profileEntityList> list;
    if (closed) {
        bool snapFailed = false;
        bool turned = false;
        Dpoint2 first, last;
        // The ends are read from the entities and not from the input state, because the list may
        // have been collected elsewhere.
        if (profile->count > 0) {
            geomEntityStartPoint(*profile->at(0), first);
            geomEntityEndPoint(*profile->at(profile->count - 1), last);
        }
        list = closedProfile(*profile, first, last, true, snapFailed, &turned);
        // A gap that could not be closed fails the call, and the chain is released even so.
        if (snapFailed) {
            profile.reset();
            return 0;
        }
        // An empty or dropped chain gives an empty list, so out is not null when the call returns
        // 1.
        if (!list) list = dwgNewEntityListFor(0);
        // A turned chain starts again with its reversed first entity.
        if (turned) {
            // Reversing A, B, C gives C, B, A, each turned round; moving the last to the front
            // gives A, C, B.
            dwgRotateEntitiesRight(*list);
            reversed = 1;
        }
    } else {
        list = takeSized(*profile);
    }
    profile.reset();
    out = std::move(list);
    return 1;
}

int dwgStoreProfile(nestDrawing& drawing, std::unique_ptr<profileEntityList> list, int kind)
{
    dwgInputState& s = dwgInput();
    // Both the fixed limit and the drawing's own capacity apply, whichever is reached first.
    if (drawing.count >= dwgProfileLimit || drawing.count >= drawing.capacity()) {
        s.cutterDiameter = -1.0;
        nestReportMessage(nestMsgTooManyProfiles, nestSeverity::error, nestOutput::shown);
        return 0;
    }
    nestPartProfile p = dwgNewProfile();
    p.kind = static_cast<std::int16_t>(kind == profilePunch ? profileBoundary : kind);
    p.punch = kind == profilePunch ? 1 : 0;
    // Zero counts as a given diameter. With a clearance of 4, a diameter of 6 gives 2 + 6 = 8,
    // while the unset -1 stores -1, which dwgCompleteProfileOffsets can fill in later.
    p.offset = s.cutterDiameter >= -1e-4 ? nestParams().Clearance / 2.0 + s.cutterDiameter : -1.0;
    p.entities = std::move(list);
    // Keeps the kind as it was passed in, since a punch is stored above as a boundary.
    p.inputType = static_cast<std::int16_t>(kind);
    p.leadAngle = kind == profileAngleLeads ? s.leadAngle : -1.0;
    drawing.append(std::move(p));
    s.cutterDiameter = -1.0;
    return 1;
}

} // namespace zorafit
