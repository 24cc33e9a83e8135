/*
 * A list that sorts by the texts of its cells, and the front-shortening of texts. A header click
 * settles column and direction, SortByCurrentColumn looks up the column's type, and Sort takes the
 * rows out, orders them and puts them back. CompareCells reads the type that Sort has stored, so a
 * comparison made later follows the last sort.
 */
#include "platform/ui/SortingListCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <charconv>
#include <string>
#include <vector>

namespace tarnex::ui {

namespace {

// The leading number of a cell, as a C program reads it: 0 when there is none.
long long IntegerOf(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    const char* first = s.data();
    // from_chars takes no leading plus sign, so it is skipped here. Reading the first character of
    // an empty text is fine, as it is the closing zero.
    if (*first == '+')
        ++first;
    long long value = 0;
    // Stops at the first character that does not belong: "12 mm" gives 12. With no number, or one
    // too large for the type, value keeps its 0.
    std::from_chars(first, s.data() + s.size(), value);
    return value;
}

double RealOf(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    const char* first = s.data();
    if (*first == '+')
        ++first;
    double value = 0.0;
    // The decimal sign is a point in any locale, so "2,5" reads as 2.
    std::from_chars(first, s.data() + s.size(), value);
    return value;
}

template <class T> bool Compare(const T& a, const T& b, int op)
{
    switch (op) {
    case 0:
        return a < b;
    case 1:
        return b < a;
    case 2:
        return !(b < a);
    case 3:
        return !(a < b);
    default:
        return a == b;
    }
}

} // namespace

QString ShortenWithEllipsis(const QString& text, int width, int margin, const QFontMetrics& metrics)
{
    if (text.isEmpty() || metrics.horizontalAdvance(text) + margin <= width)
        return text;
    const QString dots = QStringLiteral("...");
    const int dotsWidth = metrics.horizontalAdvance(dots);
    // One more character goes per turn, so the longest end that fits wins. With characters 6 wide,
    // dots 12, margin 4 and width 50, "ABCDEFGHIJ" becomes "...FGHIJ" (30 + 12 + 4 = 46). If not
    // even one character fits, the dots stand alone.
    for (qsizetype drop = 1; drop < text.size(); ++drop) {
        const QString rest = text.mid(drop);
        if (metrics.horizontalAdvance(rest) + dotsWidth + margin <= width)
            return dots + rest;
    }
    return dots;
}

CSortingListCtrl::CSortingListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    // The array starts out as zeros, which would mean integer; columns without a type compare as
    // text.
    columnTypes_.fill(text);
    setRootIsDecorated(false);
    setSortingEnabled(false);
    // Without tracking, moves arrive just while a button is down and RowUnderMouse would work from
    // an old position.
    setMouseTracking(true);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { OnHeaderClick(column); });
}

bool CSortingListCtrl::SetColumnType(int column, int type)
{
    if (column < 0 || column >= kTypedColumns)
        return false;
    columnTypes_[column] = type;
    return true;
}

bool CSortingListCtrl::CompareCells(const QString& a, const QString& b, int op) const
{
    switch (sortType_) {
    case integer:
        return Compare(IntegerOf(a), IntegerOf(b), op);
    case real:
        return Compare(RealOf(a), RealOf(b), op);
    case textNoCase:
        return Compare(a.toUpper(), b.toUpper(), op);
    default:
        return Compare(a, b, op);
    }
}

void CSortingListCtrl::Sort(int column, bool ascending, int type)
{
    sortColumn_ = column;
    ascending_ = ascending;
    sortType_ = type;
    const int count = topLevelItemCount();
    // Column, direction and type are stored before this, so a list sorted while empty still
    // remembers them for SortByCurrentColumn.
    if (count < 2 || column < 0)
        return;
    // The rows leave the list whole (texts, images, data and state) and come back in order.
    std::vector<QTreeWidgetItem*> rows;
    rows.reserve(count);
    for (int i = count - 1; i >= 0; --i)
        rows.insert(rows.begin(), takeTopLevelItem(i));
    // Operations for CompareCells: ascending, the scan from the right passes cells greater than
    // the pivot (1) and the scan from the left smaller ones (0). Descending swaps the two.
    const int up = ascending ? 1 : 0, down = ascending ? 0 : 1;
    auto cell = [&](int row) { return rows[row]->text(column); };
    auto partition = [&](int lo, int hi) {
        // Both scans stop at cells equal to the pivot, which keeps them inside the range, but
        // equal rows may change places. Ascending 3, 1, 2 has pivot 3: the ends swap to 2, 1, 3,
        // the scans cross and 1 is returned, giving the parts 0 to 1 and 2 to 2. With the pivot
        // taken from the first row, the result stays below hi, so both parts have rows and the
        // loop ends.
        const QString pivot = cell(lo);
        int i = lo - 1, j = hi + 1;
        for (;;) {
            do
                --j;
            while (CompareCells(cell(j), pivot, up));
            do
                ++i;
            while (CompareCells(cell(i), pivot, down));
            if (i >= j)
                return j;
            std::swap(rows[i], rows[j]);
        }
    };
    // The larger half is looped over, the smaller one recursed into, so the depth stays small.
    auto sort = [&](auto& self, int lo, int hi) -> void {
        while (lo < hi) {
            const int p = partition(lo, hi);
            if (p - lo < hi - p) {
                self(self, lo, p);
                lo = p + 1;
            } else {
                self(self, p + 1, hi);
                hi = p;
            }
        }
    };
    sort(sort, 0, count - 1);
    for (QTreeWidgetItem* row : rows)
        addTopLevelItem(row);
}

void CSortingListCtrl::SortByCurrentColumn()
{
    if (sortColumn_ >= 0 && sortColumn_ < kTypedColumns)
        sortType_ = columnTypes_[sortColumn_];
    Sort(sortColumn_, ascending_, sortType_);
}

void CSortingListCtrl::OnHeaderClick(int column)
{
    ascending_ = column != sortColumn_ ? true : !ascending_;
    sortColumn_ = column;
    SortByCurrentColumn();
}

int CSortingListCtrl::RowUnderMouse() const
{
    // The position is in viewport coordinates, as itemAt expects. Empty space below the rows gives
    // no item and so -1.
    QTreeWidgetItem* row = itemAt(lastMouse_);
    return row ? indexOfTopLevelItem(row) : -1;
}

void CSortingListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    lastMouse_ = event->position().toPoint();
    QTreeWidget::mouseMoveEvent(event);
}

} // namespace tarnex::ui
