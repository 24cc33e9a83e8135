// The grid fit itself against the orientation search: 500 plates (10.4 by 4.4, the plate with its
// part offset) placed on one fresh 170 by 150 sheet map by placePartOnSheet, with fit type 3 and
// with fit type 2, from maps prepared once in the memory store. Without a progress callback the
// stores format no report, so what is timed is the placement: searches, pattern tests, marks and
// the stored positions. Both must place every copy; the benchmark stops with an error otherwise.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/nestEngine.h"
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

nestDrawing plateDrawing(double length, double width)
{
    nestDrawing drawing(10, 100);
    nestPartProfile profile;
    profile.kind = profileBoundary;
    profile.entities = std::make_unique<profileEntityList>(50, 1000);
    const double corners[5][2] = {{0, 0}, {length, 0}, {length, width}, {0, width}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        profileEntity e;
        e.kind = entityLine;
        e.setLineStart({corners[i][0], corners[i][1]});
        e.setLineEnd({corners[i + 1][0], corners[i + 1][1]});
        profile.entities->append(e);
    }
    drawing.append(std::move(profile));
    return drawing;
}

// The engine, the plate prepared into the memory store, and what a placement needs.
struct plateBench {
    plateBench()
    {
        folder = engineTest::benchWorkFolder("bench-engine-grid-placement");
        engine.workFolder = folder.string();
        copyGeometry geometry;
        const cmapPrepParams prep = engineTest::benchPrepParams(folder, cell);
        cmapSetWorkStore(&memory);
        cmapPrepPart prepared;
        prepared.shortId = "plate";
        prepared.name = prepared.shortId;
        prepared.orientation.stepAngle = 90.0;
        if (!cmapBuildPartWorkFile(prepared, plateDrawing(10.4, 4.4), prep, geometry, 0.0, 1, 1, ".cmp", ".ext"))
            problem = "the plate cannot be prepared";
        nestSetText(part.type.name, "plate");
        nestSetText(part.type.shortId, "plate");
        part.prepared = 1;
        part.stepAngle = 90.0;
    }
    ~plateBench()
    {
        cmapSetWorkStore(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Places the plates on a fresh sheet by the fit type; the number placed.
    int placeAll(placeWorker& worker, int fitType)
    {
        engineTest::freshSheetMap(170.0, 150.0, cell, sheetMap, maps, params, worker, result);
        part.fitType = fitType;
        part.stillToNest = copies;
        int placed = 0;
        placePartOnSheet(worker, sheet, maps, part, params, result, &placed);
        return placed;
    }

    nestEngine engine;
    nestEngineScope scope{engine};
    std::string problem;
    std::filesystem::path folder;
    cmapMemoryStore memory;
    partToBeNested part;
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

void placePlates(benchmark::State& state)
{
    plateBench& b = bench();
    if (!b.problem.empty()) {
        state.SkipWithError(b.problem.c_str());
        return;
    }
    const int fitType = static_cast<int>(state.range(0));
    placeWorker worker;
    for (auto _ : state) {
        const int n = b.placeAll(worker, fitType);
        if (n != copies) {
            state.SkipWithError(("placed " + std::to_string(n) + " of 500").c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * copies);
}
BENCHMARK(placePlates)->ArgName("fitType")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
