/*
 * Measures how closely copies of a cell map can be laid and keeps the column and row distances, in
 * cells, in the part's cluster record. Both entry points start from the map's own size, which
 * stays when the searches fail, and end in one storing step that may exchange the two values. Fit
 * columns count from 1, with 0 for no fit.
 */
#include "engine/profiles/pair/cmapGridPitches.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/pair/cmapGridSteps.h"
#include "engine/profiles/pair/cmapPairWork.h"

namespace zorafit {

namespace {

// The cosine is near zero at 90 and 270 degrees, so odd quarter turns give true, while 0 and 180
// give false.
bool alongRows(double angle) { return std::fabs(std::cos(angle * std::numbers::pi / 180.0)) <= 1e-6; }

int storePitches(partToBeNested& part, const angularCmap& record, double directionAngle, int pitch, int step)
{
    // The direction angle decides only when the option bit of value 2 is clear and the part lists
    // angles; otherwise the map's own angle does. At 90 degrees a pitch of 7 and a step of 12 are
    // stored as column step 12 and row step 7.
    bool swap =
        (part.options.word & 2) == 0 && !part.angles.empty() ? alongRows(directionAngle) : alongRows(record.angle);
    if (swap) std::swap(pitch, step);
    if (!part.cluster) part.cluster = std::make_unique<partClusterInfo>();
    part.cluster->columnStepCells = static_cast<std::int16_t>(pitch);
    part.cluster->rowStepCells = static_cast<std::int16_t>(step);
    return 1;
}

int presetPairPitch(const partToBeNested& part) { return part.cluster ? part.cluster->interlockColumnStep : 0; }

// The column at which the pair map fits on row 1 from the column, or 0.
int fitColumn(const cellMap& working, const cellMap& pair, const std::vector<std::uint16_t>& order, int from)
{
    int column = 0;
    return cmapFindFitInRows(working, pair, order.data(), 1, from, working.columns, working.rows, &column) ? column : 0;
}

} // namespace

int cmapGridPitchesSingle(partToBeNested& part, const angularCmap& record, double directionAngle)
{
    const cellMap& map = *record.cmap;
    int pitch = map.columns;
    int step = map.rows;
    std::vector<std::uint16_t> order = cmapBuildRowOrder(map);
    cellMapPtr working = cmapWorkingMapWith(map.rows, 2 * map.columns, map, 1, 1);
    int v = working ? fitColumn(*working, map, order, 1) : 0;
    int rowStep = 0;
    // A fit at column 8 means a pitch of 7. Pitch and step are replaced together, so a row step
    // that is missing or 0 keeps the map's full size for both.
    if (v > 1 && cmapGridRowStep(map, map, order.data(), v - 1, &rowStep) && rowStep != 0) {
        pitch = v - 1;
        step = rowStep;
        if (part.cluster && part.cluster->kind == 12 && alongRows(record.angle)) step = presetPairPitch(part);
    }
    return storePitches(part, record, directionAngle, pitch, step);
}

int cmapGridPitchesPair(partToBeNested& part, const angularCmap& record, double directionAngle)
{
    const cellMap& map = *record.cmap;
    int p = presetPairPitch(part);
    int pitch = map.columns;
    int step = map.rows;
    if (alongRows(record.angle)) {
        cellMapPtr pair = cmapPairMapOf(p + map.rows + 1, map.columns + 1, map, map, p, 1);
        if (pair) {
            std::vector<std::uint16_t> order = cmapBuildRowOrder(*pair);
            int columns = static_cast<int>(3.5 * map.columns);
            auto twoCopies = [&]() {
                cellMapPtr row = cmapWorkingMapWith(2 * map.rows, columns, map, 1, 1);
                if (row && !cmapMarkPlacedPart(*row, map, p, 1)) row.reset();
                if (row) cmapUpdateLongestRuns(*row);
                return row;
            };
            cellMapPtr row = twoCopies();
            int u = row ? fitColumn(*row, *pair, order, 1) : 0;
            int w = 0;
            if (u > 0 && cmapMarkPlacedPart(*row, *pair, 1, u)) w = fitColumn(*row, *pair, order, 1);
            // Even spacing by d puts the fits at u = 1 + d and w = 1 + 2d, so 2u = w + 1: 8 and 15
            // pass, 8 and 17 do not. The retry needs a fresh row because this one already carries
            // the pair marked at u.
            if (u > 0 && w > 0 && 2 * u != w + 1) {
                // Uneven spacing: the second pair was not one pitch past the first.
                cellMapPtr again = twoCopies();
                int retry = again ? fitColumn(*again, *pair, order, u + 1) : 0;
                if (retry > 0) u = retry;
            }
            if (u > 0) {
                pitch = u;
                step = p;
            }
        }
    } else {
        std::vector<std::uint16_t> order = cmapBuildRowOrder(map);
        int rowStep = 0;
        if (p >= 1 && cmapGridRowStep(map, map, order.data(), p, &rowStep)) {
            pitch = p;
            step = rowStep;
        }
    }
    return storePitches(part, record, directionAngle, pitch, step);
}

} // namespace zorafit
