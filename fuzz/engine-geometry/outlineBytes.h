#pragma once

// Outlines made from fuzz bytes. Each 5-byte record is a vertex (two int16 coordinates in
// thousandths) and a bulge (int8: the sweep of an arc to the next vertex, in degrees times 1.5,
// 0 for a line); a chain runs through its vertices and closes back to the first.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/geometry/primitives/geomPoint.h"

namespace engineFuzz {

struct outlineRecords {
    std::vector<zorafit::Dpoint2> points;
    std::vector<double> bulges;
};

// The records from byte `from` on, at most limit of them.
inline outlineRecords readOutlineRecords(const uint8_t* data, size_t size, size_t from, size_t limit)
{
    auto coordinate = [](const uint8_t* p) {
        std::int16_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return v / 1000.0;
    };
    outlineRecords r;
    const size_t records = size > from ? std::min((size - from) / 5, limit) : 0;
    r.points.reserve(records);
    r.bulges.reserve(records);
    for (size_t at = from; at + 5 <= size && r.points.size() < limit; at += 5) {
        r.points.push_back({coordinate(data + at), coordinate(data + at + 2)});
        r.bulges.push_back(static_cast<std::int8_t>(data[at + 4]) * 1.5);
    }
    return r;
}

// The closed chain through the records first .. last - 1.
inline std::vector<zorafit::profileEntity> outlineEntities(const outlineRecords& r, size_t first, size_t last)
{
    using namespace zorafit;
    std::vector<profileEntity> out;
    out.reserve(last > first ? last - first : 0);
    for (size_t i = first; i < last; ++i) {
        const Dpoint2& a = r.points[i];
        const Dpoint2& b = r.points[i + 1 < last ? i + 1 : first];
        profileEntity e;
        double sweep = r.bulges[i];
        double chord = geomDistance(a, b);
        if (sweep != 0.0 && chord > 1e-3) {
            // The arc of that sweep from a to b.
            double h = chord / 2.0 / std::tan(std::fabs(sweep) * std::numbers::pi / 360.0);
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
        out.push_back(e);
    }
    return out;
}

} // namespace engineFuzz
