// Offsets outlines made from arbitrary bytes, both ways, with and without loop removal, with each
// corner type: whatever the geometry (degenerate, crossing, huge or tiny), the offsetter must end
// without a crash and give closed-form results, or fail through the call frame with the engine's
// message. Each 5-byte record is a vertex (two int16 coordinates in thousandths) and a bulge
// (int8: the sweep of an arc to the next vertex, in degrees times 1.5, 0 for a line), at most 200
// of them; the first two bytes choose the distance and the mode.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/offset/offProfile.h"
#include "fuzz/engine-geometry/outlineBytes.h"
#include "fuzz/engineCallFrame.h"

using namespace zorafit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 + 2 * 5)
        return 0;
    double d = (data[0] + 1) / 64.0;
    int mode = data[1];
    const engineFuzz::outlineRecords records = engineFuzz::readOutlineRecords(data, size, 2, 200);
    // Pages of 50, a shorter outline's page its own length: a page's slots are all built when it
    // is made.
    profileEntityList source(std::clamp(static_cast<int>(records.points.size()), 1, 50), 40000);
    for (const profileEntity& e : engineFuzz::outlineEntities(records, 0, records.points.size()))
        source.append(e);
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
