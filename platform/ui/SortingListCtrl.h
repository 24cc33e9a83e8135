#pragma once

#include <QFontMetrics>
#include <QString>
#include <QTreeWidget>

#include <array>

namespace tarnex::ui {

// A text shortened to a width: leading characters go until the rest, "..." and the margin fit,
// so the end of a path (its file name) stays visible. A text that fits, or an empty one, stays.
QString ShortenWithEllipsis(const QString& text, int width, int margin, const QFontMetrics& metrics);

// A report list that sorts its rows by the clicked column, comparing the cells as integers,
// reals or strings per column: a second click on the same column turns the order round.
class CSortingListCtrl : public QTreeWidget {
public:
    enum ColumnType : int { integer = 0, real = 1, text = 2, textNoCase = 3 };
    static constexpr int kTypedColumns = 20;

    explicit CSortingListCtrl(QWidget* parent = nullptr);

    // Stores the type of a column 0 to 19 and answers true; a later column keeps none.
    bool SetColumnType(int column, int type);
    void Sort(int column, bool ascending, int type);
    // Sorts by the last column with its type (a column past 19 with the last type used).
    void SortByCurrentColumn();
    // a < b (op 0), a > b (1), a <= b (2), a >= b (3), else a = b, by the current sort type.
    bool CompareCells(const QString& a, const QString& b, int op) const;
    // What a header click does.
    void OnHeaderClick(int column);

    // The row under the last mouse position, or -1.
    int RowUnderMouse() const;

    int SortColumn() const { return sortColumn_; }
    bool Ascending() const { return ascending_; }
    int SortType() const { return sortType_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int sortColumn_ = -1;
    bool ascending_ = true;
    int sortType_ = text;
    std::array<int, kTypedColumns> columnTypes_{};
    QPoint lastMouse_;
};

} // namespace tarnex::ui
