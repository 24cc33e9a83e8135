// Chaining a DXF category of 20,000 entities: the end-point index against the rescanning loop
// that looks for every next entity, and checks every junction, from the start of the list. The
// drawing is a sheet of small squares and slots drawn in shuffled order with a fixed seed, every
// other entity backwards, as a nested drawing exported from CAD comes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/io/geometry/dxfChain.h"

using namespace zorafit;

namespace {

std::vector<dxfEntity> drawing(int entities)
{
    std::vector<dxfEntity> all;
    // Each pass adds a whole shape of four entities, so a count divisible by 4 comes out exactly.
    // Any other count is cut by the resize below, which leaves a shape open, and checkIdentical
    // would then abort.
    for (int k = 0; static_cast<int>(all.size()) < entities; ++k) {
        // Shapes sit on a pitch of 10, a hundred to a row. The widest, the slot, spans x to x + 8,
        // so no two shapes share an end point and no junction is ambiguous.
        const double x = (k % 100) * 10.0, y = (k / 100) * 10.0;
        if (k % 2 == 0) {
            all.push_back(dxfLineEntity(x, y, x + 5, y));
            all.push_back(dxfLineEntity(x + 5, y, x + 5, y + 5));
            all.push_back(dxfLineEntity(x + 5, y + 5, x, y + 5));
            all.push_back(dxfLineEntity(x, y + 5, x, y));
        } else {
            all.push_back(dxfLineEntity(x + 2, y, x + 6, y));
            // Centre (x + 6, y + 2), radius 2, from 270 to 90 degrees: the arc runs from (x + 6,
            // y) to (x + 6, y + 4), just where the two slot lines end.
            all.push_back(dxfArcEntity(x + 6, y + 2, 2, 270, 90));
            all.push_back(dxfLineEntity(x + 6, y + 4, x + 2, y + 4));
            all.push_back(dxfArcEntity(x + 2, y + 2, 2, 90, 270));
        }
    }
    all.resize(static_cast<std::size_t>(entities));
    std::mt19937 random(11);
    std::shuffle(all.begin(), all.end(), random);
    // Of the entities at odd positions only the lines are turned round, by swapping their two end
    // points. Arcs keep their stored values.
    for (std::size_t i = 1; i < all.size(); i += 2)
        if (all[i].type == dxfLine) {
            std::swap(all[i].v[0], all[i].v[2]);
            std::swap(all[i].v[1], all[i].v[3]);
        }
    return all;
}

// The rescanning loop, kept as the reference: the same results, found by scanning the list from
// its start for every next entity and once more for every junction.
bool touchesEnd(const dxfEntity& e, double x, double y, bool& atStart)
{
    double sx, sy, ex, ey;
    dxfEntityEnds(e, sx, sy, ex, ey);
    // The start is tested first, so an entity with both ends at the point counts as touched at its
    // start.
    atStart = dxfSamePoint(sx, sy, x, y);
    return atStart || dxfSamePoint(ex, ey, x, y);
}

// Stricter than touchesEnd: a polyline that merely passes through the point with an inner vertex
// counts as well. It serves the junction check, not the choice of the next entity.
bool touchesAny(const dxfEntity& e, double x, double y)
{
    bool atStart = false;
    if (touchesEnd(e, x, y, atStart))
        return true;
    if (e.type == dxfPolyline || e.type == dxfLwPolyline)
        for (const dxfVertex2& v : e.vertices)
            if (dxfSamePoint(v.x, v.y, x, y))
                return true;
    return false;
}

// Takes the first unused entity as seed and extends the chain from its far end only. The used
// flags in the list record progress and stay set on return, so a list can't be chained a second
// time without being copied or reset.
int rescanningChain(std::vector<dxfEntity>& list, dxfLoops& loops)
{
    loops = dxfLoops{};
    const std::size_t n = list.size();
    for (dxfEntity& e : list) {
        double sx, sy, ex, ey;
        dxfEntityEnds(e, sx, sy, ex, ey);
        // A line whose ends coincide is dropped up front. Left in, it would touch the junction at
        // its point as a third entity and make the drawing ambiguous.
        if (e.type == dxfLine && dxfSamePoint(sx, sy, ex, ey))
            e.used = true;
    }
    for (;;) {
        std::size_t seed = 0;
        while (seed < n && (list[seed].used || list[seed].type == dxfCircle))
            ++seed;
        if (seed >= n)
            break;
        list[seed].used = true;
        std::vector<dxfEntity> chain{list[seed]};
        double startX, startY, curX, curY;
        dxfEntityEnds(list[seed], startX, startY, curX, curY);
        // An entity whose own ends meet is a complete loop and must not look for a neighbour.
        if (dxfSamePoint(curX, curY, startX, startY)) {
            loops.closed.push_back(std::move(chain));
            continue;
        }
        // Each step uses up one entity, so n steps are enough for any chain.
        for (std::size_t step = 0; step < n; ++step) {
            std::size_t found = n;
            bool atStart = false;
            for (std::size_t i = 0; i < n; ++i) {
                if (list[i].used)
                    continue;
                // Circles passed during the scan go to the closed loops at once, ahead of the
                // chain being built. The order of the loops depends on this, and sameLoops
                // compares in order.
                if (list[i].type == dxfCircle) {
                    list[i].used = true;
                    loops.closed.push_back({list[i]});
                    continue;
                }
                if (touchesEnd(list[i], curX, curY, atStart)) {
                    found = i;
                    break;
                }
            }
            // Closure is not tested inside the loop. A chain that is back at its start ends only
            // when no unused entity touches that point, and is sorted into closed or open
            // afterwards.
            if (found == n)
                break;
            dxfEntity& e = list[found];
            e.used = true;
            chain.push_back(e);
            // The junction is saved before the free end moves on, because the check below needs
            // the old point.
            const double jx = curX, jy = curY;
            double sx, sy, ex, ey;
            dxfEntityEnds(e, sx, sy, ex, ey);
            // The free end moves to the far side of the new entity. From (5, 0), a line stored as
            // (5, 0) to (5, 5) is touched at its start and one stored as (5, 5) to (5, 0) at its
            // end; both give (5, 5).
            curX = atStart ? ex : sx;
            curY = atStart ? ey : sy;
            // Both entities that meet here are already marked used, so any further hit is a third
            // one at the same point. The result is then emptied, including loops finished earlier.
            for (std::size_t i = 0; i < n; ++i)
                if (!list[i].used && list[i].type != dxfCircle && touchesAny(list[i], jx, jy)) {
                    loops = dxfLoops{};
                    return dxfAmbiguous;
                }
        }
        if (dxfSamePoint(curX, curY, startX, startY))
            loops.closed.push_back(std::move(chain));
        else
            loops.open.push_back(std::move(chain));
    }
    // Picks up the circles that no chain scan passed, for example in a drawing made up of circles
    // alone.
    for (dxfEntity& e : list)
        if (!e.used && e.type == dxfCircle) {
            e.used = true;
            loops.closed.push_back({e});
        }
    return dxfChained;
}

// Compares loops and entities in order and by exact value. No tolerance is needed, as both
// chainings copy their entities from equal lists. The first six stored values are compared, not
// the entity type.
bool sameLoops(const dxfLoops& a, const dxfLoops& b)
{
    auto same = [](const std::vector<std::vector<dxfEntity>>& x, const std::vector<std::vector<dxfEntity>>& y) {
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (x[i].size() != y[i].size())
                return false;
            for (std::size_t k = 0; k < x[i].size(); ++k)
                for (int j = 0; j < 6; ++j)
                    if (x[i][k].v[j] != y[i][k].v[j])
                        return false;
        }
        return true;
    };
    return same(a.closed, b.closed) && same(a.open, b.open);
}

// Both ways must give identical loops before either is timed.
void checkIdentical(int entities)
{
    std::vector<dxfEntity> a = drawing(entities), b = a;
    dxfLoops indexed, rescanned;
    const int ra = dxfChainLoops(a, indexed);
    const int rb = rescanningChain(b, rescanned);
    // The last condition also guards against both ways failing alike: 2000 entities must give
    // exactly 500 closed loops.
    if (ra != rb || !sameLoops(indexed, rescanned) || indexed.closed.size() * 4 != static_cast<std::size_t>(entities)) {
        std::fprintf(stderr, "the two chainings differ on %d entities\n", entities);
        std::abort();
    }
}

void BM_ChainIndexed(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    checkIdentical(n);
    const std::vector<dxfEntity> source = drawing(n);
    for (auto _ : state) {
        // Chaining works on a list it may change, so each iteration starts from a fresh copy. The
        // copy is timed here and in the rescanning benchmark alike.
        std::vector<dxfEntity> list = source;
        dxfLoops loops;
        benchmark::DoNotOptimize(dxfChainLoops(list, loops));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ChainRescanning(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<dxfEntity> source = drawing(n);
    for (auto _ : state) {
        std::vector<dxfEntity> list = source;
        dxfLoops loops;
        benchmark::DoNotOptimize(rescanningChain(list, loops));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_ChainIndexed)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
// One iteration is fixed because the cost grows with the square of the count. At 20,000 entities,
// 5,000 shapes append three entities each after their seed, and the junction checks alone visit
// 15,000 * 20,000 = 300 million entries.
BENCHMARK(BM_ChainRescanning)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
