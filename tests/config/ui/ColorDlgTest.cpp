/*
 * Drives the colour dialog through its controls and compares the colour list it was given before
 * and after Apply, OK and Cancel. Each test starts from the default colours; edits gather in the
 * dialog's working list as the selected item changes, and reach the stored list on Apply or OK.
 * The helpers look items and options up by name, so the checks do not depend on their order in the
 * list.
 */
#include "config/ui/ColorDlg.h"

#include "config/LaserReg.h"
#include "platform/ui/ColorButton.h"
#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

// Returns a pointer into the list, which stays the owner, or null when no item has that name.
const CColorData* Item(const CTypedPtrList<CColorData>& list, const char16_t* name)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CColorData* item = list.GetNext(pos);
        if (item->Name == CString(name))
            return item;
    }
    return nullptr;
}

uint32_t Option(const CTypedPtrList<CColorData>& list, const char16_t* item, const char16_t* option)
{
    const CColorData* found = Item(list, item);
    for (POSITION pos = found->SubItems.GetHeadPosition(); pos;) {
        const CColorOptions* o = found->SubItems.GetNext(pos);
        if (o->Name == CString(option))
            return o->Color;
    }
    // Lies above the 24-bit colours used here, so a missing option fails the comparison. Returning
    // 0 would not do, as 0 is an expected colour for "Process Type 1".
    return 0xDEADBEEF;
}

int IndexOf(CColorDlg& dlg, const QString& name) { return dlg.findChild<QComboBox*>()->findText(name); }

// Qt ignores click() on a disabled button, so a press that must have an effect also shows that the
// button was enabled.
void Press(CColorDlg& dlg, int id) { static_cast<QPushButton*>(dlg.Control(id))->click(); }

class ColorDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        CLaserReg::SetDefaultColors(stored);
    }
    CTypedPtrList<CColorData> stored;
    int refreshed = 0;
};

} // namespace

TEST_F(ColorDlgTest, ApplyStoresAnOptionAndCancelKeepsWhatWasApplied)
{
    // The callback counts how often the dialog asks for a refresh: once for Apply, and no more
    // after the Cancel.
    CColorDlg dlg(stored, [this] { ++refreshed; });
    dlg.Open();
    dlg.SelectItem(IndexOf(dlg, QStringLiteral("Part - Process")));
    EXPECT_FALSE(dlg.Button(CColorDlg::kIdForeground)->isEnabled()) << "process colours have no foreground";
    dlg.SelectOption(1);
    dlg.Button(CColorDlg::kIdOption)->SetColour(0x123456);
    Press(dlg, CColorDlg::kIdApply);
    EXPECT_EQ(Option(stored, u"Part - Process", u"Process Type 2"), 0x123456u);
    EXPECT_EQ(Option(stored, u"Part - Process", u"Process Type 1"), 0u);
    EXPECT_EQ(refreshed, 1);

    // A change after Apply, then Cancel: only the applied colour stays.
    dlg.SelectItem(IndexOf(dlg, QStringLiteral("Nests")));
    dlg.Button(CColorDlg::kIdForeground)->SetColour(0x00FF00);
    dlg.SelectOption(2);
    Press(dlg, kIdCancel);
    EXPECT_EQ(dlg.result(), kIdCancel);
    EXPECT_EQ(Item(stored, u"Nests")->Foreground, 255u);
    EXPECT_EQ(Option(stored, u"Part - Process", u"Process Type 2"), 0x123456u);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(ColorDlgTest, ChangesCarryAcrossItemsUntilOk)
{
    CColorDlg dlg(stored, {});
    dlg.Open();
    dlg.SelectItem(IndexOf(dlg, QStringLiteral("Nests")));
    dlg.Button(CColorDlg::kIdForeground)->SetColour(0x00FF00);
    dlg.SelectOption(2); // "Nest Sheet Cutoff"
    dlg.Button(CColorDlg::kIdOption)->SetColour(0x0000AA);
    dlg.SelectItem(IndexOf(dlg, QStringLiteral("Groups")));
    // Moving on to "Groups" puts the edited "Nests" into the working list; "Groups" itself is
    // unchanged and adds nothing.
    EXPECT_EQ(dlg.WorkingCount(), 1);
    // Back to the changed item: it shows from the working list.
    dlg.SelectItem(IndexOf(dlg, QStringLiteral("Nests")));
    EXPECT_EQ(dlg.Button(CColorDlg::kIdForeground)->Colour(), 0x00FF00u);
    EXPECT_EQ(Item(stored, u"Nests")->Foreground, 255u) << "nothing stored before OK";
    QDir().mkpath(QStringLiteral("screenshots"));
    dlg.grab().save(QStringLiteral("screenshots/color-preferences.png"));
    Press(dlg, kIdOk);
    EXPECT_EQ(dlg.result(), kIdOk);
    EXPECT_EQ(Item(stored, u"Nests")->Foreground, 0x00FF00u);
    EXPECT_EQ(Option(stored, u"Nests", u"Nest Sheet Cutoff"), 0x0000AAu);
    // The option that was not edited keeps its default, so OK writes back the one changed option
    // without disturbing its neighbour.
    EXPECT_EQ(Option(stored, u"Nests", u"Nest Feature"), 0xFF0000u);
}

TEST_F(ColorDlgTest, ResetDefaultsThenOkStoresEveryDefault)
{
    // Two items are moved off their defaults before the dialog opens; without that the reset would
    // have nothing to undo. The cast is sound because the list holds the items as non-const and
    // Item only adds the const.
    CColorData* nests = const_cast<CColorData*>(Item(stored, u"Nests"));
    nests->Foreground = 1;
    const_cast<CColorData*>(Item(stored, u"Measure Distance"))->Foreground = 2;
    CColorDlg dlg(stored, {});
    dlg.Open();
    Press(dlg, CColorDlg::kIdResetDefaults);
    Press(dlg, kIdOk);
    CTypedPtrList<CColorData> defaults;
    CLaserReg::SetDefaultColors(defaults);
    // The paired loop below ends with the shorter list, so a difference in length has to stop the
    // test here or the surplus items would go unchecked. The same holds for the options of each
    // item.
    ASSERT_EQ(stored.GetCount(), defaults.GetCount());
    for (POSITION a = stored.GetHeadPosition(), b = defaults.GetHeadPosition(); a && b;) {
        const CColorData* s = stored.GetNext(a);
        const CColorData* d = defaults.GetNext(b);
        SCOPED_TRACE(s->Name.ToUtf8());
        EXPECT_EQ(s->Foreground, d->Foreground);
        EXPECT_EQ(s->Background, d->Background);
        ASSERT_EQ(s->SubItems.GetCount(), d->SubItems.GetCount());
        for (POSITION p = s->SubItems.GetHeadPosition(), q = d->SubItems.GetHeadPosition(); p && q;)
            EXPECT_EQ(s->SubItems.GetNext(p)->Color, d->SubItems.GetNext(q)->Color);
    }
}

TEST_F(ColorDlgTest, ButtonsFollowTheItem)
{
    CColorDlg dlg(stored, {});
    dlg.Open();
    EXPECT_EQ(dlg.findChild<QComboBox*>()->currentText(), QStringLiteral("Part - General"));
    EXPECT_FALSE(dlg.Button(CColorDlg::kIdOption)->isEnabled()) << "an item without options";
    dlg.SelectItem(IndexOf(dlg, QStringLiteral("Measure Distance")));
    EXPECT_FALSE(dlg.Button(CColorDlg::kIdBackground)->isEnabled());
    EXPECT_TRUE(dlg.Button(CColorDlg::kIdForeground)->isEnabled());
    EXPECT_EQ(dlg.Button(CColorDlg::kIdForeground)->Colour(), 65280u);
    dlg.SelectItem(IndexOf(dlg, QStringLiteral("NC File Plot")));
    EXPECT_FALSE(dlg.Button(CColorDlg::kIdForeground)->isEnabled());
    EXPECT_TRUE(dlg.Button(CColorDlg::kIdOption)->isEnabled());
    // The first option is selected along with the item, so the option button has a colour to show
    // without a call to SelectOption.
    EXPECT_EQ(dlg.findChild<QListWidget*>()->currentRow(), 0);
    EXPECT_EQ(dlg.Button(CColorDlg::kIdOption)->Colour(), 255u);
    EXPECT_EQ(dlg.WorkingCount(), 0) << "looking changes nothing";
}
