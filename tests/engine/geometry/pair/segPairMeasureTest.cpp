#include "engine/geometry/pair/segPairMeasure.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/geometry/pair/segGapScan.h"
#include "engine/geometry/pair/segPairRelation.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/profileTransform.h"
#include "tests/engine/geometry/pair/pairFixtures.h"
#include "tests/engine/geometry/pair/randomPairs.h"

using namespace zorafit;
using namespace pairTest;
using engineTest::circle;

namespace {

class PairMeasure : public pairFixture {};

// The left side first, so that the first entity measured lies far from the nearest profile.
std::vector<profileEntity> squareFromLeft(double x, double y, double side)
{
    std::vector<profileEntity> s = square(x, y, side);
    return {s[3], s[0], s[1], s[2]};
}

// The overlap depth done the plain way: both profiles turned whole for every chord and each way
// searched whenever its bound exceeds the separation kept.
double plainDepth(const segProfileView& first, const segProfileView& second, Dpoint2& from, Dpoint2& to)
{
    double up = 0.0, down = 0.0;
    Dpoint2 u1, u2, d1, d2, held[2], x[2];
    int k = 0;
    segProfile turned1, turned2;
    for (int i = 0; i < first.count; ++i) {
        for (int j = 0; j < second.count; ++j) {
            const segProfile& p = first[i];
            const segProfile& q = second[j];
            if (!segBoxesMeet(p.box, q.box)) continue;
            for (int ia = 0; ia < p.count(); ++ia) {
                for (int jb = 0; jb < q.count(); ++jb) {
                    const segEntity& a = p[ia];
                    const segEntity& b = q[jb];
                    if (!segBoxesMeet(a.box, b.box)) continue;
                    const int n = geomIntersectEntities(a.entity, b.entity, nullptr, x);
                    if (n <= 0 || segIntersectionIsTouch(a, b, x, n)) continue;
                    if (n == 2) {
                        held[0] = x[0];
                        held[1] = x[1];
                        k = 2;
                    } else {
                        held[k++] = x[0];
                    }
                    if (k < 2) continue;
                    k = 0;
                    const double dx = held[1].x - held[0].x, dy = held[1].y - held[0].y;
                    if (dx == 0.0 && dy == 0.0) continue;
                    const double t = dx == 0.0 ? (dy > 0 ? 90.0 : -90.0) : std::atan(dy / dx) * 180.0 / geomPi;
                    segRotateEntityList(p, -t, turned1);
                    segRotateEntityList(q, -t, turned2);
                    Dpoint2 l1, h1, l2, h2;
                    segEntityListExtents(*turned1.entities, l1, h1);
                    segEntityListExtents(*turned2.entities, l2, h2);
                    if (h1.y - l2.y > up) {
                        geoRotateTwoPoints(l2.x, l2.y, l2.x, h1.y, {0.0, 0.0}, t, u1, u2);
                        segSeparationSearchY(turned1, turned2, h1.y - l2.y, up);
                    }
                    if (h2.y - l1.y > down) {
                        geoRotateTwoPoints(l1.x, l1.y, l1.x, h2.y, {0.0, 0.0}, t, d1, d2);
                        segSeparationSearchY(turned2, turned1, h2.y - l1.y, down);
                    }
                }
            }
        }
    }
    from = down > up ? u1 : d1;
    to = down > up ? u2 : d2;
    return down > up ? up : down;
}

} // namespace

TEST_F(PairMeasure, KindsOfTwoOutlinesApartOrTouching)
{
    struct row {
        const char* what;
        std::unique_ptr<nestDrawing> first, second;
        int kind;
        int result;
        double distance;
    } rows[] = {
        {"distance apart", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(3, 0, 1))}), 3, 1, 2},
        {"gap along x", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(3, 0, 1))}), 1, 2, 2},
        {"no gap along y: they do not face", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(3, 0, 1))}),
         2, 0, 0},
        {"gap along y", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(0.5, 4, 1))}), 2, 1, 3},
        {"another kind", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(3, 0, 1))}), 7, 0, 0},
        {"discs apart", drawing({boundary({circle(0, 0, 1)})}), drawing({boundary({circle(5, 0, 1)})}), 3, 1, 3},
        {"touching: distance", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(1, 0, 1))}), 3, 1, 0},
        {"touching: x", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(1, 0, 1))}), 1, 1, 0},
        {"touching: y", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(1, 0, 1))}), 2, 1, 0},
        {"in a hole: distance to its edge", drawing({boundary(square(0, 0, 10)), hole(square(2, 2, 6))}),
         drawing({boundary(square(4, 4, 1))}), 3, 1, 2},
        {"in a hole: gap along x", drawing({boundary(square(0, 0, 10)), hole(square(2, 2, 6))}),
         drawing({boundary(square(4, 4, 1))}), 1, 2, 2},
        // The nearer second boundary lies after a farther one: it is still measured.
        {"nearer profile later in the list", drawing({boundary(squareFromLeft(0, 0, 1))}),
         drawing({boundary(square(5, 0, 1)), boundary(square(1.5, 0, 1))}), 3, 1, 0.5},
    };
    for (const row& r : rows) {
        double d = -1;
        EXPECT_EQ(segPairMinDistance(*r.first, *r.second, r.kind, d), r.result) << r.what;
        EXPECT_NEAR(d, r.distance, 1e-9) << r.what;
    }
}

TEST_F(PairMeasure, ShortestDistanceKeepsItsPoints)
{
    auto a = drawing({boundary(square(0, 0, 1))});
    auto b = drawing({boundary(square(3, 0.5, 1))});
    double d = 0;
    segPairMinDistance(*a, *b, 3, d);
    EXPECT_NEAR(d, 2, 1e-9);
    double x1, y1, x2, y2;
    segPairLastDistancePoints(x1, y1, x2, y2);
    EXPECT_NEAR(x1, 1, 1e-9);
    EXPECT_NEAR(x2, 3, 1e-9);
    EXPECT_NEAR(y1, y2, 1e-9);
    EXPECT_GE(y1, 0.5 - 1e-9);
    EXPECT_LE(y1, 1 + 1e-9);

    segPairMinDistance(*a, *b, 1, d);
    EXPECT_NEAR(d, 2, 1e-9);
    segPairLastGapPoints(x1, y1, x2, y2);
    EXPECT_NEAR(x1, 1, 1e-9);
    EXPECT_NEAR(x2, 3, 1e-9);
    EXPECT_NEAR(y1, y2, 1e-9);
}

TEST_F(PairMeasure, SeparationOfOverlappingSquares)
{
    struct row {
        const char* what;
        double dy;
        double y;
    } rows[] = {
        {"edges crossing", 0.5, 9.5},
        // Every meeting point is an end point: the overlap is found inside, not at a crossing.
        {"edges in line", 0.0, 10},
    };
    for (const row& r : rows) {
        auto pair = segPairPrepare(*drawing({boundary(square(0, 0, 10))}), *drawing({boundary(square(3, r.dy, 10))}));
        double x = 0, y = 0;
        EXPECT_EQ(segPairGapOverlap(*pair, x, y, 1), 1);
        EXPECT_GE(x, 7 - 1e-9) << r.what; // the second moved by +7 beats the first moved by +13
        EXPECT_LE(x, 7.0999) << r.what;
        EXPECT_GE(y, r.y - 1e-9) << r.what;
        EXPECT_LE(y, r.y + 0.0999) << r.what;
    }
}

// A disc and a half disc moved along x past a corner of a square, clear of it once their centre is
// 1 from the corner: every step of a search moves the centre alone, never the radius, which the
// boxes alone would not show.
TEST_F(PairMeasure, SeparationSearchesMoveCirclesAndArcsWhole)
{
    using engineTest::arc;
    using engineTest::line;
    const segProfile box = prepared(square(0, 0, 10));
    struct row {
        const char* what;
        std::vector<profileEntity> entities;
        double separation;
    } rows[] = {
        // From above the top left corner, dipping 0.2 into the top side.
        {"a disc along x", {circle(-2, 10.8, 1)}, 12.6},
        {"a lower half disc along x", {arc(-2, 10.8, 1, 180, 180), line(-1, 10.8, -3, 10.8)}, 12.6},
    };
    for (const row& r : rows) {
        const segProfile moved = prepared(r.entities);
        double separation = -1;
        EXPECT_EQ(segSeparationSearchX(box, moved, 20, separation), 1);
        EXPECT_GE(separation, r.separation - 1e-9) << r.what;
        EXPECT_LE(separation, r.separation + 0.0999) << r.what;
    }
}

TEST_F(PairMeasure, OverlapDepthAndSeparationThroughTheMeasure)
{
    auto a = drawing({boundary(square(0, 0, 4))});
    auto b = drawing({boundary(square(3, 1, 4))});
    double d = 0;
    EXPECT_EQ(segPairMinDistance(*a, *b, 3, d), 1);
    EXPECT_GT(d, 0);
    EXPECT_LT(d, 4);
    EXPECT_EQ(segPairMinDistance(*a, *b, 1, d), 1);
    EXPECT_GE(d, 1 - 1e-9); // moving b by +1 along x clears the overlap
    EXPECT_LE(d, 1.0999);
    EXPECT_EQ(segPairMinDistance(*a, *b, 2, d), 1);
    EXPECT_GE(d, 3 - 1e-9);
    EXPECT_LE(d, 3.0999);
}

// Squares through the top and the bottom of a larger one give chords of the same direction: each
// profile pair is turned and searched on its own, in one call or in the calls after it.
TEST_F(PairMeasure, OverlapDepthSearchesEachProfilePairOnItsOwn)
{
    const segProfile big = prepared(square(0, 0, 10));
    const segProfile top = prepared(square(2, 9, 4));     // one deep through the top side
    const segProfile bottom = prepared(square(3, -3, 6)); // three deep through the bottom side
    const segProfile* second[1] = {&big};
    struct row {
        const char* what;
        std::vector<const segProfile*> first;
        double depth;
    } rows[] = {
        {"the top square alone", {&top}, 1},
        {"the bottom square after the top one", {&top, &bottom}, 3},
        {"the bottom square alone, after the call above", {&bottom}, 3},
    };
    for (const row& r : rows) {
        double depth = -1;
        EXPECT_EQ(segPairDepthOverlap({r.first.data(), static_cast<int>(r.first.size())}, {second, 1}, depth), 1);
        EXPECT_GE(depth, r.depth - 1e-9) << r.what;
        EXPECT_LE(depth, r.depth + 0.0999) << r.what;
    }
}

TEST_F(PairMeasure, ScanPrunesByBoxesAndEmptyProfilesFindNothing)
{
    const segProfile a = prepared(square(0, 0, 1));
    const segProfile far = prepared(square(0, 5, 1)); // never faces a along x
    double gap = -1;
    EXPECT_EQ(segScanGapX(a, far, gap), 0);
    EXPECT_EQ(gap, 0.0);
    const segProfile empty = prepared({});
    EXPECT_EQ(segScanGapX(a, empty, gap), 0);

    segEntityList list(50, 40000);
    list.append(segEntityPrepared(engineTest::line(0, 0, 0, 1)));
    list.append(segEntityPrepared(engineTest::line(0.00005, 0, 1, 0)));
    Dpoint2 lo, hi;
    segEntityListExtents(list, lo, hi);
    EXPECT_EQ(lo.x, 0.00005); // within 1e-4 inside: the later value is taken
    EXPECT_EQ(hi.x, 1.0);
}

// A disc of radius r about (x, y) as n arcs from the given angle on.
std::vector<profileEntity> arcRing(double x, double y, double r, int n, double from)
{
    std::vector<profileEntity> out;
    for (int i = 0; i < n; ++i) out.push_back(engineTest::arc(x, y, r, from + 360.0 * i / n, 360.0 / n));
    return out;
}

// A closed saw of n teeth of the given height on a strip from (x, y), the teeth along the top.
std::vector<profileEntity> saw(double x, double y, int n, double height)
{
    std::vector<profileEntity> out;
    Dpoint2 at{x, y + 1};
    for (int i = 0; i < 2 * n; ++i) {
        const Dpoint2 next{x + (i + 1) * 0.5, y + 1 + (i % 2 == 0 ? height : 0.0)};
        out.push_back(engineTest::line(at.x, at.y, next.x, next.y));
        at = next;
    }
    out.push_back(engineTest::line(at.x, at.y, at.x, y));
    out.push_back(engineTest::line(at.x, y, x, y));
    out.push_back(engineTest::line(x, y, x, y + 1));
    return out;
}

// The depth and its points against the plain way's, bit for bit.
void expectPlainDepth(const nestDrawing& first, const nestDrawing& second, const std::string& what, int& overlapping)
{
    const std::unique_ptr<segPair> pair = segPairPrepare(first, second);
    double depth = -1;
    ASSERT_EQ(segPairDepthOverlap(pair->first.view(), pair->second.view(), depth), 1);
    Dpoint2 p1, p2, q1, q2;
    segPairLastDistancePoints(p1.x, p1.y, p2.x, p2.y);
    const double plain = plainDepth(pair->first.view(), pair->second.view(), q1, q2);
    if (plain > 0) ++overlapping;
    const double got[5] = {depth, p1.x, p1.y, p2.x, p2.y}, want[5] = {plain, q1.x, q1.y, q2.x, q2.y};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got[k]), std::bit_cast<std::uint64_t>(want[k]))
            << what << " value " << k;
}

// Each chord angle's sides come from the entities that can reach them, and a search whose answer
// a later one replaces unread is not run: the depth and its points are the plain way's, bit for
// bit, over seeded random outline pairs with arcs, holes and many crossings, and over discs made
// of arcs, whose sides lie inside their arcs or at their ends as the turn goes.
TEST_F(PairMeasure, OverlapDepthIsThePlainTurnAndSearch)
{
    std::mt19937 random(20261220);
    int overlapping = 0;
    for (int n = 0; n < 400; ++n) {
        const randomPair r = makeRandomPair(random, 8 + n % 56);
        expectPlainDepth(*r.first, *r.second, "random pair " + std::to_string(n), overlapping);
    }
    EXPECT_GE(overlapping, 150); // the pairs do overlap, so the searches ran
    // Saws crossing saws meet the same chord directions tooth after tooth.
    for (int n = 2; n <= 12; ++n) {
        auto a = drawing({boundary(saw(0, 0, 3 * n, 1.5))});
        auto b = drawing({boundary(saw(0.2 + 0.05 * n, 1.2, 3 * n + 1, -1.0 - 0.1 * n))});
        int crossed = 0;
        expectPlainDepth(*a, *b, "saws of " + std::to_string(3 * n) + " teeth", crossed);
        EXPECT_EQ(crossed, 1) << n;
    }
    for (int n = 3; n <= 14; ++n) {
        auto a = drawing({boundary(arcRing(0, 0, 5, n, 7.0 * n))});
        auto b = drawing({boundary(arcRing(2.5 + 0.3 * n, 1.1, 4, n + 2, -3.0 * n)), hole(arcRing(3, 1, 1.5, 5, 0))});
        int crossed = 0;
        expectPlainDepth(*a, *b, "discs of " + std::to_string(n) + " arcs", crossed);
        EXPECT_EQ(crossed, 1) << n;
    }
}

// A search run in parts: each part stops once the range tells whether the given value exceeds the
// answer, the answer always within the range, and the parts together end on the search's answer.
TEST_F(PairMeasure, SeparationNarrowedInPartsEndsOnTheSearch)
{
    const segProfile box = prepared(square(0, 0, 10));
    const segProfile disc = prepared({circle(5, 11, 3)});
    const double untils[] = {0.05, 1.0, 2.5, 3.3, 6.0, 15.0};
    for (const double bound : {0.05, 4.0, 9.5, 20.0}) {
        double answer = -1;
        ASSERT_EQ(segSeparationSearchY(box, disc, bound, answer), 1);
        for (const double until : untils) {
            segSeparationRange range{0.0, bound};
            ASSERT_EQ(segSeparationNarrowY(box, disc, range, &until), 1);
            EXPECT_TRUE(segSeparationSettled(range) || until > range.hi || until <= range.lo) << bound << " " << until;
            EXPECT_LT(range.lo, answer) << bound << " " << until;
            EXPECT_LE(answer, range.hi) << bound << " " << until;
            ASSERT_EQ(segSeparationNarrowY(box, disc, range, nullptr), 1);
            EXPECT_TRUE(segSeparationSettled(range));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(range.hi), std::bit_cast<std::uint64_t>(answer))
                << bound << " " << until;
        }
    }
}
