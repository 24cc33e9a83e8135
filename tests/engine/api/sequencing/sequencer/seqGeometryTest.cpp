/*
 * Checks the planar geometry that sequencing rests on: point in profile, drawing centroid, largest
 * profile first, placement, crossing outlines and meeting boxes. The profiles are small lines,
 * arcs and circles whose answers can be worked out by hand, so the expected values stand beside
 * the input as plain numbers. The tests share no state; each builds its own drawings or boxes,
 * mostly through the square helper and the entity builders.
 */
#include "engine/api/sequencing/sequencer/seqGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::entities;
using engineTest::line;

namespace {

// The four sides run counterclockwise from the lower left corner, each line starting where the one
// before ended, so the loop is closed. The caller owns the list.
std::unique_ptr<profileEntityList> square(double x0, double y0, double side)
{
    double x1 = x0 + side, y1 = y0 + side;
    return entities({line(x0, y0, x1, y0), line(x1, y0, x1, y1), line(x1, y1, x0, y1), line(x0, y1, x0, y0)});
}

} // namespace

TEST(SeqPointInProfile, AngleSumOfLinesArcsAndCircles)
{
    auto box = square(0, 0, 10);
    // The right half of a circle of radius 10 closed by its diameter: inside it lies between the
    // chord and the arc, where the arc's own turn decides.
    auto half = entities({arc(0, 0, 10, -90, 180), line(0, 10, 0, -10)});
    // The same half disc walked the other way: up the diameter, then back along the arc with a
    // sweep of -180. The answer must not depend on the direction of the outline.
    auto clockwiseHalf = entities({line(0, -10, 0, 10), arc(0, 0, 10, 90, -180)});
    auto full = entities({arc(0, 0, 10, 0, 180), arc(0, 0, 10, 180, 180)});
    auto round = entities({circle(5, 0, 3)});
    struct pointCase {
        const char* name;
        // Only a reference, so the lists built above have to outlive the table of cases.
        const profileEntityList& profile;
        Dpoint2 p;
        bool inside;
    };
    // The point (9.5, 3) has a squared distance of 99.25 from the centre against 100 for the
    // radius. It is inside the arc though far beyond the chord, so testing the straight chord
    // alone would miss it.
    const pointCase cases[] = {
        {"square centre", *box, {5, 5}, true},
        {"square right", *box, {15, 5}, false},
        {"square left", *box, {-1, 5}, false},
        {"half disc near the chord", *half, {1, 0}, true},
        {"half disc near the arc", *half, {9.5, 3}, true},
        {"half disc other side", *half, {-5, 0}, false},
        {"half disc beyond the arc", *half, {11, 0}, false},
        {"clockwise half disc", *clockwiseHalf, {5, 1}, true},
        {"clockwise half disc outside", *clockwiseHalf, {-5, 1}, false},
        {"two half arcs", *full, {0, 9}, true},
        {"two half arcs outside", *full, {0, 11}, false},
        {"circle", *round, {5, 2.9}, true},
        {"circle outside", *round, {5, 3.1}, false},
    };
    for (const pointCase& c : cases) EXPECT_EQ(seqPointInProfile(c.p, c.profile), c.inside) << c.name;
}

TEST(SeqDrawingCentroid, HolesSubtractAndLeadsAndSpecksDoNotCount)
{
    nestDrawing drawing(10, 100);
    drawing.append(engineTest::profile(profileBoundary, square(0, 0, 10)));
    drawing.append(engineTest::profile(profileHole, square(6, 6, 2)));
    drawing.append(engineTest::profile(profileLeads, entities({line(20, 20, 30, 30)})));
    drawing.append(engineTest::profile(profileHole, square(1, 1, 0.03))); // area 0.0009
    Dpoint2 c = seqDrawingCentroid(drawing);
    // The square weighs 100 at 5, giving a moment of 500, and the hole takes away 4 at 7, leaving
    // 472 / 96, about 4.917. Counting the speck of 0.0009 would shift the result by far more than
    // the tolerance of 1e-9.
    EXPECT_NEAR(c.x, (500.0 - 4.0 * 7.0) / 96.0, 1e-9);
    EXPECT_NEAR(c.y, (500.0 - 4.0 * 7.0) / 96.0, 1e-9);
}

TEST(SeqDrawingCentroid, TheLargestProfileGoesInFront)
{
    nestDrawing drawing(10, 100);
    drawing.append(engineTest::profile(profileHole, square(2, 2, 1)));
    // The lead's extents are 100 by 100, larger than the boundary's, but an open line encloses
    // nothing and so must not win.
    drawing.append(engineTest::profile(profileLeads, entities({line(-50, -50, 50, 50)})));
    drawing.append(engineTest::profile(profileBoundary, square(0, 0, 10)));
    // The call answers the largest area and also reorders the drawing: the boundary, appended
    // last, ends at index 0.
    EXPECT_NEAR(seqLargestToFront(drawing), 100.0, 1e-9);
    EXPECT_EQ(drawing.at(0)->kind, profileBoundary);
}

TEST(SeqPlaceDrawing, MirrorsThenTurnsThenMoves)
{
    nestDrawing drawing(10, 100);
    drawing.append(
        engineTest::profile(profileBoundary, entities({line(1, 0, 3, 0), line(3, 0, 3, 1), line(3, 1, 1, 0)})));
    drawing.append(engineTest::profile(profileHole, entities({arc(2, 0, 0.5, 0, 90)})));
    auto placed = seqPlaceDrawing(drawing, true, 90, 10, 20);
    // (1, 0) mirrored is (-1, 0), turned a quarter (0, -1), moved (10, 19).
    const profileEntityList& outline = *placed->at(0)->entities;
    // The corner (3, 1) becomes (-3, 1), then (-1, -3), then (9, 17), which gives the box its
    // lower left corner.
    geomBox box;
    geomProfileExtents(outline, box);
    EXPECT_NEAR(box.xmin, 9, 1e-9);
    EXPECT_NEAR(box.xmax, 10, 1e-9);
    EXPECT_NEAR(box.ymin, 17, 1e-9);
    EXPECT_NEAR(box.ymax, 19, 1e-9);
    Dpoint2 p = seqPlacePoint({1, 0}, true, 90, 10, 20);
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 19, 1e-9);
    // The mirrored arc runs the other way and keeps its place: centre (-2, 0) turned to (0, -2).
    const profileEntity& a = *placed->at(1)->entities->at(0);
    EXPECT_NEAR(a.centre().x, 10, 1e-9);
    EXPECT_NEAR(a.centre().y, 18, 1e-9);
    // Mirroring may turn the sign of the sweep, so only its size is compared.
    EXPECT_NEAR(std::fabs(a.sweep()), 90, 1e-9);
}

TEST(SeqOutlinesCross, MeetingCrossingAndInsideOutlines)
{
    auto a = square(0, 0, 10);
    struct crossCase {
        const char* name;
        std::unique_ptr<profileEntityList> other;
        bool cross;
    };
    // One outline wholly inside another does not cross it, while edges that merely lie on each
    // other do. The circle round (10, 10) cuts the square's edges at (8, 10) and (10, 8).
    crossCase cases[] = {
        {"overlapping", square(5, 5, 10), true},
        {"apart", square(20, 0, 5), false},
        {"inside without touching", square(2, 2, 5), false},
        {"sharing a stretch of edge", square(10, 2, 5), true},
        {"circle through the corner", entities({circle(10, 10, 2)}), true},
        {"circle inside", entities({circle(5, 5, 2)}), false},
    };
    // Both orders of the arguments are tried, since the answer has to be symmetric.
    for (const crossCase& c : cases) {
        EXPECT_EQ(seqOutlinesCross(*a, *c.other), c.cross) << c.name;
        EXPECT_EQ(seqOutlinesCross(*c.other, *a), c.cross) << c.name;
    }
}

TEST(SeqBoxesMeet, QuickBoxesAreTruncatedAndGrownByOne)
{
    // The right edge of 10.9 is truncated to 10 and then grown to 11, while the exact test keeps
    // 10.9 and counts a touch at 10.9 as meeting. The quick test may therefore report boxes that
    // are apart, such as 10.9 against 12.5.
    const geomBox a{0, 0, 10.9, 10};
    struct boxCase {
        geomBox b;
        bool exact;
        bool quick;
    };
    const boxCase cases[] = {
        {{11.5, 0, 20, 10}, false, true},                                    // 10 + 1 reaches 11 - 1
        {{12.5, 0, 20, 10}, false, true}, {{13.0, 0, 20, 10}, false, false}, // 13 - 1 is beyond 10 + 1
        {{10.9, 0, 20, 10}, true, true},  {{2, 2, 3, 3}, true, true},
    };
    for (const boxCase& c : cases) {
        EXPECT_EQ(seqBoxesMeet(a, c.b), c.exact) << c.b.xmin;
        EXPECT_EQ(seqBoxesMeetQuick(a, c.b), c.quick) << c.b.xmin;
    }
}
