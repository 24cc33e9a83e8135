/*
 * Checks the model behind a layout window: stepping through the layouts, the texts of its
 * information pane and the redoing of cutoffs. Each model is built over the fixture's document
 * before the nest has a layout, and the test then changes the nest directly. The model therefore
 * has to read the nest at the time of a call and cannot rely on what it saw when it was built.
 */
#include "nestui/NestGraphModel.h"

#include "NestFixture.h"
#include "nest/Nest.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex::nestui;
using LayoutWindowModel = NestDocFixture;

TEST_F(LayoutWindowModel, NextAndPreviousGoRoundTheEndsAndNeedTwoLayouts)
{
    CNestGraphModel model(*doc);
    auto add = [&](const char16_t* sheet) {
        auto l = std::make_unique<CNestLayout>();
        l->Sheet = sheet;
        Nest().LayoutList.AddTail(std::move(l));
    };
    add(u"A[1]");
    EXPECT_FALSE(model.CanStep());
    model.Next();
    EXPECT_EQ(model.CurrentIndex(), 0);
    add(u"B[2]");
    add(u"C[3]");
    ASSERT_TRUE(model.CanStep());
    // Stepping back from index 0 lands on 2, the last of three layouts; the two calls of Next then
    // go from 2 to 0 and from 0 to 1, which is B[2].
    model.Previous();
    EXPECT_EQ(model.CurrentIndex(), 2);
    model.Next();
    EXPECT_EQ(model.CurrentIndex(), 0);
    model.Next();
    EXPECT_EQ(model.CurrentLayout()->Sheet, CString(u"B[2]"));
    EXPECT_EQ(model.Title(), CString(u"Plot of Nest1"));
}

TEST_F(LayoutWindowModel, PaneShowsTheLayoutAndItsParts)
{
    CNestGraphModel model(*doc);
    auto l = std::make_unique<CNestLayout>();
    l->Sheet = u"96.000 in. x 48.000 in.[4]";
    l->Copies = 2;
    l->Utilization = 61.234;
    l->SheetArea = 100;
    l->CutArea = 50;
    l->RectArea = 70;
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"C:\\parts\\plate.prt";
    list->Order = u"A-1";
    list->ID = u"3";
    list->Instances.AddTail(std::make_unique<CPartInstance>());
    list->Instances.AddTail(std::make_unique<CPartInstance>());
    l->InstanceLists.AddTail(std::move(list));
    Nest().LayoutList.AddTail(std::move(l));
    // The pane stays empty until NestValid is set, although the layout is already in the list.
    EXPECT_TRUE(model.Pane().Sheet.IsEmpty()) << "no result yet";
    Nest().NestValid = 1;
    Nest().UsedProcessTypes[0] = Nest().UsedProcessTypes[2] = 1;
    config.ProcessNames[0] = u"Cut";
    config.ProcessNames[2] = u"Etch";
    const CNestGraphModel::CPane pane = model.Pane();
    // The counter in brackets is cut from the sheet name, and 61.234 is shown with two decimals.
    EXPECT_EQ(pane.Sheet, CString(u"96.000 in. x 48.000 in."));
    EXPECT_EQ(pane.Utilization, CString(u"61.23"));
    EXPECT_EQ(pane.Copies, CString(u"2"));
    EXPECT_EQ(pane.Count, CString(u"1"));
    EXPECT_EQ(pane.Processes, CString(u"Cut, Etch"));
    EXPECT_EQ(pane.Tooltip,
              CString(u"True utilization: 61.23%, Raw utilization: 50.00%, Rectangular utilization: 70.00%"));
    ASSERT_EQ(pane.Rows.size(), 1u);
    EXPECT_EQ(pane.Rows[0].PartName, CString(u"plate.prt"));
    // Two instances on a layout of two copies give 2 and not 4, so the row is not multiplied by
    // the copies.
    EXPECT_EQ(pane.Rows[0].Quantity, CString(u"2"));
    EXPECT_EQ(pane.Rows[0].Colour, DisplayColorForId(u"3"));
}

TEST_F(LayoutWindowModel, RedoCutoffsLeavesOneUndoStepAndMarksTheNest)
{
    CNestGraphModel model(*doc);
    EXPECT_FALSE(model.RedoCutoffs());
    auto l = std::make_unique<CNestLayout>();
    l->Sheet = u"S[1]";
    Nest().LayoutList.AddTail(std::move(l));
    Nest().NestValid = 1;
    // Cleared so that the check of IsModified below can only be met by RedoCutoffs itself.
    doc->SetModified(false);
    ASSERT_TRUE(model.RedoCutoffs());
    EXPECT_EQ(Nest().LayoutList.GetHead()->UndoList.GetCount(), 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Nest().NestValid, 1);
}

} // namespace
