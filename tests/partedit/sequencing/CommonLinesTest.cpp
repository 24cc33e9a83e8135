/*
 * Checks how plates that share an edge are grouped and cut so that the shared stretch is cut once.
 * Row builds a nest with one layout of neighbouring plates and their common edges; a test may
 * replace those edges, then calls BuildCommonLines and reads the group's members by their
 * position, counted from 1. Expected lengths come from the plate outline of 30 less the shared
 * stretches. The members point at instances of the layout, so the Row has to outlive the group
 * list.
 */
#include "partedit/sequencing/CommonLines.h"

#include "SequencingFixtures.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

using namespace seq_test;
using tarnex::sequencing::BuildCommonLines;
using tarnex::sequencing::CCLSubPart;
using tarnex::sequencing::CCommonLineGroupList;
using tarnex::sequencing::CommonLineListGetAt;

namespace {

// Plates of 10 x 5 side by side along x, sharing their vertical edges.
struct Row {
    // The nest is declared after the services it is built with, so it is destroyed before them.
    Services s;
    tarnex::nest::CNestServices nestServices;
    std::unique_ptr<CNest> nest;
    // Points into the nest's layout list, which owns the layout.
    CNestLayout* layout = nullptr;

    // Ids follow the position in the row and the sequence numbers come from the caller. Row({3, 1,
    // 2}) puts id 1 with sequence 3 at x 0, id 2 with sequence 1 at x 10 and id 3 with sequence 2
    // at x 20.
    explicit Row(std::vector<int> sequences)
    {
        nestServices.PartServices = &s.services;
        nest = std::make_unique<CNest>(nestServices);
        auto p = Plate(s.services, 10, 5);
        p->FileName = CString(u"plate");
        nest->LoadedParts.AddTail(std::move(p));
        nest->LayoutList.AddTail(std::make_unique<CNestLayout>());
        layout = nest->LayoutList.GetTail();
        auto list = std::make_unique<CInstanceList>();
        // The same text as the FileName of the loaded plate, which ties the instances to that
        // part.
        list->Part = CString(u"plate");
        list->ID = CString(u"3");
        for (size_t k = 0; k < sequences.size(); ++k) {
            auto i = std::make_unique<CPartInstance>();
            i->Id = int(k) + 1;
            i->Sequence = sequences[k];
            i->XMatrix = i->XLoc = 10.0 * double(k);
            i->Length = 10;
            i->Height = 5;
            list->Instances.AddTail(std::move(i));
        }
        layout->InstanceLists.AddTail(std::move(list));
        // Neighbours share the full height: three plates get edges 1-2 at x 10 and 2-3 at x 20.
        // Writing k + 1 < size keeps an empty row from wrapping the unsigned size below zero.
        for (size_t k = 0; k + 1 < sequences.size(); ++k)
            AddEdge(int(k) + 1, int(k) + 2, 10.0 * double(k + 1), 0, 5);
    }
    // The second edge is the same stretch with its ends swapped, because two outlines that run the
    // same way round pass their common side in opposite directions.
    void AddEdge(int id1, int id2, double x, double y1, double y2)
    {
        auto e = std::make_unique<CCommonEdge>();
        e->Id1 = id1;
        e->Id2 = id2;
        e->Edge1x1 = e->Edge1x2 = x;
        e->Edge1y1 = y1;
        e->Edge1y2 = y2;
        e->Edge2x1 = e->Edge2x2 = x;
        e->Edge2y1 = y2;
        e->Edge2y2 = y1;
        layout->CommonEdges.AddTail(std::move(e));
    }
    CPartInstance& Instance(int id) { return *layout->FindInstanceById(id); }
};

double PieceLength(const CCLSubPart& m)
{
    double total = 0;
    for (CPartFeature* p : m.Pieces) {
        // The length is computed afresh before it is read. The pieces are held by pointer, so this
        // changes them although the member is const.
        p->ComputeCutLength();
        total += p->CutLength();
    }
    return total;
}

// The first plate keeps its whole outline of 30. The second leaves out the shared 5 and runs from
// (10, 0) over (20, 0) and (20, 5) to (10, 5), which is 10 + 5 + 10 = 25.
TEST(CommonLines, TwoPartsCutTheSharedEdgeOnce)
{
    Row row({1, 2});
    CCommonLineGroupList groups;
    ASSERT_EQ(BuildCommonLines(groups, *row.layout, *row.nest, false, nullptr), tarnex::kStatusSuccess);
    ASSERT_EQ(groups.Groups.size(), 1u);
    const auto& g = *groups.Groups[0];
    const CCLSubPart* first = CommonLineListGetAt(g, 1);
    const CCLSubPart* second = CommonLineListGetAt(g, 2);
    ASSERT_TRUE(first && second);
    // One past the last position gives null, which is how the test knows that the group has two
    // members.
    EXPECT_EQ(CommonLineListGetAt(g, 3), nullptr);
    EXPECT_EQ(first->Instance->Id, 1);
    EXPECT_EQ(first->Pieces.GetCount(), 1);
    EXPECT_NEAR(PieceLength(*first), 30, 1e-4);
    // The second is one piece from the far end of the shared stretch round to its near end.
    ASSERT_EQ(second->Pieces.GetCount(), 1);
    const CPartFeature& piece = *second->Pieces.GetHead();
    EXPECT_NEAR(PieceLength(*second), 25, 1e-4);
    EXPECT_FLOAT_EQ(piece.X, 10);
    EXPECT_FLOAT_EQ(piece.Y, 0);
    EXPECT_FLOAT_EQ(piece.VectorList.GetTail()->X, 10);
    EXPECT_FLOAT_EQ(piece.VectorList.GetTail()->Y, 5);
    EXPECT_EQ(piece.CommonLinePiece, 1);
    EXPECT_EQ(first->SharedLength, 5);
}

TEST(CommonLines, ChainStartsAtTheLowestSequenceAndNumbersTheGroupInOrder)
{
    // A-B-C with B first: B is whole, A and C each leave out their line with B, and the group's
    // numbers are consecutive in group order.
    Row row({3, 1, 2});
    // Position and sequence number agree: id 2 comes first, then its neighbour id 3 with sequence
    // 2, then id 1 with sequence 3.
    CCommonLineGroupList groups;
    ASSERT_EQ(BuildCommonLines(groups, *row.layout, *row.nest, false, nullptr), tarnex::kStatusSuccess);
    const auto& g = *groups.Groups[0];
    EXPECT_EQ(CommonLineListGetAt(g, 1)->Instance->Id, 2);
    EXPECT_EQ(CommonLineListGetAt(g, 2)->Instance->Id, 3);
    EXPECT_EQ(CommonLineListGetAt(g, 3)->Instance->Id, 1);
    double total = 0, outlines = 0, shared = 0;
    for (int n = 1; n <= 3; ++n) {
        const CCLSubPart* m = CommonLineListGetAt(g, n);
        total += PieceLength(*m);
        outlines += 30;
        // Only the member at position 1 is whole, so the sum is 90 - 10 = 80.
        shared += n == 1 ? 0 : 5;
        EXPECT_EQ(m->Instance->Sequence, n);
    }
    EXPECT_NEAR(total, outlines - shared, 0.001);
    EXPECT_NEAR(PieceLength(*CommonLineListGetAt(g, 1)), 30, 1e-4);
}

TEST(CommonLines, TwoStretchesOnOneEdgeGiveTwoPiecesShortestFirst)
{
    Row row({1, 2});
    // The full-height edge made by the constructor has to go first, or it would cover both
    // stretches.
    row.layout->CommonEdges.RemoveAll();
    row.AddEdge(1, 2, 10, 0, 1);
    row.AddEdge(1, 2, 10, 3, 5);
    CCommonLineGroupList groups;
    ASSERT_EQ(BuildCommonLines(groups, *row.layout, *row.nest, false, nullptr), tarnex::kStatusSuccess);
    // With y 0 to 1 and y 3 to 5 shared, the second plate keeps the 2 between them and the 25
    // round its other three sides.
    const CCLSubPart* second = CommonLineListGetAt(*groups.Groups[0], 2);
    ASSERT_EQ(second->Pieces.GetCount(), 2);
    second->Pieces.GetHead()->ComputeCutLength();
    second->Pieces.GetTail()->ComputeCutLength();
    EXPECT_NEAR(second->Pieces.GetHead()->CutLength(), 2, 1e-4);
    EXPECT_NEAR(second->Pieces.GetTail()->CutLength(), 25, 1e-4);
}

// With the flag set, the piece starts 0.02 up the shared side, at (10, 0.02), and first runs down
// to the corner at y 0. That short run and the three remaining sides make four vectors.
TEST(CommonLines, OlderControlsStartEveryPieceOnTheCutLine)
{
    Row row({1, 2});
    CCommonLineGroupList groups;
    ASSERT_EQ(BuildCommonLines(groups, *row.layout, *row.nest, true, nullptr), tarnex::kStatusSuccess);
    const CPartFeature& piece = *CommonLineListGetAt(*groups.Groups[0], 2)->Pieces.GetHead();
    EXPECT_FLOAT_EQ(piece.X, 10);
    EXPECT_NEAR(piece.Y, 0.02, 1e-6);
    EXPECT_FLOAT_EQ(piece.VectorList.GetHead()->Y, 0);
    EXPECT_EQ(piece.VectorList.GetCount(), 4);
}

TEST(CommonLines, UnbuildablePiecesFailTheLayoutWithTheMessage)
{
    Row row({1, 2});
    // An edge whose ends lie on no element of the second part's outline.
    row.layout->CommonEdges.RemoveAll();
    auto e = std::make_unique<CCommonEdge>();
    e->Id1 = 1;
    e->Id2 = 2;
    e->Edge1x1 = 10;
    e->Edge1y1 = 0;
    e->Edge1x2 = 10;
    e->Edge1y2 = 5;
    // The second plate covers x 10 to 20 and y 0 to 5, so a line at x 13 from y 4 to y 1 runs
    // through its inside. The first plate's edge is a proper one, which leaves the second as the
    // cause of the failure.
    e->Edge2x1 = e->Edge2x2 = 13;
    e->Edge2y1 = 4;
    e->Edge2y2 = 1;
    row.layout->CommonEdges.AddTail(std::move(e));
    Recorder r;
    CCommonLineGroupList groups;
    // The failure has to show in four places: the returned status, the status kept in the groups,
    // one message to the recorder and an error text.
    EXPECT_EQ(BuildCommonLines(groups, *row.layout, *row.nest, false, &r), tarnex::sequencing::kCommonLineError);
    EXPECT_EQ(groups.Status, tarnex::sequencing::kCommonLineError);
    EXPECT_EQ(r.Count("message Error in common line sequencing"), 1);
    EXPECT_FALSE(groups.Error.IsEmpty());
}

} // namespace
