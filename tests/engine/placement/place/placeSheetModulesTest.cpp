/*
 * Checks how a sheet reaches the placement's modules, how the common-edge sheet map is built, and
 * what is released after a sheet. Small placeModules subclasses are hooked into a placeWorker and
 * write down the calls or boxes they receive, so a test can compare both content and order. The
 * map tests share fixtures with a 100 by 40 sheet: one goes by the sheet's plain length and width,
 * the other fetches a drawing through the worker's hook. prepareCommonEdgeSheetMap fills the
 * angularCmap record and also writes usable sizes, area and window back into the sheet record, so
 * both are checked after a call.
 */
#include "engine/placement/place/placeSheetModules.h"

#include <gtest/gtest.h>

#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace zorafit;

namespace {

// Writes down every call of the sheet side, with the outlines handed over.
class recordingModules final : public placeModules {
public:
    void initModule3() override { calls.push_back("init3"); }
    void initModule2() override { calls.push_back("init2"); }
    // The sheet calls append the outline to their tag, so one string comparison covers which
    // module was called, in what order, and with which profiles.
    void module3Sheet(const nestDrawing& sheet) override { calls.push_back("sheet3 " + outline(sheet)); }
    void module2Sheet(const nestDrawing& sheet) override { calls.push_back("sheet2 " + outline(sheet)); }
    void releaseModule3Records() override { calls.push_back("records3"); }
    void freeModule3ContourSets() override { calls.push_back("sets3"); }
    void freeModule2ContourSets() override { calls.push_back("sets2"); }
    void resetModule2List() override { calls.push_back("list2"); }
    void freeEdgeModuleLists() override { calls.push_back("edge"); }

    // Profiles by their first line's start and their third line's start (the far corner).
    static std::string outline(const nestDrawing& sheet)
    {
        // Expects every profile to have at least three entities, with lines at index 0 and 2. In a
        // rectangle the third line starts at the corner opposite the first, so a box from (0, 0)
        // to (100, 50) becomes "[4 0,0 100,50]". Coordinates are cut to whole numbers, so
        // fractions would not show.
        std::string text;
        for (int p = 0; p < sheet.count; ++p) {
            const profileEntityList& e = *sheet.at(p)->entities;
            text += "[" + std::to_string(e.count) + " " + std::to_string(int(e.at(0)->lineStart().x)) + "," +
                    std::to_string(int(e.at(0)->lineStart().y)) + " " + std::to_string(int(e.at(2)->lineStart().x)) +
                    "," + std::to_string(int(e.at(2)->lineStart().y)) + "]";
        }
        return text;
    }

    std::vector<std::string> calls;
};

TEST(SheetMapRecordsCreate, OneRecordPerSheetMapKind)
{
    struct row {
        int commonEdge, alternate;
        std::size_t count;
    };
    // Two records come back only for commonEdge 1 with alternate 0; the other three combinations
    // give one. The records start without a cell map.
    for (const row& c : {row{0, 0, 1}, row{1, 0, 2}, row{1, 1, 1}, row{0, 1, 1}}) {
        std::vector<angularCmap> records = sheetMapRecordsCreate(c.commonEdge, c.alternate);
        EXPECT_EQ(records.size(), c.count) << c.commonEdge << c.alternate;
        for (const angularCmap& r : records) EXPECT_EQ(r.cmap, nullptr);
    }
}

TEST(ModuleSheet, OutlinesGoToTheModulesInTheirOrder)
{
    placeWorker worker;
    recordingModules modules;
    worker.modules = &modules;
    placeParams params;
    // The clipped box lies inside the usable one and differs from it on all four sides, so a swap
    // of the two profiles would change the recorded text.
    const geomBox usable{0, 0, 100, 50}, clipped{10, 5, 60, 40};

    // exactDistance still has its default here: module 3 gets the sheet, no init call comes first,
    // and module 2 is left alone.
    moduleSheetFromBoxes(worker, usable, clipped, params);
    EXPECT_EQ(modules.calls, (std::vector<std::string>{"sheet3 [4 0,0 100,50][4 10,5 60,40]"}));

    modules.calls.clear();
    params.exactDistance = 1;
    ASSERT_EQ(moduleSheetFromBoxes(worker, usable, clipped, params), 1);
    const std::string both = "[4 0,0 100,50][4 10,5 60,40]";
    // With exactDistance set, both init calls come before either sheet, and module 3 goes ahead of
    // module 2 in each pair. Both modules get the same two profiles.
    EXPECT_EQ(modules.calls, (std::vector<std::string>{"init3", "init2", "sheet3 " + both, "sheet2 " + both}));

    nestDrawing sheet(2, 2);
    dwgAddRectangleProfile(usable, sheet);
    modules.calls.clear();
    // Without exactDistance the drawing variant makes no module call and still returns 1, whereas
    // the box variant above hands module 3 its sheet.
    params.exactDistance = 0;
    ASSERT_EQ(moduleSheetFromDrawing(worker, sheet, params), 1);
    EXPECT_TRUE(modules.calls.empty());
    params.exactDistance = 1;
    moduleSheetFromDrawing(worker, sheet, params);
    EXPECT_EQ(modules.calls,
              (std::vector<std::string>{"init3", "init2", "sheet3 [4 0,0 100,50]", "sheet2 [4 0,0 100,50]"}));
}

// The exact modules' sheet box is cut to the local area on each side where the area lies inside
// it by more than 1e-5, and keeps a side the area leaves within 1e-5.
TEST(ClipBoxToLocalArea, EachSideOnlyBeyondTheSlack)
{
    struct row {
        const char* what;
        double area[4];
        double box[4];
    };
    const row rows[] = {
        {"an area well inside cuts every side", {10, 5, 30, 20}, {10, 5, 30, 20}},
        {"sides within 1e-5 stay", {0.000009, 0.000009, 39.999991, 24.999991}, {0, 0, 40, 25}},
        {"sides just beyond 1e-5 are cut",
         {0.000011, 0.000011, 39.999989, 24.999989},
         {0.000011, 0.000011, 39.999989, 24.999989}},
        {"an area beyond the box leaves it", {-5, -5, 50, 30}, {0, 0, 40, 25}},
    };
    for (const row& r : rows) {
        sheetRecord sheet;
        sheet.localArea.present = 1;
        sheet.localArea.minX = r.area[0];
        sheet.localArea.minY = r.area[1];
        sheet.localArea.maxX = r.area[2];
        sheet.localArea.maxY = r.area[3];
        // The function cuts the box in place, so each row needs a fresh one.
        geomBox box{0, 0, 40, 25};
        EXPECT_EQ(clipBoxToLocalArea(sheet, 0.0, box), 1) << r.what;
        // The tolerance is far below the 9e-6 by which the second row's area lies inside the box,
        // so a side cut despite the slack would fail here.
        EXPECT_NEAR(box.xmin, r.box[0], 1e-12) << r.what;
        EXPECT_NEAR(box.ymin, r.box[1], 1e-12) << r.what;
        EXPECT_NEAR(box.xmax, r.box[2], 1e-12) << r.what;
        EXPECT_NEAR(box.ymax, r.box[3], 1e-12) << r.what;
    }
    // A default sheet record has no local area: the call returns 0 and the box keeps its right
    // side.
    sheetRecord none;
    geomBox box{0, 0, 40, 25};
    EXPECT_EQ(clipBoxToLocalArea(none, 0.0, box), 0);
    EXPECT_EQ(box.xmax, 40.0);
}

TEST(PlaceReleaseModuleData, WhatIsFreedAfterASheet)
{
    struct row {
        int commonPunch, commonEdge, exact;
        std::vector<std::string> calls;
    };
    // commonPunch overrides the other two flags: the last row sets all three and still gets just
    // the record release. With exactDistance and no commonPunch, commonEdge decides between the
    // edge lists with both contour sets and the module 2 list with the module 3 sets. The records
    // are released last in every row.
    const row cases[] = {
        {0, 0, 0, {"records3"}},
        {0, 1, 1, {"edge", "sets3", "sets2", "records3"}},
        {0, 0, 1, {"list2", "sets3", "records3"}},
        {1, 1, 1, {"records3"}},
    };
    for (const row& c : cases) {
        placeWorker worker;
        recordingModules modules;
        worker.modules = &modules;
        placeParams params;
        params.commonPunch = c.commonPunch;
        params.commonEdge = c.commonEdge;
        params.exactDistance = c.exact;
        ASSERT_EQ(placeReleaseModuleData(worker, params), 1);
        EXPECT_EQ(modules.calls, c.calls) << c.commonPunch << c.commonEdge << c.exact;
    }
}

} // namespace

namespace {

// Keeps the boxes given to the rectangle hook; the other hooks stay as placeModules defines them.
class edgeSheet final : public placeModules {
public:
    void edgeRectangleSheet(const geomBox& box) override { boxes.push_back(box); }
    std::vector<geomBox> boxes;
};

class PrepareCommonEdgeSheetMap : public engineTest::fixture {
protected:
    PrepareCommonEdgeSheetMap()
    {
        engine.callbacks.error = engineTest::recordError;
        worker.modules = &edge;
        sheet.length = 100.0;
        sheet.width = 40.0;
        // Half the cutter (1) plus the clearance (0.5) is the 1.5 that per-side collars are
        // widened by.
        params.cutterDiameter = 2.0;
        params.clearance = 0.5;
    }
    placeWorker worker;
    edgeSheet edge;
    sheetRecord sheet;
    placeParams params;
    angularCmap record;
};

TEST_F(PrepareCommonEdgeSheetMap, CollarsTurnWithTheSheet)
{
    // Per-side collars: each margin is the collar, the clearance and half the cutter (1.5).
    sheet.collarKind = 1;
    // Along the length the margins take 4 + 2, leaving 94 of 100; across the width they take 2 +
    // 6, leaving 32 of 40. Cells are one unit wide, so these are also the column and row counts at
    // 0 degrees.
    sheet.collarLeft = 2.5;   // 4
    sheet.collarBottom = 0.5; // 2
    sheet.collarRight = 0.5;  // 2
    sheet.collarTop = 4.5;    // 6
    // The origin is the negative of the left and bottom margins as they lie after turning; the ref
    // values move the turned sheet's lower left corner to zero. At 270 degrees the sheet spans y
    // from -100 to 0, so refY is 100, and the bottom and right collars (2 and 2) become the left
    // and bottom margins.
    struct row {
        double angle;
        int rows, columns;
        double originX, originY, refX, refY;
    };
    // At 90 degrees the sheet spans x from -40 to 0: the top collar lies on the left, the left
    // collar at the bottom.
    for (const row& c :
         {row{0, 32, 94, -4, -2, 0, 0}, row{90, 94, 32, -6, -4, 40, 0}, row{270, 94, 32, -2, -2, 0, 100}}) {
        params.nestingAngle = c.angle;
        // The offset of 9 must have no effect while per-side collars are on; used as the margin it
        // would leave 100 - 18 = 82 cells along the length instead of 94.
        ASSERT_EQ(prepareCommonEdgeSheetMap(worker, sheet, params, 9.0, record), 1) << c.angle;
        EXPECT_EQ(record.angle, c.angle);
        EXPECT_EQ(record.cmap->rows, c.rows) << c.angle;
        EXPECT_EQ(record.cmap->columns, c.columns) << c.angle;
        EXPECT_EQ(record.originX, c.originX) << c.angle;
        EXPECT_EQ(record.originY, c.originY) << c.angle;
        EXPECT_EQ(record.refX, c.refX) << c.angle;
        EXPECT_EQ(record.refY, c.refY) << c.angle;
        // Usable length and width stay in the sheet's own directions at every angle, while rows
        // and columns swap. The area is the full 100 by 40, margins included.
        EXPECT_EQ(sheet.usableLength, 94.0);
        EXPECT_EQ(sheet.usableWidth, 32.0);
        EXPECT_EQ(sheet.area, 4000.0);
    }
    // Without per-side collars the offset is every margin; the edge module's box reaches half
    // the cutter beyond the usable box.
    sheet.collarKind = 0;
    params.nestingAngle = 0;
    // Drops the boxes of the calls above, so the count of one below belongs to the next call
    // alone.
    edge.boxes.clear();
    ASSERT_EQ(prepareCommonEdgeSheetMap(worker, sheet, params, 3.0, record), 1);
    EXPECT_EQ(record.cmap->columns, 94);
    EXPECT_EQ(record.cmap->rows, 34);
    ASSERT_EQ(edge.boxes.size(), 1u);
    // The usable box runs from 3 to 97 and from 3 to 37; half the cutter (1) on each side gives 2
    // on the left and 38 at the top.
    EXPECT_EQ(edge.boxes[0].xmin, 2.0);
    EXPECT_EQ(edge.boxes[0].ymax, 38.0);
    // The whole map is the window.
    EXPECT_EQ(record.windowLastRow, 34);
    EXPECT_EQ(record.windowLastColumn, 94);
    EXPECT_EQ(sheet.localArea.window[3], 94);
}

TEST_F(PrepareCommonEdgeSheetMap, TheLocalAreaGivesTheWindowAndCutsTheEdgeBox)
{
    sheet.localArea.present = 1;
    struct row {
        double minX, minY, maxX, maxY;
        std::uint16_t window[4];
    };
    // Windows are first row, first column, last row, last column, counted from 1. Relative to the
    // usable corner, 10 to 30 becomes 7 to 27, which is columns 8 to 27; 5 to 20 becomes 2 to 17,
    // rows 3 to 17. A start inside a cell moves on to the next one: 10.2 gives 7.2 and so column
    // 9. The end at 7.4 lies before that column, and the window still keeps one cell.
    const row cases[] = {
        {10.0, 5.0, 30.0, 20.0, {3, 8, 17, 27}},      // usable from (3, 3)
        {-50.0, -50.0, 500.0, 500.0, {1, 1, 34, 94}}, // larger than the map: the map
        {10.2, 5.2, 10.4, 5.4, {4, 9, 4, 9}},         // inside one cell: still one cell
    };
    for (const row& c : cases) {
        sheet.localArea.minX = c.minX;
        sheet.localArea.minY = c.minY;
        sheet.localArea.maxX = c.maxX;
        sheet.localArea.maxY = c.maxY;
        edge.boxes.clear();
        ASSERT_EQ(prepareCommonEdgeSheetMap(worker, sheet, params, 3.0, record), 1);
        // The window is stored twice, in the map record and in the sheet's local area, and the two
        // must agree.
        const std::uint16_t got[4] = {record.windowFirstRow, record.windowFirstColumn, record.windowLastRow,
                                      record.windowLastColumn};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got[i], c.window[i]) << c.minX << " " << i;
            EXPECT_EQ(sheet.localArea.window[i], c.window[i]);
        }
    }
    // The edge box: the usable box widened by the kerf, cut to the local area widened by it.
    ASSERT_EQ(edge.boxes.size(), 1u);
    // Holds the box of the last table row, since the list is cleared before each call: 10.2 - 1 =
    // 9.2 and 10.4 + 1 = 11.4.
    EXPECT_NEAR(edge.boxes[0].xmin, 9.2, 1e-12);
    EXPECT_NEAR(edge.boxes[0].xmax, 11.4, 1e-12);
}

TEST_F(PrepareCommonEdgeSheetMap, SheetsWithoutAMapReport707)
{
    std::snprintf(sheet.name.data(), sheet.name.size(), "Plate 1");
    // The report list is not a fixture member, so it is emptied first; an earlier report could
    // otherwise satisfy the checks below.
    engineTest::reports().clear();
    // An offset of 3 on both sides needs more than 6 units of width. The call then returns 0,
    // leaves the record without a map and names the sheet in the report.
    sheet.width = 4.0; // no room inside the offset
    EXPECT_EQ(prepareCommonEdgeSheetMap(worker, sheet, params, 3.0, record), 0);
    EXPECT_EQ(record.cmap, nullptr);
    ASSERT_FALSE(engineTest::reports().empty());
    EXPECT_EQ(engineTest::reports().back().number, 707);
    EXPECT_NE(engineTest::reports().back().text.find("Plate 1"), std::string::npos);
}

} // namespace

namespace {

// A drawing sheet of 100 by 40 with a 10 by 10 defect at (40, 10); the edge module's drawing
// sheet recorded after the sheet-drawing hook, in call order.
class drawingEdgeSheet final : public placeModules {
public:
    void edgeRectangleSheet(const geomBox&) override { calls->push_back("rectangle"); }
    void edgeDrawingSheet(const nestDrawing& sheet, const geomBox& box) override
    {
        calls->push_back("drawing " + std::to_string(sheet.count));
        boxes.push_back(box);
    }
    // Points to the fixture's list, which the sheet-drawing hook also writes to, so fetches and
    // module calls end up in one sequence. It must be set before a hook runs.
    std::vector<std::string>* calls = nullptr;
    std::vector<geomBox> boxes;
};

class PrepareCommonEdgeDrawingSheet : public engineTest::fixture {
protected:
    PrepareCommonEdgeDrawingSheet()
    {
        engine.callbacks.error = engineTest::recordError;
        engineTest::reports().clear();
        edge.calls = &calls;
        worker.modules = &edge;
        // Builds a new drawing per call and gives ownership to the caller. With giveDrawing off it
        // notes the fetch and returns a null pointer, which is how the missing-drawing case is
        // produced.
        worker.sheetDrawing = [this](const sheetRecord&) {
            calls.push_back("fetch");
            if (!giveDrawing) return std::unique_ptr<nestDrawing>();
            auto d = std::make_unique<nestDrawing>(10, 10);
            d->append(cellMapTest::rectangleProfile(0, 0, 100, 40));
            d->append(cellMapTest::rectangleProfile(40, 10, 10, 10, profileHole));
            return d;
        };
        std::snprintf(sheet.name.data(), sheet.name.size(), "Plate 2");
        sheet.shape.kind = partShapeNone;
        // The drawing path needs the sheet in the engine's sheet list; without the entry,
        // preparation fails with message 719.
        nestListsOf(engine).sheets = std::make_unique<nestSheetList>();
        nestListsOf(engine).sheets->append(sheet);
        params.cutterDiameter = 2.0;
    }
    // Whether the map's cell at the sheet point (on the turned sheet) is offered.
    bool offered(double x, double y) const
    {
        // Turns a sheet point into a cell counted from 1, using the latest record: with originX -3
        // and refX 0, x = 5 gives 2 and so column 3. Counting free cells over that single cell
        // then yields 1 or 0.
        const int row = int(std::floor(y + record.originY + record.refY)) + 1;
        const int column = int(std::floor(x + record.originX + record.refX)) + 1;
        int count = 0;
        cmapCountCells(*record.cmap, row, column, row, column, &count);
        return count == 1;
    }
    std::vector<std::string> calls;
    bool giveDrawing = true;
    placeWorker worker;
    drawingEdgeSheet edge;
    sheetRecord sheet;
    placeParams params;
    angularCmap record;
};

TEST_F(PrepareCommonEdgeDrawingSheet, TheOffsetDrawingGivesTheMapAndTheEdgeSheet)
{
    struct row {
        double angle;
        int rows, columns;
        double originX, originY, refX, refY;
        geomBox edgeBox;
    };
    // At 90 degrees the turned sheet spans x from -40 to 0; lengths stay the sheet's own.
    for (const row& c :
         {row{0, 34, 94, -3, -3, 0, 0, {2, 2, 98, 38}}, row{90, 94, 34, -3, -3, 40, 0, {-38, 2, -2, 98}}}) {
        calls.clear();
        edge.boxes.clear();
        params.nestingAngle = c.angle;
        ASSERT_EQ(prepareCommonEdgeSheetMap(worker, sheet, params, 3.0, record), 1) << c.angle;
        // The drawing is fetched once per call and reaches the edge module with two profiles, the
        // outline and the defect. A "rectangle" entry would fail the comparison.
        EXPECT_EQ(calls, (std::vector<std::string>{"fetch", "drawing 2"}));
        EXPECT_EQ(record.angle, c.angle);
        EXPECT_EQ(record.cmap->rows, c.rows) << c.angle;
        EXPECT_EQ(record.cmap->columns, c.columns) << c.angle;
        EXPECT_NEAR(record.originX, c.originX, 1e-9) << c.angle;
        EXPECT_NEAR(record.originY, c.originY, 1e-9) << c.angle;
        EXPECT_NEAR(record.refX, c.refX, 1e-9) << c.angle;
        EXPECT_NEAR(record.refY, c.refY, 1e-9) << c.angle;
        EXPECT_NEAR(sheet.length, 100.0, 1e-9);
        EXPECT_NEAR(sheet.width, 40.0, 1e-9);
        EXPECT_NEAR(sheet.usableLength, 94.0, 1e-9);
        EXPECT_NEAR(sheet.usableWidth, 34.0, 1e-9);
        // The defect's 10 by 10 is taken off the full sheet: 4000 - 100 = 3900. The offset does
        // not reduce the area.
        EXPECT_NEAR(sheet.area, 3900.0, 1e-6);
        EXPECT_EQ(record.boxLength, sheet.length);
        ASSERT_EQ(edge.boxes.size(), 1u);
        EXPECT_NEAR(edge.boxes[0].xmin, c.edgeBox.xmin, 1e-9) << c.angle;
        EXPECT_NEAR(edge.boxes[0].ymin, c.edgeBox.ymin, 1e-9) << c.angle;
        EXPECT_NEAR(edge.boxes[0].xmax, c.edgeBox.xmax, 1e-9) << c.angle;
        EXPECT_NEAR(edge.boxes[0].ymax, c.edgeBox.ymax, 1e-9) << c.angle;
        EXPECT_EQ(record.windowLastRow, c.rows);
        EXPECT_EQ(record.windowLastColumn, c.columns);
    }
    // The defect, grown by the offset, offers no cell; the sheet around it does.
    params.nestingAngle = 0;
    ASSERT_EQ(prepareCommonEdgeSheetMap(worker, sheet, params, 3.0, record), 1);
    // The defect covers x from 40 to 50 and grows by 3 to the range 37 to 53. The points 37.5 and
    // 52.5 are in the outermost blocked cells, 36.5 and 53.5 in the free cells next to them; y =
    // 15 runs through the defect's middle.
    for (double x : {37.5, 45.0, 52.5}) EXPECT_FALSE(offered(x, 15.0)) << x;
    for (double x : {5.0, 36.5, 53.5, 94.0}) EXPECT_TRUE(offered(x, 15.0)) << x;
}

TEST_F(PrepareCommonEdgeDrawingSheet, TheLocalAreaIsOneMoreEdgeProfileAndGivesTheWindow)
{
    sheet.localArea.present = 1;
    sheet.localArea.minX = 10.0;
    sheet.localArea.minY = 5.0;
    sheet.localArea.maxX = 30.0;
    sheet.localArea.maxY = 20.0;
    ASSERT_EQ(prepareCommonEdgeSheetMap(worker, sheet, params, 3.0, record), 1);
    // The third profile is the local area, added to the outline and the defect.
    EXPECT_EQ(calls, (std::vector<std::string>{"fetch", "drawing 3"}));
    // The same window as for the plain rectangle sheet with this area, because the usable corner
    // is again (3, 3).
    const std::uint16_t want[4] = {3, 8, 17, 27};
    const std::uint16_t got[4] = {record.windowFirstRow, record.windowFirstColumn, record.windowLastRow,
                                  record.windowLastColumn};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i], want[i]) << i;
        EXPECT_EQ(sheet.localArea.window[i], want[i]) << i;
    }
}

TEST_F(PrepareCommonEdgeDrawingSheet, FailuresReportAndLeaveNoMap)
{
    struct row {
        const char* what;
        bool drawing, listed;
        double offset;
        int message;
    };
    // Each row breaks one condition and has its own message number. In the last, an offset of 25
    // on both sides needs 50 units, more than the width of 40.
    const row cases[] = {
        {"no drawing", false, true, 3.0, 710},
        {"not in the sheet list", true, false, 3.0, 719},
        {"nothing left inside the offset", true, true, 25.0, 707},
    };
    for (const row& c : cases) {
        engineTest::reports().clear();
        calls.clear();
        giveDrawing = c.drawing;
        // A new list per case drops the entry made by the fixture or the previous row; it stays
        // empty when the sheet should not be found.
        nestListsOf(engine).sheets = std::make_unique<nestSheetList>();
        if (c.listed) nestListsOf(engine).sheets->append(sheet);
        EXPECT_EQ(prepareCommonEdgeSheetMap(worker, sheet, params, c.offset, record), 0) << c.what;
        EXPECT_EQ(record.cmap, nullptr) << c.what;
        // On failure the edge module must not have been given the sheet, even where the drawing
        // itself was fetched.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("drawing 2")), 0) << c.what;
        ASSERT_FALSE(engineTest::reports().empty()) << c.what;
        EXPECT_EQ(engineTest::reports().back().number, c.message) << c.what;
        EXPECT_NE(engineTest::reports().back().text.find("Plate 2"), std::string::npos) << c.what;
    }
}

} // namespace
