/*
 * Fits one part in two phases against the sets already on the sheet. Each phase collects
 * neighbours, gathers and sorts candidates, and takes the first that passes the exact check; the
 * second phase starts from where the first left the part. Without a first contact the placement
 * stays as it was, while a first contact alone is enough for acceptance. Contacts are recorded
 * before the candidate lists are freed, and the placed set joins the sheet last. The steps share
 * the engine's commonEdgeModule, so two fits on one engine must not overlap.
 */
#include "engine/placement/commonedge/commonEdgeFineFit.h"

#include <cmath>

#include "engine/profiles/cellmap/profileWorkFile.h"
#include "engine/placement/commonedge/commonEdgeCandidates.h"
#include "engine/placement/commonedge/commonEdgeCheck.h"
#include "engine/placement/commonedge/commonEdgeGeometry.h"
#include "engine/placement/commonedge/commonEdgeSheet.h"

namespace zorafit {

namespace {

void scanProfiles(commonEdgeModule& m, const contourSet& set, double reach, int phaseFlag, double firstAngle)
{
    // The loops run over a copy of the pointer list, so a called step may refill m.neighbours; the
    // sets pointed to must still stay where they are.
    const std::vector<const contourSet*> neighbours = m.neighbours;
    for (int i = 0; i < set.profileCount(); ++i) {
        const contourProfile& p = *set.profiles[static_cast<std::size_t>(i)];
        for (const contourSet* n : neighbours) {
            // Instance id 0 marks the sheet's own outline. The flag holds for one neighbour at a
            // time and is cleared after the loops.
            m.neighbourIsSheet = n->instanceId == 0 ? 1 : 0;
            const nestBox grown = edgeBoxGrown(p.box, commonEdgeGrownReach(m, set, reach, phaseFlag, *n));
            if (edgeBoxesOverlapOpen(grown, n->box))
                commonEdgeProfileAgainstSet(m, p, i, *n, reach, grown, phaseFlag, firstAngle);
        }
    }
    m.neighbourIsSheet = 0;
}

// Tries the candidates from index on until one passes the exact check; false when none does.
bool verify(commonEdgeModule& m, const contourSet& set, double reach, commonEdgeCandidate& candidate, int& index,
            int second)
{
    // The check may offer further candidates in the first phase, so the list's size is read anew
    // in each round. The candidate is the caller's own copy, not a reference into the list, and
    // outlives a reallocation.
    const std::vector<commonEdgeCandidate>& list = second ? m.secondCandidates : m.firstCandidates;
    while (true) {
        // Each shift counts from the unmoved set, so failed tries do not add up.
        const contourSet moved = contourSetMoved(set, candidate.shiftX, candidate.shiftY);
        double minDistance = 1000000.0;
        if (commonEdgeCheckPosition(m, moved, reach, candidate, index, minDistance, second)) return true;
        // With three candidates and index 0 the tries are 0, 1 and 2; then 3 >= 3 ends the search.
        if (index + 1 >= static_cast<int>(list.size())) return false;
        ++index;
        candidate = list[static_cast<std::size_t>(index)];
    }
}

// Position and reference point take the same shift, which keeps the offset between them.
void movePlacement(partPosnOnSheet& p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
    p.refX += dx;
    p.refY += dy;
}

// The set that joins the sheet: without its lead profiles when they are dropped on common cuts
// and stick out.
contourSet placedForm(const commonEdgeModule& m, const contourSet& set)
{
    // aux holds the lead extent measured at the start of the fit; at zero the leads do not stick
    // out and the whole set is kept.
    if (m.run.removeLeadins != 1 || set.aux <= 1e-6) return set;
    contourSet plain;
    contourSetCopy(set, plain);
    plain.instanceId = set.instanceId;
    plain.halfGap = set.halfGap;
    plain.angle = set.angle;
    // k counts the kept profiles only, so it relies on the copy leaving out types 3 and 4 and
    // keeping the order. Types 1, 3, 2 pair source 0 with copy 0 and source 2 with copy 1.
    for (std::size_t i = 0, k = 0; i < set.profiles.size(); ++i) {
        const contourProfile& p = *set.profiles[i];
        if (p.type == 3 || p.type == 4) continue;
        plain.profiles[k]->aux = p.aux;
        plain.profiles[k]->halfGap = p.halfGap;
        plain.profiles[k]->profileId = p.profileId;
        ++k;
    }
    return plain;
}

// The sets of a part's outline file, read into the kept ones unless a reuse finds them there; null
// when the file cannot be read.
const std::vector<contourSet>* partSets(commonEdgeModule& m, const std::string& path, int reuseSets)
{
    auto it = m.loadedFiles.find(path);
    if (reuseSets != 1 || it == m.loadedFiles.end()) {
        std::vector<contourSet> sets;
        if (!profileWorkFileLoad(path, sets)) {
            // A failed read drops the older entry too, so that a later reuse does not find
            // outdated sets.
            m.loadedFiles.erase(path);
            return nullptr;
        }
        it = m.loadedFiles.insert_or_assign(path, std::move(sets)).first;
    }
    return &it->second;
}

// The first set of the angle, within 1e-4; null when there is none.
const contourSet* setAtAngle(const std::vector<contourSet>& sets, double angle)
{
    for (const contourSet& s : sets)
        if (std::fabs(s.angle - angle) < 1e-4) return &s;
    return nullptr;
}

// Empties both candidate lists, so it must come after the recording, which still reads them.
void endFit(commonEdgeModule& m)
{
    commonEdgeFreeCandidateLists();
    m.proximity = 0.0;
    m.searchPhase = 0;
}

} // namespace

// The list of the phase must have been created and m.searchPhase set before the call. The set
// takes the new instance id here. After sorting, best is entry 0, and index says where verify goes
// on if that entry fails.
bool commonEdgeFindCandidates(commonEdgeModule& m, contourSet& set, double reach, bool first, double firstAngle,
                              commonEdgeCandidate& best, int& index)
{
    set.instanceId = m.newInstanceId;
    commonEdgeCollectNeighbours(m, set, reach, 0, first ? 0 : 1);
    scanProfiles(m, set, reach, first ? 0 : 1, firstAngle);
    std::vector<commonEdgeCandidate>* list = commonEdgeCurrentList(m);
    if (!list || list->empty()) return false;
    commonEdgeSortCandidates(*list);
    best = list->front();
    index = 0;
    return true;
}

// Only placement[0] is moved, first by the first shift and then by the second. m.newInstanceId
// must be set beforehand, since it is read here but not assigned.
int commonEdgeFineFitSet(contourSet part, partPosnOnSheet (&placement)[2], double reach, nestParameters& prm,
                         const commonEdgePartKind& kind)
{
    commonEdgeModule& m = commonEdgeState();
    m.run = commonEdgeSettingsFromParameters();
    m.proximityAngle = prm.ProxAngle;
    m.minCommonEdgeLength = prm.MinComnEdgeLength;
    m.proximity = prm.ComnEdgeProximity;
    m.firstContactIndex = -1;
    m.pairMode = 0;

    commonEdgeAssignIds(part, kind.clusterOwnIds);
    // The lead extent is measured only when leads are to be removed; otherwise the zero makes
    // placedForm keep the full set.
    part.aux = 0.0;
    if (prm.ComnFlameRemoveLeadins == 1) commonEdgeLeadExtent(part);
    commonEdgeNewCandidateList(1);
    // The full gap is twice the half gap: 2.5 gives 5. The recording compares it with the
    // neighbour's gap.
    m.ownGap = 2.0 * part.halfGap;
    m.clusterPart = kind.cluster ? 1 : 0;
    // For a cluster the proximity rule is off, and the flag is cleared in the caller's parameters
    // as well, where it stays cleared after the return.
    if (kind.cluster) {
        m.proximity = 0.0;
        prm.IfComnEdgeProximity = 0;
    }

    m.searchPhase = 1;
    commonEdgeCandidate first;
    int firstIndex = 0;
    if (!commonEdgeFindCandidates(m, part, reach, true, 0.0, first, firstIndex) ||
        !verify(m, part, reach, first, firstIndex, 0)) {
        endFit(m);
        return 0;
    }
    // Contact and index are kept together, because the recording skips the list entry of that
    // index when it looks for further contacts.
    m.firstContact = first;
    m.firstContactIndex = firstIndex;
    contourSet t = contourSetMoved(part, first.shiftX, first.shiftY);
    movePlacement(placement[0], first.shiftX, first.shiftY);

    // Only the second list is renewed. The first must last until its contacts are recorded below.
    commonEdgeNewCandidateList(2);
    m.searchPhase = 2;
    const double reach2 = 1.01 * reach;
    commonEdgeCandidate second;
    int secondIndex = 0;
    const bool secondFound = commonEdgeFindCandidates(m, t, reach2, false, first.edgeAngle, second, secondIndex) &&
                             verify(m, t, reach2, second, secondIndex, 1);
    if (secondFound) {
        // The first phase's lines move on with the second move, so that the recording finds the
        // first-phase contacts that still hold where the part ends.
        for (commonEdgeCandidate& c : m.firstCandidates) {
            c.shiftX += second.shiftX;
            c.shiftY += second.shiftY;
        }
        // firstContact is a separate copy, so it needs the same sum: shifts (3, 0) and (0, 2)
        // become (3, 2), counted from the raster position. The recording applies this one shift to
        // all lines of the first list.
        m.firstContact.shiftX += second.shiftX;
        m.firstContact.shiftY += second.shiftY;
        m.firstCandidates[static_cast<std::size_t>(m.firstContactIndex)] = m.firstContact;
        // The range marks the edges of phase one, against which phase two looks for duplicates.
        // With 4 edges before and 2 added it is 4 to 5; with none added it is 4 to 3, which is
        // empty.
        m.phaseOneFrom = static_cast<int>(m.sheet.edges.size());
        commonEdgeRecordEdges(m, m.firstContact, m.firstContactIndex, 1);
        m.phaseOneTo = static_cast<int>(m.sheet.edges.size()) - 1;
        // The second contact's lines are those of the part after the first move already.
        commonEdgeRecordEdges(m, second, secondIndex, 2);
        movePlacement(placement[0], second.shiftX, second.shiftY);
        contourSet placed = contourSetMoved(t, second.shiftX, second.shiftY);
        endFit(m);
        commonEdgeAddPlacedSet(placedForm(m, placed), 1);
        return 1;
    }
    m.phaseOneFrom = static_cast<int>(m.sheet.edges.size());
    commonEdgeRecordEdges(m, m.firstContact, m.firstContactIndex, 1);
    m.phaseOneTo = static_cast<int>(m.sheet.edges.size()) - 1;
    endFit(m);
    commonEdgeAddPlacedSet(placedForm(m, t), 1);
    return 1;
}

int commonEdgeLoadPartSet(const partToBeNested& part, const partPosnOnSheet& placement, contourSet& target,
                          int reuseSets, int fileKind)
{
    // The target is emptied first, so each early return below leaves it empty.
    target = contourSet{};
    if (fileKind != 1) return 0;
    commonEdgeModule& m = commonEdgeState();
    const std::string name(part.type.shortId.data());
    // Both outline files of the part: as drawn, and grown by its offset.
    const std::vector<contourSet>* drawn = partSets(m, profileWorkFilePath(name, ".org"), reuseSets);
    // The grown file only has to be readable; the outline is taken from the drawn one.
    const std::vector<contourSet>* grown = partSets(m, profileWorkFilePath(name, ".off"), reuseSets);
    if (!drawn || !grown) return 0;
    const contourSet* found = setAtAngle(*drawn, placement.angle);
    if (!found) return 0;
    m.keptMin = {found->box.xmin, found->box.ymin};
    m.keptMax = {found->box.xmax, found->box.ymax};
    m.keptAngle = found->angle;
    // The kept corner is that of the unmoved outline: with it at (2, 3) and the placement at (10,
    // 10), the set moves by (8, 7).
    target = contourSetMoved(*found, placement.x - m.keptMin.x, placement.y - m.keptMin.y);
    target.kind = contourSetPart;
    return 1;
}

// Gives the corners of the last successful load, before its move onto the placement; a failed load
// leaves them unchanged.
void commonEdgeOrientationCorners(Dpoint2& minCorner, Dpoint2& maxCorner)
{
    const commonEdgeModule& m = commonEdgeState();
    minCorner = m.keptMin;
    maxCorner = m.keptMax;
}

int commonEdgeFineFit(partToBeNested& part, partPosnOnSheet (&placement)[2], double reach, int /*count*/, int reuseSets,
                      nestParameters& prm)
{
    contourSet set;
    if (!commonEdgeLoadPartSet(part, placement[0], set, reuseSets, 1)) return 0;
    commonEdgePartKind kind;
    // Own profile ids are used only for a cluster whose fit type is not 3.
    kind.cluster = part.clusterFlag == 1;
    kind.clusterOwnIds = kind.cluster && part.fitType != 3;
    return commonEdgeFineFitSet(std::move(set), placement, reach, prm, kind);
}

void commonEdgeSetMode(int phase, int pairMode, int axis)
{
    commonEdgeModule& m = commonEdgeState();
    m.searchPhase = phase;
    m.pairMode = pairMode;
    m.proximity = 0.0;
    m.firstContactIndex = -1;
    m.axis = axis;
}

// The capacity bounds the whole list, including what it held before: 3 entries and a capacity of 5
// leave room for 2. A finished fit has emptied the first list, so nothing is copied after it.
void commonEdgeCopyCandidates(std::vector<commonEdgeCandidate>& list, int capacity)
{
    for (const commonEdgeCandidate& c : commonEdgeState().firstCandidates) {
        if (static_cast<int>(list.size()) >= capacity) break;
        list.push_back(c);
    }
}

void commonEdgeCandidateGet(commonEdgeCandidate& out) { out = commonEdgeState().lastCommonEdgeCandidate; }

} // namespace zorafit
