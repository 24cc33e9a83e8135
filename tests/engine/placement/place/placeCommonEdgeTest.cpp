#include "engine/placement/place/placeCommonEdge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/placement/place/placeStore.h"
#include "tests/engine/placement/place/placeTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

// Writes down the edge module's calls: which sheet map, which cell, which work file.
class recordingEdge final : public placeModules {
public:
    void edgeReadPartProfile(const partToBeNested&, const partPosnOnSheet (&pair)[2], Dpoint2& reference) override
    {
        calls.push_back("read");
        reference = {pair[1].x + moveX, pair[1].y};
    }
    void edgeFreeRecord() override { calls.push_back("free"); }
    void edgeStampRecord(int instance) override { calls.push_back("stamp " + std::to_string(instance)); }
    double edgeLeadinAllowance() override
    {
        calls.push_back("allowance");
        return 0.25;
    }
    bool edgeAppendRecord(int mark, double allowance) override
    {
        calls.push_back("append " + std::to_string(mark) + " " + std::to_string(allowance).substr(0, 4));
        return true;
    }
    std::vector<std::string> calls;
    double moveX = 0.0;
    const angularCmap* plain = nullptr;
};

class PlaceCommonEdge : public engineTest::fixture {
protected:
    PlaceCommonEdge()
    {
        plain.cmap = cmapCreate(20, 30, 16, 64);
        // The common-edge map has its own origin: its cells lie half a cell further along x.
        edge.cmap = cmapCreate(20, 30, 16, 64);
        edge.originX = 0.5;
        sheets.maps[0] = &plain;
        sheets.maps[1] = &edge;
        modules.plain = &plain;
        worker.modules = &modules;
        params.cellSize = 1.0;
        for (placeEntry* e : {&kind1, &kind2}) {
            e->header.cmap = cmapCreate(3, 4, 16, 64);
            e->map = e->header.cmap.get();
        }
        kind1.header.originX = 1.0; // the border map reaches one cell further
    }

    // The pair of the cell on the plain sheet map.
    void pairAt(int row, int column)
    {
        placePositionFromCell(plain, kind1, row, column, params, pair[0]);
        placeCellOriginPosition(plain, kind1, row, column, params, pair[1]);
    }

    angularCmap plain, edge;
    placeSheetMaps sheets;
    placeEntry kind1, kind2;
    recordingEdge modules;
    placeWorker worker;
    placeParams params;
    partToBeNested part;
    partPosnOnSheet pair[2];
    placeSheetResult result;

    // The copies stored so far.
    int storedCount()
    {
        int n = 0;
        for (partRunRecord& r : result.parts) n += r.positionList().count;
        return n;
    }
};

TEST_F(PlaceCommonEdge, EachStoreDrivesTheEdgeModuleInItsOrder)
{
    pairAt(5, 7);
    worker.instanceCounter = 3;
    nestSetText(part.type.name, "q");
    using calls = std::vector<std::string>;
    const placeStoreAt at{0, params, result};
    // The fitted copy's outline joined the sheet's with its fit.
    EXPECT_EQ(placeCommonEdgeStore(worker, part, sheets, kind2, kind1, pair, at), 1);
    EXPECT_EQ(modules.calls, (calls{"read", "free"}));
    EXPECT_EQ(storedCount(), 1);

    modules.calls.clear();
    EXPECT_EQ(placePlainStoreInCommonEdgeRun(worker, part, sheets, kind2, kind1, pair, at), 1);
    EXPECT_EQ(modules.calls, (calls{"read", "stamp 5", "append 1 0.00"}));
    modules.calls.clear();
    params.removeLeadinsOnCommonEdge = 1;
    placePlainStoreInCommonEdgeRun(worker, part, sheets, kind2, kind1, pair, at);
    EXPECT_EQ(modules.calls[2], "allowance");
    EXPECT_EQ(modules.calls[3], "append 1 0.25");
    EXPECT_EQ(storedCount(), 3);

    for (int fitType : {2, 3}) {
        part.fitType = fitType;
        part.commonEdge = 1;
        modules.calls.clear();
        placeBesideCommonEdgeStore(worker, part, sheets, kind2, kind1, pair, at);
        std::string mark = fitType == 3 ? "1" : "0";
        EXPECT_EQ(modules.calls,
                  (calls{"read", "stamp " + std::to_string(worker.instanceCounter), "append " + mark + " 0.00"}));
    }
}

TEST_F(PlaceCommonEdge, TheFineMoveDecidesTheCell)
{
    struct row {
        double move;
        int mirrored;
        int column;
    };
    // The raster cell is column 6 of the plain map; a move below 1e-4 either way keeps it, in
    // both directions of nesting (mirrored: counted from the far side, 30 - 6 - 4 + 2; the move
    // mirrored too).
    const row cases[] = {{0.00005, 0, 6}, {-0.00005, 0, 6}, {2.0, 0, 8}, {-0.6, 0, 5}, {0.00005, 1, 22}, {2.0, 1, 24}};
    for (const row& c : cases) {
        params.mirrored = c.mirrored;
        modules.moveX = c.move;
        modules.calls.clear();
        pairAt(5, 6);
        partPosnOnSheet fine = placeEdgeFinePosition(worker, part, pair, params);
        int r = 0, column = 0;
        placeFineCellOnSheet(plain, kind1, fine, params, r, column);
        EXPECT_EQ(r, 5) << c.move << " " << c.mirrored;
        EXPECT_EQ(column, c.column) << c.move << " " << c.mirrored;
    }
}

TEST_F(PlaceCommonEdge, ACellBeforeTheMapCountsAsTheFirst)
{
    partPosnOnSheet far;
    far.x = -5.0;
    far.y = -5.0;
    int row = 0, column = 0;
    placeFineCellOnSheet(plain, kind1, far, params, row, column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
}

// A fine fit that moves every copy half a cell right and up.
class halfCellFit final : public placeModules {
public:
    int edgeCheck(partToBeNested&, const partPosnOnSheet (&)[2], double, int) override { return 1; }
    void edgeReadPartProfile(const partToBeNested&, const partPosnOnSheet (&pair)[2], Dpoint2& reference) override
    {
        reference = {pair[1].x + 0.5, pair[1].y + 0.5};
    }
};

class PlaceCommonEdgeBorder : public placeTest::fixture {
protected:
    // Two copies of a common-edge part with 3 x 3 part maps and 2 x 2 common-cut maps, on a
    // 6 x 10 sheet.
    std::size_t addTwoMapPart(const char* name, int fitType)
    {
        addPart(name, {{placeTest::block(3, 3)}}, 2);
        parts.pop_back();
        const std::size_t p = addPart(name, {{placeTest::block(2, 2)}}, 2, ".cmc");
        parts[p].commonEdge = 1;
        parts[p].fitType = fitType;
        makeSheet(6, 10);
        return p;
    }
};

// A copy the fit moved off the cell grid is marked with its ".exc" border map, which covers it
// wherever it lies within a cell: its own cells and the next ones, also the top row and right
// column it was moved into. Once the sheet holds a copy the border map goes one cell below and
// left of the copy's cell.
TEST_F(PlaceCommonEdgeBorder, AMovedCopyIsMarkedWithItsBorderMap)
{
    struct row {
        int firstPlacementDone;
        int from; // the first marked row and column
    };
    for (const row& c : {row{0, 4}, row{1, 3}}) {
        SCOPED_TRACE(c.firstPlacementDone);
        parts.clear();
        const std::size_t p = addPart("q1", {{placeTest::block(4, 4)}}, 1, ".exc");
        makeSheet(10, 10);
        placeEntry record;
        record.header.cmap = cellMapTest::mapOf(placeTest::block(2, 2), 2);
        record.map = record.header.cmap.get();
        record.header.boxLength = record.header.boxWidth = 2.0;
        halfCellFit fit;
        worker.modules = &fit;
        worker.firstPlacementDone = c.firstPlacementDone;
        params.exactDistance = 1;
        params.commonEdge = 1;
        partPosnOnSheet pair[2];
        placePositionFromCell(sheetMap, record, 4, 4, params, pair[0]);
        placeCellOriginPosition(sheetMap, record, 4, 4, params, pair[1]);
        ASSERT_EQ(placeCommonEdgeFitStore(worker, parts[p], sheetMap, record, pair, 0, params, result), 1);
        for (int r = 1; r <= 10; ++r) {
            const bool marked = r >= c.from && r < c.from + 4;
            const cellMapTest::runList expected = marked
                                                      ? cellMapTest::runList{{1, c.from - 1}, {c.from + 4, 7 - c.from}}
                                                      : cellMapTest::runList{{1, 10}};
            EXPECT_EQ(cellMapTest::runsOf(sheetMap.cmap->row(r - 1)), expected) << "row " << r;
        }
        const std::vector<partPosnOnSheet> stored = positionsOf("q1");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_DOUBLE_EQ(stored[0].x, 3.5);
        EXPECT_DOUBLE_EQ(stored[0].boxLength, 2.0); // the copy's own box, not the border map's
        worker.modules = nullptr;
        result = placeSheetResult{};
    }
}

} // namespace

namespace {

// A fine fit that refuses every copy (a part that cannot lie one gap from any edge), noting the
// common-edge marks of the records the plain stores append.
class refusingFit final : public placeModules {
public:
    int edgeCheck(partToBeNested&, const partPosnOnSheet (&pair)[2], double, int) override
    {
        ++checks;
        checkedX.push_back(pair[0].x);
        return 0;
    }
    bool edgeAppendRecord(int mark, double) override
    {
        marks.push_back(mark);
        return true;
    }
    int checks = 0;
    std::vector<double> checkedX;
    std::vector<int> marks;
};

// Both sheet maps of a common-edge run: a copy the fit refuses on the common-edge map is looked
// for on the plain map with the part maps (3 x 3 here, the common-cut maps 2 x 2) and stored
// there as found, marked into both maps; its record joins the common-edge parts. Every copy
// nests, for both fit types. Fit type 2 searches each map within its own window: a common-edge
// window from column 5 has the fit try copies from x = 4 on, while the whole plain map takes
// them from its first column.
TEST_F(PlaceCommonEdgeBorder, ACopyTheFitRefusesIsPlacedOnThePlainMap)
{
    struct row {
        int fitType;
        int edgeWindowFrom; // the common-edge window's first column; 0 for none
    };
    for (const row& c : {row{1, 0}, row{2, 0}, row{2, 5}}) {
        SCOPED_TRACE(testing::Message() << c.fitType << " from " << c.edgeWindowFrom);
        parts.clear();
        result = placeSheetResult{};
        const std::size_t p = addTwoMapPart("d1", c.fitType);
        angularCmap edgeMap = sheetMap;
        if (c.edgeWindowFrom > 0) {
            edgeMap.windowFirstRow = 1;
            edgeMap.windowFirstColumn = static_cast<std::uint16_t>(c.edgeWindowFrom);
            edgeMap.windowLastRow = 6;
            edgeMap.windowLastColumn = 10;
        }
        maps.maps[1] = &edgeMap;
        params.commonEdge = 1;
        refusingFit fit;
        worker.modules = &fit;
        worker.reuseMaps = false;
        EXPECT_EQ(place(p), 2);
        const std::vector<partPosnOnSheet> stored = positionsOf("d1");
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_DOUBLE_EQ(stored[0].x, 0.0);
        EXPECT_DOUBLE_EQ(stored[1].x, 3.0);
        EXPECT_EQ(fit.checks, 2);
        for (double x : fit.checkedX) EXPECT_GE(x, c.edgeWindowFrom - 1.0);
        EXPECT_EQ(fit.marks, (std::vector<int>{1, 1}));
        // The plain map holds the part maps; the common-edge map the common-cut maps over each
        // copy's cell and the next ones.
        for (const angularCmap* map : {&sheetMap, &edgeMap})
            for (int r = 1; r <= 3; ++r)
                EXPECT_EQ(cellMapTest::runsOf(map->cmap->row(r - 1)), (cellMapTest::runList{{7, 4}}))
                    << (map == &sheetMap ? "plain" : "common edge") << " row " << r;
        worker.modules = nullptr;
        maps.maps[1] = nullptr;
        params = placeParams{};
    }
}

} // namespace
