// Offsets outlines made from arbitrary bytes, both ways, with and without loop removal, with each
// corner type: whatever the geometry (degenerate, crossing, huge or tiny), the offsetter must end
// without a crash and give closed-form results, or fail through the call frame with the engine's
// message. Each 5-byte record is a vertex (two int16 coordinates in thousandths) and a bulge
// (int8: the sweep of an arc to the next vertex, in degrees times 1.5, 0 for a line), at most 200
// of them; the first two bytes choose the distance and the mode.

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/offset/offProfile.h"
#include "fuzz/engineCallFrame.h"

using namespace zorafit;

namespace {

double coordinate(const uint8_t* p)
{
    std::int16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v / 1000.0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 + 2 * 5) return 0;
    double d = (data[0] + 1) / 64.0;
    int mode = data[1];
    std::vector<Dpoint2> points;
    std::vector<double> bulges;
    for (size_t at = 2; at + 5 <= size && points.size() < 200; at += 5) {
        points.push_back({coordinate(data + at), coordinate(data + at + 2)});
        bulges.push_back(static_cast<std::int8_t>(data[at + 4]) * 1.5);
    }
    profileEntityList source(50, 40000);
    for (size_t i = 0; i < points.size(); ++i) {
        const Dpoint2& a = points[i];
        const Dpoint2& b = points[(i + 1) % points.size()];
        profileEntity e;
        double sweep = bulges[i];
        double chord = geomDistance(a, b);
        if (sweep != 0.0 && chord > 1e-3) {
            // The arc of that sweep from a to b.
            double h = chord / 2.0 / std::tan(std::fabs(sweep) * 3.141592653589793 / 360.0);
            double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord, sign = sweep > 0 ? 1.0 : -1.0;
            Dpoint2 c{(a.x + b.x) / 2 + sign * h * nx, (a.y + b.y) / 2 + sign * h * ny};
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
        source.append(e);
    }
    int closed = mode & 1 ? 0 : 1;
    int removeLoops = mode & 2 ? 0 : 1;
    auto corner = static_cast<offCornerType>(1 + (mode >> 2) % 3);
    for (offSide side : {offSide::left, offSide::right}) {
        engineFuzz::runInCallFrame([&] {
            std::unique_ptr<offLinkList> results;
            offOffsetProfile(source, d, side, closed, removeLoops, corner, results);
        });
    }
    return 0;
}
