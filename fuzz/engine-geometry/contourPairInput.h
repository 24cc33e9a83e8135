#pragma once

// The two contours and the distance d that the contour fuzz targets read from their bytes. The
// first byte splits the records between the two contours, the second chooses d; each 5-byte record
// after them is a vertex (two int16 coordinates in thousandths) and a bulge (int8: the sweep of an
// arc to the next vertex, in degrees times 1.5, 0 for a line), at most 48 of them. Every target
// reads the same records, so one input means the same two contours to each of them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/geometry/contour/contourList.h"
#include "fuzz/engine-geometry/outlineBytes.h"

namespace engineFuzz {

struct contourPair {
    zorafit::contourList a;
    zorafit::contourList b;
    double d = 0.0;
};

inline zorafit::contourList closedChain(const outlineRecords& r, size_t first, size_t last)
{
    zorafit::contourList list;
    for (const zorafit::profileEntity& e : outlineEntities(r, first, last))
        list.appendCopy(e);
    return list;
}

// Nothing when the input holds fewer than two records.
inline std::optional<contourPair> readContourPair(const uint8_t* data, size_t size)
{
    if (size < 2 + 2 * 5)
        return std::nullopt;
    const outlineRecords records = readOutlineRecords(data, size, 2, 48);
    const size_t n = records.points.size();
    const size_t split = 1 + data[0] % n;
    contourPair p;
    p.d = (data[1] + 1) / 16.0;
    p.a = closedChain(records, 0, split);
    p.b = split < n ? closedChain(records, split, n) : p.a.copy();
    return p;
}

inline bool sameGeometry(const zorafit::contourList& a, const zorafit::contourList& b)
{
    if (a.count() != b.count())
        return false;
    for (const zorafit::contourNode *p = a.head(), *q = b.head(); p && q; p = p->next(), q = q->next())
        if (p->entity()->kind != q->entity()->kind ||
            std::memcmp(p->entity()->geometry, q->entity()->geometry, sizeof p->entity()->geometry) != 0)
            return false;
    return true;
}

// An operation that only reads its contours changed one: a fault of its own.
inline void unchanged(const zorafit::contourList& before, const zorafit::contourList& after)
{
    if (!sameGeometry(before, after))
        __builtin_trap();
}

} // namespace engineFuzz
