#include "engine/placement/grid/gridSelfCluster.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/profiles/cellmap/cmapWorkStore.h"
#include "engine/profiles/pair/pairClusterSteps.h"
#include "engine/profiles/prep/cmapEngineServices.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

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

// A disc of offset radius 10 at cell 1, laid out staggered and square. The staggered cluster's
// second circle lies m1 = ceil(r / s) = 10 cells along and m2 = ceil(r * sqrt 3 / s) = 18 up;
// the square grid steps 2r = 20 cells both ways. The staggered cluster keeps the steps measured
// on its map, as every pair block's are: 21 and 37 cells where ceil(2r / s) = 20 and
// ceil((3 cos 30 + 1) r / s) = 36 would be its pitch, at which neighbouring maps would share a
// cell and every other copy would be refused.
class GridCirclePattern : public engineTest::fixture {
protected:
    GridCirclePattern()
    {
        cmapSetWorkStore(&memory);
        params.prep.workFolder = "/w";
        params.prep.resolution = 1.0;
        params.prep.partOffset = 0.5;
        drawing.append(circleProfile(9.5));
        offset.append(circleProfile(10.0));
    }
    ~GridCirclePattern() override { cmapSetWorkStore(nullptr); }

    cmapMemoryStore memory;
    cmapAnalysisParams params;
    nestDrawing drawing{10, 10}, offset{10, 10};
    cmapEngineGeometry geometry;
};

TEST_F(GridCirclePattern, CellCountsOfTheStaggeredAndSquareGrids)
{
    struct gridCase {
        int gridType;
        int copies;
        double secondX, secondY; // the second circle from the first
        double columnStep, rowStep;
    };
    const gridCase cases[] = {
        {1, 2, 10.0, 18.0, 21.0, 37.0},
        {0, 1, 0.0, 0.0, 20.0, 20.0},
    };
    for (const gridCase& c : cases) {
        SCOPED_TRACE(c.gridType);
        partToBeNested part;
        nestSetText(part.type.name, "disc");
        nestSetText(part.type.shortId, "D1");
        part.fitType = 3;
        part.minQuantity = part.maxQuantity = 8;
        gridCircle circle;
        ASSERT_TRUE(dwgIsCirclePair(drawing, offset, circle));
        pairClusterSteps steps(params.prep, &geometry);
        EXPECT_EQ(gridCirclePattern(part, params, c.gridType, drawing, offset, circle, geometry, steps), 1);
        const clusterElement& element = *part.cluster->members.at(0);
        ASSERT_EQ(element.positionCount(), c.copies);
        if (c.copies == 2) {
            EXPECT_NEAR(element.positions[1].x - element.positions[0].x, c.secondX, 1e-9);
            EXPECT_NEAR(element.positions[1].y - element.positions[0].y, c.secondY, 1e-9);
        }
        EXPECT_NEAR(part.cluster->columnStep, c.columnStep, 1e-9);
        EXPECT_NEAR(part.cluster->rowStep, c.rowStep, 1e-9);
        EXPECT_EQ(part.minQuantity, 8 / c.copies);
    }
}

} // namespace
