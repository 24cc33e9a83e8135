/*
 * Tests the models behind the default sheet list and the dialog for a single sheet, without any
 * window. The materials of the process entries become lines that can be checked. Selecting a sheet
 * checks the lines its stored names match, and selecting another one first moves the marks into
 * the sheet being left. The file changes only on Save, so the tests write a list beforehand with
 * WriteSheets and read it afterwards through a new CDefaultSheetEntryList.
 */
#include "config/ConfigData.h"
#include "config/DefaultSheetsModel.h"
#include "config/LaserReg.h"
#include "tests/config/ConfigTestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A configuration whose process entries carry the materials, and a default sheet list written
// into the folder beforehand.
class DefaultSheetsModel : public ConfigTestFolder {
protected:
    void SetUp() override
    {
        // The order matters: "MS 0.250" stands before "MS 0.25", which is its beginning, so a
        // search for the first line starting with a name would pick the wrong one. The empty name
        // and the second "SS 0.125" must not become lines.
        for (const char16_t* material : {u"MS 0.250", u"MS 0.25", u"SS 0.125", u"", u"SS 0.125", u"AL 0.063"}) {
            auto entry = std::make_unique<CProcParmEntry>(settings);
            entry->Material = CString(material);
            config.ProcessEntries.AddTail(std::move(entry));
        }
    }
    // Takes one list of material names per sheet. The lengths run 96, 120, 144 and so on, so a
    // test can tell the sheets apart.
    void WriteSheets(const std::vector<std::vector<const char16_t*>>& materials)
    {
        CDefaultSheetEntryList list(folder, settings);
        list.RemoveAll(); // the list read what an earlier case wrote
        float length = 96;
        for (const auto& names : materials) {
            auto e = std::make_unique<CDefaultSheetEntry>(settings);
            e->Length = length;
            e->Width = 48;
            length += 24;
            for (const char16_t* n : names)
                e->Materials.emplace_back(n);
            list.AddTail(std::move(e));
        }
        ASSERT_EQ(list.Save(), 1);
    }
    static std::vector<std::string> Names(const std::vector<CString>& list)
    {
        std::vector<std::string> out;
        for (const CString& s : list)
            out.push_back(s.ToUtf8());
        return out;
    }
    // Collects the names in line order, so expected lists follow the order of the process entries
    // and not that of the sheet's stored names.
    static std::vector<std::string> Checked(const CDefaultSheetsModel& m)
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < m.MaterialLines().size(); ++i)
            if (m.IsChecked(int(i)))
                out.push_back(m.MaterialLines()[i].ToUtf8());
        return out;
    }

    CLaserReg settings;
    CConfigData config;
};

TEST_F(DefaultSheetsModel, MaterialLinesAreTheEntriesNamesOnceWithoutEmptyOnes)
{
    CDefaultSheetsModel model(folder, config, settings, true);
    EXPECT_EQ(Names(model.MaterialLines()), (std::vector<std::string>{"MS 0.250", "MS 0.25", "SS 0.125", "AL 0.063"}));
    // No sheet is selected at the start, even if the list has some; -1 also keeps the material
    // lines disabled.
    EXPECT_EQ(model.Selected(), -1);
    EXPECT_FALSE(model.SelectionEnabled());
}

TEST_F(DefaultSheetsModel, StoredNamesCheckTheirOwnLineBeforeALongerOne)
{
    // Each case: what the sheet stores, what is checked when it is selected.
    struct Case {
        std::vector<const char16_t*> stored;
        std::vector<std::string> checked;
    } cases[] = {
        {{u"MS 0.25"}, {"MS 0.25"}},   // the exact name wins over "MS 0.250", listed first
        {{u"ms 0.250"}, {"MS 0.250"}}, // letter case ignored
        {{u"SS 0.1"}, {"SS 0.125"}},   // no exact line: the first line beginning with it
        {{u"AL"}, {"AL 0.063"}},
        {{u"CU 0.040"}, {}}, // another configuration's material checks nothing
        {{u"MS 0.250", u"AL 0.063"}, {"MS 0.250", "AL 0.063"}},
    };
    for (const Case& c : cases) {
        WriteSheets({c.stored});
        // Built anew for each case, after the file was written, because the model reads the list
        // when it is constructed.
        CDefaultSheetsModel model(folder, config, settings, true);
        model.Select(0);
        EXPECT_EQ(Checked(model), c.checked) << CString(c.stored.front()).ToUtf8();
    }
}

TEST_F(DefaultSheetsModel, MarksGoIntoTheSheetSelectedBeforeAndForeignNamesStay)
{
    WriteSheets({{u"CU 0.040", u"MS 0.25"}, {u"SS 0.125"}});
    CDefaultSheetsModel model(folder, config, settings, true);
    model.Select(0);
    EXPECT_TRUE(model.SelectionEnabled());
    EXPECT_EQ(Checked(model), (std::vector<std::string>{"MS 0.25"}));
    model.SetChecked(0, true); // MS 0.250
    model.SetChecked(1, false);
    // The change of selection is what stores the two marks; until then they belong to the lines
    // and not to sheet 0.
    model.Select(1);
    EXPECT_EQ(Checked(model), (std::vector<std::string>{"SS 0.125"}));
    // The checked names in the order of the lines, then the names this configuration does not list.
    const CDefaultSheetEntry* first = model.List().GetHead();
    // "MS 0.25" was unchecked and is gone. "CU 0.040" has no line, so the user could neither see
    // nor uncheck it, and dropping it would lose another configuration's choice.
    EXPECT_EQ(Names(first->Materials), (std::vector<std::string>{"MS 0.250", "CU 0.040"}));

    // Marks the lines for sheet 1, which is still selected. No other Select follows, so Save
    // itself has to take over the pending marks; sheet 0 keeps its two names.
    model.CheckAll(true);
    ASSERT_EQ(model.Save(), 1);
    CDefaultSheetEntryList back(folder, settings);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(Names(back.GetHead()->Materials), (std::vector<std::string>{"MS 0.250", "CU 0.040"}));
    EXPECT_EQ(Names(back.GetTail()->Materials),
              (std::vector<std::string>{"MS 0.250", "MS 0.25", "SS 0.125", "AL 0.063"}));
}

TEST_F(DefaultSheetsModel, NewDeleteAndCancelWorkOnTheListOnly)
{
    WriteSheets({{u"SS 0.125"}});
    {
        // The last argument false asks for millimetres: 120 * 25.4 = 3048.00 and 60 * 25.4 =
        // 1524.00.
        CDefaultSheetsModel model(folder, config, settings, false);
        model.Select(0);
        std::unique_ptr<CDefaultSheetEntry> entry = model.MakeEntry();
        entry->Length = 120;
        entry->Width = 60;
        // The model takes ownership, returns the new index and selects the sheet. Its material
        // list is empty, so no line is checked.
        EXPECT_EQ(model.Append(std::move(entry)), 1);
        EXPECT_EQ(model.Selected(), 1);
        EXPECT_TRUE(Checked(model).empty());
        EXPECT_EQ(model.SheetLine(1).ToUtf8(), "3048.00 mm x 1524.00 mm");
        EXPECT_EQ(model.DeleteQuestion().ToUtf8(), "Delete default sheet: 3048.00 mm x 1524.00 mm ?");
        model.Select(0);
        model.DeleteSelected();
        // The remaining sheet does not become selected after a delete; the user has to choose
        // again.
        EXPECT_EQ(model.Selected(), -1);
        EXPECT_FALSE(model.SelectionEnabled());
        EXPECT_EQ(model.List().GetCount(), 1);
        // Not saved: the dialog was cancelled.
    }
    CDefaultSheetEntryList back(folder, settings);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_FLOAT_EQ(back.GetHead()->Length, 96);
}

TEST_F(DefaultSheetsModel, SheetDialogRowsShowDisplayUnitsAndApplyWritesBack)
{
    // Set before the entry is made, since the entry takes its margins from the settings when
    // constructed.
    settings.SheetEdgeXMin = 0.5f;
    CDefaultSheetEntry entry(settings);
    entry.Length = 120;
    entry.Width = 60;
    entry.Grain = 1;
    CNewDefaultSheetModel model(entry);
    const std::vector<tarnex::CFormRow> rows = model.Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Here true means millimetres, the opposite of the list model's flag: two decimals and a
    // factor of 25.4, against three decimals for inches.
    EXPECT_EQ(rows[0].Decimals(true), 2);
    EXPECT_EQ(rows[0].Decimals(false), 3);
    EXPECT_EQ(rows[0].UnitFactor(true), 25.4);
    EXPECT_EQ(rows[0].Range, tarnex::FormRange::None);
    // One choice for each Grain value: 0 for X, 1 for Y and 2 for none.
    EXPECT_EQ(rows[2].Choices.size(), 3u);
    EXPECT_FLOAT_EQ(model.XMin, 0.5f);
    // The model works on its own copies, and Apply writes them into the entry it was built on.
    // Dropping the model without Apply therefore cancels the edit.
    model.Width = 50;
    model.Grain = 2;
    EXPECT_FLOAT_EQ(entry.Width, 60) << "the entry changes only on Apply";
    model.Apply();
    EXPECT_FLOAT_EQ(entry.Width, 50);
    EXPECT_EQ(entry.Grain, 2);
}

} // namespace
