#pragma once

// Map building over drawings taken as they are: the "offset" drawing is a copy of the drawing, for
// parts whose offset is drawn in already, and the centroid is the profile's area centroid.

#include <memory>

#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/prep/cmapPartBuild.h"

namespace engineTest {

class copyGeometry final : public zorafit::cmapPrepGeometry {
public:
    bool offsetPartDrawing(const zorafit::nestDrawing& drawing, double, int, zorafit::nestDrawing& grown) override
    {
        std::unique_ptr<zorafit::nestDrawing> copy = zorafit::cmapCopyDrawing(drawing);
        for (int p = 0; p < copy->count; ++p) grown.append(std::move(*copy->at(p)));
        return true;
    }
    zorafit::Dpoint2 profileCentroid(const zorafit::nestPartProfile& profile) override
    {
        double area = zorafit::geomProfileArea(*profile.entities, 0);
        zorafit::Dpoint2 c;
        zorafit::geomProfileCentroid(*profile.entities, area, c.x, c.y);
        return c;
    }
};

} // namespace engineTest
