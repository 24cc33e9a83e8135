/*
 * Checks part groups: how they are opened, filled with listed parts, stored as an entry in the
 * part list, and dropped when a member can't be taken. A dropped group shows up again at its end,
 * which finds nothing open and reports 40. The largest group size is an engine setting that
 * outlives closing and reopening.
 */
#include "engine/api/zorafit.h"
#include "tests/engine/support/partListFixture.h"

using namespace engineTest;

namespace {

class GroupCalls : public partListFixture {};

TEST_F(GroupCalls, StoresTheGroupWithItsMembers)
{
    add("A", 4, 4);
    add("B", 2, 2);
    ASSERT_EQ(NStartGroup("G", 2, 3, 1, 3), 1);
    // The lower-case name finds part A.
    EXPECT_EQ(NAddGroupMember("a", 2, -2), 1);
    EXPECT_EQ(NAddGroupMember("B", 0, 5), 1);
    ASSERT_EQ(NEndGroup(), 1);
    ASSERT_EQ(list().count(), 3);
    const zorafit::partToBeNested& g = part(2);
    EXPECT_EQ(g.nameView(), "G");
    EXPECT_EQ(g.groupMode, 1);
    EXPECT_EQ(g.minQuantity, 3);
    EXPECT_EQ(g.maxQuantity, 3);
    EXPECT_EQ(g.priority, 1);
    EXPECT_EQ(g.stepAngle, 0.0);
    ASSERT_TRUE(g.group);
    EXPECT_EQ(g.group->groupType, 2);
    ASSERT_EQ(g.group->count(), 2);
    EXPECT_EQ(g.group->members[0].quantity, 2);
    EXPECT_EQ(g.group->members[0].mode, -2);
    EXPECT_EQ(g.group->members[1].quantity, 0);
    // Mode 5 isn't accepted and becomes -1 without a report; a quantity of 0 is kept.
    EXPECT_EQ(g.group->members[1].mode, -1);
    // The group is stored once; a second end finds no open group.
    EXPECT_EQ(NEndGroup(), 0);
    EXPECT_EQ(numbers(), std::vector<int>{40});
    EXPECT_EQ(list().count(), 3);
}

TEST_F(GroupCalls, TooManyMembersDropTheGroupWithAWarning)
{
    add("A", 30, 30);
    NStartGroup("G", 1, 1, 0, 1);
    // The same part may be added repeatedly, and each addition counts towards the limit of 20.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(NAddGroupMember("A", 1, -1), 1);
    EXPECT_EQ(NAddGroupMember("A", 1, -1), 0);
    EXPECT_EQ(NAddGroupMember("A", 1, -1), 0);
    EXPECT_EQ(NEndGroup(), 0);
    // The two refused additions report 30 and 25, and the end reports 40.
    EXPECT_EQ(numbers(), (std::vector<int>{30, 25, 40}));
    EXPECT_EQ(errors()[0].text, "The number of group members exceeds the maximum limit. Ignoring Group G");
    EXPECT_EQ(list().count(), 1);
}

TEST_F(GroupCalls, UnlistedMemberDropsTheGroupAndSaysSo)
{
    add("A");
    NStartGroup("G", 1, 1, 0, 1);
    EXPECT_EQ(NAddGroupMember("Z", 1, -1), 0);
    EXPECT_EQ(NEndGroup(), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{624, 40}));
}

TEST_F(GroupCalls, LargestGroupSizeIsOnlyRaisedAndKept)
{
    NEndNewPartList();
    NStartSetParams();
    EXPECT_EQ(NSetGrpMaxElmtSize(10), 1);
    // 10 is below the current 20, so the call succeeds but changes nothing.
    EXPECT_EQ(engine.order.maxGroupSize, 20);
    EXPECT_EQ(NSetGrpMaxElmtSize(30), 1);
    NEndSetParam();
    NCloseZorafit();
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), 1);
    EXPECT_EQ(engine.order.maxGroupSize, 30);
    // The size can't be set in the state right after opening.
    EXPECT_EQ(NSetGrpMaxElmtSize(40), -1);
}

TEST_F(GroupCalls, StatesAndTheMissingPartList)
{
    NCloseZorafit();
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), 1);
    // Right after opening there is no part list, which gives 0; in the parameter state below the
    // answer is -1.
    EXPECT_EQ(NStartGroup("G", 1, 1, 0, 1), 0);
    NStartSetParams();
    errors().clear();
    EXPECT_EQ(NStartGroup("G", 1, 1, 0, 1), -1);
    EXPECT_EQ(NAddGroupMember("A", 1, -1), -1);
    EXPECT_EQ(NEndGroup(), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{25, 41, 40}));
}

} // namespace
