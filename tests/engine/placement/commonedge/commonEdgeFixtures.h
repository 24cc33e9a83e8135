#pragma once

// Sheets and parts for the common-edge tests: rectangles as contour sets with their half gaps, a
// sheet installed as the module's element 0, parts fitted one after another.

#include <vector>

#include "engine/base/nestParameters.h"
#include "engine/placement/commonedge/commonEdgeFineFit.h"
#include "engine/placement/commonedge/commonEdgeSheet.h"
#include "tests/engine/geometry/travel/travelFixtures.h"
#include "tests/engine/support/engineTestFixture.h"

namespace commonEdgeTest {

using namespace zorafit;

inline std::vector<profileEntity> rectangle(double x, double y, double w, double h)
{
    using engineTest::line;
    return {line(x, y, x + w, y), line(x + w, y, x + w, y + h), line(x + w, y + h, x, y + h), line(x, y + h, x, y)};
}

inline nestDrawing drawingOf(const std::vector<std::vector<profileEntity>>& profiles)
{
    nestDrawing drawing{10, 100};
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        auto list = std::make_unique<profileEntityList>(50, 40000);
        for (const profileEntity& e : profiles[i]) list->append(e);
        drawing.append(engineTest::profile(i == 0 ? profileBoundary : profileHole, std::move(list)));
    }
    return drawing;
}

inline contourSet partSet(const std::vector<std::vector<profileEntity>>& profiles, double halfGap)
{
    contourSet set = travelTest::setOf(profiles);
    set.halfGap = halfGap;
    for (auto& p : set.profiles) p->halfGap = halfGap;
    return set;
}

class fixture : public engineTest::fixture {
protected:
    void SetUp() override
    {
        nestParameters& prm = nestParams();
        prm.Resolution = 1.0;
        prm.Clearance = 0.0;
        prm.CutterDiameter = 0.0;
        prm.MinComnEdgeLength = 2.0;
        prm.ComnEdgeProximity = 0.0;
        prm.ProxAngle = 361.0;
        prm.CommonEdge = 1;
        commonEdgeState().run = commonEdgeSettingsFromParameters();
        commonEdgeSheetSetsCreate();
        commonEdgeNeighboursCreate();
        sheetCommonEdgesCreate();
        commonEdgeAddSheetProfiles(drawingOf({rectangle(0, 0, 100, 50)}), cornerBox{});
    }
    void TearDown() override
    {
        commonEdgeSheetSetsFree();
        commonEdgeNeighboursFree();
        sheetCommonEdgesFree();
    }

    // Fits a part set lying at (x, y) with the given half gap; the placement's answer.
    int fit(const std::vector<std::vector<profileEntity>>& profiles, double halfGap, partPosnOnSheet& at,
            commonEdgePartKind kind = {})
    {
        partPosnOnSheet placement[2];
        placement[0] = at;
        placement[1] = at;
        commonEdgeState().newInstanceId = ++placed_;
        const int result = commonEdgeFineFitSet(partSet(profiles, halfGap), placement, reach(), nestParams(), kind);
        if (result == 0) --placed_;
        at = placement[0];
        return result;
    }
    double reach() const
    {
        const nestParameters& prm = nestParams();
        return 5.0 * prm.Resolution + prm.Clearance + prm.CutterDiameter;
    }
    int placed_ = 0;
};

} // namespace commonEdgeTest
