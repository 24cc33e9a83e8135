// The common-edge fine fit against module 2's settle of the same parts: 200 placed rectangles,
// L-shapes and slots with arcs on a grid of 24 units with 40 slots left empty, and 32 seeded parts
// of the three kinds put into empty slots a few units from their neighbours. The fine fit moves
// each into edge contact (its set and edges taken off again after every fit); the settle slides
// each down, left and down among the same outlines.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/modules/exact/exactSettle.h"
#include "engine/placement/commonedge/commonEdgeFineFit.h"
#include "engine/placement/commonedge/commonEdgeSheet.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;

namespace {

using engineTest::arc;
using engineTest::line;

// Builds a counter-clockwise outline: 0 gives a rectangle, 1 an L shape, anything else a slot with
// round ends. The slot is half as high as h and centred in it: with w = h = 18 the radius is 4.5,
// the straight sides lie at y + 4.5 and y + 13.5, and the two half circles reach out to x and x +
// 18.
std::vector<profileEntity> outlineOf(int kind, double x, double y, double w, double h)
{
    if (kind == 0)
        return {line(x, y, x + w, y), line(x + w, y, x + w, y + h), line(x + w, y + h, x, y + h), line(x, y + h, x, y)};
    if (kind == 1)
        return engineTest::lShape(x, y, w, h, w / 2, h / 2);
    const double r = h / 4;
    return {line(x + r, y + h / 2 - r, x + w - r, y + h / 2 - r), arc(x + w - r, y + h / 2, r, -90, 180),
            line(x + w - r, y + h / 2 + r, x + r, y + h / 2 + r), arc(x + r, y + h / 2, r, 90, 180)};
}

// Wraps one outline as a part's contour set. The half gap is written to the set and to each of its
// profiles, so the two levels agree.
contourSet setOf(const std::vector<profileEntity>& outline, double halfGap)
{
    nestDrawing drawing(10, 100);
    nestPartProfile profile;
    profile.kind = profileBoundary;
    profile.entities = std::make_unique<profileEntityList>(50, 1000);
    for (const profileEntity& e : outline)
        profile.entities->append(e);
    drawing.append(std::move(profile));
    contourSet set;
    contourSetFromDrawing(drawing, set);
    set.kind = contourSetPart;
    set.halfGap = halfGap;
    for (auto& p : set.profiles)
        p->halfGap = halfGap;
    return set;
}

// Placed parts measure 16 to 20 units, so neighbours in adjacent slots stand at least 4 units
// apart within a pitch of 24.
constexpr double pitch = 24.0;
constexpr int columns = 20, rows = 12;
constexpr double halfGap = 0.25;

struct layout {
    nestEngine engine;
    // Declared after the engine so that it is entered once the engine exists and before the
    // constructor body touches the parameters and the common-edge state.
    nestEngineScope scope{engine};
    std::vector<contourSet> movers;
    contourSetList placed; // the settle's view of the same outlines
    double reach = 0.0;

    layout()
    {
        nestParameters& prm = nestParams();
        prm.Resolution = 1.0;
        prm.Clearance = 0.5;
        prm.CutterDiameter = 0.5;
        prm.MinComnEdgeLength = 2.0;
        prm.CommonEdge = 1;
        // Comes to 5 * 1 + 0.5 + 0.5 = 6 units. Both benchmarks pass this same reach.
        reach = 5.0 * prm.Resolution + prm.Clearance + prm.CutterDiameter;
        // Derived from the parameters, so it has to follow the assignments above.
        commonEdgeState().run = commonEdgeSettingsFromParameters();
        commonEdgeSheetSetsCreate();
        sheetCommonEdgesCreate();
        nestDrawing sheet(10, 100);
        nestPartProfile outline;
        outline.kind = profileBoundary;
        outline.entities = std::make_unique<profileEntityList>(50, 100);
        // The sheet runs from -2 to 482 in x and from -2 to 290 in y, a margin of 2 units around
        // the 480 by 288 grid.
        for (const profileEntity& e : outlineOf(0, -2, -2, columns * pitch + 4, rows * pitch + 4))
            outline.entities->append(e);
        sheet.append(std::move(outline));
        commonEdgeAddSheetProfiles(sheet, cornerBox{});
        std::mt19937 random(22);
        std::uniform_real_distribution<double> size(16.0, 20.0), offset(0.5, 2.5);
        std::vector<int> empty;
        int id = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int slot = r * columns + c;
                // Leaves out slots 5, 11, 17 and so on up to 239. The remaining five of each six
                // have kinds 0, 1, 2, 0, 1, which makes 80 rectangles, 80 L shapes and 40 slots.
                if (slot % 6 == 5) {
                    empty.push_back(slot);
                    continue;
                }
                // Set before the ids are assigned, so that each placed part carries its own
                // number, from 1 to 200.
                commonEdgeState().newInstanceId = ++id;
                contourSet set = setOf(outlineOf(slot % 3, c * pitch, r * pitch, size(random), size(random)), halfGap);
                commonEdgeAssignIds(set, false);
                commonEdgeAddPlacedSet(std::move(set), 1);
            }
        // Room for the set each fit adds and takes off again, so the settle's pointers stay put.
        commonEdgeState().sheet.sets.reserve(commonEdgeState().sheet.sets.size() + 4);
        for (std::size_t i = 1; i < commonEdgeState().sheet.sets.size(); ++i)
            placed.push_back(&commonEdgeState().sheet.sets[i]);
        for (int i = 0; i < 32; ++i) {
            // With 32 movers and 40 empty slots the index does not wrap, and each mover has a slot
            // to itself. An 18 unit mover shifted by 0.5 to 2.5 leaves 3.5 to 5.5 units to the far
            // side of its cell.
            const int slot = empty[static_cast<std::size_t>(i) % empty.size()];
            const double x = (slot % columns) * pitch + offset(random), y = (slot / columns) * pitch + offset(random);
            movers.push_back(setOf(outlineOf(i % 3, x, y, 18.0, 18.0), halfGap));
        }
        // The movers get 201, a number that no placed part uses.
        commonEdgeState().newInstanceId = id + 1;
    }
};

layout& shared()
{
    static layout l;
    return l;
}

void commonEdgeFineFits(benchmark::State& state)
{
    layout& l = shared();
    nestEngineScope scope{l.engine};
    commonEdgeModule& m = commonEdgeState();
    std::size_t i = 0;
    int moved = 0;
    for (auto _ : state) {
        // The movers are taken in turn across all iterations, so the time is an average over the
        // three kinds and their places.
        const contourSet& mover = l.movers[i++ % l.movers.size()];
        partPosnOnSheet placement[2];
        placement[0].x = placement[1].x = mover.box.xmin;
        placement[0].y = placement[1].y = mover.box.ymin;
        // The sizes before the fit mark what belongs to the fixed layout. Cutting both vectors
        // back to them gives the next fit the same sheet, and shrinking a vector does not move its
        // elements, so the pointers in `placed` stay valid.
        const std::size_t sets = m.sheet.sets.size(), edges = m.sheet.edges.size();
        moved += commonEdgeFineFitSet(mover, placement, l.reach, nestParams(), commonEdgePartKind{});
        m.sheet.sets.resize(sets);
        m.sheet.edges.resize(edges);
    }
    state.counters["fits/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // A sum of the fit's return values over all iterations, not a rate; read it against the
    // iteration count.
    state.counters["moved"] = moved;
}

void module2Settles(benchmark::State& state)
{
    layout& l = shared();
    nestEngineScope scope{l.engine};
    const segTravelSettings settings;
    std::size_t i = 0;
    for (auto _ : state) {
        const contourSet& mover = l.movers[i++ % l.movers.size()];
        // The result goes into fresh locals while the mover stays const, so each settle starts
        // from the mover's original place and nothing has to be undone.
        contourSet settled;
        double dx = 0.0, dy = 0.0;
        benchmark::DoNotOptimize(fitModule2Settle(mover, l.reach, l.placed, settings, settled, dx, dy));
    }
    state.counters["settles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(commonEdgeFineFits)->Unit(benchmark::kMicrosecond);
BENCHMARK(module2Settles)->Unit(benchmark::kMicrosecond);
