/*
 * Settles the angles for laying a part out by a chain of cases, the first that applies returning
 * at once. The half-turn search over the angle list runs first; when it finds nothing, or a
 * single-part grid is asked for, the same list goes on to the centroid test. Each case writes just
 * the fields it decides.
 */
#include "engine/profiles/pair/prepPairAngles.h"

#include <cmath>
#include <numbers>

#include "engine/geometry/primitives/geomMeasure.h"

namespace zorafit {

int prepChoosePairAngles(const partToBeNested& part, bool singleGrid, const nestDrawing* memberDrawing,
                         prepPairAngleChoice& choice)
{
    const std::vector<double>& angles = part.angles;
    choice.found = 0;
    if (angles.size() > 1 && !singleGrid) {
        for (std::size_t i = 0; i < angles.size(); ++i) {
            for (std::size_t j = i + 1; j < angles.size(); ++j) {
                // The difference is not reduced by full turns: 10 and 190 match, 0 and 540 do not.
                if (std::fabs(std::fabs(angles[j] - angles[i]) - 180.0) <= 1e-6) {
                    choice.first = angles[i];
                    choice.second = angles[j];
                    choice.found = 1;
                    return 1;
                }
            }
        }
    }
    if (angles.size() > 1) {
        const nestPartProfile* outline = memberDrawing && memberDrawing->count > 0 ? memberDrawing->at(0) : nullptr;
        if (!outline || !outline->entities) return 0;
        double area = geomProfileArea(*outline->entities, 0);
        double cx = 0.0, cy = 0.0;
        geomProfileCentroid(*outline->entities, area, cx, cy);
        double lowest = 0.0;
        for (std::size_t i = 0; i < angles.size(); ++i) {
            double a = angles[i] * std::numbers::pi / 180.0;
            // Height of the centroid after turning about the origin: for a centroid at (3, 4), 0
            // degrees gives 4 and 90 gives 3, so 90 is kept.
            double y = std::fabs(std::sin(a) * cx + std::cos(a) * cy);
            if (i == 0 || y < lowest) {
                lowest = y;
                choice.single = angles[i];
            }
        }
        return 1;
    }
    if (angles.size() == 1) {
        choice.first = choice.second = choice.single = angles[0];
        return 1;
    }
    if (std::fabs(part.stepAngle - 360.0) > 1e-6) {
        choice.first = 0.0;
        choice.second = 180.0;
        choice.found = 1;
    } else {
        choice.first = choice.second = choice.single = 360.0;
    }
    return 1;
}

} // namespace zorafit
