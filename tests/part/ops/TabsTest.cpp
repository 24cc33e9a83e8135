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
        std::snprintf(buf, sizeof buf, "%s%.3g%s", out.empty() ? "" : " ",
                      std::round(v.Length(sx, sy, false) * 1e3) / 1e3,
                      v.Opts & VectorFlag::Interruption ? "t"
                      : v.Opts & VectorFlag::MicroWeld  ? "w"
                                                        : "");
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
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    RecordingInteraction ui{&services};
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
        {0.95f, 0.1f, false, "0.9 0.1t 1", 0},        // runs past the end: takes the last 0.1
        {0.95f, 0.1f, true, "1", -0.1f},              // on the last element: an end gap
        {0.005f, 0.1f, false, "0.02 0.1t 0.88 1", 0}, // too near the start: moved onto the element
    };
    for (const Case& c : cases) {
        auto f = TwoLines();
        if (c.last)
            f->VectorList.RemoveTail();
        EXPECT_TRUE(f->AddTab(services, f->VectorList.GetHead(), c.at, 0, c.length, true, lead)) << c.at;
        EXPECT_EQ(Pieces(*f), c.pieces) << c.at;
        EXPECT_FLOAT_EQ(f->Lead.LeadOutLength, c.leadOut);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TabFixture, TabsCarryLeadDataAndTheirLength)
{
    auto f = TwoLines();
    lead.LILength = 0.2f;
    f->AddTab(services, f->VectorList.GetHead(), 0.5f, 0, 0.1f, false, lead);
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
    EXPECT_FALSE(f->AddTab(services, f->VectorList.GetHead(), 0.2f, 0, 1.0f, true, lead));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Selected segment is too short to add a part tab.");
    // A tab at the end of the first element, then one that would run into it.
    f->AddTab(services, f->VectorList.GetHead(), 0.95f, 0, 0.1f, true, lead);
    EXPECT_FALSE(f->AddTab(services, f->VectorList.GetHead(), 0.85f, 0, 0.1f, true, lead));
    EXPECT_EQ(ui.messages.back(), "Requested tab is too close to an existing tab. ");
    EXPECT_EQ(Pieces(*f), "0.9 0.1t 1");
    CVector stranger(1, 1);
    EXPECT_FALSE(f->AddTab(services, &stranger, 0, 0, 0.1f, true, lead));
}

TEST_F(TabFixture, AutomaticTabsByDistance)
{
    CTabSettings props;
    props.TabLength = 0.1f;
    props.AutoTabNomDist = 10;
    props.AutoTabMinDist = 0.5f;
    props.AutoTabPath = 0;
    CPart part(services);
    part.Outline = Rectangle(0, 0, 12, 12, 1);
    part.Features.AddTail(Rectangle(2, 2, 3, 3, 0));
    EXPECT_TRUE(part.ApplyAutoTabs(props));
    EXPECT_EQ(Pieces(*part.Outline), "10 0.1t 1.9 8.1 0.1t 3.8 6.2 0.1t 5.7 4.3 0.1t 7.6");
    EXPECT_FLOAT_EQ(part.Outline->Lead.LeadOutLength, -0.1f);
    EXPECT_EQ(Pieces(*part.Features.GetHead()), "3 3 3 3"); // "External" leaves holes alone

    part.RemoveAllTabs();
    EXPECT_EQ(Pieces(*part.Outline), "12 12 12 12");
    EXPECT_EQ(part.Outline->Lead.LeadOutLength, 0);
}

TEST_F(TabFixture, AutomaticPairAtTheCentre)
{
    CTabSettings props;
    props.TabLength = 0.1f;
    props.AutoTabType = 1;
    props.AutoTabPath = 1;
    props.AutoTabDirection = 0;
    auto f = Rectangle(0, 0, 4, 2, 0);
    f->UpdateExtents(services, false, false);
    CPart part(services);
    EXPECT_TRUE(f->ApplyAutoTabs(part, props));
    EXPECT_EQ(Pieces(*f), "2 0.1t 1.9 2 2 0.1t 1.9 2");
    auto outline = Rectangle(0, 0, 4, 2, 1);
    EXPECT_FALSE(outline->ApplyAutoTabs(part, props));
}

struct FakeTabServices : tarnex::part::ITabServices {
    FakeCutMachine machine;
    explicit FakeTabServices(tarnex::part::CPartServices* into) : machine(into)
    {
        machine.full = true;
        into->Tabs = this;
    }
    double MicroWeldKerf(int, const CString&) const override { return 0.02; }
};

TEST_F(TabFixture, MicroWeldLeavesThePathSidewaysAndRestarts)
{
    FakeTabServices tabs{&services};
    CPart part(services);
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
    CPart holder(services);
    holder.Outline = std::move(g);
    holder.RemoveAllTabs();
    EXPECT_EQ(Pieces(*holder.Outline), "2 1 2 1"); // the next piece covers the weld's span again
}

// Answers each tab question with the next of its answers (0 OK, 1 Delete, -1 no choice) and
// keeps the questions.
struct FakeTabQuestions : tarnex::CHeadlessInteraction, ITabPropsStore {
    std::vector<int> answers;
    std::vector<std::string> prompts;
    int stores = 0;
    explicit FakeTabQuestions(tarnex::part::CPartServices* into)
    {
        into->Interaction = this;
        into->TabProps = this;
    }
    bool FetchProps(const CString&, int, CTabSettings& props) override
    {
        props.TabLength = 0.1f;
        return true;
    }
    bool StoreProps(const CString&, int, const CTabSettings&) override
    {
        ++stores;
        return true;
    }
    int Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex) override
    {
        prompts.push_back(prompt.ToUtf8());
        EXPECT_EQ(options.size(), 2u);
        EXPECT_EQ(defaultIndex, 0);
        return answers.at(prompts.size() - 1);
    }
};

TEST_F(TabFixture, ClicksAddChangeAndDeleteTabs)
{
    FakeTabQuestions questions{&services};
    questions.answers = {-1, 0, 0, 1, 0, 1};
    CTabSettings longer, gap;
    longer.TabLength = 0.2f;
    gap.TabLength = 0.3f;
    CPart part(services);
    auto f = Rectangle(0, 0, 2, 1, 1);
    const tarnex::part::CPartServices none;
    const CPart unasked(none);
    EXPECT_FALSE(f->EditTabAt(unasked, f->VectorList.GetHead(), 0.5f, 0)); // nobody to ask
    EXPECT_FALSE(f->EditTabAt(part, f->VectorList.GetHead(), 0.5f, 0));    // cancelled
    EXPECT_EQ(Pieces(*f), "2 1 2 1");
    EXPECT_TRUE(f->EditTabAt(part, f->VectorList.GetHead(), 0.5f, 0));
    EXPECT_EQ(Pieces(*f), "0.5 0.1t 1.4 1 2 1");
    CVector* tab = f->VectorList.GetAt(f->VectorList.FindIndex(1));
    EXPECT_TRUE(f->EditTabAt(part, tab, 0.55f, 0, &longer)); // made longer at the same start
    EXPECT_EQ(Pieces(*f), "0.5 0.2t 1.3 1 2 1");
    tab = f->VectorList.GetAt(f->VectorList.FindIndex(1));
    EXPECT_TRUE(f->EditTabAt(part, tab, 0.55f, 0)); // deleted: the edge is whole again
    EXPECT_EQ(Pieces(*f), "2 1 2 1");
    // The end gap is edited through the lead-out length.
    f->Lead.LeadOutLength = -0.1f;
    EXPECT_TRUE(f->EditTabAt(part, f->VectorList.GetTail(), 0, 0.05f, &gap));
    EXPECT_FLOAT_EQ(f->Lead.LeadOutLength, -0.3f);
    EXPECT_TRUE(f->EditTabAt(part, f->VectorList.GetTail(), 0, 0.1f));
    EXPECT_EQ(f->Lead.LeadOutLength, 0);
    // Each question shows the length the tab, the gap or the part properties hold.
    std::vector<std::string> shown;
    for (const char* length : {"0.1", "0.1", "0.1", "0.2", "0.1", "0.3"})
        shown.push_back(std::string("Add/Modify Part Tab: length ") + length);
    EXPECT_EQ(questions.prompts, shown);
    EXPECT_EQ(questions.stores, 2);
}

} // namespace
