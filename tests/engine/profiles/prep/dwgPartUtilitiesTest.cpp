/*
 * Tests the helpers that edit and classify the profiles of a part's drawing: removing holes,
 * emptying profiles, recognising circle parts, and joining leads to the profiles they belong to.
 * Small drawings are built from rectangles, circles and lines, passed to one helper, and then
 * checked for the count, order, kind and end points of what is left. A table test also fixes the
 * angle that goes with a sheet's nesting direction and reference corner.
 */
#include "engine/profiles/prep/dwgPartUtilities.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"

using namespace zorafit;

namespace {

using cellMapTest::rectangleProfile;

// The kind is a parameter because the circle tests need one shape as boundary, hole and lead. Its
// box runs from the centre less r to the centre plus r, so (5, 5, 5) fills the same box as a 10 x
// 10 square at the origin.
nestPartProfile circleProfile(double cx, double cy, double r, std::int16_t kind)
{
    nestPartProfile profile;
    profile.kind = kind;
    profile.entities = std::make_unique<profileEntityList>(10, 10);
    profile.entities->append(engineTest::circle(cx, cy, r));
    return profile;
}

TEST(ProfileListRemoveHoles, HolesGoTheOthersMoveUpInOrder)
{
    nestDrawing drawing(2, 20); // pages of two, so that moved profiles cross a page
    drawing.append(rectangleProfile(0, 0, 10, 10, profileBoundary));
    drawing.append(rectangleProfile(1, 1, 1, 1, profileHole));
    drawing.append(rectangleProfile(3, 3, 1, 1, profileHole));
    drawing.append(rectangleProfile(20, 0, 2, 2, profilePunch));
    drawing.append(rectangleProfile(5, 5, 1, 1, profileHole));
    drawing.append(rectangleProfile(-1, 0, 1, 1, profileLeads));
    // Profiles 0, 3 and 5 are kept and become 0, 1 and 2. Both neighbouring holes must go, so an
    // index that steps on after each removal would miss the second.
    profileListRemoveHoles(drawing);
    ASSERT_EQ(drawing.count, 3);
    EXPECT_EQ(drawing.at(0)->kind, profileBoundary);
    EXPECT_EQ(drawing.at(1)->kind, profilePunch);
    // The x of 20 shows that the entities moved along with the kind.
    EXPECT_EQ(drawing.at(1)->entities->at(0)->lineStart().x, 20.0);
    EXPECT_EQ(drawing.at(2)->kind, profileLeads);
    // Nothing of a removed profile is left behind the count.
    EXPECT_EQ(drawing.at(3)->entities, nullptr);
}

TEST(ProfileListDeleteItems, EntitiesGoProfilesStay)
{
    nestDrawing drawing(10, 10);
    drawing.append(rectangleProfile(0, 0, 10, 10, profileBoundary));
    drawing.append(rectangleProfile(1, 1, 1, 1, profileHole));
    profileListDeleteItems(drawing);
    ASSERT_EQ(drawing.count, 2);
    // The profile keeps its place and kind but its entity list is now null, so code that runs
    // afterwards must test the pointer before using it.
    EXPECT_EQ(drawing.at(0)->entities, nullptr);
    EXPECT_EQ(drawing.at(1)->kind, profileHole);
}

TEST(DwgIsCirclePart, CirclesRingsAndTheirLookAlikes)
{
    struct testCase {
        const char* what;
        std::vector<int> profiles; // 0 circle boundary, 1 circle hole of the same box, 2 square boundary,
                                   // 3 small circle hole, 4 circle lead of the box, 5 small square boundary
        int expected;
    };
    // Profiles whose box is that of the whole drawing decide the result, so a small hole or a
    // small square changes nothing. Order matters too: a same-sized hole after the boundary circle
    // still gives 1, while a same-sized lead after it gives 0.
    const testCase cases[] = {
        {"one circle", {0}, 1},
        {"a circle with a small hole", {0, 3}, 1},
        {"a square", {2}, 0},
        {"a ring: the hole counts after the boundary circle", {0, 1}, 1},
        {"a hole circle alone is no circle part", {1}, 0},
        {"a lead of the same box ends the scan", {0, 4}, 0},
        {"a boundary of another box is not compared", {0, 5}, 1},
        {"an empty drawing", {}, 0},
    };
    for (const testCase& c : cases) {
        nestDrawing drawing(10, 10);
        for (int kind : c.profiles) {
            switch (kind) {
            case 0:
                drawing.append(circleProfile(5, 5, 5, profileBoundary));
                break;
            case 1:
                drawing.append(circleProfile(5, 5, 5, profileHole));
                break;
            case 2:
                drawing.append(rectangleProfile(0, 0, 10, 10, profileBoundary));
                break;
            case 3:
                drawing.append(circleProfile(5, 5, 1, profileHole));
                break;
            case 4:
                drawing.append(circleProfile(5, 5, 5, profileLeads));
                break;
            default:
                drawing.append(rectangleProfile(4, 4, 1, 1, profileBoundary));
                break;
            }
        }
        EXPECT_EQ(dwgIsCirclePart(drawing), c.expected) << c.what;
    }
}

TEST(SheetCornerAngle, EveryDirectionAndCorner)
{
    // [direction - 1][corner - 1]
    const int expected[2][4] = {{90, 270, 270, 90}, {0, 0, 180, 180}};
    for (int direction = 1; direction <= 2; ++direction)
        for (int corner = 1; corner <= 4; ++corner)
            EXPECT_EQ(sheetCornerAngle(direction, corner), expected[direction - 1][corner - 1])
                << direction << " " << corner;
    sheetRecord sheet;
    sheet.nestingDirection = 1;
    sheet.referenceCorner = 3;
    EXPECT_EQ(sheetCornerAngle(sheet), 270);
    // A direction other than 1 or 2 gives 0 and no error.
    EXPECT_EQ(sheetCornerAngle(3, 1), 0);
}

// Compares exactly, which suits points that are copied or come out without rounding; points
// computed from an arc's angle are checked with a tolerance instead.
bool samePoint(Dpoint2 p, Dpoint2 q) { return p.x == q.x && p.y == q.y; }

// source names the profile that the lead belongs to, matched against that profile's sourceIndex
// and not its place in the drawing.
nestPartProfile leadProfile(std::int16_t kind, int source, std::vector<profileEntity> entities)
{
    nestPartProfile lead;
    lead.kind = kind;
    lead.sourceIndex = source;
    lead.entities = std::make_unique<profileEntityList>(10, 10);
    for (const profileEntity& e : entities) lead.entities->append(e);
    return lead;
}

TEST(DwgAttachLeadEntities, LeadsJoinTheProfilesTheyBelongTo)
{
    using engineTest::line;
    nestDrawing drawing(10, 100);
    drawing.append(rectangleProfile(0, 0, 10, 10, profileBoundary)); // source 0
    nestPartProfile hole = circleProfile(5, 5, 2, profileHole);
    hole.sourceIndex = 1;
    drawing.append(std::move(hole));
    nestPartProfile open = leadProfile(profileLeads, 2, {engineTest::arc(20, 0, 1, 90, 90)});
    drawing.append(std::move(open));

    nestDrawing leads(10, 10);
    leads.append(leadProfile(profileBoundary, 0, {line(-2, 0, 0, 0)}));
    // A hole's lead-in from the centre to the circle: reversed, it ends at the centre.
    leads.append(leadProfile(profileHole, 1, {line(5, 5, 7, 5)}));
    leads.append(leadProfile(profileHole, 0, {line(1, 1, 2, 2)}));     // kind of another profile
    leads.append(leadProfile(profileBoundary, 9, {line(1, 1, 2, 2)})); // of no profile
    leads.append(leadProfile(profileHole, 2, {line(30, 0, 31, 0)}));   // any lead joins a lead profile

    // Three of the five leads find a profile, so the drawing grows from 3 to 6. Source and kind
    // must both match, except that a lead profile takes a lead of any kind; the leads with source
    // 9 or the wrong kind are left out without an error.
    ASSERT_EQ(dwgAttachLeadEntities(drawing, leads), 1);
    ASSERT_EQ(drawing.count, 6);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(drawing.at(i)->kind, profileBoundary) << i;
        EXPECT_EQ(drawing.at(i)->punch, 1) << i;
        EXPECT_EQ(drawing.at(i)->offset, -1.0) << i;
    }
    // The boundary's lead alone.
    const profileEntityList& alone = *drawing.at(3)->entities;
    // Only the lead's line is in the new profile; the square's own four lines are not copied into
    // it, unlike the circle and the arc in the next two.
    ASSERT_EQ(alone.count, 1);
    EXPECT_TRUE(samePoint(alone.at(0)->lineStart(), {-2, 0}));

    // The hole's: a line from the reversed lead's end to the circle's point at angle 0, the
    // circle, then the reversed lead.
    const profileEntityList& ring = *drawing.at(4)->entities;
    ASSERT_EQ(ring.count, 3);
    EXPECT_TRUE(samePoint(ring.at(0)->lineStart(), {5, 5}));
    EXPECT_TRUE(samePoint(ring.at(0)->lineEnd(), {7, 5}));
    EXPECT_EQ(ring.at(1)->kind, entityCircle);
    EXPECT_TRUE(samePoint(ring.at(2)->lineStart(), {7, 5}));
    EXPECT_TRUE(samePoint(ring.at(2)->lineEnd(), {5, 5}));

    // The lead profile's: from the lead's end to the arc's start point, unreversed.
    const profileEntityList& tail = *drawing.at(5)->entities;
    ASSERT_EQ(tail.count, 3);
    EXPECT_TRUE(samePoint(tail.at(0)->lineStart(), {31, 0}));
    // The arc starts at 90 degrees on a radius of 1 about (20, 0), so its start point is (20, 1),
    // reached through sine and cosine and therefore checked with a tolerance.
    EXPECT_NEAR(tail.at(0)->lineEnd().x, 20.0, 1e-12);
    EXPECT_NEAR(tail.at(0)->lineEnd().y, 1.0, 1e-12);
    EXPECT_EQ(tail.at(1)->kind, entityArc);
    EXPECT_TRUE(samePoint(tail.at(2)->lineStart(), {30, 0}));
    // The drawing's own profiles are as they were.
    EXPECT_EQ(drawing.at(1)->entities->count, 1);
    EXPECT_TRUE(samePoint(drawing.at(0)->entities->at(0)->lineStart(), {0, 0}));
}

} // namespace
