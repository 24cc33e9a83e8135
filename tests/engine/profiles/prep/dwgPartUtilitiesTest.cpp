#include "engine/profiles/prep/dwgPartUtilities.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"

using namespace zorafit;

namespace {

using cellMapTest::rectangleProfile;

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
    profileListRemoveHoles(drawing);
    ASSERT_EQ(drawing.count, 3);
    EXPECT_EQ(drawing.at(0)->kind, profileBoundary);
    EXPECT_EQ(drawing.at(1)->kind, profilePunch);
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
    EXPECT_EQ(sheetCornerAngle(3, 1), 0);
}

} // namespace
