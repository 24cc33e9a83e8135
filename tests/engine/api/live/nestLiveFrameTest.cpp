// The angle of a user placement: brought into a turn, taken to the nearest allowed orientation and
// turned into the engine's sheet frame.

#include "engine/api/live/nestLiveFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zorafit;

TEST(LiveUserAngle, NearestAllowedOrientationInTheSheetFrame)
{
    struct row {
        double angle, step;
        std::vector<double> list;
        int corner, direction;
        double stored;
    };
    const row rows[] = {
        {-90.0, 90.0, {}, 1, 2, 270.0},
        {359.9999995, 90.0, {}, 1, 2, 0.0},
        {100.0, 90.0, {}, 1, 2, 90.0},
        {135.0, 90.0, {}, 1, 2, 90.0}, // as near 90 as 180: the earlier
        {44.0, 45.5, {}, 1, 2, 45.0},  // steps in whole degrees
        {10.0, 0.3, {}, 1, 2, 10.0},   // and at least one
        {120.0, 90.0, {30.0, 200.0}, 1, 2, 200.0},
        {180.0, 90.0, {}, 2, 1, 90.0}, // along X from the lower right: a turn of 270
        {270.0, 90.0, {}, 1, 1, 0.0},  // along X from the lower left: 90
        {90.0, 90.0, {}, 3, 2, 270.0}, // along Y from the upper right: 180
    };
    for (const row& r : rows) {
        partToBeNested part;
        part.stepAngle = r.step;
        part.angles = r.list;
        EXPECT_DOUBLE_EQ(liveUserAngle(r.angle, &part, r.corner, r.direction), r.stored)
            << r.angle << " step " << r.step << " corner " << r.corner << " direction " << r.direction;
    }
}

} // namespace
