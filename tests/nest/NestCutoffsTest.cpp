/*
 * Checks where a nest puts its sheet cutoffs and remnants. The fixture builds one layout whose
 * obstacles are bare rectangles, then the tests call the cutoff methods of the nest and read the
 * segments back from the layout. They cover single cut lines, clamp zones, the remnant on the free
 * side, numbering after an edit and cuts at regular steps.
 */
#include "nest/Nest.h"

#include "config/ConfigData.h"
#include "nest/Sheet.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A layout on a 96 x 48 sheet; instances are given by their extents (their parts are not
// loaded, so the extents stand in for the outlines).
class CutoffsTest : public ::testing::Test {
protected:
    // The clamp zones are cleared so that none moves a cut unless a test switches it on. The list
    // pointer is kept after the layout has it, for Place to add to.
    void SetUp() override
    {
        auto entry = nest.NewSheetEntry();
        entry->Name = u"Sheet[1]";
        for (CClampZone& z : entry->ClampZones)
            z.Clear();
        nest.SheetList.AddTail(std::move(entry));
        layout = nest.AddLayoutForSheet(u"Sheet");
        ASSERT_NE(layout, nullptr);
        list = new CInstanceList;
        list->Part = u"none.prt";
        layout->InstanceLists.AddTail(list);
        nest.NestParms->PartEdgeDist = 0.05f;
        nest.NestParms->SheetEdgeDist = 0.06f;
    }
    // Ids count from 1 in the order of the calls, and the tests compare them with the ids at the
    // cut ends.
    void Place(double x, double y, double length, double height)
    {
        auto i = std::make_unique<CPartInstance>();
        i->Id = list->Instances.GetCount() + 1;
        i->XLoc = x, i->YLoc = y, i->Length = length, i->Height = height;
        list->Instances.AddTail(std::move(i));
    }
    // The cut segments along X as (start, end) pairs.
    std::vector<std::pair<float, float>> Segments() const
    {
        // A segment may be cut in either direction, so its ends are sorted first.
        std::vector<std::pair<float, float>> out;
        for (const CCutoff* c : layout->Cutoffs)
            out.emplace_back(std::min(c->StartX, c->EndX), std::max(c->StartX, c->EndX));
        return out;
    }

    CNest nest;
    CNestLayout* layout = nullptr;
    CInstanceList* list = nullptr;
};

TEST_F(CutoffsTest, GapTooNarrowForTheCutIsSkipped)
{
    Place(10, 0, 10, 10);
    Place(20.1, 0, 10, 10);
    // The gap from 20 to 20.1 is 0.1 wide, but the cut keeps 0.05 plus 0.004 from each part and
    // would need more than 0.108. Only the two outer segments remain.
    ASSERT_EQ(nest.AddCutoffLine(*layout, 0, 5), 1);
    const auto segments = Segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR(segments[0].first, -0.06, 1e-5);
    EXPECT_NEAR(segments[0].second, 10 - 0.004 - 0.05, 1e-5);
    EXPECT_NEAR(segments[1].first, 30.1 + 0.004 + 0.05, 1e-5);
    EXPECT_NEAR(segments[1].second, 96.06, 1e-4);
    // An end that meets a part carries its id: the first segment ends at part 1 and the second
    // starts at part 2.
    EXPECT_EQ(layout->Cutoffs.GetHead()->Id2, 1);
    EXPECT_EQ(layout->Cutoffs.GetTail()->Id1, 2);
}

TEST_F(CutoffsTest, LineWithManyObstaclesIsCutBetweenAllOfThem)
{
    // The gaps are 0.2 wide, enough for the 0.108 kept clear. The 249 gaps and the two outer ends
    // make 251 segments.
    for (int i = 0; i < 250; ++i)
        Place(1 + i * 0.3, 0, 0.1, 10);
    ASSERT_EQ(nest.AddCutoffLine(*layout, 0, 5), 1);
    EXPECT_EQ(layout->Cutoffs.GetCount(), 251);
    EXPECT_EQ(layout->FirstPosCutoffs, 251);
}

TEST_F(CutoffsTest, CutInsideAClampZoneMovesBeforeIt)
{
    CSheetEntry& entry = *nest.SheetList.GetHead();
    entry.ClampZones[0].Enabled = 1;
    entry.ClampZones[0].XMin = 18;
    entry.ClampZones[0].XMax = 24;
    // The line at x = 20 lies inside the zone from 18 to 24 and moves to 0.25 before the zone's
    // start.
    ASSERT_EQ(nest.AddCutoffLine(*layout, 1, 20), 1);
    EXPECT_FLOAT_EQ(layout->Cutoffs.GetHead()->StartX, 17.75f);
}

TEST_F(CutoffsTest, RemnantOnTheWideFreeSide)
{
    // The part covers x from 5 to 66. The cut comes 0.25 past it, leaving 29.75 on the right
    // against the minimum of 12, while the left side has only 5.
    Place(5, 0.1, 61, 47.8);
    nest.NestParms->Spacing = 0.125f;
    nest.NestParms->MinRemnantSize = 12;
    ASSERT_EQ(nest.CreateRemnant(*layout), 1);
    ASSERT_EQ(layout->Cutoffs.GetCount(), 1);
    EXPECT_FLOAT_EQ(layout->Cutoffs.GetHead()->StartX, 66.25f);
    ASSERT_EQ(layout->Remnants.GetCount(), 1);
    double lo = 0, hi = 0;
    ASSERT_TRUE(layout->Remnants.GetHead()->LineCrossingInterval(0, 10, lo, hi));
    EXPECT_NEAR(lo, 66.25, 1e-4);
    EXPECT_NEAR(hi, 96, 1e-4);
    // This part reaches x = 95.5, so neither side has room for a remnant.
    Place(0.5, 0.1, 95, 47.8);
    layout->DeleteCutoffsAndRemnants();
    EXPECT_EQ(nest.CreateRemnant(*layout), 0);
}

TEST_F(CutoffsTest, CutoffsOnOneLineAreNumberedInTurn)
{
    auto add = [&](float x1, float y1, float x2, float y2) {
        auto c = std::make_unique<CCutoff>();
        c->StartX = x1, c->StartY = y1, c->EndX = x2, c->EndY = y2;
        layout->Cutoffs.AddTail(std::move(c));
    };
    add(10.0008f, 20, 10.0008f, 30);
    add(30, 0, 30, 48);
    add(10.0004f, 0, 10.0004f, 10);
    // The X values 10.0008 and 10.0004 count as one line. Its lower segment is cut first, though
    // it stands last in the list, and the list order itself stays as it was.
    nest.UpdateAfterEdit(*layout);
    std::vector<int> order;
    for (const CCutoff* c : layout->Cutoffs)
        order.push_back(c->Sequence);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(layout->FirstPosCutoffs, 3);
    // The new line is cut the other way.
    EXPECT_EQ((*++layout->Cutoffs.begin())->StartY, 48.0f);
}

TEST_F(CutoffsTest, SheetCutoffsAtEachStep)
{
    nest.NestParms->DivideSkeleton = 1;
    nest.NestParms->ParXAxis = 1;
    nest.NestParms->ParYAxis = 1;
    nest.NestParms->MaxX = 30;
    nest.NestParms->MaxY = 30;
    ASSERT_EQ(nest.PrepareSheets(), tarnex::kStatusSuccess);
    nest.AddSheetCutoffs(*layout);
    // y = 30; x = 30, 60, 90.
    EXPECT_EQ(layout->Cutoffs.GetCount(), 4);
    nest.NestParms->DivideSkeleton = 0;
    // A second call replaces the earlier cutoffs, so with the division off none are left.
    nest.AddSheetCutoffs(*layout);
    EXPECT_EQ(layout->Cutoffs.GetCount(), 0);
}

} // namespace
