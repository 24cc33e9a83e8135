/*
 * Exercises the steps that put one scan line onto a cell map: events along the line become column
 * spans, spans are merged into the runs of a row, and hole and boundary profiles swap kinds. A
 * span or run is a first column, counted from 1, and a length. An argument of 2 or 1 tells the
 * merge whether it adds a part's material or cuts into a sheet's free runs.
 */
#include "engine/profiles/cmapRowFill.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/profiles/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

using cellMapTest::runList;
using cellMapTest::runsOf;


class CmapRowFill : public engineTest::fixture {};

TEST_F(CmapRowFill, PartSpansMergeButAdjacentRunsStayApart)
{
    struct row { std::vector<cmapSpan> spans; runList runs; };
    // Columns 3 to 6 and 1 to 4 overlap, so they become the one run {1, 6}. {1, 3} ends at column
    // 3 and {4, 2} starts at 4: they touch without sharing a column and stay two runs.
    for (row c : {row{{{1, 3}, {4, 2}}, {{1, 3}, {4, 2}}}, row{{{3, 4}, {1, 4}}, {{1, 6}}}, row{{}, {}},
                  row{{{2, 2}, {2, 5}, {9, 1}}, {{2, 5}, {9, 1}}}}) {
        cellMapPtr map = cmapCreate(1, 10, 10, 100);
        cmapRowMergeSpans(map->row(0), c.spans, 10, 2);
        EXPECT_EQ(runsOf(map->row(0)), c.runs);
    }
}

TEST_F(CmapRowFill, SheetSpansAreTakenFromTheFreeRuns)
{
    cellMapPtr map = cmapCreate(1, 10, 30, 900);
    std::vector<cmapSpan> spans{{1, 2}, {6, 2}};
    cmapRowMergeSpans(map->row(0), spans, 10, 1);
    // Taking columns 1 to 2 and 6 to 7 out of a free row of ten leaves 3 to 5 and 8 to 10.
    EXPECT_EQ(runsOf(map->row(0)), (runList{{3, 3}, {8, 3}}));
}

TEST_F(CmapRowFill, SpansOfOneScanLine)
{
    auto event = [](int column, std::uint8_t side, std::uint8_t state) { return cmapEvent{std::uint16_t(column), side, state, 1}; };
    std::vector<cmapEvent> list{event(0, 3, cmapEnterMaterial), event(3, 3, cmapEnterVoid), event(5, 3, cmapLeaveVoid),
                                event(8, 3, cmapLeaveMaterial), event(9, 2, cmapEnterMaterial), event(10, 2, cmapLeaveMaterial)};
    std::vector<cmapSpan> above, below, sheet;
    // Event columns are cell edges: material from edge 0 to edge 3 is cells 1 to 3, and past the
    // void from 3 to 5 it goes on in cells 6 to 8. Events with side 3 count for both lists; those
    // at 9 and 10 have side 2, so the third span shows up below but not above.
    cmapRowSpans(list, 1, 2, 10, above);
    cmapRowSpans(list, 2, 2, 10, below);
    ASSERT_EQ(above.size(), 2u);
    EXPECT_EQ(above[0].first, 1);
    EXPECT_EQ(above[0].length, 3);
    EXPECT_EQ(above[1].first, 6);
    EXPECT_EQ(above[1].length, 3);
    EXPECT_EQ(below.size(), 3u);
    // A sheet's void: free from 3 to 5 only; an empty sheet list takes the whole row.
    std::vector<cmapEvent> voids{event(3, 3, cmapEnterVoid), event(5, 3, cmapLeaveVoid)};
    cmapRowSpans(voids, 1, 1, 10, sheet);
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_EQ(sheet[0].length, 3);
    EXPECT_EQ(sheet[1].first, 6);
    sheet.clear();
    cmapRowSpans({}, 1, 1, 10, sheet);
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0].length, 10);
}

TEST_F(CmapRowFill, FlipTurnsHolesAndBoundaries)
{
    nestDrawing drawing(10, 10);
    for (std::int16_t kind : {profileHole, profileBoundary, profilePunch}) {
        nestPartProfile p;
        p.kind = kind;
        drawing.append(std::move(p));
    }
    profileListFlipOrientationFlag(drawing);
    EXPECT_EQ(drawing.at(0)->kind, profileBoundary);
    EXPECT_EQ(drawing.at(1)->kind, profileHole);
    EXPECT_EQ(drawing.at(2)->kind, profilePunch);
}

} // namespace
