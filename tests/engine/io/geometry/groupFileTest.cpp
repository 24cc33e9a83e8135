// The group file: a count, then member lines of name, quantity and flag.

#include "engine/io/geometry/groupFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

using namespace zorafit;

namespace {

// The three member lines differ in separators and in whether the flag is given; a flag left out
// reads as 0.
TEST(GroupFile, MemberLinesGiveNameQuantityAndFlag)
{
    groupFile g;
    // Blanks, tabs and commas all separate fields, and a run of them counts as one separator. So
    // the third line, with its leading blanks and double comma, still gives disc and 7.
    ASSERT_EQ(groupReadText("3\nbracket.prf 3\nplate.dxf,3,1\n  \t disc ,, 7 \n", g), groupRead);
    ASSERT_EQ(g.members.size(), 3u);
    EXPECT_EQ(g.members[0].name, "bracket.prf");
    EXPECT_EQ(g.members[0].quantity, 3);
    EXPECT_EQ(g.members[0].flag, 0);
    EXPECT_EQ(g.members[1].quantity, 3);
    EXPECT_EQ(g.members[1].flag, 1);
    EXPECT_EQ(g.members[2].name, "disc");
    EXPECT_EQ(g.members[2].quantity, 7);

    // A zero count, a count that is no number and an empty text all give a group without members,
    // not damage. The object still holds the three members from above, so the read has to clear
    // them.
    for (const char* empty : {"0\n", "none\n", ""}) {
        EXPECT_EQ(groupReadText(empty, g), groupRead) << empty;
        EXPECT_TRUE(g.members.empty());
    }
}

TEST(GroupFile, MissingMemberLinesAndOverlongNamesAreDamage)
{
    groupFile g;
    // Fewer lines than announced: no phantom copies of the last line.
    EXPECT_EQ(groupReadText("3\na.prf 1\nb.prf 2\n", g), groupDamaged);
    // The two good lines are dropped as well, so a damaged file leaves no partial group.
    EXPECT_TRUE(g.members.empty());
    EXPECT_EQ(groupReadText("2000000000\na.prf 1\n", g), groupDamaged);
    EXPECT_EQ(groupReadText("1\n" + std::string(256, 'n') + " 1\n", g), groupDamaged);
    // 255 characters is the longest name accepted; one more is damage and is not cut short.
    EXPECT_EQ(groupReadText("1\n" + std::string(255, 'n') + " 1\n", g), groupRead);
    EXPECT_EQ(g.members.at(0).name.size(), 255u);
}

TEST(GroupFile, ExtensionIsCheckedWithoutCase)
{
    tarnex::test::TempFolder folder;
    std::ofstream(folder / "g.grp") << "1\na.prf 2\n";
    // Its content is as valid as that of g.grp, so the refusal comes from the extension. A wrong
    // extension and a missing file share the status groupNotOpened.
    std::ofstream(folder / "g.txt") << "1\na.prf 2\n";
    groupFile g;
    EXPECT_EQ(groupFileRead((folder / "g.grp").string(), g), groupRead);
    EXPECT_EQ(g.members.size(), 1u);
    EXPECT_EQ(groupFileRead((folder / "g.txt").string(), g), groupNotOpened);
    EXPECT_EQ(groupFileRead((folder / "g").string(), g), groupNotOpened);
    EXPECT_EQ(groupFileRead((folder / "none.GRP").string(), g), groupNotOpened);
}

} // namespace
