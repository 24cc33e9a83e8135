#pragma once

#include "app/ExplorerDrop.h"
#include "app/TreeHistory.h"

#include <QString>
#include <QTreeView>

#include <functional>

class QFileSystemModel;
class QMenu;

namespace tarnex::app {

// The Part Explorer's folder tree: folders with their part and group files, the file actions of
// its own menu (Open, Open Folder, Copy Path, Rename, New Folder, Move to Trash, Refresh), back and
// forward between selections, and the keys of a file tree: Shift+F10 or the menu key for the
// menu, Enter to open a part or group, F5 to refresh, Backspace for the parent, Alt+Left and
// Alt+Right for back and forward. Items drag out as file addresses.
class CExplorerTree : public QTreeView {
public:
    using OpenFile = std::function<void(const QString& path)>;
    // Says what went wrong, in a message the user answers.
    using Tell = std::function<void(const QString& text)>;
    // Asks for a new name, starting from the old one; empty for Cancel.
    using AskName = std::function<QString(const QString& title, const QString& name)>;

    enum CommandId {
        kIdOpen = 1,
        kIdOpenFolder,
        kIdCopyPath,
        kIdRename,
        kIdNewFolder,
        kIdTrash,
        kIdRefresh,
    };

    explicit CExplorerTree(OpenFile open, QWidget* parent = nullptr);

    QFileSystemModel* Model() const { return model_; }
    CTreeHistory& History() { return history_; }

    QString SelectedPath() const;
    // Selects and shows the file or folder; false when the tree has no item for it.
    bool SelectPath(const QString& path);

    // Parts and groups open as documents; anything else is left alone.
    static bool Opens(const QString& path);
    bool GoBack();
    bool GoForward();
    bool SelectParent();
    // Reads the folders again and selects the same item, expanded as it was; the history is
    // forgotten.
    void Refresh();

    // The menu of the selected item (nothing selected: none); the caller owns it.
    QMenu* MakeMenu();
    // Runs one of the menu's commands on the selected item; whether it did anything.
    bool RunCommand(int id);

    // Told the path of every new current item.
    std::function<void(const QString& path)> Selected;
    Tell Message;
    AskName AskForName;
    // Opens a folder in the desktop's file manager.
    std::function<bool(const QString& folder)> OpenFolder;
    // Asks what to do with a dropped name the folder holds already.
    std::function<ConflictAnswer(const QString& name)> AskConflict;
    // The choice of a drop with the right button: copy, move or none; what the source does not
    // allow is offered greyed.
    std::function<DropEffect(DropEffect proposed, bool canCopy, bool canMove)> AskDropMenu;

    // The folder a drop at the point goes into: an existing folder under it, else empty.
    QString DropTarget(const QPoint& point) const;
    // Drops the files onto the folder with the effect; whether anything was copied or moved.
    bool DropFiles(const QStringList& files, const QString& folder, DropEffect effect);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Shows the model and follows its selection into the history.
    void Attach();
    // Selects a path the history stepped to, without recording it; false for none.
    bool SelectFromHistory(const QString& path);
    void ShowMenu(const QPoint& global);
    void Rename(const QString& path);
    void NewFolder(const QString& path);
    void Trash(const QString& path);

    OpenFile open_;
    QFileSystemModel* model_;
    CTreeHistory history_;
    QString current_;
};

} // namespace tarnex::app
