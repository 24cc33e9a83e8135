#include "part/Part.h"
#include "part/ops/PartOpsServices.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ops_test;

namespace {

class FakeAvoidance : public tarnex::part::IFeatureAvoidance {
public:
    std::vector<std::string> calls;
    // Starts at -1 so that a Begin that never ran can be told from one that saw an empty list.
    int preprocessedSeen = -1;
    explicit FakeAvoidance(tarnex::part::CPartServices* into) { into->Avoidance = this; }
    void Begin(CPart& part) override
    {
        preprocessedSeen = part.PreProcessed.GetCount();
        calls.push_back("begin");
    }
    void EnterFeature(int index, CPartFeature&) override { calls.push_back("enter " + std::to_string(index)); }
    // Reports 1 for index 0 alone, so the test can expect RapidClear on the first feature and not
    // on the last.
    int TestClearance(double, double, double, double, int index, int option) override
    {
        calls.push_back("test " + std::to_string(index) + " " + std::to_string(option));
        return index == 0 ? 1 : 0;
    }
    void RelocateLeads(CPart&, int option) override { calls.push_back("relocate " + std::to_string(option)); }
    void End() override { calls.push_back("end"); }
};

// Features tagged by their Feedrate field, which nothing here changes.
std::unique_ptr<CPart> Numbered(const tarnex::part::CPartServices& services, int count)
{
    auto owner = std::make_unique<CPart>(services);
    CPart& part = *owner;
    part.Outline = Rectangle(0, 0, 50, 5, 1);
    for (int i = 0; i < count; ++i) {
        // The unit squares start at x = 1, 4, 7 and so on, which leaves a gap of 2 between
        // neighbours.
        part.Features.AddTail(Rectangle(1 + 3.0f * i, 1, 1, 1, 0));
        part.Features.GetTail()->Feedrate = i;
    }
    return owner;
}

// Joins the indices without a separator, so a result is unambiguous only for parts of at most ten
// features.
std::string Order(const CPart& part)
{
    std::string s;
    for (const CPartFeature* f : part.Features)
        s += std::to_string(f->Feedrate);
    return s;
}

TEST(RapidClearances, TestsEachMoveInOrderAndRestoresPreprocessed)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeAvoidance seq{&services};
    CPart empty(services);
    EXPECT_EQ(empty.UpdateRapidClearances(), 0);
    EXPECT_TRUE(seq.calls.empty());

    auto owner = Numbered(services, 3);
    CPart& part = *owner;
    // The marked head and the feature added below make the two entries that Begin sees; afterwards
    // only the added one may remain.
    part.Features.GetHead()->PreprocessMark = 1;
    part.PreProcessed.AddTail(Rectangle(40, 1, 1, 1, 0));
    EXPECT_EQ(part.UpdateRapidClearances(), 1);
    // A move is tested once the feature it leads to has been entered, so "test 0" follows "enter
    // 1". The last feature has no successor and is tested with option 0.
    EXPECT_EQ(seq.calls, (std::vector<std::string>{"begin", "enter 0", "enter 1", "test 0 1", "enter 2", "test 1 1",
                                                   "test 2 0", "end"}));
    EXPECT_EQ(seq.preprocessedSeen, 2);
    EXPECT_EQ(part.PreProcessed.GetCount(), 1);
    const CPartFeature* first = part.Features.GetHead();
    EXPECT_TRUE(first->Opt & FeatureFlag::RapidClear);
    EXPECT_FALSE(part.Features.GetTail()->Opt & FeatureFlag::RapidClear);
    // From the first square's end (1, 1) to the second's lead point (4, 1).
    EXPECT_FLOAT_EQ(first->HeadTravelDistance, 3);
}

TEST(SkipFeatures, ReordersByTheSkipCount)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeAvoidance seq{&services};
    // A skip of n takes every (n + 1)th feature, then starts again from the first one left: skip 2
    // gives 0 3, 1 4, 2 5. A skip beyond the count keeps the order, and a negative one is refused.
    struct Case {
        int features, skip;
        const char* order;
        bool result;
    } cases[] = {{6, 1, "024135", true}, {6, 2, "031425", true}, {6, 0, "012345", true},
                 {6, 9, "012345", true}, {2, 1, "01", true},     {6, -1, "012345", false}};
    for (const Case& c : cases) {
        auto owner = Numbered(services, c.features);
        CPart& part = *owner;
        part.Features.GetHead()->SetMarkA(true);
        EXPECT_EQ(part.SkipFeatures(c.skip), c.result);
        EXPECT_EQ(Order(part), c.order) << c.skip;
    }
    auto owner = Numbered(services, 4);
    CPart& part = *owner;
    part.Features.GetHead()->SetMarkB(true);
    part.Features.GetHead()->SetMarkA(true);
    // Setting mark A after mark B leaves one bit of the pair, so the two marks exclude each other.
    EXPECT_EQ(part.Features.GetHead()->Opt & 0x1800000u, 0x800000u);
    part.SkipFeatures(1);
    for (const CPartFeature* f : part.Features)
        EXPECT_EQ(f->Opt & 0x1800000u, 0u);
}

} // namespace
