// The grid fit with part-in-part in the exact modes, on cell pictures: the pattern steps by whole
// cells, a cycle's first copy from the holes of the parts on the sheet keeps its pattern in the
// holes (a fit nowhere along the row, or one that lands more than a column step past the last
// fitted column, ends the row), a position the holes refuse is tested on the sheet at its whole
// cell, and each copy is stored through the module with its hole flag and its part's ".exp" map
// as the source of the holes it brings.

#include "engine/placement/grid/placeGridFit.h"
#include "engine/placement/place/placeStore.h"
#include "tests/engine/placement/grid/gridFitFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using placeTest::dense;
using placeTest::picture;

// What the module was handed for each copy, and the state of the marking as it stored it.
struct storedCopy {
    int x = 0, y = 0;
    int inHole = 0;
    bool source = false; // a hole map of the part was the marking source

    bool operator==(const storedCopy&) const = default;
};

std::ostream& operator<<(std::ostream& out, const storedCopy& c)
{
    return out << "(" << c.x << ", " << c.y << (c.inHole ? " in a hole" : "") << (c.source ? " with source" : "")
               << ")";
}

// The exact module's store, reduced to storing the copy where it was found: the sheet, the
// part-in-part map and the placement list take it as the real store's marking does, at its own
// cells (the real store marks a cell down and left of a grown map).
class holeStoreModule : public zorafit::placeModules {
public:
    std::function<void(zorafit::partToBeNested&, const zorafit::partPosnOnSheet&, int, int)> store;
    zorafit::placeWorker* worker = nullptr;
    std::vector<storedCopy> stored;

    // The 2 x 2 copy's set, with its min corner on the placement; nothing placed meets it, so
    // the sheet's cells decide.
    bool exactSetBox(const zorafit::partToBeNested&, const zorafit::partPosnOnSheet& at, const zorafit::placeParams&,
                     zorafit::geomBox& box) override
    {
        box = {at.x, at.y, at.x + 2.0, at.y + 2.0};
        return true;
    }
    bool exactFineFitStore(zorafit::partToBeNested& part, const zorafit::partPosnOnSheet (&pair)[2], int row,
                           int column) override
    {
        stored.push_back(
            {static_cast<int>(pair[0].x), static_cast<int>(pair[0].y), worker->inHole, worker->currentMap != nullptr});
        worker->firstPlacementDone = 0;
        store(part, pair[0], row, column);
        return true;
    }
};

class PlaceGridFitExactHoles : public placeTest::gridFitFixture {
protected:
    PlaceGridFitExactHoles()
    {
        module.worker = &worker;
        module.store = [this](zorafit::partToBeNested& part, const zorafit::partPosnOnSheet& position, int row,
                              int column) {
            EXPECT_EQ(zorafit::placeStorePartPosition(worker, part, sheetMap, marked, position, part.type, row, column,
                                                      0, params, result),
                      1);
        };
        worker.modules = &module;
        params.exactDistance = 1;
        params.partInPart = 1;
    }
    void startOver()
    {
        parts.clear();
        result = zorafit::placeSheetResult{};
        zorafit::placeResetCounter(worker);
        worker.clearMaps();
        worker.modules = &module;
        module.stored.clear();
    }
    // A grid part of one orientation, its hole map for the exact modes only, its steps the
    // given lengths (none: its map's).
    std::size_t gridPart(const dense& cells, int copies, double columnStep = 0.0, double rowStep = 0.0)
    {
        const std::size_t part = addPart("block", {{cells, 0.0}}, copies);
        addPart("block", {{cells, 0.0}}, copies, ".exp");
        parts.pop_back();
        parts[part].fitType = 3;
        if (columnStep > 0.0) {
            auto cluster = std::make_unique<zorafit::partClusterInfo>();
            cluster->columnStep = columnStep;
            cluster->rowStep = rowStep;
            parts[part].cluster = std::move(cluster);
        }
        marked.header.cmap = zorafit::cellMapHolder(cellMapTest::mapOf(cells, int(cells[0].size())));
        marked.map = marked.header.cmap.get();
        return part;
    }
    // The run's part-in-part map: its free cells are the holes of the parts on the sheet.
    void makeHoles(const std::vector<std::string>& free)
    {
        holes.cmap = zorafit::cellMapHolder(cellMapTest::mapOf(picture(free), int(free[0].size())));
        worker.partInPartMap = &holes;
    }

    holeStoreModule module;
    zorafit::placeEntry marked; // the map the store marks
    zorafit::angularCmap holes;
};

// A 4 x 4 hole of a part on the sheet takes the first cycle's 2 x 2 copies, each stored in a
// hole with the part's ".exp" map as the source; the next cycle finds no room in the hole and
// starts on the sheet's free rows below the part, its copy in no hole.
TEST_F(PlaceGridFitExactHoles, TheFirstCycleFillsTheHoleInTheExactModes)
{
    const std::size_t part = gridPart(picture({"##", "##"}), 5);
    std::vector<std::string> sheetRows(12, "............"), hole(12, "............");
    sheetRows[0] = sheetRows[1] = "############";
    for (int r = 5; r < 9; ++r) sheetRows[std::size_t(r)] = hole[std::size_t(r)] = ".....####...";
    makeSheet(picture(sheetRows));
    makeHoles(hole);
    params.nestExtent = 12;
    EXPECT_EQ(place(part), 5);
    EXPECT_EQ(module.stored, (std::vector<storedCopy>{
                                 {5, 5, 1, true}, {7, 5, 1, true}, {5, 7, 1, true}, {7, 7, 1, true}, {0, 0, 0, true}}));
    EXPECT_EQ(worker.inHole, 0);
}

// While the first copy came from the holes, a fit that finds no room along the rest of the row,
// or lands more than one column step past the last fitted column, ends the row: the position is
// not tested on the sheet, which has room for it right of the hole. The copy left over starts the
// next cycle, in the other hole when there is one, else on the sheet's free rows.
TEST_F(PlaceGridFitExactHoles, InTheHolesAFitNowhereOrTooFarOnEndsTheRow)
{
    struct rowCase {
        const char* name;
        const char* holeRows; // rows 5 and 6 of the part-in-part map
        storedCopy third;
    };
    const rowCase cases[] = {
        {"no room further on", ".....####.......", {0, 0, 0, true}},
        {"the next hole past a step", ".....####...##..", {12, 5, 1, true}},
    };
    for (const rowCase& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        const std::size_t part = gridPart(picture({"##", "##"}), 3);
        std::vector<std::string> sheetRows(10, "................"), hole(10, "................");
        sheetRows[0] = sheetRows[1] = "################";
        sheetRows[5] = sheetRows[6] = ".....######.##..";
        makeSheet(picture(sheetRows));
        hole[5] = hole[6] = c.holeRows;
        makeHoles(hole);
        params.nestExtent = 10;
        EXPECT_EQ(place(part), 3);
        EXPECT_EQ(module.stored, (std::vector<storedCopy>{{5, 5, 1, true}, {7, 5, 1, true}, c.third}));
    }
}

// The pattern steps by whole cells (2, not its pitch of 1.6). Its first row starts at the first
// copy, in the hole; the second starts at the window's first column, where the holes refuse the
// positions left of the hole and the exact test takes them on the sheet, which has room there,
// at their whole cells and in no hole.
TEST_F(PlaceGridFitExactHoles, ThePositionsStepAndAreTestedAtWholeCells)
{
    const std::size_t part = gridPart(picture({"##", "##"}), 7, 1.6, 1.6);
    makeSheet(6, 12);
    std::vector<std::string> hole(6, "............");
    for (int r = 0; r < 4; ++r) hole[std::size_t(r)] = "......####..";
    makeHoles(hole);
    params.nestExtent = 6;
    EXPECT_EQ(place(part), 7);
    EXPECT_EQ(module.stored, (std::vector<storedCopy>{{6, 0, 1, true},
                                                      {8, 0, 1, true},
                                                      {0, 2, 0, true},
                                                      {2, 2, 0, true},
                                                      {4, 2, 0, true},
                                                      {6, 2, 1, true},
                                                      {8, 2, 1, true}}));
}

// Without a part-in-part map (as in a run, whose sheet map keeps the holes of the placed parts
// free) the pattern steps by the whole cells its maps need (2, not its pitch of 2.4) on the sheet,
// no copy in a hole.
TEST_F(PlaceGridFitExactHoles, WithoutAHoleMapThePatternStepsByWholeCellsOnTheSheet)
{
    const std::size_t part = gridPart(picture({"##", "##"}), 4, 2.4, 2.4);
    makeSheet(4, 12);
    EXPECT_EQ(place(part), 4);
    EXPECT_EQ(module.stored,
              (std::vector<storedCopy>{{0, 0, 0, false}, {2, 0, 0, false}, {4, 0, 0, false}, {6, 0, 0, false}}));
}

} // namespace
