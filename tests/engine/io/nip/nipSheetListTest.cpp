// The SHEETLIST group read into its records: list defaults reach the sheets after them, and each
// sheet's sub-groups become records of their own.

#include "engine/io/nip/nipSheetList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zorafit;

namespace {

// Reads a SHEETLIST group from text and checks the sheet records made from it. readSheets wraps
// the given keys in the group, parses the text into root, then runs the list's own parse over the
// first node of that tree. Keeping root beside the records lets the syntax tree live as long as
// the list a test holds. The tests then look only at the records.
struct readList : NipSheetListSection {
    Section root;
};

std::unique_ptr<readList> readSheets(const std::string& content)
{
    auto list = std::make_unique<readList>();
    // The content has to end its own last line, so that the group's closing parenthesis stands
    // alone on a line.
    EXPECT_TRUE(list->root.parse("(SHEETLIST\n" + content + ")\n").ok());
    EXPECT_EQ(list->parse(*list->root.children()->head()), 0);
    return list;
}

TEST(NipSheetList, DefaultsReachOnlyTheSheetsAfterThem)
{
    const auto list = readSheets("(QUANTITY 3)\n(LOCAL\n(XMIN 1)\n(XMAX 9)\n(IF_PREFER_LOCAL_AREA YES)\n)\n"
                                 "(SHEET\n(SHEET_NAME a)\n(LOCAL\n(XMIN 2)\n)\n)\n"
                                 "(QUANTITY 5)\n"
                                 "(SHEET\n(NAME_OF_SHEET b)\n(QUANTITY 7)\n)\n"
                                 "(SHEET\n(NAME c)\n)\n");
    ASSERT_EQ(list->sheets.size(), 3u);
    const NipSheetSection& a = *list->sheets[0];
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(a.quantity, 3);
    ASSERT_TRUE(a.localArea);
    EXPECT_EQ(a.localArea->xMin, 2.0); // its own key over the copied one
    EXPECT_EQ(a.localArea->xMax, 9.0);
    EXPECT_EQ(a.localArea->ifPreferLocalArea, "YES");
    EXPECT_EQ(list->sheets[1]->name, "b");
    // Sheet b's own 7 wins over the list's 5 and stays with b: the next sheet still gets 5.
    EXPECT_EQ(list->sheets[1]->quantity, 7);
    EXPECT_EQ(list->sheets[2]->quantity, 5);
    EXPECT_EQ(list->sheets[2]->length, -9999.0);
}

TEST(NipSheetList, SheetKeysAndSubRecords)
{
    // MY_COLLAR follows COLLAR, so a match on the key's ending would leave collar at 9 instead of
    // 4.5.
    const auto list = readSheets("(SHEET\n(COLLAR 4.5)\n(IF_NONUNIFORM_COLLAR 1)\n(MY_COLLAR 9)\n"
                                 "(MULTI_TORCH\n(MAXIMUM_TORCHES 2)\n(COMPACT NO)\n)\n"
                                 "(MULTI_TORCH\n(MAXIMUM_TORCHES 3)\n)\n"
                                 "(NONUNIFORM_COLLAR\n(COLLAR_LEFT 1.25)\n)\n"
                                 "(SHEET_SHEAR_PARAMS\n(SHEAR_TRIM_TOP 2)\n)\n)\n"
                                 "(SHEET\n(NAME plain)\n)\n");
    ASSERT_EQ(list->sheets.size(), 2u);
    const NipSheetSection& s = *list->sheets[0];
    EXPECT_EQ(s.collar, 4.5); // COLLAR and IF_NONUNIFORM_COLLAR need the whole key
    EXPECT_EQ(s.ifNonuniformCollar, 1);
    ASSERT_TRUE(s.multiTorch);
    EXPECT_EQ(s.multiTorch->maximumTorches, 3); // the second group, from its start values
    EXPECT_EQ(s.multiTorch->compact, "YES");
    EXPECT_EQ(s.multiTorch->torchConstraints, "DEFAULT");
    EXPECT_EQ(s.multiTorch->railDirection, "X");
    ASSERT_TRUE(s.collarParams);
    EXPECT_EQ(s.collarParams->left, 1.25);
    EXPECT_EQ(s.collarParams->right, 0.0);
    ASSERT_TRUE(s.shearParams);
    EXPECT_EQ(s.shearParams->top, 2.0);
    const NipSheetSection& plain = *list->sheets[1];
    EXPECT_FALSE(plain.multiTorch || plain.localArea || plain.shearParams || plain.collarParams);

    // With no content the text is a group without entries, which the syntax reads as an entry;
    // parse still returns 0 and makes no sheet.
    EXPECT_TRUE(readSheets("")->sheets.empty());
}

} // namespace
