/*
 * Turns a copy of the first profile in steps of 5 degrees and compares how high its centroid
 * stands over the bottom of the turned box. The centroid is worked out once on the unturned
 * profile and then turned by formula, while the box is measured afresh at each angle.
 */
#include "engine/profiles/pair/geomLowestCentroidAngle.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/prep/cmapPartBuild.h"

namespace zorafit {

double geomLowestCentroidAngle(const nestDrawing& drawing)
{
    const nestPartProfile* first = drawing.count > 0 ? drawing.at(0) : nullptr;
    if (!first || !first->entities) return 0.0;
    const double area = geomProfileArea(*first->entities, 0);
    if (area == 0.0) return 0.0;
    double cx = 0.0, cy = 0.0;
    geomProfileCentroid(*first->entities, area, cx, cy);
    nestDrawing outline(10, 10);
    outline.append(dwgCopyProfileWhole(*first));
    double best = 0.0, lowest = 0.0;
    for (int k = 0; k <= 72; ++k) {
        const double angle = 5.0 * k, a = angle * std::numbers::pi / 180.0;
        std::unique_ptr<nestDrawing> turned = cmapRotateDrawing(outline, angle);
        double box[4] = {0, 0, 0, 0};
        if (turned->count == 0 || !cmapProfileBox(*turned->at(0), box)) continue;
        // The sum is the y of the turned centroid, and box[1] is the turned bottom. At 90 degrees
        // it comes to cx - box[1].
        const double height = std::sin(a) * cx + std::cos(a) * cy - box[1];
        if (k == 0 || height < lowest + 1e-6) {
            lowest = height;
            best = angle;
        }
    }
    // A square ties at 0, 90, 180, 270 and 360; the last tie wins and comes back as 0, so it stays
    // unturned.
    return std::fmod(best, 360.0);
}

} // namespace zorafit
