#include "engine/placement/prlgm/prlgmExactPitch.h"

#include <cmath>
#include <numbers>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/profileTransform.h"
#include "engine/geometry/travel/contourSet.h"
#include "engine/geometry/travel/exactTravelRange.h"

namespace zorafit {

namespace {

using std::numbers::pi;

double length(Dpoint2 v) { return std::hypot(v.x, v.y); }

// How far a copy must start along a direction to be clear of the fixed drawing wherever it is moved across.
double clearStart(const nestDrawing& drawing, Dpoint2 across, Dpoint2 along)
{
    geomBox box;
    dwgDrawingExtents(drawing, box);
    return 2.0 * (std::hypot(box.xmax - box.xmin, box.ymax - box.ymin) + length(across)) + length(along) + 1.0;
}

// The lattice vector at which a copy, coming from far along the unit direction past the offset,
// first touches the pair; false when it touches nothing.
bool contactFrom(const nestDrawing& pair, Dpoint2 offset, Dpoint2 unit, double start, Dpoint2& at)
{
    std::unique_ptr<nestDrawing> copy = prlgmMoved(pair, {offset.x + start * unit.x, offset.y + start * unit.y});
    double travel = 0.0;
    if (!prlgmSlideAlong(*copy, pair, {-unit.x, -unit.y}, travel)) return false;
    at = {offset.x + (start - travel) * unit.x, offset.y + (start - travel) * unit.y};
    return true;
}

} // namespace

std::unique_ptr<nestDrawing> prlgmNewDrawing() { return dwgNewDrawing(dwgDrawingPage, dwgDrawingCapacity); }

std::unique_ptr<nestDrawing> prlgmTurned(const nestDrawing& drawing, double angle)
{
    std::unique_ptr<nestDrawing> out = prlgmNewDrawing();
    profileListRotate(drawing, {0.0, 0.0}, angle, *out);
    return out;
}

std::unique_ptr<nestDrawing> prlgmMoved(const nestDrawing& drawing, Dpoint2 by)
{
    std::unique_ptr<nestDrawing> out = prlgmNewDrawing();
    profileListTranslate(drawing, by, {0.0, 0.0}, *out);
    return out;
}

std::unique_ptr<nestDrawing> prlgmJoined(const nestDrawing& a, const nestDrawing& b)
{
    std::unique_ptr<nestDrawing> out = prlgmNewDrawing();
    for (const nestDrawing* d : {&a, &b})
        for (int i = 0; i < d->count; ++i)
            if (const nestPartProfile* p = d->at(i)) out->append(dwgCopyProfileWhole(*p));
    return out;
}

bool prlgmSlideAlong(const nestDrawing& moving, const nestDrawing& fixed, Dpoint2 direction, double& travel)
{
    double turn = -std::atan2(direction.y, direction.x) * 180.0 / pi;
    std::unique_ptr<nestDrawing> a = prlgmTurned(moving, turn), b = prlgmTurned(fixed, turn);
    contourSet setA, setB;
    contourSetFromDrawing(*a, setA);
    contourSetFromDrawing(*b, setB);
    travelRange range;
    if (!contourSetTravelRange(setA, setB, travelTowardsPosX, range, travelRangeFilter{}, segTravelSettings{}))
        return false;
    if (!(range.posX < travelUnlimited - 1e-4)) return false;
    travel = range.posX;
    return true;
}

void prlgmExactPitch(const nestDrawing& grownPair, Dpoint2& row, Dpoint2& column)
{
    double rowLength = length(row);
    if (rowLength > 0.0) {
        Dpoint2 unit{row.x / rowLength, row.y / rowLength};
        Dpoint2 at;
        if (contactFrom(grownPair, {0.0, 0.0}, unit, clearStart(grownPair, {0.0, 0.0}, row), at)) row = at;
    }
    double columnLength = length(column);
    if (columnLength <= 0.0) return;
    // A pair of the next row that meets at a slant may stop the column copy before the one
    // straight along the vector does: it is then the neighbour the vector must lead to.
    Dpoint2 unit{column.x / columnLength, column.y / columnLength};
    bool found = false;
    double farthest = 0.0;
    Dpoint2 chosen = column;
    // The straight neighbour first, so that a tie keeps it.
    for (int k : {0, -1, 1, -2, 2}) {
        Dpoint2 offset{k * row.x, k * row.y};
        Dpoint2 at;
        if (!contactFrom(grownPair, offset, unit, clearStart(grownPair, offset, column), at)) continue;
        double along = (at.x - offset.x) * unit.x + (at.y - offset.y) * unit.y;
        if (!found || along > farthest + 1e-9) {
            found = true;
            farthest = along;
            chosen = at;
        }
    }
    if (found) column = chosen;
}

} // namespace zorafit
