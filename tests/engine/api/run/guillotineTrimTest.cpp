/*
 * Checks how the free area of a sheet map is trimmed, using maps drawn as text. Each case is
 * turned into a cell map, trimmed in place and turned back into text for comparison. Rows are
 * listed from the first upwards, so the row after another stands below it in the text. Cell
 * columns count from 1 and text positions from 0, which both helpers have to bridge.
 */
#include "engine/api/run/guillotineTrim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zorafit;

namespace {

// A map from text rows, the first row first: '.' a free cell, '#' an occupied one.
cellMapPtr mapOf(const std::vector<std::string>& rows)
{
    const int columns = static_cast<int>(rows.front().size());
    cellMapPtr map = cmapCreate(static_cast<int>(rows.size()), columns, cmapWorkPageSize, cmapWorkCapacity);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            if (rows[r][std::size_t(c)] == '#') cmapMarkRange(map->row(int(r)), columns, c + 1, 1);
    // Refreshed once after the last mark, so the trim starts from runs that match all the occupied
    // cells.
    cmapUpdateLongestRuns(*map);
    return map;
}

std::vector<std::string> textOf(const cellMap& map)
{
    std::vector<std::string> rows;
    for (int r = 0; r < map.rows; ++r) {
        // Starts fully occupied and opens only the cells covered by runs, so a row without runs
        // reads as all '#'.
        std::string text(map.columns, '#');
        const cellMapRow& row = map.row(r);
        for (int i = 0; i < row.runCount; ++i)
            for (int c = 0; c < row.runs[i].length; ++c) text[std::size_t(row.runs[i].first - 1 + c)] = '.';
        rows.push_back(text);
    }
    return rows;
}

// Fifteen rows: the given first rows, then free rows.
std::vector<std::string> tall(std::vector<std::string> first)
{
    while (first.size() < 15) first.emplace_back("......");
    return first;
}

} // namespace

TEST(guillotineTrimSheetMap, TrimsTheFreeAreaToWhatCutsCanReach)
{
    struct row {
        const char* what;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    // In the second case the third row is cut to column 3, the only free cell within columns 3 to
    // 4 of the row after it. The second row still gets columns 2 to 6, the span the third row had
    // before it was cut.
    const row rows[] = {
        {"a free rectangle stays whole", {"......", "......", "......"}, {"......", "......", "......"}},
        {"rows are narrowed to the span of the row after them",
         {"......", "......", "#..#..", "##..##"},
         {"......", "#.....", "##.###", "##..##"}},
        {"a row without free cells passes the span on", {"......", "######", "#....#"}, {"#....#", "######", "#....#"}},
        {"a gap between free runs blocks the cells under it", {"......", "..##.."}, {"..##..", "..##.."}},
        {"a narrow first row before a wide one in the first fifth is closed", tall({"##..##"}), tall({"######"})},
        {"a wide first row leaves the start as it is", tall({"#....."}), tall({"#....."})},
        {"a full map is left alone", {"###", "###"}, {"###", "###"}},
    };
    for (const row& r : rows) {
        cellMapPtr map = mapOf(r.before);
        guillotineTrimSheetMap(*map);
        EXPECT_EQ(textOf(*map), r.after) << r.what;
        // The text shows only the runs, so the map's own bookkeeping is checked separately.
        EXPECT_TRUE(cmapInvariantsHold(*map)) << r.what;
    }
}
