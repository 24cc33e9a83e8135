// The writer's sequencing questions answered by the part-editing subsystem on the sample nest.
#include "nc/writer/NcSequencingService.h"

#include "NcWriterFixture.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

using nctest::Sample;

namespace {

// The head is dereferenced unchecked, so the nest must hold at least one layout.
CNestLayout& FirstLayout(CNest& nest) { return *nest.LayoutList.GetHead(); }

} // namespace

TEST(NcSequencingService, ARapidIsClearOnlyWhenItCrossesNoPlacedPath)
{
    Sample s(5);
    ASSERT_EQ(s.nest->LoadAllParts(), tarnex::kStatusSuccess);
    CNestLayout& layout = FirstLayout(*s.nest);
    tarnex::nc::CNcSequencingService& service = tarnex::nc::NcSequencingService();
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        // 1 stands for a clear rapid, 0 for a blocked one. The first plate's hole spans x 4.5 to
        // 7.5, so the move from 5.5 to 6.5 stays inside it, while the move up to y 6.5 crosses the
        // hole's edge at y 5.5.
        int expected;
    } cases[] = {
        {"left of every part", 0.5, 0.5, 0.5, 20, 1},         {"across the first plate", 0.5, 4, 12, 4, 0},
        {"within the first plate's hole", 5.5, 4, 6.5, 4, 1}, {"out of the hole over the plate", 6, 4, 6, 6.5, 0},
        {"into the rotated plate", 22, 5, 27, 5, 0},          {"between the plates", 12, 0.5, 22, 0.5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service.TestPathClearance(*s.nest, layout, c.x1, c.y1, c.x2, c.y2), c.expected) << c.what;
}

TEST(NcSequencingService, APartInAHoleNamesTheHole)
{
    Sample s(5);
    ASSERT_EQ(s.nest->LoadAllParts(), tarnex::kStatusSuccess);
    const CPart* plate = s.nest->FindPart(s.platePath);
    const CPart* tab = s.nest->FindPart(s.tabPath);
    ASSERT_TRUE(plate && tab);
    // These placements are built by hand and are not added to the layout. Each puts its matrix
    // offset and its location at the same point, so the plate covers x 1 to 11 and y 1 to 7.
    CPartInstance plateAt, inHole, outside;
    plateAt.XMatrix = plateAt.XLoc = 1;
    plateAt.YMatrix = plateAt.YLoc = 1;
    plateAt.Length = 10;
    plateAt.Height = 6;
    for (CPartInstance* at : {&inHole, &outside}) {
        at->Length = 2;
        at->Height = 1;
    }
    // The plate's round hole is centred on (6, 4) with radius 1.5 once placed.
    inHole.XMatrix = inHole.XLoc = 5;
    // The tab now spans (5, 3.5) to (7, 4.5); its corners lie about 1.12 from the hole's centre,
    // inside the radius of 1.5.
    inHole.YMatrix = inHole.YLoc = 3.5;
    outside.XMatrix = outside.XLoc = 20;
    outside.YMatrix = outside.YLoc = 20;
    tarnex::nc::CNcSequencingService& service = tarnex::nc::NcSequencingService();
    // The answer is compared by address: it must be the plate's own feature, the first in its
    // list, and not a copy.
    EXPECT_EQ(service.IsInsideOf(*plate, plateAt, *tab, inHole), plate->Features.GetHead());
    EXPECT_EQ(service.IsInsideOf(*plate, plateAt, *tab, outside), nullptr);
    // The possible container comes first, so the order of the pairs matters: swapped, the plate is
    // not inside the tab.
    EXPECT_EQ(service.IsInsideOf(*tab, inHole, *plate, plateAt), nullptr);
}

TEST(NcSequencingService, TheWriterRunsWithIt)
{
    Sample s(5);
    // The service has to be in place before Write, which takes its sequencing answers from it.
    s.writerServices.Sequencing = &tarnex::nc::NcSequencingService();
    ASSERT_EQ(s.Write("real-sequencing.cnc"), tarnex::kStatusSuccess)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
}

namespace {

// Two plates side by side at (12, 14) and (22, 14) that share the edge x = 22 from y = 14 to 20
// (placed at `edgeX`; an edge off both outlines cannot be built).
CNestLayout& AddSharedEdgePair(Sample& s, double edgeX)
{
    CNestLayout& layout = FirstLayout(*s.nest);
    CInstanceList& plates = *layout.InstanceLists.GetHead();
    Sample::Place(plates, 5, 12, 14, 0, 0, 10, 6);
    Sample::Place(plates, 6, 22, 14, 0, 0, 10, 6);
    auto edge = std::make_unique<CCommonEdge>();
    edge->Id1 = 5;
    // Both ids must match the instances placed above, since they tie the edge to its two plates.
    edge->Id2 = 6;
    edge->Edge1x1 = edge->Edge1x2 = edge->Edge2x1 = edge->Edge2x2 = edgeX;
    // The two sides run in opposite directions: the first plate's goes up from y 14 to 20, the
    // second's down from 20 to 14.
    edge->Edge1y1 = edge->Edge2y2 = 14;
    edge->Edge1y2 = edge->Edge2y1 = 20;
    layout.CommonEdges.AddTail(std::move(edge));
    s.nest->SequenceValid = 1;
    return layout;
}

} // namespace

TEST(NcSequencingService, CommonLineGroupsComeFromTheLayoutsSequencing)
{
    Sample s(5);
    ASSERT_EQ(s.nest->LoadAllParts(), tarnex::kStatusSuccess);
    CNestLayout& layout = AddSharedEdgePair(s, 22);
    tarnex::nc::CNcSequencingService& service = tarnex::nc::NcSequencingService();
    std::vector<tarnex::nc::CNcCommonLineGroup> groups;
    CString message;
    ASSERT_EQ(service.CommonLineGroups(*s.nest, layout, groups, message), tarnex::kStatusSuccess) << message.ToUtf8();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].Members.size(), 2u);
    // The group is cut in its members' order, and the first takes the lower cut number.
    const auto& members = groups[0].Members;
    EXPECT_EQ(members[0].Instance->Id, 5);
    EXPECT_EQ(members[1].Instance->Id, 6);
    EXPECT_LT(members[0].Instance->Sequence, members[1].Instance->Sequence);
    for (const auto& m : members) {
        ASSERT_FALSE(m.Pieces.empty());
        for (const CPartFeature* piece : m.Pieces)
            EXPECT_EQ(piece->CommonLinePiece, 1);
    }
    // Asked again, the groups the layout now keeps are handed out, not built anew.
    std::vector<tarnex::nc::CNcCommonLineGroup> again;
    ASSERT_EQ(service.CommonLineGroups(*s.nest, layout, again, message), tarnex::kStatusSuccess);
    // Equal lists of piece pointers mean the same objects; pieces built a second time would have
    // other addresses.
    EXPECT_EQ(again[0].Members[1].Pieces, members[1].Pieces);
}

// The plates span x 12 to 22 and 22 to 32, so an edge at 17 runs through the middle of the first
// and misses the second.
TEST(NcSequencingService, AGroupWhosePiecesCannotBeBuiltStopsTheProgram)
{
    struct Case {
        const char* what;
        double edgeX;
        int expected;
    } cases[] = {{"the shared edge", 22, tarnex::kStatusSuccess}, {"an edge on neither outline", 17, 719}};
    for (const Case& c : cases) {
        // A new sample for each case keeps the messages and the added plates of one from reaching
        // the next.
        Sample s(5);
        ASSERT_EQ(s.nest->LoadAllParts(), tarnex::kStatusSuccess);
        AddSharedEdgePair(s, c.edgeX);
        s.writerServices.Sequencing = &tarnex::nc::NcSequencingService();
        EXPECT_EQ(s.Write("common.cnc"), c.expected) << c.what;
        // A failed run must leave no program file and give at least one message; a successful one
        // writes the file and stays silent.
        EXPECT_EQ(std::filesystem::exists(s.Path("common.cnc")), c.expected == tarnex::kStatusSuccess) << c.what;
        EXPECT_EQ(s.interaction.messages.empty(), c.expected == tarnex::kStatusSuccess) << c.what;
    }
}
