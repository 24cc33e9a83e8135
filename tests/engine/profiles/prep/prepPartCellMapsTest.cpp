#include "engine/profiles/prep/prepPartCellMaps.h"

#include <gtest/gtest.h>

#include "engine/profiles/prep/cluGridCluster.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/workStoreFixture.h"

using namespace zorafit;

namespace {

void addSquare(nestDrawing& drawing, double x, double y, double size)
{
    drawing.append(cellMapTest::rectangleProfile(x, y, size, size));
}

// Grows each square profile by the distance.
class growSquares final : public cmapPrepGeometry {
public:
    // The distance is logged before growing, so tests can read the order and size of the requests.
    // The new size comes from the x extent alone, which is why this works for squares only: a 4
    // wide square at 0 grown by 0.5 starts at -0.5 and is 5 wide.
    bool offsetPartDrawing(const nestDrawing& drawing, double distance, int, nestDrawing& grown) override
    {
        distances.push_back(distance);
        for (int p = 0; p < drawing.count; ++p) {
            double box[4];
            cmapProfileBox(*drawing.at(p), box);
            addSquare(grown, box[0] - distance, box[1] - distance, box[2] - box[0] + 2 * distance);
        }
        return true;
    }
    Dpoint2 profileCentroid(const nestPartProfile&) override { return {}; }
    std::vector<double> distances;
};

// Gives a fixed overlap of 0.3 and keeps the last mode asked for. Modes 1 and 2 are the ones
// expected from real requests, so a mode still at 0 shows that no common cut was asked for.
class recordingSteps final : public prepPairSteps {
public:
    double commonCutOverlap(partToBeNested&, const nestDrawing&, const nestDrawing&, int m) override
    {
        mode = m;
        return 0.3;
    }
    int mode = 0;
};

// Knows one member, "M", a square of side 4 at the origin with the matching net area of 16. Other
// names fail and are counted, which lets a test tell a failed fetch from a later failure.
class memberServices final : public cmapAnalysisServices {
public:
    bool fetchDrawing(const std::string& name, nestDrawing& drawing) override
    {
        if (name != "M") {
            ++failedFetches;
            return false;
        }
        addSquare(drawing, 0, 0, 4);
        return true;
    }
    void mirrorDrawing(const nestDrawing& drawing, nestDrawing& mirror) override
    {
        ++mirrors;
        // The input is const, so its profiles are moved out of a copy. The shape is passed on
        // unmirrored, as the tests look at the number of calls alone.
        std::unique_ptr<nestDrawing> copy = cmapCopyDrawing(drawing);
        for (int p = 0; p < copy->count; ++p) mirror.append(std::move(*copy->at(p)));
    }
    double netArea(const nestDrawing&) override { return 16.0; }
    bool isSingleCircle(const nestDrawing&) override { return false; }
    int mirrors = 0;
    int failedFetches = 0;
};

// Sets up a square of side 4 at (2, 3) and the same square already grown by 0.5, at (1.5, 2.5)
// with side 5. The work files take the short id, so they are found under Q3 and not under Link.
class PrepPartCellMaps : public engineTest::workStoreFixture {
protected:
    PrepPartCellMaps() : workStoreFixture(1.0, 0.5)
    {
        nestSetText(part.type.name, "Link");
        nestSetText(part.type.shortId, "Q3");
        part.cluster = std::make_unique<partClusterInfo>();
        addSquare(drawing, 2, 3, 4);
        addSquare(offsetDrawing, 1.5, 2.5, 5);
    }

    std::int32_t mapCount(const std::string& path) { return cellMapTest::mapCount(memory, path); }

    growSquares geometry;
    recordingSteps steps;
    partToBeNested part;
    nestDrawing drawing{10, 100}, offsetDrawing{10, 100};
};

TEST_F(PrepPartCellMaps, SingleElementIsTheMemberMovedByItsPlacement)
{
    clusterElement& element = *part.cluster->members.at(0);
    element.positions.assign(1, clusterElementPosn{});
    element.positions[0].marginX = 0.5;
    element.positions[0].marginY = 0.5;
    element.positions[0].translateX = -2.0;
    element.positions[0].translateY = -3.0;
    ASSERT_EQ(prepBuildPartCellMaps(part, params, drawing, offsetDrawing, 0, 0, 0, 0, 1, geometry, steps), 1);
    const clusterElementPosn& placed = part.cluster->members.find(0)->positions[0];
    // Placement is translation plus margin: -2 + 0.5 = -1.5 in x and -3 + 0.5 = -2.5 in y. The
    // margin is then cleared, so it cannot be added a second time.
    EXPECT_DOUBLE_EQ(placed.x, -1.5);
    EXPECT_DOUBLE_EQ(placed.y, -2.5);
    EXPECT_EQ(placed.marginX, 0.0);
    // The block is as wide as the grown square, 5, not the drawn one. With a single copy there is
    // no neighbour to step to, so both steps stay zero.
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
        // The placements are set afresh for both kinds, because the build rewrites them with the
        // final positions.
        clusterElement& element = *part.cluster->members.at(0);
        element.positions.assign(2, clusterElementPosn{});
        element.positions[1].angle = 180.0;
        element.positions[1].translateX = 8.0;
        part.commonPunchKind = kind;
        params.prep.exactDistance = 1;
        params.prep.commonEdge = 1;
        params.prep.cutterDiameter = 0.2;
        // The arguments 1 and 2 move the second copy to y = 0 + 1 and x = 8 + 2, before the
        // overlap comes off. The 6 and 7 are stored as the column step and the row step in cells.
        ASSERT_EQ(prepBuildPartCellMaps(part, params, drawing, offsetDrawing, 1, 2, 6, 7, 1, geometry, steps), 1);
        const clusterElementPosn& second = part.cluster->members.find(0)->positions[1];
        EXPECT_EQ(steps.mode, kind == 2 ? 1 : 2);
        // Punch kind 2 closes the pair up along x, giving 10 - 0.3 = 9.7 with y left at 1. Kind 0
        // closes it up along y, giving 1 - 0.3 = 0.7 with x left at 10.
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
    // With the flag after the distance at 1, the given 0.5 is used as it is. The next test passes
    // 0 there, and the distance is then worked out from the part and the run.
    ASSERT_EQ(partPrepareOffsetProfiles(part, drawing, 90.0, 0.5, 1, params, geometry, steps), 1);
    EXPECT_EQ(part.cluster->kind, clusterKindUser);
    const clusterElement& element = *part.cluster->members.find(0);
    ASSERT_EQ(element.positionCount(), 1);
    EXPECT_EQ(element.positions[0].angle, 90.0);
    EXPECT_EQ(geometry.distances.front(), 0.5);
    EXPECT_EQ(mapCount("/w/Q3.cmp"), 4);
    // Part-distance type 1: the drawing already holds its offset.
    params.prep.partDistanceType = 1;
    // Cleared so that front() is the first request of the coming call and not the 0.5 of the one
    // before.
    geometry.distances.clear();
    ASSERT_EQ(partPrepareOffsetProfiles(part, drawing, 90.0, 0.5, 1, params, geometry, steps), 1);
    EXPECT_EQ(geometry.distances.front(), 0.0);
}

// A single grid element in a common-edge run is grown by its common-cut offset from its own cutter
// (its first profile's offset less half the clearance): half of it when cut on its common edge,
// else half the clearance more; without one the run's half cutter or part offset.
TEST_F(PrepPartCellMaps, OffsetProfilesOfAGridElementTakeItsOwnCutter)
{
    struct offsetCase {
        const char* what;
        double own;
        int commonEdge;
        double distance;
    };
    // The own cutter is 0.4 - 0.2 / 2 = 0.3. Cut on its edge it gives 0.3 / 2 = 0.15, otherwise
    // 0.3 + 0.1 = 0.4. Without an own offset, the run gives 1.0 / 2 = 0.5 or its part offset of
    // 1.1.
    const offsetCase cases[] = {
        {"own cutter 0.3, cut on its edge", 0.4, 1, 0.15},
        {"own cutter 0.3", 0.4, 0, 0.4},
        {"no own cutter, cut on its edge", -1.0, 1, 0.5},
        {"no own cutter", -1.0, 0, 1.1},
    };
    part.angles = {90.0};
    params.prep.commonEdge = 1;
    params.prep.clearance = 0.2;
    params.prep.cutterDiameter = 1.0;
    params.prep.partOffset = 1.1;
    for (const offsetCase& c : cases) {
        SCOPED_TRACE(c.what);
        drawing.at(0)->offset = c.own;
        part.commonEdge = c.commonEdge;
        geometry.distances.clear();
        // The 9.0 passed here must not appear among the distances, since the flag of 0 asks for
        // the derived one.
        ASSERT_EQ(partPrepareOffsetProfiles(part, drawing, 90.0, 9.0, 0, params, geometry, steps), 1);
        ASSERT_FALSE(geometry.distances.empty());
        EXPECT_NEAR(geometry.distances.front(), c.distance, 1e-12);
    }
}

TEST_F(PrepPartCellMaps, PairClusterMergesTheMemberAtItsPlacements)
{
    memberServices services;
    part.cluster->kind = 10;
    clusterElement& element = *part.cluster->members.at(0);
    nestSetText(element.name, "M");
    element.positions.assign(3, clusterElementPosn{});
    element.positions[1].x = 6.0;
    element.positions[2].x = 50.0; // kind 10 uses two placements at most
    ASSERT_EQ(prepPreparePairCluster(part, params, services, geometry), 1);
    auto source = memory.open("/w/Q3.cmp");
    ASSERT_TRUE(source);
    std::int32_t count = 0;
    // The header is read first because the map records follow it in the same stream.
    ASSERT_TRUE(cmapReadWorkHeader(*source, nullptr, nullptr, nullptr, &count));
    EXPECT_EQ(count, 4);
    angularCmap record;
    cellMapPtr map = cmapReadFromFile(*source, record, cmapKind::compact);
    ASSERT_TRUE(map);
    // Copies at 0 and 6, each 4 wide, span 0 to 10, and growth makes that -0.5 to 10.5, or 11
    // columns. Had the placement at 50 been used, the map would be far wider.
    EXPECT_EQ(map->columns, 11); // 0..10 grown by 0.5
    EXPECT_EQ(services.mirrors, 0);
    EXPECT_FALSE(memory.exists("/w/Q3.cmc"));

    // Part-distance type 1: grown once by the part offset, then mapped with common punch.
    params.prep.partDistanceType = 1;
    part.type.mirrorOption = 1;
    geometry.distances.clear();
    ASSERT_EQ(prepPreparePairCluster(part, params, services, geometry), 1);
    EXPECT_EQ(services.mirrors, 1);
    ASSERT_GE(geometry.distances.size(), 2u);
    EXPECT_EQ(geometry.distances[0], 0.5);
    EXPECT_EQ(geometry.distances[1], 0.0);
    EXPECT_EQ(part.commonPunch, 1);
    EXPECT_TRUE(memory.exists("/w/Q3.ext"));
    // In a common-edge run the files grow by the common-cut offset, as the single copies do:
    // 1.5 cutters and the clearance without an own cutter.
    params.prep.commonEdge = 1;
    params.prep.cutterDiameter = 0.4;
    params.prep.clearance = 0.2;
    // The call before marked the part for common punch, so the marks are taken off again to let
    // the common-edge offset decide: 1.5 * 0.4 + 0.2 = 0.8.
    part.commonPunch = 0;
    part.cluster->commonPunchRequest = 0;
    geometry.distances.clear();
    ASSERT_EQ(prepPreparePairCluster(part, params, services, geometry), 1);
    ASSERT_FALSE(geometry.distances.empty());
    EXPECT_NEAR(geometry.distances[0], 0.8, 1e-12);
    params.prep.commonEdge = 0;
    params.prep.commonPunch = 0;

    nestSetText(element.name, "unknown");
    std::size_t reported = errors().size();
    EXPECT_EQ(prepPreparePairCluster(part, params, services, geometry), 0);
    EXPECT_EQ(services.failedFetches, 1);
    EXPECT_EQ(errors().size(), reported); // the fetch reports its own failure, once
}

TEST_F(PrepPartCellMaps, GridClusterCountsItsCellsAndTakesThePairFormFromAPairOfTheMember)
{
    memberServices services;
    nestPartList parts(10);
    partToBeNested member;
    nestSetText(member.type.name, "M");
    // The grid's quantities are derived from these limits of the member, which is looked up in the
    // part list by the name in the cluster's element.
    member.minQuantity = 13;
    member.maxQuantity = 20;
    ASSERT_TRUE(parts.append(member));
    part.cluster->kind = clusterKindMatrix;
    part.cluster->memberCount = 1;
    part.cluster->gridColumns = 3;
    part.cluster->gridRows = 2;
    nestSetText(part.cluster->members.at(0)->name, "M");

    ASSERT_EQ(prepPrepareGridCluster(part, parts, params, services, geometry, steps), 1);
    const clusterElement& grid = *part.cluster->members.find(0);
    EXPECT_EQ(grid.kind, 2);
    EXPECT_EQ(grid.multiplicity, 6);
    EXPECT_EQ(grid.copies(), 6);
    // 13 copies take three grids of 6, which the maximum of 20 has room for; none is left over.
    EXPECT_EQ(part.minQuantity, 3);
    EXPECT_EQ(part.maxQuantity, 3);
    ASSERT_EQ(grid.positionCount(), 3);
    // The third placement holds the column step in x and the row step in y.
    EXPECT_DOUBLE_EQ(grid.positions[2].x, 5.0); // the 4-wide member grown by 0.5 on each side
    EXPECT_DOUBLE_EQ(grid.positions[2].y, 5.0);
    std::vector<angularCmap> maps = cellMapTest::readAllMaps(memory, "/w/Q3.cmp");
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(maps[0].cmap->columns, 2 * 5 + 5); // three columns of copies
    EXPECT_EQ(maps[0].cmap->rows, 5 + 5);
    EXPECT_EQ(steps.mode, 0); // no common cut without exact distance or common punch

    // A pair cluster of the member earlier in the list makes a grid of pairs.
    partToBeNested pair;
    nestSetText(pair.type.name, "P");
    pair.clusterFlag = 1;
    pair.cluster = std::make_unique<partClusterInfo>();
    pair.cluster->kind = 10;
    clusterElement& pe = *pair.cluster->members.at(0);
    nestSetText(pe.name, "M");
    pe.positions.assign(2, clusterElementPosn{});
    pe.positions[1].x = 5.0;
    ASSERT_TRUE(parts.append(pair));
    ASSERT_EQ(prepPrepareGridCluster(part, parts, params, services, geometry, steps), 1);
    EXPECT_EQ(part.cluster->members.find(0)->kind, 3);
    // A 3 by 2 grid of pairs holds 12 copies. Two such grids would take 24, more than the maximum
    // of 20, so the quantity is 1. The pair spans 0 to 9, which grows to the step of 10.
    EXPECT_EQ(part.cluster->members.find(0)->multiplicity, 12);
    EXPECT_EQ(part.minQuantity, 1);
    EXPECT_DOUBLE_EQ(part.cluster->members.find(0)->positions[2].x, 10.0);

    // With exact distance the steps close up by the neighbours' common cut, rows last.
    ASSERT_TRUE(parts.remove("P"));
    // With the pair removed, the grid falls back to single copies with a step of 5, and the
    // overlap of 0.3 comes off in both directions.
    params.prep.exactDistance = 1;
    ASSERT_EQ(prepPrepareGridCluster(part, parts, params, services, geometry, steps), 1);
    EXPECT_DOUBLE_EQ(part.cluster->members.find(0)->positions[2].x, 5.0 - 0.3);
    EXPECT_DOUBLE_EQ(part.cluster->members.find(0)->positions[2].y, 5.0 - 0.3);
    EXPECT_EQ(steps.mode, 2);
}

TEST_F(PrepPartCellMaps, GridClusterNeedsExactlyOneElementAndStopsPastTheProfileLimit)
{
    memberServices services;
    nestPartList parts(4);
    part.cluster->kind = clusterKindMatrix;
    // Two elements and none are refused with different error numbers, 628 and 629.
    for (int count : {2, 0}) {
        part.cluster->memberCount = count;
        EXPECT_EQ(prepPrepareGridCluster(part, parts, params, services, geometry, steps), 0);
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors().back().number, count == 2 ? 628 : 629);
    }
    part.cluster->memberCount = 1;
    part.cluster->gridColumns = part.cluster->gridRows = 2;
    nestSetText(part.cluster->members.at(0)->name, "unknown");
    EXPECT_EQ(prepPrepareGridCluster(part, parts, params, services, geometry, steps), 0);
    EXPECT_EQ(services.failedFetches, 1);
    EXPECT_FALSE(memory.exists("/w/Q3.cmp"));

    nestDrawing member(100, 15000);
    // Six columns of 2600 profiles would make 15600. Five copies give 13000 and fit, so the build
    // stops at the sixth and leaves those five in the grid; a caller must go by the result of 0
    // and not by the drawing's content.
    for (int p = 0; p < 2600; ++p) addSquare(member, p * 2.0, 0, 1);
    part.cluster->gridColumns = 6;
    part.cluster->gridRows = 1;
    nestDrawing grid(100, 15000);
    EXPECT_EQ(cluBuildGridDrawing(part, 3000.0, 0.0, member, grid), 0);
    EXPECT_EQ(errors().back().number, 632);
    EXPECT_EQ(grid.count, 5 * 2600);
    // A grid without rows has no cells and is refused as well.
    part.cluster->gridRows = 0;
    EXPECT_EQ(cluBuildGridDrawing(part, 3000.0, 0.0, member, grid), 0);
}

} // namespace
