// Prints seeded random slides for the GEOS comparison script. Each case is a moving part among
// placed parts ("case N accurate A mirrored M distance D", then "placed" before each placed part
// and "moving" before the moving one, each profile as "profile KIND" with its entities "L x1 y1
// x2 y2", "A cx cy r start sweep", "C cx cy r"), then the travel found sliding left and down:
// "travel DIRECTION negX posX negY posY". Entity pairs follow as "pair N" cases of one entity on
// each side with the record of each axis.
//   travel_dump COUNT SEED

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/geometry/travel/segPartTravel.h"
#include "tests/engine/geometry/pair/randomPairs.h"

using namespace zorafit;

namespace {

void printEntity(const profileEntity& e)
{
    if (e.kind == entityLine)
        std::printf("L %.17g %.17g %.17g %.17g\n", e.lineStart().x, e.lineStart().y, e.lineEnd().x, e.lineEnd().y);
    else if (e.kind == entityArc)
        std::printf("A %.17g %.17g %.17g %.17g %.17g\n", e.centre().x, e.centre().y, e.radius(), e.startAngle(),
                    e.sweep());
    else std::printf("C %.17g %.17g %.17g\n", e.centre().x, e.centre().y, e.radius());
}

void printSet(const char* role, const contourSet& set)
{
    std::printf("%s\n", role);
    for (const auto& p : set.profiles) {
        std::printf("profile %d\n", p->type);
        for (const contourEntity& e : p->entities) printEntity(e.entity);
    }
}

void printRange(int direction, const travelRange& r)
{
    std::printf("travel %d %.17g %.17g %.17g %.17g\n", direction, r.negX, r.posX, r.negY, r.posY);
}

// A random part about (dx, dy): mostly star-shaped outlines with arcs, some with a hole, one in six
// a disc.
contourSet randomPart(std::mt19937& random, double scale, double dx, double dy)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    contourSet set;
    if (unit(random) < 1.0 / 6) {
        auto d = dwgNewDrawing();
        auto list = std::make_unique<profileEntityList>(50, 40000);
        list->append(engineTest::circle(dx, dy, scale * (6 + 4 * unit(random))));
        d->append(engineTest::profile(profileBoundary, std::move(list)));
        contourSetFromDrawing(*d, set);
    } else {
        const bool hole = unit(random) < 0.4;
        auto d = pairTest::part(random, 12, scale, dx, dy, hole);
        contourSetFromDrawing(*d, set);
    }
    set.kind = contourSetPart;
    return set;
}

profileEntity randomEntity(std::mt19937& random, double dx, double dy)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double kind = unit(random);
    const double x = dx + 10 * (unit(random) - 0.5);
    const double y = dy + 10 * (unit(random) - 0.5);
    if (kind < 0.4) {
        const double x2 = dx + 10 * (unit(random) - 0.5);
        const double y2 = dy + 10 * (unit(random) - 0.5);
        return engineTest::line(x, y, x2, y2);
    }
    const double r = 1 + 4 * unit(random);
    if (kind < 0.55) return engineTest::circle(x, y, r);
    const double start = 360 * unit(random);
    const double sweep = (unit(random) < 0.5 ? 1 : -1) * (20 + 250 * unit(random));
    return engineTest::arc(x, y, r, start, sweep);
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 20;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double distance = 30.0;
    for (int k = 0; k < count; ++k) {
        // Nine parts on a grid, apart by construction, and a moving part somewhere above and right.
        std::vector<contourSet> placed;
        for (int i = 0; i < 9; ++i) {
            const double jx = unit(random) - 0.5;
            const double jy = unit(random) - 0.5;
            placed.push_back(randomPart(random, 1.0, 28.0 * (i % 3) + jx, 28.0 * (i / 3) + jy));
        }
        const double mx = 20 + 70 * unit(random);
        const double my = 20 + 70 * unit(random);
        const contourSet moving = randomPart(random, 0.6, mx, my);
        const segTravelSettings settings{k % 2, (k / 2) % 2};
        std::printf("case %d accurate %d mirrored %d distance %.17g\n", k, settings.accurateNest,
                    settings.mirroredLayout, distance);
        contourSetList list;
        for (const contourSet& p : placed) {
            printSet("placed", p);
            list.push_back(&p);
        }
        printSet("moving", moving);
        for (int direction : {travelTowardsNegX, travelTowardsNegY}) {
            travelRange r;
            segPartTravel(moving, list, distance, r, direction, settings);
            printRange(direction, r);
        }
    }
    for (int k = 0; k < 4 * count; ++k) {
        const profileEntity f = randomEntity(random, 0, 0);
        const double angle = 6.283185307179586 * unit(random);
        const double reach = 6 + 8 * unit(random);
        const profileEntity m = randomEntity(random, reach * std::cos(angle), reach * std::sin(angle));
        const int mirrored = k % 2;
        std::printf("pair %d mirrored %d\n", k, mirrored);
        std::printf("moving\nprofile 1\n");
        printEntity(m);
        std::printf("placed\nprofile 1\n");
        printEntity(f);
        for (int direction : {travelTowardsNegX, travelTowardsNegY}) {
            travelRange r;
            const int result = segEntityPairDispatch(m, f, r, direction, segTravelSettings{0, mirrored});
            std::printf("result %d\n", result);
            printRange(direction, r);
        }
    }
    return 0;
}
