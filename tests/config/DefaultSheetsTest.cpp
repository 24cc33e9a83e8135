/*
 * Tests the default sheet list and the cutoff rules kept for each material, both stored as XML in
 * the test's folder. Most tests write with one list object and check with a second one built on
 * the same folder, so the values have to come from the file. Hand-written files cover what the
 * lists do not write themselves: missing attributes, an older layout and damaged numbers. The
 * sheet list needs a Save, while the cutoff list writes whenever a rule is stored.
 */
#include "common/XmlDoc.h"
#include "config/DefaultSheetCutoffs.h"
#include "config/DefaultSheets.h"
#include "config/LaserReg.h"
#include "platform/FileIO.h"
#include "tests/config/ConfigTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DefaultSheetEntryDescribe, InchesOrMillimetresWithGrain)
{
    CLaserReg s;
    CDefaultSheetEntry e(s);
    e.Length = 120;
    e.Width = 60;
    e.Grain = 0;
    EXPECT_EQ(e.Describe(true), CString(u"120.000 in. x 60.000 in. [X Grain]"));
    e.Grain = 1;
    EXPECT_EQ(e.Describe(true), CString(u"120.000 in. x 60.000 in. [Y Grain]"));
    // Grain 2 stands for no grain and adds no suffix. Sizes are held in inches: 120 * 25.4 =
    // 3048.00, shown with two decimals where inches get three.
    e.Grain = 2;
    EXPECT_EQ(e.Describe(false), CString(u"3048.00 mm x 1524.00 mm"));
}

using DefaultSheetList = ConfigTestFolder;

TEST_F(DefaultSheetList, SavedListReadsBackAndMissingValuesKeepDefaults)
{
    CLaserReg s;
    s.SheetEdgeXMin = 0.5f;
    {
        CDefaultSheetEntryList list(folder, s);
        // The folder has no file yet; that gives an empty list and is no error.
        EXPECT_TRUE(list.IsEmpty());
        auto e = std::make_unique<CDefaultSheetEntry>(s);
        e->Length = 96;
        e->Width = 48;
        e->YMax = 1.25f;
        e->Grain = 1;
        e->Materials = {u"MS 0.250", u"SS 0.125"};
        list.AddTail(std::move(e));
        // A second entry with nothing set, so that the count of 2 shows default entries are
        // written as well.
        list.AddTail(std::make_unique<CDefaultSheetEntry>(s));
        ASSERT_EQ(list.Save(), 1);
    }
    CDefaultSheetEntryList back(folder, s);
    ASSERT_EQ(back.GetCount(), 2);
    const CDefaultSheetEntry* e = back.GetHead();
    EXPECT_FLOAT_EQ(e->Length, 96);
    EXPECT_FLOAT_EQ(e->YMax, 1.25f);
    EXPECT_FLOAT_EQ(e->XMin, 0.5f);
    EXPECT_EQ(e->Grain, 1);
    EXPECT_EQ(e->Materials, (std::vector<CString>{u"MS 0.250", u"SS 0.125"}));

    ASSERT_TRUE(
        tarnex::AtomicSaveFile((dir / "defaultsheetlist.XML").string(),
                               "<Document><SheetList><DefaultSheetEntry Length=\"10\"/></SheetList></Document>"));
    // Leaves only the file whose name is in other letter case, so on a case-sensitive file system
    // the list has to find it ignoring case.
    std::filesystem::remove(dir / "DefaultSheetList.xml");
    // Changed after the first save. The hand-written entry has only a Length, so its YMin has to
    // come from the settings in force at load time, 0.75.
    s.SheetEdgeYMin = 0.75f;
    CDefaultSheetEntryList hand(folder, s);
    ASSERT_EQ(hand.GetCount(), 1);
    EXPECT_FLOAT_EQ(hand.GetHead()->Length, 10);
    EXPECT_FLOAT_EQ(hand.GetHead()->YMin, 0.75f);
    EXPECT_EQ(hand.GetHead()->Grain, 2);
}

class DefaultSheetCutoffs : public ConfigTestFolder {
protected:
    // Returned by value although the ramps are unique_ptrs: the settings are moved, never copied.
    static CSheetCutoffSettings Sheet(const char16_t* material)
    {
        CSheetCutoffSettings s;
        s.Material = material;
        return s;
    }
};

TEST_F(DefaultSheetCutoffs, StoredRuleAppliesIgnoringCase)
{
    CDefaultSheetCutoffList list(folder);
    CSheetCutoffSettings stored = Sheet(u"Stainless");
    stored.DivideSkeleton = 1;
    stored.MaxY = 20;
    stored.Process = 2;
    stored.M67DwellOn = 1;
    stored.M67DwellTime = 0.5f;
    stored.CreateRemnant = 1;
    stored.RampStartStatus = 1;
    stored.RampStart = std::make_unique<CRampSEData>();
    stored.RampStart->Value1 = 42;
    // Writes the file at once. There is no Save call, yet the list built below finds both rules.
    list.StoreFromSheet(stored);
    list.StoreFromSheet(Sheet(u"Mild"));

    CDefaultSheetCutoffList reread(folder);
    CSheetCutoffSettings sheet = Sheet(u"stainless");
    // Apply loads the rules itself, so no Load is needed before it. It returns 1 when a rule for
    // the material was found.
    ASSERT_EQ(reread.Apply(sheet), 1);
    EXPECT_EQ(sheet.DivideSkeleton, 1);
    EXPECT_FLOAT_EQ(sheet.MaxY, 20);
    EXPECT_EQ(sheet.Process, 2);
    EXPECT_EQ(sheet.M67DwellOn, 1);
    EXPECT_FLOAT_EQ(sheet.M67DwellTime, 0.5f);
    EXPECT_EQ(sheet.CreateRemnant, 1);
    ASSERT_TRUE(sheet.RampStart);
    EXPECT_EQ(sheet.RampStart->Value1, 42);
    // The stored sheet had no end ramp, so none is created; a null pointer stands for "no ramp".
    EXPECT_FALSE(sheet.RampEnd);

    CSheetCutoffSettings mild = Sheet(u"MILD");
    // The sheet starts with an end ramp that the stored rule lacks. Applying a rule replaces the
    // whole set, so the old ramp has to go together with its status.
    mild.RampEndStatus = 1;
    mild.RampEnd = std::make_unique<CRampSEData>();
    ASSERT_EQ(reread.Apply(mild), 1);
    EXPECT_EQ(mild.RampEndStatus, 0);
    EXPECT_FALSE(mild.RampEnd);

    CSheetCutoffSettings other = Sheet(u"Copper");
    other.MaxX = 5;
    // Without a rule for the material the call returns 0 and leaves the sheet's own values, here
    // MaxX 5, as they were.
    EXPECT_EQ(reread.Apply(other), 0);
    EXPECT_FLOAT_EQ(other.MaxX, 5);
    CSheetCutoffSettings none = Sheet(u"");
    EXPECT_EQ(reread.Apply(none), 0);
}

TEST_F(DefaultSheetCutoffs, NewMaterialAddsOneRuleAtTheEnd)
{
    CDefaultSheetCutoffList list(folder);
    list.StoreFromSheet(Sheet(u"A"));
    list.StoreFromSheet(Sheet(u"B"));
    // Matches the rule "A" ignoring case, so it updates that rule in its place; the name keeps its
    // first spelling and no third rule appears.
    list.StoreFromSheet(Sheet(u"a"));
    CXmlDoc doc;
    // LoadFile reports success with 0, unlike Save, which returns 1.
    ASSERT_EQ(doc.LoadFile(list.FilePath()), 0);
    const CString text = doc.GetDoc();
    const int first = text.Find(u"Material=\"A\"");
    const int second = text.Find(u"Material=\"B\"");
    EXPECT_NE(first, -1);
    EXPECT_GT(second, first);
    EXPECT_EQ(text.Find(u"Material=\"a\""), -1);
    EXPECT_NE(text.Find(u"AppVersion"), -1);
}

// A rule's value that is not a number its field holds keeps its default and the list says which; a
// remnant switch of a hundred digits is no integer, and no cast of it is made.
TEST_F(DefaultSheetCutoffs, DamagedValuesKeepTheirDefaultsWithAWarning)
{
    // -2147483649 is one below the lowest int, and 1e308 is a valid double but far beyond a float.
    // 2147483647.5 passes without a warning, since cutting off the fraction leaves 2147483647, the
    // largest int. The warning shortens the very long value and names the line of the file.
    const struct {
        const char* attributes;
        const char* warning;
    } cases[] = {
        {"CreateRemnant=\"66666666666666666666666666666666666666666666666666666666666666666666666666666666666666666"
         "666666661\"",
         "CreateRemnant=\"6666666666666666666666666666666666666666...\" on line 1 is not a number the field holds"},
        {"CreateRemnant=\"-2147483649\"", "CreateRemnant=\"-2147483649\" on line 1 is not a number the field holds"},
        {"CreateRemnant=\"nan\"", "CreateRemnant=\"nan\" on line 1 is not a number the field holds"},
        {"MaxX=\"1e308\"", "MaxX=\"1e308\" on line 1 is not a number the field holds"},
        {"CreateRemnant=\"2147483647.5\"", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(
            tarnex::AtomicSaveFile((dir / "DefaultSheetCutoffs.xml").string(),
                                   std::string("<Document><SheetCutoffList><DefaultSheetCutoff Material=\"MS\" ") +
                                       c.attributes + "/></SheetCutoffList></Document>"));
        CDefaultSheetCutoffList list(folder);
        list.Load();
        ASSERT_EQ(list.GetCount(), 1) << c.attributes;
        EXPECT_EQ(list.LoadWarning().ToUtf8(), c.warning) << c.attributes;
        const CDefaultSheetCutoff& rule = *list.GetHead();
        // The expected warning also tells the cases apart: where it is empty the value was
        // accepted, otherwise CreateRemnant has to stay at its default 0.
        EXPECT_EQ(rule.CreateRemnant, *c.warning ? 0 : 2147483647) << c.attributes;
        EXPECT_FLOAT_EQ(rule.MaxX, 30.0f) << c.attributes;
    }
}

TEST_F(DefaultSheetCutoffs, OlderFileWithoutDwellSwitchStillGivesTheDwell)
{
    // The file gives a dwell time but no switch for it, so the time is taken and the switch stays
    // 0. CreateRemnant "1.00000" shows that an integer field accepts a number written with
    // decimals.
    ASSERT_TRUE(tarnex::AtomicSaveFile(
        (dir / "DefaultSheetCutoffs.xml").string(),
        "<Document><SheetCutoffList><DefaultSheetCutoff Material=\"MS\" M67Dwell=\"0.7\" CreateRemnant=\"1.00000\">"
        "<RampStart Status=\"1\"><Value1>12</Value1></RampStart><RampEnd Status=\"0\"/></DefaultSheetCutoff>"
        "</SheetCutoffList></Document>"));
    CDefaultSheetCutoffList list(folder);
    CSheetCutoffSettings sheet = Sheet(u"ms");
    ASSERT_EQ(list.Apply(sheet), 1);
    EXPECT_FLOAT_EQ(sheet.M67DwellTime, 0.7f);
    EXPECT_EQ(sheet.M67DwellOn, 0);
    EXPECT_EQ(sheet.CreateRemnant, 1);
    // Status 1 with a Value1 creates the start ramp.
    ASSERT_TRUE(sheet.RampStart);
    EXPECT_EQ(sheet.RampStart->Value1, 12);
    EXPECT_FLOAT_EQ(sheet.MaxX, 30.0f);
}

} // namespace
