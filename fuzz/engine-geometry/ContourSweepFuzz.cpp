// Runs the sweep test of two contours made from arbitrary bytes (the records of the contour
// target): whatever the geometry, it must end without a crash or an endless loop, leave the
// moving contour as it was, or fail through the call frame with the engine's message.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geometry/contour/contourSweep.h"
#include "fuzz/engine-geometry/contourPairInput.h"
#include "fuzz/engineCallFrame.h"

using namespace zorafit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<engineFuzz::contourPair> input = engineFuzz::readContourPair(data, size);
    if (!input)
        return 0;
    const contourList keepB = input->b.copy();
    engineFuzz::runInCallFrame([&] {
        std::vector<contourList> regions;
        int count = 0;
        contourArray covered(10, 200);
        contourSweepOverlap(input->a, input->b, input->d, count, regions, covered);
        engineFuzz::unchanged(keepB, input->b);
    });
    return 0;
}
