// The analysis of a part of the order through the engine's own drawing fetch and offsetter.

#include "engine/profiles/prep/cmapEngineServices.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/profiles/drawing/dwgInput.h"
#include "engine/profiles/drawing/dwgInputState.h"
#include "engine/base/runHookTable.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/prep/prepPartCellMaps.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

// Uses the engine's own services in place of fakes, so the expected map sizes follow from real
// geometry. Only the part lookup and the work store are supplied by the test.
class CmapEngineServices : public engineTest::fixture {
protected:
    CmapEngineServices()
    {
        engine.callbacks.error = engineTest::recordError;
        cmapSetWorkStore(&memory);
        // A plate the order declares rectangular: the fetch draws it without the application.
        dwgInput().findPart = [](const std::string& name, dwgPartFacts& facts) {
            // Other names are not found, which a test can use either to make the fetch fail or to
            // send it to the geometry callback.
            if (name != "plate") return false;
            facts.rectangle = 1;
            facts.width = 10.0;
            facts.height = 4.0;
            return true;
        };
        nestSetText(record.type.name, "plate");
        nestSetText(record.type.shortId, "Q7");
        record.stepAngle = 90.0;
        // Cells of size 1 make the map dimensions equal to the grown outline's measures.
        params.prep.resolution = 1.0;
        params.prep.partOffset = 0.5;
        params.prep.workFolder = "/w";
    }
    ~CmapEngineServices() override
    {
        // The lookup and the store are set on shared engine state, so both are cleared for the
        // tests that follow.
        dwgInput().findPart = nullptr;
        cmapSetWorkStore(nullptr);
    }

    std::vector<angularCmap> readAll(const std::string& path) { return cellMapTest::readAllMaps(memory, path); }

    cmapMemoryStore memory;
    partToBeNested record;
    cmapAnalysisParams params;
    cmapEngineAnalysisServices services;
    cmapEngineGeometry geometry;
};

TEST_F(CmapEngineServices, PartRecordIsFetchedGrownAndMappedInEveryQuarterTurn)
{
    cmapAnalysisPart part = cmapAnalysisPartOf(record);
    EXPECT_EQ(part.prep.name, "plate");
    EXPECT_EQ(part.prep.shortId, "Q7");
    // No progress callback is set in this fixture, and a completed analysis returns 1.
    EXPECT_EQ(cmapAnalysePart(part, params, services, geometry), 1);
    std::vector<angularCmap> maps = readAll("/w/Q7.cmp");
    ASSERT_EQ(maps.size(), 4u);
    // The area is that of the plate as drawn, 10 x 4, without the growth used for the maps.
    EXPECT_NEAR(part.netArea, 40.0, 1e-9);
    // 10 x 4 grown by 0.5 on every side: 11 x 5 cells, every one covered, turned at 90 and 270.
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const cellMap& map = *maps[i].cmap;
        // Maps come in the order 0, 90, 180, 270 degrees, so the odd indexes have columns and rows
        // exchanged.
        bool turned = i % 2 == 1;
        ASSERT_EQ(map.columns, turned ? 5 : 11) << i;
        ASSERT_EQ(map.rows, turned ? 11 : 5) << i;
        for (int r = 0; r < map.rows; ++r)
            EXPECT_EQ(cellMapTest::runsOf(map.row(r)), (cellMapTest::runList{{1, map.columns}})) << i;
        EXPECT_NEAR(maps[i].originX, 0.5, 1e-9);
        // The box length also belongs to the ungrown plate: 10, or 4 when turned. The origin of
        // 0.5 checked above is the margin that the growth adds in front of it.
        EXPECT_NEAR(maps[i].boxLength, turned ? 4.0 : 10.0, 1e-9);
    }
    // Results reach the order's record only through this call. The flag starts as 1 in a new
    // record, so 0 shows that it was written back.
    cmapStoreAnalysis(part, record);
    EXPECT_EQ(record.quarterTurnFlag, 0);
}

TEST_F(CmapEngineServices, MirrorAndMissingDrawings)
{
    record.type.mirrorOption = 4;
    cmapAnalysisPart part = cmapAnalysisPartOf(record);
    EXPECT_EQ(cmapAnalysePart(part, params, services, geometry), 1);
    EXPECT_EQ(readAll("/w/Q7M.cmp").size(), 4u);
    nestSetText(record.type.name, "unknown");
    // The analysis part is made again so that it carries the changed name.
    cmapAnalysisPart missing = cmapAnalysisPartOf(record);
    EXPECT_EQ(cmapAnalysePart(missing, params, services, geometry), 0);
}

// A 10 x 4 plate drawn turned by 30 degrees about the origin.
int turnedPlate(const char*, nestErrorCB)
{
    const double c = std::cos(M_PI / 6.0), s = std::sin(M_PI / 6.0);
    // The first corner is repeated at the end, so that the loop over neighbouring corners draws
    // four sides and closes the outline.
    const double corners[5][2] = {{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}};
    dwgProfsStart(0);
    dwgClosedProfStart(profileBoundary);
    for (int i = 0; i < 4; ++i) {
        const double* a = corners[i];
        const double* b = corners[i + 1];
        // Each corner (x, y) goes to (x c - y s, x s + y c); the corner (10, 0), for example,
        // lands at about (8.66, 5).
        dwgAddLine(a[0] * c - a[1] * s, a[0] * s + a[1] * c, b[0] * c - b[1] * s, b[0] * s + b[1] * c);
    }
    dwgClosedProfEnd();
    dwgProfsEnd();
    return 1;
}

// Expects four quarter-turn maps with every row filled by a single run from cell 1. A failed
// ASSERT leaves this helper but not the calling test.
void expectFullMaps(const std::vector<angularCmap>& maps, int columns, int rows)
{
    ASSERT_EQ(maps.size(), 4u);
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const cellMap& map = *maps[i].cmap;
        bool turned = i % 2 == 1;
        ASSERT_EQ(map.columns, turned ? rows : columns) << i;
        ASSERT_EQ(map.rows, turned ? columns : rows) << i;
        for (int r = 0; r < map.rows; ++r)
            EXPECT_EQ(cellMapTest::runsOf(map.row(r)), (cellMapTest::runList{{1, map.columns}})) << i;
    }
}

TEST_F(CmapEngineServices, PreRotationTurnsTheDrawingBeforeItIsMapped)
{
    // The name "turned" is unknown to the part lookup, so the drawing has to come from this
    // callback.
    engine.callbacks.newPartGeometry = turnedPlate;
    runHookTable table;
    // The table is filled with defaults first and then a single slot is replaced; in the other
    // order the defaults would overwrite the chosen routine.
    runHooksDefaults(&table);
    table.slots[runHookPreRotation] = runHookRoutine::preRotationLongestEdge;
    runHooksInstall(table);
    nestSetText(record.type.name, "turned");
    // The services are given the record because the angle found by the pre-rotation is stored in
    // it and read back below.
    cmapEngineAnalysisServices withRecord(&record);
    cmapAnalysisPart part = cmapAnalysisPartOf(record);
    EXPECT_EQ(cmapAnalysePart(part, params, withRecord, geometry), 1);
    // The longest edge may be laid along the axis in either direction, so angles half a turn apart
    // are equally good: -150 + 360 = 210, and 210 modulo 180 is 30.
    EXPECT_NEAR(std::fmod(record.preRotationAngle + 360.0, 180.0), 30.0, 1e-6);
    // Turned back onto its edge, the plate fills its 11 x 5 cells as if drawn square to the axes.
    expectFullMaps(readAll("/w/Q7.cmp"), 11, 5);
}

TEST_F(CmapEngineServices, UserClusterIsMappedFromItsMembers)
{
    nestSetText(record.type.name, "pair of plates");
    record.clusterFlag = 1;
    record.cluster = std::make_unique<partClusterInfo>();
    record.cluster->kind = clusterKindUser;
    clusterElement& element = *record.cluster->members.at(0);
    nestSetText(element.name, "plate");
    // The first of the two positions keeps its defaults and leaves that plate at the origin.
    element.positions.resize(2);
    element.positions[1].x = 12.0;
    record.cluster->memberCount = 1;
    cmapEngineAnalysisServices withRecord(&record);
    cmapAnalysisPart part = cmapAnalysisPartOf(record);
    EXPECT_EQ(part.userCluster, 1);
    EXPECT_EQ(cmapAnalysePart(part, params, withRecord, geometry), 1);
    // Two 10 x 4 plates 2 apart, grown by 0.5: 23 x 5 cells, the gap of 1 between the grown
    // copies covered because each cell it touches is.
    std::vector<angularCmap> maps = readAll("/w/Q7.cmp");
    ASSERT_EQ(maps.size(), 4u);
    // The pair spans 0 to 22, and 0.5 of growth at each end makes 23; the height is 4 + 1 = 5.
    EXPECT_EQ(maps[0].cmap->columns, 23);
    EXPECT_EQ(maps[0].cmap->rows, 5);
}

TEST_F(CmapEngineServices, GridOfAPlateIsMappedFromTheFetchedMember)
{
    nestPartList parts(4);
    // Copied while the record still describes the plate; the record itself is turned into the grid
    // below.
    partToBeNested plate = record;
    // Nine plates are enough for one whole grid of 3 x 2 = 6, in line with the minimum quantity of
    // 1 expected below.
    plate.minQuantity = 9;
    plate.maxQuantity = 9;
    ASSERT_TRUE(parts.append(plate));
    nestSetText(record.type.name, "plate grid");
    record.cluster = std::make_unique<partClusterInfo>();
    record.cluster->kind = clusterKindMatrix;
    record.cluster->memberCount = 1;
    record.cluster->gridColumns = 3;
    record.cluster->gridRows = 2;
    nestSetText(record.cluster->members.at(0)->name, "plate");
    prepPairSteps noCommonCut;
    ASSERT_EQ(prepPrepareGridCluster(record, parts, params, services, geometry, noCommonCut), 1);
    // The 10 x 4 plate grown by 0.5 steps 11 along and 5 up; the grid of six is mapped whole.
    const clusterElement& grid = *record.cluster->members.find(0);
    // Position 2 carries the grid's step in x and y and is not the place of a third copy. Each
    // step is the plate's size plus 0.5 on both sides: 10 + 1 and 4 + 1.
    EXPECT_DOUBLE_EQ(grid.positions[2].x, 11.0);
    EXPECT_DOUBLE_EQ(grid.positions[2].y, 5.0);
    EXPECT_EQ(record.minQuantity, 1);
    std::vector<angularCmap> maps = readAll("/w/Q7.cmp");
    ASSERT_FALSE(maps.empty());
    // The third column starts two steps along, at 22, and is itself 11 wide, giving 33; the two
    // rows of 5 give 10.
    EXPECT_EQ(maps[0].cmap->columns, 2 * 11 + 11);
    EXPECT_EQ(maps[0].cmap->rows, 5 + 5);
}

} // namespace
