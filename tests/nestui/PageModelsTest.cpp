/*
 * Checks the models behind the pages of a nest document: the part list, the sheet list, the
 * summary and the layout settings. The parsers of single text lines are tested on their own, while
 * the page tests drive a model and compare both the texts it shows and the nest it writes to.
 * Several tests set NestValid to 1 beforehand, so that an edit which drops the nesting result can
 * be told from one that keeps it.
 */
#include "NestFixture.h"
#include "config/DefaultSheets.h"
#include "nest/Nest.h"
#include "part/Part.h"
#include "nestui/NestLayoutPageModel.h"
#include "nestui/NestSummaryModel.h"
#include "nestui/PartListModel.h"
#include "nestui/SheetListModel.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tarnex::nestui;
using tarnex::kStatusSuccess;

TEST(PartListLine, FieldsDefaultsAndRefusals)
{
    // A part line holds name, quantity, filler, priority and order. A group has no filler:
    // "pair.grp 3 9" takes its second number as the priority, and "pair.grp 3 4 9 B" reads the 4
    // but still reports a filler of 0. The refused rows give only a line and a status.
    struct Case {
        const char* line;
        int status;
        bool group = false;
        int quantity = 0, filler = 0, priority = 0;
        const char16_t* name = u"";
        const char16_t* order = u"";
    } cases[] = {
        {"\"my plate.prt\" 2 0 7 A-100", kStatusSuccess, false, 2, 0, 7, u"my plate.prt", u"A-100"},
        {"pair.grp 3 9", kStatusSuccess, true, 3, 0, 9, u"pair.grp", u""},
        {"pair.grp 3 4 9 B", kStatusSuccess, true, 3, 0, 9, u"pair.grp", u"B"},
        // No priority: the new entry's 5, which the Priority column accepts.
        {"plate.prt 4 1", kStatusSuccess, false, 4, 1, 5, u"plate.prt", u""},
        // The file name's extension decides, in any case.
        {"/jobs/X.GRP 1 2", kStatusSuccess, true, 1, 0, 2, u"/jobs/X.GRP", u""},
        {"/jobs/a.grp.d/p.prt 1 0 3", kStatusSuccess, false, 1, 0, 3, u"/jobs/a.grp.d/p.prt", u""},
        {"plate.prt -1 0", kPartListBadFormat},
        {"plate.prt 1 -2 3", kPartListBadFormat},
        {"plate.prt 1 0 -3", kPartListBadFormat},
        {"plate.prt 1", kPartListBadFormat},
        {"\"open quote 1 2 3", kPartListBadFormat},
        {"plate.prt many 2", kPartListBadFormat},
    };
    for (const Case& c : cases) {
        CPartListLine line;
        ASSERT_EQ(ParsePartListLine(c.line, line), c.status) << c.line;
        // The fields are compared for accepted lines only; a refused line makes no promise about
        // what it leaves in them.
        if (c.status != kStatusSuccess)
            continue;
        EXPECT_EQ(line.IsGroup, c.group) << c.line;
        EXPECT_EQ(line.Quantity, c.quantity) << c.line;
        EXPECT_EQ(line.Filler, c.filler) << c.line;
        EXPECT_EQ(line.Priority, c.priority) << c.line;
        EXPECT_EQ(line.Name, CString(c.name)) << c.line;
        EXPECT_EQ(line.Order, CString(c.order)) << c.line;
    }
}

using PartListPage = NestDocFixture;

TEST_F(PartListPage, ImportStopsAtABadLineKeepingTheLinesBefore)
{
    CPartListModel model(*doc);
    // The blank second line is passed over and the quantity -1 on the third stops the import, so
    // the good bracket line after it is not added.
    const std::string text = "\"" + Part("plate.prt").ToUtf8() + "\" 2 0 7 R-1\n\n" + Part("plate").ToUtf8() +
                             " -1 0\n" + Part("bracket.prt").ToUtf8() + " 1 0\n";
    EXPECT_EQ(model.ImportText(text), kPartListBadFormat);
    ASSERT_EQ(model.RowCount(), 1);
    // Rows are counted from 1. The cell shows the bare file name, while the tooltip gives the full
    // path that was imported.
    EXPECT_EQ(model.CellText(1, kPartName), CString(u"plate.prt"));
    EXPECT_EQ(model.CellText(1, kPartOrder), CString(u"R-1"));
    EXPECT_EQ(model.CellText(1, kPartPriority), CString(u"7"));
    EXPECT_EQ(model.CellTooltip(1, kPartName), Part("plate.prt"));
    ASSERT_FALSE(ui.MessageTexts().empty());
    EXPECT_EQ(ui.MessageTexts().back(), "Parts List does not have correct format!");
}

TEST_F(PartListPage, CellChecksAndStores)
{
    CPartListModel model(*doc);
    ASSERT_NE(doc->AddPartFile(Part("plate.prt"), false), nullptr);
    // The values sit at the edges of the ranges: priority 0 is one below the lowest, 100 is the
    // highest and passes, and quantity 100000 is one above the limit. An accepted text has status
    // 0 and an empty message.
    struct Case {
        int column;
        const char16_t* text;
        int status;
        const char* message;
    } cases[] = {
        {kPartPriority, u"0", kEnterIntegerBetween, "Enter an integer between 1 and 100."},
        {kPartPriority, u"100", 0, ""},
        {kPartQuantity, u"100000", kEnterIntegerBetween, "Enter an integer between 0 and 99999."},
        {kPartFiller, u"two", kEnterInteger, "Enter an integer."},
        {kPartOrder, u"anything", 0, ""},
    };
    for (const Case& c : cases) {
        CString message;
        EXPECT_EQ(model.ValidateCell(c.column, c.text, message), c.status) << CString(c.text).ToUtf8();
        EXPECT_EQ(message.ToUtf8(), c.message);
    }
    // Storing a new quantity changes the entry but keeps the nesting result, unlike replacing a
    // part or deleting a placed one.
    Nest().NestValid = 1;
    model.StoreCell(1, kPartQuantity, u"12");
    EXPECT_EQ(Nest().PartList.GetHead()->Quantity, 12);
    EXPECT_EQ(Nest().NestValid, 1);
}

TEST_F(PartListPage, ReplaceLoadsChecksAndOtherwiseKeepsTheEntry)
{
    CPartListModel model(*doc);
    ASSERT_NE(doc->AddPartFile(Part("plate.prt"), false), nullptr);
    Nest().NestValid = 1;
    // False here means that nothing was replaced. The path differs from the entry's only in case,
    // so it counts as the same file and the result stays valid.
    EXPECT_FALSE(model.Replace(1, Part("PLATE.prt"), false)) << "the same file in other letters";
    EXPECT_EQ(Nest().NestValid, 1);
    // A file that fails to load must leave the entry as it was, so the old name is checked after
    // the refusal.
    EXPECT_FALSE(model.Replace(1, Part("missing.prt"), false));
    EXPECT_EQ(model.Entry(1)->Name, Part("plate.prt"));
    // The bracket is of another material than the plate, which makes Replace ask. The answer has
    // to be scripted before the call, because the question comes up inside it.
    ui.AnswerYesNo(false);
    EXPECT_FALSE(model.Replace(1, Part("bracket.prt"), false)) << "another material, refused";
    EXPECT_EQ(model.Entry(1)->Name, Part("plate.prt"));
    ui.AnswerYesNo(true);
    EXPECT_TRUE(model.Replace(1, Part("bracket.prt"), false));
    EXPECT_EQ(model.CellText(1, kPartName), CString(u"bracket.prt"));
    // Of the four attempts only this accepted one drops the nesting result.
    EXPECT_EQ(Nest().NestValid, 0);
}

TEST_F(PartListPage, DropTakesPartAndGroupFilesInAnyCase)
{
    // The flag in each pair is true for a group and false for a part. "/a/prt" is left out because
    // prt is its whole name there and not an extension.
    const auto parts = CPartListModel::DroppedParts({u"/a/PLATE.PRT", u"/a/drawing.dxf", u"/a/pair.Grp", u"/a/prt"});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], std::make_pair(CString(u"/a/PLATE.PRT"), false));
    EXPECT_EQ(parts[1], std::make_pair(CString(u"/a/pair.Grp"), true));
    CPartListModel model(*doc);
    // Two files are dropped but the count is 1, since the .dxf file is passed over.
    EXPECT_EQ(model.Drop({Part("plate.prt"), Part("plate.dxf")}), 1);
}

TEST_F(PartListPage, DeletingAPlacedPartLosesTheResultAnUnplacedOneDoesNot)
{
    CPartListModel model(*doc);
    ASSERT_NE(doc->AddPartFile(Part("plate.prt"), false), nullptr);
    // The bracket's material differs from that of the plate already listed, so adding it needs a
    // yes.
    ui.AnswerYesNo(true);
    ASSERT_NE(doc->AddPartFile(Part("bracket.prt"), false), nullptr);
    auto layout = std::make_unique<CNestLayout>();
    auto list = std::make_unique<CInstanceList>();
    // This path is what ties the layout to the plate's entry; the bracket's path appears on no
    // layout.
    list->Part = Part("plate.prt");
    list->Instances.AddTail(std::make_unique<CPartInstance>());
    layout->InstanceLists.AddTail(std::move(list));
    Nest().LayoutList.AddTail(std::move(layout));
    Nest().NestValid = 1;
    // The unplaced part has to go first: deleting the plate clears NestValid, after which this
    // check could no longer tell whether the bracket had any effect. It also keeps the plate at
    // row 1.
    ASSERT_TRUE(model.DeleteRow(2)); // the bracket is on no layout
    EXPECT_EQ(Nest().NestValid, 1);
    ASSERT_TRUE(model.DeleteRow(1));
    EXPECT_EQ(Nest().NestValid, 0);
    EXPECT_EQ(model.RowCount(), 0);
}

TEST(SheetListLine, FieldsAndRefusals)
{
    // A sheet line holds length, width, quantity and a grain letter, parted by spaces or tabs. The
    // letter is stored as a number: N gives 2, y gives 1 and X gives 0.
    struct Case {
        const char* line;
        int status;
        double length = 0, width = 0;
        int quantity = 0, grain = 0;
    } cases[] = {
        {"96.0 48.0 1 N", kStatusSuccess, 96, 48, 1, 2},
        {"120 60 2 y", kStatusSuccess, 120, 60, 2, 1},
        {"  72.5\t36 4 X  ", kStatusSuccess, 72.5, 36, 4, 0},
        // A sheet of no size would have no outline.
        {"0 48 1 N", kSheetListBadFormat},
        {"96 -48 1 N", kSheetListBadFormat},
        {"96 48 1", kSheetListBadFormat},
        {"96 48 one N", kSheetListBadFormat},
    };
    for (const Case& c : cases) {
        CSheetListLine line;
        ASSERT_EQ(ParseSheetListLine(c.line, line), c.status) << c.line;
        if (c.status != kStatusSuccess)
            continue;
        // Exact comparison of doubles is fine here, as whole numbers and 72.5 have exact binary
        // forms.
        EXPECT_EQ(line.Length, c.length) << c.line;
        EXPECT_EQ(line.Width, c.width) << c.line;
        EXPECT_EQ(line.Quantity, c.quantity) << c.line;
        EXPECT_EQ(line.Grain, c.grain) << c.line;
    }
}

using SheetListPage = NestDocFixture;

TEST_F(SheetListPage, TextListInMillimetresStoresInchesAndStopsAtABadLine)
{
    // The flag false makes the model work in millimetres; the tests that pass true work in inches.
    CSheetListModel model(*doc, false);
    // The length 0 on the second line stops the import, so the good third line is not stored and
    // one row remains.
    EXPECT_EQ(model.ImportText("2438.4 1219.2 3 N\n0 48 1 N\n100 50 1 X\n"), kSheetListBadFormat);
    ASSERT_EQ(model.RowCount(), 1);
    const CSheetEntry& e = *Nest().SheetList.GetHead();
    // The entry holds inches whatever the page's unit is: 2438.4 / 25.4 = 96 and 1219.2 / 25.4 =
    // 48. Its name keeps the millimetres, followed by the sheet's counter in brackets.
    EXPECT_FLOAT_EQ(e.Length, 96.0f);
    EXPECT_FLOAT_EQ(e.Width, 48.0f);
    EXPECT_EQ(e.Grain, 2);
    EXPECT_EQ(e.Name, CString(u"2438.40 mm. x 1219.20 mm.[1]"));
    EXPECT_EQ(ui.MessageTexts().back(), "Sheet list does not have correct format!\n(ex: 96.0 48.0 1 N)");
}

// A new user nesting a shipped sample part is offered the shipped default sheets of its material,
// and each of them takes the part's grain: the run asks no grain question.
TEST_F(SheetListPage, TheShippedDefaultSheetsTakeEachSamplePartsGrain)
{
    CDefaultSheetEntryList defaults(config.ConfigFolder, settings);
    defaults.LoadFile(Utf(std::string(TARNEX_ROOT_DATA) + "/samples/DefaultSheetList.xml"));
    ASSERT_TRUE(defaults.LoadWarning().IsEmpty()) << defaults.LoadWarning().ToUtf8();
    // Remembers whether a sample part had a grain at all. If none had, the check in the loop would
    // hold for every sheet without testing anything.
    bool someGrain = false;
    for (const char* name : {"bracket.prt", "plate.prt", "flange.prt"}) {
        CPart part;
        ASSERT_EQ(part.Load(Part(name), true).status, kStatusSuccess) << name;
        someGrain = someGrain || part.Grain != tarnex::kGrainNone;
        CSheetListModel model(*doc, true);
        std::unique_ptr<CSheetEntry> entry = model.NewEntry();
        CSheetListEditModel dialog(*entry, part.Material, defaults, true, true);
        // The first two items are not default sheets, so more than two items means that at least
        // one default sheet fits the part's material.
        ASSERT_GT(dialog.ItemCount(), 2) << name << ": no default sheet for " << part.Material.ToUtf8();
        for (int item = 2; item < dialog.ItemCount(); ++item) {
            // The same entry is filled again for each item, so its grain has to be set anew each
            // time for the check below to speak of this item.
            dialog.FillEntry(item, *entry);
            // The rule of the run's grain question: a part with a grain asks on sheets without one.
            EXPECT_TRUE(part.Grain == tarnex::kGrainNone || entry->Grain != tarnex::kGrainNone)
                << name << " on " << dialog.ItemText(item).ToUtf8();
        }
    }
    EXPECT_TRUE(someGrain) << "a sample part shows a grain direction";
}

TEST_F(SheetListPage, ChosenDefaultSheetsGetConsecutiveCountersAndNoneIsDropped)
{
    CDefaultSheetEntryList defaults(config.ConfigFolder, settings);
    // Makes 25 sheets with lengths from 40 to 64. Their material is written in capitals and the
    // nest's is not, so they are offered only if the comparison ignores case.
    for (int i = 0; i < 25; ++i) {
        auto d = std::make_unique<CDefaultSheetEntry>(settings);
        d->Length = float(40 + i);
        d->Width = 20;
        d->Materials = {u"STAINLESS"};
        defaults.AddTail(std::move(d));
    }
    // This sheet must not be offered for a stainless nest. The dialog then has 27 items: the first
    // two and the 25 stainless sheets.
    auto other = std::make_unique<CDefaultSheetEntry>(settings);
    other->Materials = {u"Copper"};
    defaults.AddTail(std::move(other));
    Nest().Material = u"Stainless";
    CSheetListModel model(*doc, true);

    // Both rounds use the same model and nest. Emptying the list does not by itself make the
    // numbering start over, so the test also puts NextSheetNum back to 1, and each round expects
    // counters from 1.
    for (int count : {3, 25}) {
        Nest().SheetList.RemoveAll();
        Nest().NextSheetNum = 1;
        std::unique_ptr<CSheetEntry> entry = model.NewEntry();
        CSheetListEditModel dialog(*entry, Nest().Material, defaults, true, true);
        ASSERT_EQ(dialog.ItemCount(), 27);
        // Item 0 is the rectangle and the default sheets begin at item 2, so the choice starts
        // with one item more than the count expected after Select.
        std::vector<int> items = {0};
        for (int i = 0; i < count; ++i)
            items.push_back(2 + i);
        // A rectangle chosen with default sheets is let go while adding.
        items = dialog.Select(items, 2);
        ASSERT_EQ(int(items.size()), count);
        dialog.Accept(items, *entry);
        ASSERT_EQ(model.AddChosen(dialog, std::move(entry)), kStatusSuccess);
        ASSERT_EQ(model.RowCount(), count);
        // The sheets must come in the order they were chosen: sheet n is 39 + n long, so the first
        // is 40 with counter 1 and the 25th is 64 with counter 25.
        int n = 0;
        for (const CSheetEntry* s : Nest().SheetList) {
            ++n;
            EXPECT_EQ(s->Name, CString::Formatted(u"%.3f in. x %.3f in.[%i]", 39.0 + n, 20.0, n));
            EXPECT_EQ(s->Length, float(39 + n));
        }
    }
    // Editing keeps one item whatever was picked.
    CSheetListEditModel edit(*Nest().SheetList.GetHead(), Nest().Material, defaults, true, false);
    // Of the three items picked, the one passed as the second argument is the one that stays.
    EXPECT_EQ(edit.Select({2, 3, 4}, 3), std::vector<int>{3});
}

TEST_F(SheetListPage, BestSizeWithoutEachLayoutForcesUnlimitedQuantities)
{
    CSheetListModel model(*doc, true);
    ASSERT_EQ(model.ImportText("96 48 2 N\n"), kStatusSuccess);
    Nest().BestSize = 1;
    Nest().BestSizePerLayout = 0;
    Nest().UnlimitedSheets = 0;
    // The update does not only report what to enable, it also writes to the nest: with BestSize on
    // and BestSizePerLayout off it turns UnlimitedSheets from 0 to 1. The quantity column is then
    // blank.
    const CSheetOptionState state = model.UpdateSheetOptions();
    EXPECT_TRUE(state.BestPerLayoutEnabled);
    EXPECT_FALSE(state.UnlimitedEnabled);
    EXPECT_FALSE(state.QuantityEditable);
    EXPECT_EQ(Nest().UnlimitedSheets, 1);
    EXPECT_EQ(model.CellText(1, kSheetQuantity), CString());
    // UnlimitedSheets is cleared by hand because the update above has set it. The quantity 2 shows
    // again afterwards, so it was only hidden and the entry kept it.
    Nest().BestSizePerLayout = 1;
    Nest().UnlimitedSheets = 0;
    EXPECT_TRUE(model.UpdateSheetOptions().QuantityEditable);
    EXPECT_EQ(model.CellText(1, kSheetQuantity), CString(u"2"));
}

using SummaryPage = NestDocFixture;

TEST_F(SummaryPage, ShortPartsAreRedAndTheSheetsAreTotalled)
{
    // The model is built without a nest and is given one at each Refresh, so the changes made
    // further down show only after the second call.
    CNestSummaryModel summary;
    summary.Refresh(Nest());
    EXPECT_FALSE(summary.HasResult());
    EXPECT_EQ(summary.PartCaption(), CString(u"Nest hasn't been created yet."));

    auto entry = std::make_unique<CPartEntry>();
    entry->Name = u"C:\\parts\\plate.prt";
    entry->Quantity = 5;
    Nest().PartList.AddTail(std::move(entry));
    auto layout = std::make_unique<CNestLayout>();
    layout->Sheet = u"96 x 48[1]";
    layout->Copies = 2;
    layout->SheetArea = 100;
    layout->Utilization = 60;
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"C:\\parts\\plate.prt";
    list->Instances.AddTail(std::make_unique<CPartInstance>());
    layout->InstanceLists.AddTail(std::move(list));
    Nest().LayoutList.AddTail(std::move(layout));
    // Copies is not set on this layout; the total of 3 sheets expected below, 2 + 1, relies on a
    // new layout counting as one copy.
    auto one = std::make_unique<CNestLayout>();
    one->Sheet = u"60 x 30[2]";
    one->SheetArea = 50;
    // The average weighs each layout by its sheet area times its copies: 13500 / 250 = 54, where
    // the plain mean of 60 and 30 would be 45.
    one->Utilization = 30;
    auto list2 = std::make_unique<CInstanceList>();
    list2->Part = u"C:\\parts\\plate.prt";
    list2->Instances.AddTail(std::make_unique<CPartInstance>());
    one->InstanceLists.AddTail(std::move(list2));
    Nest().LayoutList.AddTail(std::move(one));
    Nest().NestValid = 1;

    summary.Refresh(Nest());
    ASSERT_EQ(summary.Parts().size(), 1u);
    const auto& row = summary.Parts()[0];
    EXPECT_EQ(row.Name, CString(u"plate.prt"));
    // One plate on a layout of two copies and one on the single layout make 3 of the 5 required,
    // which gives the difference -2 and marks the row as short.
    EXPECT_EQ(row.Required, CString(u"5"));
    EXPECT_EQ(row.Actual, CString(u"3"));
    EXPECT_EQ(row.Diff, CString(u"-2"));
    EXPECT_TRUE(row.Short);
    EXPECT_EQ(summary.PartCaption(), CString(u"Total Parts Nested: 3"));
    ASSERT_EQ(summary.Sheets().size(), 2u);
    EXPECT_EQ(summary.Sheets()[0].Name, CString(u"96 x 48"));
    EXPECT_EQ(summary.Sheets()[0].Copies, CString(u"2"));
    EXPECT_EQ(summary.Sheets()[0].Utilization, CString(u"60.00%"));
    // (2 x 100 x 60 + 50 x 30) / (2 x 100 + 50)
    EXPECT_EQ(summary.SheetCaption(), CString(u"Total Sheets Used: 3 (Avg. Utilization = 54.00%)"));
}

using LayoutPage = NestDocFixture;

TEST_F(LayoutPage, CommonLineAndSlugNestingExcludeEachOther)
{
    CNestLayoutPageModel page(*doc);
    // A reference into the document's own nest, so writing a member stands for the edit in the
    // form. The page is told afterwards through OnChanged, which reads the new value.
    CNestParms& p = *Nest().NestParms;
    p.CommonLine = 0;
    p.PartInSlug = 1;
    p.Method = 1;
    EXPECT_TRUE(page.ChoiceEnabled(kIdGridRectangular));
    p.CommonLine = 1;
    // The setting changed last wins. Turning on common line clears PartInSlug and puts Method back
    // from 1 to 0, as the rectangular grid is no longer a choice; turning on slugs clears
    // CommonLine in its turn.
    EXPECT_TRUE(page.OnChanged(kIdCommonLine));
    EXPECT_EQ(p.Method, 0);
    EXPECT_EQ(p.PartInSlug, 0);
    EXPECT_FALSE(page.ChoiceEnabled(kIdGridRectangular));
    p.PartInSlug = 1;
    EXPECT_TRUE(page.OnChanged(kIdInSlugs));
    EXPECT_EQ(p.CommonLine, 0);

    // The enabling rows follow the members they depend on.
    auto row = [&](int id) {
        // Rows() is asked again at each call, so the row found reflects the members as they stand
        // now. It is handed back as a copy, and an id that is not on the page gives an empty row.
        for (const tarnex::CFormRow& r : page.Rows())
            if (r.Id == id)
                return r;
        return tarnex::CFormRow();
    };
    p.MasterPlate = 0;
    EXPECT_FALSE(row(kIdMinUtilization).IsEnabled());
    p.MasterPlate = 1;
    EXPECT_TRUE(row(kIdMinUtilization).IsEnabled());
    // CommonLine was cleared by the change to slugs above, so the row that depends on it is
    // disabled.
    EXPECT_FALSE(row(kIdMinCommonLength).IsEnabled());
    EXPECT_EQ(row(kIdSpacing).Units, tarnex::FormUnits::Length);
    EXPECT_TRUE(doc->IsModified());
}

} // namespace
