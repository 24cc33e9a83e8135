#include "engine/geometry/contour/contourCut.h"

#include "engine/geometry/contour/contourContain.h"
#include "engine/geometry/contour/contourShape.h"
#include "engine/geometry/contour/contourSplit.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zorafit {

namespace {

// Region sets: the first holds the uncut contour alone, every later one the regions of a cut.
constexpr int regionSetPage = 2;
constexpr int firstRegionSetCapacity = 4;
constexpr int regionSetCapacity = 200;
// The costly runs queue tens of pieces, many until the queue is full: pages of five made a heap
// block for every few splits.
constexpr int rectangleQueuePage = 25;
constexpr int rectangleQueueCapacity = 200;

// A box holding every point that contourPointOnEntity takes as on the entity, with twice its
// slacks. A line's parameter is read from one axis alone, so a point that far from its line can
// sit past an end along the other axis by that axis's share of the slack over the first one's run.
// False when no point is on it.
bool onEntityBox(const profileEntity& e, geomBox& box)
{
    if (e.kind == entityLine) {
        const Dpoint2 a = e.lineStart(), b = e.lineEnd();
        const double dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y), length = geomDistance(a, b);
        double ex = 0.0, ey = 0.0;
        if (dy > geomCoincidence) {
            ey = 2e-6;
            ex = dx * (2e-6 / dy + 2e-6 / length) + 2e-6;
        } else if (dx > geomCoincidence) {
            ex = 2e-6;
            ey = dy * (2e-6 / dx + 2e-6 / length) + 2e-6;
        } else {
            return false;
        }
        box = {std::fmin(a.x, b.x) - ex, std::fmin(a.y, b.y) - ey, std::fmax(a.x, b.x) + ex, std::fmax(a.y, b.y) + ey};
        return true;
    }
    if (e.kind == entityArc && e.radius() >= geomCoincidence) {
        // A point on an arc lies within the radius slack of its circle and within the range
        // test's parallel sine of its angles, so near the arc's own box (its ends and the axis
        // points its range holds), not anywhere on the circle's.
        const double m = 2.0 * geomArcRadiusSlack + 2.0 * geomCoincidence + 4.0 * geomParallelSine * e.radius();
        const geomBox own = geomEntityBox(e);
        box = {own.xmin - m, own.ymin - m, own.xmax + m, own.ymax + m};
        return true;
    }
    if (e.kind == entityArc || e.kind == entityCircle) {
        const Dpoint2 c = e.centre();
        const double r = std::fabs(e.radius()) + 2.0 * geomArcRadiusSlack + 2.0 * geomCoincidence;
        box = {c.x - r, c.y - r, c.x + r, c.y + r};
        return true;
    }
    return false;
}

} // namespace

int contourCutByEntity(const contourList& contour, const profileEntity& cutter,
                       std::vector<std::unique_ptr<contourList>>& regions, int& count)
{
    regions.clear();
    count = 0;
    auto work = std::make_unique<contourList>(contour.copy());
    contourList pieces;
    int overlap = 0;
    if (contourSplitWithCutter(*work, cutter, pieces, overlap) < 2) return 0;
    if (overlap) {
        std::vector<const profileEntity*> matches;
        int matched = 0;
        contourRemoveCoincident(pieces, *work, matches, matched);
    }
    const contourInsideTest inside(contour);
    for (contourNode* n = pieces.head(); n;) {
        contourNode* following = n->next();
        if (!inside.entityInside(*n->entity())) pieces.remove(n);
        n = following;
    }
    if (pieces.empty()) return 0;

    contourPtrArray set(regionSetPage, firstRegionSetCapacity);
    set.append(std::move(work));
    for (const contourNode* q = pieces.head(); q; q = q->next()) {
        profileEntity sides[2];
        sides[0] = *q->entity();
        geomEntityReverse(*q->entity(), sides[1]);
        contourPtrArray next(regionSetPage, regionSetCapacity);
        for (int i = 0; i < set.count; ++i) {
            std::unique_ptr<contourList> region = std::move(*set.at(i));
            if (!region) continue;
            int m = region->count();
            int moved = 0;
            for (int d = 0; d < 2; ++d) {
                Dpoint2 e = geomEntityEnd(sides[d]);
                contourNode* current = nullptr;
                if (region->findByStart(e, current) < 0) {
                    // Kept whole, with whatever nodes the other side left it.
                    next.append(std::move(region));
                    break;
                }
                Dpoint2 s = geomEntityStart(sides[d]);
                auto traced = std::make_unique<contourList>();
                traced->appendCopy(sides[d]);
                while (moved < m && current) {
                    if (contourPointsEqual(s, e)) break;
                    e = geomEntityEnd(*current->entity());
                    contourNode* after = current->next();
                    traced->appendNode(region->unlink(current));
                    ++moved;
                    current = after ? after : region->head();
                }
                next.append(std::move(traced));
            }
            // A region whose nodes went into the traced ones is freed here, unless it was kept.
            region.reset();
        }
        if (next.count >= 1) set = std::move(next);
    }
    for (int i = 0; i < set.count; ++i)
        if (*set.at(i)) regions.push_back(std::move(*set.at(i)));
    count = static_cast<int>(regions.size());
    return 1;
}

namespace {

// A record's kind, bounds and geometry as exact bits, and a hash of them: two records with the
// same bits give the same ends, boxes and intersections.
struct recordBits {
    std::uint64_t words[6];
    std::uint64_t hash;
};

void takeBits(const profileEntity& e, recordBits& r)
{
    // Written out word by word, from when the fuzz build traced every turn of a loop.
    r.words[0] = std::uint64_t{e.kind} | std::uint64_t{e.unbounded} << 8;
    r.words[1] = std::bit_cast<std::uint64_t>(e.geometry[0]);
    r.words[2] = std::bit_cast<std::uint64_t>(e.geometry[1]);
    r.words[3] = std::bit_cast<std::uint64_t>(e.geometry[2]);
    r.words[4] = std::bit_cast<std::uint64_t>(e.geometry[3]);
    r.words[5] = std::bit_cast<std::uint64_t>(e.geometry[4]);
    constexpr std::uint64_t m = 0x9e3779b97f4a7c15u;
    std::uint64_t h = r.words[0] * m;
    h = (h ^ r.words[1]) * m;
    h = (h ^ r.words[2]) * m;
    h = (h ^ r.words[3]) * m;
    h = (h ^ r.words[4]) * m;
    h = (h ^ r.words[5]) * m;
    r.hash = h ^ (h >> 29);
}

// The bits in which two records differ: none for equal records.
std::uint64_t bitsApart(const recordBits& a, const recordBits& b)
{
    return (a.words[0] ^ b.words[0]) | (a.words[1] ^ b.words[1]) | (a.words[2] ^ b.words[2]) |
           (a.words[3] ^ b.words[3]) | (a.words[4] ^ b.words[4]) | (a.words[5] ^ b.words[5]);
}

// What one run of rectangle splits found, by the bits of one record or of a pair of them. A piece's
// halves keep most of its entities as they were, and finding the same again would repeat most
// of the parent's work. Open addressing; a slot belongs to the current run when it bears its
// stamp, so a new run needs no clearing. Past half of its largest size a run stores no more.
// Each run starts small again over the slots kept from the last ones and doubles as it fills:
// a run of a few pieces then spreads its look-ups over a few pages, not over all that the
// largest run before it needed.
template <int Parts, class Value, std::size_t MaxSlots> class runTable {
public:
    using key = const recordBits* [Parts];

    // A new run of splits: what the last run stored is forgotten.
    void start()
    {
        used_ = 0;
        size_ = firstSlots;
        if (slots_.empty()) slots_.assign(firstSlots, slot{});
        if (++stamp_ == 0) {
            for (slot& s : slots_) s.stamp = 0;
            stamp_ = 1;
        }
    }

    // What this run stored for the key, or null; it stays in place until the next store.
    const Value* find(const key& k) const
    {
        const std::size_t mask = size_ - 1;
        for (std::size_t i = indexOf(k) & mask;; i = (i + 1) & mask) {
            const slot& s = slots_[i];
            if (s.stamp != stamp_) return nullptr;
            if (apart(s, k) == 0) return &s.value;
        }
    }

    // Whether a store would find no room.
    bool full() const { return 2 * (used_ + 1) > size_ && size_ >= MaxSlots; }

    // Stores the value of a key this run does not hold yet.
    void store(const key& k, const Value& value)
    {
        if (2 * (used_ + 1) > size_) {
            if (size_ >= MaxSlots) return;
            grow();
        }
        slot& s = freeSlot(indexOf(k));
        for (int p = 0; p < Parts; ++p) s.bits[p] = *k[p];
        s.index = indexOf(k);
        s.stamp = stamp_;
        s.value = value;
        ++used_;
    }

private:
    struct slot {
        recordBits bits[Parts];
        std::uint64_t index = 0;
        std::uint32_t stamp = 0;
        Value value;
    };
    static constexpr std::size_t firstSlots = 512;

    static std::uint64_t indexOf(const key& k)
    {
        if constexpr (Parts == 1) {
            return k[0]->hash;
        } else {
            const std::uint64_t h = (k[0]->hash * 0xff51afd7ed558ccdu) ^ k[1]->hash;
            return h ^ (h >> 31);
        }
    }
    static std::uint64_t apart(const slot& s, const key& k)
    {
        if constexpr (Parts == 1) return bitsApart(s.bits[0], *k[0]);
        else return bitsApart(s.bits[0], *k[0]) | bitsApart(s.bits[1], *k[1]);
    }
    slot& freeSlot(std::uint64_t index)
    {
        const std::size_t mask = size_ - 1;
        std::size_t i = index & mask;
        while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
        return slots_[i];
    }
    // The run's slots taken out and put back at their places among twice as many; stamp 0 marks
    // a slot that no run holds.
    void grow()
    {
        moved_.clear();
        for (std::size_t i = 0; i < size_; ++i) {
            if (slots_[i].stamp != stamp_) continue;
            moved_.push_back(slots_[i]);
            slots_[i].stamp = 0;
        }
        size_ *= 2;
        if (slots_.size() < size_) slots_.resize(size_);
        for (const slot& s : moved_) freeSlot(s.index) = s;
    }

    std::vector<slot> slots_, moved_;
    // The slots of the current run: the first size_ of slots_.
    std::size_t size_ = firstSlots;
    std::size_t used_ = 0;
    std::uint32_t stamp_ = 0;
};

// The truth values the search's loops test are held as reals (1 or 0), as the inside test's
// are: written so when the fuzz build traced every comparison of integers and truth values.

// The records a run numbers, each with a row of the table of pairs tested.
constexpr std::uint32_t numberedRecords = 1024;

// What every search takes of an entity: its ends, its box, and the box holding every point on it
// (has 0 when no point is, and that box is then unset); and the record's number in the run, or
// numberedRecords when it has none (numbered 0).
struct recordFacts {
    Dpoint2 start, end;
    geomBox box, onBox;
    double has = 0.0;
    double numbered = 0.0;
    std::uint32_t number = numberedRecords;
};

// Each entity's facts and bits, taken once for a whole search, and its record as the search found
// it.
struct chordNode {
    contourNode* node;
    recordBits bits;
    recordFacts facts;
    profileEntity record;
};

// The outcome of extending one entity's line from one of its ends to another entity: whether it
// gives a chord, its far end and length, and whether that length is no shorter than the end's
// distance from the entity's box (as it is unless a value is not a number). It depends on the two
// records and the end alone, so it holds for every piece that has both entities as they are.
struct chordHit {
    double chord = 0.0;
    double fromBox = 1.0;
    Dpoint2 hit;
    double length = 0.0;
};

// The outcomes from both ends of the line.
struct pairHits {
    chordHit from[2];
};

// A chord from the end side of entity q's line to entity b, before the tests of the whole contour;
// refused 1 once they have refused it.
struct chordCandidate {
    int q = -1;
    int b = -1;
    int side = 0;
    Dpoint2 reference, hit;
    double length = -1.0;
    double refused = 0.0;
};

// What the table of pairs tested says of a pair.
constexpr std::uint8_t pairUntested = 0;
constexpr std::uint8_t pairGivesNothing = 1;
constexpr std::uint8_t pairGivesChord = 2;

// Kept on the thread from one split to the next, so that a split allocates nothing here; a run of
// splits shares the tables' facts and outcomes.
struct chordScratch {
    std::vector<chordNode> nodes;
    std::vector<chordCandidate> candidates;
    runTable<1, recordFacts, std::size_t{1} << 14> facts;
    runTable<2, pairHits, std::size_t{1} << 15> hits;
    // For each pair of numbered records, a line's and another's, whether the run has found its
    // outcomes: most pairs give no chord, and a byte answers them where a look-up in the table of
    // outcomes (which holds only the pairs that give one) would miss the caches. A row of bytes a
    // record, cleared when the record takes its number.
    std::vector<std::uint8_t> tested;
    std::uint32_t numbered = 0;
    // Each state of a pair as a real, read from memory: a state compared as it is, or as a real
    // the compiler knows, is a comparison of integers (once traced by the fuzz build).
    double states[3] = {0.0, 1.0, 2.0};
    // How many of the nodes the last search took.
    std::size_t taken = 0;

    std::span<const chordNode> searched() const { return {nodes.data(), taken}; }

    void start()
    {
        facts.start();
        hits.start();
        numbered = 0;
    }

    // The next record's number, or numberedRecords when the rows are all taken.
    std::uint32_t number()
    {
        if (numbered == numberedRecords) return numberedRecords;
        if (tested.empty()) tested.resize(std::size_t{numberedRecords} * numberedRecords);
        std::uint8_t* const row = tested.data() + std::size_t{numbered} * numberedRecords;
        std::fill(row, row + numberedRecords, pairUntested);
        return numbered++;
    }
    std::uint8_t* row(std::uint32_t n)
    {
        return n < numberedRecords ? tested.data() + std::size_t{n} * numberedRecords : nullptr;
    }
};

chordScratch& threadScratch()
{
    thread_local chordScratch scratch;
    return scratch;
}

double distanceToBox(const Dpoint2& p, const geomBox& box)
{
    const double gx = std::fmax(0.0, std::fmax(box.xmin - p.x, p.x - box.xmax));
    const double gy = std::fmax(0.0, std::fmax(box.ymin - p.y, p.y - box.ymax));
    return std::sqrt(gx * gx + gy * gy);
}

// Whether two points are the same to the bit.
bool sameBits(const Dpoint2& p, const Dpoint2& q)
{
    return std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(q.x) &&
           std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(q.y);
}

// The chords from both ends of a (from[0] the start s, from[1] the end t), taken as infinite, to
// its first hit on b: none from an end unless the hit lies on b, nearer that end than the other,
// and not at it. The intersection does not depend on the end, which only picks the nearer of two
// points, so it is found once for both.
pairHits extendTo(const profileEntity& a, const profileEntity& b, const geomBox& onBox, const Dpoint2& s,
                  const Dpoint2& t)
{
    pairHits found;
    Dpoint2 points[2];
    const int count = geomIntersectEntities(a, b, nullptr, points);
    if (count < 1 || count > 2) return found;
    Dpoint2 onPoint;
    bool tested = false, on = false;
    for (int side = 0; side < 2; ++side) {
        const Dpoint2 reference = side == 0 ? s : t;
        Dpoint2 x[2];
        geomPickIntersection(count, points, &reference, x);
        // Both ends pick the same point unless there are two.
        if (!tested || !sameBits(onPoint, x[0])) {
            onPoint = x[0];
            on = contourPointOnEntity(b, x[0]);
            tested = true;
        }
        if (!on) continue;
        double d0 = geomDistance(s, x[0]), d1 = geomDistance(t, x[0]);
        if (side == 0 ? d0 > d1 : d1 > d0) continue;
        double length = side == 0 ? d0 : d1;
        // A chord of no length would cut nothing off.
        if (length <= 1e-6) continue;
        // The hit lies on B, so it is no nearer the end than B's box is: a length that says
        // otherwise (or is not a number) leaves the order of the search to decide.
        found.from[side] = {1.0, length >= distanceToBox(reference, onBox) ? 1.0 : 0.0, x[0], length};
    }
    return found;
}

void takeFacts(chordNode& info, chordScratch& scratch)
{
    runTable<1, recordFacts, std::size_t{1} << 14>& table = scratch.facts;
    const profileEntity& e = *info.node->entity();
    recordFacts& f = info.facts;
    // Every record is looked up for its number; an arc's ends and box take its angles' directions.
    auto take = [&] {
        f.start = geomEntityStart(e);
        f.end = geomEntityEnd(e);
        f.box = geomEntityBox(e);
        f.has = 1.0;
        if (!onEntityBox(e, f.onBox)) {
            f.onBox = {};
            f.has = 0.0;
        }
    };
    const recordBits* const key[1] = {&info.bits};
    if (const recordFacts* known = table.find(key)) {
        f = *known;
        return;
    }
    take();
    // A record the table cannot keep would take a new number at each search.
    f.number = table.full() ? numberedRecords : scratch.number();
    f.numbered = f.number < numberedRecords ? 1.0 : 0.0;
    table.store(key, f);
}

// Whether the chord meets the contour away from its own ends: contourInsideTest::entityCrosses
// of a line, each entity's box taken from the run's facts instead of anew for every piece. Every
// entity is taken as bounded.
bool chordCrosses(const profileEntity& chord, std::span<const chordNode> nodes)
{
    const geomBox box = geomEntityBox(chord);
    const Dpoint2 s = geomEntityStart(chord), t = geomEntityEnd(chord);
    auto crosses = [&](const profileEntity& f) {
        Dpoint2 x[2];
        int k = geomIntersectEntities(f, chord, nullptr, x);
        if (k < 0 || k > 2) k = 0;
        for (int i = 0; i < k; ++i)
            if (!contourPointsEqual(x[i], s) && !contourPointsEqual(x[i], t)) return true;
        return false;
    };
    for (const chordNode& n : nodes) {
        if (geomBoxContainmentFine(box, n.facts.box) == boxApart) continue;
        const profileEntity& f = *n.node->entity();
        if (f.unbounded == 0) {
            if (crosses(f)) return true;
            continue;
        }
        profileEntity bounded = f;
        bounded.unbounded = 0;
        if (crosses(bounded)) return true;
    }
    return false;
}

int splitAtShortestChord(contourList& contour, contourList& first, contourList& second, chordScratch& scratch)
{
    // A line's chords go to the entities that are not its neighbours around the ring: of three
    // entities or fewer there is none. Such pieces are common, the slivers that splits cut off.
    if (contour.count() < 4) return 0;
    // The list keeps its slots from search to search: each is written whole, not cleared first.
    std::vector<chordNode>& kept = scratch.nodes;
    std::size_t taken = 0;
    for (contourNode* n = contour.head(); n; n = n->next()) {
        if (taken == kept.size()) kept.emplace_back();
        chordNode& info = kept[taken++];
        info.node = n;
        info.record = *n->entity();
        takeBits(*n->entity(), info.bits);
        takeFacts(info, scratch);
    }
    scratch.taken = taken;
    const std::span<const chordNode> nodes(kept.data(), taken);
    const int count = static_cast<int>(taken);
    std::vector<chordCandidate>& candidates = scratch.candidates;
    candidates.clear();
    // Every chord of the contour's lines, in the order of the lines and the entities they meet.
    // The whole contour's tests come after, the shortest chord first.
    bool ordered = true;
    for (int i = 0; i < count; ++i) {
        const chordNode& line = nodes[i];
        const Dpoint2 s = line.facts.start, t = line.facts.end;
        const double dx = t.x - s.x, dy = t.y - s.y, run = std::sqrt(dx * dx + dy * dy);
        const double straight = line.node->entity()->kind == entityLine && run > geomCoincidence ? 1.0 : 0.0;
        // The line of A taken as infinite, on a copy so that the record itself stays bounded; made
        // for the first pair the table does not know.
        std::optional<profileEntity> a;
        // A line whose every point lies clear of B's box on one side meets no point of B, from
        // either end: the margin is far above the rounding of its points and far below the box's
        // slacks. Tested before the table, whose look-up costs more than the test.
        const double margin = 1e-7 * run;
        auto clear = [&](const geomBox& onBox) {
            bool above = true, below = true;
            for (int k = 0; k < 4; ++k) {
                const double cx = k & 1 ? onBox.xmax : onBox.xmin, cy = k & 2 ? onBox.ymax : onBox.ymin;
                const double turn = dx * (cy - s.y) - dy * (cx - s.x);
                above = above && turn > margin;
                below = below && turn < -margin;
            }
            return above || below;
        };
        // Both ends' outcomes, found only when the table does not know the pair: they depend on
        // the two records alone.
        auto outcomes = [&](const chordNode& other) {
            pairHits found;
            const geomBox& onBox = other.facts.onBox;
            if (geomPointsCollinear(s, t, other.facts.start) && geomPointsCollinear(s, t, other.facts.end))
                return found;
            if (!a) {
                a.emplace(*line.node->entity());
                a->unbounded = 1;
            }
            return extendTo(*a, *other.node->entity(), onBox, s, t);
        };
        pairHits found;
        auto take = [&](int j, int side, const chordHit& h) {
            if (!(h.chord > 0.5)) return;
            candidates.push_back({i, j, side, side == 0 ? s : t, h.hit, h.length, 0.0});
            if (!(h.fromBox > 0.5)) ordered = false;
        };
        std::uint8_t* const row = scratch.row(line.facts.number);
        const double* const states = scratch.states;
        auto visit = [&](int j) {
            const chordNode& other = nodes[j];
            if (!(other.facts.has > 0.5)) return;
            // Its state is read as a real, and so are the truth values, as the search's are.
            std::uint8_t* const tested = row && other.facts.numbered > 0.5 ? row + other.facts.number : nullptr;
            const double state = states[tested ? *tested : pairUntested];
            if (state == states[pairGivesNothing]) return;
            if (state == states[pairUntested] && straight > 0.5 && clear(other.facts.onBox)) {
                if (tested) *tested = pairGivesNothing;
                return;
            }
            // The line's record is taken unbounded, the same for every piece it is in.
            const recordBits* const key[2] = {&line.bits, &other.bits};
            const pairHits* known = tested && state == states[pairUntested] ? nullptr : scratch.hits.find(key);
            if (!known) {
                found = outcomes(other);
                const bool chord = found.from[0].chord > 0.5 || found.from[1].chord > 0.5;
                if (!tested || chord) scratch.hits.store(key, found);
                if (tested) *tested = chord ? pairGivesChord : pairGivesNothing;
                known = &found;
            }
            take(j, 0, known->from[0]);
            take(j, 1, known->from[1]);
        };
        // Every other entity but the line's neighbours around the ring, in the ring's order.
        const int firstOther = i == count - 1 ? 1 : 0;
        const int lastOther = i == 0 ? count - 1 : count;
        for (int j = firstOther; j < i - 1; ++j) visit(j);
        for (int j = i + 2; j < lastOther; ++j) visit(j);
    }

    // The contour stays as it is through the search: the point-inside tests of candidate chords
    // share its ends and bands, made at the first.
    std::optional<contourInsideTest> tests;
    auto accepted = [&](const chordCandidate& c) {
        if (!tests) tests.emplace(contour);
        Dpoint2 middle;
        geomMidPoint(c.reference, c.hit, middle);
        int code = 0;
        if (!tests->pointInside(middle, code)) return false;
        // A chord that meets the contour between its ends (through a vertex or along a side)
        // would cut off a piece outside it.
        return !chordCrosses(contourLine(c.reference, c.hit), nodes);
    };
    const chordCandidate* best = nullptr;
    if (ordered) {
        // The shortest chord that passes, the first in the search's order of equal ones.
        for (;;) {
            chordCandidate* shortest = nullptr;
            for (chordCandidate& c : candidates)
                if (c.refused < 0.5 && (!shortest || c.length < shortest->length)) shortest = &c;
            if (!shortest) break;
            if (accepted(*shortest)) {
                best = shortest;
                break;
            }
            shortest->refused = 1.0;
        }
    } else {
        // In the search's order: a chord no shorter than the best so far is passed over, and so
        // is each end no nearer an entity's box than the best chord, as the pair was reached.
        bool far[2] = {false, false};
        int pair = -1;
        for (const chordCandidate& c : candidates) {
            const int reached = c.q * count + c.b;
            if (reached != pair) {
                pair = reached;
                const geomBox& onBox = nodes[c.b].facts.onBox;
                const bool known = best && best->length >= 0.0;
                far[0] = known && distanceToBox(nodes[c.q].facts.start, onBox) >= best->length;
                far[1] = known && distanceToBox(nodes[c.q].facts.end, onBox) >= best->length;
            }
            if (far[c.side]) continue;
            if (best && best->length >= 0.0 && c.length >= best->length) continue;
            if (accepted(c)) best = &c;
        }
    }
    if (!best) return 0;
    contourNode* const bestQ = nodes[best->q].node;
    contourNode* const bestB = nodes[best->b].node;

    auto chordIn = contourNode::make(contourLine(best->reference, best->hit));
    contourNode* in = chordIn.get();
    if (best->side == 0) contour.insertBefore(bestQ, std::move(chordIn));
    else contour.insertAfter(bestQ, std::move(chordIn));

    auto chordBack = contourNode::make(contourLine(best->hit, best->reference));
    contourNode* back = chordBack.get();
    const profileEntity& b = *bestB->entity();
    if (contourPointsEqual(best->hit, geomEntityStart(b))) {
        contour.insertBefore(bestB, std::move(chordBack));
    } else if (contourPointsEqual(best->hit, geomEntityEnd(b))) {
        contour.insertAfter(bestB, std::move(chordBack));
    } else {
        contourList halves;
        if (!contourSplitEntity(b, &best->hit, 1, halves) || halves.count() != 2) {
            // The hit lies on B but too near an end to split it there: undo and give up.
            contour.remove(in);
            return 0;
        }
        contour.insertBefore(bestB, halves.unlink(halves.head()));
        contour.insertBefore(bestB, std::move(chordBack));
        contour.insertBefore(bestB, halves.unlink(halves.head()));
        contour.remove(bestB);
    }
    contour.splitRing(in, back, first, second);
    return 1;
}

} // namespace

int contourList::splitAtShortestExtension(contourList& first, contourList& second)
{
    chordScratch& scratch = threadScratch();
    scratch.start();
    return splitAtShortestChord(*this, first, second, scratch);
}

namespace {

// Whether the list holds the records the last search found, in its order from the same head.
bool sameAsSearched(const contourList& list, std::span<const chordNode> searched)
{
    if (list.count() != static_cast<int>(searched.size())) return false;
    const chordNode* at = searched.data();
    for (const contourNode* n = list.head(); n; n = n->next(), ++at)
        if (!n->entity() || !contourSameRecord(*n->entity(), at->record)) return false;
    return true;
}

// The halves of a split as they were queued or kept as rectangles, which of them hold the records
// of the piece split, and which of the others a search found no chord to split.
struct keptSplit {
    contourList halves[2];
    bool rectangle[2] = {false, false};
    bool same[2] = {false, false};
    bool unsplit[2] = {false, false};
};

// The mark of a queued piece that holds the records of a kept split's half that did not split.
constexpr int repeatsNoSplit = -2;

} // namespace

int contourSplitIntoRectangles(const contourList& contour, contourArray& out)
{
    contourArray queue(rectangleQueuePage, rectangleQueueCapacity);
    queue.append(contour.copy());
    // Kept on the thread from call to call, so that a run makes its tables and lists once.
    chordScratch& scratch = threadScratch();
    scratch.start();
    // A split can cut off a piece of no area and leave a half with the records of the piece it
    // came from, in the same order from the same head. The search and the split read nothing but
    // the records, so that half splits as the piece did, and its like again until the queue is
    // full: each such piece takes copies of the halves of the split it repeats, with no search.
    // It is queued as an empty list: nothing reads its records, which its kept split holds.
    std::vector<keptSplit> kept;
    // For each queued piece, the kept split it repeats, or -1 (repeatsNoSplit when it holds the
    // records of a half that did not split, and is empty); and of the kept split's halves, the
    // one whose records it holds (twice the split's place and the half's), or -1.
    std::vector<int> repeats(1, -1), halfOf(1, -1);
    for (int i = 0; i < queue.count; ++i) {
        const int repeated = repeats[static_cast<std::size_t>(i)];
        if (repeated == repeatsNoSplit) continue;
        if (repeated >= 0) {
            const keptSplit& split = kept[static_cast<std::size_t>(repeated)];
            queue.at(i)->clear();
            for (int h = 0; h < 2; ++h) {
                if (split.rectangle[h]) {
                    out.append(split.halves[h].copy());
                } else if (split.same[h] || split.unsplit[h]) {
                    queue.append(contourList());
                    repeats.push_back(split.same[h] ? repeated : repeatsNoSplit);
                    halfOf.push_back(-1);
                } else {
                    queue.append(split.halves[h].copy());
                    repeats.push_back(-1);
                    halfOf.push_back(2 * repeated + h);
                }
            }
            continue;
        }
        // Split in place: nothing reads a queued piece again.
        contourList first, second;
        if (!splitAtShortestChord(*queue.at(i), first, second, scratch)) {
            // Its like in later repeats of the split need no search either.
            const int half = halfOf[static_cast<std::size_t>(i)];
            if (half >= 0) kept[static_cast<std::size_t>(half / 2)].unsplit[half % 2] = true;
            continue;
        }
        contourList* const halves[2] = {&first, &second};
        bool rectangle[2], same[2];
        for (int h = 0; h < 2; ++h) {
            rectangle[h] = contourIsRectangle(*halves[h]) != 0;
            same[h] = !rectangle[h] && sameAsSearched(*halves[h], scratch.searched());
        }
        int keptAt = -1;
        if (same[0] || same[1]) {
            keptSplit& split = kept.emplace_back();
            for (int h = 0; h < 2; ++h) {
                split.halves[h] = same[h] ? std::move(*halves[h]) : halves[h]->copy();
                split.rectangle[h] = rectangle[h];
                split.same[h] = same[h];
            }
            keptAt = static_cast<int>(kept.size()) - 1;
        }
        for (int h = 0; h < 2; ++h) {
            if (rectangle[h]) {
                out.append(std::move(*halves[h]));
            } else {
                queue.append(std::move(*halves[h]));
                repeats.push_back(same[h] ? keptAt : -1);
                halfOf.push_back(keptAt >= 0 && !same[h] ? 2 * keptAt + h : -1);
            }
        }
    }
    return 1;
}

} // namespace zorafit
