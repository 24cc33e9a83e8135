// Preparation of a 200-entity part at 72 orientations, into the disk store and the memory store.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/cellmap/cmapWorkStore.h"

using namespace zorafit;

namespace {

// A gear-like outline of 200 lines, 60 units across.
nestDrawing gearDrawing()
{
    nestDrawing drawing(10, 100);
    nestPartProfile profile;
    profile.kind = profileBoundary;
    profile.entities = std::make_unique<profileEntityList>(50, 1000);
    const int n = 200;
    auto point = [](int i, double& x, double& y) {
        double a = 2 * std::numbers::pi * i / n;
        // Even points lie at radius 26 and odd ones at 30, which gives 100 teeth and the full
        // width of 60 from the odd points.
        double r = i % 2 ? 30.0 : 26.0;
        x = r * std::cos(a);
        y = r * std::sin(a);
    };
    for (int i = 0; i < n; ++i) {
        profileEntity e;
        e.kind = entityLine;
        Dpoint2 s, t;
        point(i, s.x, s.y);
        point((i + 1) % n, t.x, t.y);
        e.setLineStart(s);
        e.setLineEnd(t);
        profile.entities->append(e);
    }
    drawing.append(std::move(profile));
    return drawing;
}

// The offsetter stands in as a copy: the benchmark times turning, rasterising and writing.
class copyGeometry final : public cmapPrepGeometry {
public:
    // The distance and the integer are ignored, so the grown drawing has the same size as the
    // source.
    bool offsetPartDrawing(const nestDrawing& drawing, double, int, nestDrawing& grown) override
    {
        // The source is const, so a copy is made whose profiles can then be moved into the result.
        std::unique_ptr<nestDrawing> copy = cmapCopyDrawing(drawing);
        for (int p = 0; p < copy->count; ++p)
            grown.append(std::move(*copy->at(p)));
        return true;
    }
    // The gear is centred on the origin, so this constant is its true centre.
    Dpoint2 profileCentroid(const nestPartProfile&) override { return {0.0, 0.0}; }
};

void preparePart(benchmark::State& state)
{
    cmapMemoryStore memory;
    // Argument 1 installs the memory store. Argument 0 passes null, which leaves the work on the
    // disk store.
    cmapSetWorkStore(state.range(0) ? &memory : nullptr);
    nestDrawing drawing = gearDrawing();
    copyGeometry geometry;
    cmapPrepParams params;
    params.resolution = 0.25;
    params.exactDistance = 1;
    const char* tmp = std::getenv("TMPDIR");
    params.workFolder = tmp ? tmp : "/tmp";
    cmapPrepPart part;
    part.shortId = "bench-gear";
    // Steps of 5 degrees over a full turn give 360 / 5 = 72 orientations, the factor used for the
    // items processed. Change both together.
    part.orientation.stepAngle = 5.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cmapBuildPartWorkFile(part, drawing, params, geometry, 0.0, 1, 1, ".cmp", ".ext"));
    state.SetItemsProcessed(state.iterations() * 72);
    // The names are put together from the work folder and the short id set above, so a changed id
    // must be changed here too. Removal has to precede the store reset below, because it acts on
    // the current store.
    for (const char* extension : {".cmp", ".ext", ".off"})
        cmapCurrentWorkStore().remove(params.workFolder + "/bench-gear" + extension);
    cmapSetWorkStore(nullptr);
}
BENCHMARK(preparePart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
