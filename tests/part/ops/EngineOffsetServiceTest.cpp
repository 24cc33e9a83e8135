/*
 * Runs CEngineOffsetService itself, not a fake, on squares and rectangles whose offsets and
 * centroids can be worked out by hand. The fixture puts the service into CPartServices before each
 * test, next to the fake machine and settings.
 */
#include "part/ops/EngineOffsetService.h"

#include "engine/api/zorafit.h"
#include "part/Part.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"

#include <gtest/gtest.h>

using namespace ops_test;

namespace {

class EngineOffset : public ::testing::Test {
protected:
    void SetUp() override { services.Offset = &service; }
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeSettings settings{&services};
    tarnex::part::CEngineOffsetService service;
};

TEST_F(EngineOffset, SquareGrowsOnEverySideWhicheverWayItRuns)
{
    for (int ccw : {1, 0}) {
        auto f = Rectangle(0, 0, 2, 2, 1);
        if (!ccw) {
            f->Reverse(services);
            // The flag is set along with the reversal, since the outline has to grow outwards for
            // either direction.
            f->CCW = 0;
        }
        f->SetOffset(services, 0.1f);
        ASSERT_EQ(f->OffsetFeatures.GetCount(), 1) << ccw;
        CPartFeature* o = f->OffsetFeatures.GetHead();
        o->UpdateExtents(services, false, false);
        EXPECT_NEAR(o->Extents.MinX, -0.1f, 1e-4f) << ccw;
        EXPECT_NEAR(o->Extents.MinY, -0.1f, 1e-4f) << ccw;
        EXPECT_NEAR(o->Extents.MaxX, 2.1f, 1e-4f) << ccw;
        EXPECT_NEAR(o->Extents.MaxY, 2.1f, 1e-4f) << ccw;
    }
}

TEST_F(EngineOffset, CentroidOfAPlateWithAHole)
{
    CPart part(services);
    part.Outline = Rectangle(0, 0, 4, 2, 1);
    part.Features.AddTail(Rectangle(2.5f, 0.5f, 1, 1, 0));
    // The areas come before the centroid, which weighs them: 8 at x = 2 for the plate, less 1 at x
    // = 3 for the hole.
    part.Outline->ComputeArea();
    part.Features.GetHead()->ComputeArea();
    ASSERT_TRUE(part.ComputeCentroid());
    // (8 * 2 - 1 * 3) / 7 across, 1 up.
    EXPECT_NEAR(part.CentroidX, 13.0 / 7, 1e-4);
    EXPECT_NEAR(part.CentroidY, 1, 1e-4);
}

} // namespace
