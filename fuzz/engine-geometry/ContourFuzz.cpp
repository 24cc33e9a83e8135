// Runs the contour operations on two contours made from arbitrary bytes: splits, cuts, booleans,
// waste regions, the sweep test, the neck split and the rectangle decomposition. Whatever the
// geometry (open, degenerate, self-crossing, repeated entities), every operation must end without
// a crash or an endless loop, leave the contours it only reads as they were, or fail through the
// call frame with the engine's message. The first byte splits the records between the two
// contours, the second chooses d; each 5-byte record after them is a vertex (two int16
// coordinates in thousandths) and a bulge (int8: the sweep of an arc to the next vertex, in
// degrees times 1.5, 0 for a line), at most 48 of them.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/geometry/contour/contourBoolean.h"
#include "engine/geometry/contour/contourCut.h"
#include "engine/geometry/contour/contourShape.h"
#include "engine/geometry/contour/contourSplit.h"
#include "engine/geometry/contour/contourSweep.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "fuzz/engine-geometry/outlineBytes.h"
#include "fuzz/engineCallFrame.h"

using namespace zorafit;

namespace {

contourList closedChain(const engineFuzz::outlineRecords& r, size_t first, size_t last)
{
    contourList list;
    for (const profileEntity& e : engineFuzz::outlineEntities(r, first, last))
        list.appendCopy(e);
    return list;
}

bool sameGeometry(const contourList& a, const contourList& b)
{
    if (a.count() != b.count())
        return false;
    for (const contourNode *p = a.head(), *q = b.head(); p && q; p = p->next(), q = q->next())
        if (p->entity()->kind != q->entity()->kind ||
            std::memcmp(p->entity()->geometry, q->entity()->geometry, sizeof p->entity()->geometry) != 0)
            return false;
    return true;
}

// An operation that only reads its contours changed one: a fault of its own.
void unchanged(const contourList& before, const contourList& after)
{
    if (!sameGeometry(before, after))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 + 2 * 5)
        return 0;
    const engineFuzz::outlineRecords records = engineFuzz::readOutlineRecords(data, size, 2, 48);
    const size_t n = records.points.size();
    const size_t split = 1 + data[0] % n;
    const double d = (data[1] + 1) / 16.0;
    contourList a = closedChain(records, 0, split);
    contourList b = split < n ? closedChain(records, split, n) : a.copy();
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
        std::vector<contourList> regions;
        int count = 0;
        contourIntersect(a, b, regions, count);
        contourDifference(a, b, regions, count);
        contourList outer;
        contourUnion(a, b, outer, regions, count);
        unchanged(keepA, a);
        unchanged(keepB, b);
    });
    engineFuzz::runInCallFrame([&] {
        geomBox box;
        contourExtents(a, box);
        std::vector<std::unique_ptr<profileEntityList>> waste;
        int count = 0;
        contourBoxWasteRegions(box, *a.toEntityList(), waste, count);
    });
    engineFuzz::runInCallFrame([&] {
        contourList fixed = a.copy();
        std::vector<contourList> regions;
        int count = 0;
        contourArray covered(10, 200);
        contourSweepOverlap(fixed, b, d, count, regions, covered);
        unchanged(keepB, b);
    });
    engineFuzz::runInCallFrame([&] {
        contourList work = a.copy();
        contourList first, second;
        int count = 0;
        if (!work.splitAtNeck(d, count, first, second))
            unchanged(keepA, work);
    });
    engineFuzz::runInCallFrame([&] {
        contourArray rectangles(10, 200);
        contourSplitIntoRectangles(a, rectangles);
        contourIsRectangle(a);
    });
    return 0;
}
