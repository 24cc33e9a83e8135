#include "platform/ui/BatchStatusDialog.h"
#include "platform/ui/CopyDataDialog.h"
#include "platform/ui/FolderPicker.h"
#include "platform/ui/MonEdit.h"

#include "tests/platform/ui/TestApplication.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

QLineEdit* Edit(CExchangeHost& host, int id) { return host.ControlAs<QLineEdit>(id); }

} // namespace

TEST(CopyData, TheCodeLiesBetweenOneAndAHundred)
{
    EnsureApplication();
    for (auto [text, ok] :
         std::vector<std::pair<const char*, bool>>{{"0", false}, {"1", true}, {"100", true}, {"101", false}}) {
        // Declared before the dialog, which is handed its address, so that it is destroyed after
        // it.
        tarnex::test::CMessageRecorder messages;
        CCopyData dlg;
        dlg.SetInteraction(&messages);
        dlg.Open();
        EXPECT_EQ(Edit(dlg, CCopyData::kCode)->text().toStdString(), "0");
        Edit(dlg, CCopyData::kCode)->setText(text);
        dlg.OnOK();
        // An accepted code closes the window without a message; a refused one leaves it open with
        // exactly one, so "101" ends visible with one text recorded.
        EXPECT_EQ(dlg.isVisible(), !ok) << text;
        EXPECT_EQ(messages.texts.size(), ok ? 0u : 1u) << text;
        if (ok) {
            EXPECT_EQ(dlg.NewCode, std::stoi(text));
        }
        // A refused dialog is still open at this point and is closed before the next case opens
        // its own.
        dlg.reject();
    }
}

TEST(BatchStatus, ShowsWhatItsOwnerWrites)
{
    EnsureApplication();
    CBatchStatDlg dlg;
    dlg.SetStatus(CString(u"Converting flange.dxf"));
    EXPECT_EQ(dlg.ControlAs<QLabel>(CBatchStatDlg::kStatus)->text().toStdString(), "Converting flange.dxf");
}

TEST(BatchStatus, StopAndEscapeAskTheBatchToEndAndTheWindowStays)
{
    EnsureApplication();
    for (bool escape : {false, true}) {
        CBatchStatDlg dlg;
        dlg.show();
        EXPECT_FALSE(dlg.StopRequested());
        // Qt turns the Escape key into reject(), so calling it stands for the key press.
        if (escape)
            dlg.reject();
        else
            dlg.ControlAs<QAbstractButton>(CBatchStatDlg::kStop)->click();
        EXPECT_TRUE(dlg.StopRequested());
        EXPECT_TRUE(dlg.isVisible()) << "the batch closes it when the file at work is done";
        // A disabled button ignores further clicks, so the request is made once while the window
        // stays up.
        EXPECT_FALSE(dlg.Control(CBatchStatDlg::kStop)->isEnabled());
    }
}

TEST(MonEdit, ColoursFollowEditableFocusAndChange)
{
    EnsureApplication();
    using S = CMonEdit::State;
    // Read-only beats everything else, and a change beats focus. The last flag matters only for a
    // changed box without focus: {true, false, true, false} is modified, while {true, false, true,
    // true} falls back to normal.
    struct Case {
        bool editable, focused, modified, modifiedLooksFocused;
        S state;
    } cases[] = {
        {false, true, false, false, S::readOnly}, {false, false, true, false, S::readOnly},
        {true, true, false, false, S::focused},   {true, true, true, false, S::modified},
        {true, true, true, true, S::modified},    {true, false, false, false, S::normal},
        {true, false, true, false, S::modified},  {true, false, true, true, S::normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMonEdit::StateFor(c.editable, c.focused, c.modified, c.modifiedLooksFocused), c.state)
            << c.editable << c.focused << c.modified << c.modifiedLooksFocused;

    // The box shows the colours of its state: grey while read-only, then the editable ones.
    CMonEdit edit;
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(0x20, 0x20, 0x20));
    edit.SetEditable(1);
    EXPECT_FALSE(edit.isReadOnly());
    edit.setModified(true);
    // The box is editable and changed by now, so its state is modified and a new background for
    // that state has to reach the palette at once.
    edit.SetBackground(S::modified, QColor(200, 0, 0));
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(200, 0, 0));

    CSpModeEdit special;
    EXPECT_EQ(special.ColoursOf(S::readOnly).text, QColor(0, 255, 0));
    EXPECT_EQ(special.ColoursOf(S::readOnly).background, QColor(0x56, 0x4E, 0x40));
    EXPECT_EQ(special.ColoursOf(S::focused).background, QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(special.ColoursOf(S::modified).background, QColor(0x8E, 0xFF, 0xD4));
    EXPECT_EQ(special.ColoursOf(S::modified).text, QColor(0x40, 0, 0));
}

TEST(BrowseForFolder, ShortBuffersLinksAndCancelGiveNothing)
{
    EnsureApplication();
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart; the removal below clears what an
    // earlier run with the same id may have left.
    const fs::path base = fs::temp_directory_path() / ("tarnex-folder-picker-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "real");
    // The link leads to a real directory, so a check that merely follows links would accept it;
    // the case below expects 0.
    fs::create_directory_symlink(base / "real", base / "link");
    int asked = 0;
    // The chooser captures this by reference, so each case sets it before the call.
    CString answer;
    const FolderChooser chooser = [&](QWidget*, const CString& start) {
        ++asked;
        EXPECT_FALSE(start.IsEmpty()) << "the current directory stands in for no start folder";
        return answer;
    };
    // Filled with x so that an empty text read back later must have been written by the call.
    std::vector<char16_t> buffer(300, u'x');

    // One short of the 260 that the cases below pass, so this is refused before the chooser is
    // asked.
    EXPECT_EQ(BrowseForFolder(chooser, nullptr, CString(), buffer.data(), 259), 0);
    EXPECT_EQ(asked, 0) << "a short buffer opens nothing";

    // The accepted folder comes first, so the refused cases after it also show that the old path
    // is cleared from the buffer. The empty path stands for Cancel.
    struct Case {
        fs::path chosen;
        int result;
    } cases[] = {{base / "real", 1}, {base / "link", 0}, {base / "missing", 0}, {fs::path(), 0}};
    for (const Case& c : cases) {
        answer = CString(c.chosen.string());
        EXPECT_EQ(BrowseForFolder(chooser, nullptr, CString(), buffer.data(), 260), c.result) << c.chosen;
        EXPECT_EQ(CString(buffer.data()).ToUtf8(), c.result ? c.chosen.string() : std::string()) << c.chosen;
    }
    fs::remove_all(base);
}
