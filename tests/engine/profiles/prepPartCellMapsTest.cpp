/*
 * Builds the cell maps of a small square part and checks the cluster data and the work files that
 * result. The fixture puts a memory store in place of the work folder, so the tests look up paths
 * such as /w/Q3.cmp there. Simple implementations of the geometry, pair-step and member services
 * give fixed answers and record how they were called. Each test fills in the cluster or the part's
 * angles, runs one of the three preparation calls, and then compares placements, recorded values
 * and stored maps.
 */
#include "engine/profiles/prepPartCellMaps.h"

#include <gtest/gtest.h>

#include "engine/profiles/cmapRasterise.h"
#include "engine/profiles/cmapWorkFile.h"
#include "tests/engine/profiles/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

void addSquare(nestDrawing& drawing, double x, double y, double size) { drawing.append(cellMapTest::rectangleProfile(x, y, size, size)); }

// Grows each square profile by the distance.
class growSquares final : public cmapPrepGeometry {
public:
    // Records the distance before growing, so a test can tell which offset was asked for,
    // including a distance of 0, which gives a square of the same size.
    bool offsetPartDrawing(const nestDrawing& drawing, double distance, int, nestDrawing& grown) override
    {
        distances.push_back(distance);
        for (int p = 0; p < drawing.count; ++p) {
            double box[4];
            cmapProfileBox(*drawing.at(p), box);
            // The box width serves for both sides, so the result is right only for squares. The
            // square of side 4 at (2, 3) grown by 0.5 becomes side 5 at (1.5, 2.5), the same as
            // the fixture's offsetDrawing.
            addSquare(grown, box[0] - distance, box[1] - distance, box[2] - box[0] + 2 * distance);
        }
        return true;
    }
    Dpoint2 profileCentroid(const nestPartProfile&) override { return {}; }
    std::vector<double> distances;
};

class recordingSteps final : public prepPairSteps {
public:
    // Returns a fixed overlap of 0.3, which the pair test subtracts from one coordinate of the
    // second copy. The mode stays 0 until a call passes another value.
    double commonCutOverlap(partToBeNested&, const nestDrawing&, const nestDrawing&, int m) override
    {
        mode = m;
        return 0.3;
    }
    int mode = 0;
};

class memberServices final : public cmapAnalysisServices {
public:
    // Knows a single member, "M", a square of side 4 with a corner at the origin. The false for
    // other names drives the failure case at the end of the pair-cluster test.
    bool fetchDrawing(const std::string& name, nestDrawing& drawing) override
    {
        if (name != "M") return false;
        addSquare(drawing, 0, 0, 4);
        return true;
    }
    void mirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror) override
    {
        ++mirrors;
        // The source is const and append takes profiles by move, so the profiles are moved out of
        // a temporary copy. They are not reflected; the tests look only at the number of calls.
        std::unique_ptr<nestDrawing> copy = cmapCopyDrawing(drawing);
        for (int p = 0; p < copy->count; ++p) mirror.append(std::move(*copy->at(p)));
    }
    double netArea(const nestDrawing&) override { return 16.0; }
    bool isSingleCircle(const nestDrawing&) override { return false; }
    int mirrors = 0;
};

class PrepPartCellMaps : public engineTest::fixture {
protected:
    PrepPartCellMaps()
    {
        engine.callbacks.error = engineTest::recordError;
        // The store is registered by address and belongs to this fixture, so the destructor has to
        // unregister it before the member goes away.
        cmapSetWorkStore(&memory);
        params.prep.workFolder = "/w";
        params.prep.resolution = 1.0;
        params.prep.partOffset = 0.5;
        nestSetText(part.type.name, "Link");
        nestSetText(part.type.shortId, "Q3");
        part.cluster = std::make_unique<partClusterInfo>();
        addSquare(drawing, 2, 3, 4);
        addSquare(offsetDrawing, 1.5, 2.5, 5);
    }
    ~PrepPartCellMaps() override { cmapSetWorkStore(nullptr); }

    std::int32_t mapCount(const std::string& path) { return cellMapTest::mapCount(memory, path); }

    cmapMemoryStore memory;
    growSquares geometry;
    recordingSteps steps;
    cmapAnalysisParams params;
    partToBeNested part;
    nestDrawing drawing{10, 100}, offsetDrawing{10, 100};
};

TEST_F(PrepPartCellMaps, SingleElementIsTheMemberMovedByItsPlacement)
{
    clusterElement& element = *part.cluster->members.at(0);
    // One placement means one copy. Its expected position is margin plus translation, 0.5 - 2 =
    // -1.5 and 0.5 - 3 = -2.5, and the margin reads 0 afterwards. The block width of 5 is that of
    // the offset square, not of the drawing.
    element.positions.assign(1, clusterElementPosn{});
    element.positions[0].marginX = 0.5;
    element.positions[0].marginY = 0.5;
    element.positions[0].translateX = -2.0;
    element.positions[0].translateY = -3.0;
    ASSERT_EQ(prepBuildPartCellMaps(part, params, drawing, offsetDrawing, 0, 0, 0, 0, 1, geometry, steps), 1);
    const clusterElementPosn& placed = part.cluster->members.find(0)->positions[0];
    EXPECT_DOUBLE_EQ(placed.x, -1.5);
    EXPECT_DOUBLE_EQ(placed.y, -2.5);
    EXPECT_EQ(placed.marginX, 0.0);
    EXPECT_DOUBLE_EQ(part.cluster->blockWidth, 5.0);
    EXPECT_EQ(part.cluster->columnStep, 0.0);
    EXPECT_EQ(part.cluster->rowStepCells, 0);
    EXPECT_EQ(part.prepared, 1);
    EXPECT_EQ(mapCount("/w/Q3.cmp"), 4);
    EXPECT_FALSE(memory.exists("/w/Q3.cmc")); // common edge off
    EXPECT_EQ(steps.mode, 0);                 // a single copy has no common cut
}

TEST_F(PrepPartCellMaps, PairsMoveOntoTheirCommonCutAndGetTheirSteps)
{
    for (int kind : {2, 0}) {
        clusterElement& element = *part.cluster->members.at(0);
        // Each pass starts from new placements because the build writes its results into them, as
        // the first test shows for x and marginX.
        element.positions.assign(2, clusterElementPosn{});
        element.positions[1].angle = 180.0;
        element.positions[1].translateX = 8.0;
        part.commonPunchKind = kind;
        params.prep.exactDistance = 1;
        params.prep.commonEdge = 1;
        params.prep.cutterDiameter = 0.2;
        ASSERT_EQ(prepBuildPartCellMaps(part, params, drawing, offsetDrawing, 1, 2, 6, 7, 1, geometry, steps), 1);
        const clusterElementPosn& second = part.cluster->members.find(0)->positions[1];
        EXPECT_EQ(steps.mode, kind == 2 ? 1 : 2);
        // Without an overlap the second copy would stand at (8 + 2, 1). Punch kind 2 asks for mode
        // 1 and takes the overlap off x, giving (9.7, 1); kind 0 asks for mode 2 and takes it off
        // y, giving (10, 0.7).
        EXPECT_DOUBLE_EQ(second.x, kind == 2 ? 8.0 + 2.0 - 0.3 : 10.0);
        EXPECT_DOUBLE_EQ(second.y, kind == 2 ? 1.0 : 1.0 - 0.3);
        EXPECT_DOUBLE_EQ(part.cluster->columnStep, 6.0);
        EXPECT_EQ(part.cluster->rowStepCells, 7);
        EXPECT_EQ(mapCount("/w/Q3.cmc"), 4);
    }
}

TEST_F(PrepPartCellMaps, OffsetProfilesPrepareOneElementAtTheListAngle)
{
    part.angles = {90.0};
    ASSERT_EQ(partPrepareOffsetProfiles(part, drawing, 90.0, 0.5, 1, params, geometry, steps), 1);
    EXPECT_EQ(part.cluster->kind, clusterKindUser);
    const clusterElement& element = *part.cluster->members.find(0);
    ASSERT_EQ(element.positionCount(), 1);
    EXPECT_EQ(element.positions[0].angle, 90.0);
    EXPECT_EQ(geometry.distances.front(), 0.5);
    EXPECT_EQ(mapCount("/w/Q3.cmp"), 4);
    // Part-distance type 1: the drawing already holds its offset.
    params.prep.partDistanceType = 1;
    // The check below reads the first recorded distance, which would still be the 0.5 of the
    // earlier call without this.
    geometry.distances.clear();
    ASSERT_EQ(partPrepareOffsetProfiles(part, drawing, 90.0, 0.5, 1, params, geometry, steps), 1);
    EXPECT_EQ(geometry.distances.front(), 0.0);
}

TEST_F(PrepPartCellMaps, PairClusterMergesTheMemberAtItsPlacements)
{
    memberServices services;
    part.cluster->kind = 10;
    clusterElement& element = *part.cluster->members.at(0);
    nestSetText(element.name, "M");
    // Only the placements at x = 0 and x = 6 count. The member covers 0..4 and 6..10, so the
    // merged extent is 10, and 0.5 on both sides makes 11 columns at resolution 1. Using the third
    // placement would stretch the extent to 54.
    element.positions.assign(3, clusterElementPosn{});
    element.positions[1].x = 6.0;
    element.positions[2].x = 50.0; // kind 10 uses two placements at most
    ASSERT_EQ(prepPreparePairCluster(part, params, services, geometry), 1);
    auto source = memory.open("/w/Q3.cmp");
    ASSERT_TRUE(source);
    std::int32_t count = 0;
    // The header comes before the records in the same source, so it is read first.
    ASSERT_TRUE(cmapReadWorkHeader(*source, nullptr, nullptr, nullptr, &count));
    EXPECT_EQ(count, 4);
    angularCmap record;
    cellMapPtr map = cmapReadFromFile(*source, record, cmapKindCompact);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->columns, 11); // 0..10 grown by 0.5
    EXPECT_EQ(services.mirrors, 0);
    EXPECT_FALSE(memory.exists("/w/Q3.cmc"));

    // Part-distance type 1: grown once by the part offset, then mapped with common punch.
    params.prep.partDistanceType = 1;
    part.type.mirrorOption = 1;
    geometry.distances.clear();
    ASSERT_EQ(prepPreparePairCluster(part, params, services, geometry), 1);
    EXPECT_EQ(services.mirrors, 1);
    // The order matters: the first entry is the growth by the part offset, the second the mapping
    // step, which must add nothing more.
    ASSERT_GE(geometry.distances.size(), 2u);
    EXPECT_EQ(geometry.distances[0], 0.5);
    EXPECT_EQ(geometry.distances[1], 0.0);
    EXPECT_EQ(part.commonPunch, 1);
    EXPECT_TRUE(memory.exists("/w/Q3.ext"));

    // A member whose drawing cannot be fetched makes the whole preparation return 0 and leaves 609
    // as the last report.
    nestSetText(element.name, "unknown");
    EXPECT_EQ(prepPreparePairCluster(part, params, services, geometry), 0);
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back().number, 609);
}

} // namespace
