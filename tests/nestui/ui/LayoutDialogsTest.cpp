/*
 * Tests the small dialogs used while a layout is edited, each built directly on a nest made in
 * memory, so no nest window and no part file is needed. Most are opened with Open, which returns
 * at once, and the test then fills controls and calls the handlers itself. The sequence number is
 * different: its call waits for the user, so a driver has to be set up first to answer. Callbacks
 * stand in for the choice of a file or a remnant.
 */
#include "nest/Nest.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/ui/PreviewPane.h"
#include "nestui/ui/LayoutDialogs.h"
#include "nestui/ui/SequenceDialogs.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetDriving.h"
#include "tests/support/ui/ScriptedInteraction.h"
#include "tests/support/ui/WidgetApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QComboBox>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>

namespace {

using namespace tarnex::nestui::ui;

// Tries both ends of the range, the values just outside it and a text that is no number.
TEST(LayoutDialogs, CopiesOutsideOneTo999AreRefusedAndTheDialogStays)
{
    tarnex::uitest::EnsureWidgetApplication();
    tarnex::uitest::CScriptedInteraction ui;
    struct Case {
        const char* text;
        bool accepted;
        int copies;
    };
    // Refused rows carry the starting value 4, but the number of copies is compared only for
    // accepted rows.
    const Case cases[] = {{"0", false, 4}, {"1000", false, 4}, {"x", false, 4}, {"999", true, 999}, {"1", true, 1}};
    for (const Case& c : cases) {
        // Each case gets a new dialog, so an earlier result cannot be mistaken for this one.
        CChangeCopies dialog;
        dialog.SetInteraction(&ui);
        // Set before Open, which fills the field from it.
        dialog.Copies = 4;
        dialog.Open();
        EXPECT_EQ(dialog.ControlAs<QLineEdit>(CChangeCopies::kIdCopies)->text(), QStringLiteral("4"));
        dialog.ControlAs<QLineEdit>(CChangeCopies::kIdCopies)->setText(QString::fromLatin1(c.text));
        // Messages pile up over the cases, so only the difference counts: "0" takes the total from
        // 0 to 1, while "999" leaves it at 3.
        const size_t before = ui.Messages().size();
        dialog.OnOK();
        EXPECT_EQ(dialog.result() == tarnex::ui::kIdOk, c.accepted) << c.text;
        EXPECT_EQ(ui.Messages().size(), before + (c.accepted ? 0 : 1)) << c.text;
        if (c.accepted) {
            EXPECT_EQ(dialog.Copies, c.copies);
        }
    }
}

TEST(LayoutDialogs, NewLayoutListsTheSheetsAndACancelledRemnantStillEndsWithOk)
{
    tarnex::uitest::EnsureWidgetApplication();
    CNest nest;
    // The names end in a number in brackets, which the list leaves out: "120x60[2]" is shown and
    // handed back as "120x60".
    for (const char16_t* name : {u"96x48[1]", u"120x60[2]"}) {
        auto s = std::make_unique<CSheetEntry>();
        s->Name = name;
        nest.SheetList.AddTail(std::move(s));
    }
    CNewLayout dialog(nest, false);
    // An empty name stands for a cancelled choice.
    dialog.ChooseRemnant = [](const CString&) { return CString(); };
    dialog.Open();
    auto* list = dialog.ControlAs<QListWidget>(CNewLayout::kIdSheets);
    ASSERT_EQ(list->count(), 2);
    if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
        std::filesystem::create_directories(std::filesystem::path(shots) / "nestui");
        dialog.grab().save(
            QString::fromStdString((std::filesystem::path(shots) / "nestui" / "new-layout-offscreen.png").string()));
    }
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("120x60"));
    // The dialog ends with OK although nothing was chosen, so a caller cannot go by the result
    // alone and has to look for an empty sheet name.
    dialog.OnCommand(CNewLayout::kIdAddRemnant);
    EXPECT_EQ(dialog.result(), tarnex::ui::kIdOk);
    EXPECT_TRUE(dialog.Sheet().IsEmpty());
    EXPECT_EQ(nest.SheetList.GetCount(), 2);

    // The first dialog has already ended, so a normal choice needs a new one.
    CNewLayout chosen(nest, false);
    chosen.Open();
    chosen.ControlAs<QListWidget>(CNewLayout::kIdSheets)->setCurrentRow(1);
    chosen.OnOK();
    EXPECT_EQ(chosen.Sheet(), CString(u"120x60"));

    // The layout number offers every layout.
    CLayoutNum number(120, 150);
    number.Open();
    EXPECT_EQ(number.Combo()->count(), 150);
    EXPECT_EQ(number.Combo()->currentText(), QStringLiteral("120"));
    number.Combo()->setCurrentIndex(4);
    EXPECT_EQ(number.Number(), 5);
}

TEST(LayoutDialogs, AddPartHandsBackTheChosenItem)
{
    tarnex::uitest::EnsureWidgetApplication();
    CNest nest;
    // Entered with b before a, so the order seen in the list can only come from sorting. Each name
    // goes to both a loaded part and a list entry.
    for (const char16_t* name : {u"/p/b.prt", u"/p/a.prt"}) {
        auto part = std::make_unique<CPart>();
        part->FileName = name;
        nest.LoadedParts.AddTail(std::move(part));
        auto entry = std::make_unique<CPartEntry>();
        entry->Name = name;
        entry->ID = u"1";
        nest.PartList.AddTail(std::move(entry));
    }
    CAddPart dialog(nest);
    dialog.Open();
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("a.prt"));
    EXPECT_EQ(dialog.List()->item(1)->toolTip(), QStringLiteral("/p/b.prt"));
    // Opening the dialog chooses nothing; the selection is there only after a row is picked and OK
    // runs.
    EXPECT_EQ(dialog.Selection(), nullptr);
    dialog.List()->setCurrentRow(1);
    dialog.OnOK();
    ASSERT_NE(dialog.Selection(), nullptr);
    EXPECT_EQ(dialog.Selection()->Part->FileName, CString(u"/p/b.prt"));
}

// Browse: a new file joins the nest and becomes the current item with its preview; a file the
// nest refuses leaves the list alone.
TEST(LayoutDialogs, AddPartBrowsesForANewFileAndPreviewsIt)
{
    tarnex::uitest::EnsureWidgetApplication();
    CNest nest;
    // Makes a part with a rectangular outline half as high as it is wide: size 4 gives 4 x 2. The
    // largest X and Y are set by hand to agree with that outline.
    auto square = [](const char16_t* name, float size) {
        auto part = std::make_unique<CPart>();
        part->FileName = name;
        part->Outline = std::make_unique<CPartFeature>();
        part->Outline->MakeRectangle(0, 0, size, size / 2);
        part->Outline->Outline = 1;
        part->MaxX = size, part->MaxY = size / 2;
        return part;
    };
    nest.LoadedParts.AddTail(square(u"/p/a.prt", 4));
    auto entry = std::make_unique<CPartEntry>();
    entry->Name = u"/p/a.prt";
    entry->ID = u"1";
    nest.PartList.AddTail(std::move(entry));
    CAddPart dialog(nest);
    CString chosen = u"/p/z.prt";
    // Returns the variable captured by reference, so assigning to chosen decides what the next
    // Browse finds.
    dialog.Files.Choose = [&] { return chosen; };
    // Plays the nest's part in taking a file: null means refused. Otherwise the list owns the new
    // entry and the caller gets a plain pointer, fetched from the tail because the move has
    // emptied e.
    dialog.Files.Add = [&](const CString& path, bool group) -> CPartEntry* {
        EXPECT_FALSE(group);
        if (path != CString(u"/p/z.prt"))
            return nullptr;
        nest.LoadedParts.AddTail(square(u"/p/z.prt", 6));
        auto e = std::make_unique<CPartEntry>();
        e->Name = path;
        e->ID = u"2";
        nest.PartList.AddTail(std::move(e));
        return nest.PartList.GetTail();
    };
    dialog.Open();
    EXPECT_TRUE(dialog.Preview()->HasContent());
    dialog.OnBrowse();
    ASSERT_EQ(dialog.List()->count(), 2);
    // "z.prt" sorts after "a.prt", so the new item is row 1.
    EXPECT_EQ(dialog.List()->currentRow(), 1);
    EXPECT_EQ(dialog.List()->currentItem()->text(), QStringLiteral("z.prt"));
    EXPECT_TRUE(dialog.Preview()->HasContent());
    chosen = u"/p/refused.prt";
    dialog.OnBrowse();
    EXPECT_EQ(dialog.List()->count(), 2);
    // The same path in capitals must find the listed part. Add would refuse it, so the move to row
    // 0 comes from a match that ignores case.
    chosen = u"/P/A.PRT";
    dialog.OnBrowse();
    EXPECT_EQ(dialog.List()->currentRow(), 0) << "a listed file is made current";
    if (const char* shots = std::getenv("TARNEX_SCREENSHOTS")) {
        std::filesystem::create_directories(std::filesystem::path(shots) / "nestui");
        dialog.grab().save(
            QString::fromStdString((std::filesystem::path(shots) / "nestui" / "add-part-offscreen.png").string()));
    }
}

} // namespace

// A part clicked in the sequencing mode takes the number typed in "Change Cutting Sequence";
// Cancel changes nothing.
TEST(LayoutDialogs, SequenceNumberIsAskedInItsRange)
{
    tarnex::uitest::EnsureWidgetApplication();
    tarnex::nestui::ui::CSequenceDialogs dialogs(nullptr);
    int number = 2;
    {
        // The inner block ends this driver before the second one is made for the cancelled dialog.
        tarnex::uitest::CModalDriver driver;
        driver.Expect(
            [](QWidget* d) {
                auto* edit = tarnex::uitest::Find<QLineEdit>(d, 1490);
                // A failed assertion here leaves only the lambda, not the test, and the dialog
                // then stays unanswered.
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->text(), QStringLiteral("2"));
                tarnex::uitest::TypeInto(edit, QStringLiteral("4"));
                tarnex::uitest::Click(tarnex::uitest::Find(d, tarnex::ui::kIdOk));
            },
            "the sequence number");
        // The number goes both ways: the 2 is shown in the field and the accepted 4 is written
        // back. Both lie in the range 1 to 5.
        EXPECT_TRUE(dialogs.SequenceNumber(number, 1, 5));
        EXPECT_TRUE(driver.WaitUntilMet());
    }
    EXPECT_EQ(number, 4);
    tarnex::uitest::CModalDriver driver;
    driver.Expect([](QWidget* d) { tarnex::uitest::CloseModal(d); }, "the sequence number, cancelled");
    // Cancel returns false and must leave the 4 from the first round as it was.
    EXPECT_FALSE(dialogs.SequenceNumber(number, 1, 5));
    EXPECT_TRUE(driver.WaitUntilMet());
    EXPECT_EQ(number, 4);
}
