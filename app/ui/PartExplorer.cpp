/*
 * Shows parts in a dock pane: a list of recent parts with pictures, a folder tree, and below them
 * a preview with path, size and material. A selection in the list or tree, or a change of tab,
 * leads to ShowPart, which loads the file and sets previewValid_; UpdateInfo and DrawPreview then
 * read the loaded part, and may do so only while that flag is set. The recent parts live in
 * entries_, newest first, and the list widget is rebuilt from them after each addition. The
 * history goes back into the settings record, while the last tree path is kept in the settings
 * store as bytes.
 */
#include "app/ui/PartExplorer.h"

#include "app/ui/ExplorerTree.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/Part.h"
#include "part/PartImage.h"
#include "platform/SettingsStore.h"
#include "platform/draw/DrawSurface.h"
#include "platform/ui/Colours.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QDrag>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace tarnex::app {

namespace {

// Both the side of the square that Thumbnail draws and the list's icon size, so icons are shown
// unscaled.
constexpr int kThumb = 64;
// Holds an item's full path; the visible text is just the file name, so selecting, opening and
// dragging all read this role.
constexpr int kPathRole = Qt::UserRole;
constexpr int kPreviewHeight = 160;
const char16_t* const kProfileKey = u"Software\\Korvane Zarerazadudo\\Quillmark\\Settings";
const char16_t* const kLastPath = u"Last Path";

// The part's picture scaled into a white 64 by 64 square, keeping its aspect.
QIcon Thumbnail(const CPartImage& image)
{
    QImage source(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            source.setPixel(x, y, 0xFF000000u | image.Pixel(x, y));
    // The width is filled first and the height follows; if that is too tall, the height is filled
    // instead. An image of 200 by 100 becomes 64 by 32; one of 100 by 200 would give a height of
    // 128, so it becomes 32 by 64. Width and height are divisors, so the caller must rule out an
    // empty image.
    int width = kThumb;
    int height = kThumb * image.Height() / image.Width();
    if (height > kThumb) {
        height = kThumb;
        width = kThumb * image.Width() / image.Height();
    }
    QImage square(kThumb, kThumb, QImage::Format_RGB888);
    square.fill(Qt::white);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect((kThumb - width) / 2, (kThumb - height) / 2, width, height), source);
    painter.end();
    return QIcon(QPixmap::fromImage(square));
}

// Recent parts leave as files, as the desktop's file windows hand them over, and the list keeps
// them whatever the receiver does with them.
class CHistoryList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        QList<QUrl> urls;
        for (const QListWidgetItem* item : items)
            urls.push_back(QUrl::fromLocalFile(item->data(kPathRole).toString()));
        auto* mime = new QMimeData;
        mime->setUrls(urls);
        return mime;
    }
    // Replaces the base class's drag, which removes the dragged rows once a drop ends as a move.
    // The result of exec is ignored here, so a receiver may move and the rows still stay.
    void startDrag(Qt::DropActions) override
    {
        const QList<QListWidgetItem*> items = selectedItems();
        if (items.isEmpty())
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(mimeData(items));
        drag->setPixmap(items.front()->icon().pixmap(iconSize()));
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }
};

// Draws the shown part from its pane.
class CPartExplorerPreview : public QWidget {
public:
    explicit CPartExplorerPreview(const CPartExplorer& pane, QWidget* parent) : QWidget(parent), pane_(pane) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        pane_.DrawPreview(painter, width(), height());
    }

private:
    const CPartExplorer& pane_;
};

} // namespace

// One recent part. The path, compared with case, identifies it; the icon is kept so that
// rebuilding the list does not load the part files again.
struct CPartExplorer::Listed {
    CString path;
    CString name;
    int sequence = 0;
    QIcon icon;
};

CPartExplorer::CPartExplorer(CLaserReg& settings, const CConfigData& config, const part::CPartServices& services,
                             OpenFile open, QWidget* parent)
    : QDockWidget(QStringLiteral("Part Explorer"), parent), settings_(settings), config_(config), services_(services),
      open_(std::move(open))
{
    setObjectName(QStringLiteral("PartExplorer"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* page = new QWidget(this);
    // Without this the page would not paint the dark window colour set in its palette.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0x53, 0x53, 0x53));
    palette.setColor(QPalette::WindowText, Qt::white);
    page->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(1, 0, 1, 0);
    layout->setSpacing(1);

    tabs_ = new QTabWidget(page);
    // The tabs keep the desktop's colours: the page's white text would vanish on their light face.
    QPalette desktop = QApplication::palette(tabs_);
    desktop.setResolveMask(~QPalette::ResolveMask(0)); // every role its own, none from the page
    tabs_->setPalette(desktop);
    tabs_->setTabPosition(QTabWidget::South);
    history_ = new CHistoryList(tabs_);
    history_->setObjectName(QStringLiteral("id1002"));
    history_->setViewMode(QListView::IconMode);
    history_->setIconSize(QSize(kThumb, kThumb));
    history_->setResizeMode(QListView::Adjust);
    history_->setMovement(QListView::Static);
    history_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Must follow setMovement: choosing static movement switches dragging off in Qt.
    history_->setDragEnabled(true);
    tree_ = new CExplorerTree([this](const QString& path) { open_(C(path)); }, tabs_);
    tree_->setObjectName(QStringLiteral("id1003"));
    tabs_->addTab(history_, QStringLiteral("Recent Parts"));
    tabs_->addTab(tree_, QStringLiteral("Explorer"));
    layout->addWidget(tabs_, 1);
    preview_ = new CPartExplorerPreview(*this, page);
    preview_->setObjectName(QStringLiteral("id1626"));
    preview_->setFixedHeight(kPreviewHeight);
    layout->addWidget(preview_);

    path_ = new QLabel(page);
    path_->setObjectName(QStringLiteral("id2059"));
    size_ = new QLabel(page);
    size_->setObjectName(QStringLiteral("id2057"));
    material_ = new QLabel(page);
    material_->setObjectName(QStringLiteral("id2058"));
    for (QLabel* text : {path_, size_, material_}) {
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(text);
    }
    setWidget(page);

    // Qt passes a null item when the list is left without a current one.
    connect(history_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            ShowPart(C(item->data(kPathRole).toString()));
    });
    connect(history_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { open_(C(item->data(kPathRole).toString())); });
    tree_->Selected = [this](const QString& path) { ShowPart(C(path)); };
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged, and OnTabChanged needs the preview and the labels, which did not exist at
    // that point.
    connect(tabs_, &QTabWidget::currentChanged, this, &CPartExplorer::OnTabChanged);
    UpdateInfo();
}

// Defined here, where Listed is a complete type, as destroying the entries requires.
CPartExplorer::~CPartExplorer() = default;

// Adds the stored paths from last to first, since each addition goes to the front: stored A, B, C
// are added as C, B, A and end up as A, B, C again. Nothing is saved meanwhile, so a path that
// does not load is missing from the list but stays in the settings until the next saving
// AddToHistory.
void CPartExplorer::FillHistory()
{
    const std::vector<CString> stored = settings_.PartHistory;
    for (auto it = stored.rbegin(); it != stored.rend(); ++it)
        AddToHistory(*it, false);
}

// Puts a part at the front of the history. A known entry is first taken out and goes back only if
// its file still loads with a picture, so a part that has since been deleted drops off the list.
void CPartExplorer::AddToHistory(const CString& path, bool save)
{
    const QListWidgetItem* current = history_->currentItem();
    const CString selected = current ? C(current->data(kPathRole).toString()) : CString();

    // Paths compare with case: on this system a.prt and A.PRT are two files.
    auto same = std::find_if(entries_.begin(), entries_.end(),
                             [&](const std::unique_ptr<Listed>& entry) { return entry->path == path; });
    std::unique_ptr<Listed> entry;
    if (same != entries_.end()) {
        entry = std::move(*same);
        entries_.erase(same);
    } else {
        entry = std::make_unique<Listed>();
        entry->path = path;
        // Either separator may end the folder, so the later of the two counts; a path with neither
        // is its own name.
        const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
        entry->name = slash < 0 ? path : path.Mid(slash + 1);
    }
    entry->sequence = sequence_++;

    // Only parts that load with their picture are listed.
    CPart part;
    CPartImage image;
    if (part.Load(path, true, &image) && !image.IsEmpty()) {
        // Made anew for a known entry too, so a part that was changed gets its current picture.
        entry->icon = Thumbnail(image);
        // The oldest makes room only for a file that is listed.
        while (!entries_.empty() && static_cast<int>(entries_.size()) >= settings_.PartHistoryMax)
            entries_.pop_back();
        // With a maximum of 3 and three entries, one was removed above and this makes three again.
        // A maximum of 0 empties the list first and still leaves this one entry.
        entries_.insert(entries_.begin(), std::move(entry));
    }
    RebuildList(selected);
    if (save) {
        // The whole list is written, not just the new path, so reordered, dropped and trimmed
        // entries reach the settings as well.
        settings_.PartHistory.clear();
        for (const auto& listed : entries_)
            settings_.PartHistory.push_back(listed->path);
    }
}

std::vector<CString> CPartExplorer::HistoryPaths() const
{
    std::vector<CString> paths;
    for (const auto& entry : entries_)
        paths.push_back(entry->path);
    return paths;
}

// Recreates the items from entries_ and finds the selection again by path, because clear() deletes
// the old items. If the selected part is no longer listed, or nothing was selected, the preview is
// emptied.
void CPartExplorer::RebuildList(const CString& selected)
{
    // Otherwise clearing and reselecting would run ShowPart and load the previewed part again.
    const QSignalBlocker quiet(history_);
    history_->clear();
    QListWidgetItem* reselect = nullptr;
    for (const auto& entry : entries_) {
        auto* item = new QListWidgetItem(entry->icon, Q(entry->name), history_);
        item->setData(kPathRole, Q(entry->path));
        item->setToolTip(Q(entry->path));
        if (!selected.IsEmpty() && entry->path == selected)
            reselect = item;
    }
    if (reselect)
        history_->setCurrentItem(reselect);
    else
        ClearPart();
}

// Loads the part for the preview. The flag is cleared first, so a folder picked in the tree, a
// missing file or a failed load leaves the preview and the labels empty.
void CPartExplorer::ShowPart(const CString& path)
{
    previewValid_ = false;
    const QFileInfo info(Q(path));
    if (info.isFile()) {
        previewPath_ = path;
        previewPart_ = std::make_unique<CPart>(services_);
        previewValid_ = static_cast<bool>(previewPart_->Load(path));
    }
    UpdateInfo();
}

void CPartExplorer::ClearPart()
{
    previewValid_ = false;
    UpdateInfo();
}

// Takes effect at once on the size label; the picture is scaled to fit and does not depend on the
// unit.
void CPartExplorer::SetInches(bool inches)
{
    inches_ = inches;
    UpdateInfo();
}

void CPartExplorer::UpdateInfo()
{
    // Requested before the early return, so that a cleared part also disappears from the picture.
    preview_->update();
    if (!previewValid_) {
        for (QLabel* text : {path_, size_, material_})
            text->clear();
        return;
    }
    const bool fromExtents = config_.IgnoreLeadInPartSize == 0;
    const double sizeX = previewPart_->GetSizeX(fromExtents), sizeY = previewPart_->GetSizeY(fromExtents);
    // Sizes are in inches and converted just for display: 10 by 5 reads "10.000 in. x 5.000 in."
    // or "254.00 mm. x 127.00 mm."
    size_->setText(inches_ ? QString::asprintf("%3.3f in. x %3.3f in.", sizeX, sizeY)
                           : QString::asprintf("%4.2f mm. x %4.2f mm.", sizeX * 25.4, sizeY * 25.4));
    material_->setText(Q(previewPart_->Material));
    path_->setText(Q(previewPath_));
}

// Fits the part into the given pixels and centres it. The background is filled before the validity
// check, so an empty preview has the chosen colour too.
void CPartExplorer::DrawPreview(QPainter& painter, int width, int height) const
{
    const uint32_t foreground = settings_.GetColor(u"Part Preview", CString(), 1);
    const uint32_t background = settings_.GetColor(u"Part Preview", CString(), 2);
    painter.fillRect(0, 0, width, height, tarnex::ui::ToQColor(background));
    if (!previewValid_)
        return;
    const CPart& part = *previewPart_;
    const bool fromExtents = config_.IgnoreLeadInPartSize == 0;
    const double w = part.GetSizeX(fromExtents), h = part.GetSizeY(fromExtents);
    // A part without extent has nothing to fit.
    if (!(w > 0) && !(h > 0))
        return;
    // Pixels per inch, fitted to the height first. In 300 by 160 pixels a part of 40 by 20 gets
    // 152 / 20 = 7.6, but is then 304 wide, so the width decides: 292 / 40 = 7.3. A part with no
    // height goes straight to the width.
    double s = h > 0 ? (height - 8) / h : 0;
    if (!(h > 0) || s * w > width)
        s = (width - 8) / w;
    // A widget of 8 pixels or less in the deciding direction gives no usable scale, and s is a
    // divisor below.
    if (!(s > 0))
        return;
    // Half the spare room on each axis, in part units rather than pixels. Subtracting MinX and
    // MinY below makes up for a part whose coordinates do not start at zero.
    const double ox = ((width - 4) / s - w) * 0.5, oy = ((height - 4) / s - h) * 0.5;
    tarnex::draw::CDrawSurface dc(painter);
    dc.SetupBottomLeft(height, 2, 2);
    const tarnex::draw::CPen old = dc.SelectPen({tarnex::draw::PenStyle::Solid, 1, foreground});
    part.Draw(dc, s, ox - part.MinX, oy - part.MinY, 0, foreground, background, 0, false, false);
    // The arrow is built where the outline lies, so it moves with the part.
    part.DrawGrainArrow(dc, s, ox - part.MinX, oy - part.MinY, 0, part.Grain);
    dc.SelectPen(old);
}

// Compares the volume's whole file system type with the list, so "fuse.sshfs" matches but another
// "fuse." type does not. A path without a valid volume counts as local.
bool CPartExplorer::IsNetworkPath(const QString& path)
{
    // File systems whose files lie on another machine.
    static const char* const kNetworkTypes[] = {"nfs",           "nfs4",  "cifs",   "smb3", "smbfs",     "ncpfs",
                                                "afs",           "coda",  "9p",     "ceph", "glusterfs", "fuse.sshfs",
                                                "fuse.davfs",    "davfs", "lustre", "gpfs", "fuse.s3fs", "fuse.rclone",
                                                "fuse.glusterfs"};
    const QStorageInfo storage(path);
    if (!storage.isValid())
        return false;
    const QByteArray type = storage.fileSystemType();
    return std::any_of(std::begin(kNetworkTypes), std::end(kNetworkTypes),
                       [&](const char* known) { return type == known; });
}

// Selects the tree path of the last session. Mode 0 never does, mode 2 does even for a network
// path, and other modes do unless isNetwork says the path is on one. Whatever cannot be restored,
// such as an empty value or a path the model does not find, leads to the start folder.
void CPartExplorer::RestoreLastPath(const CSettingsStore& store, const NetworkTest& isNetwork)
{
    std::vector<uint8_t> bytes;
    if (settings_.PartExplorerRestoreMode == 0 || !store.GetBinary(kProfileKey, kLastPath, bytes) || bytes.empty())
        return ShowStartFolder();
    // The length comes from the byte count, since StoreLastPath writes no terminator.
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    if (settings_.PartExplorerRestoreMode != 2 && isNetwork(path))
        return ShowStartFolder();
    const QModelIndex index = tree_->Model()->index(path);
    if (!index.isValid())
        return ShowStartFolder();
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    // Scrolling to a deeply nested item can shift the view sideways; this brings the left edge
    // back, so it must come last.
    tree_->horizontalScrollBar()->setValue(0);
}

// Opens the folder without selecting it, so no preview is loaded. While the tree has no current
// item, StoreLastPath leaves the stored path as it was.
void CPartExplorer::ShowStartFolder()
{
    // The parts folder, else the home folder: the tree opens where the user's parts are, not at "/".
    QString folder = Q(settings_.PartFilePath);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QModelIndex index = tree_->Model()->index(QDir::cleanPath(folder));
    if (!index.isValid())
        return;
    // The folder and its parents up to the root are expanded, because an item shows only when all
    // its ancestors are open. This comes before scrollTo, which needs the rows in place.
    for (QModelIndex open = index; open.isValid(); open = open.parent())
        tree_->expand(open);
    tree_->scrollTo(index, QAbstractItemView::PositionAtTop);
    tree_->horizontalScrollBar()->setValue(0);
}

void CPartExplorer::StoreLastPath(CSettingsStore& store) const
{
    const QModelIndex current = tree_->currentIndex();
    if (!current.isValid())
        return;
    const QByteArray path = tree_->Model()->filePath(current).toUtf8();
    store.SetBinary(kProfileKey, kLastPath, std::vector<uint8_t>(path.begin(), path.end()));
}

// Each tab keeps its own current item, and the preview follows the tab now in front. Index 0 is
// the recent parts, by the order of the addTab calls; a history item must also be selected, as Qt
// can have a current item that is not.
void CPartExplorer::OnTabChanged(int index)
{
    if (index == 0) {
        const QListWidgetItem* item = history_->currentItem();
        if (item && item->isSelected())
            ShowPart(C(item->data(kPathRole).toString()));
        else
            ClearPart();
    } else {
        const QModelIndex current = tree_->currentIndex();
        if (current.isValid())
            ShowPart(C(tree_->Model()->filePath(current)));
        else
            ClearPart();
    }
}

void CPartExplorer::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    // Sizes given to the pane while it is hidden are not the user's choice and must not replace
    // the stored width.
    if (isVisible())
        settings_.PartExplorerWidth = width();
}

} // namespace tarnex::app
