#pragma once

#include <QTreeWidget>

namespace tarnex::ui {

// A report list whose rows each carry a record of the derived list: the list asks it for every
// cell's text, draws the cells shortened with "..." at the front when they do not fit, sorts by
// the clicked column through its comparison, and lets it free a row's record when the row goes.
// A derived list's destructor calls DeleteAllItems, while its FreeItemData can still be reached.
class CSortListCtrl : public QTreeWidget {
public:
    explicit CSortListCtrl(QWidget* parent = nullptr);

    // Inserts a row for the record at the index (the end for -1); answers the row's index.
    int AddItem(void* item, int index = -1);
    void* ItemData(int row) const;
    void DeleteItem(int row);
    void DeleteAllItems();
    void SetOwnsItemData(bool owns) { ownsItemData_ = owns; }

    // The text of a cell as drawn, shortened to its column with the column's margin.
    QString DrawnText(int row, int column) const;
    // What a column click does: the rows in the order of CompareItems.
    void SortByColumn(int column);

    virtual int CompareItems(void* a, void* b, int column) const = 0;
    virtual QString GetCellText(void* item, int column) const = 0;
    virtual void FreeItemData(void* item) { (void)item; }
    // Page Up, Page Down, End, Home, Up and Down, after the list has moved.
    virtual void OnNavigationKey() {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ownsItemData_ = true;
};

} // namespace tarnex::ui
