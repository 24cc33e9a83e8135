#include "engine/geometry/offset/offProfile.h"

#include "engine/base/nestError.h"

#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/offset/offChain.h"
#include "engine/geometry/offset/offLoops.h"
#include "tests/engine/geometry/offset/offsetFixtures.h"
#include "tests/engine/support/entityBuilders.h"
#include "tests/support/randomOutlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace zorafit;
using namespace offsetTest;

namespace {
std::unique_ptr<offLinkList> offset(const profileEntityList& source, double d, offSide side, int loops,
                                    offCornerType type, int closed = 1)
{
    std::unique_ptr<offLinkList> results;
    EXPECT_EQ(offOffsetProfile(source, d, side, closed, loops, type, results), 1);
    return results;
}
const double pi = std::numbers::pi;

// No two entities cross away from the ends they share with their neighbours.
void expectNoCrossings(const profileEntityList& l)
{
    for (int i = 0; i < l.count; ++i)
        for (int j = i + 2; j < l.count; ++j) {
            if (i == 0 && j == l.count - 1) continue;
            Dpoint2 x[2];
            EXPECT_EQ(geomIntersectEntities(*l.at(i), *l.at(j), nullptr, x), 0) << i << " " << j;
        }
}

// An outline in the offset dump's format: "case id d side", then "src kind g0 .. g4" lines.
std::unique_ptr<profileEntityList> readOutline(const std::string& name, double& d, int& side)
{
    std::ifstream in(std::string(TARNEX_TEST_DATA) + "/engine-geometry/" + name);
    auto list = std::make_unique<profileEntityList>(50, 40000);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        if (tag == "case") {
            int id = 0;
            fields >> id >> d >> side;
        } else if (tag == "src") {
            int kind = 0;
            profileEntity e;
            fields >> kind;
            e.kind = static_cast<std::uint8_t>(kind);
            for (double& g : e.geometry) fields >> g; // the file lists the slots as stored, whatever the kind
            list->append(e);
        }
    }
    return list;
}

// Every result's first entity and its entities' kinds and geometry, as exact reals.
std::string writeResults(const offLinkList& results)
{
    std::ostringstream out;
    out << std::hexfloat;
    for (int i = 0; i < results.count; ++i) {
        const offLinkRecord& r = *results.at(i);
        out << "result " << r.firstEntity << "\n";
        for (int j = 0; r.entities && j < r.entities->count; ++j) {
            const profileEntity& e = *r.entities->at(j);
            out << int(e.kind);
            for (double g : e.geometry) out << " " << g;
            out << "\n";
        }
    }
    return out.str();
}
} // namespace

TEST(offOffsetProfile, DistancesNearZeroCopyTheProfile)
{
    auto square = unitSquare();
    for (double d : {0.00005, -0.00009, -0.0001, 0.0001}) {
        auto r = offset(*square, d, offSide::right, 1, offCornerType::round);
        ASSERT_EQ(r->count, 1) << d;
        EXPECT_EQ(r->at(0)->firstEntity, 1);
        EXPECT_EQ(r->at(0)->entities->count, 4);
        EXPECT_EQ(r->at(0)->entities->at(2)->lineStart().x, 1) << "an exact copy";
    }
    auto grown = offset(*square, 0.0002, offSide::right, 1, offCornerType::round);
    ASSERT_EQ(grown->count, 1);
    EXPECT_EQ(grown->at(0)->entities->count, 8);
}

TEST(offOffsetProfile, NegativeDistanceOffsetsToTheOtherSide)
{
    auto square = unitSquare();
    auto r = offset(*square, -0.1, offSide::right, 1, offCornerType::round);
    ASSERT_EQ(r->count, 1);
    EXPECT_NEAR(geomProfileArea(*r->at(0)->entities, 0), 0.64, 1e-12);
}

TEST(offOffsetProfile, AreasOfEachCornerType)
{
    auto square = unitSquare();
    struct row {
        offCornerType type;
        int loops;
        offSide side;
        double d, area;
    };
    const row rows[] = {
        {offCornerType::round, 0, offSide::right, 1, 5 + pi},
        {offCornerType::round, 1, offSide::right, 1, 5 + pi},
        {offCornerType::mitre, 0, offSide::right, 1, 9},
        {offCornerType::mitre, 1, offSide::right, 1, 9 - 4 * 0.25 * (1 - pi / 4)}, // mitres rounded with radius d/2
        {offCornerType::chamfer, 0, offSide::right, 1, 9 - 2 * std::pow(1 - std::tan(pi / 8), 2)},
        {offCornerType::round, 1, offSide::left, 0.1, 0.64},
        {offCornerType::round, 1, offSide::left, 0.6, 0}, // shrunk away
    };
    for (const row& r : rows) {
        auto results = offset(*square, r.d, r.side, r.loops, r.type);
        double area = 0;
        for (int i = 0; i < results->count; ++i) {
            EXPECT_TRUE(closesWithin(*results->at(i)->entities, 1e-9)) << static_cast<int>(r.type) << " " << r.loops;
            area += geomProfileArea(*results->at(i)->entities, 0);
        }
        EXPECT_NEAR(area, r.area, 1e-9) << "type " << static_cast<int>(r.type) << " loops " << r.loops << " side "
                                        << static_cast<int>(r.side);
    }
}

TEST(offOffsetProfile, MitreRoundingOffGivesThePlainMitre)
{
    auto square = unitSquare();
    offFlags flags;
    flags.mitreRounding = 0;
    {
        offFlagsScope scope(flags);
        auto r = offset(*square, 1, offSide::right, 1, offCornerType::mitre);
        EXPECT_NEAR(geomProfileArea(*r->at(0)->entities, 0), 9, 1e-9);
    }
    EXPECT_EQ(offCurrentFlags().mitreRounding, 1) << "the scope restores the flag";
}

TEST(offOffsetProfile, CircleAndVanishingCircle)
{
    auto one = engineTest::entities({engineTest::circle(0, 0, 1)});
    auto grown = offset(*one, 0.5, offSide::right, 1, offCornerType::round);
    ASSERT_EQ(grown->count, 1);
    ASSERT_EQ(grown->at(0)->entities->count, 1);
    EXPECT_EQ(grown->at(0)->entities->at(0)->radius(), 1.5);
    EXPECT_EQ(offset(*one, 1, offSide::left, 1, offCornerType::round)->count, 0);
}

TEST(offOffsetProfile, LowestPointInsideAnArcStartsTheResultAtItsBottom)
{
    // A stadium: two half circles joined by lines; its lowest points lie inside the lower line.
    // A disc cut by a chord high up has its lowest point inside the arc.
    auto cap = engineTest::entities({engineTest::arc(0, 0, 1, 30, 120),
                                     engineTest::line(std::cos(150 * pi / 180), 0.5, std::cos(30 * pi / 180), 0.5)});
    cap->at(0)->setStartAngle(150);
    cap->at(0)->setSweep(240);
    *cap->at(1) = engineTest::line(std::cos(30 * pi / 180), 0.5, std::cos(150 * pi / 180), 0.5);
    auto r = offset(*cap, 0.1, offSide::right, 0, offCornerType::round);
    ASSERT_EQ(r->count, 1);
    const profileEntityList& l = *r->at(0)->entities;
    Dpoint2 start;
    geomEntityStartPoint(*l.at(0), start);
    EXPECT_NEAR(start.x, 0, 1e-9);
    EXPECT_NEAR(start.y, -1.1, 1e-9);
    EXPECT_TRUE(closesWithin(l, 1e-9));
    for (int i = 0; i < l.count; ++i)
        if (l.at(i)->kind == entityArc) {
            EXPECT_GT(std::fabs(l.at(i)->sweep()), 0.01) << "no sliver arc reaches the result";
        }
}

TEST(offOffsetProfile, DeepNotchLeavesNoLoop)
{
    // A U shape whose slot (0.2 wide) closes when it grows by 0.3.
    auto u = polygon({{0, 0}, {3, 0}, {3, 2}, {1.6, 2}, {1.6, 0.5}, {1.4, 0.5}, {1.4, 2}, {0, 2}});
    auto r = offset(*u, 0.3, offSide::right, 1, offCornerType::round);
    ASSERT_EQ(r->count, 1);
    const profileEntityList& l = *r->at(0)->entities;
    EXPECT_TRUE(closesWithin(l, 1e-9));
    expectNoCrossings(l);
    EXPECT_GT(geomProfileArea(l, 0), 3.6 * 2.6 - 0.1);
}

TEST(offOffsetProfile, InwardOffsetSplitsANeckIntoTwoIslands)
{
    // A dumbbell: two 2 by 2 squares joined by a neck 0.4 high; shrunk by 0.3 the neck vanishes.
    auto bell = polygon(
        {{0, 0}, {2, 0}, {2, 0.8}, {3, 0.8}, {3, 0}, {5, 0}, {5, 2}, {3, 2}, {3, 1.2}, {2, 1.2}, {2, 2}, {0, 2}});
    auto r = offset(*bell, 0.3, offSide::left, 1, offCornerType::round);
    ASSERT_EQ(r->count, 2);
    // Each island is the 1.4 square with a small lens between the round corners of the neck.
    double first = geomProfileArea(*r->at(0)->entities, 0);
    EXPECT_NEAR(geomProfileArea(*r->at(1)->entities, 0), first, 1e-9);
    EXPECT_GT(first, 1.4 * 1.4);
    EXPECT_LT(first, 1.4 * 1.4 + 0.3 * 0.08);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(closesWithin(*r->at(i)->entities, 1e-9));
}

TEST(offOffsetProfile, KeepTestDoesNotDependOnTheStartEntity)
{
    auto u = polygon({{0, 0}, {3, 0}, {3, 2}, {1.6, 2}, {1.6, 0.5}, {1.4, 0.5}, {1.4, 2}, {0, 2}});
    double reference = -1;
    for (int start = 0; start < u->count; ++start) {
        auto rotated = std::make_unique<profileEntityList>(50, 40000);
        for (int i = 0; i < u->count; ++i) rotated->append(*u->at((start + i) % u->count));
        for (offSide side : {offSide::left, offSide::right}) {
            auto r = offset(*rotated, 0.3, side, 1, offCornerType::round);
            double area = 0;
            for (int i = 0; i < r->count; ++i) area += geomProfileArea(*r->at(i)->entities, 0);
            if (side == offSide::right && reference < 0) reference = area;
            if (side == offSide::right) {
                EXPECT_NEAR(area, reference, 1e-9) << "start " << start;
            }
        }
    }
}

TEST(offOffsetProfile, ResultsDoNotDependOnWhereAnOutlineWithArcsStarts)
{
    std::mt19937 random(11);
    for (int outline = 0; outline < 3; ++outline) {
        auto source = randomOutline(random, 12, 0.5);
        for (offSide side : {offSide::left, offSide::right}) {
            double reference = -1;
            for (int start = 0; start < source->count; ++start) {
                auto rotated = std::make_unique<profileEntityList>(50, 40000);
                for (int i = 0; i < source->count; ++i) rotated->append(*source->at((start + i) % source->count));
                auto r = offset(*rotated, side == offSide::left ? 1.0 : 2.0, side, 1, offCornerType::round);
                double area = 0;
                for (int i = 0; i < r->count; ++i) {
                    EXPECT_TRUE(closesWithin(*r->at(i)->entities, 1e-6));
                    area += geomProfileArea(*r->at(i)->entities, 0);
                }
                if (reference < 0) reference = area;
                EXPECT_NEAR(area, reference, 1e-6)
                    << "outline " << outline << " side " << static_cast<int>(side) << " start " << start;
            }
        }
    }
}

TEST(offOffsetProfile, CornerArcsCollapsingInwardStillCloseTheProfile)
{
    // A 4 by 4 square with corner arcs of radius 0.5, starting with a corner arc; shrunk by 1 the
    // arcs collapse to points, and a round join from such a point can only be a straight bridge.
    // The raw chain still closes; with loop removal the result is the sharp 2 by 2 square,
    // whichever entity starts.
    auto rounded = engineTest::entities({engineTest::arc(3.5, 0.5, 0.5, 270, 90), engineTest::line(4, 0.5, 4, 3.5),
                                         engineTest::arc(3.5, 3.5, 0.5, 0, 90), engineTest::line(3.5, 4, 0.5, 4),
                                         engineTest::arc(0.5, 3.5, 0.5, 90, 90), engineTest::line(0, 3.5, 0, 0.5),
                                         engineTest::arc(0.5, 0.5, 0.5, 180, 90), engineTest::line(0.5, 0, 3.5, 0)});
    for (int start : {0, 1}) {
        auto rotated = std::make_unique<profileEntityList>(50, 40000);
        for (int i = 0; i < rounded->count; ++i) rotated->append(*rounded->at((start + i) % rounded->count));
        for (int loops : {0, 1}) {
            auto r = offset(*rotated, 1, offSide::left, loops, offCornerType::round);
            ASSERT_EQ(r->count, 1) << start << " " << loops;
            EXPECT_TRUE(closesWithin(*r->at(0)->entities, 1e-9)) << start << " " << loops;
            if (loops) {
                EXPECT_NEAR(geomProfileArea(*r->at(0)->entities, 0), 4, 1e-9) << start;
            }
        }
    }
}

TEST(offOffsetProfile, NearlyTangentEntitiesAtAReflexJunctionLeaveNoCrossing)
{
    // Two arcs inside each other, and an arc with a line, offset across a junction where they
    // nearly touch: their offsets cross just beside the short bridge between them.
    for (const char* name : {"near-tangent-arcs.txt", "near-tangent-line.txt"}) {
        double d = 0;
        int side = 0;
        auto source = readOutline(name, d, side);
        ASSERT_GT(source->count, 10) << name;
        auto r = offset(*source, d, static_cast<offSide>(side), 1, offCornerType::round);
        ASSERT_EQ(r->count, 1) << name;
        const profileEntityList& l = *r->at(0)->entities;
        EXPECT_TRUE(closesWithin(l, 1e-9)) << name;
        for (int i = 0; i < l.count; ++i)
            for (int j = i + 2; j < l.count; ++j)
                if (!(i == 0 && j == l.count - 1)) {
                    EXPECT_FALSE(crossByChords(*l.at(i), *l.at(j))) << name << " " << i << " " << j;
                }
    }
}

TEST(offOffsetProfile, CrossingJustPastAnArcEndCutsItWithoutWrappingTheCircle)
{
    // Two half circles that touch where they are joined; grown, they cross twice close to the
    // join, one crossing just past the end of an arc. A cut there once gave the rest of that arc
    // the whole circle, a loop that crossed again at every cut until the piece list ran out.
    double d = 0;
    int side = 0;
    auto source = readOutline("near-tangent-circles-loop.txt", d, side);
    ASSERT_EQ(source->count, 39);
    for (offSide s : {offSide::left, offSide::right})
        for (offCornerType type : {offCornerType::round, offCornerType::mitre, offCornerType::chamfer}) {
            auto r = offset(*source, d, s, 1, type);
            const int sideNumber = static_cast<int>(s), typeNumber = static_cast<int>(type);
            ASSERT_GE(r->count, 1) << sideNumber << " " << typeNumber;
            for (int i = 0; i < r->count; ++i) {
                const profileEntityList& l = *r->at(i)->entities;
                if (sideNumber == side) {
                    EXPECT_TRUE(closesWithin(l, 1e-9)) << typeNumber << " " << i;
                }
                // No arc of the outline sweeps more than 192 degrees, nor does any corner.
                for (int k = 0; k < l.count; ++k)
                    if (l.at(k)->kind == entityArc) {
                        EXPECT_LT(std::fabs(l.at(k)->sweep()), 200.0)
                            << sideNumber << " " << typeNumber << " " << i << " " << k;
                    }
            }
        }
}

TEST(offOffsetProfile, AReflexJunctionOfAnArcAndANearlyFlatLineIsCutWhereTheirOffsetsCross)
{
    // An arc bulging down ends where a line rising 4e-5 over 2 leaves it, turning 19 degrees back:
    // grown by 0.1, the arc's offset crosses the line's offset 0.017 after the line's start, within
    // 1.1e-6 of the start's height. The crossing once went unfound, and the join left behind it
    // tilted the line into the clearance by up to 0.003.
    const double c0 = -0.41616896782470725, c1 = 0.35146843958280849, R = 2.05185455624994;
    const double a0 = 243.97838153682483, sweep = 45.239729896080867, d = 0.1;
    const Dpoint2 start{c0 + R * std::cos(a0 * pi / 180), c1 + R * std::sin(a0 * pi / 180)};
    const Dpoint2 corner{0.25923004820370482, -1.5860411188843209}, far{2.3278723598428486, -1.5860013575695373};
    auto source =
        engineTest::entities({engineTest::arc(c0, c1, R, a0, sweep), engineTest::line(corner.x, corner.y, far.x, far.y),
                              engineTest::line(far.x, far.y, start.x, start.y)});
    std::vector<Dpoint2> outline;
    for (int k = 0; k < source->count; ++k)
        for (const Dpoint2& p : chords(*source->at(k), 1e-8)) outline.push_back(p);
    auto nearest = [&](const Dpoint2& p) {
        double best = 1e300;
        for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
            // The distance to the chord, worked out here rather than by the kernel.
            const Dpoint2 a = outline[k], b = outline[k + 1];
            const double vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
            const double t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy));
        }
        return best;
    };
    for (offCornerType type : {offCornerType::round, offCornerType::mitre, offCornerType::chamfer}) {
        auto r = offset(*source, d, offSide::right, 1, type);
        ASSERT_EQ(r->count, 1) << static_cast<int>(type);
        const profileEntityList& l = *r->at(0)->entities;
        EXPECT_TRUE(closesWithin(l, 1e-9)) << static_cast<int>(type);
        double closest = 1e300;
        for (int k = 0; k < l.count; ++k)
            for (const Dpoint2& p : chords(*l.at(k), 1e-6)) closest = std::min(closest, nearest(p));
        EXPECT_GT(closest, d - 1e-6) << static_cast<int>(type);
    }
}

TEST(offOffsetProfile, AnOffsetIsTheSameWhateverWasOffsetBefore)
{
    // The offsetter keeps its working lists between calls: what one call leaves in them must not
    // reach the next. Each case is offset first in order, then again after all the others.
    std::mt19937 random(5);
    struct row {
        std::unique_ptr<profileEntityList> source;
        double d;
        offSide side;
        int loops;
        offCornerType type;
    };
    std::vector<row> rows;
    rows.push_back(
        {polygon(
             {{0, 0}, {2, 0}, {2, 0.8}, {3, 0.8}, {3, 0}, {5, 0}, {5, 2}, {3, 2}, {3, 1.2}, {2, 1.2}, {2, 2}, {0, 2}}),
         0.3, offSide::left, 1, offCornerType::round});
    for (offCornerType type : {offCornerType::mitre, offCornerType::chamfer, offCornerType::round})
        for (offSide side : {offSide::left, offSide::right})
            rows.push_back({randomOutline(random, 40, 0.4), 0.7, side, 1, type});
    rows.push_back({unitSquare(), 1, offSide::right, 1, offCornerType::mitre});
    std::vector<std::string> first;
    for (const row& r : rows) first.push_back(writeResults(*offset(*r.source, r.d, r.side, r.loops, r.type)));
    for (std::size_t i = rows.size(); i-- > 0;) {
        const row& r = rows[i];
        EXPECT_EQ(writeResults(*offset(*r.source, r.d, r.side, r.loops, r.type)), first[i]) << "case " << i;
    }
}

// With loop removal the offset assembles each kept piece as it is cut: it gives what its steps
// give one after the other (the chain turned, the kept pieces cut and marked, each piece's head
// arcs merged, then each assembled), corner type by corner type.
TEST(offOffsetProfile, LoopRemovalGivesWhatItsStepsGive)
{
    std::mt19937 random(11);
    std::vector<std::unique_ptr<profileEntityList>> sources;
    sources.push_back(polygon({{0, 0}, {3, 0}, {3, 2}, {1.6, 2}, {1.6, 0.5}, {1.4, 0.5}, {1.4, 2}, {0, 2}}));
    for (int k = 0; k < 16; ++k) sources.push_back(randomOutline(random, 8 + 4 * k, 0.4));
    // Polygons with a corner at the bottom whose first edge, at the top, is a small arc bulging
    // either way: one way it collapses on the outer side, so the piece keeps no first entity and
    // starts with the bottom corner's arc split in two.
    for (int k : {6, 8, 10})
        for (double sweep : {160.0, -160.0}) {
            auto list = std::make_unique<profileEntityList>(50, 40000);
            auto vertex = [&](int i) {
                const double a = pi / 2 + 2 * pi * i / k;
                return Dpoint2{std::cos(a), std::sin(a)};
            };
            for (int i = 0; i < k; ++i) {
                const Dpoint2 a = vertex(i), b = vertex(i + 1);
                if (i > 0) {
                    list->append(engineTest::line(a.x, a.y, b.x, b.y));
                    continue;
                }
                const double half = sweep * pi / 360, chord = geomDistance(a, b);
                const double radius = chord / (2 * std::sin(std::fabs(half)));
                const Dpoint2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
                const double h = radius * std::cos(half) * (sweep > 0 ? 1 : -1);
                const Dpoint2 c{m.x - h * (b.y - a.y) / chord, m.y + h * (b.x - a.x) / chord};
                list->append(engineTest::arc(c.x, c.y, radius, geomLineAngle(c, a), sweep));
            }
            sources.push_back(std::move(list));
        }
    int compared = 0, merged = 0;
    for (std::size_t k = 0; k < sources.size(); ++k)
        for (int closed : {1, 0})
            for (offSide side : {offSide::left, offSide::right})
                for (offCornerType type : {offCornerType::round, offCornerType::mitre, offCornerType::chamfer})
                    for (double d : {0.1, 0.4, 0.7}) {
                        SCOPED_TRACE(testing::Message() << "outline " << k << " closed " << closed << " d " << d
                                                        << " corner " << int(type));
                        const profileEntityList& source = *sources[k];
                        auto chain = offBuildOffsetChain(source, d, side, closed, offCornerType::round);
                        if (!chain || chain->count < 2) continue;
                        offStartAtLowestPoint(*chain);
                        auto pieces = offLinkListNew();
                        offBuildKeptPieces(std::move(chain), source, d, offSourceBoxes(source), closed, *pieces);
                        auto stepped = offLinkListNew();
                        for (int i = 0; i < pieces->count; ++i) {
                            offLinkRecord& piece = *pieces->at(i);
                            if (!piece.segments) continue;
                            const int before = piece.segments->count;
                            offMergeHeadArcs(*piece.segments);
                            merged += piece.segments->count < before;
                            offAssemblePiece(piece, *stepped, closed, side, type);
                        }
                        EXPECT_EQ(writeResults(*offset(source, d, side, 1, type, closed)), writeResults(*stepped));
                        ++compared;
                    }
    EXPECT_GT(compared, 300);
    EXPECT_GT(merged, 10) << "pieces that start with two arcs of one corner";
}

// A chain is refused past the capacity its source gives it, whatever list an earlier offset
// built its chain in: a triangle in a list of three chamfers each corner into more segments than
// its chain's nine slots.
TEST(offOffsetProfile, AChainPastItsCapacityIsRefusedWhateverWasOffsetBefore)
{
    profileEntityList small(3, 3);
    small.append(engineTest::line(0, 0, 1, 0));
    small.append(engineTest::line(1, 0, 0, 1));
    small.append(engineTest::line(0, 1, 0, 0));
    auto large = polygon({{0, 0}, {1, 0}, {0, 1}});
    std::unique_ptr<offLinkList> results;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_THROW(offOffsetProfile(small, 0.1, offSide::right, 1, 0, offCornerType::chamfer, results), nestErrorGen);
        EXPECT_EQ(offOffsetProfile(*large, 0.1, offSide::right, 1, 0, offCornerType::chamfer, results), 1);
        ASSERT_EQ(results->count, 1);
        EXPECT_EQ(results->at(0)->entities->count, 12);
    }
}

TEST(offOffsetProfile, TheSourceBoxesOfAnEarlierOffsetAreNotTaken)
{
    // A U shape whose slot closes when it grows by 0.3, and the same shape far off: offset
    // after it, the U still sees its own entities when it tests its loop, and drops it.
    auto u = polygon({{0, 0}, {3, 0}, {3, 2}, {1.6, 2}, {1.6, 0.5}, {1.4, 0.5}, {1.4, 2}, {0, 2}});
    auto far = polygon({{100, 0}, {103, 0}, {103, 2}, {101.6, 2}, {101.6, 0.5}, {101.4, 0.5}, {101.4, 2}, {100, 2}});
    for (offSide side : {offSide::left, offSide::right}) offset(*far, 0.3, side, 1, offCornerType::round);
    auto r = offset(*u, 0.3, offSide::right, 1, offCornerType::round);
    EXPECT_EQ(r->count, 1);
}

namespace {

// The chain of the entities from first on, with a collapsed point after the point-th of them.
offSegmentList chainFrom(const std::vector<profileEntity>& entities, int first, int point)
{
    const int n = static_cast<int>(entities.size());
    offSegmentList chain(4, 100);
    for (int k = 0; k < n; ++k) {
        offSegment s;
        s.entity = entities[std::size_t((first + k) % n)];
        chain.append(s);
        if (k == point) {
            offSegment gone;
            gone.state = offStatePoint;
            gone.point = {7, 7};
            chain.append(gone);
        }
    }
    return chain;
}

void expectSameEntity(const profileEntity& a, const profileEntity& b, const std::string& where)
{
    EXPECT_EQ(a.kind, b.kind) << where;
    for (int g = 0; g < 5; ++g) EXPECT_EQ(a.geometry[g], b.geometry[g]) << where;
}

} // namespace

// A bottom arc is split in three at its lowest point: wherever the chain starts and wherever its
// collapsed points lie, the turn gives the same segments in the same order, the arc's lower
// pieces first and its rest last.
TEST(offStartAtLowestPoint, SplitsABottomArcWhereverTheChainStarts)
{
    const std::vector<profileEntity> entities = {engineTest::arc(5, 5, 5, 180, 180), engineTest::line(10, 5, 10, 10),
                                                 engineTest::line(10, 10, 0, 10), engineTest::line(0, 10, 0, 5)};
    const int n = static_cast<int>(entities.size());
    std::vector<profileEntity> want;
    for (int first = 0; first < n; ++first)
        for (int point = -1; point < n; ++point) {
            offSegmentList chain = chainFrom(entities, first, point);
            offStartAtLowestPoint(chain);
            const std::string where = std::to_string(first) + " " + std::to_string(point);
            ASSERT_EQ(chain.count, n + 2) << where;
            EXPECT_NEAR(offSegmentStart(*chain.at(0)).y, 0.0, 1e-9) << where;
            for (int i = 2; i < n + 1; ++i) expectSameEntity(chain.at(i)->entity, entities[std::size_t(i - 1)], where);
            if (want.empty())
                for (int i = 0; i < chain.count; ++i) want.push_back(chain.at(i)->entity);
            for (int i = 0; i < chain.count; ++i) {
                EXPECT_EQ(chain.at(i)->state, offStateKept) << where;
                expectSameEntity(chain.at(i)->entity, want[std::size_t(i)], where);
            }
        }
}

// Lines are not split: the chain starts with the last segment that reaches the lowest height,
// keeps its order after it and loses its collapsed points.
TEST(offStartAtLowestPoint, StartsWithTheLastLowestLine)
{
    const std::vector<profileEntity> entities = {engineTest::line(0, 3, 2, 1), engineTest::line(2, 1, 6, 0),
                                                 engineTest::line(6, 0, 8, 4), engineTest::line(8, 4, 3, 6),
                                                 engineTest::line(3, 6, 0, 3)};
    const int n = static_cast<int>(entities.size());
    for (int first = 0; first < n; ++first)
        for (int point = -1; point < n; ++point) {
            offSegmentList chain = chainFrom(entities, first, point);
            offStartAtLowestPoint(chain);
            const std::string where = std::to_string(first) + " " + std::to_string(point);
            ASSERT_EQ(chain.count, n) << where;
            // Of the two lines through (6, 0), the one later in this chain comes first.
            const int lowest = first == 2 ? 1 : 2;
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(chain.at(i)->state, offStateKept) << where;
                expectSameEntity(chain.at(i)->entity, entities[std::size_t((lowest + i) % n)], where);
            }
        }
}
