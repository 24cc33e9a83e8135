// The rule by which a group's trial placement counts as a whole group.

#include "engine/placement/group/groupNestOnSheet.h"

#include <gtest/gtest.h>

namespace {

TEST(GroupTrial, AGroupFitsWithinAMillionthOfAPercent)
{
    struct row {
        double percent;
        bool fitted;
    };
    const row rows[] = {{100.0, true}, {100.0 - 1e-7, true}, {100.5, true}, {99.9999, false}, {0.0, false}};
    for (const row& r : rows) EXPECT_EQ(zorafit::groupTrialFitted(r.percent, 100.0), r.fitted) << r.percent;
}

} // namespace
