#include "engine/modules/exactplace/exactPlaceModule.h"

#include <gtest/gtest.h>

#include "engine/base/nestMessageIds.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/profiles/cellmap/profileWorkFile.h"
#include "engine/placement/place/placeSearch.h"
#include "engine/placement/place/placeSheetModules.h"
#include "tests/engine/modules/exactplace/exactModuleFixture.h"
#include "tests/engine/placement/place/placeTestSupport.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;

namespace {

class ExactPlaceModule : public exactTest::moduleFixture {
protected:
    // Three copies placed, then each outline checked on the sheet and against its neighbours.
    void expectSettledRow()
    {
        placeRow();
        expectRowSettled();
    }
    void placeRow()
    {
        const auto part = addExactPart("R", 3);
        writeOutline("R", 0.0);
        EXPECT_EQ(place(part), 3);
        EXPECT_FALSE(reported(2001)); // the placement's own checks hold with settled copies
    }
    void expectRowSettled()
    {
        const std::vector<contourSet>& sets = module.placedSets();
        ASSERT_EQ(sets.size(), 4u);
        EXPECT_EQ(sets[0].kind, contourSetSheet);
        // Each outline rests on the sheet's lower edge and against the one before it (or the
        // sheet's left edge): the raster's margins are gone, exactly.
        for (std::size_t i = 1; i < sets.size(); ++i) {
            EXPECT_NEAR(sets[i].box.ymin, 0.0, 1e-9) << i;
            EXPECT_NEAR(sets[i].box.xmin, 3.0 * double(i - 1), 1e-9) << i;
            EXPECT_NEAR(sets[i].box.xmax - sets[i].box.xmin, 3.0, 1e-9) << i;
        }
        // None can slide further down or left on the exact outlines of the others.
        for (std::size_t i = 1; i < sets.size(); ++i) {
            contourSetList others;
            for (std::size_t j = 0; j < sets.size(); ++j)
                if (j != i) others.push_back(&sets[j]);
            for (int direction : {travelTowardsNegY, travelTowardsNegX}) {
                travelRange range;
                segPartTravel(sets[i], others, 5.0, range, direction, module.settings);
                const double t = direction == travelTowardsNegY ? range.negY : range.negX;
                EXPECT_NEAR(t, 0.0, 1e-6) << i << " " << direction;
            }
        }
        // The stored placements moved with their outlines, and their cells with them.
        const std::vector<partPosnOnSheet> stored = positionsOf("R");
        ASSERT_EQ(stored.size(), 3u);
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_NEAR(stored[i].x, 3.0 * double(i), 1e-9) << i;
            EXPECT_NEAR(stored[i].y, 0.0, 1e-9) << i;
            // The reference point: the position less the outline's own min corner.
            EXPECT_NEAR(stored[i].refX, stored[i].x - 0.3, 1e-9) << i;
            EXPECT_NEAR(stored[i].refY, stored[i].y - 0.2, 1e-9) << i;
            // The copy keeps its own orientation's box, not that of the larger exact-distance map.
            EXPECT_NEAR(stored[i].boxLength, 4.0 * params.cellSize, 1e-9) << i;
            EXPECT_NEAR(stored[i].boxWidth, 3.0 * params.cellSize, 1e-9) << i;
        }
    }
};

// The caller's answer to a found position: its own point for the copy.
placeWorker* manualWorker = nullptr;
Dpoint2 manualPoint;
int placeAtManualPoint(int state, const char*)
{
    if (state == placeStateFound && manualWorker) {
        placeInteraction& talk = manualWorker->interaction;
        talk.manualGiven = 1;
        talk.manualX = manualPoint.x;
        talk.manualY = manualPoint.y;
        talk.manualAngle = 0.0;
    }
    return 1;
}

} // namespace

TEST_F(ExactPlaceModule, ACopyGivenItsOwnPointGoesExactlyThereInsteadOfSliding)
{
    manualWorker = &worker;
    engine.callbacks.progress = placeAtManualPoint;
    params.interactive = 1;
    // Points off the cell grid, with free space below and to the left: a slide would take the copy
    // to the sheet's corner, a cell position would round it.
    const Dpoint2 points[] = {{10.25, 5.5}, {2.6, 7.3}};
    for (const Dpoint2& point : points) {
        manualPoint = point;
        const std::string name = "M" + std::to_string(int(point.x));
        const auto part = addExactPart(name, 1);
        writeOutline(name, 0.0);
        EXPECT_EQ(place(part), 1) << point.x;
        const std::vector<partPosnOnSheet> stored = positionsOf(name);
        ASSERT_EQ(stored.size(), 1u) << point.x;
        EXPECT_NEAR(stored[0].x, point.x, 1e-9);
        EXPECT_NEAR(stored[0].y, point.y, 1e-9);
        EXPECT_NEAR(stored[0].refX, point.x - 0.3, 1e-9);
        // Its outline stands there for the copies after it.
        const contourSet& outline = module.placedSets().back();
        EXPECT_NEAR(outline.box.xmin, point.x, 1e-9);
        EXPECT_NEAR(outline.box.ymin, point.y, 1e-9);
    }
    manualWorker = nullptr;
}

TEST_F(ExactPlaceModule, EachCopySettlesAgainstTheSheetAndItsNeighbours)
{
    expectSettledRow();
    // The free-box test over the settled sets at x 0 to 9, y 0 to 2, on the 20 x 12 sheet.
    struct row {
        int mode;
        nestBox box;
        int free;
    };
    const row cases[] = {
        {1, {9, 0, 12, 2}, 1},      {1, {8.99995, 0, 12, 2}, 1}, {1, {8.9998, 0, 12, 2}, 0},
        {1, {0, 2, 3, 5}, 1},       {1, {1, 1, 2, 5}, 0},        {1, {15, 0, 20.00005, 2}, 1},
        {1, {15, 0, 20.001, 2}, 0}, {0, {15, 0, 20.001, 2}, 1},  {0, {-5, -5, 40, -1}, 1},
    };
    for (const row& c : cases)
        EXPECT_EQ(module.placedBoxIsFree(c.mode, c.box), c.free) << c.mode << " " << c.box.xmin << " " << c.box.xmax;
}

// The cells the settled row takes, 9 by 2 at x 0 and y 0, with the gap's cells on both sides.
TEST_F(ExactPlaceModule, ThePlacedCopiesCellExtentIsTheirBoxInWholeCells)
{
    exactPlaceModule::cellExtent extent{7, 7};
    EXPECT_FALSE(module.placedPartsCellExtent(0.5, 0.3, extent));
    EXPECT_EQ(extent.rows, 7);
    placeRow();
    struct row {
        double cell, gap;
        int rows, columns;
    };
    const row cases[] = {{0.5, 0.3, 6, 20}, {0.5, 0.0, 4, 18}, {0.5, 1.0, 8, 22}, {0.4, 0.3, 7, 25}, {2.0, 0.3, 3, 7}};
    for (const row& c : cases) {
        ASSERT_TRUE(module.placedPartsCellExtent(c.cell, c.gap, extent)) << c.cell << " " << c.gap;
        EXPECT_EQ(extent.rows, c.rows) << c.cell << " " << c.gap;
        EXPECT_EQ(extent.columns, c.columns) << c.cell << " " << c.gap;
    }
}

TEST_F(ExactPlaceModule, PartDistanceTypeOneSettlesThroughModuleFour)
{
    params.exactDistance = 0;
    params.commonPunch = 1;
    params.partDistanceType = 1;
    module.module4SheetRect({0, 0, 20, 12}, {0, 0, 20, 12});
    ASSERT_EQ(module.placedSets().size(), 1u);
    EXPECT_EQ(module.placedSets()[0].tag, 1);
    expectSettledRow();
    params.partDistanceType = 0;
    module.releaseVariantLists(params); // not this module's sheet
    EXPECT_EQ(module.placedSets().size(), 4u);
    params.partDistanceType = 1;
    module.releaseVariantLists(params);
    EXPECT_TRUE(module.placedSets().empty());
}

TEST_F(ExactPlaceModule, ModuleFourKeepsItsSheetBoxesAndSecondListForOneSheet)
{
    params.partDistanceType = 1;
    nestDrawing drawn(2, 2);
    dwgAddRectangleProfile({2, 1, 18, 11}, drawn);
    const struct {
        bool rect;
        geomBox box; // the box both copies hold
    } cases[] = {{true, {0, 0, 20, 12}}, {false, {2, 1, 18, 11}}};
    for (const auto& c : cases) {
        if (c.rect) module.module4SheetRect({0, 0, 20, 12}, {1, 1, 19, 11});
        else module.module4SheetDrawn(drawn, c.box);
        for (const nestBox* b : {&module.module4Box(), &module.module4SecondBox()}) {
            EXPECT_DOUBLE_EQ(b->xmin, c.box.xmin) << c.rect;
            EXPECT_DOUBLE_EQ(b->ymin, c.box.ymin) << c.rect;
            EXPECT_DOUBLE_EQ(b->xmax, c.box.xmax) << c.rect;
            EXPECT_DOUBLE_EQ(b->ymax, c.box.ymax) << c.rect;
        }
        ASSERT_NE(module.module4List(), nullptr) << c.rect;
        EXPECT_TRUE(module.module4List()->empty());
        EXPECT_GE(module.module4List()->capacity(), 500u);
        // Only a part-distance type 1 sheet's release takes the list.
        params.partDistanceType = 0;
        module.releaseVariantLists(params);
        EXPECT_NE(module.module4List(), nullptr) << c.rect;
        params.partDistanceType = 1;
        module.releaseVariantLists(params);
        EXPECT_EQ(module.module4List(), nullptr) << c.rect;
    }
}

TEST_F(ExactPlaceModule, TheCurrentPartCornersAreThoseOfTheSetReadLast)
{
    Dpoint2 min, max;
    EXPECT_FALSE(module.currentPartCorners(min, max));
    addExactPart("C", 1);
    writeOutline("C", 0.0);
    const partToBeNested& part = parts.back();
    ASSERT_NE(module.readPartProfile(part, 0.0), nullptr);
    // A failed lookup leaves the corners of the last set found.
    EXPECT_EQ(module.readPartProfile(part, 45.0), nullptr);
    ASSERT_TRUE(module.currentPartCorners(min, max));
    EXPECT_DOUBLE_EQ(min.x, 0.3);
    EXPECT_DOUBLE_EQ(min.y, 0.2);
    EXPECT_DOUBLE_EQ(max.x, 3.3);
    EXPECT_DOUBLE_EQ(max.y, 2.2);
    module.freeModule2ContourSets();
    EXPECT_FALSE(module.currentPartCorners(min, max));
}

TEST_F(ExactPlaceModule, APartWithoutItsExactOutlineIsNotPlaced)
{
    struct row {
        const char* name;
        bool exactMap;
        bool written;
        double angle;
    };
    const row cases[] = {{"NOFILE", true, false, 0.0}, {"NOANGLE", true, true, 90.0}, {"NOEXT", false, true, 0.0}};
    for (const row& c : cases) {
        engineTest::reports().clear();
        const auto part = c.exactMap ? addExactPart(c.name, 1) : addPart(c.name, {{placeTest::block(3, 4), 0.0}}, 1);
        if (c.written) writeOutline(c.name, c.angle);
        place(part);
        EXPECT_TRUE(positionsOf(c.name).empty()) << c.name;
        EXPECT_TRUE(reported(nestMsgPartResultsRead)) << c.name;
    }
    EXPECT_EQ(module.placedSets().size(), 1u);
}

TEST(ExactMirroredFrame, WholeCellShiftAndTheMirroredSheet)
{
    struct row {
        double width, cell, shift;
    };
    const row cases[] = {{10.25, 1.0, 0.75}, {10.0000005, 1.0, -0.0000005}, {10.0, 1.0, 0.0}, {3.0, 2.0, 1.0}};
    for (const row& c : cases) EXPECT_NEAR(exactMirroredCellShift(c.width, c.cell), c.shift, 1e-12) << c.width;

    exactPlaceModule module;
    module.settings.mirroredLayout = 1;
    nestDrawing sheet(2, 2);
    dwgAddRectangleProfile({0, 0, 20, 12}, sheet);
    module.module2Sheet(sheet);
    ASSERT_EQ(module.placedSets().size(), 1u);
    // Mirrored about the sheet box's max x.
    EXPECT_DOUBLE_EQ(module.placedSets()[0].box.xmin, 20.0);
    EXPECT_DOUBLE_EQ(module.placedSets()[0].box.xmax, 40.0);
    nestDrawing other(2, 2);
    dwgAddRectangleProfile({0, 0, 50, 12}, other);
    module.module2Sheet(other); // a second call for one sheet keeps the first set
    ASSERT_EQ(module.placedSets().size(), 1u);
    EXPECT_DOUBLE_EQ(module.placedSets()[0].box.xmax, 40.0);
    module.initModule2();
    module.module2Sheet(other);
    EXPECT_DOUBLE_EQ(module.placedSets()[0].box.xmax, 100.0);
}

TEST_F(ExactPlaceModule, WithPartInPartMapsEachCopyNeedsItsPartInPartMapOfTheAngle)
{
    params.partInPart = 1;
    const struct {
        const char* name;
        bool holesMap;
    } cases[] = {{"NOHOLES", false}, {"HOLES", true}};
    for (const auto& c : cases) {
        engineTest::reports().clear();
        const auto part = addExactPart(c.name, 1);
        if (c.holesMap) {
            addPart(c.name, {{placeTest::block(2, 7), 0.0}}, 1, ".exp");
            parts.pop_back();
        }
        writeOutline(c.name, 0.0);
        place(part);
        EXPECT_EQ(positionsOf(c.name).size(), c.holesMap ? 1u : 0u) << c.name;
        EXPECT_EQ(reported(nestMsgPartResultsRead), !c.holesMap) << c.name;
    }
    // The stored copy's part-in-part map is the worker's current map.
    ASSERT_NE(worker.currentMap, nullptr);
    EXPECT_EQ(worker.currentMap, module.partInPartMap().map);
    EXPECT_EQ(worker.currentMap->columns, 7);
    EXPECT_EQ(worker.currentMap->rows, 2);
}

TEST_F(ExactPlaceModule, OutlinesAreLookedUpByAngleAndLoadedOncePerPart)
{
    addExactPart("A", 1);
    writeOutline("A", 90.0);
    const partToBeNested& part = parts.back();
    const contourSet* found = module.readPartProfile(part, 90.00005);
    ASSERT_NE(found, nullptr);
    EXPECT_DOUBLE_EQ(found->angle, 90.0);
    EXPECT_EQ(module.readPartProfile(part, 90.0002), nullptr);
    // Later copies read no file: the outlines stay until the sets are freed.
    cmapCurrentWorkStore().remove(profileWorkFilePath("A", ".off"));
    EXPECT_EQ(module.readPartProfile(part, 90.0), found);
    module.freeModule2ContourSets();
    EXPECT_EQ(module.readPartProfile(part, 90.0), nullptr);
}

TEST_F(ExactPlaceModule, TheShakeWritesMovedCopiesBackAndTrialsAreDropped)
{
    expectSettledRow();
    contourSet moved;
    const contourSet& second = module.placedSets()[2];
    contourSetTranslateCopy(second, {0, 0}, {0, 5}, moved);
    moved.tag = 9;
    ASSERT_EQ(module.updateRecord(moved, 2), 1);
    const contourSet& updated = module.placedSets()[2];
    EXPECT_DOUBLE_EQ(updated.box.ymin, 5.0);
    EXPECT_DOUBLE_EQ(updated.profiles[0]->box.ymin, 5.0);
    EXPECT_DOUBLE_EQ(updated.profiles[0]->entities[0].entity.lineStart().y, 5.0);
    EXPECT_EQ(updated.tag, 0); // everything but the geometry stays
    EXPECT_EQ(updated.kind, contourSetPart);

    engineTest::reports().clear();
    EXPECT_EQ(module.updateRecord(moved, 4), 0);
    EXPECT_TRUE(reported(nestMsgArrayLimit));

    module.dropRecords(5); // more than the list holds: nothing
    EXPECT_EQ(module.placedSets().size(), 4u);
    module.dropRecords(2);
    EXPECT_EQ(module.placedSets().size(), 2u);
}

TEST_F(ExactPlaceModule, AccurateNestingRecordsCopiesThatTheShakeSettlesAndStores)
{
    params.accurateNesting = 1;
    placeRow();
    // Recorded, not stored: the outlines stand at their raster cells, the raster's margins between.
    EXPECT_EQ(module.recordedParts(), 3);
    EXPECT_TRUE(positionsOf("R").empty());
    ASSERT_EQ(module.placedSets().size(), 4u);
    EXPECT_GT(module.placedSets()[3].box.xmin, 6.0 + 1e-3);
    ASSERT_EQ(module.shakeRecordedParts(), 1);
    EXPECT_EQ(module.recordedParts(), 0);
    expectRowSettled();
}

TEST_F(ExactPlaceModule, TrialCopiesGetNoOutlineAndTheShakeKeepsEachRecordWithItsOwn)
{
    params.accurateNesting = 1;
    const auto trial = addExactPart("T", 1);
    writeOutline("T", 0.0);
    module.setTrialGroupNesting(1);
    EXPECT_EQ(place(trial), 1);
    module.setTrialGroupNesting(0);
    EXPECT_EQ(module.placedSets().size(), 1u);
    const auto part = addExactPart("R", 1);
    writeOutline("R", 0.0);
    EXPECT_EQ(place(part), 1);
    ASSERT_EQ(module.placedSets().size(), 2u);
    EXPECT_GT(module.placedSets()[1].box.xmin, 1.0); // the raster kept it off the trial copy's cells
    ASSERT_EQ(module.shakeRecordedParts(), 1);
    // Nothing of the trial copy stands in the way, and the trial copy stays where it was found.
    EXPECT_NEAR(module.placedSets()[1].box.xmin, 0.0, 1e-9);
    ASSERT_EQ(positionsOf("T").size(), 1u);
    EXPECT_NEAR(positionsOf("T")[0].x, 0.0, 1e-9);
    ASSERT_EQ(positionsOf("R").size(), 1u);
    EXPECT_NEAR(positionsOf("R")[0].x, 0.0, 1e-9);
}

TEST_F(ExactPlaceModule, PartDistanceTypeOneStoresAtOnceUnderAccurateNesting)
{
    params.accurateNesting = 1;
    params.exactDistance = 0;
    params.commonPunch = 1;
    params.partDistanceType = 1;
    module.module4SheetRect({0, 0, 20, 12}, {0, 0, 20, 12});
    expectSettledRow();
    EXPECT_EQ(module.recordedParts(), 0);
}

// A grid part's pattern at its pitch of 3 (its outline's width) is stored where the pattern puts
// it, without a settle: the outlines stand side by side from the sheet's corner. The free travel
// of copies moved together is the least any of them may go: above the row, a copy over it falls
// 3 onto it, one beside the row 5 onto the sheet's edge, and both together 3.
TEST_F(ExactPlaceModule, GridCopiesStandWhereThePatternPutsThemAndMoveTogether)
{
    const auto part = addGridPart("G", 3, 3.0, 2.0);
    EXPECT_EQ(place(part), 3);
    const std::vector<contourSet>& sets = module.placedSets();
    ASSERT_EQ(sets.size(), 4u);
    const std::vector<partPosnOnSheet> stored = positionsOf("G");
    ASSERT_EQ(stored.size(), 3u);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_NEAR(sets[i + 1].box.xmin, 3.0 * double(i), 1e-9) << i;
        EXPECT_NEAR(sets[i + 1].box.ymin, 0.0, 1e-9) << i;
        EXPECT_NEAR(stored[i].x, 3.0 * double(i), 1e-9) << i;
        EXPECT_NEAR(stored[i].refX, stored[i].x - 0.3, 1e-9) << i;
    }
    auto origin = [](double x, double y) {
        partPosnOnSheet p;
        p.x = p.refX = x;
        p.y = p.refY = y;
        return p;
    };
    EXPECT_NEAR(module.gridFreeTravel(parts[part], {origin(0, 5)}, travelTowardsNegY), -3.0, 1e-9);
    EXPECT_NEAR(module.gridFreeTravel(parts[part], {origin(12, 5)}, travelTowardsNegY), -5.0, 1e-9);
    EXPECT_NEAR(module.gridFreeTravel(parts[part], {origin(0, 5), origin(12, 5)}, travelTowardsNegY), -3.0, 1e-9);
}
