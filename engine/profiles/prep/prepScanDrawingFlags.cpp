/*
 * Condenses a drawing's profiles into the part's punch flag, lead flag and hole count in one pass.
 */
#include "engine/profiles/prep/prepScanDrawingFlags.h"

namespace zorafit {

int prepScanDrawingFlags(partToBeNested& part, const nestDrawing& drawing)
{
    int holes = 0;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* p = drawing.at(i);
        if (!p) continue;
        if (p->punch != 0) part.hasPunchProfiles = 1;
        if (p->inputType > 2) part.hasLeadProfiles = 1;
        // Punched holes are left out: three hole profiles, one of them with punch set, give a
        // count of 2 and raise the punch flag.
        if (p->kind == profileHole && p->punch == 0) ++holes;
    }
    part.holeCount = holes;
    if (part.cluster && part.cluster->kind == clusterKindUser && part.skip != 1) {
        part.hasPunchProfiles = 0;
        part.hasLeadProfiles = 0;
        part.holeCount = 0;
    }
    return 1;
}

} // namespace zorafit
