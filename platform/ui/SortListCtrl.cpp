/*
 * A list whose rows hold a pointer to a record instead of texts. The pointer sits in the user data
 * of column 0, and painting, sorting and deleting all start by reading it back and handing it to
 * the virtual methods of the derived list. The delegate fetches the text at painting time, so a
 * changed record shows at the next repaint without touching the row.
 */
#include "platform/ui/SortListCtrl.h"

#include "platform/ui/SortingListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>
#include <vector>

namespace tarnex::ui {

namespace {

// The first column keeps 4 pixels of margin, the others 12.
int MarginOf(int column) { return column == 0 ? 4 : 12; }

// Draws each cell from the list's record, shortened to its column: a shortened text is
// left-aligned whatever the column's alignment, so that its end shows.
class CCellDelegate : public QStyledItemDelegate {
public:
    explicit CCellDelegate(CSortListCtrl& list) : QStyledItemDelegate(&list), list_(list) {}

protected:
    // The base class fills in font, colours and state first; the text and alignment set afterwards
    // replace what it took from the item, which has no text of its own.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString full = list_.GetCellText(list_.ItemData(index.row()), index.column());
        const QString shown = list_.DrawnText(index.row(), index.column());
        option->text = shown;
        // The text is already cut at the front, so Qt must not cut it again at its end.
        option->textElideMode = Qt::ElideNone;
        if (shown != full)
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }

private:
    CSortListCtrl& list_;
};

} // namespace

CSortListCtrl::CSortListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSortingEnabled(false);
    setItemDelegate(new CCellDelegate(*this));
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
}

int CSortListCtrl::AddItem(void* item, int index)
{
    auto* row = new QTreeWidgetItem();
    row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    // A negative index or one past the end appends, so the answer can differ from the index asked
    // for.
    const int at = index < 0 || index > topLevelItemCount() ? topLevelItemCount() : index;
    insertTopLevelItem(at, row);
    return at;
}

void* CSortListCtrl::ItemData(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? reinterpret_cast<void*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void CSortListCtrl::DeleteItem(int row)
{
    // Read before the row is taken out, since afterwards the same index names the next row.
    void* itemData = ItemData(row);
    const std::unique_ptr<QTreeWidgetItem> item(takeTopLevelItem(row));
    if (!item)
        return;
    if (ownsItemData_)
        FreeItemData(itemData);
}

void CSortListCtrl::DeleteAllItems()
{
    // From the end, so no remaining row changes its index, and through DeleteItem, so owned
    // records are freed.
    while (topLevelItemCount() > 0)
        DeleteItem(topLevelItemCount() - 1);
}

QString CSortListCtrl::DrawnText(int row, int column) const
{
    const QString text = GetCellText(ItemData(row), column);
    const int width = header()->sectionSize(column);
    return ShortenWithEllipsis(text, width, MarginOf(column), fontMetrics());
}

void CSortListCtrl::SortByColumn(int column)
{
    std::vector<QTreeWidgetItem*> rows;
    while (topLevelItemCount() > 0)
        rows.push_back(takeTopLevelItem(0));
    auto dataOf = [](const QTreeWidgetItem* item) {
        return reinterpret_cast<void*>(item->data(0, Qt::UserRole).value<quintptr>());
    };
    // Stable, so rows that compare equal keep their order: sorting by name and then by date leaves
    // equal dates in name order. CompareItems has to be a consistent ordering, negative when a
    // goes first.
    std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CompareItems(dataOf(a), dataOf(b), column) < 0;
    });
    for (QTreeWidgetItem* row : rows)
        addTopLevelItem(row);
}

void CSortListCtrl::keyPressEvent(QKeyEvent* event)
{
    // The base class moves the current row first, so OnNavigationKey already finds the new one.
    QTreeWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        OnNavigationKey();
        break;
    default:
        break;
    }
}

} // namespace tarnex::ui
