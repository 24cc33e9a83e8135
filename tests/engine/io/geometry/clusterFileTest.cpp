// The cluster file: members with their placements, the unified switch and lead-entity blocks.

#include "engine/io/geometry/clusterFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

using namespace zorafit;

namespace {

// One text runs through the member list, the switch and two lead blocks. The same clusterFile
// object then takes two more reads, so the later checks also show that a read begins from empty
// lists.
TEST(ClusterFile, MembersSwitchAndLeadBlocksInFileOrder)
{
    // The leading 2 is the member count. Each member gives a name, a placement count and four
    // numbers per placement (x, y, angle, mirror), so a.prf takes eight numbers and its second
    // placement is 10.5 0 90 1. The lone 1 after the members is the unified switch. Words up to
    // LEADENTS are passed over, even a bare END.
    const char* text = "2\n"
                       "a.prf 2  0 0 0 0   10.5 0 90 1\n"
                       "b.dxf 1  5 5 180 0\n"
                       "1\n"
                       "free comment words END here\n"
                       "LEADENTS\n"
                       " LEADIN CUTTERDIA 0.4 ANGLE 45 LINE 0 0 1 1 END LEADOUT ARC 0 0 1 0 1.5 END LEADIN\n"
                       " LEADOUT LINE 1 1 2 2 END LEADOUT\n"
                       "END LEADENTS\n"
                       "LEADENTS LEADIN END LEADIN END LEADENTS\n";
    clusterFile c;
    ASSERT_EQ(clusterReadText(text, c), clusterRead);
    ASSERT_EQ(c.members.size(), 2u);
    EXPECT_EQ(c.members[0].name, "a.prf");
    ASSERT_EQ(c.members[0].placements.size(), 2u);
    EXPECT_EQ(c.members[0].placements[1].x, 10.5);
    EXPECT_EQ(c.members[0].placements[1].angle, 90);
    EXPECT_EQ(c.members[0].placements[1].mirror, 1);
    EXPECT_EQ(c.unifiedGeometry, 1);
    ASSERT_EQ(c.leadBlocks.size(), 2u);
    const clusterLead& in = c.leadBlocks[0].leadIns.at(0);
    EXPECT_EQ(in.kind, 1);
    EXPECT_EQ(in.angle, 45);
    EXPECT_EQ(in.cutterDiameter, 0.4);
    ASSERT_EQ(in.entities.size(), 2u); // "END LEADOUT" inside a lead-in is passed over
    EXPECT_EQ(in.entities[1].sweep, 1.5);
    // This lead-out has no CUTTERDIA, so it reads 0.0; the 0.4 of the lead-in before it does not
    // carry over.
    EXPECT_EQ(c.leadBlocks[0].leadOuts.at(0).cutterDiameter, 0.0);
    // A lead-in without entities still counts as one.
    EXPECT_EQ(c.leadBlocks[1].leadIns.size(), 1u);

    // No members and a switch of 0. The two members and two blocks of the first read must be gone.
    ASSERT_EQ(clusterReadText("0 0", c), clusterRead);
    EXPECT_TRUE(c.members.empty() && c.leadBlocks.empty());

    // A placement field that is no number reads as 0 and still takes its token.
    ASSERT_EQ(clusterReadText("1 a 2 x y z w 1 2 3 4 1", c), clusterRead);
    // The words x y z w use up the four fields of the first placement, so 1 2 3 4 fall to the
    // second, whose angle is 3, and the last 1 is the switch.
    ASSERT_EQ(c.members.at(0).placements.size(), 2u);
    EXPECT_EQ(c.members[0].placements[0].x, 0.0);
    EXPECT_EQ(c.members[0].placements[1].angle, 3.0);
    EXPECT_EQ(c.unifiedGeometry, 1);
}

TEST(ClusterFile, DamagedFilesGiveTheirStatus)
{
    struct Case {
        std::string text;
        int status;
    };
    // The lead cases begin with a valid "0 0", so the damage lies in the lead section alone. The
    // last three break a count or the name length before any lead is reached.
    const Case cases[] = {
        {"0 0 LEADENTS LEADIN LINE 0 0 1 1", clusterBadLeads}, // ends inside a section
        {"0 0 LEADENTS LEADIN BOGUS END LEADIN END LEADENTS", clusterBadLeads},
        {"0 0 LEADENTS LEADIN ARC 0 0 1 0 END LEADIN END LEADENTS", clusterBadLeads}, // no sweep
        {"0 0 LEADENTS END LEADIN", clusterBadLeads},
        {"2000000000 a.prf 1", clusterNotRead}, // more members than the file holds
        {"1 a.prf 1000000 0 0 0 0 0", clusterNotRead},
        {"1 " + std::string(256, 'n') + " 1 0 0 0 0 0", clusterNotRead},
    };
    for (const Case& c : cases) {
        clusterFile cluster;
        EXPECT_EQ(clusterReadText(c.text, cluster), c.status) << c.text;
    }
}

TEST(ClusterFile, ExtensionIsCheckedWithoutCase)
{
    // c.txt and c are never created, yet they give clusterNotCls: the extension is judged before
    // the file is opened. Only none.CLS passes that check and then fails for want of a file.
    tarnex::test::TempFolder folder;
    std::ofstream(folder / "c.cls") << "0 0\n";
    clusterFile c;
    EXPECT_EQ(clusterFileRead((folder / "c.cls").string(), c), clusterRead);
    EXPECT_EQ(clusterFileRead((folder / "c.txt").string(), c), clusterNotCls);
    EXPECT_EQ(clusterFileRead((folder / "c").string(), c), clusterNotCls);
    EXPECT_EQ(clusterFileRead((folder / "none.CLS").string(), c), clusterNotRead);
}

} // namespace
