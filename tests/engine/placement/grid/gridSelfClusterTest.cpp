#include "engine/profiles/prep/gridSelfCluster.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"

using namespace zorafit;

namespace {

nestPartProfile circleProfile(double r, std::int16_t kind = profileBoundary)
{
    nestPartProfile profile;
    profile.kind = kind;
    profile.entities = std::make_unique<profileEntityList>(10, 10);
    profile.entities->append(engineTest::circle(5, 5, r));
    return profile;
}

// A drawing and its offset: the circle part is told by the largest profile of each, and gives the
// offset circle and how far it lies outside the drawn one.
TEST(DwgIsCirclePair, TheLargestProfileOfEachIsOneCircle)
{
    struct pairCase {
        const char* what;
        std::vector<int> drawn, grown; // 0 circle of 5, 1 circle of 5.5, 2 small hole, 3 square, 4 lead
        bool circle;
    };
    const pairCase cases[] = {
        {"a disc", {0}, {1}, true},
        {"a disc with a small hole", {0, 2}, {1, 2}, true},
        {"a square", {3}, {3}, false},
        {"a disc grown into no circle", {0}, {3}, false},
        {"a disc with a lead-in", {0, 4}, {1}, false},
        {"an empty offset", {0}, {}, false},
    };
    for (const pairCase& c : cases) {
        auto make = [](const std::vector<int>& kinds) {
            nestDrawing drawing(10, 10);
            for (int k : kinds) {
                if (k == 0) drawing.append(circleProfile(5.0));
                else if (k == 1) drawing.append(circleProfile(5.5));
                else if (k == 2) drawing.append(circleProfile(1.0, profileHole));
                else if (k == 3) drawing.append(cellMapTest::rectangleProfile(0, 0, 10, 10, profileBoundary));
                else drawing.append(circleProfile(6.0, profileLeads));
            }
            return drawing;
        };
        const nestDrawing drawn = make(c.drawn), grown = make(c.grown);
        gridCircle circle;
        EXPECT_EQ(dwgIsCirclePair(drawn, grown, circle), c.circle) << c.what;
        if (!c.circle) continue;
        EXPECT_DOUBLE_EQ(circle.radius, 5.5) << c.what;
        EXPECT_DOUBLE_EQ(circle.offset, 0.5) << c.what;
        EXPECT_DOUBLE_EQ(circle.centre.x, 5.0) << c.what;
    }
}

} // namespace
