// tarnex-tool nest-strip INSTANCE.json --seconds S --svg OUT.svg [--placements OUT.json]
// [--mode NAME[,NAME...]]: a strip packing instance nested by the engine through its call interface
// alone, on one sheet as wide as the strip and long enough. The budget goes to whole runs, the
// likeliest to pay first: each placement mode named (all of them without --mode, the plain runs
// first) over the engine's own options at coarse cells, its best options taken down to finer cells
// at once (to twice the sweep's finer cells); then the best of all with half turns only; then
// every option that placed everything at finer cells. Each run is stopped at its share of the
// budget left, the last at the budget's end, and a run stopped so is not kept. The run of the shortest
// used length that placed every item inside the strip is kept. STRIP_TRACE set in the environment
// writes each run to standard error (start, seconds, options, whether kept, used length).
// Nothing is placed here.
#include "tools/esicup/esicupInstance.h"
#include "tools/esicup/esicupStripRun.h"
#include "tools/tarnex-tool/ToolFiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace tarnex::tool {
namespace {

using esicup::stripPlacement;
using esicup::stripRunResult;

// One of the engine's placement modes: the parameters the strip run adds for it.
struct placementMode {
    std::string name;
    int exactDistance = 0;
    int accurate = 0;
    int partDistanceType = 0;
    int bestDirection = 0;
};

struct runOptions {
    placementMode mode;
    int cellsAcross = 200;
    int fitType = 2;
    int partOrder = 1;
    int corners = 0; // the sheet's multiple-corner type
    int flatEnd = 0;
    bool halfTurnsOnly = false;
};

esicup::stripRunSettings settingsOf(const runOptions& o)
{
    esicup::stripRunSettings s;
    s.cellsAcross = o.cellsAcross;
    s.exactDistance = o.mode.exactDistance;
    s.accurate = o.mode.accurate;
    s.partDistanceType = o.mode.partDistanceType;
    s.bestDirection = o.mode.bestDirection;
    s.fitType = o.fitType;
    s.partOrder = o.partOrder;
    s.corners = o.corners;
    s.flatEnd = o.flatEnd;
    s.halfTurnsOnly = o.halfTurnsOnly;
    return s;
}

// The modes the sweep runs without --mode, in its order; the plain raster first.
const std::vector<placementMode>& knownModes()
{
    static const std::vector<placementMode> modes = {
        {"plain", 0, 0, 0, 0},
        {"exact1", 1, 0, 0, 0},
        {"exact2", 2, 0, 0, 0},
        {"accurate", 0, 1, 0, 0},
        {"exact1+accurate", 1, 1, 0, 0},
        {"exact2+accurate", 2, 1, 0, 0},
        {"distance1", 0, 0, 1, 0},
        {"best-direction", 0, 0, 0, 1},
        {"exact1+best-direction", 1, 0, 0, 1},
        {"accurate+best-direction", 0, 1, 0, 1},
        {"distance1+best-direction", 0, 0, 1, 1},
    };
    return modes;
}

// A mode named by its parts (plain, exact1, exact2, accurate, distance1, best-direction) joined by
// '+' in any order, named back in that order; false for an unknown part or a combination the
// engine does not run as such (plain with another, two exact distances, part-distance type 1,
// which settles every copy itself, with exact distance or accurate nesting).
bool parseMode(const std::string& name, placementMode& out)
{
    placementMode m;
    std::size_t from = 0;
    int parts = 0, plain = 0;
    while (from <= name.size()) {
        const std::size_t plus = std::min(name.find('+', from), name.size());
        const std::string part = name.substr(from, plus - from);
        from = plus + 1;
        ++parts;
        if (part == "plain")
            ++plain;
        else if ((part == "exact1" || part == "exact2") && !m.exactDistance)
            m.exactDistance = part == "exact1" ? 1 : 2;
        else if (part == "accurate" && !m.accurate)
            m.accurate = 1;
        else if (part == "distance1" && !m.partDistanceType)
            m.partDistanceType = 1;
        else if (part == "best-direction" && !m.bestDirection)
            m.bestDirection = 1;
        else
            return false;
    }
    if (plain && parts > 1)
        return false;
    if (m.partDistanceType && (m.exactDistance || m.accurate))
        return false;
    // The name in the order of the parts above.
    std::vector<std::string> named;
    if (m.exactDistance)
        named.push_back(m.exactDistance == 1 ? "exact1" : "exact2");
    if (m.accurate)
        named.push_back("accurate");
    if (m.partDistanceType)
        named.push_back("distance1");
    if (m.bestDirection)
        named.push_back("best-direction");
    m.name = named.empty() ? "plain" : named.front();
    for (std::size_t i = 1; i < named.size(); ++i)
        m.name += "+" + named[i];
    out = m;
    return true;
}

// The engine's own options for a mode at one cell count: the fit types, the part orders, then the
// corner search and the flat end.
std::vector<runOptions> optionSets(const placementMode& mode, int cells)
{
    std::vector<runOptions> sets;
    for (int fit : {2, 1, 4})
        for (int partOrder : {1, 2})
            sets.push_back({mode, cells, fit, partOrder, 0, 0});
    sets.push_back({mode, cells, 2, 1, 1, 0});
    sets.push_back({mode, cells, 2, 1, 0, 1});
    return sets;
}

double itemArea(const esicup::item& item)
{
    double a = 0.0;
    const std::size_t n = item.polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = item.polygon[i];
        const auto& q = item.polygon[(i + 1) % n];
        a += p.first * q.second - q.first * p.second;
    }
    return std::fabs(a) / 2.0;
}

// The item's polygon in the instance's units, turned about the origin and moved.
std::vector<std::pair<double, double>> placedPolygon(const esicup::item& item, const stripPlacement& p, double scale)
{
    const double t = p.angle * std::numbers::pi / 180.0, c = std::cos(t), s = std::sin(t);
    std::vector<std::pair<double, double>> out;
    for (const auto& [x, y] : item.polygon)
        out.emplace_back(x * c - y * s + p.x / scale, x * s + y * c + p.y / scale);
    return out;
}

// The run's options but its cells in words, one key per option set.
std::string optionKeyOf(const runOptions& o)
{
    return o.mode.name + " " + std::to_string(o.fitType) + " " + std::to_string(o.partOrder) + " " +
           std::to_string(o.corners) + " " + std::to_string(o.flatEnd) + (o.halfTurnsOnly ? " half-turns" : "");
}

// The run's options in words, one key per run.
std::string keyOf(const runOptions& o) { return std::to_string(o.cellsAcross) + " " + optionKeyOf(o); }

// Some item allows more orientations than its first and that turned by 180 degrees.
bool moreThanHalfTurns(const esicup::instance& instance)
{
    for (const esicup::item& item : instance.items) {
        if (item.orientations.size() <= 1)
            continue;
        const double turned = std::fmod(item.orientations.front() + 180.0, 360.0);
        for (double a : item.orientations)
            if (std::fabs(std::fmod(a, 360.0) - item.orientations.front()) > 1e-9 &&
                std::fabs(std::fmod(a, 360.0) - turned) > 1e-9)
                return true;
    }
    return false;
}

// Every item placed as often as its demand, each inside the strip's width (within 1e-6 of it).
bool completeInStrip(const esicup::instance& instance, const stripRunResult& run)
{
    if (static_cast<int>(run.placed.size()) != instance.itemCount())
        return false;
    const double tolerance = 1e-6 * instance.stripHeight;
    const double scale = esicup::stripRunScale(instance);
    for (const stripPlacement& p : run.placed) {
        for (const auto& [x, y] : placedPolygon(instance.items.at(static_cast<std::size_t>(p.item)), p, scale))
            if (y < -tolerance || y > instance.stripHeight + tolerance || x < -tolerance)
                return false;
    }
    return true;
}

bool writeSvg(const std::string& path, const esicup::instance& instance, const stripRunResult& run, double used)
{
    std::ostringstream f;
    const double width = instance.stripHeight, scale = esicup::stripRunScale(instance);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << used << " " << width << "\" width=\"" << 1000.0
      << "\" height=\"" << 1000.0 * width / std::max(used, 1e-9) << "\">\n"
      << "<g transform=\"translate(0 " << width << ") scale(1 -1)\">\n"
      << "<rect x=\"0\" y=\"0\" width=\"" << used << "\" height=\"" << width
      << "\" fill=\"#eeeeee\" stroke=\"#333333\" stroke-width=\"" << width / 500.0 << "\"/>\n";
    for (const stripPlacement& p : run.placed) {
        f << "<polygon fill=\"#7fa7d9\" stroke=\"#1f3f6f\" stroke-width=\"" << width / 1000.0 << "\" points=\"";
        for (const auto& [x, y] : placedPolygon(instance.items.at(static_cast<std::size_t>(p.item)), p, scale))
            f << x << "," << y << " ";
        f << "\"/>\n";
    }
    f << "</g>\n</svg>\n";
    return WriteOutputFile(path, f.str());
}

bool writePlacements(const std::string& path, const esicup::instance& instance, const stripRunResult& run)
{
    std::ostringstream f;
    f.precision(17);
    const double scale = esicup::stripRunScale(instance);
    f << "{\"instance\": \"" << instance.name << "\", \"strip_width\": " << instance.stripHeight << ", \"items\": [";
    for (std::size_t i = 0; i < run.placed.size(); ++i) {
        const stripPlacement& p = run.placed[i];
        const int id = instance.items.at(static_cast<std::size_t>(p.item)).id;
        f << (i ? ",\n  " : "\n  ") << "{\"item\": " << id << ", \"angle\": " << p.angle << ", \"x\": " << p.x / scale
          << ", \"y\": " << p.y / scale << "}";
    }
    f << "\n]}\n";
    return WriteOutputFile(path, f.str());
}

} // namespace

// 1 wrong use, 2 a damaged instance or a file that cannot be written, 0 done; -1 not this command.
int NestStripCommand(int argc, char** argv)
{
    if (argc < 2 || std::string(argv[1]) != "nest-strip")
        return -1;
    if (argc < 3)
        return 1;
    std::string input = argv[2], svg, placementsPath;
    double seconds = 1.0;
    std::vector<placementMode> modes;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (a == "--svg" && i + 1 < argc)
            svg = argv[++i];
        else if (a == "--placements" && i + 1 < argc)
            placementsPath = argv[++i];
        else if (a == "--mode" && i + 1 < argc) {
            const std::string list = argv[++i];
            std::size_t from = 0;
            while (from <= list.size()) {
                const std::size_t comma = std::min(list.find(',', from), list.size());
                placementMode mode;
                if (!parseMode(list.substr(from, comma - from), mode)) {
                    std::fprintf(stderr, "nest-strip: no placement mode \"%s\"\n",
                                 list.substr(from, comma - from).c_str());
                    return 1;
                }
                modes.push_back(mode);
                from = comma + 1;
            }
        } else
            return 1;
    }
    if (svg.empty() || !(seconds > 0.0))
        return 1;
    const bool sweepAll = modes.empty();
    if (sweepAll)
        modes = knownModes();
    esicup::instance instance;
    std::string error;
    if (!esicup::readInstanceFile(input, instance, error)) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
        return 2;
    }
    if (!(instance.stripHeight > 0.0) || instance.itemCount() == 0) {
        std::fprintf(stderr, "%s: the instance has no strip width or no item to nest\n", input.c_str());
        return 2;
    }
    const double scale = esicup::stripRunScale(instance);
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp");

    const auto start = std::chrono::steady_clock::now();
    const auto end =
        start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    const bool trace = std::getenv("STRIP_TRACE") != nullptr;
    stripRunResult best, trial;
    bool found = false;
    std::string bestName;
    struct tried {
        runOptions options;
        double usedLength;
    };
    std::vector<tried> valid;
    auto runOne = [&](const runOptions& options) {
        esicup::stripRunSettings settings = settingsOf(options);
        // Until a layout is found the run goes on; after, each run has its share of what is left:
        // a third, at least a fiftieth of the budget, never past its end.
        if (found) {
            const double left = seconds - elapsed();
            const double share = std::max(left / 3.0, seconds / 50.0);
            settings.deadline = std::min(end, std::chrono::steady_clock::now() +
                                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(share)));
        }
        const double t0 = elapsed();
        const bool ok = esicup::nestStripOnce(instance, settings, folder, "nest-strip: ", trial) &&
                        completeInStrip(instance, trial);
        if (trace)
            std::fprintf(stderr, "%8.3f %7.3f %s %s %.4f\n", t0, elapsed() - t0, keyOf(options).c_str(),
                         ok              ? "kept"
                         : trial.stopped ? "stopped"
                                         : "incomplete",
                         trial.usedLength);
        if (!ok)
            return;
        valid.push_back({options, trial.usedLength});
        if (!found || trial.usedLength < best.usedLength)
            best = trial, bestName = options.mode.name, found = true;
    };
    // Each stage runs its options in order while the budget lasts; done holds every run made.
    std::set<std::string> done;
    bool out = false;
    auto runAll = [&](const std::vector<runOptions>& stage) {
        for (const runOptions& options : stage) {
            if (out || !done.insert(keyOf(options)).second)
                continue;
            if (found && elapsed() >= seconds) {
                out = true;
                return;
            }
            runOne(options);
        }
    };
    // The option sets (of one mode, or of all) that gave the shortest strips so far, best first,
    // each with its shortest run.
    auto ranked = [&](const std::string* modeName) {
        std::vector<tried> list;
        for (const tried& t : valid)
            if (!modeName || t.options.mode.name == *modeName)
                list.push_back(t);
        std::stable_sort(list.begin(), list.end(),
                         [](const tried& a, const tried& b) { return a.usedLength < b.usedLength; });
        std::set<std::string> seen;
        std::erase_if(list, [&](const tried& t) { return !seen.insert(optionKeyOf(t.options)).second; });
        return list;
    };
    const std::vector<int> finerCells = {400, 800, 1600, 3200};
    // Beyond those, what the engine's options allow: twice the finest cells, and half turns only.
    const int finestCells = 2 * finerCells.back();
    // The best top option sets of a mode, each taken down every finer cell count, the finest
    // included, before the next: finer cells pay most on the options that pay already.
    auto deepen = [&](const placementMode& mode, std::size_t top) {
        for (std::size_t k = 0; k < top && !out; ++k) {
            const std::vector<tried> list = ranked(&mode.name);
            if (k >= list.size())
                return;
            for (int cells : finerCells) {
                runOptions o = list[k].options;
                o.cellsAcross = cells;
                runAll({o});
            }
            runOptions o = list[k].options;
            o.cellsAcross = finestCells;
            runAll({o});
        }
    };
    // Every option set that placed everything, at each finer cell count in turn, best first.
    auto finer = [&] {
        std::vector<runOptions> stage;
        const std::vector<tried> list = ranked(nullptr);
        for (int cells : finerCells)
            for (const tried& t : list) {
                stage.push_back(t.options);
                stage.back().cellsAcross = cells;
            }
        runAll(stage);
    };
    // The best three option sets of all with half turns only, where the items allow more
    // orientations, at the cells of their best runs.
    auto halfTurns = [&] {
        if (!moreThanHalfTurns(instance))
            return;
        const std::vector<tried> list = ranked(nullptr);
        std::vector<runOptions> stage;
        for (std::size_t k = 0; k < list.size() && k < 3; ++k) {
            stage.push_back(list[k].options);
            stage.back().halfTurnsOnly = true;
        }
        runAll(stage);
    };
    auto coarse = [&](const placementMode& mode) {
        for (int cells : {100, 200})
            runAll(optionSets(mode, cells));
    };
    // Without --mode the plain runs come first with their best three option sets taken down to
    // the finest cells; then each mode's options at coarse cells with its best two taken down;
    // then the best with half turns only; then every option at finer cells.
    if (sweepAll) {
        coarse(modes.front());
        deepen(modes.front(), 3);
    }
    for (const placementMode& mode : modes) {
        coarse(mode);
        deepen(mode, 2);
    }
    halfTurns();
    finer();
    if (!found) {
        std::fprintf(stderr, "%s: the engine could not nest every item on the strip\n", input.c_str());
        return 2;
    }
    double itemsArea = 0.0;
    for (const esicup::item& item : instance.items)
        itemsArea += item.demand * itemArea(item);
    const double used = best.usedLength / scale;
    std::printf("instance = %s\nitems = %d\nmode = %s\nused length = %.6f\ndensity = %.4f\nseconds = %.3f\n",
                instance.name.c_str(), instance.itemCount(), bestName.c_str(), used,
                itemsArea / (instance.stripHeight * used), elapsed());
    if (!writeSvg(svg, instance, best, used))
        return 2;
    if (!placementsPath.empty() && !writePlacements(placementsPath, instance, best))
        return 2;
    return 0;
}

} // namespace tarnex::tool
