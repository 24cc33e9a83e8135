// The exact check of a candidate placement with the exact module installed: three settled copies
// at x 0 to 9, y 0 to 2 on a 20 x 12 sheet; the candidate's set (3 x 2) put with its min corner
// on the placement must meet none of them and stay on the sheet, and, unless the caller tested
// the cell itself, the raster must take the candidate's own cell.

#include "engine/placement/place/placeCheckCandidateExact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/placement/grid/placeGridFit.h"
#include "engine/placement/grid/placeGridFitExact.h"
#include "tests/engine/modules/exactplace/exactModuleFixture.h"
#include "tests/engine/placement/commonedge/commonEdgeFixtures.h"

using namespace zorafit;

namespace {

class ExactCandidateCheck : public exactTest::moduleFixture {
protected:
    ExactCandidateCheck()
    {
        row = addExactPart("R", 3);
        writeOutline("R", 0.0);
        EXPECT_EQ(place(row), 3);
        candidateMap = cellMapHolder(cellMapTest::mapOf(placeTest::block(2, 3), 3));
        record.map = candidateMap.get();
    }

    placeCandidate at(double x, double y, int cellRow, int cellColumn, bool noRowCheck = false) const
    {
        placeCandidate c;
        c.record = &record;
        c.placement.x = x;
        c.placement.y = y;
        c.row = cellRow;
        c.column = cellColumn;
        c.noRowCheck = noRowCheck;
        return c;
    }
    int check(placeCandidate c, const angularCmap* on, std::size_t part)
    {
        return placeCheckCandidateExact(worker, params, parts[part], on, c, 12, 20);
    }

    std::size_t row = 0;
    cellMapHolder candidateMap;
    placeEntry record;
};

} // namespace

TEST_F(ExactCandidateCheck, TheBoxAtThePlacementMeetsNothingPlacedAndStaysOnTheSheet)
{
    struct boxCase {
        const char* name;
        double x, y;
        int accepted;
    };
    const boxCase cases[] = {
        {"free", 12, 5, 1},
        {"touching the last copy", 9, 0, 1},
        {"into the last copy", 8.5, 1, 0},
        {"over two copies", 2, 0.5, 0},
        {"on the sheet's right edge", 17, 5, 1},
        {"past the sheet's right edge", 17.5, 5, 0},
    };
    for (const boxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cell (8, 10) is free on the sheet map; the box alone decides.
        EXPECT_EQ(check(at(c.x, c.y, 8, 10), &sheetMap, row), c.accepted);
    }
}

// The raster must take the candidate at its own cell: a cell it takes only further along the row
// refuses the candidate as a taken one does, unless the candidate needs no row check; without a
// sheet map only such a candidate passes. A part whose set cannot be had passes nowhere.
TEST_F(ExactCandidateCheck, TheRowCheckAsksForTheCandidatesOwnCell)
{
    angularCmap rowSheet;
    rowSheet.cmap = cellMapHolder(cellMapTest::mapOf(placeTest::picture({"####.#####", "##########"}), 10));
    const auto unknown = addPart("U", {{placeTest::block(3, 4), 0.0}}, 1);
    struct rowCase {
        const char* name;
        const angularCmap* sheet;
        int column;
        bool noRowCheck;
        std::size_t part;
        int accepted;
    };
    const rowCase cases[] = {
        {"own cell free", &rowSheet, 1, false, row, 1},
        {"free only further along", &rowSheet, 3, false, row, 0},
        {"free further along, no row check", &rowSheet, 3, true, row, 1},
        {"past the last column", &rowSheet, 9, false, row, 0},
        {"no sheet map", nullptr, 1, false, row, 0},
        {"no sheet map, no row check", nullptr, 1, true, row, 1},
        {"no set for the part", &rowSheet, 1, true, unknown, 0},
    };
    for (const rowCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(at(12, 5, 1, c.column, c.noRowCheck), c.sheet, c.part), c.accepted);
    }
    // The row limit counts: a candidate reaching past it is refused.
    for (int limit : {1, 2}) {
        placeCandidate c = at(12, 5, 1, 1);
        EXPECT_EQ(placeCheckCandidateExact(worker, params, parts[row], &rowSheet, c, limit, 10), limit == 2 ? 1 : 0)
            << limit;
    }
}

// A part the common-edge fine fit places is tested against the common-edge sheet's sets, not the
// exact module's list; while the run cuts no common edges those sets do not exist and the module's
// list decides.
TEST_F(ExactCandidateCheck, ACommonEdgePartIsTestedAgainstTheCommonEdgeSheet)
{
    commonEdgeSheetSetsCreate();
    commonEdgeAddSheetProfiles(commonEdgeTest::drawingOf({commonEdgeTest::rectangle(0, 0, 20, 12)}), cornerBox{});
    commonEdgeAddPlacedSet(commonEdgeTest::partSet({commonEdgeTest::rectangle(12, 5, 3, 2)}, 0.0), 1);
    parts[row].commonEdge = 1;
    struct edgeCase {
        const char* name;
        int runCommonEdge;
        double x, y;
        int accepted;
    };
    const edgeCase cases[] = {
        {"on the common-edge sheet's part", 1, 13, 6, 0},
        {"on the module's copies only", 1, 2, 0.5, 1},
        {"past the common-edge sheet", 1, 18, 5, 0},
        {"no common edges in the run", 0, 13, 6, 1},
    };
    for (const edgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        params.commonEdge = c.runCommonEdge;
        EXPECT_EQ(check(at(c.x, c.y, 8, 10), &sheetMap, row), c.accepted);
    }
    params.commonEdge = 0;
    commonEdgeSheetSetsFree();
}

// A grid of the same outline stepping 3.4 by 2.5 beside the settled row: the raster, whose
// exact-distance marks keep a cell to spare, refuses the second row's position at x 6.6 (5.6
// after the pattern's shift left) at its whole cells; the check takes it where the box is free,
// and no two sets on the sheet overlap.
TEST_F(ExactCandidateCheck, AGridTakesAPositionTheRasterRefusesWhereItsBoxIsFree)
{
    gridFitInstall(worker);
    const auto part = addGridPart("G", 8, 3.4, 2.5);
    EXPECT_EQ(place(part), 8);
    const std::vector<partPosnOnSheet> stored = positionsOf("G");
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [](const partPosnOnSheet& p) {
        return std::fabs(p.x - 5.6) < 1e-9 && std::fabs(p.y - 2.5) < 1e-9;
    }));
    const std::vector<contourSet>& sets = module.placedSets();
    ASSERT_EQ(sets.size(), 12u);
    for (std::size_t i = 1; i < sets.size(); ++i) {
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            const nestBox& a = sets[i].box;
            const nestBox& b = sets[j].box;
            EXPECT_FALSE(a.xmin < b.xmax - 1e-9 && b.xmin < a.xmax - 1e-9 && a.ymin < b.ymax - 1e-9 &&
                         b.ymin < a.ymax - 1e-9)
                << i << " " << j;
        }
    }
}

// A hole in the sheet less than a cell left of the raster's cell: the box test sees the sheet only
// as its box and takes the copy there; the grid's check sweeps that band on the exact outlines and
// takes the copy only where it keeps off the hole.
TEST_F(ExactCandidateCheck, AGridCopyKeepsOffASheetHoleTheBoxTestCannotSee)
{
    moduleSheetFromDrawing(worker,
                           commonEdgeTest::drawingOf(
                               {commonEdgeTest::rectangle(0, 0, 20, 12), commonEdgeTest::rectangle(10.2, 6, 0.6, 0.5)}),
                           params);
    ASSERT_EQ(module.placedSets().size(), 1u);
    const cellMapHolder extMap(cellMapTest::mapOf(placeTest::block(4, 5), 5));
    placeEntry ext;
    ext.map = extMap.get();
    std::vector<placeEntry> records;
    placeCall call{worker, sheet, maps, parts[row], records, params, {1, 1}, {12, 20}, 12, result};
    struct holeCase {
        double x;
        bool kept; // by the grid's check
    };
    for (const holeCase& c : {holeCase{10.5, false}, holeCase{11.5, true}}) {
        SCOPED_TRACE(c.x);
        placeCandidate candidate = at(c.x, 5, 6, static_cast<int>(std::ceil(c.x)) + 1);
        candidate.record = &ext;
        EXPECT_EQ(placeCheckCandidateExact(worker, params, parts[row], &sheetMap, candidate, 12, 20), 1);
        EXPECT_EQ(gridExactCheck(call, sheetMap, ext, c.x, 5.0), c.kept);
    }
}
