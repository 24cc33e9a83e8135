#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/Part.h"
#include "part/ops/TabSettings.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace ops_test;

namespace {

// Lengths of the elements, "t" marking tabs and "w" welds, rounded to 1e-3.
std::string Pieces(const CPartFeature& f)
{
    std::string out;
    f.ForEachElement([&](const CVector& v, float sx, float sy) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%.3g%s", out.empty() ? "" : " ", std::round(v.Length(sx, sy, false) * 1e3) / 1e3,
                      v.Opts & VectorFlag::Interruption ? "t" : v.Opts & VectorFlag::MicroWeld ? "w" : "");
        out += buf;
    });
    return out;
}

// An open line of length 1 along x followed by a second line, so that the first is not the last.
std::unique_ptr<CPartFeature> TwoLines()
{
    auto f = std::make_unique<CPartFeature>();
    f->Open = 1;
    f->VectorList.AddTail(Line(1, 0));
    f->VectorList.AddTail(Line(1, 1));
    return f;
}

struct TabFixture : ::testing::Test {
    FakeMachine machine;
    RecordingInteraction ui;
    CLeadSettings lead;
};

TEST_F(TabFixture, TabByClickSplitsTheElement)
{
    struct Case {
        float at, length;
        bool last;
        const char* pieces;
        float leadOut;
    } cases[] = {
        {0.5f, 0.1f, false, "0.5 0.1t 0.4 1", 0},
        {0.95f, 0.1f, false, "0.9 0.1t 1", 0}, // runs past the end: takes the last 0.1
        {0.95f, 0.1f, true, "1", -0.1f},        // on the last element: an end gap
        {0.005f, 0.1f, false, "0.02 0.1t 0.88 1", 0}, // too near the start: moved onto the element
    };
    for (const Case& c : cases) {
        auto f = TwoLines();
        if (c.last)
            f->VectorList.RemoveTail();
        EXPECT_TRUE(f->AddTab(f->VectorList.GetHead(), c.at, 0, c.length, true, lead)) << c.at;
        EXPECT_EQ(Pieces(*f), c.pieces) << c.at;
        EXPECT_FLOAT_EQ(f->LeadOutLen, c.leadOut);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TabFixture, TabsCarryLeadDataAndTheirLength)
{
    auto f = TwoLines();
    lead.LILength = 0.2f;
    f->AddTab(f->VectorList.GetHead(), 0.5f, 0, 0.1f, false, lead);
    const CVector* t = f->VectorList.GetAt(f->VectorList.FindIndex(1));
    EXPECT_EQ(t->Opts, VectorFlag::Interruption | VectorFlag::OwnLeads);
    EXPECT_FLOAT_EQ(t->ArcTol, 0.1f);
    ASSERT_TRUE(t->LeadData);
    EXPECT_FLOAT_EQ(t->LeadData->LeadOutStartX, 0.5f);
    EXPECT_NEAR(std::hypot(t->LeadData->LeadInStartX - 0.6f, t->LeadData->LeadInStartY), 0.2, 1e-5);
}

TEST_F(TabFixture, RefusesShortElementsAndCrowdedTabs)
{
    auto f = TwoLines();
    EXPECT_FALSE(f->AddTab(f->VectorList.GetHead(), 0.2f, 0, 1.0f, true, lead));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Selected segment is too short to add a part tab.");
    // A tab at the end of the first element, then one that would run into it.
    f->AddTab(f->VectorList.GetHead(), 0.95f, 0, 0.1f, true, lead);
    EXPECT_FALSE(f->AddTab(f->VectorList.GetHead(), 0.85f, 0, 0.1f, true, lead));
    EXPECT_EQ(ui.messages.back(), "Requested tab is too close to an existing tab. ");
    EXPECT_EQ(Pieces(*f), "0.9 0.1t 1");
    CVector stranger(1, 1);
    EXPECT_FALSE(f->AddTab(&stranger, 0, 0, 0.1f, true, lead));
}

TEST_F(TabFixture, AutomaticTabsByDistance)
{
    CTabSettings props;
    props.TabLength = 0.1f;
    props.AutoTabNomDist = 10;
    props.AutoTabMinDist = 0.5f;
    props.AutoTabPath = 0;
    CPart part;
    part.Outline = Rectangle(0, 0, 12, 12, 1);
    part.Features.AddTail(Rectangle(2, 2, 3, 3, 0));
    EXPECT_TRUE(part.ApplyAutoTabs(props));
    EXPECT_EQ(Pieces(*part.Outline), "10 0.1t 1.9 8.1 0.1t 3.8 6.2 0.1t 5.7 4.3 0.1t 7.6");
    EXPECT_FLOAT_EQ(part.Outline->LeadOutLen, -0.1f);
    EXPECT_EQ(Pieces(*part.Features.GetHead()), "3 3 3 3"); // "External" leaves holes alone

    part.RemoveAllTabs();
    EXPECT_EQ(Pieces(*part.Outline), "12 12 12 12");
    EXPECT_EQ(part.Outline->LeadOutLen, 0);
}

TEST_F(TabFixture, AutomaticPairAtTheCentre)
{
    CTabSettings props;
    props.TabLength = 0.1f;
    props.AutoTabType = 1;
    props.AutoTabPath = 1;
    props.AutoTabDirection = 0;
    auto f = Rectangle(0, 0, 4, 2, 0);
    f->UpdateExtents(false, false);
    CPart part;
    EXPECT_TRUE(f->ApplyAutoTabs(part, props));
    EXPECT_EQ(Pieces(*f), "2 0.1t 1.9 2 2 0.1t 1.9 2");
    auto outline = Rectangle(0, 0, 4, 2, 1);
    EXPECT_FALSE(outline->ApplyAutoTabs(part, props));
}

struct FakeTabServices : tarnex::part::ITabServices {
    FakeCutMachine machine;
    FakeTabServices()
    {
        machine.full = true;
        tarnex::part::SetTabServices(this);
    }
    ~FakeTabServices() override { tarnex::part::SetTabServices(nullptr); }
    double MicroWeldKerf(int, const CString&) const override { return 0.02; }
};

TEST_F(TabFixture, MicroWeldLeavesThePathSidewaysAndRestarts)
{
    FakeTabServices services;
    CPart part;
    auto f = Rectangle(0, 0, 2, 1, 1);
    EXPECT_TRUE(f->AddMicroWeld(part, f->VectorList.GetHead(), 0.5f, 0, 0.1f, 0.3f, CString("Weld")));
    EXPECT_EQ(Pieces(*f), "0.8w 1.2 1 2 1");
    const CMicroWeldData& w = *f->VectorList.GetHead()->MicroWeld;
    // Outside a counter-clockwise outline: below the bottom edge.
    EXPECT_NEAR(w.WeldStartX, 0.5, 1e-5);
    EXPECT_NEAR(w.WeldStartY, -0.1, 1e-5);
    EXPECT_NEAR(w.WeldRestartX, 0.78, 1e-5);
    EXPECT_EQ(w.WeldProcess.ToUtf8(), "Weld");
    // A weld too long for the rest of the element is pulled back to end 0.02 before its end.
    auto g = Rectangle(0, 0, 2, 1, 1);
    EXPECT_TRUE(g->AddMicroWeld(part, g->VectorList.GetHead(), 1.9f, 0, 0.1f, 0.3f, CString("Weld")));
    EXPECT_EQ(Pieces(*g), "1.98w 0.02 1 2 1");
    CPart holder;
    holder.Outline = std::move(g);
    holder.RemoveAllTabs();
    EXPECT_EQ(Pieces(*holder.Outline), "2 1 2 1"); // the next piece covers the weld's span again
}

// Answers each dialog with the next of its answers, setting the tab length first.
struct FakeTabDialog : ITabDialog, ITabPropsStore {
    std::vector<std::pair<int, float>> answers;
    std::vector<float> shownLengths;
    int stores = 0;
    FakeTabDialog()
    {
        tarnex::part::SetTabDialog(this);
        tarnex::part::SetTabPropsStore(this);
    }
    ~FakeTabDialog() override
    {
        tarnex::part::SetTabDialog(nullptr);
        tarnex::part::SetTabPropsStore(nullptr);
    }
    bool FetchProps(const CString&, int, CTabSettings& props) override
    {
        props.TabLength = 0.1f;
        return true;
    }
    void StoreProps(const CString&, int, const CTabSettings&) override { ++stores; }
    int Show(CTabSettings& values, bool) override
    {
        shownLengths.push_back(values.TabLength);
        auto [answer, length] = answers.at(shownLengths.size() - 1);
        if (length > 0)
            values.TabLength = length;
        return answer;
    }
};

TEST_F(TabFixture, ClicksAddChangeAndDeleteTabs)
{
    FakeTabDialog dialog;
    dialog.answers = {{ITabDialog::kCancel, 0}, {ITabDialog::kOk, 0}, {ITabDialog::kOk, 0.2f},
                      {ITabDialog::kDelete, 0}, {ITabDialog::kOk, 0.3f}, {ITabDialog::kDelete, 0}};
    CPart part;
    auto f = Rectangle(0, 0, 2, 1, 1);
    EXPECT_FALSE(f->EditTabAt(part, f->VectorList.GetHead(), 0.5f, 0)); // cancelled
    EXPECT_EQ(Pieces(*f), "2 1 2 1");
    EXPECT_TRUE(f->EditTabAt(part, f->VectorList.GetHead(), 0.5f, 0));
    EXPECT_EQ(Pieces(*f), "0.5 0.1t 1.4 1 2 1");
    CVector* tab = f->VectorList.GetAt(f->VectorList.FindIndex(1));
    EXPECT_TRUE(f->EditTabAt(part, tab, 0.55f, 0)); // made longer at the same start
    EXPECT_EQ(Pieces(*f), "0.5 0.2t 1.3 1 2 1");
    tab = f->VectorList.GetAt(f->VectorList.FindIndex(1));
    EXPECT_TRUE(f->EditTabAt(part, tab, 0.55f, 0)); // deleted: the edge is whole again
    EXPECT_EQ(Pieces(*f), "2 1 2 1");
    // The end gap is edited through the lead-out length.
    f->LeadOutLen = -0.1f;
    EXPECT_TRUE(f->EditTabAt(part, f->VectorList.GetTail(), 0, 0.05f));
    EXPECT_FLOAT_EQ(f->LeadOutLen, -0.3f);
    EXPECT_TRUE(f->EditTabAt(part, f->VectorList.GetTail(), 0, 0.1f));
    EXPECT_EQ(f->LeadOutLen, 0);
    EXPECT_EQ(dialog.shownLengths, (std::vector<float>{0.1f, 0.1f, 0.1f, 0.2f, 0.1f, 0.3f}));
    EXPECT_EQ(dialog.stores, 2);
}

} // namespace
