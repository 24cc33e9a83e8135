#include "engine/geometry/offset/offProfile.h"

#include "engine/base/nestEngine.h"

#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/offset/offChain.h"
#include "engine/geometry/offset/offLoops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zorafit {

namespace {

// The distance window that leaves a profile as it is.
constexpr double zeroWindowCentre = 0.000001;
// A round corner turning less than this far from a half turn is kept as an arc.
constexpr double convertibleCornerSlack = 9.9999;
// Arcs sweeping less than this (degrees) are slivers: the bottom split leaves 0.001.
constexpr double sliverSweep = 0.01;

// Buffers of the assembly, kept per engine between calls, so that assembling a piece allocates
// nothing once they have grown.
struct offAssemblyBuffers {
    std::vector<profileEntity> merged;        // the entities of a piece with its slivers merged
    std::vector<offSegment> segments;         // the copy of a piece the corner walk changes
    std::vector<offSegment> ordered;          // a chain turned to start at its lowest point
    std::unique_ptr<profileEntityList> added; // the mitre lines added to the piece being assembled
};

offAssemblyBuffers& assemblyBuffers() { return nestCurrentEngine().layerState<offAssemblyBuffers>(); }

// The boxes of the source last offset, kept per engine: a profile is mostly offset to both sides
// one after the other, and the second call finds its boxes taken.
struct offSourceBoxCache {
    std::vector<profileEntity> source; // the fields the boxes are taken from
    offBoxList boxes;
};

// The source's boxes, taken again only when an entity's kind, bound or geometry differs from the
// source they were taken for, bit for bit.
const offBoxList& sourceBoxes(const profileEntityList& source)
{
    offSourceBoxCache& cache = nestCurrentEngine().layerState<offSourceBoxCache>();
    bool same = cache.source.size() == static_cast<std::size_t>(source.count);
    for (int i = 0; i < source.count && same; ++i) {
        const profileEntity &e = *source.at(i), &kept = cache.source[static_cast<std::size_t>(i)];
        same = e.kind == kept.kind && e.unbounded == kept.unbounded &&
               std::memcmp(e.geometry, kept.geometry, sizeof e.geometry) == 0;
    }
    if (same) return cache.boxes;
    cache.source.clear();
    for (int i = 0; i < source.count; ++i) cache.source.push_back(*source.at(i));
    cache.boxes = offSourceBoxes(source);
    return cache.boxes;
}

// The list the raw chain is built in, kept per engine with the pages it has made: a chain's page
// is made and cleared for each offset otherwise, and it is the largest block an offset takes.
struct offChainBuffer {
    std::unique_ptr<offSegmentList> chain;
};

// The kept list, made again only for a capacity of its own, so that it refuses what the chain's
// own list would refuse.
offSegmentList& keptChain(const profileEntityList& source)
{
    std::unique_ptr<offSegmentList>& chain = nestCurrentEngine().layerState<offChainBuffer>().chain;
    const int capacity = std::max(offChainCapacity(source), 0);
    if (!chain || chain->capacity() != capacity)
        chain = offSegmentListNew(std::clamp(capacity, 1, offSegmentPageLimit), capacity);
    return *chain;
}

std::unique_ptr<profileEntityList> entityListFor(int n)
{
    int page = 0, capacity = 0;
    nestPagedSizeForCount(n, page, capacity);
    return std::make_unique<profileEntityList>(page, capacity);
}

// append with one copy, into the slot: append copies the entity into its argument and again
// into setAt's, and each copy is a checked block move in the sanitizer build.
void appendEntity(profileEntityList& list, const profileEntity& e)
{
    if (profileEntity* slot = list.itemAt(list.count)) {
        *slot = e;
        ++list.count;
    }
}

bool sameCircleArcs(const profileEntity& a, const profileEntity& b)
{
    return a.kind == entityArc && b.kind == entityArc && geomSamePerAxis(a.centre(), b.centre(), geomCoincidence) &&
           std::fabs(a.radius() - b.radius()) < geomRangeSlack && (a.sweep() > 0.0) == (b.sweep() > 0.0);
}

// Sliver arcs are merged into a neighbour on the same circle, or else become their chord; a
// sliver too short for a chord is dropped and the next entity starts where it started.
void mergeSlivers(profileEntityList& list, int closed)
{
    int n = list.count;
    // Without a sliver the walk below gives the list back as it is: most pieces have none.
    bool anySliver = false;
    for (int i = 0; i < n && !anySliver && n > 1; ++i) {
        const profileEntity& e = *list.at(i);
        anySliver = e.kind == entityArc && std::fabs(e.sweep()) < sliverSweep;
    }
    if (!anySliver) return;
    std::vector<profileEntity>& out = assemblyBuffers().merged;
    out.clear();
    for (int i = 0; i < n; ++i) {
        profileEntity e = *list.at(i);
        bool sliver = e.kind == entityArc && std::fabs(e.sweep()) < sliverSweep && n > 1;
        if (!sliver) {
            if (!out.empty() && out.back().kind == entityArc && std::fabs(out.back().sweep()) < sliverSweep &&
                sameCircleArcs(out.back(), e)) {
                // A sliver kept so far runs straight on into this arc.
                e.setStartAngle(out.back().startAngle());
                e.setSweep(e.sweep() + out.back().sweep());
                out.back() = e;
                continue;
            }
            out.push_back(e);
            continue;
        }
        if (!out.empty() && sameCircleArcs(out.back(), e)) {
            out.back().setSweep(out.back().sweep() + e.sweep());
            continue;
        }
        if (i + 1 < n && sameCircleArcs(e, *list.at(i + 1))) {
            out.push_back(e); // merged into the next one above
            continue;
        }
        Dpoint2 s = geomEntityStart(e), t = geomEntityEnd(e);
        if (geomDistance(s, t) > geomCoincidence) {
            profileEntity chord = e;
            chord.kind = entityLine;
            chord.setLineStart(s);
            chord.setLineEnd(t);
            chord.setSweep(0.0);
            out.push_back(chord);
        } else if (i + 1 < n) {
            geomEntityMoveEndPoint(*list.at(i + 1), 1, s);
        } else if (closed && !out.empty()) {
            geomEntityMoveEndPoint(out.front(), 1, s);
        }
    }
    // A closed profile may end in a sliver that belongs to its first arc.
    if (closed && out.size() > 1 && sameCircleArcs(out.back(), out.front()) &&
        std::fabs(out.back().sweep()) < sliverSweep) {
        out.front().setStartAngle(out.back().startAngle());
        out.front().setSweep(out.front().sweep() + out.back().sweep());
        out.pop_back();
    }
    if (static_cast<int>(out.size()) == n) {
        for (int i = 0; i < n; ++i) *list.at(i) = out[static_cast<std::size_t>(i)];
        return;
    }
    list.count = 0;
    for (const profileEntity& e : out) appendEntity(list, e);
}

} // namespace

namespace {
// The current engine's flags.
offFlags& engineFlags() { return nestCurrentEngine().layerState<offFlags>(); }
} // namespace

const offFlags& offCurrentFlags() { return engineFlags(); }

offFlagsScope::offFlagsScope(const offFlags& flags) : previous_(engineFlags()) { engineFlags() = flags; }
offFlagsScope::~offFlagsScope() { engineFlags() = previous_; }

void offMitreRoundingOn() { engineFlags().mitreRounding = 1; }
void offMitreRoundingOff() { engineFlags().mitreRounding = 0; }

int offEntityOverlapsList(const profileEntityList& list, const profileEntity& entity)
{
    return dwgEntityOverlapsList(entity, list);
}

void offChainExtents(offSegmentList& chain, Dpoint2& lo, Dpoint2& hi, int& lowest)
{
    bool first = true;
    lowest = 0;
    for (int i = 0; i < chain.count; ++i) {
        offSegment& s = *chain.at(i);
        offSegmentUpdateBox(s);
        if (s.state != offStateKept) continue;
        if (first) {
            lo = s.boxMin;
            hi = s.boxMax;
            lowest = i;
            first = false;
            continue;
        }
        if (s.boxMin.x <= lo.x + geomCoincidence) lo.x = s.boxMin.x;
        if (s.boxMax.x >= hi.x - geomCoincidence) hi.x = s.boxMax.x;
        if (s.boxMax.y >= hi.y - geomCoincidence) hi.y = s.boxMax.y;
        if (s.boxMin.y <= lo.y + geomCoincidence) {
            lo.y = s.boxMin.y;
            lowest = i;
        }
    }
}

int offSplitArcAtBottom(const profileEntity& arc, profileEntity pieces[3])
{
    if (arc.kind != entityArc) return 0;
    double s = arc.startAngle();
    double w = arc.sweep();
    double sweeps[3], starts[3];
    if (w >= -geomCoincidence) {
        bool before = s <= 270.000001;
        starts[0] = s, sweeps[0] = before ? 270.0 - s : 630.0 - s;
        starts[1] = 270.0, sweeps[1] = 0.001;
        starts[2] = 270.001, sweeps[2] = before ? s + w - 270.001 : s + w - 630.001;
    } else {
        bool after = s >= 269.999999;
        starts[0] = s, sweeps[0] = after ? 270.0 - s : -90.0 - s;
        starts[1] = 270.0, sweeps[1] = -0.001;
        starts[2] = 269.999, sweeps[2] = after ? s + w - 269.999 : s + w + 90.001;
    }
    for (int i = 0; i < 3; ++i) {
        pieces[i] = arc;
        pieces[i].unbounded = 0;
        pieces[i].setStartAngle(starts[i]);
        pieces[i].setSweep(sweeps[i]);
    }
    return 1;
}

void offStartAtLowestPoint(offSegmentList& chain)
{
    Dpoint2 lo, hi;
    int lowest = 0;
    offChainExtents(chain, lo, hi, lowest);
    offSegment low = *chain.at(lowest);
    profileEntity pieces[3];
    bool split = false;
    if (low.state == offStateKept) {
        Dpoint2 s = offSegmentStart(low), e = offSegmentEnd(low);
        if (s.y >= lo.y + geomRangeSlack && e.y >= lo.y + geomRangeSlack) {
            profileEntity bottom;
            bottom.kind = entityLine;
            bottom.setLineStart(lo);
            bottom.setLineEnd({hi.x, lo.y});
            Dpoint2 x[2];
            int count = 0;
            if (dwgEntityPairMeet(low.entity, bottom, x, count) > 0)
                split = offSplitArcAtBottom(low.entity, pieces) != 0;
        }
    }
    std::vector<offSegment>& ordered = assemblyBuffers().ordered;
    ordered.clear();
    auto piece = [&](const profileEntity& e) {
        offSegment p = low;
        p.entity = e;
        offSegmentUpdateBox(p);
        return p;
    };
    auto appendKept = [&](const offSegment& s) {
        if (s.state == offStateKept) ordered.push_back(s);
    };
    if (!split || lowest > 0) {
        // Only the segments before the lowest go through the buffer: the rest move down in place,
        // each to a position at or before its own once it has been read (a split's two pieces
        // take the first two, at or before the lowest).
        for (int i = 0; i < lowest; ++i) appendKept(*chain.at(i));
        // Into a slot already made the segment is copied once; setAt copies it into its argument
        // first, and each copy is a checked block move in the sanitizer build.
        auto put = [&](int at, const offSegment& segment) {
            if (offSegment* slot = chain.at(at)) *slot = segment;
            else chain.setAt(at, segment);
        };
        int w = 0;
        if (split) {
            put(w++, piece(pieces[1]));
            put(w++, piece(pieces[2]));
        } else {
            put(w++, low);
        }
        for (int i = lowest + 1; i < chain.count; ++i) {
            const offSegment& s = *chain.at(i);
            if (s.state != offStateKept) continue;
            if (w != i) put(w, s);
            ++w;
        }
        for (const offSegment& s : ordered) put(w++, s);
        if (split) put(w++, piece(pieces[0]));
        chain.count = w;
        return;
    }
    ordered.push_back(piece(pieces[1]));
    ordered.push_back(piece(pieces[2]));
    for (int i = lowest + 1; i < chain.count; ++i) appendKept(*chain.at(i));
    ordered.push_back(piece(pieces[0]));
    for (std::size_t i = 0; i < ordered.size(); ++i) chain.setAt(static_cast<int>(i), ordered[i]);
    chain.count = static_cast<int>(ordered.size());
}

namespace {

// Two head arcs of one corner join become the first: true when b, the second, is to go.
bool mergeHeadPair(int count, offSegment& a, const offSegment& b)
{
    if (count < 3) return false;
    if (a.origin != offOriginJoin || b.origin != offOriginJoin) return false;
    if (!geomSamePerAxis(a.entity.centre(), b.entity.centre(), geomCoincidence)) return false;
    if (!(std::fabs(a.entity.radius() - b.entity.radius()) < geomRangeSlack)) return false;
    a.entity.setSweep(a.entity.sweep() + b.entity.sweep());
    return true;
}

} // namespace

void offMergeHeadArcs(offSegmentList& chain)
{
    if (chain.count < 3 || !mergeHeadPair(chain.count, *chain.at(0), *chain.at(1))) return;
    for (int i = 1; i + 1 < chain.count; ++i) *chain.at(i) = *chain.at(i + 1);
    --chain.count;
}

namespace {

// The round corner cur between prev and next becomes the requested mitre or chamfer.
bool convertible(const offSegment& prev, const offSegment& cur, const offSegment& next, int n, offCornerType cornerType)
{
    return n > 2 && cornerType != offCornerType::round && prev.origin == offOriginEntity &&
           cur.origin == offOriginJoin && next.origin == offOriginEntity && cur.entity.kind == entityArc &&
           cur.sourceIndex == prev.sourceIndex && cur.nextIndex == next.sourceIndex && prev.state == offStateKept &&
           next.state == offStateKept && 180.0 - cur.entity.sweep() >= convertibleCornerSlack;
}

bool boxed(const profileEntity& e)
{
    return !e.unbounded && (e.kind == entityLine || e.kind == entityArc || e.kind == entityCircle);
}

// Whether the result's entities may meet the box at all; the result's boxes are taken once.
bool resultMayMeet(const offLinkRecord& result, const Dpoint2& lo, const Dpoint2& hi)
{
    if (result.boxTaken == 0) {
        dwgEntityBoxes(*result.entities, result.entityBoxes);
        result.boxTaken = result.entityBoxes.empty() ? -1 : 1;
        for (std::size_t i = 0; i < result.entityBoxes.size() && result.boxTaken == 1; ++i) {
            const geomBox& b = result.entityBoxes[i];
            if (!std::isfinite(b.xmin) || !std::isfinite(b.ymin) || !std::isfinite(b.xmax) || !std::isfinite(b.ymax)) {
                result.boxTaken = -1;
                break;
            }
            if (i == 0) {
                result.boxLo = {b.xmin, b.ymin};
                result.boxHi = {b.xmax, b.ymax};
                continue;
            }
            result.boxLo = {std::min(result.boxLo.x, b.xmin), std::min(result.boxLo.y, b.ymin)};
            result.boxHi = {std::max(result.boxHi.x, b.xmax), std::max(result.boxHi.y, b.ymax)};
        }
    }
    if (result.boxTaken != 1) return true;
    const double slack = geomMeetingSlack;
    return !(lo.x > result.boxHi.x + slack || lo.y > result.boxHi.y + slack || result.boxLo.x - slack > hi.x ||
             result.boxLo.y - slack > hi.y);
}

bool cornerIsDuplicate(const offSegment* lines, int lineCount, offCornerType cornerType, const offLinkList& results,
                       const profileEntityList& added)
{
    Dpoint2 lo[3], hi[3];
    bool lineBoxed[3] = {false, false, false};
    for (int k = 0; k < lineCount && k < 3; ++k)
        if ((lineBoxed[k] = boxed(lines[k].entity))) geomEntityExtents(lines[k].entity, lo[k], hi[k]);
    // The mitres added to this piece so far are tested once, as the first earlier result is.
    bool addedTested = false;
    for (int r = 0; r < results.count; ++r) {
        const profileEntityList* list = results.at(r)->entities.get();
        if (!list) continue;
        const offLinkRecord& result = *results.at(r);
        for (int k = 0; k < lineCount; ++k) {
            if (k < 3 && lineBoxed[k] && !resultMayMeet(result, lo[k], hi[k])) continue;
            const geomBox* boxes =
                result.boxTaken != 0 && !result.entityBoxes.empty() ? result.entityBoxes.data() : nullptr;
            if (dwgEntityOverlapsList(lines[k].entity, *list, boxes)) return true;
        }
        if (cornerType == offCornerType::mitre && !addedTested) {
            addedTested = true;
            for (int k = 0; k < lineCount; ++k)
                if (offEntityOverlapsList(added, lines[k].entity)) return true;
        }
    }
    return false;
}

// offAssemblePiece on the piece's segments, which the corner walk changes in place.
int assembleSegments(std::vector<offSegment>& segs, int firstEntity, offLinkList& results, int closed, offSide side,
                     offCornerType cornerType)
{
    const int n = static_cast<int>(segs.size());
    if (n == 0) return 0;
    auto e = entityListFor(3 * n);
    // A piece adds at most two mitre lines a segment, so a list that holds 2n serves again.
    std::unique_ptr<profileEntityList>& added = assemblyBuffers().added;
    if (!added || added->capacity() < 2 * n) added = entityListFor(2 * n);
    added->count = 0;
    const offFlags& flags = offCurrentFlags();
    double length = 0.0;
    for (int i = 0; i < n; ++i) {
        offSegment& prev = segs[static_cast<std::size_t>(i == 0 ? n - 1 : i - 1)];
        offSegment& cur = segs[static_cast<std::size_t>(i)];
        offSegment& next = segs[static_cast<std::size_t>(i + 1 == n ? 0 : i + 1)];
        if (cur.state != offStateKept) continue;
        length += geomEntityLength(cur.entity);
        offSegment joins[3];
        int made = 0;
        if (convertible(prev, cur, next, n, cornerType)) {
            Dpoint2 v = cur.entity.centre();
            if (cornerType == offCornerType::chamfer) {
                made = offCornerChamfer(prev, next, v, side, joins) ? 3 : 0;
            } else {
                made = offCornerMitre(prev, next, v, side, joins) ? 2 : 0;
            }
        }
        if (made == 0) {
            appendEntity(*e, cur.entity);
            continue;
        }
        if (!flags.mitreRounding || cornerType == offCornerType::chamfer) {
            for (int k = 0; k < made; ++k) appendEntity(*e, joins[k].entity);
            continue;
        }
        if (cornerIsDuplicate(joins, made, cornerType, results, *added)) {
            appendEntity(*e, cur.entity);
            continue;
        }
        // The mitre rounded: an arc touching both mitre lines at their middles.
        Dpoint2 e1 = geomEntityStart(joins[0].entity), p = geomEntityEnd(joins[0].entity);
        Dpoint2 v = cur.entity.centre();
        Dpoint2 m0, c;
        geomMidPoint(e1, p, m0);
        geomMidPoint(v, p, c);
        offSegment r = cur;
        r.origin = prev.origin;
        r.entity.setCentre(c);
        r.entity.setRadius(geomDistance(m0, c));
        r.entity.setStartAngle(geomLineAngle(c, m0));
        Dpoint2 rEnd = geomEntityEnd(r.entity);
        joins[0].entity.setLineEnd(m0);
        joins[1].entity.setLineStart(rEnd);
        if (prev.entity.kind == entityLine) {
            geomEntityMoveEndPoint(prev.entity, 2, m0);
            if (e->count > 0) *e->at(e->count - 1) = prev.entity;
        } else {
            appendEntity(*e, joins[0].entity);
            appendEntity(*added, joins[0].entity);
        }
        appendEntity(*e, r.entity);
        if (next.entity.kind == entityLine) {
            geomEntityMoveEndPoint(next.entity, 1, rEnd);
            // The first segment was already taken into the result.
            if (i + 1 == n && closed && e->count > 0) *e->at(0) = next.entity;
        } else {
            appendEntity(*e, joins[1].entity);
            appendEntity(*added, joins[1].entity);
        }
    }
    if (length < geomRangeSlack) return 0;
    mergeSlivers(*e, closed);
    offLinkRecord result;
    result.firstEntity = firstEntity;
    result.entities = std::move(e);
    results.append(std::move(result));
    return 1;
}

// Each kept piece is assembled as the cut hands it over, in the order of the pieces: the head
// arcs merged and the corners walked in the cut's own copy of it.
class assemblySink final : public offKeptPieceSink {
public:
    assemblySink(offLinkList& results, int closed, offSide side, offCornerType cornerType)
        : results_(results), closed_(closed), side_(side), cornerType_(cornerType)
    {}
    void take(std::vector<offSegment>& segments, int firstEntity) override
    {
        if (segments.size() >= 3 && mergeHeadPair(static_cast<int>(segments.size()), segments[0], segments[1]))
            segments.erase(segments.begin() + 1);
        assembleSegments(segments, firstEntity, results_, closed_, side_, cornerType_);
    }

private:
    offLinkList& results_;
    int closed_;
    offSide side_;
    offCornerType cornerType_;
};

} // namespace

int offAssemblePiece(offLinkRecord& record, offLinkList& results, int closed, offSide side, offCornerType cornerType)
{
    if (!record.keep || !record.segments || record.segments->count == 0) return 0;
    const offSegmentList& piece = *record.segments;
    // The walk changes neighbours in place, so it works on a copy of the piece.
    std::vector<offSegment>& segs = assemblyBuffers().segments;
    segs.clear();
    for (int i = 0; i < piece.count; ++i) segs.push_back(*piece.at(i));
    return assembleSegments(segs, record.firstEntity, results, closed, side, cornerType);
}

int offOffsetProfile(const profileEntityList& source, double d, offSide side, int closed, int removeLoops,
                     offCornerType cornerType, std::unique_ptr<offLinkList>& results)
{
    results = offLinkListNew();
    // A distance is either left as zero or offset: the window around zero is widened to take
    // every value down to -0.0001, and a larger negative distance offsets to the other side.
    if (std::fabs(d - zeroWindowCentre) < offZeroDistance || std::fabs(d) <= offZeroDistance) {
        auto copy = std::make_unique<profileEntityList>(source.pageSize(), source.capacity());
        for (int i = 0; i < source.count; ++i) copy->setAt(i, *source.at(i));
        copy->count = source.count;
        offLinkRecord record;
        record.firstEntity = 1;
        record.entities = std::move(copy);
        results->append(std::move(record));
        return 1;
    }
    if (d < 0.0) {
        d = -d;
        side = offOtherSide(side);
    }
    offSegmentList& chain = keptChain(source);
    if (!offBuildOffsetChainInto(chain, source, d, side, closed, removeLoops ? offCornerType::round : cornerType))
        return 1;
    // Finding the lowest point boxes every segment of the chain it turns.
    if (chain.count > 1) {
        offStartAtLowestPoint(chain);
    } else {
        for (int i = 0; i < chain.count; ++i) offSegmentUpdateBox(*chain.at(i));
    }
    assemblySink sink(*results, closed, side, cornerType);
    std::vector<offSegment>& segments = assemblyBuffers().segments;
    if (!removeLoops || chain.count == 1) {
        // The whole chain is the one piece, with no first entity marked.
        segments.clear();
        for (int i = 0; i < chain.count; ++i) segments.push_back(*chain.at(i));
        sink.take(segments, 0);
        return 1;
    }
    // Each piece is tested as it is cut: most loops are dropped, and a kept one is assembled from
    // the cut's copy, without a list of its own or a list of the pieces.
    offCutKeptPieces(chain, source, d, sourceBoxes(source), closed, segments, sink);
    return 1;
}

} // namespace zorafit
