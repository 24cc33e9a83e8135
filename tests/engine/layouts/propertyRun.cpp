// The property run: seeded random orders nested through the public header alone, every layout
// written for the shapely check of layoutCheck.py. Each seed draws its parts (star-shaped outlines
// of lines and outward arcs, some with a hole, some frames with a large hole), quantities that need
// several sheets, a sheet (a rectangle, a rectangle with a local area, or a drawn outline with
// defects) and its options from the matrix: exact distance 0, 1 or 2, accurate nesting, part
// distance type 0 or 1, island fill, part-in-part, a group, a cluster, the fit type and the
// multiple corners. With --matrix a second stream of draws, apart from the first so that a seed's
// parts and sheet stay as they were, adds the rest of the mode matrix: a part with a mirrored twin
// (sharing its quantity, or holding half of it), parts cut on common edges, guillotine cuts and a
// start corner other than the lower left, and the grid fit (fit type 3).
//   engine_property_run FIRST LAST [--matrix] [--off OPTION | --on OPTION | --only grid]...
// runs seeds FIRST to LAST and appends their runs to the file TARNEX_ENGINE_LAYOUTS names. An
// option named by --off (exact, accurate, distance1, island, partinpart, group, cluster, corners,
// localarea, defects: drawn sheets without defects, and of the matrix mirror, commonedge,
// guillotine, startcorner, grid) is never drawn; one named by --on (island, group, cluster,
// corners, and three that only --on turns on: guillotine, startcorner, a start corner other than
// the lower left, and grid, the grid fit whatever else is drawn) is always on, the seed's other
// draws unchanged; --only grid runs only the seeds whose draws give the grid fit. Exit 1 when a run
// fails in the engine, with the seed.

#include "engine/api/zorafit.h"
#include "tests/engine/layouts/layoutRecord.h"
#include "tests/engine/support/runCallbacks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// One entity of a drawn outline: a line from (x0, y0) or an arc from it about (cx, cy).
struct edge {
    double x0, y0, x1, y1;
    bool arc = false;
    double cx = 0, cy = 0, sweep = 0; // radians, counter-clockwise positive
};

struct drawnPart {
    std::vector<edge> boundary;
    std::vector<edge> hole;  // empty: none
    double holeRadius = 0.0; // a round hole about the origin when above 0
};

struct order {
    std::map<std::string, drawnPart> parts;
    std::vector<edge> sheetOutline; // drawn sheet
    std::vector<std::vector<edge>> defects;
};

order* current = nullptr;
std::vector<engineLayouts::layout>* nested = nullptr;
int fatal = 0;
// The parts the engine found no room for on the sheet being nested (progress 16).
std::set<std::string>* notFitted = nullptr;

// The outline's points, arcs as chords within 1e-5.
engineLayouts::outline pointsOf(const std::vector<edge>& edges)
{
    engineLayouts::outline out;
    for (const edge& e : edges) {
        out.emplace_back(e.x0, e.y0);
        if (!e.arc) continue;
        const double r = std::hypot(e.x0 - e.cx, e.y0 - e.cy);
        const double step = 2.0 * std::acos(1.0 - 1e-5 / r);
        const int n = static_cast<int>(std::ceil(std::fabs(e.sweep) / step));
        const double a0 = std::atan2(e.y0 - e.cy, e.x0 - e.cx);
        for (int k = 1; k < n; ++k) {
            const double a = a0 + e.sweep * k / n;
            out.emplace_back(e.cx + r * std::cos(a), e.cy + r * std::sin(a));
        }
    }
    return out;
}

engineLayouts::outline circlePoints(double cx, double cy, double r)
{
    engineLayouts::outline out;
    const int n = static_cast<int>(std::ceil(2.0 * pi / (2.0 * std::acos(1.0 - 1e-5 / r))));
    for (int k = 0; k < n; ++k)
        out.emplace_back(cx + r * std::cos(2.0 * pi * k / n), cy + r * std::sin(2.0 * pi * k / n));
    return out;
}

double ringArea(const engineLayouts::outline& o)
{
    double a = 0.0;
    for (std::size_t i = 0; i < o.size(); ++i) {
        const auto& p = o[i];
        const auto& q = o[(i + 1) % o.size()];
        a += p.first * q.second - q.first * p.second;
    }
    return std::fabs(a) / 2.0;
}

double areaOf(const engineLayouts::partShape& shape)
{
    double a = ringArea(shape.boundary);
    for (const auto& h : shape.holes) a -= ringArea(h);
    return a;
}

void drawEdges(const std::vector<edge>& edges)
{
    for (const edge& e : edges) {
        if (e.arc) NDwgAddArc(e.cx, e.cy, e.x0, e.y0, e.sweep);
        else NDwgAddLine(e.x0, e.y0, e.x1, e.y1);
    }
}

std::vector<edge> polygonEdges(const std::vector<std::pair<double, double>>& points)
{
    std::vector<edge> edges;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        const auto& q = points[(i + 1) % points.size()];
        edges.push_back({p.first, p.second, q.first, q.second});
    }
    return edges;
}

// The parts the engine's warnings name ("Part not considered for nesting").
std::set<std::string>* warnedParts = nullptr;

bool namesWord(const std::string& text, const std::string& word)
{
    auto inWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !inWord(text[at - 1])) && (end == text.size() || !inWord(text[end]))) return true;
    }
    return false;
}

int onError(int, int severity, int, const char* text)
{
    if (warnedParts && current && text)
        for (const auto& [name, part] : current->parts)
            if (namesWord(text, name)) warnedParts->insert(name);
    if (severity >= 3) {
        std::fprintf(stderr, "property run: the engine reports: %s\n", text ? text : "");
        ++fatal;
    }
    return 1;
}

int onProgress(int code, const char*)
{
    if (code == 16 && notFitted) {
        char name[512] = "";
        if (NInqPartNotNested(name) == NRESULT_DONE) notFitted->insert(name);
    }
    return 1;
}

int onPartGeometry(const char* name, nestErrorCB)
{
    const auto found = current->parts.find(name);
    if (found == current->parts.end()) return 0;
    const drawnPart& p = found->second;
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    drawEdges(p.boundary);
    NDwgClosedProfEnd();
    if (p.holeRadius > 0.0) {
        NDwgClosedProfStart(0);
        NDwgAddCircle(0.0, 0.0, p.holeRadius);
        NDwgClosedProfEnd();
    } else if (!p.hole.empty()) {
        NDwgClosedProfStart(0);
        drawEdges(p.hole);
        NDwgClosedProfEnd();
    }
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

int onSheetGeometry(const char*, nestErrorCB)
{
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    drawEdges(current->sheetOutline);
    NDwgClosedProfEnd();
    for (const auto& d : current->defects) {
        NDwgClosedProfStart(0);
        drawEdges(d);
        NDwgClosedProfEnd();
    }
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

int onNestedSheet(int copies)
{
    nested->push_back(engineLayouts::readNestedSheet(copies));
    if (notFitted) {
        nested->back().notFitted = *notFitted;
        notFitted->clear();
    }
    return 1;
}

int onNestedOrder(int, int) { return 0; }

// A star-shaped outline about the origin: lines, and outward arcs on some edges between convex
// corners.
drawnPart randomStar(std::mt19937& rng, double size, bool arcs)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = 5 + static_cast<int>(unit(rng) * 5);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * pi * (i + 0.3 * unit(rng)) / n;
        const double r = size * (0.55 + 0.45 * unit(rng));
        points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    auto convexAt = [&](int i) {
        const auto& a = points[static_cast<std::size_t>((i + n - 1) % n)];
        const auto& b = points[static_cast<std::size_t>(i)];
        const auto& c = points[static_cast<std::size_t>((i + 1) % n)];
        return (b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first) > 0.0;
    };
    drawnPart part;
    part.boundary = polygonEdges(points);
    for (int i = 0; i < n; ++i) {
        edge& e = part.boundary[static_cast<std::size_t>(i)];
        if (!arcs || unit(rng) > 0.35 || !convexAt(i) || !convexAt((i + 1) % n)) continue;
        // An outward bulge of a tenth of the chord.
        const double dx = e.x1 - e.x0, dy = e.y1 - e.y0, L = std::hypot(dx, dy), h = 0.1 * L;
        const double R = (L * L / 4.0 + h * h) / (2.0 * h);
        const double mx = (e.x0 + e.x1) / 2.0, my = (e.y0 + e.y1) / 2.0;
        e.arc = true;
        e.cx = mx - dy / L * (R - h);
        e.cy = my + dx / L * (R - h);
        e.sweep = 2.0 * std::asin(L / (2.0 * R));
    }
    if (unit(rng) < 0.4) part.holeRadius = 0.25 * size;
    return part;
}

// A piece of slanted lines only, the kind strip packing knows: a trapezoid or a chevron with
// sloping sides, its corners sharp.
drawnPart randomSlanted(std::mt19937& rng, double size)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double w = size * (1.0 + unit(rng)), h = size * (0.3 + 0.5 * unit(rng));
    const double a = w * 0.3 * unit(rng), b = w * 0.3 * unit(rng);
    drawnPart part;
    if (unit(rng) < 0.5) part.boundary = polygonEdges({{0, 0}, {w, 0}, {w - b, h}, {a, h}});
    else part.boundary = polygonEdges({{0, 0}, {w * 0.5, h * 0.4}, {w, 0}, {w - b, h}, {w * 0.5, h * 1.4}, {a, h}});
    return part;
}

// A square frame with a large round or square hole, for part-in-part.
drawnPart randomFrame(std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double s = 4.0 + 3.0 * unit(rng);
    drawnPart part;
    part.boundary = polygonEdges({{-s, -s}, {s, -s}, {s, s}, {-s, s}});
    if (unit(rng) < 0.5) part.holeRadius = 0.7 * s;
    else {
        const double t = 0.7 * s;
        part.hole = polygonEdges({{-t, -t}, {-t, t}, {t, t}, {t, -t}});
    }
    return part;
}

struct options {
    int exact = 0, accurate = 0, distance1 = 0, island = 0, partInPart = 0, group = 0, cluster = 0, fitType = 2,
        corners = 0, guillotine = 0, startCorner = 1, mirror = 0, commonEdge = 0,
        sheetKind = 0; // sheet: 0 rectangle, 1 rectangle with a local area, 2 drawn with defects
    double clearance = 0.2, cutter = 0.1, collar = 0.5, resolution = 0.25, step = 90.0;
};

std::string describe(const options& o)
{
    char text[256];
    std::snprintf(
        text, sizeof text,
        "exact %d accurate %d distance1 %d island %d partinpart %d group %d cluster %d fit %d corners %d "
        "guillotine %d start corner %d mirror %d common edge %d sheet %d clearance %g cutter %g step %g cell %g",
        o.exact, o.accurate, o.distance1, o.island, o.partInPart, o.group, o.cluster, o.fitType, o.corners,
        o.guillotine, o.startCorner, o.mirror, o.commonEdge, o.sheetKind, o.clearance, o.cutter, o.step, o.resolution);
    return text;
}

bool runSeed(unsigned seed, bool matrix, const std::set<std::string>& off, const std::set<std::string>& on,
             const std::set<std::string>& only, const std::filesystem::path& folder)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto pick = [&](int n) { return static_cast<int>(unit(rng) * n); };
    auto drawn = [&](const char* name, int value) {
        return off.count(name) ? 0 : on.count(name) && !value ? 1 : value;
    };
    options o;
    o.exact = drawn("exact", pick(3));
    o.accurate = drawn("accurate", pick(2));
    o.distance1 = drawn("distance1", pick(3) == 0);
    o.island = drawn("island", pick(3) == 0);
    o.partInPart = drawn("partinpart", pick(3) == 0 ? 1 + pick(2) : 0);
    o.group = drawn("group", pick(4) == 0);
    o.cluster = drawn("cluster", pick(4) == 0);
    o.fitType = std::vector<int>{2, 2, 1, 4}[static_cast<std::size_t>(pick(4))];
    o.corners = pick(4) == 0 ? 1 + pick(3) : 0;
    if (!o.corners && on.count("corners")) o.corners = 1 + static_cast<int>(seed % 3);
    o.corners = drawn("corners", o.corners);
    o.sheetKind = pick(3);
    if (o.sheetKind == 1 && off.count("localarea")) o.sheetKind = 0;
    o.clearance = std::vector<double>{0.0, 0.0, 0.2, 0.5}[static_cast<std::size_t>(pick(4))];
    o.cutter = pick(3) == 0 ? 0.1 : 0.0;
    o.collar = pick(2) ? 0.5 : 0.0;
    o.resolution = std::vector<double>{0.2, 0.25, 0.5}[static_cast<std::size_t>(pick(3))];
    o.step = std::vector<double>{90.0, 180.0, 45.0}[static_cast<std::size_t>(pick(3))];
    o.guillotine = on.count("guillotine") ? 1 : 0;
    if (on.count("startcorner")) o.startCorner = 2 + static_cast<int>(seed % 3);
    if (matrix) {
        // The rest of the matrix from a stream of its own, so that the draws above keep their values.
        std::mt19937 more(seed * 2654435761u + 0x5bd1e995u);
        std::uniform_real_distribution<double> share(0.0, 1.0);
        auto draw = [&](int n) { return static_cast<int>(share(more) * n); };
        // Every draw is made whatever is turned off, so that turning one off leaves the others.
        const int mirror = std::vector<int>{0, 0, 1, 2}[static_cast<std::size_t>(draw(4))];
        const bool commonEdge = draw(5) == 0, guillotine = draw(6) == 0, corner = draw(3) == 0;
        const int startCorner = 2 + draw(3);
        const bool grid = draw(8) == 0;
        if (!off.count("mirror")) o.mirror = mirror;
        if (!off.count("commonedge")) o.commonEdge = commonEdge;
        if (!off.count("guillotine") && guillotine) o.guillotine = 1;
        if (!off.count("startcorner") && !on.count("startcorner") && corner) o.startCorner = startCorner;
        if (!off.count("grid") && grid) o.fitType = 3;
    }
    if (on.count("grid")) o.fitType = 3;
    if (only.count("grid") && o.fitType != 3) return true;

    order job;
    std::map<std::string, engineLayouts::partShape> shapes;
    std::vector<double> angles;
    for (double a = 0.0; a < 360.0 - 1e-9; a += o.step) angles.push_back(a);
    // The sheet, 30 to 50 by 20 to 35; the parts fill it 1.2 to 2.5 times over.
    const double length = 30.0 + 20.0 * unit(rng), width = 20.0 + 15.0 * unit(rng);
    const double fill = 1.2 + 1.3 * unit(rng);
    const int types = 2 + pick(4);
    for (int i = 0; i < types; ++i) {
        const std::string name = "p" + std::to_string(i);
        const int kind = pick(3);
        const double size = 1.0 + 3.0 * unit(rng);
        drawnPart part = i == 0 && o.partInPart ? randomFrame(rng)
                         : kind == 2            ? randomSlanted(rng, size)
                                                : randomStar(rng, size, kind == 0);
        engineLayouts::partShape shape;
        shape.boundary = pointsOf(part.boundary);
        if (part.holeRadius > 0.0) shape.holes.push_back(circlePoints(0.0, 0.0, part.holeRadius));
        else if (!part.hole.empty()) shape.holes.push_back(pointsOf(part.hole));
        shape.angles = angles;
        // The grid fit turns its pairs by up to ten degrees from their angle to fill the sheet better.
        if (o.fitType == 3) shape.angleSlack = 10.0;
        const double share = length * width * fill * (0.5 + unit(rng)) / types;
        shape.quantity = std::clamp(static_cast<int>(share / areaOf(shape)), 1, 60);
        shapes[name] = shape;
        job.parts[name] = std::move(part);
    }

    engineLayouts::runLimits limits;
    limits.name = "seed " + std::to_string(seed) + ": " + describe(o);
    limits.gap = o.clearance + 2.0 * o.cutter;
    limits.edge = o.collar + o.clearance + o.cutter;
    limits.defect = o.clearance + o.cutter;
    if (o.guillotine) {
        // Guillotine cuts run between the copies: each grows by half the cutter and clearance.
        limits.gap = o.clearance + o.cutter;
        limits.edge = o.collar + limits.gap / 2.0;
        limits.defect = limits.gap / 2.0;
    }
    if (o.sheetKind == 2) {
        const double notchX = length * (0.6 + 0.2 * unit(rng)), notchY = width * (0.6 + 0.2 * unit(rng));
        job.sheetOutline =
            polygonEdges({{0, 0}, {length, 0}, {length, notchY}, {notchX, notchY}, {notchX, width}, {0, width}});
        limits.sheetOutline = pointsOf(job.sheetOutline);
        const int defects = off.count("defects") ? 0 : 1 + pick(2);
        for (int d = 0; d < defects; ++d) {
            const double cx = 5.0 + (notchX - 10.0) * unit(rng), cy = 5.0 + (notchY - 10.0) * unit(rng);
            const double r = 0.5 + 1.5 * unit(rng);
            const std::vector<std::pair<double, double>> square = {
                {cx - r, cy - r}, {cx - r, cy + r}, {cx + r, cy + r}, {cx + r, cy - r}};
            job.defects.push_back(polygonEdges(square));
            engineLayouts::outline hole;
            for (const auto& p : square) hole.push_back(p);
            limits.defects.push_back(hole);
        }
    }
    double area[4] = {0, 0, length, width};
    if (o.sheetKind == 1) {
        const double inset = o.collar + o.clearance + o.cutter + 1.0;
        area[0] = inset + 5.0 * unit(rng);
        area[1] = inset + 4.0 * unit(rng);
        area[2] = length - inset - 5.0 * unit(rng);
        area[3] = width - inset - 4.0 * unit(rng);
        limits.localArea = {area[0], area[1], area[2], area[3]};
    }

    current = &job;
    std::vector<engineLayouts::layout> layouts;
    nested = &layouts;
    std::set<std::string> unfitted, warned;
    notFitted = &unfitted;
    warnedParts = &warned;
    fatal = 0;
    std::filesystem::create_directories(folder);
    if (engineTest::openForRun(folder.c_str(), {onError, onProgress, onPartGeometry, onSheetGeometry, onNestedSheet,
                                                onNestedOrder}) != NRESULT_DONE)
        return false;
    NStartSetParams();
    NSetResolution(o.resolution);
    if (o.clearance > 0.0) NSetClearance(o.clearance);
    if (o.cutter > 0.0) NSetCutterDiameter(o.cutter);
    if (o.exact) NSetExactDistance(o.exact);
    if (o.accurate) NSetAccuNest(1);
    // The part-distance type outlives an open: every run sets its own.
    NSetPartDistType(o.distance1);
    if (o.island) NSetIfPrefIsleFill(1);
    if (o.partInPart) NSetFitPartInPart(o.partInPart, 0);
    if (o.guillotine) NSetGuillotineCut(1);
    NEndSetParam();
    NStartNewPartList();
    // The mirrored twin goes with the last part (the cluster's member when there is one, which a
    // half-count part cannot be: the engine refuses that cluster), unless the group holds it: a
    // group member nested in its groups alone has a twin nested on its own. Common edges go with
    // the first part.
    if (o.group && types == 2) o.mirror = 0;
    const std::string mirrored = "p" + std::to_string(types - 1);
    for (auto& [name, shape] : shapes) {
        const int mirror = name == mirrored ? o.mirror : 0;
        const int commonTool = o.commonEdge && name == "p0" ? 1 : 0;
        shape.mirror = mirror;
        // A grid part cut on its common edges is grown by half the cutter: its copies share their
        // cuts, one cutter apart.
        if (commonTool && o.fitType == 3) shape.ownGap = o.cutter;
        NAddPartInfo(name.c_str(), shape.quantity, shape.quantity, 0, 0.0, 0.0, o.step, 'N', 0, o.fitType, commonTool,
                     mirror);
    }
    // A group of the first two parts, one copy of each per group copy, its copies taken from theirs.
    // Their copies stand in whole groups unless the cluster holds the second.
    if (o.group && !(o.cluster && types == 2)) limits.wholeGroups.push_back({{"p0", 1}, {"p1", 1}});
    if (o.group) {
        // Nested in the group alone, the two parts' copies are bounded by the group's.
        limits.bounded.insert({"p0", "p1"});
        NStartGroup("G", 1, 1, 0, 2);
        NAddGroupMember("p0", 1, -1);
        NAddGroupMember("p1", 1, -1);
        NEndGroup();
    }
    // A user cluster of two copies of the last part side by side, apart by more than the gap.
    if (o.cluster && o.mirror != 2) {
        const std::string member = "p" + std::to_string(types - 1);
        // The cluster keeps no element part of its own: the member is nested in whole clusters.
        limits.bounded.insert(member);
        double x0 = 1e300, x1 = -1e300;
        for (const auto& p : shapes[member].boundary) x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
        NStartCluster("C", 4, 0, 0, 0);
        NAddClusterInfo("C", o.step, 'N', 1, 2, 0);
        NAddClusterElement(member.c_str(), 0, 0.0, 0.0, 0.0);
        NAddClusterElement(member.c_str(), 0, x1 - x0 + limits.gap + 0.5, 0.0, 0.0);
        NEndCluster();
    }
    NEndNewPartList();
    NStartNestOrder();
    const int rectangular = o.sheetKind == 2 ? 0 : 1;
    NAddSheetInfo("sheet", 8, 1, rectangular, rectangular ? length : 0.0, rectangular ? width : 0.0,
                  o.sheetKind == 1 ? 1 : 0, area[0], area[1], area[2], area[3], o.startCorner, 'Y', 'N', 0, o.collar, 0,
                  0);
    if (o.corners) NSetSheetApplyMultipleCorners("sheet", o.corners);
    const int result = NNestOrder();
    // The run's own totals: what it says it nested of each part, twins under their part's name.
    std::map<std::string, int> totals;
    for (const auto& [name, shape] : shapes) {
        int onLayout = 0, total = 0;
        NInqPartNested(name.c_str(), &onLayout, &total);
        totals[name] = total;
    }
    NCloseZorafit();
    notFitted = nullptr;
    warnedParts = nullptr;
    if (result != 1 || fatal) {
        std::fprintf(stderr, "%s: the run failed (%d)\n", limits.name.c_str(), result);
        return false;
    }
    for (engineLayouts::layout& l : layouts) {
        if (o.sheetKind == 2) l.length = length, l.width = width;
    }
    limits.sheets = 8;
    limits.reportedTotals = totals;
    limits.notFitted = unfitted;
    limits.notFitted.insert(warned.begin(), warned.end());
    engineLayouts::writeRun(limits, shapes, layouts);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(
            stderr, "usage: engine_property_run FIRST LAST [--matrix] [--off OPTION | --on OPTION | --only grid]...\n");
        return 2;
    }
    const unsigned first = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const unsigned last = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    std::set<std::string> off, on, only;
    bool matrix = false;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--matrix") matrix = true;
        else if (a == "--off" && i + 1 < argc) off.insert(argv[++i]);
        else if (a == "--on" && i + 1 < argc) on.insert(argv[++i]);
        else if (a == "--only" && i + 1 < argc) only.insert(argv[++i]);
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path folder =
        std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("tarnex-property-" + std::to_string(first));
    int failed = 0;
    for (unsigned seed = first; seed <= last; ++seed)
        if (!runSeed(seed, matrix, off, on, only, folder)) ++failed;
    std::filesystem::remove_all(folder);
    return failed ? 1 : 0;
}
