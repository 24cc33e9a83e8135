#include "engine/geometry/offset/offLoops.h"

#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/offset/offChain.h"
#include "engine/geometry/offset/offProfile.h"
#include "tests/engine/geometry/offset/offsetFixtures.h"
#include "tests/engine/support/entityBuilders.h"
#include "tests/support/randomOutlines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

using namespace zorafit;

namespace {

offBox boxOf(const profileEntity& e)
{
    auto list = engineTest::entities({e});
    return offSourceBoxes(*list).front();
}

int kernelCount(const profileEntity& e, const Dpoint2& p, double d)
{
    Dpoint2 q[2];
    return geomIntersectCircleEntity(p, d, e, nullptr, q);
}

} // namespace

// The distance probe passes over an entity only where the kernel would find no point: a pass
// over an entity that the circle meets would keep a loop that touches the source twice.
TEST(offProbeMissesEntity, PassesOverOnlyWhatTheCircleMisses)
{
    profileEntity unbounded = engineTest::line(0, 0, 10, 0);
    unbounded.unbounded = 1;
    const struct {
        const char* what;
        profileEntity e;
        Dpoint2 p;
        double d;
        bool misses;
    } cases[] = {
        {"a line well clear", engineTest::line(0, 0, 10, 0), {5, 3}, 1, true},
        {"a line clear on its other side", engineTest::line(10, 0, 0, 0), {5, -3}, 1, true},
        {"an upright line clear", engineTest::line(0, 0, 0, 10), {-2.5, 5}, 1, true},
        {"a slanted line clear", engineTest::line(0, 0, 10, 10), {0, 3}, 2, true},
        {"a line the circle touches", engineTest::line(0, 0, 10, 0), {5, 1}, 1, false},
        {"a line within the margin", engineTest::line(0, 0, 10, 0), {5, 1.00005}, 1, false},
        {"a line the circle crosses", engineTest::line(0, 0, 10, 0), {5, 0.5}, 1, false},
        {"a line nearly upright, which the kernel takes as upright",
         engineTest::line(0, 0, 5e-7, 1),
         {3, 0.5},
         1,
         false},
        {"an unbounded line", unbounded, {5, 3}, 1, false},
        {"an arc on a circle far away", engineTest::arc(10, 0, 2, 0, 90), {0, 0}, 1, true},
        {"an arc on a circle around the probe", engineTest::arc(0, 0, 5, 0, 90), {0.5, 0}, 1, true},
        {"an arc on a circle inside the probe", engineTest::arc(0, 0, 0.2, 0, 90), {0.1, 0}, 1, true},
        {"an arc on a circle the probe touches", engineTest::arc(3, 0, 2, 90, 180), {0, 0}, 1, false},
        {"an arc on a circle the probe touches inside", engineTest::arc(0, 0, 2, 90, 180), {-1, 0}, 1, false},
        {"an arc on the probe's own circle", engineTest::arc(0, 0, 1, 0, 90), {0, 0}, 1, false},
        {"a circle the probe crosses", engineTest::circle(1.5, 0, 1), {0, 0}, 1, false},
        {"a circle far away", engineTest::circle(5, 5, 1), {0, 0}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool misses = offProbeMissesEntity(boxOf(c.e), c.p, c.d);
        EXPECT_EQ(misses, c.misses);
        if (misses) {
            EXPECT_EQ(kernelCount(c.e, c.p, c.d), 0);
        }
    }
}

// Over seeded random lines, arcs and probes at or near touching: every entity passed over is one
// the kernel finds no point on, and most of those far off are passed over.
TEST(offProbeMissesEntity, AgreesWithTheKernelNearTouching)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0), unit(0.0, 1.0);
    int passed = 0;
    for (int i = 0; i < 20000; ++i) {
        profileEntity e;
        if (i % 2 == 0) {
            // Lines on the thousandths grid, as outlines give them, many upright or level.
            auto grid = [&] { return std::round(coordinate(random) * 1000.0) / 1000.0; };
            double x1 = grid(), y1 = grid(), x2 = i % 6 == 0 ? x1 : grid(), y2 = i % 10 == 0 ? y1 : grid();
            e = engineTest::line(x1, y1, x2, y2);
        } else {
            e = engineTest::arc(coordinate(random), coordinate(random), 0.01 + 10.0 * unit(random),
                                360.0 * unit(random), 360.0 * unit(random) - 180.0);
        }
        const double d = 0.02 + 4.0 * unit(random);
        // A probe at the touching distance from a point of the entity, nudged by up to 1e-3.
        Dpoint2 on;
        geomEntityStartPoint(e, on);
        if (e.kind == entityArc) {
            const double a = (e.startAngle() + e.sweep() * unit(random)) * 0.017453292519943295;
            on = {e.centre().x + e.radius() * std::cos(a), e.centre().y + e.radius() * std::sin(a)};
        } else {
            const double t = unit(random);
            on = {e.lineStart().x + t * (e.lineEnd().x - e.lineStart().x),
                  e.lineStart().y + t * (e.lineEnd().y - e.lineStart().y)};
        }
        const double angle = 6.283185307179586 * unit(random);
        const double reach = i % 3 == 0 ? d * (1.0 + 4.0 * unit(random)) : d + 1e-3 * (2.0 * unit(random) - 1.0);
        const Dpoint2 p{on.x + reach * std::cos(angle), on.y + reach * std::sin(angle)};
        const int count = kernelCount(e, p, d);
        if (!offProbeMissesEntity(boxOf(e), p, d)) continue;
        ++passed;
        ASSERT_EQ(count, 0) << "entity " << i << " passed over where the kernel finds " << count;
    }
    EXPECT_GT(passed, 2000) << "the test passes over the far entities";
}

namespace {

// The raw chain as offOffsetProfile hands it to the cut.
std::unique_ptr<offSegmentList> rawChain(const profileEntityList& source, double d, offSide side, int closed)
{
    auto chain = offBuildOffsetChain(source, d, side, closed, offCornerType::round);
    if (chain && chain->count > 1) offStartAtLowestPoint(*chain);
    return chain;
}

bool sameSegment(const offSegment& a, const offSegment& b)
{
    return a.entity.kind == b.entity.kind &&
           std::memcmp(a.entity.geometry, b.entity.geometry, sizeof a.entity.geometry) == 0 && a.state == b.state &&
           a.origin == b.origin && a.sourceIndex == b.sourceIndex && a.nextIndex == b.nextIndex &&
           std::memcmp(&a.point, &b.point, sizeof a.point) == 0;
}

} // namespace

namespace {

// The kept pieces as the cut hands them to a sink, with their first-entity marks.
struct keptPieceRecorder final : offKeptPieceSink {
    std::vector<std::vector<offSegment>> pieces;
    std::vector<int> marks;
    void take(std::vector<offSegment>& segments, int firstEntity) override
    {
        pieces.push_back(segments);
        marks.push_back(firstEntity);
        // The receiver may change the buffer: the next piece is copied afresh.
        segments.assign(3, offSegment{});
    }
};

} // namespace

// The cut with its keep tests made piece by piece keeps, marks and orders exactly what the cut
// followed by the separate tests does; a piece dropped has no segments. A sink gets the same kept
// pieces, turned and marked alike, in the same order.
TEST(offBuildKeptPieces, KeepsWhatTheSeparateTestsKeep)
{
    std::vector<std::unique_ptr<profileEntityList>> sources;
    sources.push_back(
        offsetTest::polygon({{0, 0}, {3, 0}, {3, 2}, {1.6, 2}, {1.6, 0.5}, {1.4, 0.5}, {1.4, 2}, {0, 2}}));
    sources.push_back(offsetTest::polygon(
        {{0, 0}, {2, 0}, {2, 0.8}, {3, 0.8}, {3, 0}, {5, 0}, {5, 2}, {3, 2}, {3, 1.2}, {2, 1.2}, {2, 2}, {0, 2}}));
    // Seeded stars, and outlines through random points that cross themselves, with arcs: their
    // offsets loop many times.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 24; ++k) {
        auto list = std::make_unique<profileEntityList>(50, 40000);
        const int n = 6 + (k % 12) * 3;
        std::vector<Dpoint2> p;
        for (int i = 0; i < n; ++i) {
            const double a = 6.283185307179586 * i / n, r = 1.0 + 3.0 * unit(random);
            if (k < 12) p.push_back({r * std::cos(a), r * std::sin(a)});
            else p.push_back({8.0 * unit(random), 8.0 * unit(random)});
        }
        for (int i = 0; i < n; ++i) {
            const Dpoint2 &a = p[std::size_t(i)], &b = p[std::size_t((i + 1) % n)];
            if (i % 3 == 1) {
                // An arc through both ends, bulging by up to a half turn.
                const double sweep = 180.0 * unit(random) - 90.0, half = sweep * 0.008726646259971648;
                const double chord = geomDistance(a, b), radius = chord / (2.0 * std::sin(std::fabs(half)));
                const Dpoint2 m{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
                const double h = radius * std::cos(half) * (sweep > 0 ? 1.0 : -1.0);
                const Dpoint2 c{m.x - h * (b.y - a.y) / chord, m.y + h * (b.x - a.x) / chord};
                list->append(engineTest::arc(c.x, c.y, radius, geomLineAngle(c, a), sweep));
            } else {
                list->append(engineTest::line(a.x, a.y, b.x, b.y));
            }
        }
        sources.push_back(std::move(list));
    }
    // Short outlines on a coarse grid: open ones whose offsets pass close by their ends.
    for (int k = 0; k < 200; ++k) {
        auto list = std::make_unique<profileEntityList>(50, 40000);
        auto grid = [&] { return std::round(30.0 * unit(random)) / 10.0; };
        Dpoint2 a{grid(), grid()};
        for (int i = 0; i < 3 + k % 4; ++i) {
            const Dpoint2 b{grid(), grid()};
            list->append(engineTest::line(a.x, a.y, b.x, b.y));
            a = b;
        }
        sources.push_back(std::move(list));
    }
    // Outlines whose offsets cross where they nearly touch, leaving slivers, each at its own
    // distance besides the others.
    std::map<std::size_t, double> ownDistance;
    for (const char* name : {"near-tangent-arcs.txt", "near-tangent-line.txt", "near-tangent-circles-loop.txt"}) {
        std::ifstream in(std::string(TARNEX_TEST_DATA) + "/engine-geometry/" + name);
        auto list = std::make_unique<profileEntityList>(50, 40000);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string tag;
            int kind = 0;
            if (fields >> tag && tag == "case") {
                fields >> kind >> ownDistance[sources.size()];
                continue;
            }
            if (tag != "src" || !(fields >> kind)) continue;
            profileEntity e;
            e.kind = static_cast<std::uint8_t>(kind);
            for (double& g : e.geometry) fields >> g;
            list->append(e);
        }
        ASSERT_GT(list->count, 10) << name;
        sources.push_back(std::move(list));
    }
    int kept = 0, dropped = 0;
    for (std::size_t k = 0; k < sources.size(); ++k)
        for (int closed : {1, 0})
            for (offSide side : {offSide::left, offSide::right})
                for (double d : {0.1, 0.3, 0.7, ownDistance.count(k) ? ownDistance[k] : 1.0}) {
                    SCOPED_TRACE(testing::Message() << "outline " << k << " closed " << closed << " d " << d);
                    const profileEntityList& source = *sources[k];
                    const offBoxList boxes = offSourceBoxes(source);
                    auto cut = offLinkListNew();
                    offBuildChainPieces(rawChain(source, d, side, closed), closed, *cut);
                    for (int i = 0; i < cut->count; ++i) {
                        offLinkRecord& piece = *cut->at(i);
                        piece.keep = offPieceKeepsDistance(source, *piece.segments, piece.tag, d, boxes, closed);
                        if (piece.keep && !closed) piece.keep = offPieceClearOfEnds(source, *piece.segments, d);
                        if (piece.keep && closed) piece.keep = offPieceEnclosesArea(*piece.segments);
                        if (piece.keep) offMarkFirstEntityPiece(piece);
                    }
                    auto tested = offLinkListNew();
                    offBuildKeptPieces(rawChain(source, d, side, closed), source, d, boxes, closed, *tested);
                    ASSERT_EQ(tested->count, cut->count);
                    keptPieceRecorder sunk;
                    std::vector<offSegment> buffer;
                    offCutKeptPieces(*rawChain(source, d, side, closed), source, d, boxes, closed, buffer, sunk);
                    std::size_t next = 0;
                    for (int i = 0; i < tested->count; ++i) {
                        const offLinkRecord& b = *tested->at(i);
                        if (!b.keep) continue;
                        ASSERT_LT(next, sunk.pieces.size()) << "piece " << i;
                        const std::vector<offSegment>& s = sunk.pieces[next];
                        EXPECT_EQ(sunk.marks[next], b.firstEntity) << "piece " << i;
                        ++next;
                        ASSERT_EQ(static_cast<int>(s.size()), b.segments->count) << "piece " << i;
                        for (int j = 0; j < b.segments->count; ++j)
                            EXPECT_TRUE(sameSegment(s[std::size_t(j)], *b.segments->at(j)))
                                << "sunk piece " << i << " segment " << j;
                    }
                    EXPECT_EQ(next, sunk.pieces.size());
                    for (int i = 0; i < cut->count; ++i) {
                        const offLinkRecord &a = *cut->at(i), &b = *tested->at(i);
                        EXPECT_EQ(b.tag, a.tag);
                        EXPECT_EQ(b.firstEntity, a.firstEntity);
                        ASSERT_EQ(b.keep, a.keep) << "piece " << i;
                        if (!a.keep) {
                            EXPECT_FALSE(b.segments);
                            ++dropped;
                            continue;
                        }
                        ++kept;
                        ASSERT_TRUE(b.segments);
                        ASSERT_EQ(b.segments->count, a.segments->count);
                        for (int j = 0; j < a.segments->count; ++j)
                            EXPECT_TRUE(sameSegment(*b.segments->at(j), *a.segments->at(j)))
                                << "piece " << i << " segment " << j;
                    }
                }
    EXPECT_GT(kept, 100);
    EXPECT_GT(dropped, 100) << "the outlines loop";
}

// The cut reads its chain page by page: a chain held in pages of a few segments is cut into the
// same pieces as the same chain in one page.
TEST(offBuildKeptPieces, CutsAChainInSmallPagesAsInOne)
{
    std::mt19937 random(17);
    int pieces = 0;
    for (int k = 0; k < 12; ++k) {
        auto source = offsetTest::randomOutline(random, 10 + 6 * k, 0.4);
        const offBoxList boxes = offSourceBoxes(*source);
        for (int closed : {1, 0})
            for (offSide side : {offSide::left, offSide::right}) {
                SCOPED_TRACE(testing::Message() << "outline " << k << " closed " << closed);
                auto whole = rawChain(*source, 0.4, side, closed);
                if (!whole) continue;
                for (int page : {1, 3, 7}) {
                    auto paged = std::make_unique<offSegmentList>(page, whole->capacity());
                    for (int i = 0; i < whole->count; ++i) paged->append(*whole->at(i));
                    auto a = offLinkListNew(), b = offLinkListNew();
                    offBuildKeptPieces(rawChain(*source, 0.4, side, closed), *source, 0.4, boxes, closed, *a);
                    offBuildKeptPieces(std::move(paged), *source, 0.4, boxes, closed, *b);
                    ASSERT_EQ(b->count, a->count) << "page " << page;
                    for (int i = 0; i < a->count; ++i) {
                        const offLinkRecord &x = *a->at(i), &y = *b->at(i);
                        ASSERT_EQ(y.keep, x.keep) << "page " << page << " piece " << i;
                        if (!x.keep) continue;
                        ++pieces;
                        ASSERT_EQ(y.segments->count, x.segments->count) << "page " << page << " piece " << i;
                        for (int j = 0; j < x.segments->count; ++j)
                            EXPECT_TRUE(sameSegment(*y.segments->at(j), *x.segments->at(j)))
                                << "page " << page << " piece " << i << " segment " << j;
                    }
                }
            }
    }
    EXPECT_GT(pieces, 50);
}

namespace {

offSegment keptSegment(const profileEntity& e)
{
    offSegment s;
    s.entity = e;
    offSegmentUpdateBox(s);
    return s;
}

// Whatever the crossing search would take from the pair: its meeting points, or the crossings
// of nearly tangent entities.
int meetingCount(const offSegment& a, const offSegment& b)
{
    Dpoint2 p[2], q[2];
    int count = 0, stretch = 0;
    offEntityPairMeet(a.entity, b.entity, p, count, stretch);
    return count + geomNearTangentCrossings(a.entity, b.entity, q);
}

} // namespace

// Two segments are taken as apart, and never tested, only where the pair tests find no point.
TEST(offSegmentsApart, OnlyPairsThatDoNotMeet)
{
    const struct {
        const char* what;
        profileEntity a, b;
        bool apart;
    } cases[] = {
        {"lines side by side", engineTest::line(0, 0, 4, 4), engineTest::line(3, 0, 4, 1), true},
        {"lines crossing", engineTest::line(0, 0, 4, 4), engineTest::line(0, 4, 4, 0), false},
        {"lines meeting at an end", engineTest::line(0, 0, 4, 4), engineTest::line(4, 4, 6, 0), false},
        {"a line clear of a box it does not reach", engineTest::line(0, 0, 4, 4), engineTest::line(2, 1.9, 5, 0), true},
        {"parallel lines, each through the other's box", engineTest::line(0, 0, 4, 4), engineTest::line(1, 2, 2, 3),
         false},
        {"an arc inside a circle's box", engineTest::arc(0, 0, 5, 0, 90), engineTest::arc(1, 1, 0.5, 0, 180), true},
        {"an arc around a box inside it", engineTest::arc(0, 0, 5, 0, 180), engineTest::line(0, 1, 1, 1), true},
        {"an arc and a line clear of it", engineTest::arc(0, 0, 1, 0, 90), engineTest::line(0.8, 0.8, 2, 2), true},
        {"an arc and a line across it", engineTest::arc(0, 0, 1, 0, 90), engineTest::line(0.5, 0.5, 2, 2), false},
        {"an arc and a line that touches it", engineTest::arc(0, 0, 1, 0, 90), engineTest::line(-1, 1, 2, 1), false},
        {"arcs on tangent circles", engineTest::arc(0, 0, 1, -45, 90), engineTest::arc(2, 0, 1, 135, 90), false},
        {"arcs on circles just apart", engineTest::arc(0, 0, 1, -45, 90), engineTest::arc(2.0005, 0, 1, 135, 90),
         false},
        {"arcs on circles well apart", engineTest::arc(0, 0, 1, -45, 90), engineTest::arc(2.1, 0, 1, 135, 90), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const offSegment a = keptSegment(c.a), b = keptSegment(c.b);
        EXPECT_EQ(offSegmentsApart(a, b), c.apart);
        EXPECT_EQ(offSegmentsApart(b, a), c.apart);
        if (c.apart) {
            EXPECT_EQ(meetingCount(a, b), 0);
        }
    }
}

// Over seeded random lines and arcs placed to touch or nearly touch, some on large circles, every
// pair taken as apart is one the pair tests find no point of.
TEST(offSegmentsApart, AgreesWithThePairTestsNearTouching)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto entity = [&](const Dpoint2& near) {
        if (unit(random) < 0.4) {
            const double a = 6.283185307179586 * unit(random), l = 0.01 + 20.0 * unit(random), t = unit(random);
            const Dpoint2 s{near.x - t * l * std::cos(a), near.y - t * l * std::sin(a)};
            return engineTest::line(s.x, s.y, s.x + l * std::cos(a), s.y + l * std::sin(a));
        }
        const double r = unit(random) < 0.2 ? 500.0 + 3000.0 * unit(random) : 0.01 + 10.0 * unit(random);
        const double at = 360.0 * unit(random), sweep = (unit(random) < 0.5 ? -1.0 : 1.0) * 180.0 * unit(random);
        const double rad = at * 0.017453292519943295;
        const Dpoint2 c{near.x - r * std::cos(rad), near.y - r * std::sin(rad)};
        return engineTest::arc(c.x, c.y, r, at - sweep * unit(random), sweep);
    };
    int apart = 0;
    for (int i = 0; i < 40000; ++i) {
        const Dpoint2 p{10.0 * unit(random), 10.0 * unit(random)};
        const double gap = i % 2 ? 2e-3 * unit(random) : 3.0 * unit(random);
        const double g = 6.283185307179586 * unit(random);
        const offSegment a = keptSegment(entity(p)),
                         b = keptSegment(entity({p.x + gap * std::cos(g), p.y + gap * std::sin(g)}));
        if (!offSegmentsApart(a, b)) continue;
        ++apart;
        ASSERT_EQ(meetingCount(a, b), 0) << "pair " << i;
    }
    EXPECT_GT(apart, 4000);
}

namespace {

// The meeting points of the pair test and the nearly tangent crossings, as the crossing search
// would take them: the search counts neighbours only where one of them gives two.
int mostMeetings(const offSegment& a, const offSegment& b)
{
    Dpoint2 p[2], q[2];
    int count = 0, stretch = 0;
    offEntityPairMeet(a.entity, b.entity, p, count, stretch);
    return std::max(count, geomNearTangentCrossings(a.entity, b.entity, q));
}

} // namespace

// Neighbours are taken as meeting at most once only where the pair tests find no second point.
TEST(offSegmentsMeetAtMostOnce, OnlyWhereThePairTestsFindOnePoint)
{
    const struct {
        const char* what;
        profileEntity a, b;
        bool once;
    } cases[] = {
        {"a line into an arc that turns away", engineTest::line(-2, 1, 0, 1), engineTest::arc(0, 0, 1, 90, -60), true},
        {"a line into an arc on a circle it nearly touches", engineTest::line(-2, 1 - 1e-7, 0, 1 - 1e-7),
         engineTest::arc(0, 0, 1, 90.00000573, -60), false},
        {"a line into an arc crossing it short of its other end", engineTest::line(-2, 0.5, 2, 0.5),
         engineTest::arc(0, 0, 1, 30, 30), true},
        {"a line and an arc that reaches back across it", engineTest::line(-2, 0.5, 0.866025403784, 0.5),
         engineTest::arc(0, 0, 1, 30, 150), false},
        {"arcs on circles crossing, the other crossing off both", engineTest::arc(0, 0, 1, 0, 60),
         engineTest::arc(1, 0, 1, 120, 30), true},
        {"arcs on circles crossing twice within both", engineTest::arc(0, 0, 1, -70, 140),
         engineTest::arc(1, 0, 1, 110, 140), false},
        {"arcs on tangent circles", engineTest::arc(0, 0, 1, -45, 45), engineTest::arc(2, 0, 1, 180, 45), true},
        {"arcs on circles that nearly touch", engineTest::arc(0, 0, 1, -45, 45),
         engineTest::arc(2 - 1e-6, 0, 1, 180, 45), false},
        {"a line and a tangent arc", engineTest::line(-2, 1, 0, 1), engineTest::arc(0, 0, 1, 90, -90), true},
        {"two lines at a corner", engineTest::line(0, 0, 1, 0), engineTest::line(1, 0, 1, 1), true},
        {"two lines on one line", engineTest::line(0, 0, 1, 0), engineTest::line(1, 0, 2, 0), false},
        {"two lines that fold back", engineTest::line(0, 0, 1, 0), engineTest::line(1, 0, 0.5, 0), false},
        {"two lines at a corner within the margin", engineTest::line(0, 0, 1, 0), engineTest::line(1, 0, 2, 0.0005),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const offSegment a = keptSegment(c.a), b = keptSegment(c.b);
        EXPECT_EQ(offSegmentsMeetAtMostOnce(a, b), c.once);
        EXPECT_EQ(offSegmentsMeetAtMostOnce(b, a), c.once);
        if (c.once) {
            EXPECT_LE(mostMeetings(a, b), 1);
        }
    }
}

// Over seeded random neighbours, a line or an arc from where the other ends, some on large
// circles and some nearly tangent: every pair taken as meeting at most once does so.
TEST(offSegmentsMeetAtMostOnce, AgreesWithThePairTestsOnNeighbours)
{
    std::mt19937 random(13);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto from = [&](const Dpoint2& s, double heading) {
        if (unit(random) < 0.35) {
            const double l = 0.01 + 20.0 * unit(random), a = heading * 0.017453292519943295;
            return engineTest::line(s.x, s.y, s.x + l * std::cos(a), s.y + l * std::sin(a));
        }
        const double r = unit(random) < 0.2 ? 500.0 + 3000.0 * unit(random) : 0.01 + 10.0 * unit(random);
        const double sweep = (unit(random) < 0.5 ? -1.0 : 1.0) * 359.0 * unit(random);
        // The centre off the start, square to the heading on the side the arc turns to.
        const double toCentre = (heading + (sweep > 0 ? 90.0 : -90.0)) * 0.017453292519943295;
        const Dpoint2 c{s.x + r * std::cos(toCentre), s.y + r * std::sin(toCentre)};
        return engineTest::arc(c.x, c.y, r, geomLineAngle(c, s), sweep);
    };
    int once = 0;
    for (int i = 0; i < 40000; ++i) {
        const Dpoint2 s{10.0 * unit(random), 10.0 * unit(random)};
        const profileEntity first = from(s, 360.0 * unit(random));
        Dpoint2 end;
        geomEntityEndPoint(first, end);
        // The next one heads off anywhere, or nearly along the first one's end.
        Dpoint2 t0;
        geomEntityStartPoint(first, t0);
        double heading = 360.0 * unit(random);
        if (i % 3 == 0 && first.kind == entityLine)
            heading = geomLineAngle(t0, end) + (i % 2 ? 180.0 : 0.0) + 1e-3 * (unit(random) - 0.5);
        // Or along an arc's end, as a tangent round corner leaves it.
        if (i % 3 == 0 && first.kind == entityArc)
            heading = geomLineAngle(first.centre(), end) + (first.sweep() > 0 ? 90.0 : -90.0) +
                      (i % 2 ? 1e-4 * (unit(random) - 0.5) : 0.0);
        const offSegment a = keptSegment(first), b = keptSegment(from(end, heading));
        if (!offSegmentsMeetAtMostOnce(a, b)) continue;
        ++once;
        ASSERT_LE(mostMeetings(a, b), 1) << "pair " << i;
    }
    EXPECT_GT(once, 4000);
}
