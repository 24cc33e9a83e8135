/*
 * Checks how parts enter the part list, which values are replaced by defaults, and how later calls
 * change them. A part goes through the add call, which may use up a pending angle list, split
 * quantities and append a mirrored twin behind the base part. The tests then read the stored parts
 * by index or name together with the reported numbers. Most calls depend on the engine state:
 * parts are added while the list is open, and the change calls work once the order has started.
 */
#include "engine/api/zorafit.h"
#include "tests/engine/support/partListFixture.h"

#include <cmath>

using namespace engineTest;
using zorafit::grainDirection;
using zorafit::partToBeNested;

namespace {

class PartListCalls : public partListFixture {};

TEST_F(PartListCalls, StoresThePartWithItsFields)
{
    double angles[] = {0.0, 45.0};
    // The angle list is defined ahead of its part and waits in the engine until a part is stored.
    ASSERT_EQ(NDefineAngleList(2, angles), 1);
    ASSERT_EQ(NAddPartInfo("A", 2, 5, 1, 30.0, 20.0, 45.0, 'x', 3, 4, 0, 0), 1);
    const partToBeNested& a = part(0);
    EXPECT_EQ(a.nameView(), "A");
    // The short id follows the position in the list, so this first part is p0 and the next one p1,
    // whatever their names.
    EXPECT_STREQ(a.type.shortId.data(), "p0");
    EXPECT_EQ(a.parentView(), "");
    EXPECT_EQ(a.minQuantity, 2);
    EXPECT_EQ(a.maxQuantity, 5);
    EXPECT_EQ(a.rectangleFlag, 1);
    EXPECT_EQ(a.rectangleWidth, 30.0);
    EXPECT_EQ(a.rectangleHeight, 20.0);
    EXPECT_EQ(a.stepAngle, 45.0);
    EXPECT_EQ(a.grain, grainDirection::alongX);
    EXPECT_EQ(a.priority, 3);
    EXPECT_EQ(a.fitType, 4);
    EXPECT_EQ(a.angles, (std::vector<double>{0.0, 45.0}));
    EXPECT_TRUE(std::isinf(a.sizeLimits[0]));
    ASSERT_TRUE(a.cluster);
    EXPECT_STREQ(a.cluster->name.data(), "InitCluster");
    EXPECT_TRUE(errors().empty());
    // The angle list went with the part stored.
    ASSERT_EQ(add("B"), 1);
    EXPECT_TRUE(part(1).angles.empty());
    EXPECT_STREQ(part(1).type.shortId.data(), "p1");
}

// One row gives the arguments, the expected message and the values that should end up in the part.
// A message of 0 means that nothing may be reported.
struct fallbackCase {
    const char* name;
    double stepAngle;
    int grain;
    int priority;
    int fitType;
    int message;
    int severity;
    double storedStep;
    int storedGrain;
    int storedPriority;
    int storedFit;
};

class PartListFallbacks : public partListFixture, public ::testing::WithParamInterface<fallbackCase> {};

TEST_P(PartListFallbacks, WarnAndKeepTheDefault)
{
    const fallbackCase& c = GetParam();
    ASSERT_EQ(NAddPartInfo("P", 1, 1, 0, 0.0, 0.0, c.stepAngle, c.grain, c.priority, c.fitType, 0, 0), 1) << c.name;
    const partToBeNested& p = part(0);
    if (c.message) {
        ASSERT_EQ(numbers(), std::vector<int>{c.message}) << c.name;
        EXPECT_EQ(errors()[0].severity, c.severity) << c.name;
        EXPECT_EQ(errors()[0].outputMode, 3) << c.name;
    } else {
        EXPECT_TRUE(errors().empty()) << c.name;
    }
    EXPECT_EQ(p.stepAngle, c.storedStep) << c.name;
    EXPECT_EQ(static_cast<int>(p.grain), c.storedGrain) << c.name;
    EXPECT_EQ(p.priority, c.storedPriority) << c.name;
    EXPECT_EQ(p.fitType, c.storedFit) << c.name;
}

// The step limit lies slightly above a full turn: 360.0001 is kept, while 400 becomes 90. Just the
// low byte of the grain counts, so 0x100 | 'y' is read as 'y' and stored as 3. Fit type 5 is
// accepted without a message but stored as 3.
INSTANTIATE_TEST_SUITE_P(
    Values, PartListFallbacks,
    ::testing::Values(fallbackCase{"step 0", 0.0, 'N', 0, 2, 619, 2, 90.0, 1, 0, 2},
                      fallbackCase{"step 400", 400.0, 'N', 0, 2, 618, 2, 90.0, 1, 0, 2},
                      fallbackCase{"step at the limit", 360.0001, 'N', 0, 2, 0, 0, 360.0001, 1, 0, 2},
                      fallbackCase{"grain Z", 90.0, 'Z', 0, 2, 620, 2, 90.0, 1, 0, 2},
                      fallbackCase{"grain 0", 90.0, 0, 0, 2, 620, 2, 90.0, 1, 0, 2},
                      fallbackCase{"grain y low byte", 90.0, 0x100 | 'y', 0, 2, 0, 0, 90.0, 3, 0, 2},
                      fallbackCase{"priority -1", 90.0, 'N', -1, 2, 621, 1, 90.0, 1, 0, 2},
                      fallbackCase{"fit 7", 90.0, 'N', 0, 7, 622, 2, 90.0, 1, 0, 2},
                      fallbackCase{"fit 5 is grid", 90.0, 'N', 0, 5, 0, 0, 90.0, 1, 0, 3}));

TEST_F(PartListCalls, RefusesBadQuantitiesDuplicatesAndBadToolCodes)
{
    // A minimum of 3 above a maximum of 1 gives 617 and a negative minimum 616, while 0 and 0 is
    // allowed. The lower case "a" then counts as a duplicate of "A", since part names ignore case,
    // unlike sheet names.
    EXPECT_EQ(add("A", 3, 1), 0);
    EXPECT_EQ(add("A", -1, 1), 0);
    EXPECT_EQ(add("A", 0, 0), 1);
    EXPECT_EQ(add("a"), 0);
    EXPECT_EQ(add("B", 1, 1, 0, 2, 7), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{617, 616, 614, 630}));
    EXPECT_EQ(list().count(), 1);
    EXPECT_EQ(errors()[2].text, "Part : a. Two parts with the same name in the input part list.");
}

TEST_F(PartListCalls, RefusedPartLeavesTheAngleListPending)
{
    double angles[] = {30.0};
    NDefineAngleList(1, angles);
    // The refusal happens before the angles are used up, so the next part that is stored receives
    // the 30.0.
    EXPECT_EQ(add("A", 2, 1), 0);
    EXPECT_EQ(add("A"), 1);
    EXPECT_EQ(part(0).angles, std::vector<double>{30.0});
    NDefineAngleList(1, angles);
    // A count of 0 discards the pending list, so B is stored without angles.
    NDefineAngleList(0, angles);
    EXPECT_EQ(add("B"), 1);
    EXPECT_TRUE(part(1).angles.empty());
}

TEST_F(PartListCalls, MirrorCopyMakesATwinWithItsOwnData)
{
    double angles[] = {0.0, 180.0};
    NDefineAngleList(2, angles);
    // Mirror option 1 gives the twin the full quantities, 4 and 6, and not a share of them. The
    // option is recorded on the twin, while the base part keeps 0.
    ASSERT_EQ(NAddPartInfo("A", 4, 6, 0, 0.0, 0.0, 45.0, 'N', 0, 2, 0, 1), 1);
    ASSERT_EQ(list().count(), 2);
    const partToBeNested& a = part(0);
    const partToBeNested& twin = part(1);
    EXPECT_EQ(a.parentView(), "noParent");
    EXPECT_EQ(a.type.mirrorOption, 0);
    EXPECT_EQ(twin.nameView(), "MirrorA");
    EXPECT_STREQ(twin.type.shortId.data(), "p1");
    EXPECT_EQ(twin.parentView(), "A");
    EXPECT_EQ(twin.type.mirrorOption, 1);
    EXPECT_EQ(twin.minQuantity, 4);
    EXPECT_EQ(twin.maxQuantity, 6);
    // The twin does not take over the 45 degree step of its base part but gets 90.
    EXPECT_EQ(twin.stepAngle, 90.0);
    EXPECT_EQ(a.stepAngle, 45.0);
    EXPECT_EQ(twin.angles, a.angles);
    // The angles are equal but held in separate storage, and so are the clusters, so changing one
    // part leaves its twin alone.
    EXPECT_NE(twin.angles.data(), a.angles.data());
    EXPECT_NE(twin.cluster.get(), a.cluster.get());
}

TEST_F(PartListCalls, HalfCountSplitsEvenQuantitiesOnly)
{
    // Option 2 shares the quantities between part and twin: 4 and 6 become 2 and 3 on each. The
    // requested fit type 3 is stored as 2, and the note records that it was replaced.
    ASSERT_EQ(add("A", 4, 6, 2, 3), 1);
    ASSERT_EQ(list().count(), 2);
    EXPECT_EQ(part(0).minQuantity, 2);
    EXPECT_EQ(part(0).maxQuantity, 3);
    EXPECT_EQ(part(0).halfCount, 1);
    EXPECT_EQ(part(0).fitType, 2);
    EXPECT_EQ(part(0).halfCountFitNote, 1);
    EXPECT_EQ(part(1).type.mirrorOption, 2);
    EXPECT_EQ(part(1).minQuantity, 2);
    EXPECT_EQ(part(1).maxQuantity, 3);

    // The maximum of 5 is odd, so nothing is split and no twin is added. The fit type is still
    // replaced by 2, this time with note 2.
    ASSERT_EQ(add("B", 4, 5, 2, 5), 1);
    ASSERT_EQ(list().count(), 3);
    const partToBeNested& b = part(2);
    EXPECT_EQ(b.minQuantity, 4);
    EXPECT_EQ(b.maxQuantity, 5);
    EXPECT_EQ(b.type.mirrorOption, 0);
    EXPECT_EQ(b.halfCount, 0);
    EXPECT_EQ(b.parentView(), "");
    EXPECT_EQ(b.halfCountFitNote, 2);
    EXPECT_EQ(b.fitType, 2);
}

TEST_F(PartListCalls, MirrorOptionsThreeKeptOthersCleared)
{
    // Option 3 is stored without adding a twin, and 4 and -2 are cleared to 0, which is why three
    // calls leave three parts.
    add("A", 1, 1, 3);
    add("B", 1, 1, 4);
    add("C", 1, 1, -2);
    EXPECT_EQ(part("A").type.mirrorOption, 3);
    EXPECT_EQ(part("B").type.mirrorOption, 0);
    EXPECT_EQ(part("C").type.mirrorOption, 0);
    EXPECT_EQ(list().count(), 3);
}

TEST_F(PartListCalls, LongNamesAreRefusedNotCut)
{
    std::string longest(249, 'n');
    // The twin's name counts too: 244 characters plus the 6 of "Mirror" make 250, one over the
    // limit of 249. One character less fits exactly.
    std::string twinTooLong(244, 't');
    EXPECT_EQ(add(longest.c_str()), 1);
    EXPECT_EQ(add((longest + "x").c_str()), 0);
    EXPECT_EQ(add(twinTooLong.c_str(), 1, 1, 1), 0);
    EXPECT_EQ(add(twinTooLong.substr(1).c_str(), 1, 1, 1), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{4, 4}));
    // Index 2 is the twin of the second stored part, so the two refused calls left nothing in the
    // list, not even a base part.
    EXPECT_EQ(part(2).nameView(), "Mirror" + twinTooLong.substr(1));
}

TEST_F(PartListCalls, CapacityAndTheMessagesPastIt)
{
    for (int i = 0; i < 999; ++i) ASSERT_EQ(add(("P" + std::to_string(i)).c_str()), 1);
    // The last place takes the part; its twin finds no room and the call says so.
    EXPECT_EQ(add("A", 1, 1, 1), 0);
    EXPECT_EQ(list().count(), 1000);
    EXPECT_EQ(part(999).nameView(), "A");
    EXPECT_EQ(numbers(), std::vector<int>{2});
    EXPECT_EQ(add("B"), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{2, 615}));
    EXPECT_EQ(errors()[1].severity, 3);
    EXPECT_EQ(list().count(), 1000);
}

TEST_F(PartListCalls, ListSizeIsRaisedOnlyAboveTheDefaultAndKeptOverOpens)
{
    // The list size is a parameter and is refused with -1 while a part list is open, so the list
    // is closed first.
    NEndNewPartList();
    NStartSetParams();
    // A smaller size is accepted with 1 but has no effect, and the default of 1000 stays.
    EXPECT_EQ(NSetTotalPartListSize(10), 1);
    EXPECT_EQ(engine.order.totalPartListSize, 1000);
    EXPECT_EQ(NSetTotalPartListSize(2500), 1);
    NEndSetParam();
    NCloseZorafit();
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), 1);
    EXPECT_EQ(engine.order.totalPartListSize, 2500);
    NStartNewPartList();
    EXPECT_EQ(list().capacity(), 2500);
    EXPECT_EQ(NSetTotalPartListSize(3000), -1);
}

TEST_F(PartListCalls, CommonToolCodes)
{
    // Code 1 on one part also switches on ExactDistance and CommonEdge for the whole order, and
    // this is what makes the punching code below fail.
    add("E", 1, 1, 0, 2, 1);
    EXPECT_EQ(part("E").commonEdge, 1);
    EXPECT_EQ(engine.order.params.ExactDistance, 1);
    EXPECT_EQ(engine.order.params.CommonEdge, 1);
    // Punching is refused while common edge is on.
    add("P", 1, 1, 0, 2, 21);
    EXPECT_EQ(part("P").commonPunch, 0);
    EXPECT_EQ(numbers(), std::vector<int>{636});
    // CommonEdge is cleared by hand, as it would otherwise still block the punching code. Code 31
    // is then stored with kind 2, although 635 is reported.
    engine.order.params.CommonEdge = 0;
    errors().clear();
    add("Q", 1, 1, 0, 2, 31);
    EXPECT_EQ(part("Q").commonPunch, 1);
    EXPECT_EQ(part("Q").commonPunchKind, 2);
    EXPECT_EQ(numbers(), std::vector<int>{635});
    engine.order.params.PartDistType = 1;
    errors().clear();
    // With PartDistType at 1 the common edge code is turned down with 643, and neither the part
    // nor the order-wide switch is set.
    add("R", 1, 1, 0, 2, 1);
    EXPECT_EQ(part("R").commonEdge, 0);
    EXPECT_EQ(engine.order.params.CommonEdge, 0);
    EXPECT_EQ(numbers(), std::vector<int>{643});
    engine.order.params.PartDistType = 0;
}

TEST_F(PartListCalls, ChangeCallsWorkInTheOrderOnly)
{
    add("A", 2, 4);
    EXPECT_EQ(NChgPartMaxQty("A", 9), -1);
    EXPECT_EQ(numbers(), std::vector<int>{626});
    NEndNewPartList();
    engine.state = zorafit::nestStateOrder;
    errors().clear();
    // A maximum below the minimum is raised to it, so 1 becomes 2. A new minimum has no such
    // adjustment: 7 is stored while the maximum stays at 2.
    EXPECT_EQ(NChgPartMaxQty("a", 1), 1);
    EXPECT_EQ(part("A").maxQuantity, 2);
    EXPECT_EQ(NChgPartMinQty("A", 7), 1);
    EXPECT_EQ(part("A").minQuantity, 7);
    EXPECT_EQ(part("A").maxQuantity, 2);
    EXPECT_EQ(NChgPartMinQty("A", -1), 0);
    EXPECT_EQ(NChgPartPriority("A", -1), 0);
    EXPECT_EQ(NChgPartTypeOfFit("A", 6), 0);
    // This call stores 5 as it is, whereas NAddPartInfo turns a 5 into 3.
    EXPECT_EQ(NChgPartTypeOfFit("A", 5), 1);
    EXPECT_EQ(part("A").fitType, 5);
    EXPECT_FALSE(part("A").fillByColumns);
    EXPECT_EQ(NChgPartPriority("Z", 1), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{616, 621, 622, 624}));
    // The journal line holds the new fit type but not the part name.
    std::string journal = journalAfter([] { NChgPartTypeOfFit("A", 2); });
    EXPECT_EQ(journal, "\nState: 6\nNChgPartTypeOfFit(2);");
}

TEST_F(PartListCalls, PartsAreTakenInTheOrderOnlyDuringARunTimeAddition)
{
    add("A");
    NEndNewPartList();
    engine.state = zorafit::nestStateOrder;
    EXPECT_EQ(add("B"), -1);
    // This flag marks an addition during the run and is what lets the add call through in the
    // order state.
    engine.order.inPartAddition = 1;
    EXPECT_EQ(add("B"), 1);
    EXPECT_EQ(list().count(), 2);
}

TEST_F(PartListCalls, BlockStatesAndTheCutterDiameterList)
{
    EXPECT_EQ(NStartNewPartList(), -1);
    // Both diameters are kept for the same part, in the order of the calls, so the first entry is
    // 0.3.
    EXPECT_EQ(NAddPartCutterDia("A", 0.3), 1);
    EXPECT_EQ(NAddPartCutterDia("A", 0.4), 1);
    auto& diameters = *zorafit::nestListsOf(engine).cutterDiameters;
    ASSERT_EQ(diameters.count, 2);
    EXPECT_EQ(diameters.at(0)->diameter, 0.3);
    EXPECT_EQ(NEndNewPartList(), 1);
    EXPECT_EQ(NEndNewPartList(), -1);
    EXPECT_EQ(NDefineAngleList(0, nullptr), -1);
    EXPECT_EQ(add("A"), -1);
    // In order: the second start, the second end, then the angle list and the part sent after the
    // list was closed.
    EXPECT_EQ(numbers(), (std::vector<int>{625, 627, 626, 626}));
}

} // namespace
