#include "engine/profiles/prep/partMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/profileTransform.h"
#include "engine/profiles/prep/partPreRotation.h"
#include "tests/engine/support/entityBuilders.h"

using namespace engineTest;
using namespace zorafit;

namespace {

struct point {
    double x, y;
};

// A closed counter-clockwise polygon as the drawing's boundary.
std::unique_ptr<nestDrawing> polygon(const std::vector<point>& corners)
{
    auto list = entities({});
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const point& a = corners[i];
        const point& b = corners[(i + 1) % corners.size()];
        list->append(line(a.x, a.y, b.x, b.y));
    }
    auto drawing = dwgNewDrawing();
    drawing->append(profile(profileBoundary, std::move(list)));
    return drawing;
}

std::unique_ptr<nestDrawing> rectangle(double w, double h) { return polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}); }

std::unique_ptr<nestDrawing> turned(const nestDrawing& drawing, double angle)
{
    auto out = dwgNewDrawing();
    profileListRotate(drawing, Dpoint2{0, 0}, angle, *out);
    return out;
}

geomBox boxOf(const nestDrawing& drawing)
{
    geomBox box;
    dwgDrawingExtents(drawing, box);
    return box;
}

// ---- Smallest rectangle.

struct rectangleCase {
    const char* name;
    double width, height, turn;
    double angle, longSide, shortSide;
};

TEST(PartMinRectangleAngle, GivesTheDirectionOfTheLongSide)
{
    const rectangleCase cases[] = {
        {"wide: the later square angle 90 is not tried", 100, 50, 0, 0, 100, 50},
        {"tall", 50, 100, 0, 90, 100, 50},
        {"square: height not below width adds 90", 40, 40, 0, 90, 40, 40},
        {"wide turned by 30", 100, 50, 30, 30, 100, 50},
        {"wide turned by 120", 100, 50, 120, 120, 100, 50},
        {"wide turned by -30: its long side runs at 150", 100, 50, -30, 150, 100, 50},
    };
    for (const rectangleCase& c : cases) {
        auto drawing = turned(*rectangle(c.width, c.height), c.turn);
        float longSide = 0, shortSide = 0;
        EXPECT_NEAR(partMinRectangleAngle(*drawing, &longSide, &shortSide), c.angle, 1e-9) << c.name;
        EXPECT_NEAR(longSide, c.longSide, 1e-3) << c.name;
        EXPECT_NEAR(shortSide, c.shortSide, 1e-3) << c.name;
    }
    auto empty = dwgNewDrawing();
    float longSide = 1, shortSide = 1;
    EXPECT_EQ(partMinRectangleAngle(*empty, &longSide, &shortSide), 0.0);
    EXPECT_EQ(longSide, 0.0f);
    EXPECT_EQ(shortSide, 0.0f);
}

TEST(PartMinRectangleAngle, PreRotationLaysTheRectangleOnTheAxes)
{
    for (double turn : {0.0, 17.0, 45.0, 73.0, 135.0, 251.0}) {
        auto drawing = turned(*rectangle(80, 30), turn);
        partToBeNested part;
        ASSERT_EQ(partPreRotate(*drawing, part, runHookRoutine::preRotationMinRectangle), 1);
        geomBox box = boxOf(*drawing);
        EXPECT_NEAR(box.xmax - box.xmin, 80, 1e-6) << turn;
        EXPECT_NEAR(box.ymax - box.ymin, 30, 1e-6) << turn;
        EXPECT_NEAR(std::fmod(part.preRotationAngle - turn + 360.0, 180.0), 0.0, 1e-9) << turn;
    }
}

// ---- Resting edge.

TEST(PartRestingEdgeAngle, TakesTheEdgeThatKeepsTheCentroidLowest)
{
    // The hypotenuse lies nearer the centroid (a third of its height) than either leg.
    auto triangle = polygon({{0, 0}, {10, 0}, {0, 10}});
    EXPECT_NEAR(partRestingEdgeAngle(*triangle), 135.0, 1e-9);
    // The two long sides of a rectangle tie; the later one wins.
    auto wide = rectangle(100, 20);
    EXPECT_NEAR(partRestingEdgeAngle(*wide), 180.0, 1e-9);
    // Running clockwise, the centroid still comes from the signed area: the long sides tie again
    // (an unsigned area would put the centroid outside and pick a short side).
    auto clockwise = polygon({{0, 0}, {0, 20}, {100, 20}, {100, 0}});
    EXPECT_NEAR(partRestingEdgeAngle(*clockwise), 180.0, 1e-9);
    auto empty = dwgNewDrawing();
    EXPECT_EQ(partRestingEdgeAngle(*empty), 0.0);
    auto circleOnly = dwgNewDrawing();
    circleOnly->append(profile(profileBoundary, entities({circle(0, 0, 5)})));
    EXPECT_EQ(partRestingEdgeAngle(*circleOnly), 0.0);
}

// ---- Longest edge.

TEST(PartLongestEdgeAngle, LinesMustBeLongerArcsMayTie)
{
    // The first long side wins: the second is not strictly longer.
    EXPECT_NEAR(partLongestEdgeAngle(*rectangle(100, 50)), 0.0, 1e-9);
    EXPECT_NEAR(partLongestEdgeAngle(*rectangle(50, 100)), 90.0, 1e-9);

    // A flat arc (chord 0.996 of its length) whose chord equals the longest line takes over.
    const double r = 100.0;
    const double half = 5.0 * 3.141592653589793 / 180.0;
    const double chord = 2 * r * std::sin(half);
    auto flat = dwgNewDrawing();
    flat->append(
        profile(profileBoundary, entities({line(0, 0, chord, 0), arc(chord / 2, -r * std::cos(half), r, 85, 10)})));
    EXPECT_NEAR(partLongestEdgeAngle(*flat), 180.0, 1e-6);

    // Two half circles: chords only 0.64 of their lengths.
    auto round = dwgNewDrawing();
    round->append(profile(profileBoundary, entities({arc(0, 0, 5, 0, 180), arc(0, 0, 5, 180, 180)})));
    EXPECT_EQ(partLongestEdgeAngle(*round), 0.0);

    // A concave half-circle notch runs clockwise; its negative sweep does not make it flat.
    auto notched = dwgNewDrawing();
    notched->append(profile(profileBoundary, entities({line(0, 0, 20, 0), line(20, 0, 20, 12), arc(10, 12, 10, 0, -180),
                                                       line(0, 12, 0, 0)})));
    EXPECT_NEAR(partLongestEdgeAngle(*notched), 0.0, 1e-9);
    auto empty = dwgNewDrawing();
    EXPECT_EQ(partLongestEdgeAngle(*empty), 0.0);
}

} // namespace
