// An order nested end to end through the public header alone: parts drawn through the geometry
// callbacks (closed profiles with holes, arcs and loose primitives), rectangular and outline
// sheets, the run with its progress and nested-sheet callbacks, every layout read back through
// the result inquiries, the run totals, and a closed engine that leaves no work folder. With
// TARNEX_NEST_LAYOUTS set, the layouts are written out for the outline check of nestLayoutCheck.py.

#include "engine/api/zorafit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;

struct placedCopy {
    std::string part;
    double angle, x, y, xll, yll, length, width;
    int id;
};

struct layout {
    std::string sheet;
    int copies = 0;
    double length = 0.0, width = 0.0, partArea = 0.0;
    std::vector<placedCopy> placed;
};

struct runRecord {
    std::vector<int> messages;
    std::vector<layout> layouts;
    std::map<int, int> progressCodes;
    int orderCalls = 0;
    int orderTypes = 0, orderSheets = 0;
    int stopAfterSheets = -1; // the nested-sheet callback answers 0 after this many
};

runRecord* record = nullptr;

int onError(int number, int, int, const char*)
{
    record->messages.push_back(number);
    return 1;
}

int onProgress(int code, const char*)
{
    ++record->progressCodes[code];
    return 1;
}

void square(double x0, double y0, double x1, double y1)
{
    NDwgAddLine(x0, y0, x1, y0);
    NDwgAddLine(x1, y0, x1, y1);
    NDwgAddLine(x1, y1, x0, y1);
    NDwgAddLine(x0, y1, x0, y0);
}

// The parts as the caller draws them.
int onPartGeometry(const char* name, nestErrorCB)
{
    const std::string part(name);
    NDwgGeomStart();
    if (part == "wedge") {
        // Loose primitives, out of order and one reversed: the engine chains them.
        NDwgPrimsStart();
        NDwgAddLine(6, 0, 0, 5);
        NDwgAddLine(0, 0, 6, 0);
        NDwgAddLine(0, 0, 0, 5);
        NDwgPrimsEnd();
    } else {
        NDwgProfsStart(0);
        NDwgClosedProfStart(1);
        if (part == "plate") {
            square(0, 0, 10, 4);
        } else if (part == "ring") {
            square(0, 0, 8, 8);
        } else if (part == "tab") {
            // A 6 x 3 bar with a half-round end.
            NDwgAddLine(0, 0, 6, 0);
            NDwgAddArc(6, 1.5, 6, 0, pi);
            NDwgAddLine(6, 3, 0, 3);
            NDwgAddLine(0, 3, 0, 0);
        }
        NDwgClosedProfEnd();
        if (part == "ring") {
            NDwgClosedProfStart(0);
            NDwgAddCircle(4, 4, 2);
            NDwgClosedProfEnd();
        }
        NDwgProfsEnd();
    }
    NDwgGeomEnd();
    return 1;
}

// The outline sheet: a 40 x 30 plate with a 12 x 10 corner cut away and a defect.
int onSheetGeometry(const char*, nestErrorCB)
{
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    NDwgAddLine(0, 0, 40, 0);
    NDwgAddLine(40, 0, 40, 20);
    NDwgAddLine(40, 20, 28, 20);
    NDwgAddLine(28, 20, 28, 30);
    NDwgAddLine(28, 30, 0, 30);
    NDwgAddLine(0, 30, 0, 0);
    NDwgClosedProfEnd();
    NDwgClosedProfStart(0);
    NDwgAddCircle(15, 15, 3);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

int onNestedSheet(int copies)
{
    layout l;
    l.copies = copies;
    double resolution, cutter, clearance, partOffset, sheetOffset;
    EXPECT_EQ(NInqNestedParameters(&resolution, &cutter, &clearance, &partOffset, &sheetOffset), 1);
    EXPECT_EQ(sheetOffset, 0.0);
    char name[256];
    int number, rectangular, types;
    double length, width, collar, area, cutArea, nestedLength, nestedWidth;
    EXPECT_EQ(NInqNestedSheet(name, &number, &rectangular, &length, &width, &collar, &area, &types, &l.partArea,
                              &cutArea, &nestedLength, &nestedWidth),
              1);
    l.sheet = name;
    l.length = length;
    l.width = width;
    EXPECT_GT(types, 0);
    EXPECT_LE(nestedLength, length + 1e-9);
    for (int i = 1; i <= types; ++i) {
        char part[256];
        int instances = 0;
        EXPECT_EQ(NInqNestedPartType(i, part, &instances), 1);
        EXPECT_GT(instances, 0);
        for (int j = 1; j <= instances; ++j) {
            placedCopy c;
            c.part = part;
            int mirror;
            EXPECT_EQ(
                NInqNestedInstance(i, j, &c.xll, &c.yll, &c.x, &c.y, &c.length, &c.width, &c.angle, &mirror, &c.id), 1);
            EXPECT_EQ(mirror, 0);
            l.placed.push_back(c);
        }
    }
    int edges = -1;
    EXPECT_EQ(NInqCommonEdgeCount(&edges), 1);
    EXPECT_EQ(edges, 0);
    int cuts = -1;
    EXPECT_EQ(NInqGuillotineCutCount(&cuts), 1);
    EXPECT_EQ(cuts, 0);
    record->layouts.push_back(l);
    if (record->stopAfterSheets >= 0 && static_cast<int>(record->layouts.size()) >= record->stopAfterSheets) return 0;
    return 1;
}

int onNestedOrder(int types, int sheets)
{
    ++record->orderCalls;
    record->orderTypes = types;
    record->orderSheets = sheets;
    return 0;
}

struct partSpec {
    const char* name;
    int quantity;
    double area;
};
constexpr partSpec partSpecs[] = {
    {"plate", 9, 40.0},
    {"ring", 4, 64.0 - pi * 4.0},
    {"wedge", 6, 15.0},
    {"tab", 5, 18.0 + pi * 1.125},
};

class NestRunCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        record = &run;
        open();
    }
    // An open engine with the callbacks, the parameters, the parts and an order started.
    void open(bool allParts = true)
    {
        ASSERT_EQ(NOpenZorafit(temp.path().c_str(), 1, onError), NRESULT_DONE);
        NStartSettingCallBacks();
        NSetErrorHandlerCB(onError);
        NSetProgressFunctionCB(onProgress);
        NSetNewPartGeomHandleCB(onPartGeometry);
        NSetNewSheetGeomHandleCB(onSheetGeometry);
        NSetNestedSheetResultCB(onNestedSheet);
        NSetNestedOrderResultCB(onNestedOrder);
        NEndSettingCallBacks();
        NStartSetParams();
        NSetResolution(0.25);
        NSetClearance(0.2);
        NSetCutterDiameter(0.1);
        NEndSetParam();
        NStartNewPartList();
        if (allParts)
            for (const partSpec& p : partSpecs)
                ASSERT_EQ(NAddPartInfo(p.name, p.quantity, p.quantity, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        else NAddPartInfo("plate", 12, 12, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0);
        NEndNewPartList();
        ASSERT_EQ(NStartNestOrder(), 1);
    }
    void reopen(bool allParts = true)
    {
        NCloseZorafit();
        run.layouts.clear();
        run.messages.clear();
        open(allParts);
    }
    void TearDown() override
    {
        NCloseZorafit();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path()))
            ADD_FAILURE() << "left behind: " << entry.path();
        record = nullptr;
    }

    // The layouts for the outline check: each copy from its part's outline turned by its angle
    // about the origin and moved to its matrix point, kept the implied distances apart.
    void writeLayouts(double gap, double edge)
    {
        const char* out = std::getenv("TARNEX_NEST_LAYOUTS");
        if (!out) return;
        std::ofstream f(out, std::ios::app);
        for (const layout& l : run.layouts) {
            f << "layout " << l.sheet << " " << (l.sheet == "outline" ? "outline" : "rectangle") << " " << l.length
              << " " << l.width << " " << gap << " " << edge << "\n";
            for (const placedCopy& c : l.placed) f << c.part << " " << c.angle << " " << c.x << " " << c.y << "\n";
            f << "end\n";
        }
    }

    tarnex::test::TempFolder temp{"tarnex-nest-run"};
    runRecord run;
};

TEST_F(NestRunCalls, OrderOfDrawnPartsNestsOntoSheetsAndReadsBack)
{
    ASSERT_EQ(NAddSheetInfo("small", 2, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    ASSERT_EQ(NAddSheetInfo("outline", 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    EXPECT_EQ(NNestOrder(), 1);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    ASSERT_FALSE(run.layouts.empty());
    EXPECT_EQ(run.orderCalls, 1);
    EXPECT_GT(run.progressCodes[3], 0);
    EXPECT_GT(run.progressCodes[0], 0);

    // Every part nested its quantity, counted alike by the layouts and the run totals.
    std::map<std::string, int> onLayouts;
    int sheetsUsed = 0;
    for (const layout& l : run.layouts) {
        sheetsUsed += l.copies;
        double area = 0.0;
        for (const placedCopy& c : l.placed) {
            onLayouts[c.part] += l.copies;
            for (const partSpec& p : partSpecs)
                if (c.part == p.name) area += p.area;
            EXPECT_NEAR(std::fmod(c.angle, 90.0), 0.0, 1e-9);
        }
        EXPECT_NEAR(l.partArea, area, 1e-6 * area);
    }
    for (const partSpec& p : partSpecs) EXPECT_EQ(onLayouts[p.name], p.quantity) << p.name;
    EXPECT_EQ(run.orderSheets, sheetsUsed);
    std::map<std::string, int> totals;
    char name[256];
    int count = 0;
    while (NInqPartNested(name, &count) == 1) totals[name] = count;
    for (const partSpec& p : partSpecs) EXPECT_EQ(totals[p.name], p.quantity) << p.name;
    EXPECT_EQ(NInqPartNested(name, &count), 1) << "a finished walk starts again";
    int layouts = 0, sheetTotal = 0;
    while (NInqSheetTotalNested(name, &layouts) == 1) sheetTotal += layouts;
    EXPECT_EQ(sheetTotal, sheetsUsed);
    // The gap of two grown parts and the distance to the edge: part offset twice, and the
    // collar with half the clearance and the part offset.
    writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
}

TEST_F(NestRunCalls, RepeatedLayoutIsReportedOnceWithItsCopies)
{
    reopen(false);
    // Four grown plates fit a 22 x 10 sheet; twelve take three identical copies.
    ASSERT_EQ(NAddSheetInfo("quad", 5, 1, 1, 22.0, 10.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.0, 0, 0), 1);
    EXPECT_EQ(NNestOrder(), 1);
    ASSERT_EQ(run.layouts.size(), 1u);
    EXPECT_EQ(run.layouts[0].copies, 3);
    EXPECT_EQ(run.layouts[0].placed.size(), 4u);
    EXPECT_EQ(run.orderSheets, 3);
    char name[256];
    int layouts = 0;
    EXPECT_EQ(NInqSheetTotalNested(name, &layouts), 1);
    EXPECT_EQ(std::string(name), "quad");
    EXPECT_EQ(layouts, 3);
}

TEST_F(NestRunCalls, EveryReferenceCornerAndDirectionNestsInsideTheSheet)
{
    const char directions[] = {'X', 'Y'};
    for (char direction : directions)
        for (int corner = 1; corner <= 4; ++corner) {
            SCOPED_TRACE(testing::Message() << "corner " << corner << ", direction " << direction);
            reopen();
            ASSERT_EQ(NAddSheetInfo("small", 2, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, corner, direction, 'N', 0, 0.5, 0, 0),
                      1);
            ASSERT_EQ(NAddSheetInfo("outline", 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, corner, direction, 'N', 0, 0.5, 0, 0), 1);
            EXPECT_EQ(NNestOrder(), 1);
            EXPECT_TRUE(run.messages.empty());
            int placed = 0;
            for (const layout& l : run.layouts) placed += static_cast<int>(l.placed.size()) * l.copies;
            EXPECT_EQ(placed, 9 + 4 + 6 + 5);
            writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
        }
}

TEST_F(NestRunCalls, StopFromTheNestedSheetCallbackEndsTheRun)
{
    run.stopAfterSheets = 1;
    ASSERT_EQ(NAddSheetInfo("small", 4, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    EXPECT_EQ(NNestOrder(), NRESULT_ERROR);
    EXPECT_EQ(run.layouts.size(), 1u);
    EXPECT_EQ(run.orderCalls, 0);
    // The stopped order has no sheet list left.
    run.messages.clear();
    EXPECT_EQ(NNestOrder(), NRESULT_NOTHING);
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(run.messages.back(), 507);
}

TEST_F(NestRunCalls, InquiriesOutsideTheOrderStateAreFatal)
{
    NCloseZorafit();
    ASSERT_EQ(NOpenZorafit(temp.path().c_str(), 1, onError), NRESULT_DONE);
    char name[256];
    int count;
    EXPECT_EQ(NInqPartNested(name, &count), NRESULT_ERROR);
    EXPECT_EQ(NNestOrder(), NRESULT_ERROR);
    ASSERT_EQ(run.messages.size(), 2u);
    EXPECT_EQ(run.messages[0], 16);
    EXPECT_EQ(run.messages[1], 503);
}

} // namespace
