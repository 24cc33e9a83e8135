// The grid fit itself against the orientation search: 500 copies of one part placed on one fresh
// 170 by 150 sheet map by placePartOnSheet, with fit type 3 and with fit type 2, from maps prepared
// once in the memory store. Two parts, each with its part offset drawn in: the plate (10.4 by 4.4)
// and an L of the same box whose arms are 2.4 wide, a part whose rows differ as most grid parts'
// do. Without a progress callback the stores format no report, so what is timed is the placement:
// searches, pattern tests, marks and the stored positions; making the fresh sheet map before each
// placement is left out of the time. Both must place every copy; the benchmark stops with an error
// otherwise.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/placement/grid/placeGridFit.h"
#include "engine/placement/place/placePartOnSheet.h"
#include "engine/placement/place/placeStore.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "tests/engine/support/placeBenchSupport.h"

using namespace zorafit;

namespace {

constexpr double cell = 0.25;
constexpr int copies = 500;

using engineTest::copyGeometry;

// A closed outline through the corners.
nestDrawing outlineDrawing(const std::vector<std::array<double, 2>>& corners)
{
    nestDrawing drawing(10, 100);
    nestPartProfile profile;
    profile.kind = profileBoundary;
    profile.entities = std::make_unique<profileEntityList>(50, 1000);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const std::array<double, 2>& from = corners[i];
        const std::array<double, 2>& to = corners[(i + 1) % corners.size()];
        profileEntity e;
        e.kind = entityLine;
        e.setLineStart({from[0], from[1]});
        e.setLineEnd({to[0], to[1]});
        profile.entities->append(e);
    }
    drawing.append(std::move(profile));
    return drawing;
}

enum shapeKind { plateShape = 0, lShape = 1 };

// The engine, the parts prepared into the memory store, and what a placement needs.
struct plateBench {
    plateBench()
    {
        folder = engineTest::benchWorkFolder("bench-engine-grid-placement");
        engine.workFolder = folder.string();
        cmapSetWorkStore(&memory);
        prepare(parts[plateShape], "plate", outlineDrawing({{0, 0}, {10.4, 0}, {10.4, 4.4}, {0, 4.4}}));
        prepare(parts[lShape], "ell",
                outlineDrawing({{0, 0}, {10.4, 0}, {10.4, 2.4}, {2.4, 2.4}, {2.4, 4.4}, {0, 4.4}}));
    }
    void prepare(partToBeNested& part, const char* name, const nestDrawing& drawing)
    {
        copyGeometry geometry;
        const cmapPrepParams prep = engineTest::benchPrepParams(folder, cell);
        cmapPrepPart prepared;
        prepared.shortId = name;
        prepared.name = prepared.shortId;
        prepared.orientation.stepAngle = 90.0;
        if (!cmapBuildPartWorkFile(prepared, drawing, prep, geometry, 0.0, 1, 1, ".cmp", ".ext"))
            problem = std::string(name) + " cannot be prepared";
        nestSetText(part.type.name, name);
        nestSetText(part.type.shortId, name);
        part.prepared = 1;
        part.stepAngle = 90.0;
    }
    ~plateBench()
    {
        cmapSetWorkStore(nullptr);
        std::filesystem::remove_all(folder);
    }

    // A fresh sheet and the part's copies all to nest.
    void freshSheet(placeWorker& worker, partToBeNested& part, int fitType)
    {
        engineTest::freshSheetMap(170.0, 150.0, cell, sheetMap, maps, params, worker, result);
        part.fitType = fitType;
        part.stillToNest = copies;
    }
    // Places the part's copies on the sheet; the number placed.
    int placeAll(placeWorker& worker, partToBeNested& part)
    {
        int placed = 0;
        placePartOnSheet(worker, sheet, maps, part, params, result, &placed);
        return placed;
    }

    nestEngine engine;
    nestEngineScope scope{engine};
    std::string problem;
    std::filesystem::path folder;
    cmapMemoryStore memory;
    partToBeNested parts[2];
    sheetRecord sheet;
    angularCmap sheetMap;
    placeSheetMaps maps;
    placeParams params;
    placeSheetResult result;
};

plateBench& bench()
{
    static plateBench shared;
    return shared;
}

void placeCopies(benchmark::State& state, shapeKind shape)
{
    plateBench& b = bench();
    if (!b.problem.empty()) {
        state.SkipWithError(b.problem.c_str());
        return;
    }
    const int fitType = static_cast<int>(state.range(0));
    partToBeNested& part = b.parts[shape];
    placeWorker worker;
    gridFitInstall(worker);
    for (auto _ : state) {
        state.PauseTiming();
        b.freshSheet(worker, part, fitType);
        state.ResumeTiming();
        const int n = b.placeAll(worker, part);
        if (n != copies) {
            state.SkipWithError(("placed " + std::to_string(n) + " of 500").c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * copies);
}

void placePlates(benchmark::State& state) { placeCopies(state, plateShape); }
void placeLShapes(benchmark::State& state) { placeCopies(state, lShape); }
BENCHMARK(placePlates)->ArgName("fitType")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(placeLShapes)->ArgName("fitType")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
