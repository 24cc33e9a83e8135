// Orders nested end to end through the public header with common-edge cutting on: rectangles,
// L-shapes and parts with arcs and a lead-in, on a rectangular plate, plain, with proximity and
// with lead-ins removed on common cuts. Every copy must be placed, and the common edges read in the
// nested-sheet callback must be exactly those the inquiries count. With TARNEX_COMMON_EDGE_LAYOUTS
// set, the parts, the placed copies and the edges are written as JSON for
// commonEdgeRunNestCheck.py, which checks them with shapely.

#include "engine/api/zorafit.h"
#include "engine/io/geometry/geometryFromFile.h"
#include "engine/io/geometry/prfFile.h"
#include "engine/profiles/cellmap/profileWorkFile.h"
#include "tests/engine/support/drawnOutlines.h"
#include "tests/engine/support/nestedCopies.h"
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
#include <utility>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;

using engineTest::polygon;
using engineTest::profile;

// The boundary first, then its holes; leads are lines drawn as lead-ins of the boundary. A part
// read from a file is drawn from it; its profiles are the file's, for the check.
struct partDef {
    std::string name;
    int quantity;
    std::vector<profile> profiles;
    profile leadin;
    std::string file = {};
    int fitType = 2;
    int commonEdge = -1; // -1: the run's switch
};

// A part file: its boundary, then its holes and other inner profiles.
partDef filePart(const std::string& name, int quantity, const std::string& path)
{
    zorafit::prfGeometry geometry;
    EXPECT_EQ(zorafit::prfReadFile(path, geometry), zorafit::prfRead) << path;
    partDef part{name, quantity, {}, {}, path};
    for (const auto* groups : {&geometry.tree.boundaryGroups, &geometry.tree.holeGroups, &geometry.tree.typedGroups})
        for (const zorafit::geomTreeGroup& g : *groups)
            for (const zorafit::geomTreeProfile& p : g.profiles) {
                profile out;
                for (const zorafit::geomTreeEntity& e : p.entities) {
                    const char kind = e.type == 0 ? 'L' : e.type == 1 ? 'A' : 'C';
                    out.push_back({kind, {e.v[0], e.v[1], e.v[2], e.v[3], e.sweep}});
                }
                part.profiles.push_back(out);
            }
    return part;
}

// A sample part file of the repository.
partDef samplePart(const std::string& name, int quantity, const std::string& file)
{
    return filePart(name, quantity,
                    (std::filesystem::path(TARNEX_TEST_DATA).parent_path().parent_path() / "data" / file).string());
}

std::vector<partDef> mixedParts()
{
    // A 6 x 3 bar with a half-round end.
    const profile tab = {
        {'L', {0, 0, 6, 0, 0}}, {'A', {6, 1.5, 6, 0, pi}}, {'L', {6, 3, 0, 3, 0}}, {'L', {0, 3, 0, 0, 0}}};
    return {{"plate", 6, {polygon({{0, 0}, {8, 0}, {8, 4}, {0, 4}})}, {{'L', {-0.4, 2, 0, 2, 0}}}},
            {"angle", 4, {polygon({{0, 0}, {7, 0}, {7, 2}, {2, 2}, {2, 5}, {0, 5}})}, {}},
            {"tab", 4, {tab}, {}},
            {"washer", 2, {polygon({{0, 0}, {5, 0}, {5, 5}, {0, 5}}), {{'C', {2.5, 2.5, 1, 0, 0}}}}, {}}};
}

// A 40 x 30 plate with a 12 x 10 corner cut away and a round defect.
const std::vector<profile> outlineSheet = {
    polygon({{0, 0}, {40, 0}, {40, 20}, {28, 20}, {28, 30}, {0, 30}}),
    {{'C', {15, 15, 3, 0, 0}}},
};

using placedCopy = engineTest::nestedCopy;

struct commonEdge {
    int moving, fixed;
    double m[4], f[4];
};

struct layout {
    double length = 0.0, width = 0.0;
    double halfGap = -1.0; // the parts' sets' half gap as their work files keep it; -1 none read
    std::vector<placedCopy> placed;
    std::vector<commonEdge> edges;
    int countAnswer = -2;
    int pastLastAnswer = -2;
};

struct runRecord {
    const std::vector<partDef>* parts = nullptr;
    std::vector<int> messages;
    std::vector<layout> layouts;
    std::filesystem::path workFolder;     // the engine makes its own work folder inside
    std::map<std::string, int> workFiles; // by extension, while the first sheet is reported
};

runRecord* record = nullptr;

// The half gap of every set of the parts' drawn outlines in the work folder (the analysis names a
// part's files "p" and its place in the list), grid parts left out, which keep their own: one
// value when they all agree, -1 when there is none, -2 when they differ.
double workFileHalfGap()
{
    double found = -1.0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(record->workFolder)) {
        if (f.path().extension() != ".org") continue;
        const std::string stem = f.path().stem().string();
        const std::size_t index = stem.size() > 1 && stem[0] == 'p' ? std::strtoul(stem.c_str() + 1, nullptr, 10) : 0;
        if (index < record->parts->size() && (*record->parts)[index].fitType == 3) continue;
        std::vector<zorafit::contourSet> sets;
        if (!zorafit::profileWorkFileLoad(f.path().string(), sets)) return -2.0;
        for (const zorafit::contourSet& set : sets) {
            if (found >= 0.0 && std::fabs(set.halfGap - found) > 1e-12) return -2.0;
            found = set.halfGap;
        }
    }
    return found;
}

int onError(int number, int, int, const char*)
{
    record->messages.push_back(number);
    return 1;
}

int onProgress(int, const char*) { return 1; }

int onPartGeometry(const char* name, nestErrorCB)
{
    for (const partDef& p : *record->parts) {
        if (p.name != name) continue;
        if (!p.file.empty()) return NReadGeometryFromDwg(p.file.c_str(), onError);
        engineTest::drawProfiles(p.profiles, p.leadin);
    }
    return 1;
}

int onSheetGeometry(const char*, nestErrorCB)
{
    engineTest::drawProfiles(outlineSheet);
    return 1;
}

int onNestedSheet(int)
{
    if (record->layouts.empty())
        for (const auto& f : std::filesystem::recursive_directory_iterator(record->workFolder))
            ++record->workFiles[f.path().extension().string()];
    layout l;
    engineTest::nestedSheet sheet = engineTest::readNestedSheet();
    l.length = sheet.length;
    l.width = sheet.width;
    l.placed = std::move(sheet.copies);
    l.halfGap = workFileHalfGap();
    int count = -1;
    l.countAnswer = NInqCommonEdgeCount(&count);
    for (int i = 0; i < count; ++i) {
        commonEdge e;
        EXPECT_EQ(NInqCommonEdge(i, &e.moving, &e.m[0], &e.m[1], &e.m[2], &e.m[3], &e.fixed, &e.f[0], &e.f[1], &e.f[2],
                                 &e.f[3]),
                  1);
        l.edges.push_back(e);
    }
    commonEdge past;
    l.pastLastAnswer = NInqCommonEdge(count, &past.moving, &past.m[0], &past.m[1], &past.m[2], &past.m[3], &past.fixed,
                                      &past.f[0], &past.f[1], &past.f[2], &past.f[3]);
    if (count < 0) ADD_FAILURE() << "no edge count";
    record->layouts.push_back(l);
    return 1;
}

int onNestedOrder(int, int) { return 0; }

// What the run is asked for besides common edges.
struct variant {
    const char* name;
    int commonTool; // 1: common edges on
    double proximity;
    double proximityAngle;
    int removeLeadins;
    int corner = 1;                     // 2: nested from the lower right, the run's frame mirrored in x
    bool outline = false;               // the drawn sheet instead of the plate
    int bestDirection = 0;              // 1: both directions tried on the whole order, the better one reported
    double length = 40.0, width = 25.0; // the plate
    double cutter = 0.1;                // the run's; a part file may name its own
    bool edgeless = false;              // no part nested asks for common edges: none are made
    bool fallBack = false;              // the fit refuses some copy, which the plain map places
    double halfGap = -1.0;              // the half gap every part's sets must keep, when known
};

constexpr double resolution = 0.25, clearance = 0.2, collar = 0.5, minimumLength = 1.0;
// The plain maps keep copies twice the part offset apart (the run's cutter and half the
// clearance); a copy the fit refuses is placed there. With the switch off the check looks only
// at the sheet and the missing edges: the plain distances are the exact runs' to check.
constexpr double plainGapOf(double cutter) { return 2.0 * (cutter + clearance / 2.0); }

class CommonEdgeRunNest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZORAFIT_MODE");
        record = &run;
    }
    void TearDown() override { record = nullptr; }

    void nest(const variant& v, const std::vector<partDef>& parts, const std::function<void()>& clusters = {},
              int wanted = -1)
    {
        nestInOneOpen(v, {&parts}, clusters, wanted);
    }

    // One order nested again and again in one open of the engine, each time checked: the part
    // geometry callback draws the parts of the run's turn, which have the names and quantities of
    // the first.
    void nestInOneOpen(const variant& v, const std::vector<const std::vector<partDef>*>& turns,
                       const std::function<void()>& clusters = {}, int wanted = -1)
    {
        SCOPED_TRACE(v.name);
        run = runRecord{};
        tarnex::test::TempFolder temp{"tarnex-common-edge-run"};
        run.workFolder = temp.path();
        ASSERT_EQ(NOpenZorafit(temp.path().c_str(), 1, onError), NRESULT_DONE);
        engineTest::installRunCallbacks(
            {onError, onProgress, onPartGeometry, onSheetGeometry, onNestedSheet, onNestedOrder});
        startOrder(v, *turns.front(), clusters);
        for (std::size_t turn = 0; turn < turns.size(); ++turn) {
            SCOPED_TRACE(testing::Message() << "run " << turn + 1);
            const std::vector<partDef>& parts = *turns[turn];
            run.parts = &parts;
            // Each run nests the quantities once more.
            if (turn > 0)
                for (const partDef& p : parts) {
                    const int quantity = static_cast<int>(turn + 1) * p.quantity;
                    ASSERT_EQ(NChgPartMaxQty(p.name.c_str(), quantity), 1);
                    ASSERT_EQ(NChgPartMinQty(p.name.c_str(), quantity), 1);
                }
            EXPECT_EQ(NNestOrder(), 1);
            check(v, parts, wanted, turn ? std::string(v.name) + "-again-" + std::to_string(turn) : v.name);
            run.messages.clear();
            run.layouts.clear();
            run.workFiles.clear();
        }
        NCloseZorafit();
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    }

    void startOrder(const variant& v, const std::vector<partDef>& parts, const std::function<void()>& clusters)
    {
        NStartSetParams();
        NSetResolution(resolution);
        NSetClearance(clearance);
        NSetCutterDiameter(v.cutter);
        NSetMinComnEdgeLength(minimumLength);
        NSetComnEdgeProximity(v.proximity);
        NSetProxAngle(v.proximityAngle);
        NSetComnFlameRemoveLeadins(v.removeLeadins);
        if (v.bestDirection) {
            EXPECT_EQ(NSetApplyBestNestingDirection(1), 1);
        }
        NEndSetParam();
        NStartNewPartList();
        for (const partDef& p : parts)
            ASSERT_EQ(NAddPartInfo(p.name.c_str(), p.quantity, p.quantity, 0, 0, 0, 90.0, 'N', 0, p.fitType,
                                   p.commonEdge < 0 ? v.commonTool : p.commonEdge, 0),
                      1);
        if (clusters) clusters();
        NEndNewPartList();
        ASSERT_EQ(NStartNestOrder(), 1);
        ASSERT_EQ(NAddSheetInfo(v.outline ? "outline" : "plate", 4, 1, v.outline ? 0 : 1, v.outline ? 0.0 : v.length,
                                v.outline ? 0.0 : v.width, 0, 0, 0, 0, 0, v.corner, 'Y', 'N', 0, collar, 0, 0),
                  1);
    }

    void check(const variant& v, const std::vector<partDef>& parts, int wanted, const std::string& label)
    {
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        int placed = 0, edges = 0;
        if (wanted < 0) {
            wanted = 0;
            for (const partDef& p : parts) wanted += p.quantity;
        }
        for (const layout& l : run.layouts) {
            placed += static_cast<int>(l.placed.size());
            edges += static_cast<int>(l.edges.size());
            // An empty list answers 0; with the switch off the count is 0 and the answer 1.
            EXPECT_EQ(l.countAnswer, v.commonTool == 1 ? (l.edges.empty() ? 0 : 1) : 1);
            EXPECT_EQ(l.pastLastAnswer, 0);
            // The check takes the gap from the sets the fit read: every part's must agree.
            if (v.commonTool == 1 &&
                !std::all_of(parts.begin(), parts.end(), [](const partDef& p) { return p.fitType == 3; })) {
                EXPECT_GT(l.halfGap, 0.0);
            }
            if (v.halfGap >= 0.0) {
                EXPECT_NEAR(l.halfGap, v.halfGap, 1e-9);
            }
        }
        EXPECT_EQ(placed, wanted);
        // The fine fit reads each part's drawn outlines and the raster its common-cut maps with
        // their border maps.
        if (v.commonTool == 1) {
            for (const char* extension : {".org", ".off", ".cmc", ".exc"}) {
                EXPECT_GE(run.workFiles[extension], static_cast<int>(parts.size())) << extension;
            }
        }
        if (v.commonTool == 1 && !v.edgeless) EXPECT_GT(edges, 0);
        else EXPECT_EQ(edges, 0);
        write(v, parts, label);
    }

    // The parts' outlines and every layout's copies and edges, one JSON object a line.
    void write(const variant& v, const std::vector<partDef>& parts, const std::string& label)
    {
        const char* out = std::getenv("TARNEX_COMMON_EDGE_LAYOUTS");
        if (!out) return;
        std::ofstream f(out, std::ios::app);
        f.precision(17);
        auto profiles = [&](const std::vector<profile>& list) { engineTest::writeProfiles(f, list); };
        int sheet = 0;
        for (const layout& l : run.layouts) {
            f << "{\"label\": \"" << label << "-" << ++sheet << "\", \"commonEdge\": " << v.commonTool
              << ", \"gap\": " << (v.commonTool == 1 ? 2.0 * std::max(l.halfGap, 0.0) : 0.0)
              << ", \"plainGap\": " << (v.commonTool == 1 ? plainGapOf(v.cutter) : 0.0)
              << ", \"fallBack\": " << (v.fallBack ? "true" : "false") << ", \"collar\": " << collar
              << ", \"minimumLength\": " << minimumLength << ", \"length\": " << l.length << ", \"width\": " << l.width
              << ", \"partGaps\": {";
            // A grid part's common-cut offset is half the cutter: its copies lie one cutter apart.
            // A grid part without common edges keeps the run's part distance, twice its part offset.
            const char* separator = "";
            for (const partDef& p : parts)
                if (p.fitType == 3 && v.commonTool == 1) {
                    const double own = p.commonEdge == 0 ? clearance + 2.0 * v.cutter : v.cutter;
                    f << separator << "\"" << p.name << "\": " << own;
                    separator = ", ";
                }
            f << "}, \"sheet\": ";
            if (v.outline) profiles(outlineSheet);
            else f << "null";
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
            f << "], \"edges\": [";
            for (std::size_t i = 0; i < l.edges.size(); ++i) {
                const commonEdge& e = l.edges[i];
                f << (i ? ", " : "") << "[" << e.moving << ", [" << e.m[0] << ", " << e.m[1] << ", " << e.m[2] << ", "
                  << e.m[3] << "], " << e.fixed << ", [" << e.f[0] << ", " << e.f[1] << ", " << e.f[2] << ", " << e.f[3]
                  << "]]";
            }
            f << "]}\n";
        }
    }

    runRecord run;
};

TEST_F(CommonEdgeRunNest, MixedPartsShareEdgesOnAPlate)
{
    // clang-format off
    const variant variants[] = {
        {"plain", 1, 0.0, 361.0, 0},
        {"proximity", 1, 0.5, 5.0, 0},
        {"remove-leadins", 1, 0.0, 361.0, 1},
        {"switched-off", 0, 0.0, 361.0, 0},
        {"mirrored", 1, 0.0, 361.0, 0, 2},
        {"mirrored-proximity", 1, 0.5, 5.0, 1, 2},
        {"outline", 1, 0.0, 361.0, 0, 1, true},
        {"outline-mirrored-proximity", 1, 0.5, 5.0, 1, 2, true},
        {"best-direction", 1, 0.0, 361.0, 0, 1, false, 1},
        {"best-direction-sheets", 1, 0.0, 361.0, 0, 1, false, 1, 20.0, 15.0},
        {"best-direction-outline", 1, 0.0, 361.0, 0, 1, true, 1},
    };
    // clang-format on
    const std::vector<partDef> parts = mixedParts();
    for (const variant& v : variants) nest(v, parts);
}

// Clusters are fitted whole and laid out as their members: plates asked for as a pair cluster,
// and as a user cluster of two plates one above the other. Every edge names member copies as the
// layout lists them, and the check holds the members to the gap like any part.
TEST_F(CommonEdgeRunNest, ClustersShareEdgesAsTheirMembers)
{
    const std::vector<partDef> parts = {{"plate", 6, {polygon({{0, 0}, {8, 0}, {8, 4}, {0, 4}})}, {}}};
    const auto pair = [] {
        ASSERT_EQ(NStartCluster("twins", 1, 0, 0, 1), 1);
        ASSERT_EQ(NAddClusterElement("plate", 0, 0.0, 0.0, 0.0), 1);
        ASSERT_EQ(NAddPairInfo("twins", 90.0, 'N', 1, 2), 1);
        ASSERT_EQ(NEndCluster(), 1);
    };
    const auto user = [] {
        ASSERT_EQ(NStartCluster("duo", 4, 0, 0, 1), 1);
        ASSERT_EQ(NAddClusterInfo("duo", 90.0, 'N', 1, 2, 1), 1);
        ASSERT_EQ(NAddClusterElement("plate", 0, 0.0, 0.0, 0.0), 1);
        // One common-cut gap apart: 1.5 cutters and the clearance, twice.
        ASSERT_EQ(NAddClusterElement("plate", 0, 0.0, 4.0 + 2.0 * (1.5 * variant{}.cutter + clearance), 0.0), 1);
        ASSERT_EQ(NEndCluster(), 1);
    };
    // The pair's own settings come with its pair information, which gives it no common edges: it is
    // nested beside the common-edge parts, keeping the plain distances.
    variant pairRun{"pair-cluster", 1, 0.0, 361.0, 0};
    pairRun.edgeless = true;
    const std::pair<variant, std::function<void()>> runs[] = {{pairRun, pair},
                                                              {{"user-cluster", 1, 0.0, 361.0, 0}, user}};
    for (const auto& [v, clusters] : runs) nest(v, parts, clusters, 6);
}

// Pairs of parts cut on their common edges: a pair cluster defined without pair information takes
// its common edges from its part, and its copies lie one gap apart like the parts beside them. The
// edge between each pair's own copies is reported with the edges the fine fit made, naming the
// pair's two member copies (the order holds nothing but the pairs, so they are listed in turn).
TEST_F(CommonEdgeRunNest, PairsReportTheEdgesBetweenTheirCopies)
{
    const partDef plate{"plate", 6, {polygon({{0, 0}, {8, 0}, {8, 4}, {0, 4}})}, {}};
    const partDef angle{"angle", 6, mixedParts()[1].profiles, {}};
    struct pairRun {
        const char* name;
        const partDef* member;
        int kind; // 1 stacked, 3 the better of stacked and side by side
        int corner;
        int preferCommonEdge = 0; // the longer common cut chooses the copies' order and arrangement
    };
    const pairRun runs[] = {
        {"pair-edges-plates", &plate, 1, 1},           {"pair-edges-plates-mirrored", &plate, 1, 2},
        {"pair-edges-angles", &angle, 3, 1},           {"pair-edges-angles-mirrored", &angle, 3, 2},
        {"pair-edges-plates-prefer", &plate, 3, 1, 1}, {"pair-edges-angles-prefer", &angle, 3, 1, 1}};
    for (const pairRun& r : runs) {
        const auto pair = [&r] {
            ASSERT_EQ(NStartCluster("twins", r.kind, 1, 0, 1), 1);
            ASSERT_EQ(NAddClusterElement(r.member->name.c_str(), 2, 0.0, 0.0, 0.0), 1);
            if (r.preferCommonEdge) {
                ASSERT_EQ(NSetClusterPreferCommonEdge(1), 1);
            }
            ASSERT_EQ(NEndCluster(), 1);
        };
        const variant v{r.name, 1, 0.0, 361.0, 0, r.corner};
        nest(v, {*r.member}, pair, 6);
        for (const layout& l : run.layouts) {
            ASSERT_EQ(l.placed.size() % 2, 0u) << r.name;
            for (std::size_t i = 0; i < l.placed.size(); i += 2) {
                const int first = l.placed[i].id;
                const bool inner = std::any_of(l.edges.begin(), l.edges.end(), [&](const commonEdge& e) {
                    return e.moving == first + 1 && e.fixed == first;
                });
                EXPECT_TRUE(inner) << r.name << ": no edge between copies " << first << " and " << first + 1;
            }
        }
    }
}

// The sample parts of the repository's jobs, read from their part files: the bracket (an arc in its
// outline, a slot and a bore, a lead-in and an arc lead-out), the angle (an L with a bore) and the
// link (round ends, two bores, a lead-in and an arc lead-out), with plates: plain, with proximity
// and with lead-ins removed on common cuts. The files name a cutter of 0.2 and the run cuts with
// it, so that every pair of parts has one gap.
TEST_F(CommonEdgeRunNest, SamplePartsShareEdges)
{
    const std::vector<partDef> parts = {samplePart("bracket", 3, "jobs/parts/bracket.prf"),
                                        samplePart("angle", 3, "jobs/parts/angle.prf"),
                                        samplePart("link", 4, "jobs/parts/link.prf"),
                                        {"plate", 4, {polygon({{0, 0}, {8, 0}, {8, 4}, {0, 4}})}, {}}};
    // clang-format off
    const variant variants[] = {
        {"bracket", 1, 0.0, 361.0, 0, 1, false, 0, 200.0, 120.0, 0.2},
        {"bracket-proximity", 1, 0.5, 5.0, 0, 1, false, 0, 200.0, 120.0, 0.2},
        {"bracket-remove-leadins", 1, 0.0, 361.0, 1, 1, false, 0, 200.0, 120.0, 0.2},
    };
    // clang-format on
    for (const variant& v : variants) nest(v, parts);
}

// Part groups in a common-edge run, placed on trial (type 1) and one after another (type 2): the
// trial placements leave no sets and no edges behind, so every edge names a copy of the layout
// and the kept copies keep the gap.
TEST_F(CommonEdgeRunNest, GroupsLeaveNoTrialEdges)
{
    const std::vector<partDef> all = mixedParts();
    const std::vector<partDef> parts = {all[0], all[1], all[2]};
    for (int type : {1, 2}) {
        const auto group = [type] {
            ASSERT_EQ(NStartGroup("kit", type, 10, 0, 10), 1);
            ASSERT_EQ(NAddGroupMember("plate", 2, -1), 1);
            ASSERT_EQ(NAddGroupMember("angle", 1, -1), 1);
            ASSERT_EQ(NEndGroup(), 1);
        };
        const variant v{type == 1 ? "group-trial" : "group-sequential", 1, 0.0, 361.0, 0};
        nest(v, parts, group, 13); // the fourth angle belongs to no whole group
    }
}

// Brackets whose file names a cutter of 0.2 in a run that cuts with 1.0: their common-cut offset
// is their own, much smaller than the run's, and they still stay inside the sheet less its collar.
TEST_F(CommonEdgeRunNest, APartsOwnCutterKeepsItInsideTheCollar)
{
    const std::vector<partDef> parts = {samplePart("bracket", 3, "jobs/parts/bracket.prf")};
    const variant v{"bracket-own-cutter", 1, 0.0, 361.0, 0, 1, false, 0, 200.0, 120.0, 1.0};
    nest(v, parts);
}

// Plates and angles whose files name a cutter of 0.5, apart from the clearance of 0.2, in a run
// that cuts with 0.1: their sets keep 1.5 own cutters + clearance each, so their common edges lie
// twice that apart.
TEST_F(CommonEdgeRunNest, APartsOwnCutterSetsItsGap)
{
    tarnex::test::TempFolder files{"tarnex-common-edge-own-cutter"};
    auto partFile = [&](const char* name, int quantity, const char* outline) {
        const std::string path = (files.path() / (std::string(name) + ".prf")).string();
        std::ofstream(path) << "A part.\nBOUNDARIES\nPROFILE\n  CUTTERDIA 0.5\n"
                            << outline << " END PROFILE\nEND BOUNDARIES\n";
        return filePart(name, quantity, path);
    };
    const std::vector<partDef> parts = {
        partFile("plate", 6, "  STARTPT 0 0\n  VLINE 8 0\n  VLINE 8 4\n  VLINE 0 4\n  VLINE 0 0\n"),
        partFile("angle", 3,
                 "  STARTPT 0 0\n  VLINE 7 0\n  VLINE 7 2\n  VLINE 2 2\n  VLINE 2 5\n  VLINE 0 5\n  VLINE 0 0\n")};
    variant v{"own-cutter-gap", 1, 0.0, 361.0, 0};
    v.halfGap = 1.5 * 0.5 + clearance;
    nest(v, parts);
}

} // namespace

namespace {

// Discs among plates: a disc has no straight edge to lie one gap from any other, so the fit refuses
// every disc and the plain map takes it, keeping the plain distances there (closer than the gap,
// which only the plain map allows). Every copy nests.
TEST_F(CommonEdgeRunNest, DiscsAmongPlatesNestThroughThePlainMap)
{
    const std::vector<partDef> parts = {{"plate", 8, {polygon({{0, 0}, {8, 0}, {8, 4}, {0, 4}})}, {}},
                                        {"disc", 6, {{{'C', {2, 2, 2, 0, 0}}}}, {}}};
    for (variant v : {variant{"discs", 1, 0.0, 361.0, 0}, variant{"discs-mirrored", 1, 0.0, 361.0, 0, 2}}) {
        v.fallBack = true;
        nest(v, parts);
    }
}

// An order nested twice in one open of the engine, its parts drawn anew for the second run with
// the same names: the second run fits its parts' own outlines and gap, not those the first run's
// fits read. Reshaped parts; and plates whose file names a thicker cutter, so that their common
// edges lie one new gap apart.
TEST_F(CommonEdgeRunNest, ASecondRunFitsItsOwnOutlines)
{
    const std::vector<partDef> first = {{"plate", 5, {polygon({{0, 0}, {8, 0}, {8, 4}, {0, 4}})}, {}},
                                        {"angle", 3, {polygon({{0, 0}, {7, 0}, {7, 2}, {2, 2}, {2, 5}, {0, 5}})}, {}}};
    const std::vector<partDef> reshaped = {
        {"plate", 5, {polygon({{0, 0}, {5, 0}, {5, 6}, {0, 6}})}, {}},
        {"angle", 3, {polygon({{0, 0}, {9, 0}, {9, 3}, {3, 3}, {3, 6}, {0, 6}})}, {}}};
    nestInOneOpen({"new-geometry", 1, 0.0, 361.0, 0}, {&first, &reshaped});

    tarnex::test::TempFolder files{"tarnex-common-edge-parts"};
    auto plateCut = [&](double cutter) {
        const std::string path = (files.path() / ("plate-" + std::to_string(cutter) + ".prf")).string();
        std::ofstream(path) << "A plate.\nBOUNDARIES\nPROFILE\n  CUTTERDIA " << cutter
                            << "\n  STARTPT 0 0\n  VLINE 8 0\n  VLINE 8 4\n  VLINE 0 4\n  VLINE 0 0\n"
                               " END PROFILE\nEND BOUNDARIES\n";
        return std::vector<partDef>{filePart("plate", 6, path)};
    };
    const std::vector<partDef> thin = plateCut(0.1), thick = plateCut(0.3);
    nestInOneOpen({"new-cutter", 1, 0.0, 361.0, 0}, {&thin, &thick});
}

// Grid parts in a common-edge run: plates of fit type 3 laid as a pattern one cutting gap apart,
// alone and ahead of parts placed by the orientation search; every copy on the sheet, the gaps
// kept and the neighbours' shared sides reported as common edges.
TEST_F(CommonEdgeRunNest, GridPartsNestAsPatternsSharingEdges)
{
    partDef grid{"plate", 12, {polygon({{0, 0}, {8, 0}, {8, 4}, {0, 4}})}, {}};
    grid.fitType = 3;
    const std::vector<partDef> alone = {grid};
    const std::vector<partDef> mixed = {grid, mixedParts()[1]};
    for (const variant& v : {variant{"grid", 1, 0.0, 361.0, 0}, variant{"grid-mirrored", 1, 0.0, 361.0, 0, 2}})
        nest(v, alone);
    const variant beside{"grid-and-angles", 1, 0.0, 361.0, 0};
    nest(beside, mixed);
    // A grid part without common edges keeps its plain distances beside the common-edge parts.
    partDef plainGrid = grid;
    plainGrid.commonEdge = 0;
    const std::vector<partDef> apart = {plainGrid, mixedParts()[1]};
    const variant besidePlain{"plain-grid-and-angles", 1, 0.0, 361.0, 0};
    nest(besidePlain, apart);
}

} // namespace
