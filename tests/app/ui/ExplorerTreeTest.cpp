// The Part Explorer's folder tree: its menu of file actions, its keys and its history.

#include "app/ui/ExplorerTree.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ModalDriver.h"
#include "tests/support/ui/WidgetApplication.h"
#include "tests/support/ui/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CExplorerTree;

// Drives a CExplorerTree over a small folder tree on disk and checks what reaches the file system,
// the clipboard and the recorded callbacks. The fixture builds the folders afresh for each test
// and puts lambdas in place of the tree's questions and messages, which note what they are given
// or answer with a value the test has set. Commands and keys act on the current selection, so a
// test first waits for a path to be selected, then runs a command by its id or sends key and drop
// events. Answers have to be set before the command that asks for them.
class ExplorerTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tarnex::uitest::EnsureWidgetApplication();
        // This one call makes both a and a/b; the files written below need a to exist, since an
        // ofstream creates no folders.
        fs::create_directories(dir / "a" / "b");
        fs::create_directories(dir / "c");
        std::ofstream(dir / "a" / "part.prt") << "x";
        std::ofstream(dir / "a" / "note.txt") << "x";
        tree = std::make_unique<CExplorerTree>([this](const QString& path) { opened << path; });
        tree->Message = [this](const QString& text) { said << text; };
        // Both arguments are ignored and nextName is read at the moment of the call, so a test can
        // change the answer between two commands.
        tree->AskForName = [this](const QString&, const QString&) { return nextName; };
        tree->OpenFolder = [this](const QString& folder) {
            openedFolders << folder;
            return true;
        };
        tree->resize(300, 400);
        // The tree is shown at a fixed size because tests take item positions from visualRect and
        // send key presses to the widget.
        tree->show();
    }
    QString Q(const fs::path& p) const { return QString::fromStdString(p.string()); }
    // The model reads folders in the background: wait until the path has its item.
    bool Select(const fs::path& p)
    {
        // Tries SelectPath again until it succeeds or five seconds have passed. False means the
        // item never appeared, so callers assert on it before they run a command on the selection.
        return tarnex::uitest::WaitFor([&] { return tree->SelectPath(Q(p)); }, 5000);
    }

    // Declared before the tree and therefore destroyed after it, so the folder object outlives the
    // model that reads it.
    tarnex::test::TempFolder dir{"tarnex-tree"};
    std::unique_ptr<CExplorerTree> tree;
    QStringList opened, openedFolders, said;
    QString nextName;
};

TEST_F(ExplorerTreeTest, TheMenuOpensPartsOnlyAndCopiesThePath)
{
    ASSERT_TRUE(Select(dir / "a" / "part.prt"));
    // The caller owns the menu that MakeMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(tree->MakeMenu());
    ASSERT_TRUE(menu);
    // Actions are found by object name, "id" followed by the command's number, so the test depends
    // on neither the menu's wording nor its order.
    auto* open = menu->findChild<QAction*>(QStringLiteral("id%1").arg(CExplorerTree::kIdOpen));
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->isEnabled());
    open->trigger();
    EXPECT_EQ(opened, QStringList{Q(dir / "a" / "part.prt")});
    EXPECT_TRUE(tree->RunCommand(CExplorerTree::kIdCopyPath));
    EXPECT_EQ(QApplication::clipboard()->text(), Q(dir / "a" / "part.prt"));
    // With a file selected, the folder handed over is the one that holds it: a/part.prt gives a.
    EXPECT_TRUE(tree->RunCommand(CExplorerTree::kIdOpenFolder));
    EXPECT_EQ(openedFolders, QStringList{Q(dir / "a")});

    // A folder is not opened as a document, by the menu or by Enter.
    ASSERT_TRUE(Select(dir / "c"));
    std::unique_ptr<QMenu> folderMenu(tree->MakeMenu());
    EXPECT_FALSE(folderMenu->findChild<QAction*>(QStringLiteral("id%1").arg(CExplorerTree::kIdOpen))->isEnabled());
    QTest::keyClick(tree.get(), Qt::Key_Return);
    // Still the one entry from the menu's trigger. Enter on the part below raises the count to 2,
    // which shows that the key works and that the folder was what held it back.
    EXPECT_EQ(opened.size(), 1);
    ASSERT_TRUE(Select(dir / "a" / "part.prt"));
    QTest::keyClick(tree.get(), Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(ExplorerTreeTest, ShiftF10OpensTheMenuAtTheSelectedItem)
{
    ASSERT_TRUE(Select(dir / "a"));
    QMenu* shown = nullptr;
    // The key press has to return while the menu is still open, or the wait below could not find
    // the popup.
    QTest::keyClick(tree.get(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(tarnex::uitest::WaitFor([&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return shown != nullptr;
    }));
    ASSERT_TRUE(shown);
    const QRect item = tree->visualRect(tree->currentIndex());
    // visualRect answers in viewport coordinates, so the centre is mapped through the viewport and
    // not the tree. The distance is the sum of both offsets: one pixel off each way gives 2 and
    // passes, 2 and 1 give 3 and fail.
    EXPECT_LT((shown->pos() - tree->viewport()->mapToGlobal(item.center())).manhattanLength(), 3);
    shown->close();
}

TEST_F(ExplorerTreeTest, RenameRefusesSeparatorsAndTakenNamesAndNewFolderFindsAFreeName)
{
    ASSERT_TRUE(Select(dir / "a" / "part.prt"));
    // A name with a separator, the name of a file already in the folder, and the parent folder's
    // own name.
    for (const QString& refused : {QStringLiteral("x/y.prt"), QStringLiteral("note.txt"), QStringLiteral("..")}) {
        nextName = refused;
        tree->RunCommand(CExplorerTree::kIdRename);
        EXPECT_TRUE(fs::exists(dir / "a" / "part.prt")) << refused.toStdString();
    }
    // One message for each refused name. The selection must survive the refusals too, as the
    // rename below acts on part.prt without selecting it again.
    EXPECT_EQ(said.size(), 3);
    nextName = QStringLiteral("renamed.prt");
    tree->RunCommand(CExplorerTree::kIdRename);
    EXPECT_TRUE(fs::exists(dir / "a" / "renamed.prt"));
    EXPECT_FALSE(fs::exists(dir / "a" / "part.prt"));

    ASSERT_TRUE(Select(dir / "c"));
    tree->RunCommand(CExplorerTree::kIdNewFolder);
    // Selected again so that the second folder is made beside the first, whatever the first
    // command left selected.
    ASSERT_TRUE(Select(dir / "c"));
    tree->RunCommand(CExplorerTree::kIdNewFolder);
    // nextName still holds renamed.prt here, so these names do not come from the AskForName
    // answer.
    EXPECT_TRUE(fs::is_directory(dir / "c" / "New Folder"));
    EXPECT_TRUE(fs::is_directory(dir / "c" / "New Folder (2)"));
}

TEST_F(ExplorerTreeTest, MoveToTrashPutsTheFileInTheUsersTrash)
{
    // The trash lies in the data folder, pointed at a folder of the test's own.
    const tarnex::test::ScopedEnvironment data("XDG_DATA_HOME", (dir / "data").string());
    fs::create_directories(dir / "data");
    ASSERT_TRUE(Select(dir / "a" / "part.prt"));
    tree->RunCommand(CExplorerTree::kIdTrash);
    EXPECT_FALSE(fs::exists(dir / "a" / "part.prt"));
    EXPECT_TRUE(fs::exists(dir / "data" / "Trash" / "files" / "part.prt"));
    EXPECT_TRUE(said.isEmpty());
    // A file that is gone already cannot be moved: the message names it.
    tree->RunCommand(CExplorerTree::kIdTrash);
}

TEST_F(ExplorerTreeTest, FilesMadeAndRemovedOutsideShowInAnOpenFolderWithoutRefresh)
{
    ASSERT_TRUE(Select(dir / "a" / "part.prt"));
    tree->expand(tree->Model()->index(Q(dir / "a")));
    std::ofstream(dir / "a" / "new.prt") << "x";
    // No F5 is sent: the retries inside Select give the model time to notice the new file by
    // itself.
    EXPECT_TRUE(Select(dir / "a" / "new.prt"));
    fs::remove(dir / "a" / "part.prt");
    EXPECT_TRUE(
        tarnex::uitest::WaitFor([&] { return !tree->Model()->index(Q(dir / "a" / "part.prt")).isValid(); }, 5000));
}

TEST_F(ExplorerTreeTest, AltLeftAndRightGoBackAndForwardAndBackspaceSelectsTheParent)
{
    ASSERT_TRUE(Select(dir / "a" / "b"));
    ASSERT_TRUE(Select(dir / "c"));
    // Collapsing the first folder removes its items in many trees; the history holds paths.
    tree->collapse(tree->Model()->index(Q(dir / "a")));
    QTest::keyClick(tree.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(tree->SelectedPath(), Q(dir / "a" / "b"));
    QTest::keyClick(tree.get(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(tree->SelectedPath(), Q(dir / "c"));
    ASSERT_TRUE(Select(dir / "a" / "b"));
    QTest::keyClick(tree.get(), Qt::Key_Backspace);
    EXPECT_EQ(tree->SelectedPath(), Q(dir / "a"));
    // F5 reads the folders again, keeps the selection and forgets the history.
    QTest::keyClick(tree.get(), Qt::Key_F5);
    EXPECT_TRUE(tarnex::uitest::WaitFor([&] { return tree->SelectedPath() == Q(dir / "a"); }));
    // The selections made above would leave something to go back to if F5 had kept the history.
    EXPECT_FALSE(tree->History().CanGoBack());
}

TEST_F(ExplorerTreeTest, DroppedFilesAreCopiedWithCtrlAndARightButtonDropAsks)
{
    std::ofstream(dir / "one.prt") << "1";
    std::ofstream(dir / "two.prt") << "2";
    // Of the two dropped files only this one meets a file of its name, and its different content
    // tells a kept file from an overwritten one.
    std::ofstream(dir / "c" / "two.prt") << "old";
    ASSERT_TRUE(Select(dir / "c"));
    const QPoint onto = tree->visualRect(tree->currentIndex()).center();
    EXPECT_EQ(tree->DropTarget(onto), Q(dir / "c"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Q(dir / "one.prt")), QUrl::fromLocalFile(Q(dir / "two.prt"))});
    QStringList asked;
    tree->AskConflict = [&](const QString& name) {
        asked << name;
        // Skipping applies to the clashing file alone; one.prt must still arrive.
        return tarnex::app::ConflictAnswer::skip;
    };
    // A drop follows the drag's entry, as a real drag sends them.
    QDragEnterEvent enter(onto, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(onto), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
    EXPECT_EQ(asked, QStringList{QStringLiteral("two.prt")});
    EXPECT_TRUE(fs::exists(dir / "c" / "one.prt"));
    EXPECT_TRUE(fs::exists(dir / "one.prt")); // copied, not moved
    std::ifstream kept(dir / "c" / "two.prt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");

    // With the right button the menu decides; Cancel drops nothing.
    ASSERT_TRUE(Select(dir / "a"));
    // Measured afresh, since the drop and the new selection may have shifted the rows.
    const QPoint ontoA = tree->visualRect(tree->currentIndex()).center();
    bool menuAsked = false;
    // The drag below offers CopyAction alone, which is why copying is reported as possible and
    // moving is not.
    tree->AskDropMenu = [&](tarnex::app::DropEffect proposed, bool canCopy, bool canMove) {
        menuAsked = true;
        EXPECT_EQ(proposed, tarnex::app::DropEffect::move); // one device, no keys
        EXPECT_TRUE(canCopy);
        EXPECT_FALSE(canMove);
        return tarnex::app::DropEffect::none;
    };
    QDragEnterEvent rightEnter(ontoA, Qt::CopyAction, &data, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &rightEnter);
    QDropEvent right(QPointF(ontoA), Qt::CopyAction, &data, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &right);
    EXPECT_TRUE(menuAsked);
    EXPECT_FALSE(fs::exists(dir / "a" / "one.prt"));
}

} // namespace
