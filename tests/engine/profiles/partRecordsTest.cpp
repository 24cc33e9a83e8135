/*
 * Checks how the part records behave as plain values: what a fresh one holds, what a copy owns,
 * which bits an option record takes over on assignment and where a member list stops growing. The
 * records are built and copied directly, without a part list in between, so a failure here points
 * at the record types themselves.
 */
#include "engine/profiles/partToBeNested.h"

#include "tests/engine/support/engineTestFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

class PartRecords : public fixture {};

TEST_F(PartRecords, DefaultPartRecord)
{
    partToBeNested p;
    EXPECT_EQ(p.fitType, 2);
    EXPECT_EQ(p.grain, 1);
    EXPECT_EQ(p.rectangleFlag, 1);
    EXPECT_EQ(p.rectangleWidth, 100.0);
    EXPECT_EQ(p.rectangleHeight, 100.0);
    EXPECT_EQ(p.stepAngle, 90.0);
    EXPECT_EQ(p.quarterTurnFlag, 1);
    EXPECT_EQ(p.leadInOffsetDistance, -1.0);
    EXPECT_EQ(p.partInPartMethod, 1);
    EXPECT_EQ(p.flags.bits, 1u);
    EXPECT_EQ(p.options.mode, 2);
    // The member count is 0 although element 0 already exists, so the count, not the presence of
    // an element, tells how many members were entered.
    partClusterInfo info;
    EXPECT_EQ(info.memberCount, 0);
    ASSERT_NE(info.members.find(0), nullptr);
    EXPECT_EQ(info.members.find(0)->nameView(), "InitElement");
}

TEST_F(PartRecords, CopiesOwnTheirClusterGroupAndAngles)
{
    partToBeNested a;
    a.angles = {0.0, 90.0};
    a.cluster = std::make_unique<partClusterInfo>();
    a.cluster->kind = 4;
    a.group = std::make_unique<partGroupMembers>();
    a.group->members.push_back({"M", 2});
    partToBeNested b = a;
    ASSERT_TRUE(b.cluster && b.group);
    EXPECT_NE(b.cluster.get(), a.cluster.get());
    EXPECT_NE(b.group.get(), a.group.get());
    EXPECT_NE(b.angles.data(), a.angles.data());
    EXPECT_EQ(b.cluster->kind, 4);
    EXPECT_EQ(b.group->members[0].name, "M");
    a.cluster.reset();
    a.angles.clear();
    EXPECT_EQ(b.cluster->kind, 4);
    EXPECT_EQ(b.angles.size(), 2u);
    EXPECT_EQ(b.nameView(), a.nameView());
}

TEST_F(PartRecords, OptionRecordsCopyOnlyTheirUsedBits)
{
    optFlags from;
    from.bits = 0x6;
    optFlags to;
    to.bits = 0xF0;
    // A plain member copy would leave 0x06; here the target keeps its upper bits 0xF0 and takes in
    // 0x6, giving 0xF6.
    to = from;
    EXPECT_EQ(to.bits, 0xF6u);
    optStruct s;
    s.word = 0x3;
    s.values[1] = 2.5f;
    optStruct t;
    t.word = 0x30;
    t = s;
    EXPECT_EQ(t.word, 0x33);
    EXPECT_EQ(t.values[1], 2.5f);
}

TEST_F(PartRecords, ElementListGrowsToItsCapacityOnly)
{
    clusterMemberList list(4);
    // Asking for index 3 brings the list to four elements in one step; index 4 is past the
    // capacity and gives null, so the result needs a check before use.
    EXPECT_NE(list.at(3), nullptr);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.at(4), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
}

} // namespace
