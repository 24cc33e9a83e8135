// The free place for the blade near a point of a finished layout: on hand-made maps, and through
// the public header on the maps of a layout being reported.

#include "engine/api/live/nestBladeSearch.h"

#include "engine/api/zorafit.h"
#include "engine/profiles/cellmap/cellMapFit.h"
#include "tests/engine/support/layoutCheckParts.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace zorafit;

// A 40 x 40 map of cells 0.5 wide, every cell taken but the block of the given rows and columns
// (from 1; an empty block leaves nothing free, rows 0 every cell free).
cellMapPtr freeCells(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    cellMapPtr map = cmapCreate(40, 40, cmapWorkPageSize, cmapWorkCapacity);
    if (firstRow == 0) return map;
    for (int i = 1; i <= 40; ++i) {
        cellMapRow& row = map->row(i - 1);
        if (i < firstRow || i > lastRow) {
            cmapMarkRange(row, 40, 1, 40);
            continue;
        }
        if (firstColumn > 1) cmapMarkRange(row, 40, 1, firstColumn - 1);
        if (lastColumn < 40) cmapMarkRange(row, 40, lastColumn + 1, 40 - lastColumn);
    }
    return map;
}

TEST(BladeSearch, TheWindowGrowsUntilTheBladeFitsOrCoversTheMap)
{
    struct row {
        const char* what;
        int block[4]; // first row, last row, first column, last column of the free cells
        double x, y;
        int found;
        double outX, outY;
    };
    // The blade is 1 wide, two cells: windows grow by ten cells on each side.
    const row rows[] = {
        {"every cell free: the first window's first row and column", {0, 0, 0, 0}, 10.0, 10.0, 1, 5.5, 5.5},
        {"near the map's corner the window is kept on the map", {0, 0, 0, 0}, 1.0, 1.0, 1, 1.0, 1.0},
        {"a free block far off: the window grows to it", {35, 37, 2, 4}, 10.0, 10.0, 1, 1.5, 18.0},
        {"a free block too small for the blade", {35, 36, 2, 4}, 10.0, 10.0, 0, -7.0, -7.0},
        {"nothing free", {1, 0, 1, 0}, 10.0, 10.0, 0, -7.0, -7.0},
    };
    const cellMapPtr blade = cmapCreate(3, 3, cmapWorkPageSize, cmapWorkCapacity);
    for (const row& r : rows) {
        const cellMapPtr free = freeCells(r.block[0], r.block[1], r.block[2], r.block[3]);
        const bladeSearchMaps maps{*free, *blade, nullptr, 0.0, 0.0, 0.5, 1.0};
        double x = -7.0, y = -7.0;
        EXPECT_EQ(bladeFindFreePlace(maps, r.x, r.y, &x, &y), r.found) << r.what;
        EXPECT_DOUBLE_EQ(x, r.outX) << r.what;
        EXPECT_DOUBLE_EQ(y, r.outY) << r.what;
    }
}

// ---- Through the public header: a ring (8 x 8, a hole of radius 2) and a plate (10 x 4) on a
// 30 x 12 sheet, asked from the nested-sheet callback.

constexpr double cellSize = 0.25;
constexpr double holeRadius = 2.0;

struct placedBox {
    std::string part;
    double x0, y0, x1, y1;
};

struct bladeAnswer {
    std::string what;
    double qx, qy;
    int found;
    double x, y;
};

struct bladeLayout {
    double length = 0.0, width = 0.0;
    std::vector<placedBox> boxes;
    std::vector<bladeAnswer> answers;
};

bladeLayout* layout = nullptr;

const placedBox* boxOf(const bladeLayout& l, const std::string& part)
{
    for (const placedBox& b : l.boxes)
        if (b.part == part) return &b;
    return nullptr;
}

// A circle of radius b at (x, y) lies on the sheet and touches no part, unless wholly inside the
// ring's hole.
bool bladeClear(const bladeLayout& l, double x, double y, double b)
{
    const double t = 1e-6;
    if (x - b < -t || y - b < -t || x + b > l.length + t || y + b > l.width + t) return false;
    for (const placedBox& p : l.boxes) {
        const double dx = std::max({p.x0 - x, 0.0, x - p.x1}), dy = std::max({p.y0 - y, 0.0, y - p.y1});
        if (std::hypot(dx, dy) >= b - t) continue;
        const double cx = (p.x0 + p.x1) / 2.0, cy = (p.y0 + p.y1) / 2.0;
        if (p.part == "ring" && std::hypot(x - cx, y - cy) + b <= holeRadius + t) continue;
        return false;
    }
    return true;
}

void ask(bladeLayout& l, const std::string& what, double x, double y)
{
    bladeAnswer a{what, x, y, 0, -7.0, -7.0};
    a.found = NGetUnTwistPtsFromTwistPts(x, y, &a.x, &a.y);
    l.answers.push_back(a);
}

int onBladeSheet(int)
{
    bladeLayout& l = *layout;
    char name[256];
    int number, rectangular, types = 0;
    double collar, area, partArea, cutArea, nestedLength, nestedWidth;
    NInqNestedSheet(name, &number, &rectangular, &l.length, &l.width, &collar, &area, &types, &partArea, &cutArea,
                    &nestedLength, &nestedWidth);
    for (int i = 1; i <= types; ++i) {
        char part[256];
        int instances = 0;
        NInqNestedPartType(i, part, &instances);
        for (int j = 1; j <= instances; ++j) {
            double xll, yll, xm, ym, length, width, angle;
            int mirror, id;
            NInqNestedInstance(i, j, &xll, &yll, &xm, &ym, &length, &width, &angle, &mirror, &id);
            l.boxes.push_back({part, xll, yll, xll + length, yll + width});
        }
    }
    for (const char* part : {"ring", "plate"})
        if (const placedBox* b = boxOf(l, part)) ask(l, part, (b->x0 + b->x1) / 2.0, (b->y0 + b->y1) / 2.0);
    // A sheet corner away from every part.
    for (double x : {1.5, l.length - 1.5})
        for (double y : {1.5, l.width - 1.5})
            if (l.answers.size() < 3 && bladeClear(l, x, y, 1.5)) ask(l, "free corner", x, y);
    return 1;
}

int onBladeError(int, int, int, const char*) { return 1; }
int onBladeProgress(int, const char*) { return 1; }
int onBladePart(const char* name, nestErrorCB) { return engineTest::drawLayoutCheckPart(name); }
int onBladeSheetGeometry(const char*, nestErrorCB) { return 1; }
int onBladeOrder(int, int) { return 0; }

TEST(BladeSearch, FindsFreeSpaceOnTheLayoutBeingReported)
{
    unsetenv("ZORAFIT_MODE");
    struct row {
        const char* what;
        int corner;
        int cutterPaths;
        double blade;
        bool found; // every place asked for is found
        int bestDirection = 0, masterPlate = 0;
    };
    const row rows[] = {
        {"the first corner", 1, 1, 0.5, true},
        {"the opposite corner", 3, 1, 0.5, true},
        {"no cutter paths: no maps", 1, 0, 0.5, false},
        {"a blade wider than the sheet", 1, 1, 20.0, false},
        {"the best direction's replay", 1, 1, 0.5, true, 1},
        {"a master plate", 1, 1, 0.5, true, 0, 1},
    };
    for (const row& r : rows) {
        tarnex::test::TempFolder temp{"tarnex-blade-search"};
        bladeLayout seen;
        layout = &seen;
        ASSERT_EQ(engineTest::openForRun(temp.path().c_str(), {onBladeError, onBladeProgress, onBladePart,
                                                               onBladeSheetGeometry, onBladeSheet, onBladeOrder}),
                  NRESULT_DONE);
        NStartSetParams();
        NSetResolution(cellSize);
        NSetClearance(0.2);
        NSetCutterDiameter(0.1);
        NSetParamsEnableCutterPathGeneration(r.cutterPaths);
        NSetParamsSetBladeWidth(r.blade);
        if (r.bestDirection) NSetApplyBestNestingDirection(r.bestDirection);
        if (r.masterPlate) NSetMasterPlateParams(1, 2, 10.0);
        NEndSetParam();
        NStartNewPartList();
        NAddPartInfo("ring", 1, 1, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0);
        NAddPartInfo("plate", 1, 1, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0);
        NEndNewPartList();
        NStartNestOrder();
        NAddSheetInfo("sheet", 1, 1, 1, 30.0, 12.0, 0, 0, 0, 0, 0, r.corner, 'X', 'N', 0, 0.5, 0, 0);
        EXPECT_EQ(NNestOrder(), 1) << r.what;
        // The maps end with the run.
        double x = -7.0, y = -7.0;
        EXPECT_EQ(NGetUnTwistPtsFromTwistPts(15.0, 6.0, &x, &y), 0) << r.what;
        EXPECT_EQ(x, -7.0) << r.what;
        NCloseZorafit();
        layout = nullptr;

        ASSERT_EQ(seen.boxes.size(), 2u) << r.what;
        ASSERT_EQ(seen.answers.size(), 3u) << r.what;
        const double b = r.blade, reach = 5 * std::max(1.0, std::trunc(b / cellSize)) * cellSize + b;
        for (const bladeAnswer& a : seen.answers) {
            const std::string what = std::string(r.what) + ", at the " + a.what;
            if (!r.found) {
                EXPECT_EQ(a.found, 0) << what;
                EXPECT_EQ(a.x, -7.0) << what;
                EXPECT_EQ(a.y, -7.0) << what;
                continue;
            }
            ASSERT_EQ(a.found, 1) << what;
            EXPECT_TRUE(bladeClear(seen, a.x, a.y, b)) << what << ": " << a.x << ", " << a.y;
            // The blade's centre: a cell corner moved by the blade width.
            EXPECT_NEAR(std::remainder(a.x - b, cellSize), 0.0, 1e-9) << what;
            EXPECT_NEAR(std::remainder(a.y - b, cellSize), 0.0, 1e-9) << what;
            // With room around it the first window finds the place.
            if (a.what == "free corner") {
                EXPECT_LE(std::fabs(a.x - a.qx), reach) << what;
                EXPECT_LE(std::fabs(a.y - a.qy), reach) << what;
            }
        }
        if (r.found) {
            // In the ring, the only free cells within reach are those of its hole.
            const placedBox& ring = *boxOf(seen, "ring");
            EXPECT_LE(std::hypot(seen.answers[0].x - (ring.x0 + ring.x1) / 2.0,
                                 seen.answers[0].y - (ring.y0 + ring.y1) / 2.0),
                      holeRadius - b + 1e-6)
                << r.what;
        }
    }
}

} // namespace
