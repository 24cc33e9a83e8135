/*
 * Tests the drawing colours held by CLaserReg: lookup by name, the colours of process types, the
 * default list, and reading and writing through a settings store. An item's own colours are picked
 * with selectors 1 to 3, where 1 is stored with the suffix _FG and 2 with _BG; a sub-item has a
 * single colour under selector 0, stored under its bare name.
 */
#include "config/LaserReg.h"
#include "platform/SettingsStore.h"
#include "tests/config/ConfigTestFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawingColors, LookupByNameIgnoresCase)
{
    CLaserReg reg;
    struct Case {
        const char16_t *item, *sub;
        int selector;
        uint32_t color;
    };
    // Unknown names and selector 0 on an item itself give 0, which is also black, so a caller
    // cannot tell "not found" from the black of "Nest Text". "CAD  Files" has two spaces, and the
    // spelling with one finds nothing.
    const Case cases[] = {
        {u"nests", u"", 1, RGB(255, 0, 0)},
        {u"Nests", u"", 2, RGB(255, 255, 255)},
        {u"Nests", u"", 3, RGB(255, 0, 0)},
        {u"Nests", u"Nest Text", 0, RGB(0, 0, 0)},
        {u"NESTS", u"nest sheet cutoff", 0, RGB(255, 0, 255)},
        {u"Nests", u"", 0, 0},
        {u"Nests", u"No Such", 0, 0},
        {u"No Such", u"", 1, 0},
        {u"CAD  Files", u"", 2, RGB(210, 210, 210)},
        {u"CAD Files", u"", 2, 0},
        {u"Hole Align Dialog", u"Probe Holes", 0, RGB(0, 0, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reg.GetColor(c.item, c.sub, c.selector), c.color) << CString(c.item) << "/" << CString(c.sub);
}

TEST(DrawingColors, ProcessTypesWrapEveryTwelve)
{
    CLaserReg reg;
    // The index counts from 0 and the type from 1, repeating after 12 in both directions: 25
    // leaves 1 and gives type 2, while -13 wraps to 11 and gives type 12.
    const std::pair<int, int> cases[] = {{0, 1}, {9, 10}, {11, 12}, {12, 1}, {-1, 12}, {-13, 12}, {25, 2}};
    for (const auto& [index, type] : cases)
        EXPECT_EQ(reg.GetProcessTypeColor(index),
                  reg.GetColor(u"Part - Process", CString::Formatted(u"Process Type %i", type), 0))
            << index;
    EXPECT_EQ(reg.GetProcessTypeColor(1), RGB(255, 0, 0));
}

TEST(DrawingColors, DefaultListHasTwentyThreeItemsAndResetsWithoutDoubling)
{
    CLaserReg reg;
    EXPECT_EQ(reg.ColorItems.GetCount(), 23);
    EXPECT_EQ(reg.ColorItems.GetHead()->Name, CString(u"Part - General"));
    EXPECT_EQ(reg.ColorItems.GetTail()->Name, CString(u"Hole Align Dialog"));
    // Runs a second time on a filled list, since the constructor has set the defaults already; the
    // count stays 23 only if the old items are cleared first.
    reg.SetDefaults();
    EXPECT_EQ(reg.ColorItems.GetCount(), 23);
    CTypedPtrList<CColorData> working;
    CLaserReg::SetDefaultColors(working);
    working.RemoveAll();
    CLaserReg::SetDefaultColors(working);
    EXPECT_EQ(working.GetCount(), 23);
}

using DrawingColorsStore = ConfigTestFolder;

TEST_F(DrawingColorsStore, ReadTakesOnlyFourByteValuesOfKnownNames)
{
    CSettingsStore store((dir / "user.ini").string(), std::string());
    // Without "Start X" in the user's file, Read would ignore the colours set below.
    store.SetString(CLaserReg::kKey, u"Start X", u"0");
    const CString colors = CLaserReg::kColorsKey;
    // The bytes are red, green, blue and a zero.
    store.SetBinary(colors, u"CAD  Files_BG", {1, 2, 3, 0});
    store.SetBinary(colors, u"CAD Files_BG", {9, 9, 9, 0});
    // Two bytes are no colour, so the default black remains.
    store.SetBinary(colors, u"Nest Text", {7, 7});
    store.SetBinary(colors, u"Nest Feature", {4, 5, 6, 0});
    store.SetBinary(colors, u"Unknown", {1, 1, 1, 0});
    CLaserReg reg;
    reg.Read(store);
    EXPECT_EQ(reg.GetColor(u"CAD  Files", u"", 2), RGB(1, 2, 3));
    EXPECT_EQ(reg.GetColor(u"Nests", u"Nest Text", 0), 0u);
    EXPECT_EQ(reg.GetColor(u"Nests", u"Nest Feature", 0), RGB(4, 5, 6));
    EXPECT_EQ(reg.ColorItems.GetCount(), 23);

    CSettingsStore written((dir / "out.ini").string(), std::string());
    reg.Write(written);
    std::vector<uint8_t> fg;
    ASSERT_TRUE(written.GetBinary(colors, u"Nests_FG", fg));
    EXPECT_EQ(fg, (std::vector<uint8_t>{255, 0, 0, 0}));
    ASSERT_TRUE(written.GetBinary(colors, u"Exact Stop Marker", fg));
    EXPECT_EQ(fg.size(), 4u);
}

} // namespace
