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
#include "fuzz/engineCallFrame.h"

using namespace zorafit;

namespace {

double coordinate(const uint8_t* p)
{
    std::int16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v / 1000.0;
}

contourList closedChain(const std::vector<Dpoint2>& points, const std::vector<double>& bulges)
{
    contourList list;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Dpoint2& a = points[i];
        const Dpoint2& b = points[(i + 1) % points.size()];
        profileEntity e;
        double sweep = bulges[i];
        double chord = geomDistance(a, b);
        if (sweep != 0.0 && chord > 1e-3) {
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
        list.appendCopy(e);
    }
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
    std::vector<Dpoint2> points;
    std::vector<double> bulges;
    for (size_t at = 2; at + 5 <= size && points.size() < 48; at += 5) {
        points.push_back({coordinate(data + at), coordinate(data + at + 2)});
        bulges.push_back(static_cast<std::int8_t>(data[at + 4]) * 1.5);
    }
    std::size_t split = 1 + data[0] % points.size();
    double d = (data[1] + 1) / 16.0;
    contourList a = closedChain({points.begin(), points.begin() + static_cast<std::ptrdiff_t>(split)},
                                {bulges.begin(), bulges.begin() + static_cast<std::ptrdiff_t>(split)});
    contourList b = split < points.size()
                        ? closedChain({points.begin() + static_cast<std::ptrdiff_t>(split), points.end()},
                                      {bulges.begin() + static_cast<std::ptrdiff_t>(split), bulges.end()})
                        : a.copy();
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
