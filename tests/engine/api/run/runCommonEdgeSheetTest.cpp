#include "engine/api/run/runCommonEdgeSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/placement/commonedge/commonEdgeSheet.h"
#include "tests/engine/support/engineTestFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;

namespace {

class CommonEdgeSheetSet : public engineTest::fixture {};

std::unique_ptr<profileEntityList> square(double x0, double y0, double x1, double y1)
{
    using engineTest::line;
    auto list = std::make_unique<profileEntityList>(10, 100);
    for (const profileEntity& e :
         {line(x0, y0, x1, y0), line(x1, y0, x1, y1), line(x1, y1, x0, y1), line(x0, y1, x0, y0)})
        list->append(e);
    return list;
}

// The box of the profile of the sheet's set of this type (1 boundary, 0 hole).
nestBox boxOf(std::int32_t type)
{
    const std::vector<contourSet>& sets = commonEdgeState().sheet.sets;
    EXPECT_FALSE(sets.empty());
    if (!sets.empty())
        for (const auto& p : sets.front().profiles)
            if (p->type == type) return p->box;
    ADD_FAILURE() << "no profile of type " << type;
    return {};
}

} // namespace

// A drawn sheet's usable drawing, as the sheet's preparation leaves it: its outline a hole in the
// material around it, 40 by 30, and a defect grown by the part offset (0.25) that it carries as its
// own. The set is that drawing grown by the sheet's growth for the part's half gap: the outline and
// the defect both move by it, whatever own offset the defect carries.
TEST_F(CommonEdgeSheetSet, OutlineAndDefectsMoveByTheGrowth)
{
    struct growthCase {
        const char* what;
        double halfGap, plain, grow;
    } cases[] = {
        {"a grid part cut on its common edges, no cutter: shrunk by the plain offset", 0.0, 0.25, -0.25},
        {"a grid part cut on its common edges, its own cutter 0.1: shrunk by the rest", 0.05, 0.25, -0.15},
        {"a part of the usual common-cut offset: grown by its half gap at most", 0.5, 0.25, 0.5},
    };
    for (const growthCase& c : cases) {
        SCOPED_TRACE(c.what);
        nestDrawing usable(10, 100);
        usable.append(engineTest::profile(profileHole, square(0, 0, 40, 30)));
        usable.append(engineTest::profile(profileBoundary, square(10, 10, 14, 14)));
        usable.at(1)->offset = 0.25;
        runCommonEdgeModule module;
        ASSERT_TRUE(module.keepUsableSheet(usable));
        ASSERT_TRUE(module.sheetForHalfGap(c.halfGap, c.plain));
        const nestBox outline = boxOf(1), defect = boxOf(0);
        EXPECT_NEAR(outline.xmin, -c.grow, 1e-6);
        EXPECT_NEAR(outline.xmax, 40 + c.grow, 1e-6);
        EXPECT_NEAR(outline.ymax, 30 + c.grow, 1e-6);
        EXPECT_NEAR(defect.xmin, 10 + c.grow, 1e-6);
        EXPECT_NEAR(defect.xmax, 14 - c.grow, 1e-6);
        EXPECT_NEAR(defect.ymin, 10 + c.grow, 1e-6);
        EXPECT_NEAR(commonEdgeState().sheet.sets.front().halfGap, c.halfGap, 1e-12);
    }
}
