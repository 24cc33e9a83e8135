// The grid fit of a common-edge run on cell pictures: a common-edge part of fit type 3 with 3 x 3
// part maps and 2 x 2 common-cut maps, steps of 2 in length, laid as a 2 x 2 pattern. Each copy
// reaches the fine fit at its place in the pattern with the cluster's pair records turned into
// those between it and its neighbours, and the cluster's own records are back afterwards.

#include "engine/base/runHookTable.h"
#include "engine/placement/grid/gridPattern.h"
#include "engine/placement/place/placeStore.h"
#include "tests/engine/placement/grid/gridFitFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using zorafit::commonEdgeRec;

// A fine fit that takes every copy where it is (or refuses every copy), noting its place and the
// pair records the cluster holds meanwhile.
class notingFit final : public zorafit::placeModules {
public:
    int edgeCheck(zorafit::partToBeNested& part, const zorafit::partPosnOnSheet (&pair)[2], double, int) override
    {
        at.emplace_back(pair[0].x, pair[0].y);
        records.push_back(part.cluster->commonEdges.items);
        if (checked) checked(part);
        return answer;
    }
    std::vector<std::pair<double, double>> at;
    std::vector<std::vector<commonEdgeRec>> records;
    int answer = 1;
    std::function<void(zorafit::partToBeNested&)> checked;
};

commonEdgeRec pairRecord(int kind, int moving, int fixed)
{
    commonEdgeRec r;
    r.kind = kind;
    r.movingId = moving;
    r.fixedId = fixed;
    return r;
}

class PlaceGridFitCommonEdge : public placeTest::gridFitFixture {
protected:
    // A fit-type-3 part with 2 x 2 part maps and common-cut maps at steps of 2 in length.
    zorafit::partToBeNested& gridPart(int copies, int commonEdge)
    {
        addPart("g1", {{placeTest::block(2, 2)}}, copies, ".cmc");
        parts.pop_back();
        zorafit::partToBeNested& part = parts[addPart("g1", {{placeTest::block(2, 2)}}, copies)];
        part.commonEdge = commonEdge;
        part.fitType = 3;
        part.cluster = std::make_unique<zorafit::partClusterInfo>();
        part.cluster->columnStep = part.cluster->rowStep = 2.0;
        return part;
    }
    // The common-edge sheet map beside the plain one, of its own free cells.
    void edgeSheet(const placeTest::dense& free)
    {
        edgeMap = sheetMap;
        edgeMap.cmap = zorafit::cellMapHolder(cellMapTest::mapOf(free, int(free[0].size())));
        maps.maps[1] = &edgeMap;
        params.commonEdge = 1;
        params.cellSize = cellSize;
        params.gridPartsInRun = 1;
    }
    zorafit::angularCmap edgeMap;
};

// The first copy is searched with the few-rows-above refinement: a ledge leaves the two lowest
// rows free only from column 9; two rows higher it fits at column 1. The count a fifth of
// the working map's rows stays afterwards; the weight and the hook are put back.
TEST_F(PlaceGridFitCommonEdge, TheFirstCopyIsTakenAFewRowsHigherNearerTheFirstColumn)
{
    struct row {
        bool sheetHoldsCopy;
        int copies;
        std::pair<double, double> first;
        int countAfter;
    };
    const row rows[] = {{true, 2, {0, 2}, 2}, {false, 2, {8, 0}, 0}, {true, 1, {8, 0}, 0}};
    for (const row& c : rows) {
        parts.clear();
        result = {};
        zorafit::placeReleaseWorkArea(worker);
        std::vector<std::string> picture(10, "############");
        picture[0] = picture[1] = "........####";
        placeTest::dense free = placeTest::picture(picture);
        makeSheet(free);
        edgeSheet(free);
        gridPart(c.copies, 1);
        if (c.sheetHoldsCopy) result.parts.emplace_back();
        params.fewRowsAbove = 7;
        params.fewRowsAboveWeight = 0.8;
        notingFit fit;
        worker.modules = &fit;
        worker.reuseMaps = false;
        EXPECT_EQ(place(parts.size() - 1), c.copies) << c.sheetHoldsCopy << " " << c.copies;
        worker.modules = nullptr;
        ASSERT_FALSE(fit.at.empty());
        EXPECT_EQ(fit.at.front(), c.first) << c.sheetHoldsCopy << " " << c.copies;
        EXPECT_EQ(params.fewRowsAbove, c.countAfter);
        EXPECT_EQ(params.fewRowsAboveWeight, 0.8);
        EXPECT_EQ(zorafit::runHooksCurrent().slots[zorafit::runHookFewRowsAbove],
                  zorafit::runHookRoutine::defaultRoutine);
    }
    maps.maps[1] = nullptr;
}

// The first copy's rectangle fits on the common-edge map where the plain map, which keeps the
// larger distances, pushes the true shape along the row: pushed more than a gap's columns and one
// further (gap 1 here), the copy is taken a gap's rows higher where it fits there; pushed less, or
// in the first row, it stays in its row.
TEST_F(PlaceGridFitCommonEdge, AFirstCopyPushedFarAlongItsRowIsRaisedByTheGap)
{
    struct row {
        std::vector<std::string> plain, edge;
        std::pair<double, double> at;
    };
    const row rows[] = {
        {{"..........", ".....#####", "##########", "##########"},
         {"..........", "##########", "##########", "##########"},
         {0, 2}},
        {{"..........", "..########", "##########", "##########"},
         {"..........", "##########", "##########", "##########"},
         {2, 1}},
        {{".....#####", "##########", "##########", "##########"},
         {"##########", "##########", "##########", "##########"},
         {5, 0}},
    };
    params.clearance = 0.0;
    params.cutterDiameter = 1.0;
    for (const row& c : rows) {
        parts.clear();
        result = {};
        zorafit::placeReleaseWorkArea(worker);
        makeSheet(placeTest::picture(c.plain));
        edgeSheet(placeTest::picture(c.edge));
        gridPart(1, 0);
        worker.reuseMaps = false;
        EXPECT_EQ(place(parts.size() - 1), 1) << c.plain[0] << " " << c.plain[1];
        const std::vector<zorafit::partPosnOnSheet> at = positionsOf("g1");
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0].x, c.at.first, 1e-9) << c.plain[1];
        EXPECT_NEAR(at[0].y, c.at.second, 1e-9) << c.plain[1];
    }
    maps.maps[1] = nullptr;
}

TEST_F(PlaceGridFitCommonEdge, EachCopyIsStoredWithThePairRecordsOfItsNeighbours)
{
    addPart("g1", {{placeTest::block(3, 3)}}, 4);
    parts.pop_back();
    const std::size_t p = addPart("g1", {{placeTest::block(2, 2)}}, 4, ".cmc");
    zorafit::partToBeNested& part = parts[p];
    part.commonEdge = 1;
    part.fitType = 3;
    part.cluster = std::make_unique<zorafit::partClusterInfo>();
    part.cluster->columnStep = part.cluster->rowStep = 2.0;
    // Between the copy's own two elements, to the next copy along the row, to the copy above, and
    // a kind the grid has no neighbour for.
    const std::vector<commonEdgeRec> own = {pairRecord(1, 1, 2), pairRecord(3, 1, 1), pairRecord(5, 1, 1),
                                            pairRecord(7, 1, 1)};
    part.cluster->commonEdges.items = own;
    makeSheet(6, 4);
    zorafit::angularCmap ownEdges = sheetMap;
    maps.maps[1] = &ownEdges;
    params.commonEdge = 1;
    params.cellSize = cellSize;
    params.gridPartsInRun = 1;
    notingFit fit;
    worker.modules = &fit;
    worker.reuseMaps = false;
    const int first = zorafit::placeNextInstanceNumber(worker);

    EXPECT_EQ(place(p), 4);
    worker.modules = nullptr;
    maps.maps[1] = nullptr;

    const std::vector<std::pair<double, double>> corners{{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    EXPECT_EQ(fit.at, corners);
    // The copies are numbered in pattern order from the sheet's next instance.
    const int a = first, b = first + 1, c = first + 2, d = first + 3;
    const std::vector<std::vector<commonEdgeRec>> expected = {
        {pairRecord(1, a, a + 1), pairRecord(3, a, b), pairRecord(5, a, c)},
        {pairRecord(1, b, b + 1), pairRecord(5, b, d)},
        {pairRecord(1, c, c + 1), pairRecord(3, c, d)},
        {pairRecord(1, d, d + 1)},
    };
    EXPECT_EQ(fit.records, expected);
    EXPECT_EQ(part.cluster->commonEdges.items, own);
    EXPECT_EQ(positionsOf("g1").size(), 4u);
}

// Copies with no neighbour in the pattern wait for a pattern of their own only while the pattern
// holds linked copies: a pattern of lone copies (every other position taken on the sheet) stores
// them all; beside a linked pair the lone copy is left to the next cycle, where it is alone.
TEST_F(PlaceGridFitCommonEdge, APatternOfLoneCopiesStoresThem)
{
    struct row {
        const char* name;
        std::vector<std::string> sheet; // rows from the bottom
        std::vector<std::pair<double, double>> stored;
    };
    const row rows[] = {
        {"every other position taken",
         {"##..##..", "##..##..", "..##..##", "..##..##"},
         {{0, 0}, {4, 0}, {2, 2}, {6, 2}}},
        {"a pair and a lone copy", {"####..##", "####..##", "........", "........"}, {{0, 0}, {2, 0}, {6, 0}}},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.name);
        parts.clear();
        result = {};
        zorafit::placeReleaseWorkArea(worker);
        const placeTest::dense free = placeTest::picture(c.sheet);
        makeSheet(free);
        edgeSheet(free);
        gridPart(4, 1);
        notingFit fit;
        worker.modules = &fit;
        worker.reuseMaps = false;
        EXPECT_EQ(place(parts.size() - 1), static_cast<int>(c.stored.size()));
        worker.modules = nullptr;
        EXPECT_EQ(fit.at, c.stored);
    }
    maps.maps[1] = nullptr;
}

// The first copy's rectangle fits where the copy's common-cut map fits nowhere along the row (here
// that map reaches a row higher than the part map the rectangle is made from): the first position
// is taken as it is, and the fine fit's check decides whether the copy is stored.
TEST_F(PlaceGridFitCommonEdge, AFirstCopyTheRowRefusesIsLeftToTheFineFit)
{
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        parts.clear();
        result = {};
        zorafit::placeReleaseWorkArea(worker);
        addPart("g1", {{placeTest::block(2, 2)}}, 1);
        parts.pop_back();
        const std::size_t p = addPart("g1", {{placeTest::block(3, 3)}}, 1, ".cmc");
        parts[p].commonEdge = 1;
        parts[p].fitType = 3;
        parts[p].cluster = std::make_unique<zorafit::partClusterInfo>();
        parts[p].cluster->columnStep = parts[p].cluster->rowStep = 2.0;
        makeSheet(4, 4);
        edgeSheet(placeTest::picture({"####", "####", "##..", "####"}));
        notingFit fit;
        fit.answer = answer;
        worker.modules = &fit;
        worker.reuseMaps = false;
        EXPECT_EQ(place(p), answer);
        worker.modules = nullptr;
        EXPECT_EQ(fit.at, (std::vector<std::pair<double, double>>{{0, 0}}));
        EXPECT_EQ(positionsOf("g1").size(), static_cast<std::size_t>(answer));
    }
    maps.maps[1] = nullptr;
}

// A part without common edges is stored without the fine fit's check: its first copy is taken only
// where its true shape fits the plain map, which here has taken the row the rectangle was found in.
TEST_F(PlaceGridFitCommonEdge, APartWithoutCommonEdgesIsNotTakenWhereItDoesNotFit)
{
    makeSheet(placeTest::picture({"....", "####", "####", "####"}));
    edgeSheet(placeTest::picture({"####", "####", "####", "####"}));
    gridPart(1, 0);
    notingFit fit;
    worker.modules = &fit;
    worker.reuseMaps = false;
    EXPECT_EQ(place(parts.size() - 1), 0);
    worker.modules = nullptr;
    EXPECT_TRUE(positionsOf("g1").empty());
    maps.maps[1] = nullptr;
}

// A pattern pitch within 1e-6 of 0 ends the placement: from the start nothing is stored; when it
// comes to that after a first pattern (a blocked row ends it), that pattern's two copies are
// counted.
TEST_F(PlaceGridFitCommonEdge, APitchOfNothingEndsThePlacementWithTheCopiesCounted)
{
    struct row {
        const char* name;
        bool fromTheStart;
        int placed;
    };
    for (const row& c : {row{"from the start", true, 0}, row{"after a first pattern", false, 2}}) {
        SCOPED_TRACE(c.name);
        parts.clear();
        result = {};
        zorafit::placeReleaseWorkArea(worker);
        const placeTest::dense free = placeTest::picture({"####", "####", "....", "####", "####"});
        makeSheet(free);
        edgeSheet(free);
        zorafit::partToBeNested& part = gridPart(4, 1);
        part.cluster->columnStepCells = part.cluster->rowStepCells = 2;
        if (c.fromTheStart) part.cluster->columnStep = 1e-7;
        notingFit fit;
        fit.checked = [](zorafit::partToBeNested& checkedPart) { checkedPart.cluster->columnStep = 1e-7; };
        worker.modules = &fit;
        worker.reuseMaps = false;
        EXPECT_EQ(place(parts.size() - 1), c.placed);
        worker.modules = nullptr;
        EXPECT_EQ(positionsOf("g1").size(), static_cast<std::size_t>(c.placed));
    }
    maps.maps[1] = nullptr;
}

} // namespace
