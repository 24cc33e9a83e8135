// Slides of parts among 200 placed parts: the sliding travel with its box filters against the same
// slides with every filter off (every entity pair of every contour pair through the kernels). The
// parts are the shirts instance's polygons scaled to about 20 units and star-shaped outlines with
// arcs, alternately, on a grid with gaps of about 2 units; each slide moves one of them from a
// seeded position left or down by up to 30 units.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/geometry/travel/segPartTravel.h"
#include "tests/engine/geometry/pair/randomPairs.h"
#include "tools/esicup/esicupInstance.h"

using namespace zorafit;

namespace {

constexpr double pitch = 24.0;
// Longer than the pitch, so a slide can reach past the next grid position and has something to
// hit.
constexpr double slide = 30.0;

// Scales the polygon by its longer side, keeping its proportions, and puts the lower left corner
// of its box at (dx - 10, dy - 10). A 10 by 40 polygon gets the scale 0.5 and becomes 5 by 20,
// spanning dx - 10 to dx - 5, so the shorter side is not centred on dx.
std::unique_ptr<nestDrawing> polygonPart(const tarnex::esicup::item& item, double dx, double dy)
{
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    for (const auto& [x, y] : item.polygon) {
        xmin = std::min(xmin, x);
        ymin = std::min(ymin, y);
        xmax = std::max(xmax, x);
        ymax = std::max(ymax, y);
    }
    const double scale = 20.0 / std::max(xmax - xmin, ymax - ymin);
    auto list = std::make_unique<profileEntityList>(50, 40000);
    const std::size_t n = item.polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = item.polygon[i];
        // The index wraps to the first point, so the last line closes the contour.
        const auto& b = item.polygon[(i + 1) % n];
        list->append(engineTest::line((a.first - xmin) * scale + dx - 10, (a.second - ymin) * scale + dy - 10,
                                      (b.first - xmin) * scale + dx - 10, (b.second - ymin) * scale + dy - 10));
    }
    auto d = dwgNewDrawing();
    d->append(engineTest::profile(profileBoundary, std::move(list)));
    return d;
}

// Holds the placed parts, a list of pointers to them and the parts to slide. If the instance can't
// be read, the constructor returns early with problem set and the vectors empty, so users must
// check problem first.
struct slideScene {
    slideScene()
    {
        // The environment variable takes precedence over the path of the same name set at build
        // time.
        const char* given = std::getenv("TARNEX_BENCH_DATA");
        const std::string path = std::string(given ? given : TARNEX_BENCH_DATA) + "/esicup/shirts.json";
        tarnex::esicup::instance shirts;
        std::string error;
        if (!tarnex::esicup::readInstanceFile(path, shirts, error) || shirts.items.empty()) {
            problem = error.empty() ? "no items" : error;
            return;
        }
        std::mt19937 random(20);
        // The random generator is captured by reference and shared by the star outlines and the
        // start positions below. Adding, removing or reordering calls therefore changes the whole
        // scene and makes timings incomparable with earlier ones.
        auto part = [&](int k, double x, double y) {
            contourSet set;
            if (k % 2 == 0) {
                contourSetFromDrawing(
                    *polygonPart(shirts.items[static_cast<std::size_t>(k / 2) % shirts.items.size()], x, y), set);
            } else {
                contourSetFromDrawing(*pairTest::part(random, 12, 0.85, x, y, k % 3 == 0), set);
            }
            set.kind = contourSetPart;
            return set;
        };
        // Twenty parts to a row and ten rows: k = 47 lands in column 7 of row 2, at (168, 48).
        for (int k = 0; k < 200; ++k)
            placed.push_back(part(k, pitch * (k % 20), pitch * (k / 20)));
        // The pointers are taken only after placed is full, since a growing vector moves its
        // elements and would leave them dangling. For the same reason placed must not change
        // later.
        for (const contourSet& s : placed)
            list.push_back(&s);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // The moving parts are built separately and are not in the list, so none is tested against
        // itself. Starts lie between 36 and 468 in x and between 36 and 228 in y, over the grid,
        // and may overlap placed parts.
        for (int k = 0; k < 32; ++k) {
            const double x = pitch * (1 + 18 * unit(random)) + pitch / 2;
            const double y = pitch * (1 + 8 * unit(random)) + pitch / 2;
            moving.push_back(part(k + 7, x, y));
        }
    }

    std::string problem;
    std::vector<contourSet> placed;
    contourSetList list;
    std::vector<contourSet> moving;
};

const slideScene& scene()
{
    // Built on first use and shared by both benchmarks, so they slide the same parts. The static
    // object is also never copied, which keeps the pointers in its list valid.
    static const slideScene s;
    return s;
}

// Every contour pair of every placed part through all its entity pairs.
void unfilteredTravel(const contourSet& m, const contourSetList& placed, travelRange& range, int direction)
{
    // Default settings, as in the filtered run, so the two differ in the filtering and not in the
    // parameters.
    const segTravelSettings settings;
    for (const auto& c : m.profiles) {
        for (const contourSet* p : placed) {
            for (const auto& l : p->profiles)
                segLoopPairTravelAll(*c, *l, direction, slide, range, settings);
        }
    }
}

template <class Slide> void runSlides(benchmark::State& state, Slide slideOnce)
{
    const slideScene& s = scene();
    if (!s.problem.empty()) {
        state.SkipWithError(s.problem.c_str());
        return;
    }
    std::size_t k = 0;
    for (auto _ : state) {
        // Walks through the 32 moving parts in turn. The modulo needs a non-empty vector, which
        // the check of problem above ensures.
        const contourSet& m = s.moving[k++ % s.moving.size()];
        for (int direction : {travelTowardsNegX, travelTowardsNegY}) {
            // A new range for each direction keeps the result of the leftward slide from carrying
            // over into the downward one.
            travelRange range;
            slideOnce(m, s.list, range, direction);
            benchmark::DoNotOptimize(range);
        }
    }
    // One iteration makes two slides, left and down, hence the factor 2; the counter divides by
    // the elapsed time.
    state.counters["slides/s"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SlideFiltered(benchmark::State& state)
{
    runSlides(state, [](const contourSet& m, const contourSetList& placed, travelRange& range, int direction) {
        segPartTravel(m, placed, slide, range, direction, segTravelSettings{});
    });
}

void BM_SlideEveryFilterOff(benchmark::State& state) { runSlides(state, unfilteredTravel); }

} // namespace

BENCHMARK(BM_SlideFiltered);
BENCHMARK(BM_SlideEveryFilterOff);
