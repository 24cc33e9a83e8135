/*
 * Joins entities end to end into chains and works out the signed area a chain encloses. Chaining
 * files the entities' end points in a hashed grid, starts at the lowest unused entity and keeps
 * adding what touches the current end until nothing does; whether that end is back at the start
 * then decides closed or open. The used flag is the state shared by these steps and keeps an
 * entity from being joined twice. The area walk gets the chain's copies unturned, so it works out
 * again which way each one runs.
 */
#include "engine/io/geometry/dxfChain.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <unordered_map>

namespace zorafit {

namespace {

// Cells of the end-point index, at least the tolerance wide, so that a point's matches lie in its
// cell and the eight around it.
constexpr double cellSize = 1e-3;

enum pointKind : std::uint8_t { pointStart = 0, pointEnd = 1, pointVertex = 2 };

struct indexedPoint {
    double x, y;
    std::uint32_t entity;
    pointKind kind;
};

std::int64_t cellOf(double v)
{
    const double c = std::floor(v / cellSize);
    if (!(c > -4e18)) return std::numeric_limits<std::int64_t>::min() / 2;
    if (c > 4e18) return std::numeric_limits<std::int64_t>::max() / 2;
    return static_cast<std::int64_t>(c);
}

struct cellKey {
    std::int64_t x, y;
    bool operator==(const cellKey&) const = default;
};
struct cellHash {
    std::size_t operator()(const cellKey& k) const
    {
        const auto x = static_cast<std::uint64_t>(k.x), y = static_cast<std::uint64_t>(k.y);
        return static_cast<std::size_t>(x * 0x9E3779B97F4A7C15ULL ^ (y + 0x632BE59BD9B4E019ULL));
    }
};

// Points stay in the index after their entity is used, so visitors have to test the used flag
// themselves. Visits follow the cells, not the list, and one entity can turn up more than once.
class pointIndex {
public:
    void add(double x, double y, std::uint32_t entity, pointKind kind)
    {
        cells_[{cellOf(x), cellOf(y)}].push_back({x, y, entity, kind});
    }
    template <class Visit> void near(double x, double y, Visit visit) const
    {
        const std::int64_t cx = cellOf(x), cy = cellOf(y);
        for (std::int64_t i = -1; i <= 1; ++i)
            for (std::int64_t j = -1; j <= 1; ++j) {
                auto it = cells_.find({cx + i, cy + j});
                if (it == cells_.end()) continue;
                for (const indexedPoint& p : it->second)
                    if (dxfSamePoint(p.x, p.y, x, y)) visit(p);
            }
    }

private:
    std::unordered_map<cellKey, std::vector<indexedPoint>, cellHash> cells_;
};

struct ends {
    double sx, sy, ex, ey;
};

} // namespace

// Entities already used on entry are left out. Those marked here stay marked even when the result
// is dxfAmbiguous.
int dxfChainLoops(std::vector<dxfEntity>& entities, dxfLoops& loops)
{
    loops = dxfLoops{};
    const std::size_t n = entities.size();
    std::vector<ends> end(n);
    std::vector<std::uint32_t> circles;
    pointIndex index;
    for (std::size_t i = 0; i < n; ++i) {
        dxfEntity& e = entities[i];
        if (e.used) continue;
        if (e.type == dxfCircle) {
            circles.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        ends& p = end[i];
        dxfEntityEnds(e, p.sx, p.sy, p.ex, p.ey);
        // A line of no length joins nothing and would count at a junction: it is dropped.
        if (e.type == dxfLine && dxfSamePoint(p.sx, p.sy, p.ex, p.ey)) {
            e.used = true;
            continue;
        }
        const auto id = static_cast<std::uint32_t>(i);
        index.add(p.sx, p.sy, id, pointStart);
        index.add(p.ex, p.ey, id, pointEnd);
        if (e.type == dxfPolyline || e.type == dxfLwPolyline)
            for (std::size_t k = 1; k + 1 < e.vertices.size(); ++k)
                index.add(e.vertices[k].x, e.vertices[k].y, id, pointVertex);
    }

    // Circles are taken in list order as a scan from the list's start would meet them: all those
    // before the entity a search finds, and all that are left when it finds none.
    std::size_t nextCircle = 0;
    auto takeCirclesBefore = [&](std::size_t limit) {
        while (nextCircle < circles.size() && circles[nextCircle] < limit) {
            dxfEntity& c = entities[circles[nextCircle++]];
            if (c.used) continue;
            c.used = true;
            loops.closed.push_back({c});
        }
    };
    auto fail = [&] {
        loops = dxfLoops{};
        return dxfAmbiguous;
    };

    std::size_t seed = 0;
    for (;;) {
        while (seed < n && (entities[seed].used || entities[seed].type == dxfCircle)) ++seed;
        if (seed >= n) break;
        dxfEntity& first = entities[seed];
        first.used = true;
        std::vector<dxfEntity> chain{first};
        const double startX = end[seed].sx, startY = end[seed].sy;
        double curX = end[seed].ex, curY = end[seed].ey;
        // An entity whose own ends meet, such as a closed polyline, is a loop by itself and takes
        // no neighbours.
        if (dxfSamePoint(curX, curY, startX, startY)) {
            loops.closed.push_back(std::move(chain));
            if (loops.closed.size() > dxfChainLimit) return fail();
            continue;
        }
        for (std::size_t step = 0; step < n; ++step) {
            std::size_t found = n;
            // The smallest index wins whatever order the cells are visited in: with entities 7 and
            // 4 both touching, 4 is joined. Inner polyline vertices can't be joined to; they
            // matter just for the junction test below.
            index.near(curX, curY, [&](const indexedPoint& p) {
                if (p.kind != pointVertex && p.entity < found && !entities[p.entity].used) found = p.entity;
            });
            takeCirclesBefore(found);
            if (found == n) break;
            dxfEntity& e = entities[found];
            e.used = true;
            chain.push_back(e);
            // The junction is kept before the current end moves on. It is tested once the joined
            // entity is marked used, so whatever unused point still lies there belongs to a
            // further entity.
            const double jx = curX, jy = curY;
            // If the start doesn't touch, the end must, because the search matched one of the two;
            // the entity is then run backwards.
            if (dxfSamePoint(end[found].sx, end[found].sy, curX, curY)) {
                curX = end[found].ex;
                curY = end[found].ey;
            } else {
                curX = end[found].sx;
                curY = end[found].sy;
            }
            bool ambiguous = false;
            index.near(jx, jy, [&](const indexedPoint& p) {
                if (!entities[p.entity].used) ambiguous = true;
            });
            if (ambiguous) return fail();
        }
        if (dxfSamePoint(curX, curY, startX, startY)) loops.closed.push_back(std::move(chain));
        else loops.open.push_back(std::move(chain));
        if (loops.closed.size() > dxfChainLimit || loops.open.size() > dxfChainLimit) return fail();
    }
    // Circles behind the last search are still waiting here, as are all of them when the drawing
    // has nothing else.
    takeCirclesBefore(n);
    if (loops.closed.size() > dxfChainLimit) return fail();
    return dxfChained;
}

} // namespace zorafit

namespace zorafit {

namespace {

using std::numbers::pi;

// The area between a chord and its arc of signed sweep: positive for a counter-clockwise arc.
double segmentArea(double radius, double sweep) { return radius * radius / 2.0 * (sweep - std::sin(sweep)); }

// Sums the cross products of successive points. For the unit square (0,0), (1,0), (1,1), (0,1) and
// back, the steps add 0, 0.5, 0.5 and 0, giving 1; walked the other way the sum is -1.
struct areaWalk {
    double area = 0.0;
    bool started = false;
    double firstX = 0.0, firstY = 0.0, x = 0.0, y = 0.0;

    void to(double nx, double ny)
    {
        if (!started) {
            firstX = x = nx;
            firstY = y = ny;
            started = true;
            return;
        }
        area += (x * ny - nx * y) / 2.0;
        x = nx;
        y = ny;
    }
    // The start of the next entity: a gap within the tolerance counts as the straight line over it.
    void jump(double sx, double sy) { to(sx, sy); }
    bool at(double px, double py) const { return dxfSamePoint(px, py, x, y); }
};

// A vertex's bulge belongs to the segment leaving it, so a reversed run takes it from the vertex
// it is heading for and flips the sign. A bulge of 1 over a chord of 2 gives a sweep of pi and a
// radius of 1, which adds a half disc of pi / 2 to the chord's share.
void bulgeRun(areaWalk& w, const std::vector<dxfVertex2>& v, bool reversed)
{
    const std::size_t n = v.size();
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const std::size_t i = reversed ? n - 1 - k : k;
        const std::size_t j = reversed ? i - 1 : i + 1;
        const double bulge = reversed ? -v[j].bulge : v[i].bulge;
        if (k == 0) w.jump(v[i].x, v[i].y);
        w.to(v[j].x, v[j].y);
        if (bulge != 0.0) {
            const double sweep = 4.0 * std::atan(bulge);
            const double chord = std::hypot(v[j].x - v[i].x, v[j].y - v[i].y);
            const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
            w.area += segmentArea(radius, sweep);
        }
    }
}

} // namespace

double dxfLoopArea(const std::vector<dxfEntity>& chain)
{
    areaWalk w;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const dxfEntity& e = chain[k];
        if (e.type == dxfCircle) {
            w.area += pi * e.v[2] * e.v[2];
            continue;
        }
        double sx = 0, sy = 0, ex = 0, ey = 0;
        dxfEntityEnds(e, sx, sy, ex, ey);
        // The first entity runs as drawn unless the second one meets its start.
        bool reversed = false;
        if (!w.started) {
            if (k + 1 < chain.size() && chain[k + 1].type != dxfCircle) {
                double s2x, s2y, e2x, e2y;
                dxfEntityEnds(chain[k + 1], s2x, s2y, e2x, e2y);
                reversed = !(dxfSamePoint(ex, ey, s2x, s2y) || dxfSamePoint(ex, ey, e2x, e2y)) &&
                           (dxfSamePoint(sx, sy, s2x, s2y) || dxfSamePoint(sx, sy, e2x, e2y));
            }
        } else {
            // The direction as drawn is preferred; the entity is turned only if its end, and not
            // its start, lies at the walk's position.
            reversed = !w.at(sx, sy) && w.at(ex, ey);
        }
        if (e.type == dxfLine) {
            w.jump(reversed ? ex : sx, reversed ? ey : sy);
            w.to(reversed ? sx : ex, reversed ? sy : ey);
        } else if (e.type == dxfArc) {
            // The stored sweep is used because the angles can't simply be subtracted when an arc
            // passes zero: 350 to 10 degrees is 20, not -340.
            const double sweep = e.v[5] * pi / 180.0;
            w.jump(reversed ? ex : sx, reversed ? ey : sy);
            w.to(reversed ? sx : ex, reversed ? sy : ey);
            w.area += segmentArea(e.v[2], reversed ? -sweep : sweep);
        } else {
            bulgeRun(w, e.vertices, reversed);
        }
    }
    // For a closed loop this adds just the sliver of a gap within the tolerance; for an open chain
    // it is the closing line.
    if (w.started) w.to(w.firstX, w.firstY);
    return w.area;
}

} // namespace zorafit
