/*
 * Builds cell widgets from numeric type ids and runs a table grid that marks one whole row by
 * painting it yellow. The mark is a row number counted from 1, kept apart from Qt's own selection
 * and current cell, with 0 for no row. The delegate reads it while painting, so code that changes
 * it must also ask for a repaint. It follows changes of the current cell, focus and clicks in cell
 * controls seen by the event filter, and MoveToRow, which serves the wheel and row deletion. Qt
 * counts rows and columns from 0, so each call into it shifts by one.
 */
#include "platform/ui/GridList.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace tarnex::ui {

namespace {

constexpr std::array<CGridControlType, 19> kTypes = {{
    {kGridEdit, "Edit Control"},
    {kGridHeader, "Header"},
    {kGridComboTextFit, "ComboBox, text-fit"},
    {kGridComboNoTextFit, "ComboBox, no text-fit"},
    {kGridComboOneBased, "ComboBox, one-based"},
    {kGridComboZeroBased, "ComboBox, zero-based"},
    {kGridComboChoiceOneBased, "Combo, disp.choice, 1-base"},
    {kGridComboChoiceZeroBased, "Combo, disp.choice, 0-base"},
    {kGridDropDown, "MFC ComboBox"},
    {kGridDropDownList, "MFC DropDownList"},
    {kGridListBox, "Listbox"},
    {kGridStatic, "Static Text"},
    {kGridPushbutton, "Pushbutton"},
    {kGridRadio, "Radio Buttons"},
    {kGridRadio3d, "Radio Buttons, 3d-Effect"},
    {kGridCheckBox, "Checkbox, 1/0"},
    {kGridCheckBox3d, "Checkbox, 3d-Effect"},
    {kGridSpinEdit, "Spin Edit"},
    {kGridHotSpotEdit, "Hotspot Edit"},
}};

// The style flags of the combo box types; 0 for the other types.
int ComboFlags(int id)
{
    // The flags add up: 20 is 16 + 4 and 24 is 16 + 8, a choice-showing combo with a zero-based or
    // one-based value.
    switch (id) {
    case kGridComboTextFit:
        return 1;
    case kGridComboNoTextFit:
        return 2;
    case kGridComboZeroBased:
        return 4;
    case kGridComboOneBased:
        return 8;
    case kGridComboChoiceZeroBased:
        return 20;
    case kGridComboChoiceOneBased:
        return 24;
    default:
        return 0;
    }
}

QWidget* MakeCombo(int id, const QStringList& choices, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(choices);
    const int flags = ComboFlags(id);
    // The text combos and the drop-down take typed text; the value combos and the list only choose.
    combo->setEditable(id == kGridDropDown || flags == 1 || flags == 2);
    // The two drop-down types have no flags and so carry no property.
    if (flags != 0)
        combo->setProperty("styleFlags", flags);
    return combo;
}

// The button ids are the positions in the choices, so the group's checkedId gives the chosen index
// from 0, or -1 while none is checked. The box owns layout, group and buttons.
QWidget* MakeRadios(const QStringList& choices, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(2, 0, 2, 0);
    auto* group = new QButtonGroup(box);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto* radio = new QRadioButton(choices[i], box);
        group->addButton(radio, static_cast<int>(i));
        layout->addWidget(radio);
    }
    return box;
}

// Draws the cells of the selected row yellow, unless the grid prints.
class CSelectedRowDelegate : public QStyledItemDelegate {
public:
    explicit CSelectedRowDelegate(CGridList& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base goes first because it fills the option from the model, including a cell's own
        // background, which the yellow must override. A selected row of 0 matches no index, since
        // index.row() + 1 is at least 1.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!grid_.IsPrinting() && index.row() + 1 == grid_.SelectedRow())
            option->backgroundBrush = CGridList::SelectedRowColour();
    }

private:
    CGridList& grid_;
};

} // namespace

std::span<const CGridControlType> GridControlTypes() { return kTypes; }

QWidget* CreateGridControl(int id, const QStringList& choices, QWidget* parent)
{
    switch (id) {
    case kGridStatic:
        return new QLabel(parent);
    case kGridPushbutton:
        return new QPushButton(parent);
    case kGridRadio:
    case kGridRadio3d:
        return MakeRadios(choices, parent);
    case kGridCheckBox:
    case kGridCheckBox3d:
        return new QCheckBox(parent);
    case kGridSpinEdit:
        return new QSpinBox(parent);
    case kGridHeader: {
        auto* header = new QLabel(parent);
        header->setFrameStyle(QFrame::Panel | QFrame::Raised);
        header->setAlignment(Qt::AlignCenter);
        return header;
    }
    case kGridListBox: {
        auto* list = new QListWidget(parent);
        list->addItems(choices);
        return list;
    }
    case kGridHotSpotEdit: {
        auto* edit = new QLineEdit(parent);
        edit->addAction(edit->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        return edit;
    }
    default:
        break;
    }
    // What is left here is a combo type, the plain edit type or an unknown number; the last two
    // end as a line edit.
    if (ComboFlags(id) != 0 || id == kGridDropDown || id == kGridDropDownList)
        return MakeCombo(id, choices, parent);
    return new QLineEdit(parent);
}

CGridList::CGridList(QWidget* parent) : QTableWidget(parent)
{
    // The view does not take ownership of a delegate, so the delegate is made a child of the grid.
    setItemDelegate(new CSelectedRowDelegate(*this));
    setSelectionMode(QAbstractItemView::NoSelection);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // When the current cell goes away the selected row stays as it was.
        if (row < 0)
            return;
        RepaintRow(selectedRow_);
        selectedRow_ = row + 1;
        RepaintRow(selectedRow_);
    });
    InitGrid();
}

void CGridList::InitGrid()
{
    selectedRow_ = 0;
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(9);
    setFont(font);
    viewport()->update();
}

// Rows out of range are ignored, so callers may pass a selected row of 0 or one that has since
// been removed.
void CGridList::RepaintRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    const QRect first = visualRect(model()->index(row - 1, 0));
    viewport()->update(QRect(0, first.top(), viewport()->width(), first.height()));
}

void CGridList::MoveToRow(int row, int column)
{
    setCurrentCell(row - 1, std::max(column - 1, 0));
    scrollTo(model()->index(row - 1, std::max(column - 1, 0)));
    // Set here as well because currentCellChanged stays silent when the cell was already current,
    // while a cell control may have moved the selected row elsewhere.
    selectedRow_ = row;
    viewport()->update();
}

void CGridList::DeleteRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    removeRow(row - 1);
    if (rowCount() == 0) {
        selectedRow_ = 0;
        viewport()->update();
        return;
    }
    // Deleting row 5 of 5 goes to row 4; deleting row 2 of 5 stays at 2, now the former row 3.
    MoveToRow(std::min(row, rowCount()), 1);
}

// Moves only the mark; the current cell stays where it is.
bool CGridList::OnRowNotification(int row)
{
    if (row == 0 || row == selectedRow_)
        return false;
    const int previous = selectedRow_;
    selectedRow_ = row;
    RepaintRow(previous);
    RepaintRow(row);
    return true;
}

QWidget* CGridList::SetCellControl(int row, int column, int id, const QStringList& choices)
{
    QWidget* control = CreateGridControl(id, choices, nullptr);
    setCellWidget(row - 1, column - 1, control);
    control->installEventFilter(this);
    // In a compound control, such as the radio box, the inner widgets get the focus and clicks, so
    // they are watched too. Children created later are not.
    for (QWidget* child : control->findChildren<QWidget*>())
        child->installEventFilter(this);
    return control;
}

void CGridList::SetPrinting(bool printing)
{
    printing_ = printing;
    viewport()->update();
}

bool CGridList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        // The row of the cell whose control, or a part of it, the user works in.
        for (QWidget* w = qobject_cast<QWidget*>(watched); w && w != viewport(); w = w->parentWidget()) {
            // A direct child of the viewport is the cell's widget. Its row is looked up from its
            // place on the grid at each event, so it stays right after rows above were deleted.
            if (w->parentWidget() == viewport()) {
                const QModelIndex index = indexAt(w->geometry().center());
                if (index.isValid())
                    OnRowNotification(index.row() + 1);
                break;
            }
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void CGridList::wheelEvent(QWheelEvent* event)
{
    // Each event moves one row, however far the wheel turned. Without a current cell the row is 0,
    // so turning down goes to row 1 and turning up does nothing.
    const int row = CurrentRow();
    const int column = currentColumn() + 1;
    const int turn = event->angleDelta().y();
    if (turn > 0 && row > 1)
        MoveToRow(row - 1, column);
    else if (turn < 0 && row < rowCount())
        MoveToRow(row + 1, column);
    // Accepted even at the first and last row, so the wheel does not go on to scroll a parent
    // widget.
    event->accept();
}

} // namespace tarnex::ui
