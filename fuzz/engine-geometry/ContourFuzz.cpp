// Runs the contour operations that cut two contours made from arbitrary bytes: the splits at
// crossings, the cut by an entity, the waste regions of a box and the neck split. Whatever the
// geometry (open, degenerate, self-crossing, repeated entities), every operation must end without
// a crash or an endless loop, leave the contours it only reads as they were, or fail through the
// call frame with the engine's message. The booleans, the sweep test and the rectangle split read
// the same inputs in targets of their own (contour_booleans, contour_sweep, contour_rectangles):
// an input that ran every operation spent most of its time in those, and libFuzzer's bookkeeping
// of all the code it ran, so the cheap operations saw a few hundred inputs a second.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/contour/contourBoolean.h"
#include "engine/geometry/contour/contourCut.h"
#include "engine/geometry/contour/contourShape.h"
#include "engine/geometry/contour/contourSplit.h"
#include "fuzz/engine-geometry/contourPairInput.h"
#include "fuzz/engineCallFrame.h"

using namespace zorafit;
using engineFuzz::unchanged;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<engineFuzz::contourPair> input = engineFuzz::readContourPair(data, size);
    if (!input)
        return 0;
    contourList& a = input->a;
    contourList& b = input->b;
    const double d = input->d;
    const contourList keepA = a.copy(), keepB = b.copy();

    engineFuzz::runInCallFrame([&] {
        contourList work = a.copy();
        int overlap = 0;
        contourSplitAtCrossings(work, b, overlap);
        work = a.copy();
        contourSplitAtCrossingsInPlace(work, b, overlap);
        unchanged(keepB, b);
    });
    engineFuzz::runInCallFrame([&] {
        std::vector<std::unique_ptr<contourList>> regions;
        int count = 0;
        contourCutByEntity(a, *b.head()->entity(), regions, count);
        unchanged(keepA, a);
    });
    engineFuzz::runInCallFrame([&] {
        geomBox box;
        contourExtents(a, box);
        std::vector<std::unique_ptr<profileEntityList>> waste;
        int count = 0;
        contourBoxWasteRegions(box, *a.toEntityList(), waste, count);
    });
    engineFuzz::runInCallFrame([&] {
        contourList work = a.copy();
        contourList first, second;
        int count = 0;
        if (!work.splitAtNeck(d, count, first, second))
            unchanged(keepA, work);
    });
    return 0;
}
