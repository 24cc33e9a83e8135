// Runs the rectangle split and the rectangle test of a contour made from arbitrary bytes (the
// first contour of the contour target's records): whatever the geometry, both must end without a
// crash or an endless loop, or fail through the call frame with the engine's message; the split
// must leave the contour as it was (the rectangle test merges its runs first, as it may).

#include <cstddef>
#include <cstdint>

#include "engine/geometry/contour/contourCut.h"
#include "engine/geometry/contour/contourShape.h"
#include "fuzz/engine-geometry/contourPairInput.h"
#include "fuzz/engineCallFrame.h"

using namespace zorafit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<engineFuzz::contourPair> input = engineFuzz::readContourPair(data, size);
    if (!input)
        return 0;
    const contourList keepA = input->a.copy();
    engineFuzz::runInCallFrame([&] {
        contourArray rectangles(10, 200);
        contourSplitIntoRectangles(input->a, rectangles);
        engineFuzz::unchanged(keepA, input->a);
        contourIsRectangle(input->a);
    });
    return 0;
}
