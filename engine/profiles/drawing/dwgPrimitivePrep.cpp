/*
 * Filters primitives, hands out the buffer of chained entities and rebuilds the target drawing
 * from profiles whose entities may cross. dwgRebuildPrimitiveProfiles drives the rebuild: entities
 * become segments, dwgPruneFreeSegments peels off dangling ones pass by pass, the rest is split
 * into runs for offBuildChainPieces, and dwgProfilesFromLinks turns the pieces into profiles. One
 * kind of end-point table serves both the search for free ends and the closed test. The assembly
 * buffer, the target drawing and the split flag live in the state behind dwgInput().
 */
#include "engine/profiles/drawing/dwgPrimitivePrep.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/profiles/drawing/dwgInput.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/offset/offLoops.h"
#include "engine/geometry/offset/offProfile.h"

namespace zorafit {

namespace {

constexpr double pairing = 0.05;

// An arc turned to run counter-clockwise, its start in [0, 360).
void counterClockwise(double& start, double& sweep)
{
    // A clockwise arc is described from its other end, so both senses of one arc compare equal:
    // start 30 with sweep -90 becomes start -60 with sweep 90, and then start 300.
    if (sweep < 0.0) {
        start += sweep;
        sweep = -sweep;
    }
    if (start < 0.0) start += 360.0;
}

bool duplicates(const profileEntity& a, const profileEntity& b)
{
    if (a.kind != b.kind || a.kind == entityCircle) return false;
    Dpoint2 alo, ahi, blo, bhi;
    geomEntityExtents(a, alo, ahi);
    geomEntityExtents(b, blo, bhi);
    // Entities that coincide have overlapping boxes, so pairs lying apart leave before the finer
    // comparison.
    if (!geomBoxesOverlap({alo.x, alo.y, ahi.x, ahi.y}, {blo.x, blo.y, bhi.x, bhi.y})) return false;
    if (a.kind == entityLine) {
        Dpoint2 a1 = a.lineStart(), a2 = a.lineEnd();
        Dpoint2 b1 = b.lineStart(), b2 = b.lineEnd();
        return (geomPointsEqual(a1, b1) && geomPointsEqual(a2, b2)) ||
               (geomPointsEqual(a1, b2) && geomPointsEqual(a2, b1));
    }
    if (a.kind != entityArc) return false;
    double sa = a.startAngle(), wa = a.sweep(), sb = b.startAngle(), wb = b.sweep();
    counterClockwise(sa, wa);
    counterClockwise(sb, wb);
    Dpoint2 ca = a.centre(), cb = b.centre();
    return geomPointsEqual(ca, cb) && std::fabs(a.radius() - b.radius()) <= 1e-6 && std::fabs(sa - sb) <= 1e-6 &&
           std::fabs(wa - wb) <= 1e-6;
}

// One row per end point of the end-point tables; circles have no ends and add no rows.
struct endRow {
    Dpoint2 point;
    bool matched = false;
    int index = 0;
};

void addEndRows(const profileEntity& e, int index, std::vector<endRow>& rows)
{
    if (e.kind == entityCircle) return;
    Dpoint2 s, f;
    geomEntityStartPoint(e, s);
    geomEntityEndPoint(e, f);
    // Both rows carry the same index, so a segment free at both ends turns up twice when unmatched
    // rows are collected.
    rows.push_back({s, false, index});
    rows.push_back({f, false, index});
}

// Each row is paired with the first later row within 0.05 per axis.
void matchEndRows(std::vector<endRow>& rows)
{
    // A matched row still looks for a later partner and may be matched again, so three ends at one
    // point all count: the first pairs with the second, the second with the third. The tolerance
    // is per axis, so ends 0.04 apart in both x and y pair although their distance is about 0.057.
    for (std::size_t p = 0; p < rows.size(); ++p)
        for (std::size_t q = p + 1; q < rows.size(); ++q)
            if (std::fabs(rows[p].point.x - rows[q].point.x) <= pairing &&
                std::fabs(rows[p].point.y - rows[q].point.y) <= pairing) {
                rows[p].matched = rows[q].matched = true;
                break;
            }
}

} // namespace

std::unique_ptr<dwgPrimitiveList> dwgDropShortPrimitives(std::unique_ptr<dwgPrimitiveList> list, double connecting)
{
    // An empty input asks for sizes of 1 instead of 0 and gives back an empty list.
    auto kept =
        std::make_unique<dwgPrimitiveList>(list->count > 0 ? list->count : 1, list->count > 0 ? list->count : 1);
    for (int i = 0; i < list->count; ++i) {
        const dwgPrimitive& p = *list->at(i);
        if (geomEntityLength(p.entity) >= connecting) kept->append(p);
    }
    return kept;
}

std::unique_ptr<dwgPrimitiveList> dwgDropDuplicatePrimitives(std::unique_ptr<dwgPrimitiveList> list)
{
    std::vector<int> kept;
    for (int j = 0; j < list->count; ++j) {
        bool duplicate = false;
        // Comparison runs against the records kept so far, so the earliest of a group stays and
        // the order is preserved. Without duplicates the work grows with the square of the count.
        for (int i : kept)
            if (duplicates(list->at(i)->entity, list->at(j)->entity)) {
                duplicate = true;
                break;
            }
        if (!duplicate) kept.push_back(j);
    }
    // With nothing dropped the caller gets its own list object back, uncopied.
    if (static_cast<int>(kept.size()) == list->count) return list;
    auto result = std::make_unique<dwgPrimitiveList>(list->count, list->count);
    for (int i : kept) result->append(*list->at(i));
    return result;
}

// An empty list, or one of circles alone, has no end rows and counts as closed. The test asks
// whether ends pair up, not whether entities follow one another, so two separate loops in one list
// also give 1.
int dwgProfileIsClosed(const profileEntityList& list)
{
    std::vector<endRow> rows;
    for (int i = 0; i < list.count; ++i) addEndRows(*list.at(i), i, rows);
    matchEndRows(rows);
    for (const endRow& r : rows)
        if (!r.matched) return 0;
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
    int page = 0, capacity = 0;
    nestPagedSizeForCount(buffer.count, page, capacity);
    if (s.intersecting == 1 && s.primitivesRecorded > capacity) capacity = s.primitivesRecorded;
    auto list = dwgCopyEntities(buffer, page, capacity);
    // The count goes to zero after the copy is made; the buffer object stays in place for the next
    // chain.
    buffer.count = 0;
    return list;
}

int dwgIndexAbsent(int value, const std::vector<int>& indices)
{
    for (int i : indices)
        if (i == value) return 0;
    return 1;
}

int dwgPointInsideSegment(const offSegmentList& segments, const Dpoint2& p)
{
    // A point near the end of one segment may still be inside another, so the search goes on until
    // some segment has it between its ends.
    for (int i = 0; i < segments.count; ++i) {
        const profileEntity& e = segments.at(i)->entity;
        if (!geomPointOnEntity(p, e)) continue;
        Dpoint2 s, f;
        geomEntityStartPoint(e, s);
        geomEntityEndPoint(e, f);
        // A circle has no ends, so every point on it is inside.
        if (e.kind == entityCircle || (!geomXYNear(p, s) && !geomXYNear(p, f))) return 1;
    }
    return 0;
}

// Decides for each listed segment whether it can go without losing a crossing. The points where it
// meets the list are collected, and it is peeled when each of them is one of its own ends and that
// end is not inside some segment; with no points at all it is peeled too. A line from (0,0) to
// (10,0) that touches another line's end at (10,0) goes, while one crossed at (5,0) stays.
std::unique_ptr<profileEntityList> dwgSplitOffFreeSegments(const offSegmentList& segments, std::vector<int>& indices)
{
    auto leftovers = dwgNewEntityList(dwgAssemblyPage, dwgAssemblyCapacity);
    std::vector<int> peeled;
    for (int& index : indices) {
        // A segment free at both ends is listed twice; it is peeled off once.
        if (index < 0 || index >= segments.count || !dwgIndexAbsent(index, peeled)) continue;
        const profileEntity& e = segments.at(index)->entity;
        Dpoint2 s, f;
        geomEntityStartPoint(e, s);
        geomEntityEndPoint(e, f);
        // Every point where it meets the list (itself included); the table grows as it must.
        std::vector<Dpoint2> points;
        for (int k = 0; k < segments.count; ++k) {
            Dpoint2 x[2];
            int n = geomIntersectEntities(e, segments.at(k)->entity, nullptr, x);
            // x has room for two points, so n is bounded from both sides, and a negative n adds
            // nothing.
            for (int m = 0; m >= 0 && m < n && m < 2; ++m) points.push_back(x[m]);
        }
        bool endsOnly = true;
        for (const Dpoint2& p : points) {
            bool atStart = geomXYNear(p, s) && !dwgPointInsideSegment(segments, s);
            bool atEnd = geomXYNear(p, f) && !dwgPointInsideSegment(segments, f);
            if (!atStart && !atEnd) {
                endsOnly = false;
                break;
            }
        }
        // A segment that crosses another or ends inside one stays for the loop splitting.
        if (endsOnly) {
            leftovers->append(e);
            peeled.push_back(index);
        } else {
            // Overwriting the entry tells the caller that the segment stays. A second entry for
            // the same segment passes through the same test and becomes -1 as well.
            index = -1;
        }
    }
    return leftovers;
}

std::unique_ptr<profileEntityList> dwgPruneFreeSegments(std::unique_ptr<offSegmentList>& segments)
{
    std::vector<endRow> rows;
    for (int i = 0; i < segments->count; ++i) addEndRows(segments->at(i)->entity, i, rows);
    matchEndRows(rows);
    std::vector<int> free;
    for (const endRow& r : rows)
        if (!r.matched) free.push_back(r.index);
    // This call rewrites free: the entries left other than -1 are the peeled segments, so the loop
    // below keeps everything else in its order.
    auto leftovers = dwgSplitOffFreeSegments(*segments, free);
    auto kept = offSegmentListNew(dwgAssemblyPage, dwgAssemblyCapacity);
    for (int i = 0; i < segments->count; ++i)
        if (dwgIndexAbsent(i, free)) kept->append(*segments->at(i));
    // Indices into the old list no longer fit from here on, which is why each call builds its end
    // table anew.
    segments = std::move(kept);
    return leftovers;
}

int dwgProfilesFromLinks(offLinkList& links, nestDrawing& drawing, std::unique_ptr<profileEntityList> leftovers,
                         double offset, int split)
{
    for (int i = 0; i < links.count; ++i) {
        offLinkRecord& link = *links.at(i);
        if (!link.segments) continue;
        nestPartProfile p = dwgNewProfile();
        p.entities = dwgNewEntityList(dwgDrawingPage, dwgDrawingCapacity);
        for (int k = 0; k < link.segments->count; ++k) {
            const offSegment& segment = *link.segments->at(k);
            if (segment.state == offStateKept) p.entities->append(segment.entity);
        }
        if (p.entities->count == 0) continue;
        // A negative area marks a clockwise run. Reversing it does not affect the closed test
        // below, which ignores direction.
        if (geomProfileArea(*p.entities, 0) < 0.0) dwgReverseProfile(*p.entities);
        p.kind = profileBoundary;
        p.inputType = -1;
        p.offset = offset;
        if (!dwgProfileIsClosed(*p.entities)) {
            p.kind = profileLeads;
            p.inputType = 1;
            if (split) continue;
        }
        dwgAppendProfileChecked(drawing, std::move(p));
    }
    if (leftovers && leftovers->count > 0 && !split) {
        nestPartProfile p = dwgNewProfile();
        p.kind = profileLeads;
        p.inputType = 1;
        p.entities = std::move(leftovers);
        dwgAppendProfileChecked(drawing, std::move(p));
    }
    return 1;
}

int dwgRebuildPrimitiveProfiles()
{
    dwgInputState& s = dwgInput();
    if (!s.target) return 1;
    auto rebuilt = dwgNewDrawing();
    offFlags flags = offCurrentFlags();
    // The change is made to a copy of the current flags, which scope puts in force for the rest of
    // this function.
    flags.primsMayIntersect = 1;
    offFlagsScope scope(flags);
    for (int i = 0; i < s.target->count; ++i) {
        const nestPartProfile& source = *s.target->at(i);
        if (!source.entities || source.entities->count == 0) continue;
        auto segments = offSegmentListNew(source.entities->pageSize(), source.entities->count);
        for (int k = 0; k < source.entities->count; ++k) {
            offSegment segment;
            segment.entity = *source.entities->at(k);
            segment.sourceIndex = k;
            offSegmentUpdateBox(segment);
            segments->append(segment);
        }
        // Dangling pieces come off until only segments that meet others at both ends are left.
        auto leftovers = dwgPruneFreeSegments(segments);
        // Taking a piece off can free the end of its neighbour, so passes repeat until one takes
        // nothing. A tail of three lines hanging on a loop's corner loses its outermost line in
        // the first pass and one more in each of the next two; the fourth takes none and ends the
        // loop.
        for (int taken = leftovers->count; taken > 0;) {
            auto more = dwgPruneFreeSegments(segments);
            taken = more->count;
            dwgAppendEntities(*leftovers, *more);
        }
        // A profile merged from touching chains holds one chain after another; each is cut at
        // its own crossings.
        auto links = offLinkListNew();
        std::unique_ptr<offSegmentList> run;
        for (int k = 0; k < segments->count; ++k) {
            const offSegment& segment = *segments->at(k);
            // A new run begins where the last segment's end is not near the next one's start.
            // Ownership of the finished run passes to offBuildChainPieces, so a fresh list is made
            // before the next append.
            if (run && run->count > 0 &&
                !geomXYNear(offSegmentEnd(*run->at(run->count - 1)), offSegmentStart(segment))) {
                offBuildChainPieces(std::move(run), 0, *links);
                run.reset();
            }
            if (!run) run = offSegmentListNew(dwgAssemblyPage, dwgAssemblyCapacity);
            run->append(segment);
        }
        if (run) offBuildChainPieces(std::move(run), 0, *links);
        dwgProfilesFromLinks(*links, *rebuilt, std::move(leftovers), source.offset, s.split);
    }
    // The old profiles may go only now, because source refers into the target during the loop
    // above. A source profile without entities has no successor in the new drawing.
    dwgEmptyDrawing(*s.target);
    for (int i = 0; i < rebuilt->count; ++i) s.target->append(std::move(*rebuilt->itemAt(i)));
    return 1;
}

} // namespace zorafit
