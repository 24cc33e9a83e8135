/*
 * Checks the search that tries rows above a found position and moves there if the weighted
 * distance from the origin does not get worse. Most tests feed it a table of fitting columns, so
 * that scores can be worked out by hand; one uses a real sheet map with an obstacle. The position
 * goes in and comes out through row and column, while the return value is a separate answer that
 * can be 1 even when the position has not moved. A last test checks how the input is filled from a
 * map record.
 */
#include "engine/placement/search/fewRowsAboveSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/profiles/cellmap/cellMapFit.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

// The first fitting column of every row that has one; the rows probed are kept.
class tableProbe : public fewRowsAboveProbe {
public:
    explicit tableProbe(std::map<int, int> columns) : columns_(std::move(columns)) {}
    bool fitsAt(int row, int* column) override
    {
        // Noted before the lookup, so rows without a fit are kept too and a test can see every row
        // the search asked for.
        probed.push_back(row);
        auto at = columns_.find(row);
        // On a miss the column is left as it was; the search must go by the return value.
        if (at == columns_.end()) return false;
        *column = at->second;
        return true;
    }
    std::vector<int> probed;

private:
    std::map<int, int> columns_;
};

fewRowsAboveInput input(int rows, double fraction)
{
    fewRowsAboveInput in;
    in.found = 1;
    in.rows = rows;
    // The weight of the columns; the rows get 1 - fraction. With 0 only rows count and with 1 only
    // columns.
    in.fraction = fraction;
    in.mapRows = 2;
    in.rowLimit = 1000;
    in.cellSize = 1.0;
    return in;
}

struct searchCase {
    const char* name;
    fewRowsAboveInput in;
    std::map<int, int> columns; // found at row 10, column 20
    int answer;
    int row, column;
};

TEST(FewRowsAboveSearch, TakesAHigherRowNearerTheFirstColumn)
{
    fewRowsAboveInput notFound = input(4, 0.5);
    notFound.found = 0;
    // A score is fraction * (column - 1) + (1 - fraction) * (row - 1) while the offsets are 0. At
    // 0.5 the found place has 9.5 + 4.5 = 14; row 13, column 5 has 2 + 6 = 8 and beats row 14,
    // column 8 with 3.5 + 6.5 = 10. Row 11, column 19 has 9 + 5 = 14, the equal score.
    const searchCase cases[] = {
        {"nothing found", notFound, {{13, 5}}, 0, 10, 20},
        {"no rows above allowed", input(0, 0.5), {{11, 1}}, 1, 10, 20},
        {"fits straight above at the found column", input(4, 0.5), {{14, 20}, {13, 1}}, 1, 10, 20},
        {"the best score of the rows above", input(4, 0.5), {{11, 15}, {12, 12}, {13, 5}, {14, 8}}, 1, 13, 5},
        {"an equal score goes to the higher row", input(4, 0.5), {{11, 19}}, 1, 11, 19},
        {"no better row keeps the position", input(4, 0.5), {{11, 30}, {12, 25}}, 0, 10, 20},
        {"rows only: a higher row never wins", input(4, 0.0), {{11, 1}, {12, 1}}, 0, 10, 20},
        {"columns only: the first column ends the search", input(4, 1.0), {{11, 1}, {12, 1}}, 1, 11, 1},
    };
    for (const searchCase& c : cases) {
        tableProbe probe(c.columns);
        // Set afresh for each case, since the search overwrites both.
        int row = 10, column = 20;
        EXPECT_EQ(fewRowsAboveSearch(c.in, probe, row, column), c.answer) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
        EXPECT_EQ(column, c.column) << c.name;
    }
}

TEST(FewRowsAboveSearch, ScoresWithTheReferencePointInCells)
{
    // With the reference point 6 cells right of the map origin and 2 up, row 12 column 16 scores
    // 0.5 (6 + 15) + 0.5 (2 + 11) = 17 against 0.5 (6 + 19) + 0.5 (2 + 9) = 18 at the found place.
    fewRowsAboveInput in = input(2, 0.5);
    // Offsets are lengths: 3.0 / 0.5 gives the 6 cells and 1.0 / 0.5 the 2 cells used above.
    in.cellSize = 0.5;
    in.offsetX = 3.0;
    in.offsetY = 1.0;
    tableProbe probe({{12, 16}, {11, 19}});
    int row = 10, column = 20;
    EXPECT_EQ(fewRowsAboveSearch(in, probe, row, column), 1);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(column, 16);
}

TEST(FewRowsAboveSearch, ProbesOnlyRowsWhereTheMapStaysOnTheSheet)
{
    fewRowsAboveInput in = input(6, 0.5);
    in.mapRows = 5;
    in.rowLimit = 17; // rows up to 11 leave the map inside
    // Rows 12 and 13 would win with column 1 if they were probed, so the result also shows that
    // they were left out.
    tableProbe probe({{11, 12}, {12, 1}, {13, 1}});
    int row = 10, column = 20;
    EXPECT_EQ(fewRowsAboveSearch(in, probe, row, column), 1);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(column, 12);
    for (int r : probe.probed) EXPECT_LT(r + in.mapRows, in.rowLimit) << r;
}

TEST(FewRowsAboveSearch, OnASheetMapClimbsPastAnObstacle)
{
    // A sheet of 20 rows and 30 columns whose lower left 10 x 10 cells are taken; a 2 x 2 part
    // found at row 1, column 11 goes to row 11, column 1 when columns weigh much more than rows.
    cellMapPtr sheet = cmapCreate(20, 30, 30, 900);
    // A new map has all its cells set. That reads as free cells on a sheet and as occupied cells
    // on a part, so this marks a full square.
    cellMapPtr obstacle = cmapCreate(10, 10, 10, 100);
    cellMapPtr part = cmapCreate(2, 2, 10, 100);
    ASSERT_EQ(cmapMarkPlacedPart(*sheet, *obstacle, 1, 1), 1);
    fewRowsAboveMapProbe probe(*sheet, *part, nullptr, 1, 30, 0);
    // Ten rows above row 1 just reach row 11, the first one clear of the obstacle. The score falls
    // from 0.9 * 10 = 9 to 0.1 * 10 = 1.
    fewRowsAboveInput in = input(10, 0.9);
    in.rowLimit = sheet->rows + 1;
    int row = 1, column = 11;
    EXPECT_EQ(fewRowsAboveSearch(in, probe, row, column), 1);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(column, 1);

    // With rows weighing more the found position stays.
    in.fraction = 0.1;
    row = 1;
    column = 11;
    EXPECT_EQ(fewRowsAboveSearch(in, probe, row, column), 0);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 11);
}

TEST(FewRowsAboveSearch, TakesTheOrientationsValuesFromItsMapRecord)
{
    angularCmap orientation;
    orientation.cmap = cmapCreate(7, 3, 10, 100);
    // The two centroid values differ, so mixing up the axes would show in the offsets below.
    orientation.centroidX = 1.5;
    orientation.centroidY = 2.5;
    fewRowsAboveInput in = fewRowsAboveInputFor(orientation, 1, 3, 0.25, 40, 0.5);
    EXPECT_EQ(in.found, 1);
    EXPECT_EQ(in.rows, 3);
    EXPECT_EQ(in.fraction, 0.25);
    EXPECT_EQ(in.mapRows, 7);
    EXPECT_EQ(in.offsetX, 1.5);
    EXPECT_EQ(in.offsetY, 2.5);
    EXPECT_EQ(in.rowLimit, 40);
    EXPECT_EQ(in.cellSize, 0.5);
}

} // namespace
