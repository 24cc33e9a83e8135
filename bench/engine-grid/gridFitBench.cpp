// The grid fit against the orientation search: one order of 500 plates (10 by 4) on one sheet
// (170 by 150), nested through the public header with fit type 3 and with fit type 2, the parts'
// preparation included. Both must place every copy; the benchmark stops with an error otherwise.

#include "engine/api/zorafit.h"
#include "tests/engine/support/placeBenchSupport.h"
#include "tests/engine/support/runCallbacks.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int copies = 500;
int placed = 0;

int onError(int, int, int, const char*) { return 1; }
int onProgress(int, const char*) { return 1; }

int onPartGeometry(const char*, nestErrorCB)
{
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    NDwgAddLine(0, 0, 10, 0);
    NDwgAddLine(10, 0, 10, 4);
    NDwgAddLine(10, 4, 0, 4);
    NDwgAddLine(0, 4, 0, 0);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

int onSheetGeometry(const char*, nestErrorCB) { return 0; }

int onNestedSheet(int sheetCopies)
{
    char name[256];
    int number = 0, rectangular = 0, types = 0;
    double length, width, collar, area, partArea, cutArea, nestedLength, nestedWidth;
    NInqNestedSheet(name, &number, &rectangular, &length, &width, &collar, &area, &types, &partArea, &cutArea,
                    &nestedLength, &nestedWidth);
    for (int i = 1; i <= types; ++i) {
        char part[256];
        int instances = 0;
        NInqNestedPartType(i, part, &instances);
        placed += instances * sheetCopies;
    }
    return 1;
}

int onNestedOrder(int, int) { return 0; }

// One order of the plates by the fit type; the copies placed.
int nestPlates(const std::string& folder, int fitType)
{
    placed = 0;
    if (engineTest::openForRun(folder.c_str(), {onError, onProgress, onPartGeometry, onSheetGeometry, onNestedSheet,
                                                onNestedOrder}) != NRESULT_DONE)
        return -1;
    NStartSetParams();
    NSetResolution(0.25);
    NSetClearance(0.2);
    NSetCutterDiameter(0.1);
    NEndSetParam();
    NStartNewPartList();
    NAddPartInfo("plate", copies, copies, 0, 0, 0, 90.0, 'N', 0, fitType, 0, 0);
    NEndNewPartList();
    NStartNestOrder();
    NAddSheetInfo("sheet", 1, 1, 1, 170.0, 150.0, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.5, 0, 0);
    NNestOrder();
    NCloseZorafit();
    return placed;
}

void nestOrder(benchmark::State& state)
{
    const int fitType = static_cast<int>(state.range(0));
    const std::filesystem::path folder = engineTest::benchWorkFolder("tarnex-bench-grid");
    for (auto _ : state) {
        const int n = nestPlates(folder.string(), fitType);
        if (n != copies) {
            state.SkipWithError(("placed " + std::to_string(n) + " of 500").c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * copies);
    std::filesystem::remove_all(folder);
}
BENCHMARK(nestOrder)->ArgName("fitType")->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
