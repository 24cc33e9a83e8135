// Prints seeded random outline pairs with the pair module's answers for the GEOS comparison
// script: "pair N convex|random", each profile as "profile KIND" and its entities ("L x1 y1 x2 y2",
// "A cx cy r start sweep", "C cx cy r"), then "first" / "second" between the two drawings, and
// the answers: "code OVERLAP PLAIN", "kind K RESULT DISTANCE x1 y1 x2 y2".
//   pair_dump COUNT SEED

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/base/nestEngine.h"
#include "engine/geometry/pair/segPairMeasure.h"
#include "engine/geometry/pair/segPairRelation.h"
#include "tests/engine/geometry/pair/randomPairs.h"

using namespace zorafit;

namespace {

void printDrawing(const nestDrawing& d)
{
    for (int i = 0; i < d.count; ++i) {
        const nestPartProfile& p = *d.at(i);
        std::printf("profile %d\n", p.kind);
        for (int j = 0; j < p.entities->count; ++j) {
            const profileEntity& e = *p.entities->at(j);
            if (e.kind == entityLine)
                std::printf("L %.17g %.17g %.17g %.17g\n", e.lineStart().x, e.lineStart().y, e.lineEnd().x,
                            e.lineEnd().y);
            else if (e.kind == entityArc)
                std::printf("A %.17g %.17g %.17g %.17g %.17g\n", e.centre().x, e.centre().y, e.radius(), e.startAngle(),
                            e.sweep());
            else std::printf("C %.17g %.17g %.17g\n", e.centre().x, e.centre().y, e.radius());
        }
    }
}

// A convex outline: vertices on a circle, edges straight or bulging out by less than the turn at
// their ends.
std::unique_ptr<nestDrawing> convexPart(std::mt19937& random, double cx, double cy)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double pi = 3.141592653589793;
    const int n = 12;
    const double r = 3.0 + 3.0 * unit(random);
    auto list = std::make_unique<profileEntityList>(50, 40000);
    for (int i = 0; i < n; ++i) {
        double a0 = 2 * pi * i / n, a1 = 2 * pi * (i + 1) / n;
        Dpoint2 p{cx + r * std::cos(a0), cy + r * std::sin(a0)}, q{cx + r * std::cos(a1), cy + r * std::sin(a1)};
        if (unit(random) < 0.4) {
            double sweep = 5 + 20 * unit(random);
            double chord = std::hypot(q.x - p.x, q.y - p.y);
            double h = chord / 2 / std::tan(sweep * pi / 360);
            double nx = -(q.y - p.y) / chord, ny = (q.x - p.x) / chord;
            Dpoint2 c{(p.x + q.x) / 2 + h * nx, (p.y + q.y) / 2 + h * ny};
            double start = std::atan2(p.y - c.y, p.x - c.x) * 180 / pi;
            list->append(
                engineTest::arc(c.x, c.y, std::hypot(p.x - c.x, p.y - c.y), start < 0 ? start + 360 : start, sweep));
        } else {
            list->append(engineTest::line(p.x, p.y, q.x, q.y));
        }
    }
    auto d = dwgNewDrawing();
    d->append(engineTest::profile(profileBoundary, std::move(list)));
    return d;
}

void answer(const nestDrawing& a, const nestDrawing& b)
{
    std::unique_ptr<segPair> pair = segPairPrepare(a, b);
    int overlap = 0, plain = 0;
    segPairRelationOverlap(*pair, overlap);
    segPairRelation(*pair, plain);
    std::printf("code %d %d\n", overlap, plain);
    for (int kind = 1; kind <= 3; ++kind) {
        segPairClearAll();
        double d = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int r = segPairMeasure(*pair, kind, d);
        if (kind == 3) segPairLastDistancePoints(x1, y1, x2, y2);
        else segPairLastGapPoints(x1, y1, x2, y2);
        std::printf("kind %d %d %.17g %.17g %.17g %.17g %.17g\n", kind, r, d, x1, y1, x2, y2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 40;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
    nestEngine engine;
    nestEngineScope scope(engine);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < count; ++k) {
        const bool convex = k % 4 == 3;
        pairTest::randomPair pair;
        if (convex) {
            pair.first = convexPart(random, 0, 0);
            const double dx = 6 * (unit(random) - 0.5);
            const double dy = 6 * (unit(random) - 0.5);
            pair.second = convexPart(random, dx, dy);
        } else {
            pair = pairTest::makeRandomPair(random, 40 + static_cast<int>(60 * unit(random)));
        }
        std::printf("pair %d %s\n", k, convex ? "convex" : "random");
        printDrawing(*pair.first);
        std::printf("second\n");
        printDrawing(*pair.second);
        answer(*pair.first, *pair.second);
    }
    return 0;
}
