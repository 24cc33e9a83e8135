// Prints the benchmark outlines ("outline" then one "src" line per entity) and the two distances,
// for the script that times the same outlines buffered by GEOS. With --offsets it prints instead
// what the benchmark's offsets give ("offset" then "piece" and "ent" lines), every value to 17
// digits, so that two builds can be compared bit for bit.

#include <cstdio>
#include <cstring>

#include "bench/engine-geometry/benchOutlines.h"
#include "engine/geometry/offset/offProfile.h"

using namespace zorafit;

namespace {

void printEntity(const char* tag, const profileEntity& e)
{
    std::printf("%s %d", tag, e.kind);
    for (double v : e.geometry)
        std::printf(" %.17g", v); // the slots as stored, whatever the kind
    std::printf("\n");
}

void printOffsets(const std::vector<std::unique_ptr<profileEntityList>>& all)
{
    struct run {
        offSide side;
        double d;
        int removeLoops;
    };
    const run runs[] = {{offSide::right, offsetBench::growDistance, 1},
                        {offSide::left, offsetBench::shrinkDistance, 1},
                        {offSide::right, offsetBench::growDistance, 0}};
    for (const run& r : runs) {
        for (std::size_t o = 0; o < all.size(); ++o) {
            std::unique_ptr<offLinkList> results;
            offOffsetProfile(*all[o], r.d, r.side, 1, r.removeLoops, offCornerType::round, results);
            std::printf("offset %zu %.17g %d %d\n", o, r.d, static_cast<int>(r.side), r.removeLoops);
            for (int p = 0; p < results->count; ++p) {
                const profileEntityList& l = *results->at(p)->entities;
                std::printf("piece %d\n", l.count);
                for (int i = 0; i < l.count; ++i)
                    printEntity("ent", *l.at(i));
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const auto all = offsetBench::outlines();
    if (argc > 1 && std::strcmp(argv[1], "--offsets") == 0) {
        printOffsets(all);
        return 0;
    }
    std::printf("distances %.17g %.17g\n", offsetBench::growDistance, offsetBench::shrinkDistance);
    for (const auto& outline : all) {
        std::printf("outline %d\n", outline->count);
        for (int i = 0; i < outline->count; ++i)
            printEntity("src", *outline->at(i));
    }
    return 0;
}
