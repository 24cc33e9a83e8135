// Placement on the shirts instance of the ESICUP set: its 99 items (orientations 0 and 180, cell
// 0.1) placed on one strip by fit type 2, and one part's orientation search at 72 orientations on
// the half-filled strip. Each in two forms: the maps read from the disk store on every call, and
// the memory store with the maps decoded once. Both forms must give the same layout.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/nestEngine.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/placement/place/placeMaps.h"
#include "engine/placement/place/placePartOnSheet.h"
#include "engine/placement/place/placeStore.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "tests/engine/support/placeBenchSupport.h"
#include "tools/esicup/esicupInstance.h"

using namespace zorafit;

namespace {

constexpr double cell = 0.1;
constexpr double stripLength = 120.0;

using engineTest::copyGeometry;

// Makes a drawing with one boundary profile from an item's corner list. The index (i + 1) % n
// joins the last corner back to the first.
nestDrawing polygonDrawing(const tarnex::esicup::item& item)
{
    nestDrawing drawing(10, 100);
    nestPartProfile profile;
    profile.kind = profileBoundary;
    profile.entities = std::make_unique<profileEntityList>(50, 1000);
    std::size_t n = item.polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        profileEntity e;
        e.kind = entityLine;
        e.setLineStart({item.polygon[i].first, item.polygon[i].second});
        e.setLineEnd({item.polygon[(i + 1) % n].first, item.polygon[(i + 1) % n].second});
        profile.entities->append(e);
    }
    // A negative area means the corners run clockwise. Reversing takes both steps below, the order
    // of the entities and the ends of each: A-B, B-C, C-A becomes A-C, C-B, B-A, which is again a
    // connected outline. With the order alone reversed, the lines would no longer join end to
    // start.
    if (geomProfileArea(*profile.entities, 0) < 0.0) { // stored profiles run counter-clockwise
        auto reversed = std::make_unique<profileEntityList>(50, 1000);
        for (int i = profile.entities->count - 1; i >= 0; --i) {
            profileEntity e = *profile.entities->at(i);
            Dpoint2 s = e.lineStart();
            e.setLineStart(e.lineEnd());
            e.setLineEnd(s);
            reversed->append(e);
        }
        profile.entities = std::move(reversed);
    }
    drawing.append(std::move(profile));
    return drawing;
}

// The engine, the instance's parts prepared into both stores, and what a placement needs.
struct shirtsBench {
    shirtsBench()
    {
        // The environment variable takes precedence over the folder compiled in through the macro
        // of the same name.
        const char* given = std::getenv("TARNEX_BENCH_DATA");
        std::string path = std::string(given ? given : TARNEX_BENCH_DATA) + "/esicup/shirts.json";
        std::string error;
        // On failure the constructor ends early with no parts. The benchmarks must look at
        // `problem` before they place anything.
        if (!tarnex::esicup::readInstanceFile(path, instance, error)) {
            problem = error;
            return;
        }
        folder = engineTest::benchWorkFolder("bench-engine-placement");
        engine.workFolder = folder.string();
        copyGeometry geometry;
        const cmapPrepParams prep = engineTest::benchPrepParams(folder, cell);
        // Every part is prepared twice, first into the memory store and then, with the null store,
        // on disk, so either form finds the same maps later without preparing during the timing.
        for (cmapWorkStore* store : {static_cast<cmapWorkStore*>(&memory), static_cast<cmapWorkStore*>(nullptr)}) {
            cmapSetWorkStore(store);
            for (const tarnex::esicup::item& item : instance.items) {
                nestDrawing drawing = polygonDrawing(item);
                cmapPrepPart part;
                part.shortId = "shirt" + std::to_string(item.id);
                part.name = part.shortId;
                // A step of 180 degrees gives two orientations, 0 and 180. The searched part below
                // uses 5 degrees, which gives 360 / 5 = 72.
                part.orientation.stepAngle = 180.0;
                if (!cmapBuildPartWorkFile(part, drawing, prep, geometry, 0.0, 1, 1, ".cmp", ".ext"))
                    problem = "a part cannot be prepared";
            }
            // The searched part: the first item at 72 orientations.
            nestDrawing drawing = polygonDrawing(instance.items.front());
            cmapPrepPart part;
            // It has an id of its own, because the same item is already stored as a shirt part
            // with two orientations.
            part.shortId = "turning";
            part.name = part.shortId;
            part.orientation.stepAngle = 5.0;
            if (!cmapBuildPartWorkFile(part, drawing, prep, geometry, 0.0, 1, 1, ".cmp", ".ext"))
                problem = "a part cannot be prepared";
        }
        cmapSetWorkStore(nullptr);
        // The parts are added in the order of the instance's items; `placeAll` relies on parts[i]
        // and items[i] being the same item. They name their prepared maps by id, so one list
        // serves both stores.
        for (const tarnex::esicup::item& item : instance.items) {
            partToBeNested part;
            std::string name = "shirt" + std::to_string(item.id);
            nestSetText(part.type.name, name);
            nestSetText(part.type.shortId, name);
            part.prepared = 1;
            part.stepAngle = 180.0;
            part.fitType = 2;
            parts.push_back(std::move(part));
        }
    }
    ~shirtsBench() { std::filesystem::remove_all(folder); }

    // Places every item on a fresh strip; the number placed.
    int placeAll(placeWorker& worker, placeSheetResult& result)
    {
        // Sets up the sheet map, the maps and the parameters anew, so repeated calls do not build
        // on the layout of the call before. `searchOrientations` uses these members too and
        // therefore has to call `placeAll` first.
        engineTest::freshSheetMap(stripLength, instance.stripHeight, cell, sheetMap, maps, params, worker, result);
        int total = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Set from the demand on every call, so each layout asks for the full number whatever
            // the previous call left in the part.
            parts[i].stillToNest = instance.items[i].demand;
            int placed = 0;
            placePartOnSheet(worker, sheet, maps, parts[i], params, result, &placed);
            total += placed;
        }
        return total;
    }

    nestEngine engine;
    // Must stay below the engine: members are initialised in this order, and the constructor body
    // prepares parts with the scope already entered.
    nestEngineScope scope{engine};
    tarnex::esicup::instance instance;
    std::string problem;
    std::filesystem::path folder;
    cmapMemoryStore memory;
    std::vector<partToBeNested> parts;
    sheetRecord sheet;
    angularCmap sheetMap;
    placeSheetMaps maps;
    placeParams params;
};

shirtsBench& bench()
{
    static shirtsBench shared;
    return shared;
}

// The layout of a result as text, for comparing the two forms.
std::string layoutOf(const placeSheetResult& result)
{
    // Parts and positions are written in the order the result holds them, so two layouts with the
    // same positions reached in a different order compare as different.
    std::string text;
    for (const partRunRecord& record : result.parts) {
        partRunRecord copy = record;
        for (int i = 0; i < copy.positionList().count; ++i) {
            const partPosnOnSheet& p = *copy.positionList().at(i);
            text += std::string(record.type.name.data()) + " " + std::to_string(p.angle) + " " + std::to_string(p.x) +
                    " " + std::to_string(p.y) + "\n";
        }
    }
    return text;
}

// Form 0: the disk store, maps read on every call; form 1: the memory store, maps decoded once.
void useForm(placeWorker& worker, int form)
{
    // The choice of store outlasts this call. The benchmarks set it back to null when they are
    // done, so the memory form does not carry over into whatever runs next.
    cmapSetWorkStore(form ? &bench().memory : nullptr);
    worker.reuseMaps = form == 1;
}

// Places the whole instance once in each form, with a new worker each time so that no decoded maps
// pass between them. `problem` must come in empty, since the return value only tells whether it
// still is.
bool sameLayouts(std::string& problem)
{
    placeSheetResult results[2];
    for (int form = 0; form < 2; ++form) {
        placeWorker worker;
        useForm(worker, form);
        bench().placeAll(worker, results[form]);
    }
    cmapSetWorkStore(nullptr);
    if (layoutOf(results[0]) != layoutOf(results[1]))
        problem = "the two forms give different layouts";
    return problem.empty();
}

void placeShirts(benchmark::State& state)
{
    shirtsBench& b = bench();
    std::string problem = b.problem;
    // The comparison runs only if the preparation succeeded, and outside the timed loop. It leaves
    // the null store selected, so `useForm` has to come after it.
    if (!problem.empty() || !sameLayouts(problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    // One worker serves all iterations; a worker made inside the loop would have to decode the
    // maps again for each layout, even in the memory form.
    placeWorker worker;
    useForm(worker, int(state.range(0)));
    placeSheetResult result;
    long long placed = 0;
    for (auto _ : state)
        placed += b.placeAll(worker, result);
    cmapSetWorkStore(nullptr);
    state.SetItemsProcessed(placed);
    // The total over all iterations divided by their number gives the parts placed per layout.
    state.counters["placed"] = double(placed) / double(state.iterations());
    // The extent is counted in cells of 0.1, so 640 cells would be reported as a length of 64. It
    // is taken from the last layout.
    state.counters["length"] = result.rowExtent * cell;
}
// The argument reaches `useForm` through state.range(0): 0 for the disk form, 1 for the memory
// form.
BENCHMARK(placeShirts)->Arg(0)->Arg(1)->ArgName("memory")->Unit(benchmark::kMillisecond);

void searchOrientations(benchmark::State& state)
{
    shirtsBench& b = bench();
    if (!b.problem.empty()) {
        state.SkipWithError(b.problem.c_str());
        return;
    }
    placeWorker worker;
    useForm(worker, int(state.range(0)));
    placeSheetResult result;
    b.placeAll(worker, result); // the strip is half filled by the instance
    partToBeNested part;
    nestSetText(part.type.name, "turning");
    nestSetText(part.type.shortId, "turning");
    part.prepared = 1;
    part.stillToNest = 1;
    part.stepAngle = 5.0;
    std::vector<placeEntry> records;
    long long searches = 0;
    for (auto _ : state) {
        // Loading is inside the timed loop on purpose: reading the maps or reusing them is where
        // the two forms differ.
        cmapLoadPartMaps(worker, b.sheet, b.maps, part, b.params, records, 1);
        // Corners count from 1 and include the last row and column, so this pair spans the whole
        // sheet map.
        placeCorner first{1, 1};
        placeCorner last{b.sheetMap.cmap->rows, b.sheetMap.cmap->columns};
        // The search may go one row past the nested extent, but not off the map: with 1200 rows,
        // an extent of 600 gives 601 and an extent of 1200 gives 1200.
        int rowLimit = std::min(b.params.nestExtent + 1, last.row);
        // The outputs start from zero in each round, so no search sees the position found by the
        // one before.
        int placed = 0, index = 0, row = 0, column = 0;
        benchmark::DoNotOptimize(placeSearchOrientations(worker, b.sheetMap, part, records, b.params, first, last,
                                                         rowLimit, result.rowExtent, placed, &index, &row, &column));
        ++searches;
    }
    cmapSetWorkStore(nullptr);
    state.counters["orientations"] = double(records.size());
    // One item is a complete search over all orientations, including the loading of the maps, not
    // a single orientation.
    state.SetItemsProcessed(searches);
}
BENCHMARK(searchOrientations)->Arg(0)->Arg(1)->ArgName("memory")->Unit(benchmark::kMicrosecond);

} // namespace
