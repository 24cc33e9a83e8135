// Grid-fit orders nested end to end through the public header: an L shape nests as pairs of
// itself and its half-turned copy, every pair alike (or as single copies when it may not turn),
// its quantity as whole pairs, a disc in staggered rows, and in the exact modes the copies lie
// their pitches apart in length units. Each run must place the copies it was asked for. With
// TARNEX_GRID_LAYOUTS set, the parts, the sheet and the placed copies are written as JSON for
// gridRunNestCheck.py, which checks them with shapely.

#include "engine/api/zorafit.h"
#include "engine/base/nestParameters.h"
#include "tests/engine/support/drawnOutlines.h"
#include "tests/engine/support/nestedCopies.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double resolution = 0.25, clearance = 0.2, cutter = 0.1, collar = 0.5;
constexpr double sheetLength = 60.0, sheetWidth = 40.0;
// Two copies keep their grown outlines apart: twice the cutter and half the clearance.
constexpr double gap = 2.0 * (cutter + clearance / 2.0);

using engineTest::polygon;
using engineTest::profile;

const std::vector<profile> ell = {polygon({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}})};
// A 2 x 20 bar lying at 65 degrees: a quarter turn less 25 degrees from upright.
const std::vector<profile> bar = {polygon({{1.8126, 0}, {10.2650, 18.1262}, {8.4524, 18.9715}, {0, 0.8452}})};
const std::vector<profile> disc = {{{'C', {5, 5, 5, 0, 0}}}};

struct runRecord {
    const std::vector<profile>* part = nullptr;
    std::vector<int> messages;
    std::vector<std::vector<engineTest::nestedCopy>> layouts; // each once, however often it is cut
    std::vector<engineTest::nestedCopy> copies;               // of every layout
    std::vector<std::string> gridTexts;                       // the progress texts of the grid analysis
    bool stopAtGrid = false;                                  // the progress answers 0 to them
    std::vector<int> directionPerSheet;                       // the engine's direction trial per shown sheet
};

runRecord* record = nullptr;

int onError(int number, int, int, const char*)
{
    record->messages.push_back(number);
    return 1;
}

int onProgress(int, const char* text)
{
    if (!text || std::string(text).find("Analysing for grid") == std::string::npos) return 1;
    record->gridTexts.push_back(text);
    return record->stopAtGrid ? 0 : 1;
}

int onPartGeometry(const char*, nestErrorCB)
{
    engineTest::drawProfiles(*record->part);
    return 1;
}

int onSheetGeometry(const char*, nestErrorCB) { return 0; }

int onNestedSheet(int copies)
{
    const zorafit::nestParameterSettings& settings = zorafit::nestParamSettings();
    record->directionPerSheet.push_back(settings.ApplyBestNestingDirection == 1 &&
                                        settings.BestNestingDirectionVariant == 1);
    engineTest::nestedSheet sheet = engineTest::readNestedSheet();
    record->layouts.push_back(sheet.copies);
    for (int k = 0; k < copies; ++k)
        record->copies.insert(record->copies.end(), sheet.copies.begin(), sheet.copies.end());
    return 1;
}

int onNestedOrder(int, int) { return 0; }

class GridRunNest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        record = &run;
    }
    void TearDown() override { record = nullptr; }

    // The part of fit type 3 nested on one rectangular sheet; the copies are written for the
    // outline check.
    void nest(const std::string& label, const std::vector<profile>& part, int minimum, int maximum, int circleGrid = 1,
              double step = 90.0, bool stopAtGrid = false, const std::string& partner = {})
    {
        run = runRecord{};
        run.stopAtGrid = stopAtGrid;
        run.part = &part;
        {
            tarnex::test::TempFolder temp{"tarnex-grid-run"};
            ASSERT_EQ(engineTest::openForRun(temp.path().c_str(), {onError, onProgress, onPartGeometry, onSheetGeometry,
                                                                   onNestedSheet, onNestedOrder}),
                      NRESULT_DONE);
            NStartSetParams();
            NSetResolution(resolution);
            NSetClearance(clearance);
            NSetCutterDiameter(cutter);
            EXPECT_EQ(NSetCircleGridType(circleGrid), 1);
            NSetFlatEndParams(1, 20.0);
            NSetFitPartInPart(1, 0);
            if (distance == exactDistance) {
                EXPECT_EQ(NSetExactDistance(1), 1);
            }
            NSetPartDistType(distance == distanceType1 ? 1 : 0);
            if (preRotation >= 0) {
                EXPECT_EQ(NSetPreRotation(static_cast<unsigned short>(preRotation)), 1);
            }
            NEndSetParam();
            NStartNewPartList();
            ASSERT_EQ(NAddPartInfo(label.c_str(), minimum, maximum, 0, 0, 0, step, 'N', 0, 3, 0, 0), 1);
            if (!partner.empty()) {
                ASSERT_EQ(NAddPartInfo(partner.c_str(), 2, 2, 0, 0, 0, 90.0, 'N', partnerPriority, 2, 0, 0), 1);
            }
            NEndNewPartList();
            ASSERT_EQ(NStartNestOrder(), 1);
            ASSERT_EQ(NAddSheetInfo("plate", 4, 1, 1, sheetLength, sheetWidth, 0, 0, 0, 0, 0, corner, 'Y', 'N', 0,
                                    collar, 0, 0),
                      1);
            // A stopped run reports an error.
            EXPECT_EQ(NNestOrder(), stopAtGrid ? NRESULT_ERROR : 1);
            // What the pairing switched for the run is the caller's again.
            int flatEnd = -1, inPart = -1;
            double fraction = 0.0;
            NInqFlatEnd(&flatEnd, &fraction);
            NInqFitPartInPart(&inPart);
            EXPECT_EQ(flatEnd, 1);
            EXPECT_DOUBLE_EQ(fraction, 20.0);
            // An order of one part gives it up, as before.
            if (!partner.empty()) {
                EXPECT_EQ(inPart, 1);
            }
            EXPECT_EQ(zorafit::nestParamSettings().BestNestingDirectionVariant, 0);
            EXPECT_EQ(zorafit::nestParamSettings().ApplyBestNestingDirection, 0);
            NCloseZorafit();
        }
        for (const engineTest::nestedCopy& c : run.copies) EXPECT_TRUE(c.part == label || c.part == partner) << c.part;
        write(label, part, partner);
    }

    // The partner, when there is one, is drawn as the part is.
    void write(const std::string& label, const std::vector<profile>& part, const std::string& partner)
    {
        const char* out = std::getenv("TARNEX_GRID_LAYOUTS");
        if (!out) return;
        std::ofstream f(out, std::ios::app);
        f.precision(17);
        for (const std::vector<engineTest::nestedCopy>& placed : run.layouts) {
            f << "{\"label\": \"" << label << "\", \"gap\": " << gapOf(distance)
              << ", \"edge\": " << collar + cutter + clearance << ", \"sheet\": ";
            engineTest::writeProfiles(
                f, {polygon({{0, 0}, {sheetLength, 0}, {sheetLength, sheetWidth}, {0, sheetWidth}})});
            f << ", \"parts\": {\"" << label << "\": ";
            engineTest::writeProfiles(f, part);
            if (!partner.empty()) {
                f << ", \"" << partner << "\": ";
                engineTest::writeProfiles(f, part);
            }
            f << "}, \"placed\": [";
            for (std::size_t i = 0; i < placed.size(); ++i) {
                const engineTest::nestedCopy& c = placed[i];
                f << (i ? ", " : "") << "[\"" << c.part << "\", " << c.angle << ", " << c.x << ", " << c.y << "]";
            }
            f << "]}\n";
        }
    }

    // How copies keep their distance: on raster maps, settled on exact outlines, or by
    // part-distance type 1 (half the clearance more on each part).
    enum distanceMode { raster, exactDistance, distanceType1 };
    static double gapOf(distanceMode m) { return m == distanceType1 ? gap + clearance : gap; }

    runRecord run;
    distanceMode distance = raster;
    int partnerPriority = 0; // above the part's 0: the partner is nested first
    int corner = 1;          // 2: the sheet is filled from its right side
    int preRotation = -1;    // the pre-rotation's mode; below 0: none
};

// The copies turned half round from c, as matrix points in c's own frame.
std::vector<std::pair<double, double>> turnedFrom(const engineTest::nestedCopy& c,
                                                  const std::vector<engineTest::nestedCopy>& copies)
{
    std::vector<std::pair<double, double>> out;
    const double t = c.angle * pi / 180.0;
    for (const engineTest::nestedCopy& o : copies) {
        if (std::fabs(std::remainder(o.angle - c.angle - 180.0, 360.0)) > 1e-6) continue;
        const double dx = o.x - c.x, dy = o.y - c.y;
        out.emplace_back(std::cos(t) * dx + std::sin(t) * dy, -std::sin(t) * dx + std::cos(t) * dy);
    }
    return out;
}

bool holds(const std::vector<std::pair<double, double>>& points, const std::pair<double, double>& p)
{
    return std::any_of(points.begin(), points.end(), [&](const auto& q) {
        return std::fabs(q.first - p.first) <= 1e-6 && std::fabs(q.second - p.second) <= 1e-6;
    });
}

// The L nests as pairs: half the copies at one angle, half turned from them by 180 degrees, and
// every copy of the first half finds its partner at one and the same place beside it.
TEST_F(GridRunNest, AnLShapeNestsAsPairsOfOneArrangement)
{
    // Step 30 tries four candidate orientations, step 90 two.
    for (double step : {90.0, 30.0}) {
        SCOPED_TRACE(step);
        nest("ell", ell, 24, 24, 1, step);
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        ASSERT_EQ(run.copies.size(), 24u);
        const double first = run.copies.front().angle;
        std::vector<engineTest::nestedCopy> lead;
        int turned = 0;
        for (const engineTest::nestedCopy& c : run.copies) {
            if (std::fabs(std::remainder(c.angle - first, 360.0)) <= 1e-6) lead.push_back(c);
            else if (std::fabs(std::remainder(c.angle - first - 180.0, 360.0)) <= 1e-6) ++turned;
        }
        EXPECT_EQ(lead.size(), 12u);
        EXPECT_EQ(turned, 12);
        // One place beside a copy where every copy of the first half has its partner, reaching
        // into the L's corner: the boxes of the two (6 x 6, the turned one's below and left of
        // its matrix point) overlap.
        int pairs = 0;
        for (const auto& candidate : turnedFrom(lead.front(), run.copies)) {
            const auto [u, v] = candidate;
            if (u <= 0.0 || u >= 12.0 || v <= 0.0 || v >= 12.0) continue;
            const bool everyOne = std::all_of(lead.begin(), lead.end(), [&](const engineTest::nestedCopy& c) {
                return holds(turnedFrom(c, run.copies), candidate);
            });
            pairs += everyOne ? 1 : 0;
        }
        EXPECT_EQ(pairs, 1);
    }
}

// Without turns the L has no half-turned partner: it nests as single copies, all at one angle;
// the grid analysis reports the part once.
TEST_F(GridRunNest, WithoutTurnsAnLNestsAsSingleCopies)
{
    nest("ell", ell, 24, 24, 1, 360.0);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    ASSERT_EQ(run.copies.size(), 24u);
    for (const engineTest::nestedCopy& c : run.copies) EXPECT_NEAR(c.angle, run.copies.front().angle, 1e-9);
    EXPECT_EQ(run.gridTexts, std::vector<std::string>{"Part : 'ell'. Analysing for grid."});
}

// A stop asked for by the answer to the grid analysis ends the run before anything is nested.
TEST_F(GridRunNest, AStopAtTheGridAnalysisNestsNothing)
{
    nest("ell", ell, 24, 24, 1, 90.0, true);
    EXPECT_EQ(run.gridTexts.size(), 1u);
    EXPECT_TRUE(run.layouts.empty());
}

// The quantity as pairs: a minimum of 7 with room in the maximum is nested as 4 pairs; with none,
// as 3, and the warning names the copy left short.
TEST_F(GridRunNest, AnOddQuantityNestsAsWholePairs)
{
    struct quantityCase {
        int minimum, maximum;
        std::size_t copies;
        bool warned;
    };
    for (const quantityCase& q : {quantityCase{7, 8, 8, false}, quantityCase{7, 7, 6, true}}) {
        SCOPED_TRACE(q.maximum);
        nest("ell", ell, q.minimum, q.maximum);
        EXPECT_EQ(run.copies.size(), q.copies);
        EXPECT_EQ(std::count(run.messages.begin(), run.messages.end(), 653), q.warned ? 1 : 0);
    }
}

// The disc nests in rows staggered by half a step: some copies have a neighbour less than a row
// of discs above them and off their column, nearer than a square grid's diagonal neighbour; a
// sheet holds more of them than of the square grid the other circle grid type makes.
TEST_F(GridRunNest, ADiscNestsInStaggeredRowsDenserThanASquareGrid)
{
    nest("disc", disc, 40, 40, 0);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    EXPECT_EQ(run.copies.size(), 40u);
    const std::size_t square = run.layouts.front().size();
    nest("disc", disc, 40, 40, 1);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    EXPECT_EQ(run.copies.size(), 40u);
    const std::vector<engineTest::nestedCopy>& sheet = run.layouts.front();
    EXPECT_GT(sheet.size(), square);
    const double pitch = 10.0 + gap;
    int staggered = 0;
    for (const engineTest::nestedCopy& c : sheet)
        for (const engineTest::nestedCopy& o : sheet) {
            const double dx = std::fabs(o.x - c.x), dy = o.y - c.y;
            if (dy > 1e-6 && dx > 1e-6 && std::hypot(dx, dy) < pitch * std::sqrt(2.0) - 0.5) ++staggered;
        }
    EXPECT_GT(staggered, static_cast<int>(sheet.size()) / 2);
}

// With one more part in the order the L's pairs are counted per sheet: its sheets are nested
// with the best direction tried per sheet and without the flat end; the caller's flat end,
// part-in-part and direction settings are as they were once the order is nested.
TEST_F(GridRunNest, TwoPartsSwitchTheRunsSettingsForTheRunOnly)
{
    struct partnerCase {
        std::string partner;
        bool perSheet;
    };
    for (const partnerCase& c : {partnerCase{"", false}, partnerCase{"plate", true}}) {
        SCOPED_TRACE(c.partner);
        nest("ell", ell, 24, 24, 1, 90.0, false, c.partner);
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.copies.size(), c.partner.empty() ? 24u : 26u);
        ASSERT_FALSE(run.directionPerSheet.empty());
        for (int perSheet : run.directionPerSheet) EXPECT_EQ(perSheet == 1, c.perSheet);
    }
}

// The slanted bar at step 30 pairs at a multiple of 30 degrees; when its copies fill the sheet
// over and over, the chosen pair is turned further in single degrees for the most pairs on it,
// and the copies come to lie at an angle between the steps.
TEST_F(GridRunNest, ASlantedBarFillingTheSheetPairsAtARefinedAngle)
{
    struct refineCase {
        int quantity;
        bool refined;
    };
    for (const refineCase& c : {refineCase{8, false}, refineCase{60, true}}) {
        SCOPED_TRACE(c.quantity);
        nest("bar", bar, c.quantity, c.quantity, 1, 30.0);
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        ASSERT_EQ(run.copies.size(), static_cast<std::size_t>(c.quantity));
        const bool between = std::any_of(run.copies.begin(), run.copies.end(), [](const engineTest::nestedCopy& o) {
            return std::fabs(std::remainder(o.angle, 30.0)) > 1e-6;
        });
        EXPECT_EQ(between, c.refined);
    }
}

// In the exact modes the copies of a pattern lie their pitch apart in length units, their grown
// outlines touching along the rows: a 6 x 2.5 plate keeps 6 plus the gap to the next copy in its
// row, though that is no whole number of cells; with exact distance the L nests as pairs. Every copy is on the sheet
// and apart from the others by the gap (the outline check).
TEST_F(GridRunNest, InTheExactModesCopiesLieOnePitchApart)
{
    const std::vector<profile> plate = {polygon({{0, 0}, {6, 0}, {6, 2.5}, {0, 2.5}})};
    for (distanceMode m : {exactDistance, distanceType1}) {
        SCOPED_TRACE(m);
        distance = m;
        // Part-distance type 1 nests with the common punch on: the common-tool warning answers it.
        auto quiet = [&] { std::erase(run.messages, m == distanceType1 ? 636 : 0); };
        if (m == exactDistance) {
            nest("ell", ell, 24, 24);
            EXPECT_TRUE(run.messages.empty()) << run.messages.front();
            EXPECT_EQ(run.copies.size(), 24u);
        }
        // From either side of the sheet.
        for (int from : {1, 2}) {
            SCOPED_TRACE(from);
            corner = from;
            nest("plate", plate, 30, 30, 1, 360.0);
            quiet();
            EXPECT_TRUE(run.messages.empty()) << run.messages.front();
            ASSERT_EQ(run.copies.size(), 30u);
            std::vector<engineTest::nestedCopy> copies = run.copies;
            std::sort(copies.begin(), copies.end(),
                      [](const auto& a, const auto& b) { return std::fabs(a.y - b.y) > 1e-6 ? a.y < b.y : a.x < b.x; });
            int neighbours = 0;
            for (std::size_t i = 1; i < copies.size(); ++i) {
                if (std::fabs(copies[i].y - copies[i - 1].y) > 1e-6) continue;
                EXPECT_NEAR(copies[i].x - copies[i - 1].x, 6.0 + gapOf(m), 1e-6) << i;
                ++neighbours;
            }
            EXPECT_GT(neighbours, 0);
        }
        corner = 1;
        // Beside copies of another part nested first the pattern is pushed left onto them.
        partnerPriority = 1;
        nest("plate", plate, 30, 30, 1, 360.0, false, "spare");
        partnerPriority = 0;
        quiet();
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.copies.size(), 32u);
    }
    distance = raster;
}

// With a pre-rotation installed a grid part is turned by it before its pattern is made, as a
// plain part is before its maps: the slanted bar (its long sides at 65 degrees) turned upright
// fills its box and nests as single copies, an L drawn 30 degrees off nests as pairs of its turned
// drawing. Each copy is stored at its angle in the pattern less the turn, at the place where the
// outline check finds it clear of the others.
TEST_F(GridRunNest, APreRotatedGridPartIsNestedFromItsTurnedDrawing)
{
    std::vector<std::pair<double, double>> turned;
    const double t = 30.0 * pi / 180.0;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}})
        turned.emplace_back(x * std::cos(t) - y * std::sin(t), x * std::sin(t) + y * std::cos(t));
    const std::vector<profile> slantedEll = {polygon(turned)};
    struct turnCase {
        std::string label;
        const std::vector<profile>* part;
        int quantity;
        double offQuarter;  // each copy's angle past a quarter turn
        std::size_t angles; // the angles the copies take
    };
    const turnCase cases[] = {{"bar", &bar, 8, 25.0, 1}, {"ell", &slantedEll, 24, 60.0, 2}};
    preRotation = 1; // along the longest side
    for (const turnCase& c : cases) {
        SCOPED_TRACE(c.label);
        nest(c.label, *c.part, c.quantity, c.quantity);
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        ASSERT_EQ(run.copies.size(), static_cast<std::size_t>(c.quantity));
        std::vector<double> seen;
        for (const engineTest::nestedCopy& o : run.copies) {
            EXPECT_NEAR(std::remainder(o.angle - c.offQuarter, 90.0), 0.0, 1e-3) << o.angle;
            const double a = std::fmod(std::fmod(o.angle, 360.0) + 360.0, 360.0);
            if (std::none_of(seen.begin(), seen.end(), [&](double s) { return std::fabs(s - a) < 1e-3; }))
                seen.push_back(a);
        }
        EXPECT_EQ(seen.size(), c.angles);
    }
    preRotation = -1;
}

} // namespace
