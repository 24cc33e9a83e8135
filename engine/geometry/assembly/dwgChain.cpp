/*
 * Turns loose entities and pre-chained pieces into profiles. dwgChainPrimitives records the two
 * ends of each item, starts a chain at the first unused one, then in each pass gathers the items
 * that meet the moving chain end, lets choose pick one and appends a copy, turned and snapped
 * where needed. If nothing is picked, a second search accepts items that run on from the last
 * entity. A chain closes when its end returns to its start or its newest item runs through it; one
 * that can go no further is reported and stored open. Touching chains are merged if primitives may
 * intersect, and orientation is set last.
 */
#include "engine/geometry/assembly/dwgChain.h"

#include "engine/base/nestError.h"
#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomArcConstruct.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/offset/offProfile.h"

#include <cmath>

namespace zorafit {

namespace {

constexpr int resultPageSize = 100;
constexpr int resultCapacity = 15000;
constexpr int candidatePageSize = 10;
constexpr int candidateCapacity = 100;
// Chains of a drawing that may cross itself merge when they come this close.
constexpr double mergeGap = 0.05;

bool near(const Dpoint2& a, const Dpoint2& b, double tol) { return geomPointsNear(a.x, a.y, b.x, b.y, tol) != 0; }

// The item must have passed hasEntities, since a list is read at index 0 without a check; the same
// holds for lastEntity.
const profileEntity& firstEntity(const dwgChainItem& item)
{
    return item.type == dwgItemEntity ? item.entity : *item.list->at(0);
}
const profileEntity& lastEntity(const dwgChainItem& item)
{
    return item.type == dwgItemEntity ? item.entity : *item.list->at(item.list->count - 1);
}

bool hasEntities(const dwgChainItem& item) { return item.type == dwgItemEntity || (item.list && item.list->count > 0); }

dwgChainEnds endsOf(const dwgChainItem& item)
{
    dwgChainEnds e;
    if (!hasEntities(item)) return e;
    const profileEntity& first = firstEntity(item);
    if (item.type == dwgItemEntity && first.kind == entityCircle) {
        // A circle has no ends of its own, so its leftmost point stands for both: centre (5, 0)
        // with radius 2 gives (3, 0).
        e.start = e.end = {first.centre().x - first.radius(), first.centre().y};
        return e;
    }
    geomEntityStartPoint(first, e.start);
    geomEntityEndPoint(lastEntity(item), e.end);
    return e;
}

// Copies the gathered entities into a new list sized for them and empties the buffer, so the next
// chain can reuse it without touching the stored one.
std::shared_ptr<profileEntityList> takeBuffer(profileEntityList& buffer)
{
    int page = 0, capacity = 0;
    nestPagedSizeForCount(buffer.count, page, capacity);
    auto list = std::make_shared<profileEntityList>(page, capacity);
    for (int i = 0; i < buffer.count; ++i) list->append(*buffer.at(i));
    buffer.count = 0;
    return list;
}

bool entitiesEqual(const profileEntity& a, const profileEntity& b)
{
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case entityLine:
        return geomSegmentsEqual(a.lineStart(), a.lineEnd(), b.lineStart(), b.lineEnd()) != 0;
    case entityCircle:
        return geomCirclesEqual(a.centre(), a.radius(), b.centre(), b.radius()) != 0;
    case entityArc:
        return geomArcsEqual(a.centre(), a.radius(), a.startAngle(), a.sweep(), b.centre(), b.radius(), b.startAngle(),
                             b.sweep()) != 0;
    default:
        return false;
    }
}

} // namespace

// which tells the end of the item that meets p: 0 start, 1 end. If both lie within tol, as on a
// very short item, the nearer wins and a tie goes to the end. which stays unset when neither
// matches.
int dwgChainMatchEnd(const Dpoint2& p, const Dpoint2& start, const Dpoint2& end, double tol, int& which)
{
    bool s = near(p, start, tol), e = near(p, end, tol);
    if (!s && !e) return 0;
    if (s && e) which = geomDistance(p, start) < geomDistance(p, end) ? 0 : 1;
    else which = s ? 0 : 1;
    return 1;
}

int geomEntityContinues(const profileEntity& last, const Dpoint2& t, const profileEntity& e, int& which)
{
    if (e.kind != last.kind) return 0;
    if (e.kind == entityLine) {
        Dpoint2 es, ee, ls, le;
        geomLineEntityPoints(e, es, ee);
        geomLineEntityPoints(last, ls, le);
        // t may lie anywhere on e, not just at an end, so pieces that overlap the last entity are
        // found too.
        if (!geomLineEntitiesParallel(last, e) || !geomPointOnSegment(es, ee, t)) return 0;
        // The dot product of the way into t and the way from t to e's end gives e's direction.
        // With last starting at (0, 0), t at (10, 0) and e from (5, 0) to (20, 0), it is 10 * 10 =
        // 100, so e runs on forwards; with e's ends swapped it is 10 * -5 = -50 and e must be
        // reversed.
        double dot = (t.x - ls.x) * (ee.x - t.x) + (t.y - ls.y) * (ee.y - t.y);
        which = dot > 0.0 ? 0 : 1;
        return 1;
    }
    if (e.kind == entityArc) {
        if (!geomPointsEqual(e.centre(), last.centre())) return 0;
        if (!geomPointOnArc(e.centre(), e.radius(), e.startAngle(), e.sweep(), t)) return 0;
        // Sweeps of the same sign turn the same way round the shared centre, so e is used as it
        // is; with 90 and -45 the product is negative and e has to be reversed.
        which = last.sweep() * e.sweep() > 0.0 ? 0 : 1;
        return 1;
    }
    return 0;
}

int dwgChainContinues(const profileEntity& last, const Dpoint2& t, const dwgChainItem& item, int& which)
{
    if (!hasEntities(item)) return 0;
    if (item.type == dwgItemEntity) return geomEntityContinues(last, t, item.entity, which);
    int w = 0;
    // A list can only be entered at its outer ends: forwards through its first entity or backwards
    // through its last. A match in the other direction is refused, because the walk would then run
    // against the rest of the list.
    if (geomEntityContinues(last, t, firstEntity(item), w) && w == 0) return which = 0, 1;
    if (geomEntityContinues(last, t, lastEntity(item), w) && w == 1) return which = 1, 1;
    return 0;
}

int dwgChainIsDuplicate(const profileEntity& last, const dwgChainItem& item, int which)
{
    if (!hasEntities(item)) return 0;
    profileEntity touching = which == 1 ? lastEntity(item) : firstEntity(item);
    // Reversed so that touching ends at the chain end, as last does, and both are compared in the
    // same direction. For last running A to B, an item from B to A meets B with its start and
    // becomes A to B: a duplicate that would only walk back.
    if (which == 0) geomEntityReverse(touching, touching);
    return touching.kind == last.kind && entitiesEqual(touching, last) ? 1 : 0;
}

// Expects the item already turned into walking direction, so that its last entity is the one that
// ends the chain. This catches an item that runs past the chain start s, where the end points
// themselves do not meet.
int dwgChainClosesOn(const Dpoint2& s, const dwgChainItem& item)
{
    if (!hasEntities(item)) return 0;
    const profileEntity& e = lastEntity(item);
    switch (e.kind) {
    case entityLine:
        return geomPointOnSegment(e.lineStart(), e.lineEnd(), s);
    case entityCircle:
        return geomDistanceEquals(e.centre(), e.radius(), s);
    case entityArc:
        return geomPointOnArc(e.centre(), e.radius(), e.startAngle(), e.sweep(), s);
    default:
        return 0;
    }
}

// A list is turned in place, so every item sharing it is turned too, while ends recorded earlier
// keep the old direction.
int dwgChainReverseItem(dwgChainItem& item)
{
    if (item.type == dwgItemEntity) geomEntityReverse(item.entity, item.entity);
    else if (item.list) dwgReverseProfile(*item.list);
    return 1;
}

// Mode 1 moves the start of the item to p and mode 2 its end; in a list that means the first or
// the last entity, which is edited as a copy and written back.
void dwgChainSnapItem(dwgChainItem& item, const Dpoint2& p, int mode)
{
    if (item.type == dwgItemEntity) {
        geomEntitySnapEndPoint(item.entity, p, mode);
        return;
    }
    if (!hasEntities(item)) return;
    int at = mode == 1 ? 0 : item.list->count - 1;
    profileEntity e = *item.list->at(at);
    geomEntitySnapEndPoint(e, p, mode);
    item.list->setAt(at, e);
}

// last follows the entity appended most recently, which the next continuation and duplicate tests
// compare against; an empty list leaves it unchanged.
void dwgChainAppendItem(profileEntityList& list, const dwgChainItem& item, profileEntity& last)
{
    if (item.type == dwgItemEntity) {
        list.append(item.entity);
        last = item.entity;
        return;
    }
    if (!item.list) return;
    for (int i = 0; i < item.list->count; ++i) {
        list.append(*item.list->at(i));
        last = *item.list->at(i);
    }
}

void dwgChainAppendRecord(dwgChainItemList& list, const dwgChainItem& record)
{
    dwgChainItem r = record;
    r.type = dwgItemList;
    list.append(r);
}

// The entities are copied into a list of the record's own, so turning the result later leaves the
// input item alone.
void dwgChainEmitClosedItem(dwgChainItemList& result, const dwgChainItem& item)
{
    int page = 2, capacity = 4;
    if (item.type == dwgItemList) nestPagedSizeForCount(item.list ? item.list->count : 0, page, capacity);
    auto list = std::make_shared<profileEntityList>(page, capacity);
    profileEntity last;
    dwgChainAppendItem(*list, item, last);
    dwgChainItem record;
    record.type = dwgItemList;
    record.list = std::move(list);
    record.closed = dwgChainClosed;
    result.append(record);
}

// Moves the entities: b is left empty for every other holder of that list as well.
void dwgEntityListAppendAll(profileEntityList& a, std::shared_ptr<profileEntityList> b)
{
    if (!b) return;
    for (int i = 0; i < b->count; ++i) a.append(*b->at(i));
    b->count = 0;
}

// Free means a dead end: no other item, used or not, has an end at farEnd. An item that joins the
// same two points as this one, such as a duplicate, does not count, because it would only lead
// back to nearEnd.
int dwgChainFarEndFree(int index, const Dpoint2& nearEnd, const Dpoint2& farEnd, double tol,
                       const dwgChainEndsList& ends)
{
    for (int f = 0; f < ends.count; ++f) {
        if (f == index) continue;
        const dwgChainEnds& e = *ends.at(f);
        int w = 0;
        if (!dwgChainMatchEnd(farEnd, e.start, e.end, tol, w)) continue;
        if (w == 1 && !near(nearEnd, e.start, tol)) return 0;
        if (w == 0 && !near(nearEnd, e.end, tol)) return 0;
    }
    return 1;
}

// Prefers candidates that lead on to another item, and among them the one whose near end is
// closest to t. Dead ends are taken only while nothing leads on, and the last of them wins. So a
// dead end 0.01 from t loses to a leading one at 0.02, in either order.
int dwgChainChooseNext(const dwgChainCandidateList& candidates, const dwgChainEndsList& ends, const Dpoint2& t,
                       double tolerance, dwgChainCandidate& chosen)
{
    int intersecting = offCurrentFlags().primsMayIntersect;
    bool taken = false, takenLeadsOn = false;
    double best = 0.0;
    for (int i = 0; i < candidates.count; ++i) {
        const dwgChainCandidate& c = *candidates.at(i);
        const dwgChainEnds& e = *ends.at(c.index);
        const Dpoint2& nearEnd = c.which == 1 ? e.end : e.start;
        const Dpoint2& farEnd = c.which == 1 ? e.start : e.end;
        int free = dwgChainFarEndFree(c.index, nearEnd, farEnd, tolerance, ends);
        // When primitives may intersect, dead ends are ranked like candidates that lead on.
        if (intersecting || !free) {
            // A continuation is taken at once without comparing distances, because its near end
            // may lie well away from t.
            if (c.match == 2) {
                chosen = c;
                return 1;
            }
            double d = geomDistance(nearEnd, t);
            if (!takenLeadsOn || d < best) {
                chosen = c;
                best = d;
                taken = takenLeadsOn = true;
            }
        } else if (!takenLeadsOn) {
            chosen = c;
            taken = true;
        }
    }
    return taken ? 1 : 0;
}

int dwgChainPrimitives(const dwgChainItemList& items, std::unique_ptr<dwgChainItemList>& result, dwgChooseFn choose,
                       int useTolerance, int checkOnly, int orientation, double tolerance)
{
    double t = useTolerance == 1 ? tolerance : geomCoincidence;
    int n = items.count;
    auto out = std::make_unique<dwgChainItemList>(resultPageSize, resultCapacity);
    int page = 0, capacity = 0;
    nestPagedSizeForCount(n, page, capacity);
    dwgChainEndsList ends(page, capacity);
    // Ends are taken before any item is turned, and the walk reads them in that original direction
    // throughout.
    for (int i = 0; i < n; ++i) ends.setAt(i, endsOf(*items.at(i)));
    ends.count = n;
    dwgChainCandidateList candidates(candidatePageSize, candidateCapacity);
    profileEntityList buffer(50, 40000, parray1DefaultError, parray1Growth::buffer);
    int consumed = 0;
    bool inProgress = false;
    Dpoint2 s, tEnd;
    profileEntity last;
    auto store = [&](int closed) {
        dwgChainItem record;
        record.type = dwgItemList;
        record.closed = closed;
        record.list = takeBuffer(buffer);
        dwgChainAppendRecord(*out, record);
        inProgress = false;
    };
    auto reportOpen = [&] {
        nestReportMessage(nestMsgOpenProfile, nestSeverity::error, nestOutput::shown, "Unknown", s.x, s.y, tEnd.x,
                          tEnd.y);
    };
    while (consumed < n) {
        candidates.count = 0;
        for (int i = 0; i < n; ++i) {
            dwgChainEnds& e = *ends.at(i);
            if (e.used) continue;
            const dwgChainItem& item = *items.at(i);
            bool selfClosed = (item.type == dwgItemEntity && item.entity.kind == entityCircle) ||
                              (item.type == dwgItemList && hasEntities(item) && near(e.start, e.end, t));
            if (selfClosed) {
                dwgChainEmitClosedItem(*out, item);
                e.used = 1;
                ++consumed;
            } else if (!inProgress) {
                // Every item before this one is already used, so the rest of the same scan finds
                // all candidates for the new chain end.
                buffer.count = 0;
                dwgChainAppendItem(buffer, item, last);
                s = e.start;
                tEnd = e.end;
                e.used = 1;
                ++consumed;
                inProgress = true;
            } else {
                int which = 0;
                if (dwgChainMatchEnd(tEnd, e.start, e.end, t, which) && !dwgChainIsDuplicate(last, item, which))
                    candidates.append({i, which, 1});
            }
        }
        // Reached when everything that was left closed by itself.
        if (!inProgress) break;
        dwgChainCandidate chosen;
        int r = choose(candidates, ends, tEnd, t, chosen);
        // Continuations are tried only after choose took nothing, so a meeting end point goes
        // before an overlap.
        if (!r) {
            candidates.count = 0;
            for (int i = 0; i < n; ++i) {
                if (ends.at(i)->used) continue;
                int which = 0;
                if (dwgChainContinues(last, tEnd, *items.at(i), which) &&
                    !dwgChainIsDuplicate(last, *items.at(i), which))
                    candidates.append({i, which, 2});
            }
            r = choose(candidates, ends, tEnd, t, chosen);
        }
        if (r) {
            dwgChainItem copy = *items.at(chosen.index);
            if (chosen.which == 1) dwgChainReverseItem(copy);
            // A continuation may overlap the chain, so its start is moved to tEnd even without a
            // tolerance; otherwise the shared stretch would be walked twice.
            if (useTolerance == 1 || chosen.match == 2) dwgChainSnapItem(copy, tEnd, 1);
            dwgChainEnds& e = *ends.at(chosen.index);
            e.used = 1;
            ++consumed;
            // e still holds the ends from before turning, so an item entered by its end leaves the
            // chain at e.start.
            tEnd = chosen.which == 1 ? e.start : e.end;
            int onEntity = dwgChainClosesOn(s, copy);
            if (near(s, tEnd, t) || onEntity) {
                // An item that runs past s is cut back to it, so that the loop ends exactly where
                // it began.
                if (useTolerance == 1 || onEntity) dwgChainSnapItem(copy, s, 2);
                dwgChainAppendItem(buffer, copy, last);
                store(dwgChainClosed);
            } else {
                dwgChainAppendItem(buffer, copy, last);
            }
        } else {
            reportOpen();
            if (checkOnly == 1) return 0;
            store(dwgChainOpen);
        }
    }
    // The last item was joined without closing the chain, and the loop ended before the chain
    // could be stored.
    if (inProgress) {
        reportOpen();
        if (checkOnly == 1) return 0;
        store(dwgChainOpen);
    }
    int intersecting = offCurrentFlags().primsMayIntersect;
    // Merging comes before orientation, so that the area is taken over the final chains.
    if (intersecting) dwgMergeTouchingChains(out);
    if (orientation != 3) {
        for (int i = 0; i < out->count; ++i) {
            dwgChainItem& record = *out->at(i);
            // Open chains stay open, also in intersecting mode.
            if (record.closed != dwgChainClosed || !record.list) continue;
            double a = geomProfileArea(*record.list, 0);
            // A positive area counts as counter-clockwise: with orientation 2 an area of -12 is
            // reversed and 12 is kept. An area of 0 is left as built.
            if ((orientation == 2 && a < 0.0) || (orientation == 1 && a > 0.0)) dwgReverseProfile(*record.list);
        }
    }
    if (checkOnly == 1) return 1;
    result = std::move(out);
    return 1;
}

// Merges one pair at a time and then searches again from the start, since the indices have
// changed. Each merge shortens the list by one, so the loop ends.
void dwgMergeTouchingChains(std::unique_ptr<dwgChainItemList>& list)
{
    for (;;) {
        if (!list || list->count <= 1) return;
        int mi = -1, mj = -1;
        for (int i = 0; i < list->count && mi < 0; ++i) {
            for (int j = i + 1; j < list->count && mi < 0; ++j) {
                const dwgChainItem& a = *list->at(i);
                const dwgChainItem& b = *list->at(j);
                if (!b.list || b.list->count == 0) return;
                if (!a.list) continue;
                for (int p = 0; p < a.list->count && mi < 0; ++p) {
                    Dpoint2 alo, ahi;
                    geomEntityExtents(*a.list->at(p), alo, ahi);
                    alo = {alo.x - mergeGap, alo.y - mergeGap};
                    ahi = {ahi.x + mergeGap, ahi.y + mergeGap};
                    for (int q = 0; q < b.list->count; ++q) {
                        Dpoint2 blo, bhi;
                        geomEntityExtents(*b.list->at(q), blo, bhi);
                        blo = {blo.x - mergeGap, blo.y - mergeGap};
                        bhi = {bhi.x + mergeGap, bhi.y + mergeGap};
                        // Both boxes are widened by the gap, so this cheap test drops no pair
                        // closer than that, and the exact distance is computed just for the rest.
                        if (!geomBoxesMeet(alo, ahi, blo, bhi)) continue;
                        // d starts at the limit, so a pair counts only if the call brings it below
                        // 0.05.
                        double d = mergeGap;
                        geomEntityDistance(*a.list->at(p), *b.list->at(q), d);
                        if (d < mergeGap) {
                            mi = i, mj = j;
                            break;
                        }
                    }
                }
            }
        }
        if (mi < 0) return;
        std::shared_ptr<profileEntityList> merged = list->at(mi)->list;
        dwgEntityListAppendAll(*merged, list->at(mj)->list);
        auto next = std::make_unique<dwgChainItemList>(resultPageSize, resultCapacity);
        for (int k = 0; k < list->count; ++k) {
            if (k == mj) continue;
            // The merged chain takes the place of mi with the joined list, while its other fields,
            // closed among them, come from mj. Chains 0, 1, 2 with 0 and 2 touching become the
            // merged one, then 1.
            dwgChainItem record = k == mi ? *list->at(mj) : *list->at(k);
            if (k == mi) record.list = merged;
            next->append(record);
        }
        list = std::move(next);
    }
}

// Entity lists that others still share outlive the item list.
void dwgFreeChainList(std::unique_ptr<dwgChainItemList>& list) { list.reset(); }

// Writes from index 0 and then sets the count, so whatever items held before is dropped.
void dwgEntityListToChainItems(const profileEntityList& entities, dwgChainItemList& items)
{
    for (int i = 0; i < entities.count; ++i) {
        dwgChainItem item;
        item.type = dwgItemEntity;
        item.entity = *entities.at(i);
        items.setAt(i, item);
    }
    items.count = entities.count;
}

} // namespace zorafit
