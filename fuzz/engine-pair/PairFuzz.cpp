// Measures and classifies two outlines made from arbitrary bytes: whatever the geometry
// (degenerate, crossing, nested, huge or tiny), every relation and measure of the pair module must
// end without a crash or an endless loop, or fail through the call frame with the engine's
// message. The first byte splits the 5-byte records between the two outlines; each record is a
// vertex (two int16 coordinates in thousandths) and a bulge (int8: the sweep of an arc to the next
// vertex in degrees, 0 for a line, -128 for a circle of the vertex's distance to the next one).
// The second outline's last three records, when it has more than five, are a hole of its own.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/geometry/pair/segCandidateSearch.h"
#include "engine/geometry/pair/segPairMeasure.h"
#include "engine/geometry/pair/segPairRelation.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "fuzz/engineCallFrame.h"

using namespace zorafit;

namespace {

struct vertex {
    Dpoint2 p;
    int bulge;
};

double coordinate(const uint8_t* p)
{
    std::int16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v / 1000.0;
}

// The closed profile through the vertices, in their order.
std::unique_ptr<profileEntityList> profileOf(const std::vector<vertex>& v)
{
    // Pages of 50, a shorter profile's page its own length: a page's slots are all built when it
    // is made.
    auto list = dwgNewEntityList(std::clamp(static_cast<int>(v.size()), 1, 50), 40000);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Dpoint2 a = v[i].p, b = v[(i + 1) % v.size()].p;
        const double chord = geomDistance(a, b);
        profileEntity e;
        if (v[i].bulge == -128) {
            e.kind = entityCircle;
            e.setCentre(a);
            e.setRadius(chord);
        } else if (v[i].bulge != 0 && chord > 1e-3) {
            const double sweep = v[i].bulge;
            using std::numbers::pi;
            const double h = chord / 2.0 / std::tan(std::fabs(sweep) * pi / 360.0);
            const double sign = sweep > 0 ? 1.0 : -1.0;
            const Dpoint2 c{(a.x + b.x) / 2 - sign * h * (b.y - a.y) / chord,
                            (a.y + b.y) / 2 + sign * h * (b.x - a.x) / chord};
            e.kind = entityArc;
            e.setCentre(c);
            e.setRadius(geomDistance(a, c));
            e.setStartAngle(geomLineAngle(c, a));
            e.setSweep(sweep);
        } else {
            e.kind = entityLine;
            e.setLineStart(a);
            e.setLineEnd(b);
        }
        list->append(e);
    }
    return list;
}

std::unique_ptr<nestDrawing> drawingOf(const std::vector<vertex>& v, bool withHole)
{
    // One page for the one or two profiles made here: a drawing's page is built whole when made.
    auto d = dwgNewDrawing(2, dwgDrawingCapacity);
    std::vector<vertex> outer = v, inner;
    if (withHole && v.size() > 5) {
        inner.assign(v.end() - 3, v.end());
        outer.resize(v.size() - 3);
    }
    nestPartProfile boundary = dwgNewProfile();
    boundary.kind = profileBoundary;
    boundary.entities = profileOf(outer);
    d->append(std::move(boundary));
    if (!inner.empty()) {
        nestPartProfile hole = dwgNewProfile();
        hole.kind = profileHole;
        hole.entities = profileOf(inner);
        d->append(std::move(hole));
    }
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 + 2 * 5)
        return 0;
    std::vector<vertex> all;
    for (size_t at = 1; at + 5 <= size && all.size() < 200; at += 5)
        all.push_back({{coordinate(data + at), coordinate(data + at + 2)}, static_cast<std::int8_t>(data[at + 4])});
    const std::size_t split = 1 + data[0] % (all.size() - 1);
    const std::vector<vertex> first(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(split));
    const std::vector<vertex> second(all.begin() + static_cast<std::ptrdiff_t>(split), all.end());
    engineFuzz::runInCallFrame([&] {
        auto a = drawingOf(first, false);
        auto b = drawingOf(second, true);
        std::unique_ptr<segPair> pair = segPairPrepare(*a, *b);
        int code = 0;
        segPairRelationOverlap(*pair, code);
        segPairRelation(*pair, code);
        for (int kind = 1; kind <= 3; ++kind) {
            double d = 0.0;
            segPairMeasure(*pair, kind, d);
        }
        double gap = 0.0;
        segPairCandidateGap(*a, *b, gap);
        segPairCandidateCollect(*pair, gap);
    });
    return 0;
}
