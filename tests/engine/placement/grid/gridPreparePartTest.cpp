// The run-time preparation of a grid part on drawn outlines: which layout it takes (a single
// element at one orientation, the pair choice, the circle grid), what a missing drawing gives,
// and the circle grid's quantities counted in clusters.

#include "engine/placement/grid/gridPreparePart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/pair/pairClusterSteps.h"
#include "engine/profiles/prep/cmapEngineServices.h"
#include "tests/engine/support/workStoreFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;

namespace {

// An "ell" of 6 x 4 with a 4 x 2 corner cut away and a "disc" of radius 3; every fetch counted
// (the pair trials fetch their member again).
class drawnParts final : public cmapAnalysisServices {
public:
    bool fetchDrawing(const std::string& name, nestDrawing& drawing) override
    {
        ++fetches;
        auto list = std::make_unique<profileEntityList>(10, 100);
        if (name == "disc") {
            list->append(engineTest::circle(3, 3, 3));
        } else if (name == "ell") {
            const std::vector<std::pair<double, double>> points{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 4}, {0, 4}};
            for (std::size_t i = 0; i < points.size(); ++i) {
                const auto& [x0, y0] = points[i];
                const auto& [x1, y1] = points[(i + 1) % points.size()];
                list->append(engineTest::line(x0, y0, x1, y1));
            }
        } else {
            return false;
        }
        drawing.append(engineTest::profile(profileBoundary, std::move(list)));
        return true;
    }
    void mirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror) override { cmapMirrorDrawing(drawing, mirror); }
    double netArea(const nestDrawing& drawing) override
    {
        return drawing.count > 0 ? std::fabs(geomProfileArea(*drawing.at(0)->entities, 0)) : 0.0;
    }
    bool isSingleCircle(const nestDrawing&) override { return false; }
    int fetches = 0;
};

class RunPrepareGridPart : public engineTest::workStoreFixture {
protected:
    RunPrepareGridPart() : workStoreFixture(0.5, 0.25) {}

    partToBeNested gridPart(const std::string& name, int minimum, int maximum)
    {
        partToBeNested part;
        nestSetText(part.type.name, name);
        nestSetText(part.type.shortId, name);
        part.fitType = 3;
        part.stepAngle = 90.0;
        part.minQuantity = minimum;
        part.maxQuantity = maximum;
        return part;
    }
    int prepare(partToBeNested& part, int circleGridType = 1)
    {
        pairClusterSteps steps(params.prep, &geometry);
        gridPrepRun run{params, services, geometry, steps, {}, 1, circleGridType, 0, {}};
        return runPrepareGridPart(part, part.stepAngle, run, false);
    }

    drawnParts services;
    cmapEngineGeometry geometry;
};

// One list angle, or a step of a whole turn, leaves nothing to pair: the part is a single element
// of kind 4, its drawing fetched once. Two or more list angles go through the pair choice, whose
// trials fetch the member again, and the L pairs.
TEST_F(RunPrepareGridPart, OneOrientationIsASingleElementTwoGoThroughThePairChoice)
{
    struct angleCase {
        std::vector<double> angles;
        double step;
        bool pairTrials;
    };
    const angleCase cases[] = {
        {{0.0}, 90.0, false},
        {{}, 360.0, false},
        {{0.0, 90.0}, 90.0, true},
        {{0.0, 90.0, 180.0}, 90.0, true},
    };
    for (const angleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angles.size() << " angles, step " << c.step);
        services.fetches = 0;
        partToBeNested part = gridPart("ell", 6, 6);
        part.angles = c.angles;
        part.stepAngle = c.step;
        ASSERT_EQ(prepare(part), 1);
        EXPECT_EQ(part.prepared, 1);
        ASSERT_TRUE(part.cluster);
        EXPECT_EQ(services.fetches > 1, c.pairTrials);
        EXPECT_EQ(part.cluster->kind == 4, !c.pairTrials) << part.cluster->kind;
    }
}

// A drawing that cannot be had gives 0; the fetch has said why.
TEST_F(RunPrepareGridPart, AMissingDrawingGivesNothing)
{
    partToBeNested part = gridPart("nowhere", 6, 6);
    EXPECT_EQ(prepare(part), 0);
}

// The circle grid counts clusters: a staggered cluster holds two discs, so a minimum of 7 is 4
// clusters where the maximum has room for the eighth disc, else 3 with one disc reported short;
// the square grid's cluster holds one disc.
TEST_F(RunPrepareGridPart, TheCircleGridCountsItsQuantitiesInClusters)
{
    struct quantityCase {
        int gridType, minimum, maximum;
        int clusters, most;
        bool short_;
    };
    const quantityCase cases[] = {
        {1, 7, 8, 4, 4, false},
        {1, 7, 7, 3, 3, true},
        {1, 6, 11, 3, 5, false},
        {0, 7, 9, 7, 9, false},
    };
    for (const quantityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gridType << " " << c.minimum << " " << c.maximum);
        errors().clear();
        services.fetches = 0;
        partToBeNested part = gridPart("disc", c.minimum, c.maximum);
        ASSERT_EQ(prepare(part, c.gridType), 1);
        EXPECT_EQ(services.fetches, 1); // no pair trials
        EXPECT_EQ(part.minQuantity, c.clusters);
        EXPECT_EQ(part.maxQuantity, c.most);
        bool warned = false;
        for (const auto& e : errors()) warned = warned || e.number == 653;
        EXPECT_EQ(warned, c.short_);
    }
}

} // namespace
