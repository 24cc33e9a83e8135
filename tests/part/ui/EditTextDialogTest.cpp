/*
 * Drives the dialog that edits an etched text: what it shows for given text data, what it hands
 * back after OK, and when it refuses to close. A test changes the fixture's etch data first, then
 * builds the dialog with Open(), shows it, works the controls and reads the result code and the
 * dialog's Etch and Process.
 */
#include "part/ui/EditTextDialog.h"

#include "part/ops/StrokeFont.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

// Holds the text data and the message recorder. The fonts folder is set through a free function
// and so outlives a single test, which is why TearDown sets it again.
class EditText : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        tarnex::part::SetFontsFolder(CString(TARNEX_TEST_DATA "/../../data/fonts"));
        etch.Text = CString(u"LOT 7");
        etch.Font = CString(u"SimpleFont");
        etch.Height = 0.25f;
        etch.Angle = 90;
    }
    void TearDown() override { tarnex::part::SetFontsFolder(CString()); }

    // Builds the dialog from etch as it stands at the call, so later changes to etch are not what
    // a test should count on. The process list has 12 names and 3 is the index selected at the
    // start.
    CEditText Open(bool inch = true)
    {
        std::vector<CString> names;
        for (int i = 1; i <= 12; ++i)
            names.push_back(CString("Process " + std::to_string(i)));
        return CEditText(etch, 3, names, inch);
    }
    static QLineEdit* Edit(CEditText& d, int id) { return d.ControlAs<QLineEdit>(id); }

    CTextEtchData etch;
    tarnex::test::CMessageRecorder messages;
};

} // namespace

TEST_F(EditText, ShowsTheFeatureAndReturnsTheEditedText)
{
    CEditText dlg = Open(false);
    dlg.SetInteraction(&messages);
    dlg.Open();
    EXPECT_EQ(Edit(dlg, CEditText::kText)->text().toStdString(), "LOT 7");
    // The height is kept in inches: 0.25 * 25.4 = 6.35 here, and the 12.70 typed below comes back
    // as 0.5.
    EXPECT_EQ(Edit(dlg, CEditText::kHeight)->text().toStdString(), "6.35");
    EXPECT_EQ(dlg.ControlAs<QLabel>(CEditText::kUnits)->text().toStdString(), "mm.");
    EXPECT_EQ(dlg.ControlAs<QComboBox>(CEditText::kProcess)->count(), 12);
    EXPECT_EQ(dlg.ControlAs<QComboBox>(CEditText::kProcess)->currentIndex(), 3);
    EXPECT_EQ(dlg.ControlAs<QComboBox>(CEditText::kFont)->currentText().toStdString(), "SimpleFont");
    EXPECT_TRUE(dlg.Control(CEditText::kParameters)->isHidden());
    // The blanks at both ends must be gone from the text handed back.
    Edit(dlg, CEditText::kText)->setText("  LOT 8  ");
    Edit(dlg, CEditText::kHeight)->setText("12.70");
    dlg.ControlAs<QComboBox>(CEditText::kProcess)->setCurrentIndex(5);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), kIdOk);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(dlg.Etch.Text.ToUtf8(), "LOT 8");
    EXPECT_NEAR(dlg.Etch.Height, 0.5f, 1e-6);
    EXPECT_EQ(dlg.Process, 5);
}

TEST_F(EditText, ACharacterTheFontLacksKeepsTheDialogOpen)
{
    CEditText dlg = Open();
    dlg.SetInteraction(&messages);
    dlg.Open();
    // The two escaped bytes are the UTF-8 form of U+00A7, the section sign, which the font has no
    // strokes for.
    Edit(dlg, CEditText::kText)->setText(QString::fromUtf8("LOT \xc2\xa7"));
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(messages.texts.size(), 1u);
    // rfind with position 0 can match at the very start alone, so this tests the prefix and leaves
    // the font's character list open.
    EXPECT_EQ(messages.texts[0].rfind("Text string contains an illegal character.  The valid characters are: ", 0), 0u);
    EXPECT_GT(messages.texts[0].size(), 80u) << "the font's characters are listed";
    dlg.reject();
}

TEST_F(EditText, PartAndOrderNumbersReplaceTheText)
{
    struct Case {
        int check;
        const char* text;
    } cases[] = {{CEditText::kPartNumber, "007"}, {CEditText::kOrderNumber, "**ORDER**"}};
    for (const Case& c : cases) {
        // Three digits of 1007 give "007": the number is cut to its last digits, not refused.
        etch.NumDigits = 3;
        etch.CurValue = 1007;
        CEditText dlg = Open();
        dlg.Open();
        dlg.ControlAs<QCheckBox>(c.check)->click();
        EXPECT_TRUE(dlg.Control(CEditText::kText)->isHidden());
        // The two checks exclude each other, so ticking one must disable the other. The parameters
        // belong to the part number and stay hidden for an order number.
        const int other = c.check == CEditText::kPartNumber ? CEditText::kOrderNumber : CEditText::kPartNumber;
        EXPECT_FALSE(dlg.Control(other)->isEnabled());
        EXPECT_EQ(dlg.Control(CEditText::kParameters)->isHidden(), c.check == CEditText::kOrderNumber);
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), kIdOk);
        EXPECT_EQ(dlg.Etch.Text.ToUtf8(), c.text);
    }
}

TEST_F(EditText, ComplexTextKeepsItsFontAndDeleteAnswers752)
{
    etch.Complex = 1;
    etch.Height = 20; // past the limit: complex text is not checked
    etch.Font = CString(u"Drawing");
    CEditText dlg = Open();
    dlg.Open();
    auto* fonts = dlg.ControlAs<QComboBox>(CEditText::kFont);
    // Complex text offers its own font as the sole choice, so the list does not depend on the
    // fonts folder.
    ASSERT_EQ(fonts->count(), 1);
    EXPECT_EQ(fonts->itemText(0).toStdString(), "Drawing");
    for (int id : {CEditText::kText, CEditText::kHeight, CEditText::kPartNumber, CEditText::kOrderNumber})
        EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), kIdOk);
    EXPECT_EQ(dlg.Etch.Text.ToUtf8(), "LOT 7");

    CEditText again = Open();
    again.Open();
    // Delete closes the dialog with a code of its own, so a caller can tell it from OK and Cancel.
    again.ControlAs<QPushButton>(CEditText::kDelete)->click();
    EXPECT_EQ(again.result(), CEditText::kDeleted);
}
