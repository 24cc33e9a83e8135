// Whole engine runs of the shirts instance of the ESICUP set (99 items, orientations 0 and 180) on
// one strip 40 wide, through the engine's call interface alone, in each placement mode beside the
// plain raster: what exact distance, accurate nesting and part-distance type 1 cost over it. Cell
// 0.2 (200 cells across), fit type 2, parts by area, a cutter of 0.05 and no clearance (with
// neither, part-distance type 1 would nest as type 0). Each run reports the used length
// and the density of its layout beside its time; a run that places fewer than every item stops the
// benchmark with an error.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/api/zorafit.h"
#include "tools/esicup/esicupInstance.h"

namespace {

constexpr double stripWidth = 40.0;

struct mode {
    const char* name;
    int exactDistance, accurate, partDistanceType;
};

// The modes timed, the plain raster first.
const mode modes[] = {
    {"plain", 0, 0, 0}, {"exact1", 1, 0, 0}, {"exact2", 2, 0, 0}, {"accurate", 0, 1, 0}, {"distance1", 0, 0, 1}};

struct stripRun {
    const tarnex::esicup::instance* instance = nullptr;
    double scale = 1.0;
    int placed = 0;
    double usedLength = 0.0;
    int problems = 0;
};

stripRun* current = nullptr;

int onError(int, int severity, int, const char* text)
{
    if (severity >= 3) {
        std::fprintf(stderr, "the engine reports: %s\n", text ? text : "");
        ++current->problems;
    }
    return 1;
}

int onProgress(int, const char*) { return 1; }

int onPartGeometry(const char* name, nestErrorCB)
{
    const tarnex::esicup::item& item = current->instance->items.at(static_cast<std::size_t>(std::atoi(name + 1)));
    const double s = current->scale;
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    for (std::size_t i = 0; i < item.polygon.size(); ++i) {
        const auto& a = item.polygon[i];
        const auto& b = item.polygon[(i + 1) % item.polygon.size()];
        NDwgAddLine(a.first * s, a.second * s, b.first * s, b.second * s);
    }
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

int onSheetGeometry(const char*, nestErrorCB) { return 0; }

int onNestedSheet(int)
{
    char sheet[256];
    int number, rectangular, types;
    double length, width, collar, area, partArea, cutArea, nestedLength, nestedWidth;
    NInqNestedSheet(sheet, &number, &rectangular, &length, &width, &collar, &area, &types, &partArea, &cutArea,
                    &nestedLength, &nestedWidth);
    for (int i = 1; i <= types; ++i) {
        char name[256];
        int instances = 0;
        NInqNestedPartType(i, name, &instances);
        for (int j = 1; j <= instances; ++j) {
            double xll, yll, x, y, boxLength, boxWidth, angle;
            int mirror, id;
            NInqNestedInstance(i, j, &xll, &yll, &x, &y, &boxLength, &boxWidth, &angle, &mirror, &id);
            ++current->placed;
            current->usedLength = std::max(current->usedLength, xll + boxLength);
        }
    }
    return 1;
}

int onNestedOrder(int, int) { return 0; }

struct shirts {
    tarnex::esicup::instance instance;
    double scale = 1.0, itemArea = 0.0;
    int items = 0;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarnex-bench-strip-modes";
    std::string error;

    shirts()
    {
        const char* given = std::getenv("TARNEX_BENCH_DATA");
        const std::string path = std::string(given ? given : TARNEX_BENCH_DATA) + "/esicup/shirts.json";
        if (!tarnex::esicup::readInstanceFile(path, instance, error))
            return;
        scale = stripWidth / instance.stripHeight;
        for (const tarnex::esicup::item& item : instance.items) {
            double twice = 0.0;
            for (std::size_t i = 0; i < item.polygon.size(); ++i) {
                const auto& a = item.polygon[i];
                const auto& b = item.polygon[(i + 1) % item.polygon.size()];
                twice += a.first * b.second - b.first * a.second;
            }
            itemArea += std::fabs(twice) / 2.0 * scale * scale * item.demand;
            items += item.demand;
        }
    }
    ~shirts() { std::filesystem::remove_all(folder); }
};

// One whole run in the mode; false when the engine could not run it.
bool nestOnce(const shirts& job, const mode& m, stripRun& out)
{
    out = stripRun{};
    out.instance = &job.instance;
    out.scale = job.scale;
    current = &out;
    std::filesystem::create_directories(job.folder);
    if (NOpenZorafit(job.folder.c_str(), 1, onError) != 1)
        return false;
    NStartSettingCallBacks();
    NSetErrorHandlerCB(onError);
    NSetProgressFunctionCB(onProgress);
    NSetNewPartGeomHandleCB(onPartGeometry);
    NSetNewSheetGeomHandleCB(onSheetGeometry);
    NSetNestedSheetResultCB(onNestedSheet);
    NSetNestedOrderResultCB(onNestedOrder);
    NEndSettingCallBacks();
    NStartSetParams();
    NSetResolution(stripWidth / 200.0);
    NSetCutterDiameter(0.05);
    if (m.exactDistance)
        NSetExactDistance(m.exactDistance);
    if (m.accurate)
        NSetAccuNest(1);
    // The part-distance type outlives an open of the engine: every run sets its own.
    NSetPartDistType(m.partDistanceType);
    NEndSetParam();
    NStartNewPartList();
    double total = 0.0;
    for (std::size_t i = 0; i < job.instance.items.size(); ++i) {
        const tarnex::esicup::item& item = job.instance.items[i];
        if (item.demand <= 0)
            continue;
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const auto& [x, y] : item.polygon)
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        total += std::hypot(x1 - x0, y1 - y0) * job.scale * item.demand;
        std::vector<double> angles = item.orientations;
        if (angles.empty())
            angles.push_back(0.0);
        NDefineAngleList(static_cast<int>(angles.size()), angles.data());
        const std::string name = "i" + std::to_string(i);
        NAddPartInfo(name.c_str(), item.demand, item.demand, 0, 0.0, 0.0, 360.0, 'N', 0, 2, 0, 0);
    }
    NEndNewPartList();
    NStartNestOrder();
    NAddSheetInfo("strip", 1, 1, 1, std::min(total, 10000.0), stripWidth, 0, 0, 0, 0, 0, 4, 'X', 'N', 0, 0.0, 0, 0);
    const int result = NNestOrder();
    NCloseZorafit();
    current = nullptr;
    return result == 1 && out.problems == 0;
}

void nestShirtsStrip(benchmark::State& state)
{
    static const shirts job;
    const mode& m = modes[state.range(0)];
    state.SetLabel(m.name);
    if (!job.error.empty()) {
        state.SkipWithError(job.error.c_str());
        return;
    }
    stripRun run;
    for (auto _ : state) {
        if (!nestOnce(job, m, run) || run.placed != job.items) {
            state.SkipWithError("the run did not place every item");
            return;
        }
    }
    state.counters["used_length"] = run.usedLength;
    state.counters["density"] = run.usedLength > 0.0 ? job.itemArea / (stripWidth * run.usedLength) : 0.0;
    state.counters["items_per_second"] =
        benchmark::Counter(static_cast<double>(job.items), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(nestShirtsStrip)->DenseRange(0, 4)->ArgName("mode")->Unit(benchmark::kMillisecond);

} // namespace
