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
            std::printf("src %d %.17g %.17g %.17g %.17g %.17g\n", e.kind, e.geometry[0], e.geometry[1], e.geometry[2],
                        e.geometry[3], e.geometry[4]);
        }
    }
    return 0;
}
