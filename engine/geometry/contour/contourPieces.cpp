#include "engine/geometry/contour/contourPieces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"

namespace zorafit {

contourSortState contourSortStateOf(const profileEntity& e)
{
    contourSortState s;
    s.kind = e.kind;
    if (e.kind == entityLine) {
        s.reference = e.lineStart();
    } else if (e.kind == entityCircle) {
        s.centre = e.centre();
        s.reference = {e.centre().x + e.radius(), e.centre().y};
    } else if (e.kind == entityArc) {
        s.centre = e.centre();
        s.sense = e.sweep() < 0.0 ? -1 : 1;
        s.reference = geomEntityStart(e);
        s.extent = std::fabs(e.sweep());
    }
    return s;
}

namespace {

Dpoint2 unitFrom(const Dpoint2& c, const Dpoint2& p)
{
    double dx = p.x - c.x, dy = p.y - c.y, len = std::hypot(dx, dy);
    return {dx / len, dy / len};
}

// The point's place along the entity: its distance from the start of a line, or its angle in
// degrees from the start of an arc or circle, in [0, 360). A point past an arc's end that lies
// nearer its start is placed before the start, below 0: in [0, 360) it would sort after the end,
// and the piece made up to it would run the long way round the circle. Not a number sorts last.
double keyOf(const contourSortState& s, const Dpoint2& p)
{
    double key = 0.0;
    if (s.kind == entityLine) {
        key = geomDistance(s.reference, p);
    } else if (s.kind == entityCircle || s.kind == entityArc) {
        key = geomDirectedAngleRad(unitFrom(s.centre, s.reference), unitFrom(s.centre, p), s.sense) * 180.0 / geomPi;
        key = std::fmod(key, 360.0);
        if (key < 0.0) key += 360.0;
        if (s.kind == entityArc && key > s.extent && 360.0 - key < key - s.extent) key -= 360.0;
    }
    return std::isnan(key) ? std::numeric_limits<double>::infinity() : key;
}

} // namespace

int contourComparePointsAlongEntity(const contourSortState& state, const Dpoint2& a, const Dpoint2& b)
{
    if (state.kind != entityLine && state.kind != entityCircle && state.kind != entityArc) return 0;
    double ka = keyOf(state, a), kb = keyOf(state, b);
    return ka > kb ? 1 : (ka < kb ? -1 : 0);
}

int contourPointBeyondArc(const contourSortState& state, const Dpoint2& p)
{
    if (state.kind != entityArc) return 0;
    const double key = keyOf(state, p);
    return key < 0.0 ? -1 : (key > state.extent ? 1 : 0);
}

int contourSortPointsAlongEntity(const profileEntity& e, Dpoint2* points, int n)
{
    if (!points || n < 2) return 1;
    contourSortState state = contourSortStateOf(e);
    if (state.kind != entityLine && state.kind != entityCircle && state.kind != entityArc) return 1;
    // The keys are never not a number, so every stable sort gives the same order: a few points
    // (the usual case) are sorted by insertion in place, without the lists a library sort makes.
    constexpr int few = 16;
    if (n <= few) {
        std::pair<double, Dpoint2> keyed[few];
        for (int i = 0; i < n; ++i) {
            const std::pair<double, Dpoint2> item{keyOf(state, points[i]), points[i]};
            int j = i;
            for (; j > 0 && item.first < keyed[j - 1].first; --j) keyed[j] = keyed[j - 1];
            keyed[j] = item;
        }
        for (int i = 0; i < n; ++i) points[i] = keyed[i].second;
        return 1;
    }
    std::vector<std::pair<double, Dpoint2>> keyed;
    keyed.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) keyed.push_back({keyOf(state, points[i]), points[i]});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < n; ++i) points[i] = keyed[static_cast<std::size_t>(i)].second;
    return 1;
}

} // namespace zorafit
