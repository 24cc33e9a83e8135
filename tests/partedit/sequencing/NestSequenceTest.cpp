/*
 * Checks the order in which the placed parts of a nest are numbered for cutting. A test builds its
 * nest in NestFixture, calling AddPart for a shape before Place puts copies of it on the single
 * layout, then runs the sequencer, which writes its numbers into the placed instances. The tests
 * read them back through the references Place returned, through Numbers or from the layout's
 * lists. Where several orders would do, they check only that the numbers run from 1 to n and that
 * a part in a hole precedes its container.
 */
#include "partedit/sequencing/CommonLines.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"
#include "partedit/sequencing/NestLevel.h"

#include "SequencingFixtures.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace seq_test;
using tarnex::sequencing::CFeatureAvoidSequencer;
using tarnex::sequencing::CNestedPart;
using tarnex::sequencing::CSequencerSettings;

namespace {

// A nest whose parts are plates with an optional square hole, placed without rotation.
struct NestFixture {
    // Declared before nestServices and nest, which use it: members are destroyed in reverse order,
    // so the services outlive the nest.
    Services s;
    tarnex::nest::CNestServices nestServices;
    std::unique_ptr<CNest> nest;
    CNestLayout* layout = nullptr;
    int nextId = 1;

    NestFixture(double sheetLength, double sheetWidth)
    {
        nestServices.PartServices = &s.services;
        nest = std::make_unique<CNest>(nestServices);
        nest->NestParms = std::make_unique<CNestParms>();
        nest->LayoutList.AddTail(std::make_unique<CNestLayout>());
        layout = nest->LayoutList.GetTail();
        layout->Sheet = CString(u"missing");
        layout->SheetLength = sheetLength;
        layout->SheetWidth = sheetWidth;
    }
    CPart& AddPart(const char* name, float w, float h, float hole = 0)
    {
        auto p = Plate(s.services, w, h);
        if (hole > 0)
            p->Features.AddTail(Rect(s.services, (w - hole) / 2, (h - hole) / 2, hole, hole));
        p->FileName = CString(name);
        // The sequencer needs the area to see a placed part as an obstacle, and Plate leaves it
        // unset. A 20 x 20 plate with a hole of 14 gets 400 - 196 = 204.
        p->Area = double(w) * h - double(hole) * hole;
        nest->LoadedParts.AddTail(std::move(p));
        auto list = std::make_unique<CInstanceList>();
        list->Part = CString(name);
        layout->InstanceLists.AddTail(std::move(list));
        return *nest->LoadedParts.GetTail();
    }
    // Needs an earlier AddPart with the same name. (x, y) is where the part's own origin goes,
    // while XLoc and YLoc give the lower left corner of its box; for a plate the two coincide.
    CPartInstance& Place(const char* name, double x, double y)
    {
        CPart* part = nest->FindPart(CString(name));
        for (CInstanceList* l : layout->InstanceLists)
            if (l->Part == CString(name)) {
                auto i = std::make_unique<CPartInstance>();
                i->Id = nextId++;
                i->XMatrix = x;
                i->YMatrix = y;
                i->XLoc = x + part->MinX;
                i->YLoc = y + part->MinY;
                i->Length = part->MaxX - part->MinX;
                i->Height = part->MaxY - part->MinY;
                l->Instances.AddTail(std::move(i));
                return *l->Instances.GetTail();
            }
        throw std::logic_error("no such part");
    }
    // Goes by part in AddPart order, then by placement within the part, so with several parts the
    // result need not follow the order of the Place calls.
    std::vector<int> Numbers(bool second = false) const
    {
        std::vector<int> n;
        for (const CInstanceList* l : layout->InstanceLists)
            for (const CPartInstance* i : l->Instances)
                n.push_back(second ? i->Sequence2 : i->Sequence);
        return n;
    }
    void Sequence(const CSequencerSettings& settings = {}, tarnex::IInteraction* interaction = nullptr)
    {
        CFeatureAvoidSequencer seq(settings, s.services, interaction);
        seq.SequenceNest(*nest);
    }
};

// True if the numbers are 1 to n, each once: {2, 1, 3} passes, while {0, 1}, {1, 1} and {1, 3}
// fail.
bool IsPermutation(std::vector<int> n)
{
    std::sort(n.begin(), n.end());
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] != int(i) + 1)
            return false;
    return true;
}

TEST(NestedPart, LiesInsideTheContainerAndNamesItsHole)
{
    NestFixture fx(50, 50);
    fx.AddPart("big", 10, 10, 6);
    fx.AddPart("small", 2, 2);
    CPart* big = fx.nest->FindPart(CString(u"big"));
    CPart* small = fx.nest->FindPart(CString(u"small"));
    CNestedPart outer(big, &fx.Place("big", 5, 5));
    CNestedPart inner(small, &fx.Place("small", 9, 9));
    CNestedPart beside(small, &fx.Place("small", 30, 30));
    const CPartFeature* hole = nullptr;
    // The container is the object and the contained part the argument, the reverse of how the call
    // reads. The hole spans 2 to 8 in the plate, so 7 to 13 once placed at 5, and small takes 9 to
    // 11.
    EXPECT_TRUE(outer.IsInsideOf(inner, &hole));
    EXPECT_EQ(hole, big->Features.GetHead());
    EXPECT_FALSE(outer.IsInsideOf(beside, &hole));
    EXPECT_EQ(hole, nullptr);
    EXPECT_FALSE(inner.IsInsideOf(outer));
    EXPECT_FALSE(outer.IsInsideOf(outer));
}

// On both axes big's hole spans 3 to 17, medium lies at 5 to 15 with its hole at 7 to 13, and
// small at 9 to 11. The parts are added container first, so numbering in list order would fail.
TEST(NestSequence, PartsInHolesComeBeforeTheirContainers)
{
    NestFixture fx(60, 30);
    fx.AddPart("big", 20, 20, 14);
    fx.AddPart("medium", 10, 10, 6);
    fx.AddPart("small", 2, 2);
    fx.AddPart("loose", 5, 5);
    CPartInstance& tiny = fx.Place("small", 9, 9);
    CPartInstance& loose1 = fx.Place("loose", 40, 2);
    CPartInstance& big = fx.Place("big", 0, 0);
    CPartInstance& medium = fx.Place("medium", 5, 5);
    CPartInstance& loose2 = fx.Place("loose", 50, 20);
    fx.Sequence();
    EXPECT_TRUE(IsPermutation(fx.Numbers()));
    EXPECT_LT(tiny.Sequence, medium.Sequence);
    EXPECT_LT(medium.Sequence, big.Sequence);
    EXPECT_NE(loose1.Sequence, loose2.Sequence);
    // The same nest again, also after another run: the same numbers.
    const auto first = fx.Numbers();
    fx.Sequence();
    EXPECT_EQ(fx.Numbers(), first);
}

TEST(NestSequence, AlternatingPartsCutEverySecondPartFirst)
{
    NestFixture fx(60, 10);
    fx.AddPart("p", 4, 4);
    std::vector<CPartInstance*> row;
    for (int i = 0; i < 5; ++i)
        row.push_back(&fx.Place("p", 2 + 10.0 * i, 3));
    fx.nest->NestParms->CutDirection = 0;
    fx.nest->NestParms->CutCorner = 2;
    fx.nest->NestParms->CutStyle = 3;
    fx.Sequence();
    std::vector<int> numbers;
    for (const CPartInstance* i : row)
        numbers.push_back(i->Sequence);
    // Parts 0, 2 and 4 get 1, 2 and 3; the pass over parts 1 and 3 then starts again from the same
    // end with 4 and 5.
    EXPECT_EQ(numbers, (std::vector<int>{1, 4, 2, 5, 3}));
}

TEST(NestSequence, RepositionedLayoutNumbersEachPosition)
{
    NestFixture fx(60, 10);
    fx.AddPart("p", 4, 4);
    for (int i = 0; i < 5; ++i) {
        CPartInstance& inst = fx.Place("p", 2 + 10.0 * i, 3);
        // 0 lets a part be numbered in a position and -1 keeps it out, so three parts belong to
        // the first position and two to the second.
        inst.Sequence = i < 3 ? 0 : -1;
        inst.Sequence2 = i < 3 ? -1 : 0;
    }
    fx.layout->Reposition = 1;
    fx.Sequence();
    EXPECT_EQ(fx.layout->FirstPosParts, 3);
    EXPECT_EQ(fx.layout->SecondPosParts, 2);
    std::vector<int> first, second;
    for (const CPartInstance* i : fx.layout->InstanceLists.GetHead()->Instances) {
        if (i->Sequence > 0)
            first.push_back(i->Sequence);
        if (i->Sequence2 > 0)
            second.push_back(i->Sequence2);
    }
    EXPECT_TRUE(IsPermutation(first));
    EXPECT_TRUE(IsPermutation(second));
    // An empty list would pass IsPermutation, so the count is checked as well.
    EXPECT_EQ(first.size(), 3u);
}

TEST(NestSequence, TinyBoundaryStillNumbersEveryPart)
{
    NestFixture fx(0.4, 0.3);
    fx.AddPart("p", 0.1f, 0.1f);
    fx.Place("p", 0.05, 0.05);
    fx.Place("p", 0.25, 0.15);
    for (int corner : {0, 4})
        for (int direction : {0, 2}) {
            fx.nest->NestParms->CutCorner = corner;
            fx.nest->NestParms->CutDirection = direction;
            fx.nest->NestParms->CutStyle = 2;
            fx.Sequence();
            EXPECT_TRUE(IsPermutation(fx.Numbers())) << corner << " " << direction;
        }
}

// The standard fixes the output of mt19937 but not that of uniform_int_distribution, so the nests
// can differ between standard libraries; the checks hold for any draw.
TEST(NestSequence, GeneratedNestsGiveEveryLayoutNumbersOneToN)
{
    for (const unsigned seed : {11u, 12u, 13u}) {
        NestFixture fx(96, 48);
        fx.AddPart("frame", 12, 12, 8);
        fx.AddPart("plug", 3, 3);
        fx.AddPart("washer", 6, 6, 4);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> kind(0, 2);
        std::vector<std::pair<CPartInstance*, CPartInstance*>> inside;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 3; ++j) {
                const double x = 1 + 15.0 * i, y = 1 + 15.0 * j;
                switch (kind(rng)) {
                case 0: {
                    CPartInstance& f = fx.Place("frame", x, y);
                    // The frame's hole spans offsets 2 to 10 and takes the washer at 3 to 9; the
                    // washer's hole spans 4 to 8 and takes the plug at 4.5 to 7.5.
                    CPartInstance& w = fx.Place("washer", x + 3, y + 3);
                    CPartInstance& p = fx.Place("plug", x + 4.5, y + 4.5);
                    inside.emplace_back(&w, &f);
                    inside.emplace_back(&p, &w);
                    break;
                }
                case 1:
                    fx.Place("washer", x, y);
                    break;
                default:
                    fx.Place("plug", x, y);
                    break;
                }
            }
        fx.nest->NestParms->CutCorner = int(seed % 5);
        fx.nest->NestParms->CutDirection = int(seed % 3);
        fx.nest->NestParms->CutStyle = int(seed % 4);
        fx.Sequence();
        EXPECT_TRUE(IsPermutation(fx.Numbers())) << seed;
        for (auto [in, out] : inside)
            EXPECT_LT(in->Sequence, out->Sequence) << seed;
    }
}

} // namespace

namespace {

// The sweep takes a and b in the upper bands, e below. a turned ends its cut at its upper left
// corner: the head would cross a, just cut, on its way to b; from there e is reached clear, and b
// from e. Without the placed parts' areas the sequencer saw no part as an obstacle.
TEST(NestSequence, TheHeadKeepsOffPartsCutWhereAClearOrderExists)
{
    struct Case {
        const char* name;
        bool turned;
        // These are the numbers the parts get, not the order of visits: {1, 3, 2} means a, then e,
        // then b.
        std::vector<int> order; // a, b, e
    };
    const Case cases[] = {
        {"a's cut ends on its far side: e comes between", true, {1, 3, 2}},
        {"every move of the sweep is clear: the sweep stands", false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        NestFixture fx(20, 12);
        fx.AddPart("p", 4, 4);
        CPartInstance& a = fx.Place("p", 6, 5);
        if (c.turned) {
            // A counter-clockwise turn by 270 degrees takes (x, y) to (y, -x), so the origin must
            // move to (6, 9) for the plate to cover 6 to 10 by 5 to 9 as before. XLoc, YLoc and
            // the size therefore stay right.
            a.Angle = 270;
            a.XMatrix = 6;
            a.YMatrix = 9;
        }
        // From a's unturned corner (6, 5) the move to (11, 4.5) runs just below a. From the turned
        // corner (6, 9) it is still at y = 5.4 when x = 10, so it crosses a. From e at (0, 0) it
        // has reached only y = 4.1 there and passes below.
        CPartInstance& b = fx.Place("p", 11, 4.5);
        CPartInstance& e = fx.Place("p", 0, 0);
        fx.Sequence();
        EXPECT_EQ((std::vector<int>{a.Sequence, b.Sequence, e.Sequence}), c.order) << c.name;
    }
}

} // namespace
