// Prints a profile work file as the engine reads it, for the struct reader's comparison: "record
// PROFILES TAG box angle halfGap", "profile ENTITIES TYPE SUBTYPE AUX", "entity KIND FLAG values".
//   profile_work_dump FILE

#include <cstdio>

#include "engine/base/nestEngine.h"
#include "engine/profiles/cellmap/profileWorkFile.h"

using namespace zorafit;

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    nestEngine engine;
    nestEngineScope scope(engine);
    std::vector<contourSet> sets;
    if (!profileWorkFileLoad(argv[1], sets)) {
        std::printf("unreadable\n");
        return 1;
    }
    for (const contourSet& s : sets) {
        std::printf("record %d %d %.17g %.17g %.17g %.17g %.17g %.17g\n", s.profileCount(), s.tag, s.box.xmin,
                    s.box.ymin, s.box.xmax, s.box.ymax, s.angle, s.halfGap);
        for (const auto& p : s.profiles) {
            std::printf("profile %d %d %d %d\n", p->entityCount(), p->type, p->subType, p->aux);
            for (const contourEntity& e : p->entities) {
                const int values = e.entity.kind == entityLine ? 4 : e.entity.kind == entityCircle ? 3 : 5;
                std::printf("entity %d %d", e.entity.kind, e.entity.unbounded);
                for (int k = 0; k < values; ++k) std::printf(" %.17g", e.entity.geometry[k]);
                std::printf("\n");
            }
        }
    }
    return 0;
}
