// Runs the booleans of two contours made from arbitrary bytes (the records of the contour target):
// their intersection, difference and union. Whatever the geometry (open, degenerate,
// self-crossing, repeated entities), each must end without a crash or an endless loop, leave both
// contours as they were, or fail through the call frame with the engine's message. They have a
// target of their own as the sweep test and the rectangle split do: they were most of the contour
// target's time, so its splits, cut and neck saw a fraction of its inputs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geometry/contour/contourBoolean.h"
#include "fuzz/engine-geometry/contourPairInput.h"
#include "fuzz/engineCallFrame.h"

using namespace zorafit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<engineFuzz::contourPair> input = engineFuzz::readContourPair(data, size);
    if (!input)
        return 0;
    const contourList& a = input->a;
    const contourList& b = input->b;
    const contourList keepA = a.copy(), keepB = b.copy();
    engineFuzz::runInCallFrame([&] {
        std::vector<contourList> regions;
        int count = 0;
        contourIntersect(a, b, regions, count);
        contourDifference(a, b, regions, count);
        contourList outer;
        contourUnion(a, b, outer, regions, count);
        engineFuzz::unchanged(keepA, a);
        engineFuzz::unchanged(keepB, b);
    });
    return 0;
}
