/*
 * Checks how an order is started and how its sheet list is filled, refused, walked and freed.
 * Sheets go in through the add calls and are read back as records, so the tests fix both the
 * stored defaults and the results. Three outcomes are kept apart: 1 for a sheet added, possibly
 * with a warning, 0 for a refused sheet and -1 for a call in the wrong state.
 */
#include "engine/api/zorafit.h"
#include "tests/engine/support/orderFixture.h"

using namespace engineTest;
using zorafit::grainDirection;
using zorafit::sheetRecord;

namespace {

class OrderStart : public openFixture {};

TEST_F(OrderStart, NeedsEveryRunCallbackAndTheOpenState)
{
    // With the callbacks incomplete the start fails before the state moves, so the engine stays in
    // state 2 and the same start succeeds once they are installed.
    installRunCallbacks(false);
    errors().clear();
    EXPECT_EQ(NStartNestOrder(), -1);
    EXPECT_EQ(engine.state, 2);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 18);
    installRunCallbacks();
    EXPECT_EQ(NStartNestOrder(), 1);
    EXPECT_EQ(engine.state, 6);
    EXPECT_EQ(NStartNestOrder(), -1);
    EXPECT_EQ(errors().back().number, 502);
}

class SheetList : public orderFixture {};

TEST_F(SheetList, RectangularSheetWithDefaults)
{
    ASSERT_EQ(addSheet("S1", 3, 120.0, 60.0), 1);
    const sheetRecord& s = sheet(0);
    EXPECT_EQ(s.nameView(), "S1");
    EXPECT_EQ(s.copies, 3);
    EXPECT_EQ(s.torches, 1);
    EXPECT_EQ(s.shape.kind, 1);
    EXPECT_EQ(s.shape.x1, 120.0);
    EXPECT_EQ(s.shape.y1, 60.0);
    EXPECT_EQ(s.localArea.windowFlag, 1);
    EXPECT_EQ(s.localArea.present, 0);
    // Without a local area the bounds are still filled, with values far outside the sheet, and
    // present stays 0 to tell them from bounds the caller gave.
    EXPECT_EQ(s.localArea.minX, -50000.0);
    EXPECT_EQ(s.localArea.maxY, 60000.0);
    EXPECT_EQ(s.referenceCorner, 1);
    EXPECT_EQ(s.nestingDirection, 2);
    EXPECT_EQ(s.grain, grainDirection::none);
    EXPECT_EQ(s.multiTorch.railDirection, 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SheetList, OutlineSheetWithLocalAreaCornerDirectionGrainAndCollar)
{
    // The letters are taken in lower case too. The 4 torches are stored as 1, and the 9 before the
    // collar width ends up as collar kind 0.
    ASSERT_EQ(NAddSheetInfo("O", 1, 4, 0, 0.0, 0.0, 1, 5.0, 6.0, 50.0, 40.0, 3, 'x', 'y', 9, 0.5, 0, 0), 1);
    const sheetRecord& s = sheet(0);
    EXPECT_EQ(s.shape.kind, 0);
    EXPECT_EQ(s.torches, 1);
    EXPECT_EQ(s.localArea.present, 1);
    EXPECT_EQ(s.localArea.minX, 5.0);
    EXPECT_EQ(s.localArea.maxY, 40.0);
    EXPECT_EQ(s.referenceCorner, 3);
    EXPECT_EQ(s.nestingDirection, 1);
    EXPECT_EQ(s.grain, grainDirection::alongY);
    EXPECT_EQ(s.collarKind, 0);
    EXPECT_EQ(s.collar, 0.5);
    // The order also remembers the corner and direction of the sheet just added, apart from the
    // sheet's own record.
    EXPECT_EQ(engine.order.lastReferenceCorner, 3);
    EXPECT_EQ(engine.order.lastNestingDirection, 1);
}

TEST_F(SheetList, FourCollarWidthsInTheirOrder)
{
    const double collars[] = {1.0, 2.0, 3.0, 4.0};
    ASSERT_EQ(NAddSheetInfo2("C", 1, 1, 1, 10.0, 10.0, 0, 0, 0, 0, 0, 2, 'Y', 'X', 0, collars, 0, 0), 1);
    const sheetRecord& s = sheet(0);
    EXPECT_EQ(s.collarKind, 1);
    EXPECT_EQ(s.collarLeft, 1.0);
    EXPECT_EQ(s.collarTop, 2.0);
    EXPECT_EQ(s.collarRight, 3.0);
    EXPECT_EQ(s.collarBottom, 4.0);
    EXPECT_EQ(s.grain, grainDirection::alongX);
    // With 1 in place of 0 before the collar array the sheet is refused silently: the result is 0,
    // no error is reported and the count stays at 1.
    EXPECT_EQ(NAddSheetInfo2("D", 1, 1, 1, 10.0, 10.0, 0, 0, 0, 0, 0, 2, 'Y', 'X', 1, collars, 0, 0), 0);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(sheets().count(), 1);
}

// Each row spoils one argument and keeps the others valid, so the single expected message can be
// tied to that argument.
struct sheetWarningCase {
    const char* name;
    int rectangular, localArea, corner, direction, grain;
    int message;
};

class SheetWarnings : public orderFixture, public ::testing::WithParamInterface<sheetWarningCase> {};

TEST_P(SheetWarnings, ReportAndStillAddWithTheDefault)
{
    const sheetWarningCase& c = GetParam();
    ASSERT_EQ(NAddSheetInfo("W", 1, 1, c.rectangular, 10.0, 10.0, c.localArea, 0, 0, 1, 1, c.corner, c.direction,
                            c.grain, 0, 0.0, 0, 0),
              1)
        << c.name;
    ASSERT_EQ(numbers(), std::vector<int>{c.message}) << c.name;
    EXPECT_EQ(errors()[0].severity, 2);
    EXPECT_EQ(errors()[0].outputMode, 3);
    const sheetRecord& s = sheet(0);
    // An indicator that is neither 0 nor 1 falls back to an outline sheet, kind 0. The other rows
    // pass 1 and stay rectangular.
    EXPECT_EQ(s.shape.kind, c.message == 714 ? 0 : 1) << c.name;
    EXPECT_EQ(s.referenceCorner, 1) << c.name;
    EXPECT_EQ(s.nestingDirection, 2) << c.name;
    EXPECT_EQ(s.grain, grainDirection::none) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Values, SheetWarnings,
                         ::testing::Values(sheetWarningCase{"indicator 2", 2, 0, 1, 'Y', 'N', 714},
                                           sheetWarningCase{"local area 3", 1, 3, 1, 'Y', 'N', 715},
                                           sheetWarningCase{"corner 5", 1, 0, 5, 'Y', 'N', 721},
                                           sheetWarningCase{"direction Z", 1, 0, 1, 'Z', 'N', 718},
                                           sheetWarningCase{"grain Q", 1, 0, 1, 'Y', 'Q', 717}));

TEST_F(SheetList, RefusalsAddNothing)
{
    EXPECT_EQ(addSheet("A"), 1);
    EXPECT_EQ(addSheet("A"), 0);
    EXPECT_EQ(addSheet("a"), 1); // sheet names keep their case
    EXPECT_EQ(addSheet("B", 0), 0);
    // 711 comes from the second "A" and 713 from the sheet with 0 copies; the lower case "a"
    // reports nothing.
    EXPECT_EQ(numbers(), (std::vector<int>{711, 713}));
    EXPECT_EQ(errors()[0].severity, 1);
    EXPECT_EQ(errors()[0].text, "Sheet : A. Two sheets with the same name in the input sheet list.");
    EXPECT_EQ(sheets().count(), 2);
}

TEST_F(SheetList, ThousandAndFirstSheetIsRefused)
{
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(addSheet(("S" + std::to_string(i)).c_str()), 1);
    EXPECT_EQ(addSheet("Last"), 0);
    EXPECT_EQ(numbers(), std::vector<int>{712});
    EXPECT_EQ(errors()[0].severity, 3);
    EXPECT_EQ(sheets().count(), 1000);
}

TEST_F(SheetList, LocalAreaFarBoundsFollowTheResolution)
{
    // At a resolution of 0.5 the far bound is 30000, half of the 60000 seen in the defaults test.
    engine.order.params.Resolution = 0.5;
    addSheet("R");
    EXPECT_EQ(sheet(0).localArea.maxX, 30000.0);
}

TEST_F(SheetList, AddOutsideTheOrderIsAStateError)
{
    NCloseZorafit();
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), 1);
    EXPECT_EQ(addSheet("A"), -1);
    EXPECT_EQ(numbers(), std::vector<int>{720});
}

TEST_F(SheetList, WalkReportsSheetsWithLayoutsAndStartsAgain)
{
    addSheet("A");
    addSheet("B");
    // The count is set by hand because no nesting runs here. B keeps 0 and is therefore passed
    // over by the walk.
    sheet(0).nestedCount = 2;
    std::string_view name;
    int count = 0;
    EXPECT_TRUE(sheets().walkNested(&name, &count));
    EXPECT_EQ(name, "A");
    EXPECT_EQ(count, 2);
    // The list keeps the walk's position between calls. Reaching the end returns false and
    // rewinds, so the next call gives A again.
    EXPECT_FALSE(sheets().walkNested(&name, &count));
    EXPECT_TRUE(sheets().walkNested(&name, &count));
    EXPECT_EQ(name, "A");
    sheetRecord replay = sheet(1);
    replay.nestedCount = 4;
    // The record is matched by its name, so a copy of B is enough to update the B held in the
    // list.
    sheets().setNestedCountByName(replay);
    EXPECT_EQ(sheet(1).nestedCount, 4);
}

TEST_F(SheetList, FreedListTakesNoSheetsAndOptionsFindNone)
{
    addSheet("A");
    zorafit::nestFreeSheetList(engine);
    EXPECT_EQ(zorafit::nestSheetListOf(engine), nullptr);
    // The state is still 6 after the list is freed, so the result is the refusal 0 and not the
    // state error -1. The option calls return 1 but find no sheet, which leaves MultiCornerType2
    // at 0.
    EXPECT_EQ(addSheet("B"), 0);
    EXPECT_EQ(NSetSheetApplyMultipleCorners("A", 2), 1);
    EXPECT_EQ(NSetPreferLocalAreaToCollarWidth("A", 1), 1);
    EXPECT_EQ(engine.order.params.MultiCornerType2, 0);
    EXPECT_EQ(engine.state, 6);
}

} // namespace
