/*
 * Filters line, arc and circle primitives before they are chained, and turns the drawing chained
 * from them into boundary and lead profiles. Both filters take ownership of a list and hand one
 * back, so they can be run one after the other. The rebuild works on the state shared through
 * dwgInput(): it reads the target, the leftovers and the split flag, fills a separate drawing, and
 * only then refills the target. The assembly buffer lives in the same state, is made on first
 * demand, and is emptied rather than freed when its entities are taken.
 */
#include "engine/geometry/dwgPrimitivePrep.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/geometry/dwgInput.h"
#include "engine/geometry/dwgProfileOps.h"
#include "engine/geometry/geomExtents.h"
#include "engine/geometry/geomMeasure.h"
#include "engine/geometry/geomPoint.h"

namespace zorafit {

namespace {

// The limit holds for each axis alone: two ends 0.04 apart in both x and y, about 0.057 in
// distance, still pair.
constexpr double pairing = 0.05;

// An arc turned to run counter-clockwise, its start in [0, 360).
void counterClockwise(double& start, double& sweep)
{
    if (sweep < 0.0) {
        // The start must move before the sweep changes sign: 90 with sweep -60 becomes 30 with
        // sweep 60, the same curve run the other way.
        start += sweep;
        sweep = -sweep;
    }
    // One turn is enough for a start not below -360: 30 with sweep -90 gives -60, then 300.
    if (start < 0.0) start += 360.0;
}

bool duplicates(const profileEntity& a, const profileEntity& b)
{
    if (a.kind != b.kind || a.kind == entityCircle) return false;
    geomBox ba, bb;
    geomEntityExtents(a, ba);
    geomEntityExtents(b, bb);
    // Entities whose boxes lie apart cannot coincide, so this cheap test spares the exact
    // comparison.
    if (!geomBoxesOverlap(ba, bb)) return false;
    if (a.kind == entityLine) {
        Dpoint2 a1{a.geometry[0], a.geometry[1]}, a2{a.geometry[2], a.geometry[3]};
        Dpoint2 b1{b.geometry[0], b.geometry[1]}, b2{b.geometry[2], b.geometry[3]};
        return (geomPointsEqual(a1, b1) && geomPointsEqual(a2, b2)) || (geomPointsEqual(a1, b2) && geomPointsEqual(a2, b1));
    }
    if (a.kind != entityArc) return false;
    double sa = a.geometry[3], wa = a.geometry[4], sb = b.geometry[3], wb = b.geometry[4];
    // Both are brought to one sense, so an arc from 0 by 90 and one from 90 by -90 compare as
    // equal. Only the local copies change.
    counterClockwise(sa, wa);
    counterClockwise(sb, wb);
    Dpoint2 ca{a.geometry[0], a.geometry[1]}, cb{b.geometry[0], b.geometry[1]};
    return geomPointsEqual(ca, cb) && std::fabs(a.geometry[2] - b.geometry[2]) <= 1e-6 && std::fabs(sa - sb) <= 1e-6 &&
           std::fabs(wa - wb) <= 1e-6;
}

} // namespace

std::unique_ptr<dwgPrimitiveList> dwgDropShortPrimitives(std::unique_ptr<dwgPrimitiveList> list, double connecting)
{
    auto kept = std::make_unique<dwgPrimitiveList>(list->count > 0 ? list->count : 1, list->count > 0 ? list->count : 1);
    for (int i = 0; i < list->count; ++i) {
        const dwgPrimitive& p = *list->at(i);
        if (geomEntityLength(p.entity) >= connecting) kept->append(p);
    }
    return kept;
}

std::unique_ptr<dwgPrimitiveList> dwgDropDuplicatePrimitives(std::unique_ptr<dwgPrimitiveList> list)
{
    // Indexes of the first occurrences. Each entity is compared with these survivors only, and the
    // list itself stays untouched until the end.
    std::vector<int> kept;
    for (int j = 0; j < list->count; ++j) {
        bool duplicate = false;
        for (int i : kept)
            if (duplicates(list->at(i)->entity, list->at(j)->entity)) {
                duplicate = true;
                break;
            }
        if (!duplicate) kept.push_back(j);
    }
    // Nothing was dropped, so the input list goes back without a copy.
    if (static_cast<int>(kept.size()) == list->count) return list;
    auto result = std::make_unique<dwgPrimitiveList>(list->count, list->count);
    for (int i : kept) result->append(*list->at(i));
    return result;
}

int dwgProfileIsClosed(const profileEntityList& list)
{
    // Circles have no ends and add no rows.
    std::vector<Dpoint2> rows;
    for (int i = 0; i < list.count; ++i) {
        const profileEntity& e = *list.at(i);
        if (e.kind == entityCircle) continue;
        Dpoint2 s, f;
        geomEntityStartPoint(e, s);
        geomEntityEndPoint(e, f);
        rows.push_back(s);
        rows.push_back(f);
    }
    // A profile without rows, empty or made of circles only, has nothing unmatched and counts as
    // closed.
    std::vector<bool> matched(rows.size(), false);
    for (std::size_t p = 0; p < rows.size(); ++p)
        for (std::size_t q = p + 1; q < rows.size(); ++q)
            if (std::fabs(rows[p].x - rows[q].x) <= pairing && std::fabs(rows[p].y - rows[q].y) <= pairing) {
                // Marking both sides lets several ends share a corner: of three equal rows the
                // first marks the second, and the second marks the third.
                matched[p] = matched[q] = true;
                break;
            }
    for (bool m : matched)
        if (!m) return 0;
    return 1;
}

void dwgEnsureAssemblyBuffer()
{
    dwgInputState& s = dwgInput();
    if (!s.assemblyBuffer) s.assemblyBuffer = dwgNewEntityList(dwgAssemblyPage, dwgAssemblyCapacity);
}

void dwgFreeAssemblyBuffer() { dwgInput().assemblyBuffer.reset(); }

std::unique_ptr<profileEntityList> dwgTakeAssemblyBuffer()
{
    dwgInputState& s = dwgInput();
    dwgEnsureAssemblyBuffer();
    profileEntityList& buffer = *s.assemblyBuffer;
    nestPagedSize size = nestPagedSizeForCount(buffer.count);
    // Only the capacity is raised: 10 entities from a block of 500 primitives still get room for
    // at least 500.
    if (s.intersecting == 1 && s.primitivesRecorded > size.capacity) size.capacity = s.primitivesRecorded;
    auto list = dwgCopyEntities(buffer, size.pageSize, size.capacity);
    // The entities were copied above, so resetting the count empties the buffer while its storage
    // stays for the next use.
    buffer.count = 0;
    return list;
}

int dwgRebuildPrimitiveProfiles()
{
    dwgInputState& s = dwgInput();
    if (!s.target) return 1;
    auto rebuilt = dwgNewDrawing();
    for (int i = 0; i < s.target->count; ++i) {
        const nestPartProfile& source = *s.target->at(i);
        if (!source.entities) continue;
        nestPartProfile p = dwgNewProfile();
        p.entities = dwgCopyEntities(*source.entities, dwgDrawingPage, dwgDrawingCapacity);
        // A negative area means clockwise. This runs before the closed test, so open profiles are
        // turned as well.
        if (geomProfileArea(*p.entities, 0) < 0.0) dwgReverseProfile(*p.entities);
        p.kind = profileBoundary;
        p.inputType = -1;
        p.offset = source.offset;
        if (!dwgProfileIsClosed(*p.entities)) {
            p.kind = profileLeads;
            p.inputType = 1;
            if (s.split) continue;
        }
        dwgAppendProfileChecked(*rebuilt, std::move(p));
    }
    // The dangling primitives share one lead profile, placed after the chained ones. With split
    // set they are released by the reset below instead.
    if (s.leftovers && s.leftovers->count > 0 && !s.split) {
        nestPartProfile p = dwgNewProfile();
        p.kind = profileLeads;
        p.inputType = 1;
        p.entities = std::move(s.leftovers);
        dwgAppendProfileChecked(*rebuilt, std::move(p));
    }
    s.leftovers.reset();
    // The target is emptied only now because its profiles were the source of the copies above.
    dwgEmptyDrawing(*s.target);
    for (int i = 0; i < rebuilt->count; ++i) s.target->append(std::move(*rebuilt->itemAt(i)));
    return 1;
}

} // namespace zorafit
