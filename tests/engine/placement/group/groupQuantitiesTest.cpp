// A part group's copies limited by its members' and its measures summed from theirs.

#include "engine/placement/group/groupQuantities.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace zorafit;

partToBeNested part(const char* name, int minQuantity, int maxQuantity, double area)
{
    partToBeNested p;
    std::strncpy(p.type.name.data(), name, p.type.name.size() - 1);
    p.minQuantity = minQuantity;
    p.maxQuantity = maxQuantity;
    p.type.measures[2] = area;
    return p;
}

// The list: A and B, then the group of A x 2 (nested only inside it) and B x 1 (also on its own).
nestPartList groupJob(int groupMin, int groupMax, int aCount = 2)
{
    nestPartList list(10);
    list.append(part("A", 5, 7, 3.0));
    list.append(part("B", 2, 9, 4.0));
    partToBeNested g = part("pair", groupMin, groupMax, 0.0);
    g.groupMode = 1;
    g.group = std::make_unique<partGroupMembers>();
    g.group->members.push_back({"a", static_cast<std::int16_t>(aCount), groupNestedOnlyInside, 0, 6, 0});
    g.group->members.push_back({"B", 1, groupAlsoOnItsOwn, 0, 1, 0});
    list.append(g);
    return list;
}

TEST(GroupQuantities, CopiesAreLimitedToWholeGroupsOfTheMembers)
{
    struct row {
        int groupMin, groupMax, aCount;
        int min, max;
    };
    const row rows[] = {
        {10, 10, 2, 2, 3}, // min(10, 5 / 2, 2 / 1) and min(10, 7 / 2, 9 / 1)
        {1, 2, 2, 1, 2},   // the group's own copies are the smaller
        {10, 10, 0, 2, 9}, // a member counted 0 per group limits nothing
    };
    for (const row& r : rows) {
        nestPartList list = groupJob(r.groupMin, r.groupMax, r.aCount);
        partToBeNested g = *list.at(2);
        EXPECT_EQ(groupLimitQuantities(g, list, 2), 1);
        EXPECT_EQ(list.at(2)->minQuantity, r.min) << r.groupMin << " " << r.aCount;
        EXPECT_EQ(list.at(2)->maxQuantity, r.max) << r.groupMax << " " << r.aCount;
    }
    nestPartList list = groupJob(10, 10);
    partToBeNested plain = *list.at(0);
    EXPECT_EQ(groupLimitQuantities(plain, list, 0), 0);
    EXPECT_EQ(list.at(0)->minQuantity, 5);
}

TEST(GroupQuantities, MembersTakeTheirModesAndTheGroupTheirMeasures)
{
    nestPartList list = groupJob(2, 2);
    partToBeNested g = *list.at(2);
    EXPECT_EQ(groupSumMemberTotals(g, list, 2), 1);
    EXPECT_DOUBLE_EQ(list.at(2)->type.measures[2], 2 * 3.0 + 4.0);
    EXPECT_EQ(list.at(0)->groupMode, groupNestedOnlyInside);
    EXPECT_EQ(list.at(1)->groupMode, groupAlsoOnItsOwn);
    for (const groupMember& m : list.at(2)->group->members) EXPECT_EQ(m.placedTotal, 0) << m.name;
    int index = -1;
    EXPECT_EQ(groupFindMember("b", *list.at(2), &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(groupFindMember("C", *list.at(2), &index), 0);
}

} // namespace
