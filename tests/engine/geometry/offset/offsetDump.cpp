// Prints random outlines and their offsets to both sides, for the comparison with an outside
// buffer implementation: "case id d side", the source as "src" lines, then per result profile
// "piece" and its "ent" lines. Arguments: the number of cases and the seed.

#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/geometry/offset/offProfile.h"
#include "tests/support/randomOutlines.h"

using namespace zorafit;

namespace {
void printEntity(const char* tag, const profileEntity& e)
{
    std::printf("%s %d", tag, e.kind);
    for (double v : e.geometry) std::printf(" %.17g", v); // the slots as stored, whatever the kind
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv)
{
    int cases = argc > 1 ? std::atoi(argv[1]) : 40;
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 7u;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int id = 0;
    for (int c = 0; c < cases; ++c) {
        auto outline = offsetTest::randomOutline(random, 6 + static_cast<int>(unit(random) * 14), 0.4);
        double grow = 0.2 + 2.0 * unit(random);
        double shrink = 0.1 + 1.2 * unit(random);
        for (offSide side : {offSide::right, offSide::left}) {
            double d = side == offSide::right ? grow : shrink;
            std::unique_ptr<offLinkList> results;
            offOffsetProfile(*outline, d, side, 1, 1, offCornerType::round, results);
            std::printf("case %d %.17g %d\n", id++, d, static_cast<int>(side));
            for (int i = 0; i < outline->count; ++i) printEntity("src", *outline->at(i));
            for (int p = 0; p < results->count; ++p) {
                const profileEntityList& l = *results->at(p)->entities;
                std::printf("piece %d\n", l.count);
                for (int i = 0; i < l.count; ++i) printEntity("ent", *l.at(i));
            }
        }
    }
    return 0;
}
