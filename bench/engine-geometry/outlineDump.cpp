// Prints the benchmark outlines ("outline" then one "src" line per entity) and the two distances,
// for the script that times the same outlines buffered by GEOS.

#include <cstdio>

#include "bench/engine-geometry/benchOutlines.h"

int main()
{
    std::printf("distances %.17g %.17g\n", offsetBench::growDistance, offsetBench::shrinkDistance);
    for (const auto& outline : offsetBench::outlines()) {
        std::printf("outline %d\n", outline->count);
        for (int i = 0; i < outline->count; ++i) {
            const zorafit::profileEntity& e = *outline->at(i);
            std::printf("src %d", e.kind);
            for (double v : e.geometry)
                std::printf(" %.17g", v); // the slots as stored, whatever the kind
            std::printf("\n");
        }
    }
    return 0;
}
