/*
 * The steps that turn the events of a scan line into the runs of a row are tested here one at a
 * time on short hand-written lists. Events are repaired so that profiles open and close in nesting
 * order, sheet lists are clamped to the sheet, spans are read off for one row side, and the spans
 * are merged into runs. Events sit on grid lines counted from 0, while spans and runs use cell
 * columns counted from 1. The repair window comes from a shared fix-up distance, and the text
 * dumps and the profile flip are checked as well.
 */
#include "engine/profiles/cellmap/cmapRowFill.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

using cellMapTest::runList;
using cellMapTest::runsOf;

class CmapRowFill : public engineTest::fixture {};

TEST_F(CmapRowFill, PartSpansMergeButAdjacentRunsStayApart)
{
    struct row {
        std::vector<cmapSpan> spans;
        runList runs;
    };
    // Spans 1-3 and 4-5 only touch and stay two runs, while 3-6 and 1-4 overlap and become 1-6,
    // whatever order they come in. Of two spans with the same start the longer one decides.
    for (row c : {row{{{1, 3}, {4, 2}}, {{1, 3}, {4, 2}}}, row{{{3, 4}, {1, 4}}, {{1, 6}}}, row{{}, {}},
                  row{{{2, 2}, {2, 5}, {9, 1}}, {{2, 5}, {9, 1}}}}) {
        cellMapPtr map = cmapCreate(1, 10, 10, 100);
        cmapRowMergeSpans(map->row(0), c.spans, 10, cmapKind::compact);
        EXPECT_EQ(runsOf(map->row(0)), c.runs);
    }
}

TEST_F(CmapRowFill, SheetSpansAreTakenFromTheFreeRuns)
{
    cellMapPtr map = cmapCreate(1, 10, 30, 900);
    std::vector<cmapSpan> spans{{1, 2}, {6, 2}};
    cmapRowMergeSpans(map->row(0), spans, 10, cmapKind::working);
    // For a sheet the spans are what is blocked: taking columns 1-2 and 6-7 out of 1-10 leaves 3-5
    // and 8-10.
    EXPECT_EQ(runsOf(map->row(0)), (runList{{3, 3}, {8, 3}}));
}

TEST_F(CmapRowFill, SpansOfOneScanLine)
{
    auto event = [](int column, std::uint8_t side, std::uint8_t state) {
        return cmapEvent{std::uint16_t(column), side, state, 1};
    };
    // The side value works as two bits, 1 for the row above and 2 for the row below, so 3 is in
    // both rows and the last pair is in the lower row alone.
    std::vector<cmapEvent> list{event(0, 3, cmapEnterMaterial), event(3, 3, cmapEnterVoid),
                                event(5, 3, cmapLeaveVoid),     event(8, 3, cmapLeaveMaterial),
                                event(9, 2, cmapEnterMaterial), event(10, 2, cmapLeaveMaterial)};
    std::vector<cmapSpan> above, below, sheet;
    cmapRowSpans(list, 1, cmapKind::compact, 10, above);
    cmapRowSpans(list, 2, cmapKind::compact, 10, below);
    ASSERT_EQ(above.size(), 2u);
    EXPECT_EQ(above[0].first, 1);
    EXPECT_EQ(above[0].length, 3);
    EXPECT_EQ(above[1].first, 6);
    EXPECT_EQ(above[1].length, 3);
    EXPECT_EQ(below.size(), 3u);
    // A sheet's void: free from 3 to 5 only; an empty sheet list takes the whole row.
    std::vector<cmapEvent> voids{event(3, 3, cmapEnterVoid), event(5, 3, cmapLeaveVoid)};
    cmapRowSpans(voids, 1, cmapKind::working, 10, sheet);
    // The blocked parts are columns 1 to 3 and 6 to 10, the two sides of the void.
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_EQ(sheet[0].length, 3);
    EXPECT_EQ(sheet[1].first, 6);
    sheet.clear();
    // No event means the line never enters the sheet, so all 10 columns are blocked.
    cmapRowSpans({}, 1, cmapKind::working, 10, sheet);
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0].length, 10);
}

cmapEvent ev(int column, std::uint8_t state, int profile, std::uint8_t side = cmapSideBoth)
{
    return cmapEvent{std::uint16_t(column), side, state, std::uint16_t(profile)};
}

using eventList = std::vector<std::tuple<int, int, int>>; // column, state, profile

eventList described(const std::vector<cmapEvent>& list)
{
    eventList out;
    for (const cmapEvent& e : list) out.emplace_back(e.column, e.state, e.profileId);
    return out;
}

constexpr std::uint8_t EM = cmapEnterMaterial, XM = cmapLeaveMaterial, EV = cmapEnterVoid, XV = cmapLeaveVoid;

TEST_F(CmapRowFill, UnmatchedExitsArePairedWithLaterEntries)
{
    // An exit with nothing open trades its state with a later entry of its profile.
    std::vector<cmapEvent> material{ev(2, XM, 1), ev(5, EM, 1)};
    cmapRepairEvents(material, cmapSideAbove, 1);
    // The states are exchanged while the columns stay, so the list remains in column order.
    EXPECT_EQ(described(material), (eventList{{2, EM, 1}, {5, XM, 1}}));
    // A void exit before its entry one column away trades places with it.
    std::vector<cmapEvent> voids{ev(0, EM, 1), ev(3, XV, 2), ev(4, EV, 2), ev(9, XM, 1)};
    cmapRepairEvents(voids, cmapSideAbove, 1);
    // Here whole events move and take their columns along, so the list now reads 4 before 3. Code
    // after the repair cannot count on rising columns.
    EXPECT_EQ(described(voids), (eventList{{0, EM, 1}, {4, EV, 2}, {3, XV, 2}, {9, XM, 1}}));
    // Events of the other row side take no part.
    std::vector<cmapEvent> other{ev(2, XM, 1, cmapSideBelow), ev(5, EM, 1, cmapSideBelow)};
    cmapRepairEvents(other, cmapSideAbove, 1);
    EXPECT_EQ(described(other), (eventList{{2, XM, 1}, {5, EM, 1}}));
}

TEST_F(CmapRowFill, ProfileReachingPastAVoidsExitIsBroughtToIt)
{
    // An island (3) in a hole (2) whose exit lies just past the hole's exit.
    std::vector<cmapEvent> list{ev(0, EM, 1), ev(3, EV, 2), ev(4, EM, 3), ev(8, XV, 2), ev(9, XM, 3), ev(20, XM, 1)};
    cmapRepairEvents(list, cmapSideAbove, 1);
    // The island's exit moves from 9 to 8 and goes before the hole's exit, so that the inner
    // profile closes before the one around it.
    EXPECT_EQ(described(list), (eventList{{0, EM, 1}, {3, EV, 2}, {4, EM, 3}, {8, XM, 3}, {8, XV, 2}, {20, XM, 1}}));
    // Beyond the window it stays.
    std::vector<cmapEvent> far{ev(0, EM, 1), ev(3, EV, 2), ev(4, EM, 3), ev(8, XV, 2), ev(11, XM, 3), ev(20, XM, 1)};
    cmapRepairEvents(far, cmapSideAbove, 1);
    EXPECT_EQ(std::get<0>(described(far)[4]), 11);
}

TEST_F(CmapRowFill, NeighbourRulesPutProfilesInNestingOrder)
{
    struct rule {
        cmapEvent first, second;
        eventList after;
    };
    // Reading the first rows: two entries one column apart trade profiles, so profile 1 opens
    // before profile 2 and the columns stay 3 and 4. When a void entry of profile 1 follows, it is
    // drawn back to column 3 and put first. Pairs already in nesting order come out as they went
    // in.
    for (const rule& c : {rule{ev(3, EM, 2), ev(4, EM, 1), {{3, EM, 1}, {4, EM, 2}}},
                          rule{ev(3, EM, 2), ev(4, EV, 1), {{3, EV, 1}, {3, EM, 2}}},
                          rule{ev(3, EM, 2), ev(4, XV, 3), {{3, XV, 3}, {3, EM, 2}}},
                          // at the sheet's own entry and exit the next pass turns the pair back:
                          // the defect's event ends at the sheet's column, in its first order
                          rule{ev(3, XM, 2), ev(4, EV, 1), {{4, XM, 2}, {4, EV, 1}}},
                          rule{ev(3, EV, 2), ev(4, XM, 3), {{4, XM, 3}, {4, EV, 2}}},
                          rule{ev(3, XV, 1), ev(4, EM, 2), {{4, XV, 1}, {4, EM, 2}}},
                          rule{ev(3, XV, 2), ev(4, XM, 3), {{4, XM, 3}, {4, XV, 2}}},
                          rule{ev(3, XV, 3), ev(4, XM, 2), {{3, XV, 3}, {4, XM, 2}}},
                          rule{ev(3, EM, 1), ev(4, EV, 2), {{3, EM, 1}, {4, EV, 2}}}}) {
        std::vector<cmapEvent> list{c.first, c.second};
        // Unpaired pairs are left to the neighbour rules: open what they close first.
        list.insert(list.begin(), {ev(0, EM, 9), ev(0, EV, 9)});
        cmapRepairEvents(list, cmapSideAbove, 1);
        // The two openers are at column 0, farther from the pair than the window of 1, so they are
        // still in front and can be dropped.
        list.erase(list.begin(), list.begin() + 2);
        EXPECT_EQ(described(list), c.after) << c.first.state << "," << c.second.state;
    }
    // Farther apart than the window: no rule applies.
    std::vector<cmapEvent> apart{ev(3, EM, 2), ev(6, EM, 1)};
    cmapRepairEvents(apart, cmapSideAbove, 1);
    EXPECT_EQ(described(apart), (eventList{{3, EM, 2}, {6, EM, 1}}));
}

TEST_F(CmapRowFill, SheetListsAreClampedToTheSheet)
{
    std::vector<cmapEvent> list{ev(1, EM, 2), ev(3, XM, 2), ev(5, EV, 1), ev(15, EM, 3), ev(20, XV, 1), ev(22, XM, 3)};
    cmapClampSheetList(list);
    // Profile 1 is the sheet, open from 5 to 20. The defect before it is moved up to 5 and placed
    // after the sheet's entry, the exit at 22 is moved back to 20 and placed before the sheet's
    // exit, and the entry at 15 is left alone.
    EXPECT_EQ(described(list), (eventList{{5, EV, 1}, {5, EM, 2}, {5, XM, 2}, {15, EM, 3}, {20, XM, 3}, {20, XV, 1}}));
    std::vector<cmapEvent> short3{ev(1, EM, 2), ev(5, EV, 1), ev(20, XV, 1)};
    cmapClampSheetList(short3);
    // In this list of three events the defect's event is still first; the sheet's entry has not
    // been moved ahead of it.
    EXPECT_EQ(std::get<2>(described(short3)[0]), 2);
}

TEST_F(CmapRowFill, RepairWindowFollowsTheFixupDistance)
{
    cmapSetRowFixupDistance(0.0);
    // The window does not shrink below one column, whether the distance is zero or, as at the end,
    // negative.
    EXPECT_EQ(cmapRepairWindow(1.0), 1);
    cmapRaiseRowFixupDistance(0.5);
    EXPECT_EQ(cmapRepairWindow(0.2), 7);
    cmapRaiseRowFixupDistance(0.3); // only ever raised
    EXPECT_EQ(cmapRepairWindow(0.2), 7);
    cmapSetRowFixupDistance(-1.0);
    EXPECT_EQ(cmapRepairWindow(0.2), 1);
}

TEST_F(CmapRowFill, DumpsWriteOneLinePerEvent)
{
    std::string setFile = (folder / "events-set.txt").string(), listFile = (folder / "events-list.txt").string();
    cmapEventSet set;
    ASSERT_TRUE(cmapEventSetInit(set, 1, 5, 20));
    set.lists[0] = {ev(2, EM, 1, 1)};
    // State 9 is none of the known ones and is written as UK. Profile 258 does not fit in one
    // byte, which tells the two dumps apart.
    set.lists[1] = {ev(4, 9, 258, 2)};
    auto read = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_TRUE(cmapDumpEventSet(setFile.c_str(), 1, set));
    // Here the order is state, profile, column, side, with no header line.
    EXPECT_EQ(read(setFile), "EM\t1\t2\t1\nUK\t258\t4\t2\n");
    EXPECT_TRUE(cmapDumpEventList(set.lists[1], listFile.c_str()));
    // The list dump has the column before the profile, and the profile appears as its low byte:
    // 258 - 256 = 2.
    EXPECT_EQ(read(listFile), "STATE\tX-VAL\tProf_ID\tDirn\nUK\t4\t2\t2\n");
    // The file has to go before the call with the switch off, or the old text would be read back
    // instead of an empty string.
    std::remove(setFile.c_str());
    EXPECT_TRUE(cmapDumpEventSet(setFile.c_str(), 0, set)); // off: nothing written
    EXPECT_EQ(read(setFile), "");
    std::remove(listFile.c_str());
}

TEST_F(CmapRowFill, FlipTurnsHolesAndBoundaries)
{
    nestDrawing drawing(10, 10);
    for (std::int16_t kind : {profileHole, profileBoundary, profilePunch}) {
        nestPartProfile p;
        p.kind = kind;
        drawing.append(std::move(p));
    }
    // Holes and boundaries change places and a punch keeps its kind; the sheet maps in the
    // rasteriser tests rely on this swap.
    profileListFlipOrientationFlag(drawing);
    EXPECT_EQ(drawing.at(0)->kind, profileBoundary);
    EXPECT_EQ(drawing.at(1)->kind, profileHole);
    EXPECT_EQ(drawing.at(2)->kind, profilePunch);
}

} // namespace
