/*
 * Checks the two steps used when an entity is cut into pieces: putting points in order along it,
 * and swapping it for the pieces inside its contour. The sorting tests hand an unsorted array to
 * the code, which reorders it in place from the entity's start in the entity's own sense, and
 * compare the result with a fixed or independently sorted order. The replacement test follows
 * ownership as well as geometry: nodes move out of the piece list, and the replaced node is either
 * dropped or handed back.
 */
#include "engine/geometry/contour/contourPieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

namespace {

// Gives the point at an angle in degrees on a circle, so at(5, 5, 2, 90) is (5, 7) up to rounding.
// That rounding is why results are compared with contourPointsEqual.
Dpoint2 at(double cx, double cy, double r, double degrees)
{
    double a = degrees * std::numbers::pi / 180.0;
    return {cx + r * std::cos(a), cy + r * std::sin(a)};
}

} // namespace

TEST(contourSortPointsAlongEntity, OrdersAlongLinesArcsAndCircles)
{
    struct sortCase {
        const char* name;
        profileEntity e;
        std::vector<Dpoint2> points;
        std::vector<Dpoint2> sorted;
    };
    const sortCase cases[] = {
        {"line", line(0, 0, 10, 0), {{7, 0}, {2, 0}, {5, 0}}, {{2, 0}, {5, 0}, {7, 0}}},
        {"counter-clockwise arc",
         arc(0, 0, 1, 0, 180),
         {at(0, 0, 1, 120), at(0, 0, 1, 30), at(0, 0, 1, 90)},
         {at(0, 0, 1, 30), at(0, 0, 1, 90), at(0, 0, 1, 120)}},
        {"clockwise arc",
         arc(0, 0, 1, 180, -180),
         {at(0, 0, 1, 30), at(0, 0, 1, 150), at(0, 0, 1, 90), {-1, 0}},
         {{-1, 0}, at(0, 0, 1, 150), at(0, 0, 1, 90), at(0, 0, 1, 30)}},
        {"circle",
         circle(5, 5, 2),
         {at(5, 5, 2, 270), at(5, 5, 2, 0), at(5, 5, 2, 90)},
         {at(5, 5, 2, 0), at(5, 5, 2, 90), at(5, 5, 2, 270)}},
    };
    for (const sortCase& c : cases) {
        // The sort works in place and the cases are const, so each one sorts a copy.
        std::vector<Dpoint2> p = c.points;
        EXPECT_EQ(contourSortPointsAlongEntity(c.e, p.data(), static_cast<int>(p.size())), 1);
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_TRUE(contourPointsEqual(p[i], c.sorted[i]))
                << c.name << " point " << i << ": " << p[i].x << "," << p[i].y;
    }
    contourSortState state = contourSortStateOf(line(0, 0, 1, 0));
    EXPECT_EQ(contourComparePointsAlongEntity(state, {0.5, 0}, {0.2, 0}), 1);
    EXPECT_EQ(contourComparePointsAlongEntity(state, {0.2, 0}, {0.2, 0}), 0);
    // A default-constructed entity gives no order: two different points compare as 0.
    profileEntity none;
    EXPECT_EQ(contourComparePointsAlongEntity(contourSortStateOf(none), {0.5, 0}, {0.2, 0}), 0);
}

TEST(contourSortPointsAlongEntity, EqualPlacesKeepTheirOrderFewOrMany)
{
    // Points as far from the line's start on either side of it share a place: they stay in the
    // order given, whether a few points are sorted or many.
    for (int n : {3, 16, 17, 40}) {
        std::vector<Dpoint2> p;
        // Integer division gives neighbours the same x on opposite sides of the line: n = 3 yields
        // (1, -1), (1, 1), (0, -1). Distances fall as i grows, so the sort has to move the pairs
        // without swapping their members.
        for (int i = 0; i < n; ++i) p.push_back({static_cast<double>((n - i) / 2), i % 2 ? 1.0 : -1.0});
        std::vector<Dpoint2> expected = p;
        std::stable_sort(expected.begin(), expected.end(), [](const Dpoint2& a, const Dpoint2& b) {
            return std::hypot(a.x, a.y) < std::hypot(b.x, b.y);
        });
        contourSortPointsAlongEntity(line(0, 0, 100, 0), p.data(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(p[i].x == expected[i].x && p[i].y == expected[i].y) << n << " points, point " << i;
    }
}

TEST(contourReplaceWithList, PiecesTakeTheEntitysPlace)
{
    for (int remove : {1, 0}) {
        contourList contour;
        contour.appendCopy(line(0, 0, 1, 0));
        contour.appendCopy(line(1, 0, 3, 0));
        contour.appendCopy(line(3, 0, 4, 0));
        contourList pieces;
        pieces.appendCopy(line(1, 0, 2, 0));
        pieces.appendCopy(line(2, 0, 3, 0));
        // With remove set the replaced node is gone and null comes back; without it the caller
        // receives the node, cut loose from its neighbours but with its geometry intact.
        std::unique_ptr<contourNode> old = contour.replaceWithList(contour.entityAt(1), pieces, remove);
        EXPECT_TRUE(contourTest::samePoints(contourTest::starts(contour), {{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
        EXPECT_EQ(contour.count(), 4);
        EXPECT_TRUE(pieces.releaseEntities().empty()) << "the records moved, none is left to a second owner";
        if (remove) {
            EXPECT_EQ(old, nullptr);
        } else {
            ASSERT_NE(old, nullptr);
            EXPECT_TRUE(contourPointsEqual(old->entity()->lineEnd(), {3, 0}));
            EXPECT_EQ(old->next(), nullptr);
        }
        EXPECT_TRUE(contourTest::linksConsistent(contour));
    }
}
