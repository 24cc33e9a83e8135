/*
 * Checks the calls that set options on sheets and parts already listed. Each test adds records
 * through the fixture, makes the call, then reads back the stored record, the order-wide
 * parameters, the reported numbers or the journal text. Sheet options are tried in the running
 * order and part options while the part list is open, because the same calls fail in other states.
 */
#include "engine/api/zorafit.h"
#include "tests/engine/support/orderFixture.h"
#include "tests/engine/support/partListFixture.h"

using namespace engineTest;

namespace {

class SheetOptions : public orderFixture {};

TEST_F(SheetOptions, MultipleCornersForEverySheetOfTheName)
{
    engine.order.params.MultiCornerType2 = 0;
    addSheet("S1");
    NAddSheetInfo("S2", 1, 1, 1, 10, 10, 0, 0, 0, 0, 0, 1, 'Y', 'N', 0, 0.0, 0, 0);
    EXPECT_EQ(NSetSheetApplyMultipleCorners("S1", 2), 1);
    EXPECT_EQ(sheet(0).multipleCornerType, 2);
    EXPECT_EQ(sheet(1).multipleCornerType, 0);
    EXPECT_EQ(engine.order.params.MultiCornerType2, 1);
    // A value out of range such as 7 still returns 1 but stores 0, while the order-wide switch
    // raised by the earlier call stays at 1.
    EXPECT_EQ(NSetSheetApplyMultipleCorners("S1", 7), 1);
    EXPECT_EQ(sheet(0).multipleCornerType, 0);
    EXPECT_EQ(engine.order.params.MultiCornerType2, 1);
}

TEST_F(SheetOptions, PreferLocalAreaAndItsJournalLine)
{
    addSheet("S");
    // A name that matches no sheet still returns 1 and is journalled. The journal line carries the
    // value but not the sheet name.
    std::string journal = journalAfter([] { EXPECT_EQ(NSetPreferLocalAreaToCollarWidth("none", 1), 1); });
    EXPECT_EQ(journal, "\nState: 6\nNSetPreferLocalAreaToCollarWidth(1);");
    NSetPreferLocalAreaToCollarWidth("S", 1);
    EXPECT_EQ(sheet(0).preferLocalArea, 1);
    NSetPreferLocalAreaToCollarWidth("S", 2);
    EXPECT_EQ(sheet(0).preferLocalArea, 0);
}

TEST_F(SheetOptions, MultiTorchIsRefusedOrOnlyJournalled)
{
    EXPECT_EQ(NChgSheetSetMultiTorch("S", 2, 1, 1.0, 1.0, 1.0, 0, 0, 0), 0);
    EXPECT_EQ(numbers(), std::vector<int>{722});
    std::string journal = journalAfter([] { EXPECT_EQ(NSetMTRailDirection("S1", 'X'), 0); });
    EXPECT_EQ(journal, "\nState: 6\nNSetMTRailDirection(S1, X);");
    EXPECT_EQ(NSetMTConstTorchDist("S", 1), 0);
    EXPECT_EQ(NSetMTTorchConstraints("S", 1), 0);
    EXPECT_EQ(NChgSheetSetMultiTorchMirror("S", 1, 1, 1), 0);
    // Closing and opening again leaves the order state, so the refusal changes from 0 to -1.
    NCloseZorafit();
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), 1);
    errors().clear();
    EXPECT_EQ(NChgSheetSetMultiTorch("S", 2, 1, 1.0, 1.0, 1.0, 0, 0, 0), -1);
    EXPECT_EQ(NSetSheetApplyMultipleCorners("S", 1), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{720, 1002}));
}

class PartOptions : public partListFixture {};

TEST_F(PartOptions, StoreTheirFieldsOnTheNamedPart)
{
    add("A");
    engine.order.params.MultiCornerType3 = 0;
    EXPECT_EQ(NSetPartApplyMultipleCorners("a", 3), 1);
    EXPECT_EQ(part(0).multiCornerType, 3);
    EXPECT_EQ(part(0).multiCornerFlag, 1);
    EXPECT_EQ(engine.order.params.MultiCornerType3, 1);
    NSetPartApplyMultipleCorners("A", 9);
    EXPECT_EQ(part(0).multiCornerFlag, 0);
    EXPECT_EQ(part(0).partInPartMethod, 1);
    NSetPartAvoidNestingInHoles("A", 1);
    EXPECT_EQ(part(0).partInPartMethod, 0);
    EXPECT_EQ(NSetPartAvoidNestingInHoles("A", 2), 1);
    EXPECT_EQ(part(0).partInPartMethod, 0);
    NSetPartFreeRotation("A");
    EXPECT_EQ(part(0).freeRotation, 1);
    // A negative distance leaves the flag off, while 0.0 is a real distance and turns it on.
    NSetOffDistLeadins("A", -1.0);
    EXPECT_EQ(part(0).leadInOffsetFlag, 0);
    NSetOffDistLeadins("A", 0.0);
    EXPECT_EQ(part(0).leadInOffsetFlag, 1);
    EXPECT_EQ(part(0).leadInOffsetDistance, 0.0);
    EXPECT_EQ(NSetSinglePartGrid("A", 5), 1);
    EXPECT_EQ(part(0).singlePartGrid, 5);
    EXPECT_EQ(NSetSinglePartGrid("a", 1), 0);
    EXPECT_EQ(NSetPartFreeRotation("Z"), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{1011, 624}));
}

TEST_F(PartOptions, WrongStateResultsDifferByCall)
{
    add("A");
    NEndNewPartList();
    errors().clear();
    // The result alone does not show a wrong state: two calls return -1 with 1002, the other three
    // return 1 and report 626 without storing anything.
    EXPECT_EQ(NSetPartApplyMultipleCorners("A", 1), -1);
    EXPECT_EQ(NSetPartAvoidNestingInHoles("A", 1), -1);
    EXPECT_EQ(NSetPartFreeRotation("A"), 1);
    EXPECT_EQ(NSetOffDistLeadins("A", 1.0), 1);
    EXPECT_EQ(NSetSinglePartGrid("A", 1), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{1002, 1002, 626, 626, 626}));
    EXPECT_EQ(part(0).freeRotation, 0);
}

} // namespace
