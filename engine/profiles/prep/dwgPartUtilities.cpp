#include "engine/profiles/prep/dwgPartUtilities.h"

#include <cmath>
#include <utility>

#include "engine/base/nestEngine.h"
#include "engine/profiles/cellmap/cmapRasterise.h"

namespace zorafit {

void profileListRemoveHoles(nestDrawing& drawing)
{
    int kept = 0;
    for (int i = 0; i < drawing.count; ++i) {
        nestPartProfile* profile = drawing.at(i);
        if (!profile || profile->kind == profileHole) continue;
        if (kept != i) *drawing.at(kept) = std::move(*profile);
        ++kept;
    }
    for (int i = kept; i < drawing.count; ++i) *drawing.at(i) = nestPartProfile{};
    drawing.count = kept;
}

void profileListDeleteItems(nestDrawing& drawing)
{
    for (int i = 0; i < drawing.count; ++i)
        if (nestPartProfile* profile = drawing.at(i)) profile->entities.reset();
}

namespace {

double boxArea(const double box[4]) { return (box[2] - box[0]) * (box[3] - box[1]); }

bool oneCircle(const nestPartProfile& profile)
{
    return profile.entities && profile.entities->count == 1 && profile.entities->at(0)->kind == entityCircle;
}

} // namespace

int dwgIsCirclePart(const nestDrawing& drawing)
{
    double whole[4];
    if (!cmapProfilesBox(drawing, whole)) return 0;
    int answer = 0;
    bool boundaryCircle = false;
    for (int i = 0; i < drawing.count; ++i) {
        const nestPartProfile* profile = drawing.at(i);
        double box[4];
        if (!profile || !cmapProfileBox(*profile, box) || std::fabs(boxArea(box) - boxArea(whole)) > 1e-6) continue;
        if (profile->kind == profileLeads || profile->kind == profileAngleLeads) return 0;
        if (!profile->entities || profile->entities->count != 1) continue;
        if (profile->kind == profileBoundary) {
            answer = oneCircle(*profile) ? 1 : 0;
            boundaryCircle = boundaryCircle || answer == 1;
        } else if (profile->kind == profileHole && oneCircle(*profile) && boundaryCircle) {
            answer = 1;
        }
    }
    return answer;
}

int sheetCornerAngle(int nestingDirection, int startCorner)
{
    if (nestingDirection == 1) {
        if (startCorner == 1 || startCorner == 4) return 90;
        if (startCorner == 2 || startCorner == 3) return 270;
    } else if (nestingDirection == 2 && (startCorner == 3 || startCorner == 4)) {
        return 180;
    }
    return 0;
}

int nestCornerBaseAngle()
{
    const nestOrderInput& order = nestCurrentEngine().order;
    return sheetCornerAngle(order.lastNestingDirection, order.lastReferenceCorner);
}

} // namespace zorafit
