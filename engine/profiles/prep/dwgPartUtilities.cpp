/*
 * Edits a part's drawing in place and answers two questions about it and the run. Profiles are
 * removed by kind through one shared compaction, emptied of their geometry, or joined with the
 * leads of the same source index into new boundary profiles. The circle test compares box areas to
 * find the profiles that span the whole part. The base angle comes from the current engine's last
 * nesting direction and corner, so it follows that shared state at each call.
 */
#include "engine/profiles/prep/dwgPartUtilities.h"

#include <cmath>
#include <utility>

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/profiles/cellmap/cmapRasterise.h"

namespace zorafit {

namespace {

// Survivors slide down over dropped slots and keep their order. Dropping holes from hole,
// boundary, hole, boundary moves slot 1 to 0 and 3 to 1, then returns 2.
template <typename Drop> int removeProfiles(nestDrawing& drawing, Drop drop)
{
    int kept = 0;
    for (int i = 0; i < drawing.count; ++i) {
        nestPartProfile* profile = drawing.at(i);
        if (!profile || drop(*profile)) continue;
        if (kept != i) *drawing.at(kept) = std::move(*profile);
        ++kept;
    }
    const int removed = drawing.count - kept;
    // Clears the vacated tail, so it must run while the count still holds the old length.
    for (int i = kept; i < drawing.count; ++i) *drawing.at(i) = nestPartProfile{};
    drawing.count = kept;
    return removed;
}

} // namespace

// Only the kind decides; the punch flag is not consulted.
void profileListRemoveHoles(nestDrawing& drawing)
{
    removeProfiles(drawing, [](const nestPartProfile& p) { return p.kind == profileHole; });
}

int profileListRemoveLeads(nestDrawing& drawing)
{
    return removeProfiles(
        drawing, [](const nestPartProfile& p) { return p.kind == profileLeads || p.kind == profileAngleLeads; });
}

// Profiles keep their slots and kinds and the count stays, so indices remain valid, but later
// readers must accept null entities.
void profileListDeleteItems(nestDrawing& drawing)
{
    for (int i = 0; i < drawing.count; ++i)
        if (nestPartProfile* profile = drawing.at(i)) profile->entities.reset();
}

namespace {

double boxArea(const double box[4]) { return (box[2] - box[0]) * (box[3] - box[1]); }

bool oneCircle(const nestPartProfile& profile)
{
    return profile.entities && profile.entities->count == 1 && profile.entities->at(0)->kind == entityCircle;
}

} // namespace

// Only profiles whose box area matches the whole drawing's within 1e-6 have a say. With an outer
// circle of radius 100 (area 40000), a hole of radius 20 (1600) is ignored.
int dwgIsCirclePart(const nestDrawing& drawing)
{
    double whole[4];
    if (!cmapProfilesBox(drawing, whole)) return 0;
    int answer = 0;
    bool boundaryCircle = false;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* profile = drawing.at(i);
        double box[4];
        if (!profile || !cmapProfileBox(*profile, box) || std::fabs(boxArea(box) - boxArea(whole)) > 1e-6) continue;
        // A lead spanning the full box settles the answer at once, whatever came before.
        if (profile->kind == profileLeads || profile->kind == profileAngleLeads) return 0;
        if (!profile->entities || profile->entities->count != 1) continue;
        if (profile->kind == profileBoundary) {
            answer = oneCircle(*profile) ? 1 : 0;
            // Stays set once a full-size circle boundary is seen, so a later full-size circular
            // hole can restore an answer that another boundary reset to 0.
            boundaryCircle = boundaryCircle || answer == 1;
        } else if (profile->kind == profileHole && oneCircle(*profile) && boundaryCircle) {
            answer = 1;
        }
    }
    return answer;
}

namespace {

bool leadEntityProfile(const nestPartProfile& profile)
{
    return profile.kind == profileLeads || profile.kind == profileAngleLeads;
}

// Where a profile starts: its first line's or arc's start; a circle starts at angle 0.
Dpoint2 profileStart(const profileEntity& first)
{
    if (first.kind == entityCircle) return {first.centre().x + first.radius(), first.centre().y};
    return geomEntityStart(first);
}

// The lead joined to its profile: a line from the lead's end to the profile's start, the
// profile's entities, then the lead's.
void joinLead(const profileEntityList& profile, const profileEntityList& lead, bool reverseLead, profileEntityList& out)
{
    std::unique_ptr<profileEntityList> turned = dwgCopyEntities(lead, lead.pageSize(), lead.capacity());
    // Reversal must precede reading the end point, because the joining line then leaves from the
    // lead's original start.
    if (reverseLead) dwgReverseProfile(*turned);
    Dpoint2 from = geomEntityEnd(*turned->at(turned->count - 1));
    Dpoint2 to = profileStart(*profile.at(0));
    out.append(geomMakeLine(from.x, from.y, to.x, to.y));
    dwgAppendEntities(out, profile);
    dwgAppendEntities(out, *turned);
}

} // namespace

// Returns 1 even when nothing matches.
int dwgAttachLeadEntities(nestDrawing& drawing, const nestDrawing& leads)
{
    const int profiles = drawing.count; // the appended profiles are not joined again
    for (int i = 0; i < profiles; ++i) {
        for (int j = 0; j < leads.count; ++j) {
            const nestPartProfile& profile = *drawing.at(i);
            const nestPartProfile* lead = leads.at(j);
            if (!lead || !lead->entities || lead->entities->count == 0 || lead->sourceIndex != profile.sourceIndex)
                continue;
            // Kinds must agree unless the profile is itself a lead.
            if (lead->kind != profile.kind && !leadEntityProfile(profile)) continue;
            // A boundary lead is copied without joining, so its profile may be empty.
            bool alone = lead->kind == profileBoundary;
            if (!alone && (!profile.entities || profile.entities->count == 0)) continue;
            nestPartProfile made = dwgNewProfile();
            made.kind = profileBoundary;
            made.punch = 1;
            made.offset = -1.0;
            // Joining 3 lead entities to 4 profile entities needs 8, counting the connecting line.
            made.entities = dwgNewEntityListFor(lead->entities->count + (alone ? 0 : 1 + profile.entities->count));
            if (alone) dwgAppendEntities(*made.entities, *lead->entities);
            else joinLead(*profile.entities, *lead->entities, profile.kind == profileHole, *made.entities);
            dwgAppendProfileChecked(drawing, std::move(made));
        }
    }
    return 1;
}

// Combinations not listed give 0, such as direction 2 with corner 1.
int sheetCornerAngle(int nestingDirection, int startCorner)
{
    if (nestingDirection == 1) {
        if (startCorner == 1 || startCorner == 4) return 90;
        if (startCorner == 2 || startCorner == 3) return 270;
    } else if (nestingDirection == 2 && (startCorner == 3 || startCorner == 4)) {
        return 180;
    }
    return 0;
}

int nestCornerBaseAngle()
{
    const nestOrderInput& order = nestCurrentEngine().order;
    return sheetCornerAngle(order.lastNestingDirection, order.lastReferenceCorner);
}

} // namespace zorafit
