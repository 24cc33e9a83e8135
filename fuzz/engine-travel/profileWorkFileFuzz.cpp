// Reads a profile work file from arbitrary bytes: the count, then orientation records until one
// fails, each as a contour set; the first set then slides left and down among the others, so that
// damaged geometry goes through every travel kernel.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geometry/travel/segPartTravel.h"
#include "engine/profiles/cellmap/profileWorkFile.h"
#include "engine/profiles/cellmap/cmapWorkStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorafit;
    cmapSpanSource source(data, size);
    std::uint8_t header[4];
    if (!source.read(header, sizeof header))
        return 0;
    std::vector<contourSet> sets;
    for (int i = 0; i < 16; ++i) {
        contourSet set;
        nestBox box;
        if (!contourSetReadFromWorkFile(source, set, box))
            break;
        sets.push_back(std::move(set));
    }
    if (sets.size() < 2)
        return 0;
    contourSetList placed;
    for (std::size_t i = 1; i < sets.size(); ++i)
        placed.push_back(&sets[i]);
    for (int direction : {travelTowardsNegX, travelTowardsNegY}) {
        travelRange range;
        segPartTravel(sets[0], placed, 50.0, range, direction, segTravelSettings{direction == travelTowardsNegY, 0});
    }
    return 0;
}
