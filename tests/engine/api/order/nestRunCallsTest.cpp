// An order nested end to end through the public header alone: parts drawn through the geometry
// callbacks (closed profiles with holes, arcs and loose primitives), rectangular and outline
// sheets, the run with its progress and nested-sheet callbacks, every layout read back through
// the result inquiries, the run totals, and a closed engine that leaves no work folder. With
// TARNEX_NEST_LAYOUTS set, the layouts are written out for the outline check of nestLayoutCheck.py.

#include "engine/api/zorafit.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

struct placedCopy {
    std::string part;
    double angle, x, y, xll, yll, length, width;
    int id;
};

struct cutLine {
    double x1, y1, x2, y2;
};

struct layout {
    std::string sheet;
    int copies = 0;
    double length = 0.0, width = 0.0, partArea = 0.0;
    std::vector<placedCopy> placed;
    std::vector<cutLine> cuts;
};

struct runRecord {
    std::vector<int> messages;
    std::vector<layout> layouts;
    std::map<int, int> progressCodes;
    std::vector<int> sizeReports; // the code of each report of a placed copy with the nest size
    int orderCalls = 0;
    int orderTypes = 0, orderSheets = 0;
    int stopAfterSheets = -1; // the nested-sheet callback answers 0 after this many
    bool guillotine = false;
    int flatEnd = 0; // the flat-end method of the run
    bool accurate = false;
    bool filler = false;   // optional copies with the filler option
    int quantityTimes = 1; // each part's quantity, times this
};

runRecord* record = nullptr;

int onError(int number, int, int, const char*)
{
    record->messages.push_back(number);
    return 1;
}

int onProgress(int code, const char* text)
{
    ++record->progressCodes[code];
    if (text && std::string(text).find("Nest size") != std::string::npos) record->sizeReports.push_back(code);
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
        } else if (part == "slant") {
            // A bar lying at 45 degrees.
            NDwgAddLine(0, 0, 7, 7);
            NDwgAddLine(7, 7, 6, 8);
            NDwgAddLine(6, 8, -1, 1);
            NDwgAddLine(-1, 1, 0, 0);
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
    if (!record->guillotine) {
        EXPECT_EQ(cuts, 0);
    }
    for (int n = 1; n <= cuts; ++n) {
        cutLine c{};
        EXPECT_EQ(NInqGuillotineCutInfo(n, &c.x1, &c.y1, &c.x2, &c.y2), 1);
        l.cuts.push_back(c);
    }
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

// The distinct matrix-point columns and rows of a layout whose copies all share one angle.
std::pair<std::size_t, std::size_t> latticeOf(const layout& l)
{
    std::set<long> xs, ys;
    for (const placedCopy& c : l.placed) {
        EXPECT_NEAR(c.angle, l.placed.front().angle, 1e-9);
        xs.insert(std::lround(c.x * 1000.0));
        ys.insert(std::lround(c.y * 1000.0));
    }
    return {xs.size(), ys.size()};
}

// A box of a placed copy: lower left and upper right.
struct box {
    double x0, y0, x1, y1;
};

box boxOf(const placedCopy& c) { return {c.xll, c.yll, c.xll + c.length, c.yll + c.width}; }

// True when straight cuts from side to side of the region can part the boxes one from another.
bool guillotineSeparable(const std::vector<box>& boxes)
{
    if (boxes.size() <= 1) return true;
    constexpr double t = 1e-6;
    for (int axis = 0; axis < 2; ++axis)
        for (const box& b : boxes) {
            const double at = axis == 0 ? b.x1 : b.y1;
            std::vector<box> low, high;
            bool crossed = false;
            for (const box& o : boxes) {
                const double lo = axis == 0 ? o.x0 : o.y0, hi = axis == 0 ? o.x1 : o.y1;
                if (hi <= at + t) low.push_back(o);
                else if (lo >= at - t) high.push_back(o);
                else crossed = true;
            }
            if (!crossed && !low.empty() && !high.empty()) return guillotineSeparable(low) && guillotineSeparable(high);
        }
    return false;
}

// A cut line runs through no copy's inside.
bool cutsMissTheCopies(const layout& l)
{
    constexpr double t = 1e-6;
    for (const cutLine& c : l.cuts)
        for (const placedCopy& p : l.placed) {
            const box b = boxOf(p);
            const double x0 = std::min(c.x1, c.x2), x1 = std::max(c.x1, c.x2);
            const double y0 = std::min(c.y1, c.y2), y1 = std::max(c.y1, c.y2);
            if (x0 < b.x1 - t && x1 > b.x0 + t && y0 < b.y1 - t && y1 > b.y0 + t) return false;
        }
    return true;
}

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
        engineTest::installRunCallbacks(
            {onError, onProgress, onPartGeometry, onSheetGeometry, onNestedSheet, onNestedOrder});
        NStartSetParams();
        NSetResolution(0.25);
        NSetClearance(0.2);
        NSetCutterDiameter(0.1);
        if (run.flatEnd) {
            EXPECT_EQ(NSetFlatEndParams(run.flatEnd, 10.0), 1);
        }
        if (run.guillotine) {
            EXPECT_EQ(NSetGuillotineCut(1), 1);
        }
        if (run.accurate) {
            EXPECT_EQ(NSetAccuNest(1), 1);
        }
        if (run.filler) {
            EXPECT_EQ(NSetFillerWithMainQty(1), 1);
            EXPECT_EQ(NSetFitMaxOnLast(1), 1);
        }
        NEndSetParam();
        NStartNewPartList();
        if (moreParts) moreParts();
        else if (allParts)
            for (const partSpec& p : partSpecs)
                ASSERT_EQ(NAddPartInfo(p.name, p.quantity * run.quantityTimes, p.quantity * run.quantityTimes, 0, 0, 0,
                                       90.0, 'N', 0, 2, 0, 0),
                          1);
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
    // A sheet named in edges keeps its own edge distance; a defect keeps its own distance when
    // one is given (else the edge's).
    void writeLayouts(double gap, double edge, const std::map<std::string, double>& edges = {}, double defect = -1.0)
    {
        const char* out = std::getenv("TARNEX_NEST_LAYOUTS");
        if (!out) return;
        std::ofstream f(out, std::ios::app);
        for (const layout& l : run.layouts) {
            const auto own = edges.find(l.sheet);
            f << "layout " << l.sheet << " " << (l.sheet == "outline" ? "outline" : "rectangle") << " " << l.length
              << " " << l.width << " " << gap << " " << (own != edges.end() ? own->second : edge);
            if (defect >= 0.0) f << " " << defect;
            f << "\n";
            for (const placedCopy& c : l.placed) f << c.part << " " << c.angle << " " << c.x << " " << c.y << "\n";
            f << "end\n";
        }
    }

    // The member asked for as a pair cluster of the kind, eight copies nested on sheets of the
    // size: every copy placed, each checked to be the member's.
    std::vector<placedCopy> nestPairsOf(const std::string& member, int kind, double length, double width,
                                        int quantity = 8, double stepAngle = 90.0, int fitType = 2)
    {
        NCloseZorafit();
        moreParts = [member, kind, quantity, stepAngle, fitType] {
            ASSERT_EQ(NAddPartInfo(member.c_str(), quantity, quantity, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
            ASSERT_EQ(NStartCluster("pair", kind, 0, 0, 0), 1);
            ASSERT_EQ(NAddClusterElement(member.c_str(), 0, 0.0, 0.0, 0.0), 1);
            ASSERT_EQ(NAddPairInfo("pair", stepAngle, 'N', 1, fitType), 1);
            ASSERT_EQ(NEndCluster(), 1);
        };
        open();
        EXPECT_EQ(NAddSheetInfo("plate", 4, 1, 1, length, width, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
        EXPECT_EQ(NNestOrder(), 1);
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        std::vector<placedCopy> copies;
        for (const layout& l : run.layouts)
            for (const placedCopy& c : l.placed) {
                EXPECT_EQ(c.part, member);
                copies.push_back(c);
            }
        return copies;
    }

    tarnex::test::TempFolder temp{"tarnex-nest-run"};
    runRecord run;
    // The part list instead of the standard parts, when given.
    std::function<void()> moreParts;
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

TEST_F(NestRunCalls, ALargeOrderFillsEveryKindOfSheet)
{
    // Four times the parts over plain rectangles, a local area, four collar widths, the outline
    // with its defect and a narrow strip of many copies: each part nested its quantity, each copy
    // inside the region its sheet offers, the totals those of the layouts times their copies.
    run.quantityTimes = 4;
    reopen();
    const double collars[4] = {3.0, 1.0, 2.0, 4.0}; // left, top, right, bottom
    ASSERT_EQ(NAddSheetInfo("plain", 2, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    ASSERT_EQ(NAddSheetInfo("window", 2, 1, 1, 40.0, 30.0, 1, 5.0, 4.0, 33.0, 24.0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    ASSERT_EQ(NAddSheetInfo2("framed", 2, 1, 1, 36.0, 26.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, collars, 0, 0), 1);
    ASSERT_EQ(NAddSheetInfo("outline", 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    ASSERT_EQ(NAddSheetInfo("strip", 30, 1, 1, 22.0, 10.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.0, 0, 0), 1);
    EXPECT_EQ(NNestOrder(), 1);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    struct region {
        double x0, y0, x1, y1;
    };
    const std::map<std::string, region> regions = {
        {"plain", {0.5, 0.5, 29.5, 19.5}},   {"window", {5.0, 4.0, 33.0, 24.0}}, {"framed", {3.0, 4.0, 34.0, 25.0}},
        {"outline", {0.5, 0.5, 39.5, 29.5}}, {"strip", {0.0, 0.0, 22.0, 10.0}},
    };
    std::map<std::string, int> onLayouts, sheetCopies;
    int sheetsUsed = 0;
    bool repeated = false;
    for (const layout& l : run.layouts) {
        sheetsUsed += l.copies;
        sheetCopies[l.sheet] += l.copies;
        repeated = repeated || l.copies > 1;
        const region& r = regions.at(l.sheet);
        for (const placedCopy& c : l.placed) {
            onLayouts[c.part] += l.copies;
            SCOPED_TRACE(l.sheet + " " + c.part);
            EXPECT_GE(c.xll, r.x0 - 1e-6);
            EXPECT_GE(c.yll, r.y0 - 1e-6);
            EXPECT_LE(c.xll + c.length, r.x1 + 1e-6);
            EXPECT_LE(c.yll + c.width, r.y1 + 1e-6);
        }
    }
    for (const partSpec& p : partSpecs) EXPECT_EQ(onLayouts[p.name], 4 * p.quantity) << p.name;
    EXPECT_EQ(run.orderSheets, sheetsUsed);
    EXPECT_GE(sheetCopies.size(), 4u) << "the order needs most of the sheet types";
    EXPECT_TRUE(repeated) << "the strip repeats its layout";
    std::map<std::string, int> totals;
    char name[256];
    int count = 0;
    while (NInqPartNested(name, &count) == 1) totals[name] = count;
    for (const partSpec& p : partSpecs) EXPECT_EQ(totals[p.name], 4 * p.quantity) << p.name;
    std::map<std::string, int> sheetTotals;
    while (NInqSheetTotalNested(name, &count) == 1) sheetTotals[name] = count;
    for (const auto& [sheet, copies] : sheetCopies) EXPECT_EQ(sheetTotals[sheet], copies) << sheet;
    // The framed sheet keeps at least its narrowest collar to the edge; a defect grows by the
    // part offset alone (half the clearance and half the cutter), like the part beside it.
    writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2, {{"window", 0.0}, {"framed", 1.0}, {"strip", 0.0 + 0.1 + 0.2}},
                 2 * (0.1 + 0.05));
    run.quantityTimes = 1;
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

TEST_F(NestRunCalls, GuillotineLayoutsArePartedByTheirReportedCuts)
{
    const char directions[] = {'X', 'Y'};
    for (char direction : directions)
        for (int corner : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "corner " << corner << ", direction " << direction);
            run.guillotine = true;
            reopen();
            ASSERT_EQ(NAddSheetInfo("small", 4, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, corner, direction, 'N', 0, 0.5, 0, 0),
                      1);
            EXPECT_EQ(NNestOrder(), 1);
            int placed = 0;
            for (const layout& l : run.layouts) {
                placed += static_cast<int>(l.placed.size()) * l.copies;
                std::vector<box> boxes;
                for (const placedCopy& c : l.placed) {
                    boxes.push_back(boxOf(c));
                    EXPECT_GE(c.xll, -1e-6);
                    EXPECT_GE(c.yll, -1e-6);
                    EXPECT_LE(c.xll + c.length, l.length + 1e-6);
                    EXPECT_LE(c.yll + c.width, l.width + 1e-6);
                }
                EXPECT_TRUE(guillotineSeparable(boxes));
                if (l.placed.size() > 1) {
                    EXPECT_FALSE(l.cuts.empty());
                }
                EXPECT_TRUE(cutsMissTheCopies(l));
                for (const cutLine& c : l.cuts) {
                    EXPECT_TRUE(std::fabs(c.x1 - c.x2) < 1e-6 || std::fabs(c.y1 - c.y2) < 1e-6);
                    for (double x : {c.x1, c.x2}) EXPECT_TRUE(x >= -1e-6 && x <= l.length + 1e-6) << x;
                    for (double y : {c.y1, c.y2}) EXPECT_TRUE(y >= -1e-6 && y <= l.width + 1e-6) << y;
                }
            }
            EXPECT_EQ(placed, 9 + 4 + 6 + 5);
            // With guillotine cuts the part offset is half the cutter and clearance: the cut's kerf.
            writeLayouts(2 * 0.15, 0.5 + 0.1 + 0.15);
            // A cut number outside the last layout's list is refused with its message.
            run.messages.clear();
            double x1, y1, x2, y2;
            EXPECT_EQ(NInqGuillotineCutInfo(0, &x1, &y1, &x2, &y2), NRESULT_NOTHING);
            ASSERT_FALSE(run.messages.empty());
            EXPECT_EQ(run.messages.back(), 1026);
        }
}

TEST_F(NestRunCalls, FlatEndNestsTheLastSheetAgainAndReportsItOnce)
{
    // Each sheet length nested without and with flat end: the same sheets are reported, the copy
    // that takes the last parts is nested once or twice more, and the layout kept is no taller.
    struct outcome {
        int starts = 0;
        std::size_t layouts = 0;
        double lastExtent = 0.0;
    };
    for (double length : {60.0, 25.0}) {
        outcome seen[2];
        for (int flatEnd = 0; flatEnd <= 1; ++flatEnd) {
            SCOPED_TRACE(testing::Message() << "length " << length << ", flat end " << flatEnd);
            run.flatEnd = flatEnd;
            reopen();
            run.progressCodes.clear();
            ASSERT_EQ(NAddSheetInfo("sheet", 4, 1, 1, length, 30.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
            EXPECT_EQ(NNestOrder(), 1);
            EXPECT_TRUE(run.messages.empty());
            ASSERT_FALSE(run.layouts.empty());
            int placed = 0;
            for (const layout& l : run.layouts) placed += static_cast<int>(l.placed.size()) * l.copies;
            EXPECT_EQ(placed, 9 + 4 + 6 + 5);
            outcome& o = seen[flatEnd];
            o.starts = run.progressCodes[3];
            o.layouts = run.layouts.size();
            for (const placedCopy& c : run.layouts.back().placed)
                o.lastExtent = std::max(o.lastExtent, c.yll + c.width);
            writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
        }
        SCOPED_TRACE(testing::Message() << "length " << length);
        EXPECT_EQ(seen[1].layouts, seen[0].layouts);
        EXPECT_GE(seen[1].starts, seen[0].starts + 1);
        EXPECT_LE(seen[1].starts, seen[0].starts + 2);
        EXPECT_LE(seen[1].lastExtent, seen[0].lastExtent + 1e-9);
    }
}

TEST_F(NestRunCalls, MultipleCornerTypesNestEveryPartInsideTheSheet)
{
    std::vector<std::vector<std::string>> seen;
    for (int type = 0; type <= 3; ++type) {
        SCOPED_TRACE(testing::Message() << "corner type " << type);
        reopen();
        ASSERT_EQ(NAddSheetInfo("small", 3, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
        ASSERT_EQ(NSetSheetApplyMultipleCorners("small", type), 1);
        EXPECT_EQ(NNestOrder(), 1);
        EXPECT_TRUE(run.messages.empty());
        int placed = 0;
        std::vector<std::string> positions;
        for (const layout& l : run.layouts) {
            placed += static_cast<int>(l.placed.size()) * l.copies;
            for (const placedCopy& c : l.placed) {
                EXPECT_GE(c.xll, -1e-6);
                EXPECT_GE(c.yll, -1e-6);
                EXPECT_LE(c.xll + c.length, l.length + 1e-6);
                EXPECT_LE(c.yll + c.width, l.width + 1e-6);
                positions.push_back(c.part + " " + std::to_string(c.xll) + " " + std::to_string(c.yll));
            }
        }
        EXPECT_EQ(placed, 9 + 4 + 6 + 5);
        seen.push_back(positions);
        writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
    }
    // The corner searches take positions the plain search does not.
    EXPECT_TRUE(seen[1] != seen[0] || seen[2] != seen[0] || seen[3] != seen[0]);
}

TEST_F(NestRunCalls, CornerTrialsLeaveNoCornerOptionToTheNextOrder)
{
    ASSERT_EQ(NAddSheetInfo("one", 1, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    ASSERT_EQ(NSetSheetApplyMultipleCorners("one", 2), 1);
    EXPECT_EQ(NNestOrder(), 1);
    EXPECT_TRUE(run.messages.empty());
    // An accurate order without corners is not refused for the corners of the one before.
    run.accurate = true;
    reopen();
    ASSERT_EQ(NAddSheetInfo("one", 1, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    EXPECT_EQ(NNestOrder(), 1);
    EXPECT_EQ(std::count(run.messages.begin(), run.messages.end(), 8012), 0);
    int on = 0;
    EXPECT_EQ(NInqIfAccuNest(&on), 1);
    EXPECT_EQ(on, 1);
}

TEST_F(NestRunCalls, TheLastSheetKeepsTheBetterOfTheCornerAndPlainLayouts)
{
    // One sheet, too small for the order or large enough for all of it: with a corner type it
    // is nested with the corner search and again without it, and one layout is reported,
    // nesting no less area than the plain run. (Flat end switches corners off.)
    for (double length : {30.0, 80.0}) {
        double plainArea = 0.0;
        int plainStarts = 0;
        for (int type = 0; type <= 3; ++type) {
            SCOPED_TRACE(testing::Message() << "length " << length << ", corner type " << type);
            reopen();
            run.progressCodes.clear();
            run.sizeReports.clear();
            ASSERT_EQ(NAddSheetInfo("one", 1, 1, 1, length, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
            ASSERT_EQ(NSetSheetApplyMultipleCorners("one", type), 1);
            EXPECT_EQ(NNestOrder(), 1);
            EXPECT_TRUE(run.messages.empty());
            ASSERT_EQ(run.layouts.size(), 1u);
            if (type == 0) plainStarts = run.progressCodes[3];
            EXPECT_EQ(run.progressCodes[3], plainStarts + (type == 0 ? 0 : 1));
            const layout& l = run.layouts.front();
            double area = 0.0;
            std::map<std::string, int> perPart;
            for (const placedCopy& c : l.placed) ++perPart[c.part];
            // The run totals follow the kept layout, not the trial that lost.
            std::map<std::string, int> totals;
            char name[256];
            int nested = 0;
            while (NInqPartNested(name, &nested) == 1) totals[name] = nested;
            for (const partSpec& p : partSpecs) {
                area += perPart[p.name] * p.area;
                EXPECT_EQ(totals[p.name], perPart[p.name]) << p.name;
            }
            if (type == 0) plainArea = area;
            EXPECT_GE(area, plainArea - 1e-6);
            if (length < 40.0) {
                EXPECT_LT(area, 600.0);
            } else {
                EXPECT_EQ(l.placed.size(), 9u + 4u + 6u + 5u);
            }
            // The plain nesting of a trial reports its copies as a trial's (code 0); the kept
            // layout is then reported copy by copy as the run's own (code 1).
            const std::size_t kept = l.placed.size();
            ASSERT_GE(run.sizeReports.size(), kept);
            const auto tail = run.sizeReports.end() - static_cast<std::ptrdiff_t>(kept);
            EXPECT_EQ(std::count(tail, run.sizeReports.end(), 1), static_cast<std::ptrdiff_t>(kept));
            const auto trial = std::count(run.sizeReports.begin(), tail, 0);
            if (type == 0) {
                EXPECT_EQ(trial, 0);
            } else {
                EXPECT_GT(trial, 0);
            }
            writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
        }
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

TEST_F(NestRunCalls, NoSheetIsCurrentAfterTheRunNorInTheNextEngine)
{
    ASSERT_EQ(NAddSheetInfo("small", 2, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    ASSERT_EQ(NNestOrder(), 1);
    ASSERT_FALSE(run.layouts.empty());
    for (int reopened = 0; reopened < 2; ++reopened) {
        SCOPED_TRACE(reopened ? "after close and open" : "after the run");
        if (reopened) reopen();
        char name[256] = "unread";
        int number = 0, rectangular = 0, types = 0;
        double length = 1, width = 1, collar = 1, area = 1, partArea = 1, cutArea = 1, along = 1, across = 1;
        EXPECT_EQ(NInqNestedSheet(name, &number, &rectangular, &length, &width, &collar, &area, &types, &partArea,
                                  &cutArea, &along, &across),
                  1);
        EXPECT_STREQ(name, "");
        EXPECT_EQ(number, -1);
        EXPECT_EQ(length, 0.0);
    }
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

// Clusters are nested as one part but laid out as their members: a user cluster of two plates
// one above the other, and a grid of rings two by two. Every member copy is on the layout under
// its own part, kept apart and inside the sheet (the outline check), and the user cluster's two
// plates keep their distance from each other in the cluster.
TEST_F(NestRunCalls, ClustersAreLaidOutAsTheirMembers)
{
    NCloseZorafit();
    moreParts = [] {
        ASSERT_EQ(NAddPartInfo("plate", 12, 12, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        ASSERT_EQ(NAddPartInfo("ring", 4, 4, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        ASSERT_EQ(NStartCluster("duo", 4, 0, 0, 0), 1);
        ASSERT_EQ(NAddClusterInfo("duo", 90.0, 'N', 1, 2, 0), 1);
        ASSERT_EQ(NAddClusterElement("plate", 0, 0.0, 0.0, 0.0), 1);
        ASSERT_EQ(NAddClusterElement("plate", 0, 0.0, 5.0, 0.0), 1);
        ASSERT_EQ(NEndCluster(), 1);
        ASSERT_EQ(NStartCluster("quad", 5, 0, 0, 0), 1);
        ASSERT_EQ(NAddMatrixInfo("quad", 90.0, 0, 2, 0, 0, "ring", 2, 2), 1);
        ASSERT_EQ(NEndCluster(), 1);
    };
    open();
    ASSERT_EQ(NAddSheetInfo("plate", 4, 1, 1, 60.0, 40.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    EXPECT_EQ(NNestOrder(), 1);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    std::map<std::string, int> onLayouts;
    for (const layout& l : run.layouts)
        for (const placedCopy& c : l.placed) onLayouts[c.part] += l.copies;
    EXPECT_EQ(onLayouts["plate"], 12);
    EXPECT_EQ(onLayouts["ring"], 4);
    EXPECT_EQ(onLayouts.count("duo"), 0u);
    EXPECT_EQ(onLayouts.count("quad"), 0u);
    writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
}

// Fit type 3 nests the plate as a grid. The grown plate is 10.4 by 4.4 (the part offset of 0.2
// each side), its map at most one cell larger each way, so the steps are at most 10.75 and 4.75:
// the sheet's 53.8 by 38.8 between the collars holds 5 columns ((5 - 1) x 10.75 + 10.4 = 53.4)
// and 8 rows (7 x 4.75 + 4.4 = 37.65), with no room left for a turned copy beside them. All 40
// copies lie on one lattice, at one angle.
TEST_F(NestRunCalls, FitTypeThreeNestsTheHandCountedGrid)
{
    NCloseZorafit();
    moreParts = [] { ASSERT_EQ(NAddPartInfo("plate", 40, 40, 0, 0, 0, 90.0, 'N', 0, 3, 0, 0), 1); };
    open();
    ASSERT_EQ(NAddSheetInfo("grid", 2, 1, 1, 55.0, 40.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    EXPECT_EQ(NNestOrder(), 1);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    ASSERT_EQ(run.layouts.size(), 1u);
    const layout& l = run.layouts.front();
    ASSERT_EQ(l.placed.size(), 40u);
    const auto [columns, rows] = latticeOf(l);
    // Five columns by eight rows, or eight by five when the plates stand turned.
    EXPECT_EQ(columns * rows, 40u);
    EXPECT_TRUE((columns == 5 && rows == 8) || (columns == 8 && rows == 5)) << columns << " x " << rows;
    writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
}

// With the filler option the optional copies of a fit-type-3 plate are added in the fill pass,
// continuing the pattern of the required ones: all 40 on the one lattice of 5 by 8, however
// many of them are required.
TEST_F(NestRunCalls, FitTypeThreeFillsUpItsPatternWithTheOptionalCopies)
{
    for (int required : {12, 23}) {
        SCOPED_TRACE(required);
        NCloseZorafit();
        run.layouts.clear();
        run.filler = true;
        moreParts = [required] { ASSERT_EQ(NAddPartInfo("plate", required, 40, 0, 0, 0, 90.0, 'N', 0, 3, 0, 0), 1); };
        open();
        ASSERT_EQ(NAddSheetInfo("grid", 1, 1, 1, 55.0, 40.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
        EXPECT_EQ(NNestOrder(), 1);
        ASSERT_EQ(run.layouts.size(), 1u);
        const layout& l = run.layouts.front();
        ASSERT_EQ(l.placed.size(), 40u);
        const auto [columns, rows] = latticeOf(l);
        EXPECT_EQ(columns * rows, 40u) << columns << " x " << rows;
        writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
    }
}

// A plate asked for as a stacked pair cluster nests as pairs: each copy has its partner turned
// half round, one plate and the gap (0.4, up to a cell more) above it, flush at the side, as
// the pair stands turned on the sheet; every copy is on the layout under the plate, kept apart
// and inside the sheet (the outline check), and reports the box of its own turned outline, not
// the pair's, so the layout's nested length stays on the sheet.
TEST_F(NestRunCalls, PairClusterNestsItsMemberAsPairs)
{
    const std::vector<placedCopy> copies = nestPairsOf("plate", 1, 60.0, 40.0, 12);
    ASSERT_EQ(copies.size(), 12u);
    int partnered = 0;
    for (const placedCopy& c : copies) {
        const double t = c.angle * pi / 180.0;
        // The 10 x 4 outline turned about the origin and moved to the matrix point.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const auto& [px, py] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 4.0}, {0.0, 4.0}}) {
            const double x = c.x + std::cos(t) * px - std::sin(t) * py, y = c.y + std::sin(t) * px + std::cos(t) * py;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        EXPECT_NEAR(c.xll, x0, 1e-6);
        EXPECT_NEAR(c.yll, y0, 1e-6);
        EXPECT_NEAR(c.length, x1 - x0, 1e-6);
        EXPECT_NEAR(c.width, y1 - y0, 1e-6);
        for (const placedCopy& o : copies) {
            if (std::fabs(std::remainder(o.angle - c.angle - 180.0, 360.0)) > 1e-9) continue;
            // The partner's matrix point in the first copy's own frame.
            const double dx = o.x - c.x, dy = o.y - c.y;
            const double u = std::cos(t) * dx + std::sin(t) * dy, v = -std::sin(t) * dx + std::cos(t) * dy;
            const double gap = v - 2.0 * 4.0;
            if (std::fabs(u - 10.0) < 1e-6 && gap > 0.4 - 1e-6 && gap < 0.4 + 0.25 + 1e-6) ++partnered;
        }
    }
    EXPECT_EQ(partnered, 12); // each copy of a pair finds the other
    writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
}

// A wedge asked for as an automatic pair cluster nests as pairs: each copy has a partner turned
// half round whose box reaches into its own (the copies interlock along the slant, as no stacked
// or side-by-side pair of boxes does); every copy is on the layout under the wedge, kept apart and
// inside the sheet (the outline check).
TEST_F(NestRunCalls, AutomaticPairClusterInterlocksItsMember)
{
    const std::vector<placedCopy> copies = nestPairsOf("wedge", 11, 40.0, 30.0);
    ASSERT_EQ(copies.size(), 8u);
    // The box of the wedge (legs 6 and 5) as placed.
    auto boxOf = [](const placedCopy& c) {
        const double t = c.angle * pi / 180.0;
        double box[4] = {1e9, 1e9, -1e9, -1e9};
        for (auto [px, py] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {0.0, 5.0}}) {
            const double x = c.x + std::cos(t) * px - std::sin(t) * py, y = c.y + std::sin(t) * px + std::cos(t) * py;
            box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
        }
        return std::array<double, 4>{box[0], box[1], box[2], box[3]};
    };
    int partnered = 0;
    for (const placedCopy& c : copies) {
        const auto a = boxOf(c);
        for (const placedCopy& o : copies) {
            if (std::fabs(std::remainder(o.angle - c.angle - 180.0, 360.0)) > 1e-9) continue;
            const auto b = boxOf(o);
            if (std::min(a[2], b[2]) - std::max(a[0], b[0]) > 1.0 &&
                std::min(a[3], b[3]) - std::max(a[1], b[1]) > 1.0) {
                ++partnered;
                break;
            }
        }
    }
    EXPECT_EQ(partnered, 8);
    writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
}

// A grid pair of a slanted bar turning in steps of 45 degrees is mapped at the angle its block
// is smallest at: its copies lie at that angle and its partner's, every copy on the sheet and
// kept apart (the outline check).
TEST_F(NestRunCalls, AutomaticPairSlantedGridPairNestsAtItsAngle)
{
    const std::vector<placedCopy> copies = nestPairsOf("slant", 3, 40.0, 30.0, 8, 45.0, 3);
    ASSERT_EQ(copies.size(), 8u);
    for (const placedCopy& c : copies) EXPECT_NEAR(std::remainder(c.angle - 45.0, 90.0), 0.0, 1e-9) << c.angle;
    writeLayouts(2 * (0.1 + 0.1), 0.5 + 0.1 + 0.2);
}
