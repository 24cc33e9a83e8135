/*
 * Tests the help window through the main window's commands, real key presses and emitted link
 * clicks, then on its own with a missing guide and a missing page. Most checks compare
 * CurrentPage() after an action, so each shows which page a route leads to. The main window keeps
 * one help window and reuses it, which is why a pointer taken early stays valid across later
 * commands in a test. Refused links and missing pages must be reported to the user as text.
 */
#include "app/ui/HelpWindow.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/DocFrame.h"
#include "tests/app/ui/MainWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

using tarnex::app::CHelpWindow;
using tarnex::app::CMainFrame;

class HelpWindowTest : public tarnex::test::MainWindowFixture {};

TEST_F(HelpWindowTest, HelpTopicsAndF1OpenTheGuideInTheProgram)
{
    EXPECT_TRUE(Enabled(CMainFrame::kIdHelpIndex));
    EXPECT_TRUE(Enabled(CMainFrame::kIdHelp));
    Frame().Action(CMainFrame::kIdHelpIndex)->trigger();
    ASSERT_NE(Frame().HelpWindow(), nullptr);
    EXPECT_EQ(Frame().HelpWindow()->CurrentPage(), QStringLiteral("index.md"));
    EXPECT_TRUE(Frame().HelpWindow()->isVisible());

    // F1 with the focus in a part window: its page, in the same help window.
    const auto part = std::filesystem::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "parts" / "bracket.prt";
    ASSERT_TRUE(Frame().OpenDocumentFile(Str(part)));
    Frame().ActiveFrame()->setFocus();
    QApplication::processEvents();
    // Kept to show that the next command changes the page of this window and does not make a
    // second one.
    CHelpWindow* help = Frame().HelpWindow();
    Frame().Action(CMainFrame::kIdHelp)->trigger();
    EXPECT_EQ(Frame().HelpWindow(), help);
    EXPECT_EQ(help->CurrentPage(), QStringLiteral("part-editor.md"));
    EXPECT_TRUE(help->windowTitle().contains(QStringLiteral("The part window"))) << help->windowTitle().toStdString();
}

// F1 pressed in a dialog: the dialog's page when the table has its number, else the contents.
TEST_F(HelpWindowTest, F1InADialogOpensItsPageOrTheContents)
{
    struct Case {
        int dialog;
        QString page;
    } cases[] = {{242, QStringLiteral("cad-convert.md")}, {9999, QStringLiteral("index.md")}};
    // Both passes share the main window's help window, so the second one has to replace
    // cad-convert.md with the contents; a page left over from the first pass would fail.
    for (const Case& c : cases) {
        tarnex::ui::CDialogBase dialog(c.dialog, QStringLiteral("dialog"), &Frame());
        auto* edit = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(edit);
        dialog.show();
        edit->setFocus();
        // The key goes to the line edit, so F1 must work from a control inside the dialog and not
        // just from the dialog itself.
        QTest::keyClick(edit, Qt::Key_F1);
        ASSERT_NE(Frame().HelpWindow(), nullptr) << c.dialog;
        EXPECT_EQ(Frame().HelpWindow()->CurrentPage(), c.page) << c.dialog;
    }
}

TEST_F(HelpWindowTest, LinksOutsideTheGuideAreNotFollowed)
{
    Frame().Action(CMainFrame::kIdHelpIndex)->trigger();
    CHelpWindow* help = Frame().HelpWindow();
    ASSERT_NE(help, nullptr);
    // Emitting the browser's signal stands for a click on a link, without having to find the
    // link's place on the page.
    emit help->Browser()->anchorClicked(QUrl(QStringLiteral("nest.md")));
    EXPECT_EQ(help->CurrentPage(), QStringLiteral("nest.md"));
    // A web address, a file above the guide's folder and a page that does not exist: each must
    // leave the page as it was and be named in the status bar.
    for (const char* outside : {"https://example.org/", "../../README.md", "no-such-page.md"}) {
        emit help->Browser()->anchorClicked(QUrl(QString::fromLatin1(outside)));
        EXPECT_EQ(help->CurrentPage(), QStringLiteral("nest.md")) << outside;
        EXPECT_TRUE(help->statusBar()->currentMessage().contains(QString::fromLatin1(outside))) << outside;
    }
    // One step back reaches the contents, which shows that the three refused links left no entries
    // in the history.
    help->Browser()->backward();
    EXPECT_EQ(help->CurrentPage(), QStringLiteral("index.md"));
}

TEST_F(HelpWindowTest, AMissingGuideOrPageSaysSo)
{
    // Constructed without a guide folder, the window must explain this in its text area instead of
    // staying blank.
    CHelpWindow none{QString()};
    none.ShowPage(QStringLiteral("index.md"));
    EXPECT_TRUE(none.Browser()->toPlainText().contains(QStringLiteral("not installed")));
    const auto guide = std::filesystem::path(TARNEX_TEST_DATA) / ".." / ".." / "docs" / "guide";
    CHelpWindow some{QString::fromStdString(guide.string())};
    some.ShowPage(QStringLiteral("no-such-page.md"));
    EXPECT_TRUE(some.Browser()->toPlainText().contains(QStringLiteral("has no page no-such-page.md")));
}

} // namespace
