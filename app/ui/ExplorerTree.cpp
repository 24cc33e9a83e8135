#include "app/ui/ExplorerTree.h"

#include "platform/ui/DesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

namespace tarnex::app {

namespace {

QFileSystemModel* MakeModel(QObject* owner)
{
    auto* model = new QFileSystemModel(owner);
    model->setNameFilters({QStringLiteral("*.prt"), QStringLiteral("*.grp")});
    model->setNameFilterDisables(false);
    model->setRootPath(QString());
    return model;
}

} // namespace

CExplorerTree::CExplorerTree(OpenFile open, QWidget* parent)
    : QTreeView(parent), open_(std::move(open)), model_(MakeModel(this))
{
    Attach();
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    // A folder hovered over for 400 ms opens, as a file manager's do.
    setAutoExpandDelay(400);
    // Enter and a double click open; F2 and a slow click do not edit names, the menu's Rename does.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeView::activated, this, [this](const QModelIndex& index) {
        const QString path = model_->filePath(index);
        if (Opens(path))
            open_(path);
    });
    Message = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Tarnex"), text); };
    AskForName = [this](const QString& title, const QString& name) {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, title, QStringLiteral("Name:"), QLineEdit::Normal, name, &ok);
        return ok ? typed : QString();
    };
    AskConflict = [this](const QString& name) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tarnex"),
                        QStringLiteral("The folder holds \"%1\" already.").arg(name), QMessageBox::NoButton, this);
        QPushButton* replace = box.addButton(QStringLiteral("&Replace"), QMessageBox::AcceptRole);
        QPushButton* skip = box.addButton(QStringLiteral("&Skip"), QMessageBox::RejectRole);
        box.addButton(QMessageBox::Cancel);
        box.exec();
        if (box.clickedButton() == replace)
            return ConflictAnswer::replace;
        return box.clickedButton() == skip ? ConflictAnswer::skip : ConflictAnswer::cancel;
    };
    AskDropMenu = [this](DropEffect proposed, bool canCopy, bool canMove) {
        QMenu menu(this);
        QAction* copy = menu.addAction(QStringLiteral("&Copy Here"));
        copy->setObjectName(QStringLiteral("id32943"));
        QAction* move = menu.addAction(QStringLiteral("&Move Here"));
        move->setObjectName(QStringLiteral("id32944"));
        menu.addSeparator();
        menu.addAction(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("id32945"));
        copy->setEnabled(canCopy);
        move->setEnabled(canMove);
        menu.setDefaultAction(proposed == DropEffect::move ? move : copy);
        QAction* chosen = menu.exec(QCursor::pos());
        return chosen == copy ? DropEffect::copy : chosen == move ? DropEffect::move : DropEffect::none;
    };
    OpenFolder = [](const QString& folder) { return ui::OpenWithShell(CString(folder.toStdU16String())); };
}

void CExplorerTree::Attach()
{
    setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        const QString path = model_->filePath(now);
        history_.Selected(current_, path);
        current_ = path;
        if (Selected)
            Selected(path);
    });
}

QString CExplorerTree::SelectedPath() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

bool CExplorerTree::SelectPath(const QString& path)
{
    const QModelIndex index = model_->index(path);
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

bool CExplorerTree::Opens(const QString& path)
{
    return QFileInfo(path).isFile() && (path.endsWith(QStringLiteral(".prt"), Qt::CaseInsensitive) ||
                                        path.endsWith(QStringLiteral(".grp"), Qt::CaseInsensitive));
}

bool CExplorerTree::SelectFromHistory(const QString& path)
{
    if (path.isEmpty())
        return false;
    CTreeHistory::Navigation own(history_);
    return SelectPath(path);
}

bool CExplorerTree::GoBack() { return SelectFromHistory(history_.Back(SelectedPath())); }

bool CExplorerTree::GoForward() { return SelectFromHistory(history_.Forward(SelectedPath())); }

bool CExplorerTree::SelectParent()
{
    const QModelIndex parent = currentIndex().parent();
    if (!parent.isValid())
        return false;
    setCurrentIndex(parent);
    scrollTo(parent);
    return true;
}

void CExplorerTree::Refresh()
{
    const QString path = SelectedPath();
    const bool expanded = currentIndex().isValid() && isExpanded(currentIndex());
    {
        // The old model's items go; so does what the history knew of them.
        CTreeHistory::Navigation own(history_);
        QFileSystemModel* old = model_;
        model_ = MakeModel(this);
        current_.clear();
        Attach();
        delete old;
        if (!path.isEmpty() && SelectPath(path) && expanded)
            expand(currentIndex());
    }
    history_.Clear();
}

QMenu* CExplorerTree::MakeMenu()
{
    const QString path = SelectedPath();
    if (path.isEmpty())
        return nullptr;
    auto* menu = new QMenu(this);
    const auto add = [&](int id, const QString& text, bool enabled = true) {
        QAction* action = menu->addAction(text, this, [this, id] { RunCommand(id); });
        action->setObjectName(QStringLiteral("id%1").arg(id));
        action->setEnabled(enabled);
    };
    add(kIdOpen, QStringLiteral("&Open"), Opens(path));
    add(kIdOpenFolder, QStringLiteral("Open &Folder"));
    add(kIdCopyPath, QStringLiteral("&Copy Path"));
    menu->addSeparator();
    add(kIdRename, QStringLiteral("Re&name..."));
    add(kIdNewFolder, QStringLiteral("New Fol&der"));
    add(kIdTrash, QStringLiteral("Move to &Trash"));
    menu->addSeparator();
    add(kIdRefresh, QStringLiteral("&Refresh"));
    return menu;
}

bool CExplorerTree::RunCommand(int id)
{
    const QString path = SelectedPath();
    if (id == kIdRefresh) {
        Refresh();
        return true;
    }
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    switch (id) {
    case kIdOpen:
        if (!Opens(path))
            return false;
        open_(path);
        return true;
    case kIdOpenFolder:
        return OpenFolder(info.isDir() ? path : info.absolutePath());
    case kIdCopyPath:
        QApplication::clipboard()->setText(QDir::toNativeSeparators(path));
        return true;
    case kIdRename:
        Rename(path);
        return true;
    case kIdNewFolder:
        NewFolder(info.isDir() ? path : info.absolutePath());
        return true;
    case kIdTrash:
        Trash(path);
        return true;
    default:
        return false;
    }
}

void CExplorerTree::Rename(const QString& path)
{
    const QFileInfo info(path);
    const QString name = AskForName(QStringLiteral("Rename"), info.fileName());
    if (name.isEmpty() || name == info.fileName())
        return;
    // A name is one item in the same folder: a separator would move it elsewhere.
    if (name.contains(QLatin1Char('/')) || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        Message(QStringLiteral("A name cannot hold \"/\" or be \".\" or \"..\": %1").arg(name));
        return;
    }
    const QString target = info.dir().filePath(name);
    if (QFileInfo::exists(target)) {
        Message(QStringLiteral("\"%1\" already exists in this folder.").arg(name));
        return;
    }
    if (!QFile::rename(path, target)) {
        Message(QStringLiteral("\"%1\" could not be renamed.").arg(info.fileName()));
        return;
    }
    SelectPath(target);
}

void CExplorerTree::NewFolder(const QString& folder)
{
    const QDir dir(folder);
    QString name = QStringLiteral("New Folder");
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("New Folder (%1)").arg(n);
    if (!dir.mkdir(name)) {
        Message(QStringLiteral("A folder could not be made in \"%1\".").arg(folder));
        return;
    }
    SelectPath(dir.filePath(name));
}

void CExplorerTree::Trash(const QString& path)
{
    if (!QFile::moveToTrash(path))
        Message(QStringLiteral("\"%1\" could not be moved to the trash.").arg(path));
}

void CExplorerTree::ShowMenu(const QPoint& global)
{
    QMenu* menu = MakeMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

void CExplorerTree::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_F10 && mods == Qt::ShiftModifier) || key == Qt::Key_Menu) {
        // At the selected item, as the keyboard has no place of its own.
        const QRect item = visualRect(currentIndex());
        ShowMenu(viewport()->mapToGlobal(item.isValid() ? item.center() : QPoint(0, 0)));
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (Opens(SelectedPath()))
            open_(SelectedPath());
    } else if (key == Qt::Key_F5 && mods == Qt::NoModifier) {
        Refresh();
    } else if (key == Qt::Key_Backspace && mods == Qt::NoModifier) {
        SelectParent();
    } else if (key == Qt::Key_Left && mods == Qt::AltModifier) {
        GoBack();
    } else if (key == Qt::Key_Right && mods == Qt::AltModifier) {
        GoForward();
    } else {
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
}

QString CExplorerTree::DropTarget(const QPoint& point) const
{
    const QModelIndex at = indexAt(point);
    if (!at.isValid())
        return {};
    const QString path = model_->filePath(at);
    return QFileInfo(path).isDir() ? path : QString();
}

bool CExplorerTree::DropFiles(const QStringList& files, const QString& folder, DropEffect effect)
{
    const CExplorerDrop drop(files, folder, effect);
    if (const QString wrong = drop.Check(); !wrong.isEmpty()) {
        Message(wrong);
        return false;
    }
    const QStringList failed = drop.Perform(AskConflict);
    if (!failed.isEmpty())
        Message(failed.join(QLatin1Char('\n')));
    if (drop.MovedOrCopiedAny())
        Refresh();
    return drop.MovedOrCopiedAny();
}

namespace {

QStringList DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

Qt::DropAction ActionOf(DropEffect effect)
{
    return effect == DropEffect::move ? Qt::MoveAction : effect == DropEffect::copy ? Qt::CopyAction : Qt::IgnoreAction;
}

} // namespace

void CExplorerTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void CExplorerTree::dragMoveEvent(QDragMoveEvent* event)
{
    // The view scrolls near its edges and opens hovered folders by itself.
    QTreeView::dragMoveEvent(event);
    const QStringList files = DroppedFiles(event->mimeData());
    const QString target = DropTarget(event->position().toPoint());
    if (files.isEmpty() || target.isEmpty()) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers keys = event->modifiers();
    const DropEffect effect = DefaultDropEffect(target, files, keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
    event->setDropAction(ActionOf(effect));
    event->accept();
}

void CExplorerTree::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    const QString target = DropTarget(event->position().toPoint());
    if (files.isEmpty() || target.isEmpty()) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers keys = event->modifiers();
    DropEffect effect = DefaultDropEffect(target, files, keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
    if (event->buttons() & Qt::RightButton)
        effect =
            AskDropMenu(effect, event->possibleActions() & Qt::CopyAction, event->possibleActions() & Qt::MoveAction);
    if (effect == DropEffect::none) {
        event->ignore();
        return;
    }
    // The files are moved here: the source must not remove them again.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    DropFiles(files, target, effect);
}

void CExplorerTree::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu concerns the selected item, wherever the click landed.
    ShowMenu(event->globalPos());
}

} // namespace tarnex::app
