#include "part/Part.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"

#include <gtest/gtest.h>

using namespace ops_test;

namespace {

// A path with a right angle, a 45 degree turn and a sharp 135 degree turn.
std::unique_ptr<CPartFeature> Zigzag()
{
    auto f = std::make_unique<CPartFeature>();
    f->Open = 1;
    f->VectorList.AddTail(Line(1, 0));
    f->VectorList.AddTail(Line(1, 1));
    f->VectorList.AddTail(Line(2, 2));
    f->VectorList.AddTail(Line(1, 2));
    return f;
}

TEST(CornerFlags, QualifyByTheMaximumAngle)
{
    struct Case {
        int maxAngle;
        uint16_t expected[4];
    } cases[] = {
        {181, {1, 1, 1, 1}}, // every corner, the last element too
        {100, {1, 0, 1, 0}}, // 90 and 45 degrees; 135 is too open, the last has no corner
        {50, {0, 0, 1, 0}},
        {30, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto f = Zigzag();
        f->SetCornerFlags(VectorFlag::ExactStop, c.maxAngle);
        int i = 0;
        for (const CVector* v : f->VectorList)
            EXPECT_EQ(v->Opts, c.expected[i++]) << c.maxAngle << " element " << i;
    }
}

TEST(CornerFlags, ClearReachesLeadInAndOffsetContoursButNotTextPaths)
{
    auto f = Rectangle(0, 0, 2, 1);
    f->LeadInList.AddTail(Line(0, 0));
    f->LeadInList.GetHead()->Opts = VectorFlag::M45 | VectorFlag::ExactStop;
    f->SetCornerFlags(VectorFlag::M45 | VectorFlag::ExactStop, 181);
    f->Offset = 0.1f;
    f->OffsetFeatures.AddTail(Rectangle(-0.1f, -0.1f, 2.2f, 1.2f));
    f->OffsetFeatures.GetHead()->SetCornerFlags(VectorFlag::M45, 181);
    f->ClearCornerFlags(VectorFlag::M45, 181);
    EXPECT_EQ(f->LeadInList.GetHead()->Opts, VectorFlag::ExactStop);
    for (const CVector* v : f->VectorList)
        EXPECT_EQ(v->Opts, VectorFlag::ExactStop);
    for (const CVector* v : f->OffsetFeatures.GetHead()->VectorList)
        EXPECT_EQ(v->Opts, 0);
    // Exact stops of a lead-in stay when only exact stops are cleared.
    f->ClearCornerFlags(VectorFlag::ExactStop, 181);
    EXPECT_EQ(f->LeadInList.GetHead()->Opts, VectorFlag::ExactStop);

    auto text = Rectangle(0, 0, 1, 1);
    text->Opt |= FeatureFlag::Text;
    text->SetCornerFlags(VectorFlag::ExactStop, 181);
    EXPECT_EQ(text->VectorList.GetHead()->Opts, 0);
}

TEST(CornerFlags, ArcJointsAreNoCorners)
{
    auto f = Circle(0, 0, 1);
    f->VectorList.RemoveAll();
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, 0.6f, 0.8f, 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, -1, 0, 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, 1, 0, 0, 0));
    f->SetCornerFlags(VectorFlag::ExactStop, 181);
    EXPECT_EQ(f->VectorList.GetHead()->Opts, 0);
    CPart part;
    part.Outline = std::move(f);
    part.ClearCornerFlagsAll(VectorFlag::ExactStop, 181);
    part.AddExactStopsToAll(VectorFlag::M68, 181);
    EXPECT_EQ(part.Outline->VectorList.GetTail()->Opts, VectorFlag::M68);
}

} // namespace
