#pragma once

#include <QColor>
#include <QStringList>
#include <QTableWidget>

#include <span>

namespace tarnex::ui {

// The cell control types the program's grids use, by their numbers and names.
struct CGridControlType {
    int Id;
    const char* Name;
};

enum : int {
    kGridEdit = 52512,
    kGridStatic = 52513,
    kGridPushbutton = 52514,
    kGridRadio = 52515,
    kGridCheckBox = 52516,
    kGridComboNoTextFit = 52517,
    kGridHotSpotEdit = 52518,
    kGridSpinEdit = 52519,
    kGridHeader = 52520,
    kGridListBox = 52522,
    kGridCheckBox3d = 52523,
    kGridRadio3d = 52524,
    kGridComboZeroBased = 52525,
    kGridComboOneBased = 52526,
    kGridComboTextFit = 52527,
    kGridDropDown = 52528,
    kGridDropDownList = 52529,
    kGridComboChoiceOneBased = 52531,
    kGridComboChoiceZeroBased = 52532,
};

// The nineteen types in the order they are registered.
std::span<const CGridControlType> GridControlTypes();

// The control of a cell type, holding the choices where the type shows a list: combo boxes,
// list boxes and radio buttons. An unknown number gives an edit box. A combo box carries its
// style flags as the property "styleFlags" (1 fits the text, 2 does not, 4 zero-based value,
// 8 one-based value, 16 shows the choice).
QWidget* CreateGridControl(int id, const QStringList& choices, QWidget* parent);

// The base of the program's list grids: one whole row is the selected row, drawn yellow, and it
// follows the current cell, the row a cell control is worked in, and the mouse wheel. Rows and
// columns are numbered as the grid shows them: row 1 is the first data row, column 0 the row
// header.
class CGridList : public QTableWidget {
public:
    explicit CGridList(QWidget* parent = nullptr);

    static QColor SelectedRowColour() { return QColor(255, 255, 0); }

    // Starts the grid over: no selected row, the grid font.
    void InitGrid();
    int SelectedRow() const { return selectedRow_; }
    // The current cell's row, 0 when there is none.
    int CurrentRow() const { return currentRow() + 1; }

    // Removes a row (the caller drops its own record of it); the current cell goes to the same
    // row number, or the new last row, in column 1.
    void DeleteRow(int row);

    // A cell control tells that the user works in its row; true when that made it the selected
    // row.
    bool OnRowNotification(int row);

    // Puts a control of the type into a cell (row from 1, column from 1); working in it selects
    // its row.
    QWidget* SetCellControl(int row, int column, int id, const QStringList& choices = {});

    // While printing the selected row is drawn as any other.
    void SetPrinting(bool printing);
    bool IsPrinting() const { return printing_; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveToRow(int row, int column);
    void RepaintRow(int row);

    int selectedRow_ = 0;
    bool printing_ = false;
};

} // namespace tarnex::ui
