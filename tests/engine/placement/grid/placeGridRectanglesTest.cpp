// The rectangles a grid pattern's first copy is searched with: the part's first orientation and
// the first later one exactly a quarter turn on (within 1e-6 degrees), each a full rectangle of
// its map's rows and columns that keeps the map's row order and starts at the window's first row.

#include "engine/placement/grid/gridPattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/placement/place/placeTestSupport.h"

namespace {

TEST(GridRectangleOrientations, TheFirstOrientationAndTheOneAQuarterTurnOn)
{
    struct row {
        const char* name;
        std::vector<double> angles;
        std::vector<int> offered; // the records the rectangles were made from
    };
    const row rows[] = {
        {"one orientation", {0.0}, {0}},
        {"a quarter turn and a little more", {0.0, 90.000002}, {0}},
        {"a quarter turn within the tolerance", {0.0, 90.0000005}, {0, 1}},
        {"the first quarter turn of several", {0.0, 45.0, 90.0, 90.0}, {0, 2}},
        {"past a whole turn", {300.0, 30.0}, {0, 1}},
        {"a half turn only", {0.0, 180.0}, {0}},
    };
    // An L of three rows and two columns, its rows searched top first.
    const placeTest::dense ell = placeTest::picture({"##", "#.", "#."});
    for (const row& c : rows) {
        SCOPED_TRACE(c.name);
        std::vector<zorafit::placeEntry> records(c.angles.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].header.cmap = zorafit::cellMapHolder(cellMapTest::mapOf(ell, 2));
            records[i].header.angle = c.angles[i];
            records[i].map = records[i].header.cmap.get();
            records[i].rowOrder = {3, 2, 1};
        }
        zorafit::rectangleOrientations rectangles;
        ASSERT_TRUE(zorafit::makeRectangles(records, 4, rectangles));
        EXPECT_EQ(rectangles.source, c.offered);
        ASSERT_EQ(rectangles.entries.size(), c.offered.size());
        for (std::size_t i = 0; i < rectangles.entries.size(); ++i) {
            const zorafit::placeEntry& e = rectangles.entries[i];
            EXPECT_EQ(e.header.angle, c.angles[static_cast<std::size_t>(c.offered[i])]);
            ASSERT_EQ(e.cmap().rows, 3);
            ASSERT_EQ(e.cmap().columns, 2);
            for (int r = 0; r < 3; ++r) EXPECT_EQ(cellMapTest::runsOf(e.cmap().row(r)), (cellMapTest::runList{{1, 2}}));
            EXPECT_EQ(e.rowOrder, (std::vector<std::uint16_t>{3, 2, 1}));
            EXPECT_EQ(e.startRow, 4);
        }
    }
}

} // namespace
