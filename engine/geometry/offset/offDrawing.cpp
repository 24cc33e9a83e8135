/*
 * Walks a drawing profile by profile, picks a distance and a side for each from its kind and the
 * mode, and appends the offset results to the output drawing. Three entry points share that walk
 * and differ only in the options they pass. Boundaries and holes go through the closed-profile
 * offset, which may return several pieces; leads are instead outlined entity by entity as slots.
 * Profiles are taken in drawing order, and that order matters because a boundary's own distance
 * can replace the one used for later holes and leads.
 */
#include "engine/geometry/offset/offDrawing.h"

#include "engine/base/nestEngine.h"

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/offset/offChain.h"
#include "engine/geometry/offset/offProfile.h"

#include <cmath>
#include <functional>

namespace zorafit {

namespace {

// An own offset at least this large is used; below it the profile has none.
constexpr double ownOffsetFloor = -0.0001;
// A grown hole piece larger than its source hole by more than this is dropped.
constexpr double holeAreaSlack = 0.0001;
// A slot holds at most four entities (two sides and two caps), so it fits in one page.
constexpr int slotPageSize = 5;
constexpr int slotCapacity = 10;
constexpr int offDistanceSplitMode = 1;

// The defaults are the plain walk of offOffsetDrawing; the other entry points change only what
// differs.
struct walkOptions {
    offCornerType cornerType = offCornerType::mitre;
    bool writeSourceIndex = true;
    // Set, this forces counter-clockwise pieces, keeps grown hole pieces of whatever area, and
    // leaves the source index of the output at its default.
    bool grid = false;
    // A cluster part's walk: in mode 2 whether the holes of a member are offset, by member index.
    const std::function<bool(int member)>* memberHoles = nullptr;
};

// Zero counts as an own offset, and so does a value a rounding error below it, such as -0.00005;
// -1 means none.
bool hasOwnOffset(const nestPartProfile& p) { return p.offset >= ownOffsetFloor; }

// Pieces keep the counter-clockwise orientation, unless the run's part distance type 1 keeps
// them as they came.
void orient(profileEntityList& piece, bool always)
{
    // A negative area means clockwise. The grid walk passes always, so the run's setting has no
    // say there.
    if (geomProfileArea(piece, 0) < 0.0 && (always || nestCurrentEngine().order.params.PartDistType != 1))
        dwgReverseProfile(piece);
}

// Takes over the piece's list, so the caller's pointer is empty afterwards and any measuring of
// the piece must come first.
nestPartProfile outputProfile(const nestPartProfile& source, std::int16_t kind, std::unique_ptr<profileEntityList> list,
                              int sourceIndex, const walkOptions& options)
{
    nestPartProfile out;
    out.kind = kind;
    out.punch = source.punch;
    out.offset = source.offset;
    out.entities = std::move(list);
    if (!options.grid) {
        out.inputType = 0;
        out.sourceIndex = sourceIndex;
    }
    return out;
}

void walkDrawing(nestDrawing& drawing, double& dOther, double& dMain, int mode, int holeSwitch, int useOwnOffset,
                 nestDrawing& output, const walkOptions& options)
{
    // This writes into the input drawing, and includes profiles without entities, so the numbers
    // match the positions used for the output below.
    if (options.writeSourceIndex)
        for (int i = 0; i < drawing.count; ++i) drawing.at(i)->sourceIndex = i;
    // Modes 1 and 2 set both values before each use; another mode would offset boundaries and
    // holes by 0 to the left.
    double d = 0.0;
    int sideFlag = 0;
    for (int index = 0; index < drawing.count; ++index) {
        nestPartProfile& profile = *drawing.at(index);
        if (!profile.entities) continue;
        const profileEntityList& source = *profile.entities;
        if (profile.kind == profileBoundary) {
            if (mode == offModeShrink) {
                d = useOwnOffset == 1 && hasOwnOffset(profile) ? profile.offset : dMain;
                sideFlag = 0;
            } else if (mode == offModeGrow) {
                if (useOwnOffset == 1 && hasOwnOffset(profile)) {
                    d = profile.offset;
                    // The write-back reaches the caller and also the rest of this walk: with
                    // dOther 5 and a boundary offset of 3, later holes and leads without an own
                    // offset use 3, while those before the boundary used 5.
                    dOther = profile.offset;
                } else {
                    d = dOther;
                }
                sideFlag = 1;
            }
            std::unique_ptr<offLinkList> results;
            offOffsetDrawingProfile(source, d, sideFlag, options.cornerType, results);
            // One piece per source boundary stays a boundary and the others become holes: areas
            // 40, 900 and 12 make the second the boundary. A tie goes to the earlier piece, and
            // when no area is positive, as with pieces left clockwise, the first is taken.
            int largest = 0;
            double largestArea = 0.0;
            for (int p = 0; p < results->count; ++p) {
                profileEntityList& piece = *results->at(p)->entities;
                orient(piece, options.grid);
                double area = geomProfileArea(piece, 0);
                if (area > largestArea) largestArea = area, largest = p;
            }
            for (int p = 0; p < results->count; ++p) {
                std::int16_t kind = p == largest ? profileBoundary : profileHole;
                output.append(outputProfile(profile, kind, std::move(results->at(p)->entities), index, options));
            }
        } else if (profile.kind == profileHole) {
            if (mode == offModeShrink) {
                // Holes and leads use their own offset whatever useOwnOffset says. Without one, a
                // hole in mode 1 is offset by 0 and not by dOther.
                d = hasOwnOffset(profile) ? profile.offset : 0.0;
                sideFlag = 1;
            } else if (mode == offModeGrow) {
                // A hole skipped here is absent from the output, so its area counts as filled.
                // When memberHoles is set, holeSwitch is not consulted.
                if (options.memberHoles ? !(*options.memberHoles)(profile.memberNo) : holeSwitch == 0) continue;
                d = hasOwnOffset(profile) ? profile.offset : dOther;
                sideFlag = 0;
            }
            std::unique_ptr<offLinkList> results;
            offOffsetDrawingProfile(source, d, sideFlag, options.cornerType, results);
            // Growing the material should make a hole smaller, so a larger piece is no valid
            // remainder of it. For a hole of area 100, a piece of 100.00005 stays and one of
            // 100.0002 is dropped. Absolute values are compared because either outline may run
            // clockwise.
            double holeArea = std::fabs(geomProfileArea(source, 0));
            for (int p = 0; p < results->count; ++p) {
                profileEntityList& piece = *results->at(p)->entities;
                orient(piece, options.grid);
                if (!options.grid && mode == offModeGrow &&
                    std::fabs(geomProfileArea(piece, 0)) > holeArea + holeAreaSlack)
                    continue;
                output.append(outputProfile(profile, profileHole, std::move(results->at(p)->entities), index, options));
            }
        } else if (profile.kind == profileLeads || profile.kind == profileAngleLeads) {
            std::int16_t kind = mode == offModeShrink ? profileHole : profileBoundary;
            double leadD = hasOwnOffset(profile) ? profile.offset : dOther;
            // Each entity becomes an output profile of its own, so a lead of three entities gives
            // three slots. Unlike the pieces above, they keep the source's input type and lead
            // angle, in the grid walk too.
            for (int i = 0; i < source.count; ++i) {
                std::unique_ptr<profileEntityList> slot;
                offOffsetEntitySlot(*source.at(i), leadD, slot);
                nestPartProfile out;
                out.kind = kind;
                out.punch = profile.punch;
                out.offset = profile.offset;
                out.entities = std::move(slot);
                out.inputType = profile.inputType;
                out.leadAngle = profile.leadAngle;
                if (!options.grid) out.sourceIndex = index;
                output.append(std::move(out));
            }
        }
    }
}

// The cap is cleared first because the caller uses one variable for both ends. The sweep is a half
// turn in degrees from start.
void fillCap(profileEntity& cap, const Dpoint2& centre, double d, double start)
{
    cap = profileEntity{};
    geomSetArc(cap, centre, d, start, 180.0);
}

} // namespace

int offOffsetDrawing(nestDrawing& drawing, double& dOther, double& dMain, int mode, int holeSwitch, int useOwnOffset,
                     nestDrawing& output)
{
    walkDrawing(drawing, dOther, dMain, mode, holeSwitch, useOwnOffset, output, walkOptions{});
    return 1;
}

int offOffsetMemberDrawing(nestDrawing& drawing, double& dOther, double& dMain, int mode, int useOwnOffset,
                           nestDrawing& output, const std::function<bool(int member)>& offsetHoles)
{
    walkOptions options;
    // Only the address is kept, which is enough because the walk ends before this call returns.
    // The function must be callable once mode 2 meets a hole.
    options.memberHoles = &offsetHoles;
    walkDrawing(drawing, dOther, dMain, mode, 0, useOwnOffset, output, options);
    return 1;
}

int offOffsetDrawingProfiles(nestDrawing& drawing, double& dOther, double& dMain, int mode, int holeSwitch,
                             int useOwnOffset, nestDrawing& output, offCornerType cornerType)
{
    walkOptions options;
    options.cornerType = cornerType;
    // The grid walk leaves the source indices of the input drawing as they are.
    options.writeSourceIndex = false;
    options.grid = true;
    walkDrawing(drawing, dOther, dMain, mode, holeSwitch, useOwnOffset, output, options);
    return 1;
}

int offOffsetDrawingProfile(const profileEntityList& source, double d, int sideFlag, offCornerType cornerType,
                            std::unique_ptr<offLinkList>& results)
{
    // Left is the inside of a counter-clockwise profile. Every flag other than 0 selects the
    // right.
    return offOffsetProfileForward(source, d, sideFlag == 0 ? offSide::left : offSide::right, cornerType, results);
}

int offOffsetProfileForward(const profileEntityList& source, double d, offSide side, offCornerType cornerType,
                            std::unique_ptr<offLinkList>& results)
{
    return offOffsetProfile(source, d, side, 1, 1, cornerType, results);
}

// The entities are appended head to tail: right side forward, cap at the end, left side reversed,
// cap at the start. An entity of another kind leaves the list empty, and the result is still 1.
int offOffsetEntitySlot(const profileEntity& entity, double d, std::unique_ptr<profileEntityList>& list)
{
    list = std::make_unique<profileEntityList>(slotPageSize, slotCapacity);
    // At a distance of practically zero both sides coincide and a cap would have no radius, so the
    // slot is just the way out and back.
    bool caps = std::fabs(d) > geomCoincidence;
    offSegment outer, inner;
    if (entity.kind == entityLine) {
        Dpoint2 s, e;
        geomLineEntityPoints(entity, s, e);
        offOffsetEntity(entity, d, offSide::right, outer);
        offOffsetEntity(entity, d, offSide::left, inner);
        profileEntity back;
        geomEntityReverse(inner.entity, back);
        list->append(outer.entity);
        profileEntity cap;
        if (caps) {
            // For a line from (0,0) to (10,0) and d 2, the right side ends at (10,-2). The cap
            // starts there, turns half round (10,0) and arrives at (10,2), where the reversed left
            // side begins.
            fillCap(cap, e, d, geomLineAngle(e, offSegmentEnd(outer)));
            list->append(cap);
        }
        list->append(back);
        if (caps) {
            Dpoint2 backEnd;
            geomEntityEndPoint(back, backEnd);
            fillCap(cap, s, d, geomLineAngle(s, backEnd));
            list->append(cap);
        }
    } else if (entity.kind == entityCircle) {
        offOffsetEntity(entity, d, offSide::right, outer);
        list->append(outer.entity);
        // A circle has no ends to cap. Its second offset is added only if it exists, since a
        // distance beyond the radius can leave none.
        if (offOffsetEntity(entity, d, offSide::left, inner)) list->append(inner.entity);
    } else if (entity.kind == entityArc) {
        offOffsetEntity(entity, d, offSide::right, outer);
        offOffsetEntity(entity, d, offSide::left, inner);
        for (offSegment* s : {&outer, &inner}) {
            double a = s->entity.startAngle();
            geomWrapAngle360(a);
            s->entity.setStartAngle(a);
        }
        Dpoint2 start, end;
        geomEntityStartPoint(entity, start);
        geomEntityEndPoint(entity, end);
        // Builds a cap from its two end points and its starting direction, which is perpendicular
        // to the radius from the entity's end. The length check keeps a zero vector from being
        // normalised.
        auto capFrom = [&](const Dpoint2& pivot, const Dpoint2& from, const Dpoint2& to, profileEntity& cap) {
            Dvector2 radial, tangent;
            geomVectorFromPoints(pivot, from, radial);
            if (geomVectorLength(radial) > 0.0) geomVectorNormalize(radial, radial);
            geomVectorPerpendicular(radial, tangent);
            return offArcFromTangentRecord(from, to, tangent, cap);
        };
        profileEntity endCap, startCap;
        bool hasEnd = caps && capFrom(end, offSegmentEnd(outer), offSegmentEnd(inner), endCap);
        bool hasStart = caps && capFrom(start, offSegmentStart(inner), offSegmentStart(outer), startCap);
        // Either side may have collapsed, depending on which way the arc turns, so both are
        // checked. The caps were built from the ends of both sides beforehand and are added
        // regardless.
        if (outer.state == offStateKept) list->append(outer.entity);
        if (hasEnd) list->append(endCap);
        if (inner.state == offStateKept) {
            profileEntity back;
            geomEntityReverse(inner.entity, back);
            list->append(back);
        }
        if (hasStart) list->append(startCap);
    }
    return 1;
}

// Both modes keep first plus second equal to d: for 6, mode 1 gives 6 and 0, mode 2 gives 3 and 3.
// Any other mode writes neither output.
int offSplitDistance(double d, double& first, double& second)
{
    if (offDistanceSplitMode == 1) {
        first = d;
        second = 0.0;
    } else if (offDistanceSplitMode == 2) {
        first = d / 2.0;
        second = d / 2.0;
    }
    return 1;
}

} // namespace zorafit
