// The PARTLIST group read into its records: keys by their rules, list defaults and angle lists.

#include "engine/io/nip/nipPartList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zorafit;

namespace {

// Reads PARTLIST texts into part records and checks which entry reaches which part. The helper
// builds the tree and the records in one heap object, so the tree lives as long as the records
// read from it and the tests reach the section's fields directly. Entries standing in the list
// itself act as defaults for the parts after them, which makes the order of the text matter.
struct readList : NipPartListSection {
    Section root;
};

std::unique_ptr<readList> readParts(const std::string& content)
{
    auto list = std::make_unique<readList>();
    EXPECT_TRUE(list->root.parse("(PARTLIST\n" + content + ")\n").ok());
    list->parse(*list->root.children()->head());
    return list;
}

std::vector<double> anglesOf(const nipAngleList& list)
{
    return std::vector<double>(list.angles, list.angles + list.count);
}

TEST(NipPartList, KeysGoToTheirFields)
{
    // MATRIX_LENGTH holds the word LENGTH yet must leave length to its own entry. Extra characters
    // after IF_ROTATE_PART are accepted, while characters before it, as in the second part, are
    // not.
    const auto list = readParts("(PART\n(PART_NAME a.prf)\n(MATRIX_LENGTH 4)\n(LENGTH 12.5)\n(IF_ROTATE_PART_X Y)\n"
                                "(MINIMUM 0)\n(OFF_DIST_LEADINS 0)\n(CLUSTER\n(CLUSTER_TYPE 4)\n(COMMON_TOOL 2)\n)\n)\n"
                                "(PART\n(X_IF_ROTATE_PART Y)\n)\n");
    ASSERT_EQ(list->parts.size(), 2u);
    const NipPartSection& a = *list->parts[0];
    EXPECT_EQ(a.name, "a.prf");
    EXPECT_EQ(a.matrixLength, 4);
    EXPECT_EQ(a.length, 12.5);
    EXPECT_EQ(a.ifRotatePart, "Y");
    // A given 0 must stay distinct from a key not given, which reads as -9999 here and as -1 for
    // offDistLeadins.
    EXPECT_EQ(a.minimum, 0);
    EXPECT_EQ(a.offDistLeadins, 0.0);
    ASSERT_TRUE(a.cluster);
    EXPECT_EQ(a.cluster->type, 4);
    EXPECT_EQ(a.cluster->commonTool, 2);
    EXPECT_EQ(a.cluster->ifNotDisintegrate, -9999);
    const NipPartSection& b = *list->parts[1];
    EXPECT_EQ(b.name, "$"); // created although nothing in it matched
    EXPECT_EQ(b.ifRotatePart, "$");
    EXPECT_EQ(b.offDistLeadins, -1.0);
    EXPECT_FALSE(b.cluster);
}

TEST(NipPartList, DefaultsAndAngleLists)
{
    const auto list = readParts("(PART\n(NAME early)\n)\n"
                                "(MINIMUM 2)\n(ANGLE_LIST 0,90)\n"
                                "(PART\n(NAME own)\n(ANGLE_LIST 180)\n)\n"
                                "(PART\n(NAME copied)\n)\n");
    ASSERT_EQ(list->parts.size(), 3u);
    // This part stands before the MINIMUM entry, so the default does not reach back to it.
    EXPECT_EQ(list->parts[0]->minimum, -9999);
    EXPECT_EQ(list->parts[1]->minimum, 2);
    // A part's own angles are added after the list's defaults: 0,90 and then 180.
    EXPECT_EQ(anglesOf(list->parts[1]->angleList), (std::vector<double>{0, 90, 180}));
    EXPECT_EQ(anglesOf(list->parts[2]->angleList), (std::vector<double>{0, 90}));

    struct angleCase {
        const char* text;
        std::vector<double> angles;
    };
    // An empty place between commas counts as 0, but a trailing comma adds no angle; 30x converts
    // up to the x.
    const angleCase cases[] = {
        {"0,,90", {0, 0, 90}}, {"0,90,", {0, 90}}, {"", {}}, {" 45 , 30x", {45, 30}}, {"-90,1e1", {-90, 10}},
    };
    for (const angleCase& c : cases) {
        nipAngleList angles;
        angles.append(c.text);
        EXPECT_EQ(anglesOf(angles), c.angles) << c.text;
        EXPECT_FALSE(angles.cut);
    }
}

TEST(NipPartList, AnAngleListPastFiftyKeepsFiftyAndNamesThePart)
{
    std::string many;
    for (int i = 0; i < 40; ++i) many += std::to_string(i) + ",";
    const auto list = readParts("(ANGLE_LIST " + many + ")\n(PART\n(NAME wide)\n(ANGLE_LIST " + many +
                                ")\n)\n(PART\n(NAME narrow)\n)\n");
    ASSERT_EQ(list->parts.size(), 2u);
    EXPECT_EQ(list->parts[0]->angleList.count, nipAngleList::limit);
    // The list's 40 angles fill places 0 to 39 and the part's own start again at 0 in place 40, so
    // place 49 holds 9.
    EXPECT_EQ(list->parts[0]->angleList.angles[49], 9.0);
    // The narrow part takes over only the 40 default angles, which fit, so it is not named.
    EXPECT_EQ(list->cutAngleLists(), std::vector<std::string>{"wide"});
}

} // namespace
