// The grid fit with part-in-part on cell pictures: a cycle's first copy comes from the holes of
// the parts on the sheet, its pattern is fitted there (moving along a row past what blocks it, but
// only where the sheet takes the copy too), a copy the sheet places over a hole fills that hole,
// and the grid-cycle hook hears of every cycle that stored two or more copies.

#include "engine/placement/grid/placeGridFit.h"
#include "engine/placement/place/placeStore.h"
#include "tests/engine/placement/grid/gridFitFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using placeTest::dense;
using placeTest::picture;

class PlaceGridFitHoles : public placeTest::gridFitFixture {
protected:
    // A new sheet for each case: no parts, no placements, no maps kept.
    void startOver()
    {
        parts.clear();
        result = zorafit::placeSheetResult{};
        zorafit::placeResetCounter(worker);
        worker.clearMaps();
    }
    // A grid part of one orientation, with its hole map as the part's own map.
    std::size_t gridPart(const std::string& name, const dense& cells, int copies)
    {
        const std::size_t part = addPart(name, {{cells, 0.0}}, copies);
        addPart(name, {{cells, 0.0}}, copies, ".php");
        parts.pop_back();
        parts[part].fitType = 3;
        return part;
    }
    // The run's part-in-part map: its free cells are the holes of the parts on the sheet.
    void makeHoles(const dense& free)
    {
        holes.cmap = zorafit::cellMapHolder(cellMapTest::mapOf(free, int(free[0].size())));
        worker.partInPartMap = &holes;
        params.partInPart = 1;
    }
    std::set<std::pair<int, int>> cornersOf(const std::string& name)
    {
        std::set<std::pair<int, int>> corners;
        for (const zorafit::partPosnOnSheet& p : positionsOf(name))
            corners.insert({static_cast<int>(p.x), static_cast<int>(p.y)});
        return corners;
    }
    int freeCells(const zorafit::cellMap& map) const
    {
        int cells = 0;
        for (int r = 0; r < map.rows; ++r)
            for (int k = 0; k < map.row(r).runCount; ++k) cells += map.row(r).runs[k].length;
        return cells;
    }

    zorafit::angularCmap holes;
};

// A 4 x 4 hole in the middle of the sheet takes the first cycle's 2 x 2 copies, which fill it;
// the next cycle finds no room in the holes and starts on the sheet. Each cycle of two or more
// copies is told to the hook.
TEST_F(PlaceGridFitHoles, TheFirstCycleFillsTheHoleAndTheHookHearsEachCycle)
{
    struct holeCase {
        int copies;
        std::set<std::pair<int, int>> onSheet; // lower left cells of the copies outside the hole
        std::vector<int> cycles;               // what the hook was told
    };
    const std::set<std::pair<int, int>> inHole{{5, 5}, {7, 5}, {5, 7}, {7, 7}};
    const holeCase cases[] = {
        {4, {}, {4}},
        {5, {{0, 0}}, {4}}, // a cycle of one copy is not told
        {6, {{0, 0}, {2, 0}}, {4, 2}},
    };
    std::vector<std::string> hole(12, "............");
    for (int r = 5; r < 9; ++r) hole[std::size_t(r)] = ".....####...";
    for (const holeCase& c : cases) {
        SCOPED_TRACE(c.copies);
        startOver();
        std::vector<int> told;
        worker.gridCycleHook = [&](int copies, const zorafit::partToBeNested& part) {
            EXPECT_EQ(std::string(part.nameView()), "block");
            told.push_back(copies);
        };
        const std::size_t part = gridPart("block", picture({"##", "##"}), c.copies);
        makeSheet(12, 12);
        makeHoles(picture(hole));
        params.nestExtent = 10; // the holed part's rows
        EXPECT_EQ(place(part), c.copies);
        std::set<std::pair<int, int>> expected = inHole;
        expected.insert(c.onSheet.begin(), c.onSheet.end());
        EXPECT_EQ(cornersOf("block"), expected);
        EXPECT_EQ(told, c.cycles);
        // The copies in the hole were marked into the part-in-part map.
        EXPECT_EQ(freeCells(*holes.cmap), 0);
        EXPECT_EQ(worker.inHole, 0);
    }
}

// In the hole a pattern position that is blocked moves along the row to where the copy fits,
// and the copies moved so never meet; a cell the sheet has taken refuses the copy there.
TEST_F(PlaceGridFitHoles, InTheHoleACopyMovesAlongTheRowWhereTheSheetTakesIt)
{
    struct slideCase {
        const char* name;
        std::string sheetRowSix;
        std::set<std::pair<int, int>> corners;
    };
    const slideCase cases[] = {
        // The hole has a bar at column 8: the second copy moves to 9, the third to 11, not 10.
        {"hole with a bar", "##############", {{5, 5}, {8, 5}, {10, 5}}},
        // The sheet has taken cell 9: the moved second copy is refused, the third stays at 10 and
        // the last goes to the sheet, the hole having no room left.
        {"sheet cell taken", "########.#####", {{5, 5}, {9, 5}, {0, 0}}},
    };
    for (const slideCase& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        const std::size_t part = gridPart("block", picture({"##", "##"}), 3);
        std::vector<std::string> sheetRows(12, "##############");
        sheetRows[5] = c.sheetRowSix;
        makeSheet(picture(sheetRows));
        std::vector<std::string> hole(12, "..............");
        hole[5] = hole[6] = ".....##.####..";
        makeHoles(picture(hole));
        params.nestExtent = 10;
        EXPECT_EQ(place(part), 3);
        EXPECT_EQ(cornersOf("block"), c.corners);
    }
}

// An L-shaped hole holds the L but not its rectangle, so the first copy comes from the sheet; the
// pattern's next copy lands on the hole at the same cell of both maps and fills it, where a copy
// placed beside the hole leaves it free.
TEST_F(PlaceGridFitHoles, ASheetCopyOverAHoleFillsIt)
{
    const std::size_t part = gridPart("ell", picture({"##", "#."}), 2);
    makeSheet(4, 8);
    makeHoles(picture({"..##....", "..#.....", "........", "........"}));
    params.nestExtent = 2;
    EXPECT_EQ(place(part), 2);
    EXPECT_EQ(cornersOf("ell"), (std::set<std::pair<int, int>>{{0, 0}, {2, 0}}));
    EXPECT_EQ(freeCells(*holes.cmap), 0);
}

} // namespace
