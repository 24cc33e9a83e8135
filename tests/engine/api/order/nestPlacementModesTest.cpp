// The placement modes through the public header alone: a copy the exact store refuses, island
// filling on an outline sheet with islands, the local area under the exact settles, part
// drawings read from files with a part profile type, and a manual placement point given from
// the progress callback. With TARNEX_NEST_LAYOUTS set, the layouts are written out for the
// outline check of nestLayoutCheck.py.

#include "engine/api/zorafit.h"
#include "engine/io/geometry/geometryFromFile.h" // the batch run's file reader of part drawings
#include "tests/engine/io/geometry/dxfText.h"
#include "tests/engine/support/drawnOutlines.h"
#include "tests/engine/support/layoutCheckParts.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct placedCopy {
    std::string part;
    double angle, x, y, xll, yll, length, width;
};

struct layout {
    std::string sheet;
    int copies = 0;
    double partArea = 0.0;
    std::vector<placedCopy> placed;
};

struct region {
    double x0, y0, x1, y1;
};

struct runRecord {
    std::vector<int> messages;
    std::vector<layout> layouts;
    int fittedReports = 0; // copies the "Fitting" reports announced
    std::function<void(int)> onProgress;
    std::string partFile; // the file the part "filed" is read from
};

runRecord* record = nullptr;

int onError(int number, int, int, const char*)
{
    record->messages.push_back(number);
    return 1;
}

int onProgress(int code, const char* text)
{
    const std::string t = text ? text : "";
    const std::size_t at = t.find("Fitting ");
    if (at != std::string::npos) record->fittedReports += std::atoi(t.c_str() + at + 8);
    if (record->onProgress) record->onProgress(code);
    return 1;
}

int onPartGeometry(const char* name, nestErrorCB error)
{
    if (std::string(name) == "filed") return NReadGeometryFromDwg(record->partFile.c_str(), error);
    return engineTest::drawLayoutCheckPart(name);
}

// "outline": a 40 x 30 plate with a 12 x 10 corner cut away and a round defect; "islands": a
// 40 x 34 plate with a 24 x 20 cut-out that holds a 16 x 12 island of material.
int onSheetGeometry(const char* name, nestErrorCB)
{
    using engineTest::polygon;
    auto rectangle = [](double x0, double y0, double x1, double y1) {
        return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    };
    const bool islands = std::string(name) == "islands";
    // Each profile with its kind: 1 material, 0 a cut-out or defect.
    const std::vector<std::pair<engineTest::profile, int>> profiles =
        islands ? std::vector<std::pair<engineTest::profile, int>>{{rectangle(0, 0, 40, 34), 1},
                                                                   {rectangle(8, 8, 32, 28), 0},
                                                                   {rectangle(12, 12, 28, 24), 1}}
                : std::vector<std::pair<engineTest::profile, int>>{
                      {polygon({{0, 0}, {40, 0}, {40, 20}, {28, 20}, {28, 30}, {0, 30}}), 1},
                      {{{'C', {15, 15, 3, 0, 0}}}, 0}};
    NDwgGeomStart();
    NDwgProfsStart(0);
    for (const auto& [outline, kind] : profiles) {
        NDwgClosedProfStart(kind);
        engineTest::drawEntities(outline);
        NDwgClosedProfEnd();
    }
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

int onNestedSheet(int copies)
{
    layout l;
    l.copies = copies;
    char name[256];
    int number, rectangular, types;
    double length, width, collar, area, cutArea, nestedLength, nestedWidth;
    EXPECT_EQ(NInqNestedSheet(name, &number, &rectangular, &length, &width, &collar, &area, &types, &l.partArea,
                              &cutArea, &nestedLength, &nestedWidth),
              1);
    l.sheet = name;
    for (int i = 1; i <= types; ++i) {
        char part[256];
        int instances = 0;
        EXPECT_EQ(NInqNestedPartType(i, part, &instances), 1);
        for (int j = 1; j <= instances; ++j) {
            placedCopy c;
            c.part = part;
            int mirror, id;
            EXPECT_EQ(NInqNestedInstance(i, j, &c.xll, &c.yll, &c.x, &c.y, &c.length, &c.width, &c.angle, &mirror, &id),
                      1);
            l.placed.push_back(c);
        }
    }
    record->layouts.push_back(l);
    return 1;
}

int onNestedOrder(int, int) { return 0; }

// The drawn 10 x 4 plate of a copy: turned by its angle (a quarter turn) about the origin and moved
// to its matrix point; the reported box may be the grown part's.
region drawnPlate(const placedCopy& c)
{
    const int quarter = static_cast<int>(std::lround(c.angle / 90.0)) & 3;
    const double w = quarter % 2 ? 4.0 : 10.0, h = quarter % 2 ? 10.0 : 4.0;
    const double x0 = quarter == 1 || quarter == 2 ? -w : 0.0, y0 = quarter >= 2 ? -h : 0.0;
    return {c.x + x0, c.y + y0, c.x + x0 + w, c.y + y0 + h};
}

bool boxesApart(const placedCopy& first, const placedCopy& second, double gap)
{
    const region a = drawnPlate(first), b = drawnPlate(second);
    return a.x1 + gap <= b.x0 + 1e-6 || b.x1 + gap <= a.x0 + 1e-6 || a.y1 + gap <= b.y0 + 1e-6 ||
           b.y1 + gap <= a.y0 + 1e-6;
}

bool inside(const placedCopy& c, const region& r)
{
    const region p = drawnPlate(c);
    return p.x0 >= r.x0 - 1e-6 && p.y0 >= r.y0 - 1e-6 && p.x1 <= r.x1 + 1e-6 && p.y1 <= r.y1 + 1e-6;
}

class PlacementModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        record = &run;
    }
    void TearDown() override
    {
        NCloseZorafit();
        record = nullptr;
    }

    // An open engine with the run's callbacks, the common parameters and the mode's own, and the
    // part list; the order started.
    void open(const std::function<void()>& mode, const std::function<void()>& parts)
    {
        NCloseZorafit();
        run.layouts.clear();
        run.messages.clear();
        run.fittedReports = 0;
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        ASSERT_EQ(NOpenZorafit(work.c_str(), 1, onError), NRESULT_DONE);
        engineTest::installRunCallbacks(
            {onError, onProgress, onPartGeometry, onSheetGeometry, onNestedSheet, onNestedOrder});
        NStartSetParams();
        NSetResolution(0.25);
        NSetClearance(0.2);
        NSetCutterDiameter(0.1);
        NSetPartDistType(0); // kept from one engine to the next
        if (mode) mode();
        NEndSetParam();
        NStartNewPartList();
        parts();
        NEndNewPartList();
        ASSERT_EQ(NStartNestOrder(), 1);
    }

    static void plates(int quantity)
    {
        ASSERT_EQ(NAddPartInfo("plate", quantity, quantity, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
    }

    std::vector<placedCopy> copies() const
    {
        std::vector<placedCopy> all;
        for (const layout& l : run.layouts) all.insert(all.end(), l.placed.begin(), l.placed.end());
        return all;
    }

    // The run's totals agree with its layouts: each part's nested count, each layout's part area
    // and the copies the progress reports announced.
    // (A negative area is not compared.)
    void expectTotalsOfTheLayouts(const std::string& part, double area)
    {
        int onLayouts = 0;
        for (const layout& l : run.layouts) {
            onLayouts += static_cast<int>(l.placed.size()) * l.copies;
            if (area >= 0.0) {
                EXPECT_NEAR(l.partArea, area * static_cast<double>(l.placed.size()), 1e-6);
            }
        }
        std::map<std::string, int> totals;
        char name[256];
        int count = 0;
        while (NInqPartNested(name, &count) == 1) totals[name] = count;
        EXPECT_EQ(totals[part], onLayouts);
        int placed = 0;
        for (const layout& l : run.layouts) placed += static_cast<int>(l.placed.size());
        EXPECT_EQ(run.fittedReports, placed);
    }

    // The layouts for the outline check, the parts kept the gap apart and the edge distance from
    // the sheet's edge and its defects (or the defect distance, when given).
    void writeLayouts(double gap, double edge, double defect = -1.0) const
    {
        const char* out = std::getenv("TARNEX_NEST_LAYOUTS");
        if (!out) return;
        std::ofstream f(out, std::ios::app);
        for (const layout& l : run.layouts) {
            if (l.placed.empty()) continue;
            f << "layout " << l.sheet << " " << (l.sheet == "outline" ? "outline" : "rectangle") << " 40 30 " << gap
              << " " << edge;
            if (defect >= 0.0) f << " " << defect;
            f << "\n";
            for (const placedCopy& c : l.placed) f << c.part << " " << c.angle << " " << c.x << " " << c.y << "\n";
            f << "end\n";
        }
    }

    tarnex::test::TempFolder temp{"tarnex-placement-modes"};
    std::filesystem::path work = temp.path() / "work";
    runRecord run;
};

TEST_F(PlacementModes, ACopyTheExactStoreRefusesIsNeitherCountedNorReported)
{
    // The parts' exact outlines go missing once the search has begun: the exact store can settle
    // no copy, so none is on a sheet, and the totals, areas and reports say so.
    const std::filesystem::path folder = work;
    bool removed = false;
    run.onProgress = [&](int code) {
        if (code != 20 || removed) return;
        removed = true;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".off") std::filesystem::remove(entry.path());
    };
    open([] { NSetExactDistance(1); }, [] { plates(3); });
    ASSERT_EQ(NAddSheetInfo("plain", 2, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
    EXPECT_EQ(NNestOrder(), 1);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(copies().empty());
    EXPECT_NE(std::find(run.messages.begin(), run.messages.end(), 610), run.messages.end());
    expectTotalsOfTheLayouts("plate", 40.0);
    run.onProgress = nullptr;
}

TEST_F(PlacementModes, IslandFillingPutsTheFirstCopiesOnTheSheetsIsland)
{
    // The island's edge is kept off as a defect's is, by the part offset.
    const region island{12.2, 12.2, 27.8, 23.8};
    for (int fill : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "island filling " << fill);
        open([fill] { NSetIfPrefIsleFill(fill); }, [] { plates(2); });
        ASSERT_EQ(NAddSheetInfo("islands", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
        EXPECT_EQ(NNestOrder(), 1);
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        const std::vector<placedCopy> placed = copies();
        ASSERT_EQ(placed.size(), 2u);
        for (const placedCopy& c : placed) EXPECT_EQ(inside(c, island), fill == 1) << c.x << " " << c.y;
        EXPECT_TRUE(boxesApart(placed[0], placed[1], 0.2));
        expectTotalsOfTheLayouts("plate", 40.0);
    }
}

TEST_F(PlacementModes, TheLocalAreaBoundsEveryExactSettle)
{
    // The copies found inside the local area settle against its border, not the sheet's.
    struct settleCase {
        const char* what;
        int exactDistance, partDistanceType;
        bool outline;
        region area;
    };
    const settleCase cases[] = {
        {"exact distance, rectangle", 1, 0, false, {14.0, 9.0, 36.0, 26.0}},
        {"exact distance, outline", 1, 0, true, {20.0, 2.0, 38.0, 18.0}},
        {"part distance type 1, rectangle", 0, 1, false, {14.0, 9.0, 36.0, 26.0}},
        {"part distance type 1, outline", 0, 1, true, {20.0, 2.0, 38.0, 18.0}},
    };
    for (const settleCase& c : cases) {
        SCOPED_TRACE(c.what);
        open(
            [&c] {
                NSetExactDistance(c.exactDistance);
                NSetPartDistType(c.partDistanceType);
            },
            [] { plates(4); });
        const region& a = c.area;
        if (c.outline)
            ASSERT_EQ(NAddSheetInfo("outline", 1, 1, 0, 0, 0, 1, a.x0, a.y0, a.x1, a.y1, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
        else
            ASSERT_EQ(
                NAddSheetInfo("window", 1, 1, 1, 40.0, 30.0, 1, a.x0, a.y0, a.x1, a.y1, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
        EXPECT_EQ(NNestOrder(), 1);
        const std::vector<placedCopy> placed = copies();
        EXPECT_GE(placed.size(), 2u);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(inside(placed[i], a)) << placed[i].x << " " << placed[i].y << " " << placed[i].angle;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_TRUE(boxesApart(placed[i], placed[j], 0.2))
                    << placed[i].x << " " << placed[i].y << " " << placed[i].angle << " / " << placed[j].x << " "
                    << placed[j].y << " " << placed[j].angle;
        }
        // The area of a part grown for part-distance type 1 is not the drawn one's (left alone).
        expectTotalsOfTheLayouts("plate", c.partDistanceType == 1 ? -1.0 : 40.0);
        writeLayouts(0.2, 0.5);
    }
}

TEST_F(PlacementModes, ClearancesHoldAgainstTheEdgeAndTheDefectInEveryMode)
{
    // On the outline sheet every mode keeps the copies the collar and half the clearance from the
    // edge, and from the round defect the gap two copies keep, each beyond the copy's part offset
    // (half the clearance and the cutter): 0.8 and 0.4 from the drawn plate.
    struct modeCase {
        const char* what;
        int exactDistance, accurate, partDistanceType;
    };
    const modeCase cases[] = {
        {"plain", 0, 0, 0},
        {"exact distance 1", 1, 0, 0},
        {"exact distance 2", 2, 0, 0},
        {"accurate nesting", 0, 1, 0},
        {"exact distance with accurate nesting", 1, 1, 0},
        {"part distance type 1", 0, 0, 1},
        {"part distance type 1 with exact distance", 1, 0, 1},
    };
    for (const modeCase& c : cases)
        for (bool outline : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (outline ? ", outline" : ", rectangle"));
            open(
                [&c] {
                    NSetExactDistance(c.exactDistance);
                    NSetAccuNest(c.accurate);
                    NSetPartDistType(c.partDistanceType);
                },
                [] { plates(30); });
            if (outline)
                ASSERT_EQ(NAddSheetInfo("outline", 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
            else ASSERT_EQ(NAddSheetInfo("plain", 2, 1, 1, 40.0, 30.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
            EXPECT_EQ(NNestOrder(), 1);
            const std::vector<placedCopy> placed = copies();
            EXPECT_GE(placed.size(), 10u);
            for (const placedCopy& copy : placed) {
                if (!outline) break;
                // The defect is the circle of radius 3 about (15, 15).
                const region p = drawnPlate(copy);
                const double dx = std::max({p.x0 - 15.0, 0.0, 15.0 - p.x1});
                const double dy = std::max({p.y0 - 15.0, 0.0, 15.0 - p.y1});
                EXPECT_GE(std::hypot(dx, dy) - 3.0, 0.4 - 1e-4) << copy.x << " " << copy.y << " " << copy.angle;
            }
            expectTotalsOfTheLayouts("plate", c.partDistanceType == 1 ? -1.0 : 40.0);
            writeLayouts(0.4, 0.8, 0.4);
        }
}

TEST_F(PlacementModes, APartReadFromAFileWithAProfileTypeReportsNoMessage)
{
    // The profile type reaches the drawing input inside the primitives block of a drawing file,
    // never outside one (message 17).
    const std::string prf = (temp.path() / "filed.prf").string();
    std::ofstream(prf) << "BOUNDARIES\nPROFILE\nSTARTPT 0 0\nVLINE 10 0\nVLINE 10 4\nVLINE 0 4\nVLINE 0 0\n"
                          "END PROFILE\nEND BOUNDARIES\n";
    const std::string dxf = (temp.path() / "filed.dxf").string();
    ioTest::dxfGroups square = ioTest::dxfLineOn("0", 0, 0, 10, 0);
    ioTest::dxfAppend(square, ioTest::dxfLineOn("0", 10, 0, 10, 4));
    ioTest::dxfAppend(square, ioTest::dxfLineOn("0", 10, 4, 0, 4));
    ioTest::dxfAppend(square, ioTest::dxfLineOn("0", 0, 4, 0, 0));
    std::ofstream(dxf, std::ios::binary) << ioTest::dxfDrawingOf(square);
    for (const std::string& file : {prf, dxf})
        for (int type : {1, 2}) {
            SCOPED_TRACE(testing::Message() << file << ", profile type " << type);
            run.partFile = file;
            open([type] { NSetPartProfileType(type); },
                 [] { ASSERT_EQ(NAddPartInfo("filed", 2, 2, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1); });
            ASSERT_EQ(NAddSheetInfo("plain", 1, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
            EXPECT_EQ(NNestOrder(), 1);
            EXPECT_TRUE(run.messages.empty()) << run.messages.front() << " of " << run.messages.size();
            EXPECT_EQ(copies().size(), 2u);
        }
    NSetPartProfileType(0); // kept by the program from one engine to the next
}

TEST_F(PlacementModes, AManualPointIsTakenOnlyWhereTheCopyFits)
{
    // The second copy is asked for at a point of the caller's, given from the first copy's box
    // corner: where the copy would come on the first copy or into the gap the two keep, it is
    // placed where the search found room; where it fits, at the point itself.
    struct pointCase {
        const char* what;
        double dx, dy; // from the first copy's box corner
        bool taken;
    };
    const pointCase cases[] = {
        {"on the first copy", 0.0, 0.0, false},
        {"into the gap beside the first copy", 10.2, 0.3, false},
        {"a cell beside the first copy", 11.0, 0.3, true},
        {"on free ground", 14.2, 9.2, true},
    };
    for (int exact : {0, 1})
        for (const pointCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", exact distance " << exact);
            int best = 0;
            double firstX = 0.0, firstY = 0.0;
            run.onProgress = [&](int code) {
                if (code != 14) return;
                char name[256];
                int orientation, mirror;
                double angle, xll, yll, xm, ym, length, width;
                ASSERT_EQ(NInqNestedPartOrientation(name, &orientation, &angle, &xll, &yll, &xm, &ym, &length, &width,
                                                    &mirror),
                          1);
                if (++best == 1) {
                    firstX = xll;
                    firstY = yll;
                } else if (best == 2) {
                    EXPECT_EQ(NPlaceMyPart(firstX + c.dx, firstY + c.dy, 0.0, 0), NRESULT_DONE);
                }
            };
            open([exact] { NSetExactDistance(exact); }, [] { plates(2); });
            ASSERT_EQ(NAddSheetInfo("plain", 1, 1, 1, 30.0, 20.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0), 1);
            EXPECT_EQ(NNestOrder(), 1);
            const std::vector<placedCopy> placed = copies();
            ASSERT_EQ(placed.size(), 2u);
            // Two copies keep twice the part offset between their drawn outlines.
            EXPECT_TRUE(boxesApart(placed[0], placed[1], 0.4))
                << placed[0].x << " " << placed[0].y << " / " << placed[1].x << " " << placed[1].y;
            const placedCopy& second = placed[0].x > placed[1].x ? placed[0] : placed[1];
            const bool atPoint =
                std::fabs(second.xll - (firstX + c.dx)) <= 0.25 && std::fabs(second.yll - (firstY + c.dy)) <= 0.25;
            EXPECT_EQ(atPoint, c.taken) << second.xll << " " << second.yll;
            expectTotalsOfTheLayouts("plate", 40.0);
            run.onProgress = nullptr;
        }
}

} // namespace
