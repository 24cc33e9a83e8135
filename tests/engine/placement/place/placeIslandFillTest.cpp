// The island-fill map: only the islands of a sheet's cut-outs stay free, and the search fills them
// first.

#include "engine/placement/place/placeIslandFill.h"

#include "tests/engine/placement/place/placeTestSupport.h"

using namespace zorafit;
using cellMapTest::rectangleProfile;
using placeTest::block;

namespace {

// A 20 x 20 sheet as the sheet preparation hands it over (turned inside out): its outline, a
// 12 x 12 cut-out and in it a 4 x 4 island at (8, 8); then what must not count: a punch and a
// lead profile of the cut-out's size.
nestDrawing sheetWithIsland(bool extras)
{
    nestDrawing drawing(10, 100);
    drawing.append(rectangleProfile(0, 0, 20, 20, profileHole));
    drawing.append(rectangleProfile(4, 4, 12, 12, profileBoundary));
    drawing.append(rectangleProfile(8, 8, 4, 4, profileHole));
    if (extras) {
        drawing.append(rectangleProfile(4, 4, 12, 12, profilePunch));
        drawing.append(rectangleProfile(4, 4, 12, 12, profileLeads));
    }
    return drawing;
}

class PlaceIslandFill : public placeTest::fixture {
protected:
    PlaceIslandFill()
    {
        // The sheet map as the run makes it: free but for the cut-out (rows 4 to 16 and columns 5
        // to 16, the cells the rasteriser gives the outline's cut-out), with the island's 4 x 4
        // cells free inside it.
        cellMapTest::dense free(20, std::vector<bool>(20, true));
        for (int r = 4; r <= 16; ++r)
            for (int c = 5; c <= 16; ++c)
                free[std::size_t(r - 1)][std::size_t(c - 1)] = r >= 9 && r <= 12 && c >= 9 && c <= 12;
        makeSheet(free);
    }

    // The free cells of a map as (row, column) pairs.
    static std::vector<std::pair<int, int>> freeCells(const cellMap& map)
    {
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < map.rows; ++r)
            for (int k = 0; k < map.row(r).runCount; ++k)
                for (int c = 0; c < map.row(r).runs[k].length; ++c)
                    cells.emplace_back(r + 1, map.row(r).runs[k].first + c);
        return cells;
    }
};

TEST_F(PlaceIslandFill, OnlyTheIslandStaysFree)
{
    for (bool extras : {false, true}) {
        islandFillMap islands;
        islands.setSheetProfiles(sheetWithIsland(extras));
        ASSERT_EQ(islands.build(params, sheetMap), 1);
        std::vector<std::pair<int, int>> cells = freeCells(*islands.map());
        // Punches and leads after the first profile are not taken: the same island either way.
        ASSERT_EQ(cells.size(), 16u) << extras;
        for (auto [r, c] : cells) {
            EXPECT_TRUE(r >= 9 && r <= 12 && c >= 9 && c <= 12) << r << " " << c;
        }
    }
    // Without profiles it is the sheet map as it is.
    islandFillMap plain;
    plain.build(params, sheetMap);
    EXPECT_EQ(freeCells(*plain.map()), freeCells(*sheetMap.cmap));
}

TEST_F(PlaceIslandFill, ThePartGoesToTheIslandFirstAndTrialsAreNotMarked)
{
    islandFillMap islands;
    islands.setSheetProfiles(sheetWithIsland(false));
    islands.build(params, sheetMap);
    worker.islandFill = &islands;
    params.islandFill = 1;
    params.nestExtent = 20;
    std::size_t part = addPart("p", {{block(2, 2), 0.0}}, 2);
    EXPECT_EQ(place(part), 2);
    std::vector<partPosnOnSheet> at = positionsOf("p");
    ASSERT_EQ(at.size(), 2u);
    // Both copies in the island (cells 9 to 12), not at the sheet's lowest corner.
    EXPECT_DOUBLE_EQ(at[0].x, 8.0);
    EXPECT_DOUBLE_EQ(at[0].y, 8.0);
    EXPECT_DOUBLE_EQ(at[1].x, 10.0);
    EXPECT_DOUBLE_EQ(at[1].y, 8.0);
    EXPECT_EQ(freeCells(*islands.map()).size(), 8u);

    // In a trial nesting the copy is placed but the island map is left as it is.
    params.quiet = 1;
    std::size_t trial = addPart("t", {{block(1, 1), 0.0}}, 1);
    EXPECT_EQ(place(trial), 1);
    EXPECT_EQ(freeCells(*islands.map()).size(), 8u);
    worker.islandFill = nullptr;
}

} // namespace
