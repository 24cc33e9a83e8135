// The parallelogram grid of a rectangle, a disc, a right triangle and an L shape, beside the
// preparation of the same part's cell maps at 36 orientations, the work a nesting run does for it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/api/zorafit.h"
#include "engine/base/nestParameters.h"
#include "engine/geometry/offset/offDrawing.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/profileTransform.h"
#include "engine/profiles/cellmap/cmapRasterise.h"

using namespace zorafit;

namespace {

const char* const shapes[] = {"rectangle", "disc", "triangle", "ell"};
constexpr double separation = 1.5;

// A part's corners, or none for the disc of radius 20 about (20, 20).
std::vector<std::pair<double, double>> cornersOf(const std::string& n)
{
    if (n == "rectangle")
        return {{0, 0}, {40, 0}, {40, 25}, {0, 25}};
    if (n == "triangle")
        return {{0, 0}, {40, 0}, {0, 30}};
    if (n == "ell")
        return {{0, 0}, {40, 0}, {40, 15}, {15, 15}, {15, 40}, {0, 40}};
    return {};
}

int drawPart(const char* name, nestErrorCB)
{
    std::vector<std::pair<double, double>> p = cornersOf(name ? name : "");
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    for (std::size_t i = 0; i < p.size(); ++i)
        NDwgAddLine(p[i].first, p[i].second, p[(i + 1) % p.size()].first, p[(i + 1) % p.size()].second);
    if (p.empty())
        NDwgAddCircle(20, 20, 20);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    return NDwgGeomEnd();
}

// The same parts as engine drawings, for the map preparation.
std::unique_ptr<nestDrawing> drawingOf(const std::string& n)
{
    std::vector<std::pair<double, double>> p = cornersOf(n);
    std::vector<profileEntity> entities;
    for (std::size_t i = 0; i < p.size(); ++i)
        entities.push_back(
            geomMakeLine(p[i].first, p[i].second, p[(i + 1) % p.size()].first, p[(i + 1) % p.size()].second));
    if (p.empty())
        entities.push_back(geomMakeCircle(20, 20, 20));
    nestPartProfile profile = dwgNewProfile();
    profile.kind = profileBoundary;
    profile.entities = dwgNewEntityListFor(static_cast<int>(entities.size()));
    for (const profileEntity& e : entities)
        profile.entities->append(e);
    std::unique_ptr<nestDrawing> drawing = dwgNewDrawing();
    drawing->append(std::move(profile));
    return drawing;
}

int quiet(int, int, int, const char*) { return 1; }
int progress(int, const char*) { return 1; }

// An engine open on a scratch folder with the three callbacks the grid needs.
struct openEngine {
    std::filesystem::path folder;
    openEngine()
    {
        folder = std::filesystem::temp_directory_path() / ("prlgm-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        NOpenZorafit(folder.string().c_str(), 0, quiet);
        NStartSettingCallBacks();
        NSetErrorHandlerCB(quiet);
        NSetProgressFunctionCB(progress);
        NSetNewPartGeomHandleCB(drawPart);
        NEndSettingCallBacks();
        nestParams().Resolution = 1.0;
    }
    ~openEngine()
    {
        NCloseZorafit();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void gridGeneration(benchmark::State& state)
{
    openEngine open;
    NPrlgmInitGridGeneration();
    const char* name = shapes[state.range(0)];
    double v[11] = {};
    for (auto _ : state) {
        int r = NPrlgmPerformGridGeneration(name, separation, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8,
                                            v + 9, v + 10);
        benchmark::DoNotOptimize(r);
    }
    NPrlgmEndGridGeneration();
    state.SetLabel(std::string(name) + " " + std::to_string(v[10]) + " %");
}

// The outline grown by half the separation and rasterised at every tenth degree, as a run prepares it.
void mapPreparation(benchmark::State& state)
{
    openEngine open;
    std::string name = shapes[state.range(0)];
    std::unique_ptr<nestDrawing> drawing = drawingOf(name);
    for (auto _ : state) {
        for (int a = 0; a < 360; a += 10) {
            std::unique_ptr<nestDrawing> turned = dwgNewDrawing(), grown = dwgNewDrawing();
            profileListRotate(*drawing, {0.0, 0.0}, a, *turned);
            double half = separation / 2.0, none = 0.0;
            offOffsetDrawingProfiles(*turned, half, none, offModeGrow, 0, 0, *grown, offCornerType::round);
            cmapMapSet maps = cmapCreateFromProfiles(*grown, 1.0, cmapKind::compact, 0);
            benchmark::DoNotOptimize(maps.map.get());
        }
    }
    state.SetLabel(name);
}

} // namespace

BENCHMARK(gridGeneration)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(mapPreparation)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
