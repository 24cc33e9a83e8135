/*
 * Shows the caller's layer items as table rows and writes the edits back on request. Row i of the
 * table belongs to items_[i], so rows and pointers are added and removed together. Edits stay in
 * the cells until Store() copies them into the items.
 */
#include "cad/ui/LayerGrid.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QHeaderView>

namespace tarnex::cad::ui {

CLayerGrid::CLayerGrid(QWidget* parent) : CGridList(parent)
{
    setObjectName(QStringLiteral("CLayerGrid"));
    setColumnCount(2);
    setHorizontalHeaderLabels({QStringLiteral("Layer Name"), QStringLiteral("Process")});
    verticalHeader()->hide();
    setColumnWidth(0, 105);
    setColumnWidth(1, 115);
    horizontalHeader()->setStretchLastSection(true);
    QFont font(QStringLiteral("Segoe UI"), 9);
    setFont(font);
}

// Call before Fill(): a row's combo box gets the choices that are set when the row is made.
void CLayerGrid::SetProcessChoices(const std::vector<CString>& choices)
{
    choices_.clear();
    for (const CString& c : choices)
        choices_ << Q(c);
}

void CLayerGrid::Fill(const std::vector<CLayerItem*>& rows, bool namesEditable)
{
    InitGrid();
    setRowCount(0);
    items_.clear();
    namesEditable_ = namesEditable;
    for (CLayerItem* item : rows)
        AddRow(item);
}

void CLayerGrid::AddRow(CLayerItem* item)
{
    const int row = rowCount();
    setRowCount(row + 1);
    auto* name = new QTableWidgetItem(Q(item->Name));
    if (!namesEditable_)
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    setItem(row, 0, name);
    // SetCellControl counts rows and columns from 1, cellWidget from 0: the combo set at (1, 2) is
    // read in Store() at (0, 1).
    auto* process =
        qobject_cast<QComboBox*>(SetCellControl(row + 1, 2, tarnex::ui::kGridComboChoiceZeroBased, choices_));
    // A process outside the list shows the first choice, and the next Store() writes that 0 into
    // the item.
    if (process)
        process->setCurrentIndex(item->Process >= 0 && item->Process < process->count() ? item->Process : 0);
    items_.push_back(item);
}

void CLayerGrid::AppendRow(CLayerItem* item)
{
    AddRow(item);
    const int row = rowCount() - 1;
    setCurrentCell(row, 0);
    scrollToItem(this->item(row, 0));
    setFocus();
}

CLayerItem* CLayerGrid::CurrentItem() const
{
    const int row = currentRow();
    return row >= 0 && size_t(row) < items_.size() ? items_[size_t(row)] : nullptr;
}

void CLayerGrid::RemoveCurrentRow()
{
    const int row = currentRow();
    if (row < 0 || size_t(row) >= items_.size())
        return;
    // Only the pointer goes; the item stays with its owner. DeleteRow counts from 1.
    items_.erase(items_.begin() + row);
    DeleteRow(row + 1);
}

void CLayerGrid::Store()
{
    for (size_t i = 0; i < items_.size(); ++i) {
        if (const QTableWidgetItem* name = item(int(i), 0))
            items_[i]->Name = CString(name->text().toStdU16String());
        if (auto* process = qobject_cast<QComboBox*>(cellWidget(int(i), 1)))
            if (process->currentIndex() >= 0)
                items_[i]->Process = process->currentIndex();
    }
}

} // namespace tarnex::cad::ui
