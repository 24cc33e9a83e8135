/*
 * Recovers a part's own cutter allowance from its drawing and scales it by the part's role into
 * the growth for common cuts, with the run's values standing in when the drawing names none.
 */
#include "engine/profiles/prep/prepCommonCutOffset.h"

namespace zorafit {

double prepOwnCutter(const nestDrawing& drawing, const cmapPrepParams& run)
{
    const nestPartProfile* first = drawing.count > 0 ? drawing.at(0) : nullptr;
    return first && first->offset >= -1e-4 ? first->offset - run.clearance / 2.0 : -1.0;
}

double prepCommonCutOffset(double ownCutter, commonCutRole role, const cmapPrepParams& run)
{
    const bool own = ownCutter >= -1e-4;
    // With a cutter of 2 and a clearance of 1, an ordinary part grows by 4, a grid part by 2.5 and
    // a half cut by 1.
    switch (role) {
    case commonCutRole::halfCut:
        return (own ? ownCutter : run.cutterDiameter) / 2.0;
    case commonCutRole::gridPart:
        return own ? run.clearance / 2.0 + ownCutter : run.partOffset;
    case commonCutRole::ordinary:
        break;
    }
    return 1.5 * (own ? ownCutter : run.cutterDiameter) + run.clearance;
}

int prepCommonCutOffsetFlag(commonCutRole role) { return role == commonCutRole::gridPart ? 1 : 0; }

} // namespace zorafit
