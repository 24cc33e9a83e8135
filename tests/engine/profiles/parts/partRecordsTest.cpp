/*
 * Pins down what copying means for the records that describe a part during nesting. A part record
 * owns its cluster, group and angle list, so copies of it are deep, while a run record shares its
 * position list between copies and keeps two values of its own. Option records merge bits instead
 * of replacing the word. The derived copy made by nestCopyPartTypeToPart lies between these:
 * identity fields come across and the rest starts from defaults. Most expectations set source and
 * destination to different values first, so that a skipped field and a copied field give different
 * results.
 */
#include "engine/profiles/parts/partToBeNested.h"

#include "engine/profiles/parts/partPosnOnSheet.h"
#include "engine/profiles/parts/partTriedDetails.h"

#include "tests/engine/support/engineTestFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

class PartRecords : public fixture {};

TEST_F(PartRecords, DefaultPartRecord)
{
    partToBeNested p;
    EXPECT_EQ(p.fitType, 2);
    EXPECT_EQ(p.grain, grainDirection::none);
    EXPECT_EQ(p.rectangleFlag, 1);
    EXPECT_EQ(p.rectangleWidth, 100.0);
    EXPECT_EQ(p.rectangleHeight, 100.0);
    EXPECT_EQ(p.stepAngle, 90.0);
    EXPECT_EQ(p.quarterTurnFlag, 1);
    EXPECT_EQ(p.leadInOffsetDistance, -1.0);
    EXPECT_EQ(p.partInPartMethod, 1);
    EXPECT_EQ(p.flags.bits, 1u);
    EXPECT_EQ(p.options.mode, 2);
    partClusterInfo info;
    EXPECT_EQ(info.memberCount, 0);
    // A new cluster already holds member 0 under a placeholder name, although memberCount is 0;
    // the count and the stored elements are separate things.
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
    // This is copy construction, not assignment; assignment into a record that already has
    // children is checked in the next test.
    partToBeNested b = a;
    ASSERT_TRUE(b.cluster && b.group);
    EXPECT_NE(b.cluster.get(), a.cluster.get());
    EXPECT_NE(b.group.get(), a.group.get());
    EXPECT_NE(b.angles.data(), a.angles.data());
    EXPECT_EQ(b.cluster->kind, 4);
    EXPECT_EQ(b.group->members[0].name, "M");
    EXPECT_TRUE(b == a) << "a copy equals its original in every field";
    // Each child is now changed on one side and read on the other. A shallow copy would pass the
    // equality check above but fail here, for instance by showing kind 5 in a.
    b.cluster->kind = 5;
    nestSetText(b.cluster->members.at(0)->name, "Changed");
    b.group->members[0].quantity = 9;
    b.angles[1] = 45.0;
    EXPECT_EQ(a.cluster->kind, 4);
    EXPECT_EQ(a.cluster->members.find(0)->nameView(), "InitElement");
    EXPECT_EQ(a.group->members[0].quantity, 2);
    EXPECT_EQ(a.angles[1], 90.0);
    EXPECT_FALSE(b == a);
    // Releasing the original's children must leave the copy's alive, so b still reads kind 5 and
    // two angles.
    a.cluster.reset();
    a.angles.clear();
    EXPECT_EQ(b.cluster->kind, 5);
    EXPECT_EQ(b.angles.size(), 2u);
    // New records take numbered default names, so equal names show that the copy took over a's
    // name and did not draw the next number.
    EXPECT_EQ(b.nameView(), a.nameView());
}

TEST_F(PartRecords, CopiesOfEmptyChildrenAndSelfAssignment)
{
    partToBeNested bare;
    bare.fitType = 3;
    partToBeNested copied(bare);
    EXPECT_EQ(copied.cluster, nullptr);
    EXPECT_EQ(copied.group, nullptr);
    EXPECT_TRUE(copied == bare);

    partToBeNested assigned;
    assigned.cluster = std::make_unique<partClusterInfo>();
    assigned.group = std::make_unique<partGroupMembers>();
    // The destination has children and the source has none, so assignment must reset the pointers
    // and not merely skip the null ones.
    assigned = bare;
    EXPECT_EQ(assigned.cluster, nullptr) << "the children the source lacks are released";
    EXPECT_EQ(assigned.group, nullptr);
    EXPECT_TRUE(assigned == bare);

    partToBeNested self;
    self.cluster = std::make_unique<partClusterInfo>();
    self.cluster->memberCount = 3;
    const partClusterInfo* before = self.cluster.get();
    // The alias names the same object, so the assignment below is a self-assignment. An operator
    // that released the destination's children before reading the source would lose the cluster
    // and its memberCount of 3.
    partToBeNested& alias = self;
    self = alias;
    EXPECT_EQ(self.cluster.get(), before) << "assigning a record to itself keeps its children";
    EXPECT_EQ(self.cluster->memberCount, 3);
}

TEST_F(PartRecords, OptionRecordsCopyOnlyTheirUsedBits)
{
    optFlags from;
    from.bits = 0x6;
    optFlags to;
    to.bits = 0xF0;
    to = from;
    // The destination's 0xF0 survives and the source's 0x6 is added, giving 0xF6; copying the
    // whole word would give 0x6.
    EXPECT_EQ(to.bits, 0xF6u);
    optStruct s;
    s.word = 0x3;
    s.values[1] = 2.5f;
    optStruct t;
    t.word = 0x30;
    t = s;
    // The same rule in the other record: 0x30 stays and 0x3 arrives, giving 0x33, while the values
    // array is copied normally.
    EXPECT_EQ(t.word, 0x33);
    EXPECT_EQ(t.values[1], 2.5f);
}

TEST_F(PartRecords, ElementListGrowsToItsCapacityOnly)
{
    clusterMemberList list(4);
    // Asking for index 3 creates the elements up to it, so the count becomes 4 at once. Indexes
    // outside 0 to 3 give null, and callers have to allow for that.
    EXPECT_NE(list.at(3), nullptr);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.at(4), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
}

TEST_F(PartRecords, PreRotationAngleTravelsWithACopy)
{
    partToBeNested a;
    a.preRotationAngle = 33.0;
    partToBeNested b(a);
    // Both routes are covered: b is copy constructed, c is default constructed and then assigned.
    partToBeNested c;
    c = a;
    EXPECT_EQ(b.preRotationAngle, 33.0);
    EXPECT_EQ(c.preRotationAngle, 33.0);
}

TEST_F(PartRecords, PartRunRecordsShareTheirPositionsAndKeepTwoValues)
{
    partPosnOnSheet position;
    EXPECT_EQ(position.instance, -1);
    EXPECT_EQ(position.copyCount, 0);
    EXPECT_EQ(position.angle, 0.0);

    partRunRecord a;
    nestSetText(a.type.name, "A");
    a.copyTotal = 3;
    // The source values run from 10 to 14, each different, so a value that lands in the wrong slot
    // shows up. Slots 2 and 4 of b are preset to negative numbers because assignment has to leave
    // them alone.
    for (int i = 0; i < 5; ++i) a.values[i] = 10 + i;
    position.copyCount = 1;
    a.positionList().append(position);
    partRunRecord b;
    b.values[2] = -6;
    b.values[4] = -8;
    b = a;
    EXPECT_EQ(b.type.name.data(), std::string("A"));
    EXPECT_EQ(b.copyTotal, 3);
    EXPECT_EQ(b.values[0], 10);
    EXPECT_EQ(b.values[1], 11);
    EXPECT_EQ(b.values[2], -6) << "the sixth value stays the destination's";
    EXPECT_EQ(b.values[3], 13);
    EXPECT_EQ(b.values[4], -8) << "the eighth value stays the destination's";
    // A position placed through the copy is one of the original's; the list outlives either.
    b.positionList().append(position);
    EXPECT_EQ(a.positionList().count, 2);
    // Replacing a with a new record moves it to another list, and b must still see the two
    // positions in the old one.
    a = partRunRecord();
    EXPECT_EQ(b.positionList().count, 2);
    EXPECT_EQ(b.positionList().capacity(), partPositionsCapacity);
}

TEST_F(PartRecords, TriedDetailsKeepTheLastPartAndAngle)
{
    partTriedDetails tried;
    // The name and the angle start with values that are not the defaults, so the checks prove that
    // GetPrms writes both even when nothing has been set: an empty name and -1.0.
    char name[8] = "x";
    double angle = 0.0;
    tried.GetPrms(name, sizeof name, &angle);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(angle, -1.0);
    tried.SetPrms("Bracket-long", 270.0);
    tried.GetPrms(name, sizeof name, &angle);
    // The buffer of 8 holds the seven letters of "Bracket" and the terminator. The cut affects the
    // caller's buffer alone, and the full name stays stored.
    EXPECT_STREQ(name, "Bracket") << "cut to the caller's buffer";
    EXPECT_EQ(angle, 270.0);
    EXPECT_EQ(tried.nameView(), "Bracket-long");
}

TEST_F(PartRecords, DerivedCopyKeepsTheIdentityAndStartsItsOwnCluster)
{
    partToBeNested source;
    nestSetText(source.type.name, "Bracket");
    source.minQuantity = 4;
    source.maxQuantity = 6;
    source.fitType = 3;
    source.rectangleWidth = 12.0;
    source.sizeLimits[0] = 3.0;
    source.options.mode = 7;
    source.multiCornerType = 2;
    source.multiCornerFlag = 1;
    source.copyRunValue = 9;
    source.leadInOffsetDistance = 0.5;
    source.angles = {0.0, 180.0};
    source.group = std::make_unique<partGroupMembers>();
    source.cluster = std::make_unique<partClusterInfo>();
    source.cluster->kind = clusterKindMatrix;
    source.cluster->memberCount = 2;

    partToBeNested derived;
    ASSERT_EQ(nestCopyPartTypeToPart(derived, source), 1);
    EXPECT_EQ(derived.nameView(), "Bracket");
    EXPECT_EQ(derived.minQuantity, 4);
    EXPECT_EQ(derived.maxQuantity, 6);
    EXPECT_EQ(derived.fitType, 3);
    EXPECT_EQ(derived.leadInOffsetDistance, 0.5);
    EXPECT_EQ(derived.angles, source.angles);
    // A default record supplies the expected values for fields that must not come across: the
    // source's width of 12.0, for example, has to read as the default again.
    const partToBeNested fresh;
    EXPECT_EQ(derived.rectangleWidth, fresh.rectangleWidth);
    EXPECT_EQ(derived.sizeLimits[0], fresh.sizeLimits[0]);
    EXPECT_EQ(derived.options.mode, fresh.options.mode);
    EXPECT_EQ(derived.multiCornerType, 0);
    EXPECT_EQ(derived.multiCornerFlag, 0);
    EXPECT_EQ(derived.copyRunValue, 0);
    EXPECT_EQ(derived.group, nullptr);
    ASSERT_NE(derived.cluster, nullptr);
    EXPECT_NE(derived.cluster.get(), source.cluster.get());
    EXPECT_EQ(derived.cluster->kind, clusterKindMatrix);
    // The new cluster takes the kind from the source, but not its count of 2, and it begins with
    // its own placeholder names.
    EXPECT_EQ(derived.cluster->memberCount, 0);
    EXPECT_EQ(std::string(derived.cluster->name.data()), "InitToPartCluster");
    EXPECT_EQ(derived.cluster->members.find(0)->nameView(), "InitToPartElement");

    nestFreePartClusterInfo(derived);
    EXPECT_EQ(derived.cluster, nullptr);
    // The second call finds no cluster and has to be harmless, so callers may free without
    // checking first.
    nestFreePartClusterInfo(derived);
}

} // namespace
