// Orders nested end to end through the public header with exact distance, with accurate nesting
// and with part-distance type 1, so that every copy is settled on exact outlines: drawn arc parts
// and scaled strip-packing items on rectangular and outline sheets. Each run must place every copy
// and report a nested extent inside its sheet. With TARNEX_EXACT_LAYOUTS set, the parts, sheets
// and placed copies are written as JSON for exactRunNestCheck.py, which checks them with shapely;
// TARNEX_ESICUP names a folder of further instances to nest (two of them, scaled). Part-in-part
// is on: every part's hole maps are in the work folder while the run reports its sheets.

#include "engine/api/zorafit.h"
#include "engine/io/geometry/dxfFile.h"
#include "tests/engine/support/drawnOutlines.h"
#include "tests/engine/support/nestedCopies.h"
#include "tests/engine/support/runCallbacks.h"
#include "tests/support/TempFolder.h"
#include "tools/esicup/esicupInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;

using engineTest::polygon;
using engineTest::profile;

// The boundary first, then its holes.
struct partDef {
    std::string name;
    int quantity;
    std::vector<profile> profiles;
    int fitType = 2;
};

// Parts with arcs both ways, full circles and a hole.
std::vector<partDef> arcParts()
{
    // A 6 x 3 bar with a half-round end.
    const profile tab = {
        {'L', {0, 0, 6, 0, 0}}, {'A', {6, 1.5, 6, 0, pi}}, {'L', {6, 3, 0, 3, 0}}, {'L', {0, 3, 0, 0, 0}}};
    // A 6 x 4 block whose top is hollowed by a clockwise arc.
    const double sweep = -2.0 * std::atan2(3.0, 2.5);
    const profile saddle = {
        {'L', {0, 0, 6, 0, 0}}, {'L', {6, 0, 6, 4, 0}}, {'A', {3, 6.5, 6, 4, sweep}}, {'L', {0, 4, 0, 0, 0}}};
    return {{"tab", 5, {tab}},
            {"saddle", 4, {saddle}},
            {"disc", 4, {{{'C', {2, 2, 2, 0, 0}}}}},
            {"ring", 3, {polygon({{0, 0}, {7, 0}, {7, 7}, {0, 7}}), {{'C', {3.5, 3.5, 1.5, 0, 0}}}}}};
}

// The closed loops of a sample drawing, scaled: circles, and polylines whose bulges become arcs.
// The largest loop is the boundary.
std::vector<profile> drawingProfiles(const std::string& path, double scale)
{
    zorafit::dxfDrawing drawing;
    EXPECT_EQ(zorafit::dxfReadFile(path, drawing), zorafit::dxfReadOk) << path;
    std::vector<profile> loops;
    std::vector<double> sizes;
    for (const auto& category : drawing.categories)
        for (const zorafit::dxfEntity& e : category) {
            profile p;
            if (e.type == zorafit::dxfCircle) {
                p.push_back({'C', {e.v[0] * scale, e.v[1] * scale, e.v[2] * scale, 0, 0}});
                sizes.push_back(e.v[2]);
            } else if (e.type == zorafit::dxfLwPolyline || e.type == zorafit::dxfPolyline) {
                std::vector<zorafit::dxfVertex2> v = e.vertices;
                if (v.size() > 1 && v.front().x == v.back().x && v.front().y == v.back().y) v.pop_back();
                double extent = 0.0;
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const zorafit::dxfVertex2 &a = v[i], &b = v[(i + 1) % v.size()];
                    const double x0 = a.x * scale, y0 = a.y * scale, x1 = b.x * scale, y1 = b.y * scale;
                    extent = std::max({extent, std::fabs(a.x - v[0].x), std::fabs(a.y - v[0].y)});
                    if (a.bulge == 0.0) {
                        p.push_back({'L', {x0, y0, x1, y1, 0}});
                        continue;
                    }
                    // The centre lies off the chord's middle, on its left for a counter-clockwise bulge.
                    const double d = (1.0 - a.bulge * a.bulge) / (4.0 * a.bulge);
                    const double cx = (x0 + x1) / 2.0 - d * (y1 - y0), cy = (y0 + y1) / 2.0 + d * (x1 - x0);
                    p.push_back({'A', {cx, cy, x0, y0, 4.0 * std::atan(a.bulge)}});
                }
                sizes.push_back(extent);
            }
            if (!p.empty()) loops.push_back(p);
        }
    EXPECT_FALSE(loops.empty()) << path;
    const auto boundary = std::max_element(sizes.begin(), sizes.end()) - sizes.begin();
    std::rotate(loops.begin(), loops.begin() + boundary, loops.begin() + boundary + 1);
    return loops;
}

// A strip-packing instance scaled to the width, each item's demand held to at most two.
std::vector<partDef> stripParts(const std::string& path, double width)
{
    tarnex::esicup::instance instance;
    std::string error;
    EXPECT_TRUE(tarnex::esicup::readInstanceFile(path, instance, error)) << error;
    std::vector<partDef> parts;
    const double scale = width / instance.stripHeight;
    for (const tarnex::esicup::item& item : instance.items) {
        std::vector<std::pair<double, double>> points;
        for (const auto& [x, y] : item.polygon) points.emplace_back(x * scale, y * scale);
        parts.push_back({instance.name + "-" + std::to_string(item.id), std::min(item.demand, 2), {polygon(points)}});
    }
    return parts;
}

// A 40 x 30 plate with a 12 x 10 corner cut away and a round defect.
const std::vector<profile> outlineSheet = {
    polygon({{0, 0}, {40, 0}, {40, 20}, {28, 20}, {28, 30}, {0, 30}}),
    {{'C', {15, 15, 3, 0, 0}}},
};

void draw(const std::vector<profile>& profiles) { engineTest::drawProfiles(profiles); }

using placedCopy = engineTest::nestedCopy;

struct layout {
    std::string sheet;
    int copies = 0;
    int holeBorderFiles = 0; // ".exp" files in the work folder as the sheet was reported
    double length = 0.0, width = 0.0, nestedLength = 0.0, nestedWidth = 0.0;
    std::vector<placedCopy> placed;
};

struct runRecord {
    const std::vector<partDef>* parts = nullptr;
    std::filesystem::path folder;
    std::vector<int> messages;
    std::vector<layout> layouts;
};

runRecord* record = nullptr;

int onError(int number, int, int, const char*)
{
    record->messages.push_back(number);
    return 1;
}

int onProgress(int, const char*) { return 1; }

int onPartGeometry(const char* name, nestErrorCB)
{
    for (const partDef& p : *record->parts)
        if (p.name == name) draw(p.profiles);
    return 1;
}

int onSheetGeometry(const char*, nestErrorCB)
{
    draw(outlineSheet);
    return 1;
}

int onNestedSheet(int copies)
{
    layout l;
    l.copies = copies;
    engineTest::nestedSheet sheet = engineTest::readNestedSheet();
    l.length = sheet.length;
    l.width = sheet.width;
    l.nestedLength = sheet.nestedLength;
    l.nestedWidth = sheet.nestedWidth;
    l.sheet = sheet.name;
    l.placed = sheet.copies;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(record->folder))
        if (entry.path().extension() == ".exp") ++l.holeBorderFiles;
    record->layouts.push_back(l);
    return 1;
}

int onNestedOrder(int, int) { return 0; }

// How the run is asked to settle its copies.
enum class mode { exactDistance, accurate, distanceType1 };

const char* modeName(mode m) { return m == mode::exactDistance ? "exact" : m == mode::accurate ? "accurate" : "type1"; }

constexpr double resolution = 0.25, clearance = 0.2, cutter = 0.1, collar = 0.5;

class ExactRunNest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        record = &run;
    }
    void TearDown() override { record = nullptr; }

    // One order of the parts on the sheet, nested in the mode; the layouts are checked here and
    // written for the outline check.
    // Corner 1 along y keeps the run's frame the sheet's own; corner 2 along y mirrors it in x (the
    // run slides copies right on the sheet); corner 1 along x mirrors and turns it.
    // Copies of the parts named in inHoles must stand inside a hole of another copy.
    void nest(const std::string& label, const std::vector<partDef>& parts, mode m, bool outline, double length = 0.0,
              double width = 0.0, char direction = 'Y', int corner = 1, const std::vector<std::string>& inHoles = {})
    {
        SCOPED_TRACE(label + " " + modeName(m));
        run = runRecord{};
        run.parts = &parts;
        {
            tarnex::test::TempFolder temp{"tarnex-exact-run"};
            run.folder = temp.path();
            ASSERT_EQ(NOpenZorafit(temp.path().c_str(), 1, onError), NRESULT_DONE);
            engineTest::installRunCallbacks(
                {onError, onProgress, onPartGeometry, onSheetGeometry, onNestedSheet, onNestedOrder});
            NStartSetParams();
            NSetResolution(resolution);
            NSetClearance(clearance);
            NSetCutterDiameter(cutter);
            NSetPartDistType(m == mode::distanceType1 ? 1 : 0);
            EXPECT_EQ(NSetFitPartInPart(1, 0), 1);
            if (m == mode::exactDistance) {
                EXPECT_EQ(NSetExactDistance(1), 1);
            }
            if (m == mode::accurate) {
                EXPECT_EQ(NSetAccuNest(1), 1);
            }
            NEndSetParam();
            NStartNewPartList();
            for (const partDef& p : parts)
                ASSERT_EQ(NAddPartInfo(p.name.c_str(), p.quantity, p.quantity, 0, 0, 0, 90.0, 'N', 0, p.fitType, 0, 0),
                          1);
            NEndNewPartList();
            ASSERT_EQ(NStartNestOrder(), 1);
            if (outline) {
                ASSERT_EQ(
                    NAddSheetInfo("outline", 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, corner, direction, 'N', 0, collar, 0, 0), 1);
            } else {
                ASSERT_EQ(NAddSheetInfo("plate", 4, 1, 1, length, width, 0, 0, 0, 0, 0, corner, direction, 'N', 0,
                                        collar, 0, 0),
                          1);
            }
            EXPECT_EQ(NNestOrder(), 1);
            NCloseZorafit();
        }
        // Part-distance type 1 nests with the common punch on, so the run's switching the common
        // edge off is answered by the common-tool warning.
        if (m == mode::distanceType1) std::erase(run.messages, 636);
        // The grid fit does without the shake, which the run says it leaves out.
        if (m == mode::accurate &&
            std::any_of(parts.begin(), parts.end(), [](const partDef& p) { return p.fitType == 3; }))
            std::erase(run.messages, 8016);
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        int placed = 0, wanted = 0;
        for (const partDef& p : parts) wanted += p.quantity;
        for (const layout& l : run.layouts) {
            placed += static_cast<int>(l.placed.size()) * l.copies;
            EXPECT_LE(l.nestedLength, l.length + 1e-9);
            EXPECT_LE(l.nestedWidth, l.width + 1e-9);
            // One hole map file per part (accurate nesting alone keeps to the raster's maps).
            if (m != mode::accurate) {
                EXPECT_GE(l.holeBorderFiles, static_cast<int>(parts.size()));
            }
        }
        EXPECT_EQ(placed, wanted);
        write(label, parts, m, outline, direction == 'Y' ? (corner == 2 ? -1 : 1) : 0, inHoles);
    }

    // The parts' outlines, the sheet and every layout's copies, one JSON object a line.
    // frame: 1 the sheet's own, -1 mirrored in x, 0 mirrored and turned; the run's down and left
    // on the sheet follow from it.
    void write(const std::string& label, const std::vector<partDef>& parts, mode m, bool outline, int frame,
               const std::vector<std::string>& inHoles)
    {
        const char* out = std::getenv("TARNEX_EXACT_LAYOUTS");
        if (!out) return;
        std::ofstream f(out, std::ios::app);
        f.precision(17);
        auto profiles = [&](const std::vector<profile>& list) { engineTest::writeProfiles(f, list); };
        for (const layout& l : run.layouts) {
            f << "{\"label\": \"" << label << "\", \"mode\": \"" << modeName(m) << "\", \"resolution\": " << resolution
              << ", \"settled\": " << (m != mode::accurate ? "true" : "false")
              << ", \"down\": " << (frame == 0 ? "[-1, 0]" : "[0, -1]") << ", \"left\": "
              << (frame == 0    ? "[0, -1]"
                  : frame == -1 ? "[1, 0]"
                                : "[-1, 0]")
              << ", \"clearance\": " << clearance << ", \"cutter\": " << cutter << ", \"collar\": " << collar
              << ", \"in_holes\": [";
            for (std::size_t i = 0; i < inHoles.size(); ++i) f << (i ? ", \"" : "\"") << inHoles[i] << "\"";
            f << "], \"sheet\": ";
            if (outline) profiles(outlineSheet);
            else profiles({polygon({{0, 0}, {l.length, 0}, {l.length, l.width}, {0, l.width}})});
            f << ", \"parts\": {";
            for (std::size_t i = 0; i < parts.size(); ++i) {
                f << (i ? ", \"" : "\"") << parts[i].name << "\": ";
                profiles(parts[i].profiles);
            }
            f << "}, \"placed\": [";
            for (std::size_t i = 0; i < l.placed.size(); ++i) {
                const placedCopy& c = l.placed[i];
                f << (i ? ", " : "") << "[\"" << c.part << "\", " << c.angle << ", " << c.x << ", " << c.y << ", "
                  << c.id << "]";
            }
            f << "]}\n";
        }
    }

    runRecord run;
};

const mode allModes[] = {mode::exactDistance, mode::accurate, mode::distanceType1};

TEST_F(ExactRunNest, ArcPartsSettleOnRectangularAndOutlineSheets)
{
    const std::vector<partDef> parts = arcParts();
    for (mode m : allModes) {
        nest("arcs", parts, m, false, 40.0, 25.0);
        nest("arcs", parts, m, true);
    }
    // In the x-mirrored frame the copies settle down, right and down on the sheet; turned as well,
    // they are placed and apart.
    for (mode m : allModes) {
        nest("arcs mirrored", parts, m, false, 40.0, 25.0, 'Y', 2);
        nest("arcs mirrored", parts, m, true, 0.0, 0.0, 'Y', 2);
    }
    nest("arcs turned", parts, mode::distanceType1, false, 40.0, 25.0, 'X');
    nest("arcs turned", parts, mode::exactDistance, false, 40.0, 25.0, 'X');
}

TEST_F(ExactRunNest, SampleDrawingsSettleWithTheArcParts)
{
    // The flange (circles) and the bracket (a rounded corner, holes placed by a mirrored block)
    // of the sample drawings, with the arc parts' smaller pieces.
    const std::string drawings = std::string(TARNEX_SOURCE_ROOT) + "/data/drawings/";
    std::vector<partDef> parts = {{"flange", 2, drawingProfiles(drawings + "flange-mm.dxf", 0.1)},
                                  {"bracket", 2, drawingProfiles(drawings + "bracket-blocks-in.dxf", 1.5)}};
    for (const partDef& p : arcParts())
        if (p.name == "tab" || p.name == "disc") parts.push_back(p);
    for (mode m : allModes) {
        nest("drawings", parts, m, false, 45.0, 30.0);
        nest("drawings mirrored", parts, m, false, 45.0, 30.0, 'Y', 2);
    }
}

TEST_F(ExactRunNest, SmallPartsSettleInsideTheHoleOfARing)
{
    // The plate is too narrow for anything beside the ring, so the lowest room left for the
    // studs is the ring's hole.
    const std::vector<partDef> parts = {
        {"frame", 1, {polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {{'C', {5, 5, 4, 0, 0}}}}},
        {"stud", 2, {polygon({{0, 0}, {2.5, 0}, {2.5, 2}, {0, 2}})}},
    };
    for (mode m : allModes) {
        nest("ring hole", parts, m, false, 12.5, 30.0, 'Y', 1, {"stud"});
        nest("ring hole mirrored", parts, m, false, 12.5, 30.0, 'Y', 2, {"stud"});
    }
}

// Grid studs with part-in-part on, on a plate that holds nothing beside the ring: each copy
// settles in the ring's hole. (With part-distance type 1 the grid's copies stand in the hole at
// their pitches rather than settled, which the settling check does not take.)
TEST_F(ExactRunNest, GridStudsSettleInsideTheHoleOfARing)
{
    const std::vector<partDef> parts = {
        {"frame", 1, {polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {{'C', {5, 5, 4, 0, 0}}}}},
        {"stud", 2, {polygon({{0, 0}, {2.5, 0}, {2.5, 2}, {0, 2}})}, 3},
    };
    for (mode m : {mode::exactDistance, mode::accurate}) {
        nest("grid ring hole", parts, m, false, 12.5, 12.5, 'Y', 1, {"stud"});
        nest("grid ring hole mirrored", parts, m, false, 12.5, 12.5, 'Y', 2, {"stud"});
    }
}

// Grid studs with part-in-part on and exact distance, on a plate with room beside the ring: the
// pattern steps by whole cells, and the studs fill the ring's hole and the plate around it.
TEST_F(ExactRunNest, GridStudsNestInsideAndAroundTheHoleOfARing)
{
    const std::vector<partDef> parts = {
        {"frame", 1, {polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {{'C', {5, 5, 4, 0, 0}}}}},
        {"stud", 14, {polygon({{0, 0}, {2.5, 0}, {2.5, 2}, {0, 2}})}, 3},
    };
    for (int corner : {1, 2}) {
        nest(corner == 1 ? "grid ring around" : "grid ring around mirrored", parts, mode::exactDistance, false, 20.5,
             12.5, 'Y', corner);
        ASSERT_EQ(run.layouts.size(), 1u);
        const std::vector<placedCopy>& placed = run.layouts[0].placed;
        const auto frame =
            std::find_if(placed.begin(), placed.end(), [](const placedCopy& c) { return c.part == "frame"; });
        ASSERT_NE(frame, placed.end());
        // A copy is its part turned about the origin and moved to its point.
        auto at = [](const placedCopy& c, double x, double y) {
            const double a = c.angle * pi / 180.0;
            return std::pair{c.x + x * std::cos(a) - y * std::sin(a), c.y + x * std::sin(a) + y * std::cos(a)};
        };
        const auto [cx, cy] = at(*frame, 5.0, 5.0);
        int inside = 0, around = 0;
        for (const placedCopy& c : placed) {
            if (c.part != "stud") continue;
            bool in = true;
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {2.5, 0.0}, {2.5, 2.0}, {0.0, 2.0}}) {
                const auto [px, py] = at(c, x, y);
                in = in && std::hypot(px - cx, py - cy) < 4.0;
            }
            ++(in ? inside : around);
        }
        EXPECT_GE(inside, 2);
        EXPECT_GE(around, 2);
    }
}

// Grid-fit parts in the exact modes: each copy of the pattern settles on its outline as it is
// stored, and the next is tested with it on the sheet.
TEST_F(ExactRunNest, GridFitPartsSettleInTheExactModes)
{
    std::vector<partDef> parts = arcParts();
    parts.push_back({"plate", 12, {polygon({{0, 0}, {6, 0}, {6, 2.5}, {0, 2.5}})}});
    for (partDef& p : parts) p.fitType = 3;
    for (mode m : allModes) {
        nest("grid", parts, m, false, 40.0, 25.0);
        nest("grid", parts, m, true);
    }
}

TEST_F(ExactRunNest, ScaledStripItemsSettleOnARectangularSheet)
{
    std::vector<std::string> instances = {std::string(TARNEX_SOURCE_ROOT) + "/data/strip/tiles.json"};
    if (const char* more = std::getenv("TARNEX_ESICUP"))
        for (const char* name : {"jakobs1", "shapes0"})
            if (std::filesystem::exists(std::string(more) + "/" + name + ".json"))
                instances.push_back(std::string(more) + "/" + name + ".json");
    for (const std::string& path : instances) {
        const std::vector<partDef> parts = stripParts(path, 20.0);
        for (mode m : allModes) nest(std::filesystem::path(path).stem().string(), parts, m, false, 80.0, 20.0);
    }
}

} // namespace
