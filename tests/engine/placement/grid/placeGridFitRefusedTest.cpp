// Where the plain grid fit stops short: a pattern step shorter than a cell is refused, and a map
// that cannot be made in a later cycle ends the placement with the copies already stored counted,
// so that the run does not nest them again.

#include "engine/placement/grid/placeGridFit.h"
#include "tests/engine/placement/grid/gridFitFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using placeTest::picture;

class PlaceGridFitRefused : public placeTest::gridFitFixture {
protected:
    // A 3 x 2 block of fit type 3 stepping by the cluster's cell steps.
    std::size_t stepped(int columnCells, int rowCells, int copies)
    {
        const auto part = addPart("block", {{picture({"###", "###"}), 0.0}}, copies);
        parts[part].fitType = 3;
        parts[part].cluster = std::make_unique<zorafit::partClusterInfo>();
        parts[part].cluster->columnStepCells = static_cast<std::int16_t>(columnCells);
        parts[part].cluster->rowStepCells = static_cast<std::int16_t>(rowCells);
        params.cellSize = cellSize;
        return part;
    }
};

// The plain grid fit's steps: the cluster's cell steps where set, else its lengths in whole cells
// (a length below a cell is refused: every copy would land in the cell of the one before), else the
// map's own size; exchanged for a turned orientation, except the map's own.
TEST(GridPatternPitches, StepsComeInWholeCellsAndNoneBelowOne)
{
    struct stepCase {
        const char* name;
        bool cluster;
        int columnCells, rowCells;
        double column, row;
        bool turned, taken;
        int wantColumns, wantRows;
    };
    const stepCase cases[] = {
        {"no cluster: the map's size", false, 0, 0, 0, 0, false, true, 3, 2},
        {"no cluster, turned: still the map's", false, 0, 0, 0, 0, true, true, 3, 2},
        {"cell steps", true, 2, 1, 0.3, 0.3, false, true, 2, 1},
        {"lengths rounded up", true, 0, 0, 3.4, 2.0, false, true, 4, 2},
        {"lengths, turned", true, 0, 0, 3.4, 2.0, true, true, 2, 4},
        {"a column step below a cell", true, 0, 0, 0.5, 2.0, false, false, 0, 0},
        {"a row step below a cell", true, 0, 0, 3.0, 0.999, false, false, 0, 0},
        {"a step within 1e-6 of a cell", true, 0, 0, 1.0 - 1e-7, 2.0, false, true, 1, 2},
    };
    zorafit::placeEntry record;
    record.header.cmap = zorafit::cellMapHolder(cellMapTest::mapOf(picture({"###", "###"}), 3));
    record.map = record.header.cmap.get();
    for (const stepCase& c : cases) {
        SCOPED_TRACE(c.name);
        zorafit::partToBeNested part;
        if (c.cluster) {
            part.cluster = std::make_unique<zorafit::partClusterInfo>();
            part.cluster->columnStepCells = static_cast<std::int16_t>(c.columnCells);
            part.cluster->rowStepCells = static_cast<std::int16_t>(c.rowCells);
            part.cluster->columnStep = c.column;
            part.cluster->rowStep = c.row;
        }
        zorafit::gridPitches pitch;
        ASSERT_EQ(zorafit::gridPatternPitches(part, record, c.turned, 1.0, pitch), c.taken);
        if (!c.taken) continue;
        EXPECT_EQ(pitch.columnCells, c.wantColumns);
        EXPECT_EQ(pitch.rowCells, c.wantRows);
        EXPECT_DOUBLE_EQ(pitch.column, c.wantColumns);
        EXPECT_DOUBLE_EQ(pitch.row, c.wantRows);
    }
}

// Steps smaller than the map test each pattern on a scratch copy of the sheet. The first cycle
// stores three copies along the lowest row (those between them would overlap); the scratch copy of
// the second cycle cannot be made (the sheet is made wider than any map may be, as a failed
// allocation would leave it). The three stored copies are counted.
TEST_F(PlaceGridFitRefused, AMapFailingInALaterCycleCountsTheCopiesStored)
{
    const auto part = stepped(2, 1, 10);
    makeSheet(6, 12);
    const int columns = sheetMap.cmap->columns;
    int cycles = 0;
    worker.gridCycleHook = [&](int copies, const zorafit::partToBeNested&) {
        ++cycles;
        EXPECT_EQ(copies, 3);
        sheetMap.cmap->columns = static_cast<std::uint16_t>(zorafit::cmapMaxCells + 3);
    };
    const int placed = place(part);
    sheetMap.cmap->columns = static_cast<std::uint16_t>(columns);
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(placed, 3);
    std::vector<std::pair<double, double>> corners;
    for (const zorafit::partPosnOnSheet& p : positionsOf("block")) corners.emplace_back(p.x, p.y);
    EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {8, 0}}));
}

} // namespace
