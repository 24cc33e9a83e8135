// Prints seeded random cases of the contour operations and their results, for the comparison
// with an outside geometry library: boolean pairs of star outlines with arcs, points in and out,
// cuts by lines, rectangle decompositions and neck splits of orthogonal polygons, waste regions of
// line polygons in their boxes, and sweeps. Arguments: the number of cases of each kind and the seed.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "engine/geometry/contour/contourBoolean.h"
#include "engine/geometry/contour/contourContain.h"
#include "engine/geometry/contour/contourCut.h"
#include "engine/geometry/contour/contourShape.h"
#include "engine/geometry/contour/contourSweep.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/profileTransform.h"
#include "tests/support/randomOutlines.h"

using namespace zorafit;

namespace {

void printEntity(const profileEntity& e)
{
    std::printf("e %d", e.kind);
    for (double v : e.geometry) std::printf(" %.17g", v);
    std::printf("\n");
}

// "contour name count area" and the entities; the area is positive counter-clockwise.
void printContour(const char* name, contourList& c)
{
    std::printf("contour %s %d %.17g\n", name, c.count(), -contourSignedArea(c));
    for (const contourNode* n = c.head(); n; n = n->next()) printEntity(*n->entity());
}

void printEntityList(const char* name, const profileEntityList& list)
{
    auto c = contourFromEntityList(list);
    if (c) printContour(name, *c);
}

contourList outline(std::mt19937& random, double dx, double dy, double arcShare)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto list = offsetTest::randomOutline(random, 5 + static_cast<int>(unit(random) * 9), arcShare);
    auto moved = entityListTranslate(*list, {dx, dy}, {0.0, 0.0});
    return std::move(*contourFromEntityList(*moved));
}

// A y-monotone orthogonal polygon: a skyline over the x axis with a ragged floor beneath it.
contourList orthogonal(std::mt19937& random)
{
    std::uniform_int_distribution<int> steps(2, 8), height(3, 9), floor(0, 2);
    int n = steps(random);
    std::vector<Dpoint2> p;
    std::vector<int> top(static_cast<std::size_t>(n)), bottom(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        top[static_cast<std::size_t>(i)] = height(random), bottom[static_cast<std::size_t>(i)] = floor(random);
    // Floor left to right, then the skyline right to left.
    for (int i = 0; i < n; ++i) {
        double b = bottom[static_cast<std::size_t>(i)];
        p.push_back({static_cast<double>(i), b});
        p.push_back({static_cast<double>(i + 1), b});
    }
    for (int i = n - 1; i >= 0; --i) {
        double t = top[static_cast<std::size_t>(i)];
        p.push_back({static_cast<double>(i + 1), t});
        p.push_back({static_cast<double>(i), t});
    }
    // Drop repeated points and the middle points of straight runs, so every entity is a side.
    std::vector<Dpoint2> q;
    for (const Dpoint2& x : p)
        if (q.empty() || !contourPointsEqual(q.back(), x)) q.push_back(x);
    if (contourPointsEqual(q.front(), q.back())) q.pop_back();
    contourList c;
    for (std::size_t i = 0; i < q.size(); ++i) {
        profileEntity e;
        e.kind = entityLine;
        e.setLineStart(q[i]);
        e.setLineEnd(q[(i + 1) % q.size()]);
        c.appendCopy(e);
    }
    contourMergeRuns(c);
    return c;
}

void printRegions(const char* op, int result, std::vector<contourList>& regions, int count)
{
    std::printf("op %s %d %d\n", op, result, result ? count : 0);
    for (int i = 0; result && i < count; ++i) printContour("region", regions[static_cast<std::size_t>(i)]);
}

} // namespace

int main(int argc, char** argv)
{
    int cases = argc > 1 ? std::atoi(argv[1]) : 40;
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 11u;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int id = 0;
    for (int c = 0; c < cases; ++c) {
        // Booleans and points of a crossing pair.
        contourList a = outline(random, 0.0, 0.0, 0.4);
        // The order of a call's arguments is the compiler's: draw the offsets one by one, so that
        // every build prints the same cases.
        const double bx = 16 * unit(random) - 8;
        const double by = 16 * unit(random) - 8;
        contourList b = outline(random, bx, by, 0.4);
        std::printf("case bool %d\n", id++);
        printContour("A", a);
        printContour("B", b);
        std::vector<contourList> regions;
        int count = 0;
        int r = contourIntersect(a, b, regions, count);
        printRegions("intersect", r, regions, count);
        r = contourDifference(a, b, regions, count);
        printRegions("differenceAB", r, regions, count);
        r = contourDifference(b, a, regions, count);
        printRegions("differenceBA", r, regions, count);
        contourList outer;
        r = contourUnion(a, b, outer, regions, count);
        std::printf("op union %d %d\n", r, r ? count : 0);
        if (r) {
            printContour("outer", outer);
            for (int i = 0; i < count; ++i) printContour("hole", regions[static_cast<std::size_t>(i)]);
        }
        for (int k = 0; k < 20; ++k) {
            Dpoint2 p{30 * unit(random) - 15, 30 * unit(random) - 15};
            int code = 0;
            std::printf("point %.17g %.17g %d\n", p.x, p.y, contourPointInside(p, a, code) ? 1 : 0);
        }

        // A cut by a line across the outline.
        std::printf("case cut %d\n", id++);
        double angle = unit(random) * std::numbers::pi, offset = 8 * unit(random) - 4;
        profileEntity cutter;
        cutter.kind = entityLine;
        double ux = std::cos(angle), uy = std::sin(angle);
        cutter.setLineStart({-uy * offset - 30 * ux, ux * offset - 30 * uy});
        cutter.setLineEnd({-uy * offset + 30 * ux, ux * offset + 30 * uy});
        printContour("A", a);
        std::vector<std::unique_ptr<contourList>> pieces;
        r = contourCutByEntity(a, cutter, pieces, count);
        std::printf("op cut %d %d\n", r, count);
        for (auto& piece : pieces) printContour("region", *piece);

        // Rectangles and the neck split of an orthogonal polygon.
        contourList ortho = orthogonal(random);
        std::printf("case rect %d\n", id++);
        printContour("A", ortho);
        contourArray rectangles(10, 500);
        contourSplitIntoRectangles(ortho, rectangles);
        std::printf("op rect 1 %d\n", rectangles.count);
        for (int i = 0; i < rectangles.count; ++i) printContour("region", *rectangles.at(i));

        for (contourList* shape : {&ortho, &a}) {
            double d = 1.0 + 4.0 * unit(random);
            std::printf("case neck %d %.17g\n", id++, d);
            contourList work = shape->copy();
            printContour("A", work);
            contourList first, second;
            int found = 0;
            r = work.splitAtNeck(d, found, first, second);
            std::printf("op neck %d %d\n", r, r ? 2 : 0);
            if (r) {
                printContour("region", first);
                printContour("region", second);
            }
        }

        // Waste regions of a line polygon in its box.
        contourList lines = outline(random, 0.0, 0.0, 0.0);
        std::printf("case waste %d\n", id++);
        printContour("A", lines);
        geomBox box;
        contourExtents(lines, box);
        std::vector<std::unique_ptr<profileEntityList>> waste;
        r = contourBoxWasteRegions(box, *lines.toEntityList(), waste, count);
        std::printf("box %.17g %.17g %.17g %.17g\n", box.xmin, box.ymin, box.xmax, box.ymax);
        std::printf("op waste %d %d\n", r, count);
        for (auto& w : waste) printEntityList("region", *w);

        // A sweep of a second outline towards the first, from a little apart.
        contourList fixed = outline(random, 0.0, 0.0, 0.4);
        const double mx = -26.0 + 4 * unit(random);
        const double my = 8 * unit(random) - 4;
        contourList mover = outline(random, mx, my, 0.4);
        double d = 4.0 + 8.0 * unit(random);
        std::printf("case sweep %d %.17g\n", id++, d);
        printContour("A", fixed);
        printContour("B", mover);
        contourArray covered(10, 500);
        regions.clear();
        count = 0;
        r = contourSweepOverlap(fixed, mover, d, count, regions, covered);
        printContour("Asplit", fixed);
        printRegions("sweep", r, regions, count);
        std::printf("op covered %d %d\n", r, r ? covered.count : 0);
        for (int i = 0; r && i < covered.count; ++i) printContour("region", *covered.at(i));
    }
    return 0;
}
