// Whole engine runs of the shirts instance of the ESICUP set (99 items, orientations 0 and 180) on
// one strip 40 wide, through the engine's call interface alone, in each placement mode beside the
// plain raster: what exact distance, accurate nesting and part-distance type 1 cost over it. Cell
// 0.2 (200 cells across), fit type 2, parts by area, a cutter of 0.05 and no clearance (with
// neither, part-distance type 1 would nest as type 0). Each run reports the used length
// and the density of its layout beside its time; a run that places fewer than every item stops the
// benchmark with an error.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/esicup/esicupInstance.h"
#include "tools/esicup/esicupStripRun.h"

namespace {

struct mode {
    const char* name;
    int exactDistance, accurate, partDistanceType;
};

// The modes timed, the plain raster first.
const mode modes[] = {
    {"plain", 0, 0, 0}, {"exact1", 1, 0, 0}, {"exact2", 2, 0, 0}, {"accurate", 0, 1, 0}, {"distance1", 0, 0, 1}};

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
        scale = tarnex::esicup::stripRunScale(instance);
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

void nestShirtsStrip(benchmark::State& state)
{
    static const shirts job;
    const mode& m = modes[state.range(0)];
    state.SetLabel(m.name);
    if (!job.error.empty()) {
        state.SkipWithError(job.error.c_str());
        return;
    }
    tarnex::esicup::stripRunSettings settings;
    settings.exactDistance = m.exactDistance;
    settings.accurate = m.accurate;
    settings.partDistanceType = m.partDistanceType;
    settings.cutterDiameter = 0.05;
    tarnex::esicup::stripRunResult run;
    for (auto _ : state) {
        std::filesystem::create_directories(job.folder);
        if (!tarnex::esicup::nestStripOnce(job.instance, settings, job.folder, "", run) ||
            static_cast<int>(run.placed.size()) != job.items) {
            state.SkipWithError("the run did not place every item");
            return;
        }
    }
    state.counters["used_length"] = run.usedLength;
    state.counters["density"] =
        run.usedLength > 0.0 ? job.itemArea / (tarnex::esicup::stripRunWidth * run.usedLength) : 0.0;
    state.counters["items_per_second"] =
        benchmark::Counter(static_cast<double>(job.items), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(nestShirtsStrip)->DenseRange(0, 4)->ArgName("mode")->Unit(benchmark::kMillisecond);

} // namespace
