// The writer's sequencing questions answered by the part-editing subsystem on the sample nest.
#include "nc/writer/NcSequencingService.h"

#include "NcWriterFixture.h"

#include <gtest/gtest.h>

using nctest::Sample;

namespace {

CNestLayout& FirstLayout(CNest& nest) { return *nest.LayoutList.GetHead(); }

} // namespace

TEST(NcSequencingService, ARapidIsClearOnlyWhenItCrossesNoPlacedPath)
{
    Sample s(5);
    ASSERT_EQ(s.nest->LoadAllParts(), 318);
    CNestLayout& layout = FirstLayout(*s.nest);
    tarnex::nc::CNcSequencingService& service = tarnex::nc::NcSequencingService();
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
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
    ASSERT_EQ(s.nest->LoadAllParts(), 318);
    const CPart* plate = s.nest->FindPart(s.platePath);
    const CPart* tab = s.nest->FindPart(s.tabPath);
    ASSERT_TRUE(plate && tab);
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
    inHole.YMatrix = inHole.YLoc = 3.5;
    outside.XMatrix = outside.XLoc = 20;
    outside.YMatrix = outside.YLoc = 20;
    tarnex::nc::CNcSequencingService& service = tarnex::nc::NcSequencingService();
    EXPECT_EQ(service.IsInsideOf(*plate, plateAt, *tab, inHole), plate->Features.GetHead());
    EXPECT_EQ(service.IsInsideOf(*plate, plateAt, *tab, outside), nullptr);
    EXPECT_EQ(service.IsInsideOf(*tab, inHole, *plate, plateAt), nullptr);
}

TEST(NcSequencingService, TheWriterRunsWithIt)
{
    Sample s(5);
    s.writerServices.Sequencing = &tarnex::nc::NcSequencingService();
    ASSERT_EQ(s.Write("real-sequencing.cnc"), 318)
        << (s.interaction.messages.empty() ? "" : s.interaction.messages[0].ToUtf8());
}
