#include "part/Part.h"
#include "part/ops/CornerStatus.h"
#include "part/ops/PartOpsServices.h"
#include "platform/StringTable.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ops_test;
using namespace tarnex::part;

namespace {

struct Pt {
    float x, y;
};

std::vector<Pt> Ends(const CPartFeature& f)
{
    std::vector<Pt> out;
    for (const CVector* v : f.VectorList)
        out.push_back({v->X, v->Y});
    return out;
}

void ExpectSameEnds(const CPartFeature& f, const std::vector<Pt>& ends)
{
    ASSERT_EQ(f.VectorList.GetCount(), int(ends.size()));
    int i = 0;
    for (const CVector* v : f.VectorList) {
        EXPECT_FLOAT_EQ(v->X, ends[i].x) << "element " << i;
        EXPECT_FLOAT_EQ(v->Y, ends[i].y) << "element " << i;
        ++i;
    }
}

CVector* At(const CPartFeature& f, int i) { return f.VectorList.GetAt(f.VectorList.FindIndex(i)); }

// Two perpendicular lines of length 1 meeting at (1, 0).
std::unique_ptr<CPartFeature> Elbow(bool leftTurn)
{
    auto f = std::make_unique<CPartFeature>();
    f->Open = 1;
    f->VectorList.AddTail(Line(1, 0));
    f->VectorList.AddTail(Line(1, leftTurn ? 1.0f : -1.0f));
    return f;
}

TEST(CornerRadius, JoinsTwoPerpendicularLinesWithAQuarterArc)
{
    const tarnex::part::CPartServices services;
    struct Case {
        bool leftTurn;
        uint8_t kind;
    } cases[] = {{true, kCounterClockwiseArc}, {false, kClockwiseArc}};
    for (const Case& c : cases) {
        auto f = Elbow(c.leftTurn);
        const float side = c.leftTurn ? 1.0f : -1.0f;
        CFloatBox box;
        ASSERT_TRUE(f->AddCornerRadius(f->VectorList.GetHead(), 0.1f, 0, &box));
        ASSERT_EQ(f->VectorList.GetCount(), 3);
        const CVector* arc = At(*f, 1);
        EXPECT_NEAR(At(*f, 0)->X, 0.9f, 1e-5f);
        EXPECT_NEAR(At(*f, 0)->Y, 0, 1e-5f);
        EXPECT_EQ(arc->G, c.kind);
        EXPECT_EQ(arc->Opts, VectorFlag::CornerRadius);
        EXPECT_NEAR(arc->X, 1, 1e-5f);
        EXPECT_NEAR(arc->Y, 0.1f * side, 1e-5f);
        EXPECT_NEAR(arc->CX, 0.9f, 1e-5f);
        EXPECT_NEAR(arc->CY, 0.1f * side, 1e-5f);
        EXPECT_FLOAT_EQ(arc->OrgX, 1);
        EXPECT_FLOAT_EQ(arc->OrgY, 0);
        EXPECT_NEAR(arc->Sweep(At(*f, 0)->X, At(*f, 0)->Y), 1.5708f, 1e-3f);
        // The redraw box holds the arc's circle and the former corner.
        EXPECT_NEAR(box.MinX, 0.8f, 1e-5f);
        EXPECT_NEAR(box.MaxX, 1.0f, 1e-5f);

        ASSERT_TRUE(f->RemoveCornerRadius(services, f->VectorList.GetAt(f->VectorList.FindIndex(1)), nullptr));
        ExpectSameEnds(*f, {{1, 0}, {1, side}});
    }
}

TEST(CornerRadius, RefusesWhatItCannotPlaceAndLeavesThePath)
{
    const tarnex::part::CPartServices services;
    auto f = Elbow(true);
    EXPECT_FALSE(f->AddCornerRadius(f->VectorList.GetHead(), 0.1f, 0.95f, nullptr));
    ExpectSameEnds(*f, {{1, 0}, {1, 1}});
    // The last element has no corner; a straight joint has no meeting point of its offsets.
    EXPECT_FALSE(f->AddCornerRadius(f->VectorList.GetTail(), 0.1f, 0, nullptr));
    auto straight = std::make_unique<CPartFeature>();
    straight->Open = 1;
    straight->VectorList.AddTail(Line(1, 0));
    straight->VectorList.AddTail(Line(2, 0));
    EXPECT_FALSE(straight->AddCornerRadius(straight->VectorList.GetHead(), 0.1f, 0, nullptr));
    // Two halves of one circle: concentric offsets, no result.
    auto circle = Circle(0, 0, 1);
    EXPECT_FALSE(circle->AddCornerRadius(circle->VectorList.GetHead(), 0.1f, 0, nullptr));
    EXPECT_EQ(circle->VectorList.GetCount(), 2);
    // Text paths and strangers are left alone.
    auto text = Elbow(true);
    text->Opt |= FeatureFlag::Text;
    EXPECT_FALSE(text->AddCornerRadius(text->VectorList.GetHead(), 0.1f, 0, nullptr));
    CVector stranger(1, 0);
    EXPECT_FALSE(f->AddCornerRadius(&stranger, 0.1f, 0, nullptr));
    EXPECT_FALSE(f->RemoveCornerRadius(services, f->VectorList.GetHead(), nullptr));
}

TEST(CornerRadius, BetweenALineAndAnArcTouchesBoth)
{
    // A half disc: the bottom line, then the counter-clockwise arc back over the top.
    auto f = std::make_unique<CPartFeature>();
    f->X = f->Lead.LeadInStartX = -1;
    f->VectorList.AddTail(Line(1, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, -1, 0, 0, 0));
    ASSERT_TRUE(f->AddCornerRadius(f->VectorList.GetHead(), 0.2f, 0, nullptr));
    const CVector* line = At(*f, 0);
    const CVector* arc = At(*f, 1);
    const float r = arc->Radius();
    EXPECT_NEAR(r, 0.2f, 1e-4f);
    EXPECT_NEAR(arc->CY, 0.2f, 1e-5f);
    EXPECT_NEAR(arc->CX, std::sqrt(0.8f * 0.8f - 0.2f * 0.2f), 1e-4f);
    EXPECT_NEAR(line->X, arc->CX, 1e-4f);
    // The arc ends on the unit circle, where the two circles touch.
    EXPECT_NEAR(std::hypot(arc->X, arc->Y), 1.0f, 1e-4f);
    EXPECT_NEAR(std::hypot(arc->X - arc->CX, arc->Y - arc->CY), 0.2f, 1e-4f);
}

TEST(CornerRadius, AddToAllToggleAndRemoveAll)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CPart part(services);
    part.Outline = Rectangle(0, 0, 2, 1);
    part.Features.AddTail(Rectangle(0.5f, 0.25f, 0.5f, 0.5f, 0));
    const std::vector<Pt> outline = Ends(*part.Outline);
    EXPECT_TRUE(part.AddCornerRadiusToAll(100, 0.1f, 0));
    // Three corners each: the last element's corner is the start point.
    EXPECT_EQ(part.Outline->VectorList.GetCount(), 7);
    EXPECT_EQ(part.Features.GetHead()->VectorList.GetCount(), 7);
    // A limit below the corner angle adds none.
    CPart sharp(services);
    sharp.Outline = Rectangle(0, 0, 2, 1);
    EXPECT_FALSE(sharp.AddCornerRadiusToAll(80, 0.1f, 0));

    EXPECT_TRUE(part.RemoveAllCornerRadii());
    ExpectSameEnds(*part.Outline, outline);
    EXPECT_FALSE(part.RemoveAllCornerRadii());

    // Toggling on the path adds the missing ones and then takes them away again.
    EXPECT_TRUE(part.Outline->ToggleCornerRadiiOnPath(services, 181, 0.1f, 0));
    EXPECT_EQ(part.Outline->VectorList.GetCount(), 7);
    EXPECT_TRUE(part.Outline->ToggleCornerRadiiOnPath(services, 181, 0.1f, 0));
    ExpectSameEnds(*part.Outline, outline);

    // A box around one corner only.
    CFloatBox box;
    box.MinX = 1.8f;
    box.MaxX = 2.2f;
    box.MinY = -0.2f;
    box.MaxY = 0.2f;
    EXPECT_TRUE(part.ToggleCornerRadiiInBox(box, 181, 0.1f, 0));
    EXPECT_EQ(part.Outline->VectorList.GetCount(), 5);
    EXPECT_EQ(part.Features.GetHead()->VectorList.GetCount(), 4);
}

TEST(CornerRadius, ClickAddsAndRemoves)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CPart part(services);
    part.Outline = Rectangle(0, 0, 2, 1);
    CFloatBox box;
    EXPECT_EQ(part.ToggleCornerRadiusAt(2.01f, 0.01f, 0.1f, 181, 0.1f, 0, &box), 1);
    ASSERT_EQ(part.Outline->VectorList.GetCount(), 5);
    // A click on the new arc takes it away.
    EXPECT_EQ(part.ToggleCornerRadiusAt(1.97f, 0.03f, 0.1f, 181, 0.1f, 0, &box), 1);
    EXPECT_EQ(part.Outline->VectorList.GetCount(), 4);
    EXPECT_EQ(part.ToggleCornerRadiusAt(5, 5, 0.1f, 181, 0.1f, 0, &box), 0);
}

TEST(CornerLoop, WrapsAnOuterCornerAndComesOffAgain)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 1);
    const std::vector<Pt> before = Ends(*f);
    CFloatBox box;
    ASSERT_EQ(f->AddCornerLoop(services, f->VectorList.GetHead(), 0.1f, &box), tarnex::kStatusSuccess);
    ASSERT_EQ(f->VectorList.GetCount(), 5);
    const CVector* arc = At(*f, 1);
    // The bottom edge runs on past the corner, a clockwise loop turns round, and the right edge
    // starts below the corner.
    EXPECT_NEAR(At(*f, 0)->X, 2.1f, 1e-5f);
    EXPECT_NEAR(At(*f, 0)->Y, 0, 1e-5f);
    EXPECT_EQ(arc->G, kClockwiseArc);
    EXPECT_EQ(arc->Opts, VectorFlag::CornerLoop);
    EXPECT_NEAR(arc->CX, 2.1f, 1e-5f);
    EXPECT_NEAR(arc->CY, -0.1f, 1e-5f);
    EXPECT_NEAR(arc->X, 2, 1e-5f);
    EXPECT_NEAR(arc->Y, -0.1f, 1e-5f);
    EXPECT_NEAR(arc->Sweep(2.1f, 0), 3 * 1.5708f, 1e-3f);
    EXPECT_FLOAT_EQ(arc->OrgX, 2);
    EXPECT_FLOAT_EQ(arc->OrgY, 0);
    EXPECT_TRUE(f->HasCornerLoops());

    // Adding again at the same corner removes the loop.
    EXPECT_EQ(f->AddCornerLoop(services, f->VectorList.GetHead(), 0.1f, nullptr), tarnex::kStatusSuccess);
    ExpectSameEnds(*f, before);

    EXPECT_TRUE(f->AddCornerLoops(services, 181, 0.1f));
    EXPECT_EQ(f->VectorList.GetCount(), 7);
    EXPECT_TRUE(f->ToggleCornerLoopsOnPath(services, 181, 0.1f));
    ExpectSameEnds(*f, before);
    EXPECT_FALSE(f->HasCornerLoops());
}

TEST(CornerLoop, RefusalsByStatus)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    // An L-shaped counter-clockwise outline: its corner at (1, 1) turns inwards.
    auto l = std::make_unique<CPartFeature>();
    l->Outline = 1;
    l->CCW = 1;
    for (Pt p : std::vector<Pt>{{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}})
        l->VectorList.AddTail(Line(p.x, p.y));
    const std::vector<Pt> before = Ends(*l);
    EXPECT_EQ(l->AddCornerLoop(services, At(*l, 2), 0.1f, nullptr), kCornerLoopInsideCorner);
    EXPECT_EQ(l->AddCornerLoop(services, l->VectorList.GetTail(), 0.1f, nullptr), kCornerLoopNotAdded);
    CVector stranger(1, 1);
    EXPECT_EQ(l->AddCornerLoop(services, &stranger, 0.1f, nullptr), kCornerLoopNotAdded);
    EXPECT_EQ(l->RemoveCornerLoop(services, &stranger, nullptr), kCornerLoopNotDeleted);
    ExpectSameEnds(*l, before);
    // A clockwise outline takes loops at right turns only.
    l->CCW = 0;
    EXPECT_EQ(l->AddCornerLoop(services, At(*l, 0), 0.1f, nullptr), kCornerLoopInsideCorner);
    EXPECT_EQ(l->AddCornerLoop(services, At(*l, 2), 0.1f, nullptr), tarnex::kStatusSuccess);
    // The loops of all outer corners, not of the inner one.
    l->CCW = 1;
    l->RemoveAllCornerLoops(services);
    ExpectSameEnds(*l, before);
    EXPECT_TRUE(l->AddCornerLoops(services, 181, 0.1f));
    EXPECT_EQ(l->VectorList.GetCount(), 6 + 4);

    CPart part(services);
    part.Outline = Rectangle(0, 0, 4, 4);
    part.Features.AddTail(Rectangle(1, 1, 1, 1, 0));
    EXPECT_EQ(part.ToggleCornerLoopAt(2, 1, 0.05f, 181, 0.1f, nullptr), kCornerLoopNotExterior);
    EXPECT_EQ(part.ToggleCornerLoopAt(9, 9, 0.05f, 181, 0.1f, nullptr), kCornerNothingDone);
    EXPECT_EQ(part.ToggleCornerLoopAt(4, 0, 0.05f, 181, 0.1f, nullptr), tarnex::kStatusSuccess);
    EXPECT_TRUE(part.OutlineHasCornerLoops());
    // A click on the loop takes it away.
    EXPECT_EQ(part.ToggleCornerLoopAt(4.1f, -0.2f, 0.05f, 181, 0.1f, nullptr), tarnex::kStatusSuccess);
    EXPECT_FALSE(part.OutlineHasCornerLoops());
}

TEST(CornerLoop, AtTheHeadOfThePathComesOffWithoutHarm)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 1);
    // The loop at the corner of the last element with the first: the start point.
    ASSERT_EQ(f->AddCornerLoop(services, At(*f, 2), 0.1f, nullptr), tarnex::kStatusSuccess);
    f->RotateStartTo(At(*f, 3));
    f->X = f->VectorList.GetTail()->X;
    f->Y = f->VectorList.GetTail()->Y;
    ASSERT_EQ(f->VectorList.GetHead()->Opts, VectorFlag::CornerLoop);
    EXPECT_EQ(f->RemoveCornerLoop(services, f->VectorList.GetHead(), nullptr), tarnex::kStatusSuccess);
    EXPECT_FALSE(f->HasCornerLoops());
    ASSERT_EQ(f->VectorList.GetCount(), 4);
    EXPECT_FLOAT_EQ(f->X, 0);
    EXPECT_FLOAT_EQ(f->Y, 1);
    EXPECT_FLOAT_EQ(f->VectorList.GetTail()->X, 0);
    EXPECT_FLOAT_EQ(f->VectorList.GetTail()->Y, 1);
}

TEST(CornerLoop, BetweenALineAndAnArcRunsOnTheirExtensions)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    // A half disc outline: the bottom line, then the counter-clockwise arc back over the top.
    auto f = std::make_unique<CPartFeature>();
    f->Outline = 1;
    f->CCW = 1;
    f->X = f->Lead.LeadInStartX = -1;
    f->VectorList.AddTail(Line(1, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, -1, 0, 0, 0));
    ASSERT_EQ(f->AddCornerLoop(services, f->VectorList.GetHead(), 0.1f, nullptr), tarnex::kStatusSuccess);
    const CVector* line = At(*f, 0);
    const CVector* loop = At(*f, 1);
    const float x = std::sqrt(1.1f * 1.1f - 0.1f * 0.1f);
    EXPECT_NEAR(line->X, x, 1e-4f);
    EXPECT_NEAR(line->Y, 0, 1e-5f);
    EXPECT_NEAR(loop->CX, x, 1e-4f);
    EXPECT_NEAR(loop->CY, -0.1f, 1e-5f);
    // The loop ends on the unit circle below the corner, where the arc now begins.
    EXPECT_NEAR(std::hypot(loop->X, loop->Y), 1, 1e-4f);
    EXPECT_LT(loop->Y, 0);
    EXPECT_EQ(f->RemoveCornerLoop(services, At(*f, 1), nullptr), tarnex::kStatusSuccess);
    ExpectSameEnds(*f, {{1, 0}, {-1, 0}});
}

TEST(PartEditStatus, EveryCodeHasItsText)
{
    for (int id : {kLeadFileCannotOpen, kLeadFileReadError, kSegmentTooShortForTab, kTabTooClose, kNoPrecutEdge,
                   kMultiplePrecutEdges, kCornerLoopNotAdded, kCornerLoopNotExterior, kCornerLoopInsideCorner,
                   kCornerLoopNoIntersection, kCornerLoopNotDeleted, kCornerNothingDone})
        EXPECT_FALSE(tarnex::StringTableText(id).empty()) << id;
    EXPECT_EQ(tarnex::StringTableText(kCornerLoopInsideCorner), "Corner loops cannot be added to inside corners.");
}

} // namespace
