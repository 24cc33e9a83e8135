/*
 * Shows the zones of a clamp grid model in a table and writes each edit straight back into that
 * model. Refill builds all cells from the model's texts, and OnItemChanged takes an edited cell
 * the other way. Both directions raise the same itemChanged signal, so filling_ marks the changes
 * the grid makes itself. Until Setup has supplied a model, refills and edits do nothing.
 */
#include "config/ui/ClampGrid.h"

#include "nestui/NestDocument.h"
#include "platform/SharedTextIds.h"

#include <QHeaderView>
#include <QPalette>

namespace tarnex::ui {

using tarnex::config::CClampGridModel;

CClampGrid::CClampGrid(QWidget* parent) : CGridList(parent)
{
    // The extra column 0 stays hidden, so the model's columns, counted from 1, have the same
    // numbers in the table. Rows have no such spare: zone 1 sits in table row 0.
    setColumnCount(CClampGridModel::kColumns + 1);
    setRowCount(tarnex::config::kClampRows);
    QStringList captions{QString()};
    for (int c = 1; c <= CClampGridModel::kColumns; ++c)
        captions << QString::fromStdU16String(CClampGridModel::Caption(c).Str());
    setHorizontalHeaderLabels(captions);
    setColumnHidden(0, true);
    setColumnWidth(CClampGridModel::kEnable, 60);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    QObject::connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { OnItemChanged(item); });
}

void CClampGrid::Setup(CClampGridModel& model)
{
    // Only the address is kept, so the model must outlive its use by the grid.
    model_ = &model;
    Refill();
}

void CClampGrid::SetEditable(bool editable)
{
    // The editable state lives in the model; a call made before Setup is not remembered.
    if (model_)
        model_->SetEditable(editable);
    Refill();
}

void CClampGrid::Refill()
{
    if (!model_)
        return;
    // Inserting items can raise itemChanged; without this flag every cell filled would be stored
    // back and reported as a user's edit.
    filling_ = true;
    const bool editable = model_->Editable();
    const QPalette palette = this->palette();
    for (int row = 1; row <= tarnex::config::kClampRows; ++row)
        for (int column = 1; column <= CClampGridModel::kColumns; ++column) {
            const QString text = QString::fromStdU16String(model_->CellText(row, column).Str());
            auto* item = new QTableWidgetItem;
            if (column == CClampGridModel::kEnable) {
                // These flags leave out ItemIsEditable, so the box can be ticked but no text can
                // be typed into the cell.
                item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                item->setCheckState(text == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked);
            } else {
                item->setText(text);
            }
            if (!editable) {
                // Flags are only taken away here, which is enough because each refill starts with
                // new items that have their full flags.
                item->setFlags(item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
                item->setBackground(palette.color(QPalette::Button));
                item->setForeground(palette.color(QPalette::Disabled, QPalette::Text));
            }
            setItem(row - 1, column, item);
        }
    filling_ = false;
}

void CClampGrid::OnItemChanged(QTableWidgetItem* item)
{
    if (filling_ || !model_)
        return;
    // Back to the model's counting: an edit in table row 3, column 2 is stored as row 4, column 2.
    const int row = item->row() + 1, column = item->column();
    const CString text = column == CClampGridModel::kEnable ? CString(item->checkState() == Qt::Checked ? u"1" : u"0")
                                                            : CString(item->text().toStdU16String());
    // A result other than 0 means the text was refused. The cell then goes back to what the model
    // holds, and GridModified is not called.
    if (model_->StoreCell(row, column, text) != 0) {
        if (ShowMessage)
            ShowMessage(tarnex::nestui::StatusText(tarnex::kEnterNumber));
        // Putting the old text back is a change too; the flag keeps it from coming in here again.
        filling_ = true;
        item->setText(QString::fromStdU16String(model_->CellText(row, column).Str()));
        filling_ = false;
        return;
    }
    if (GridModified) {
        GridModified();
        if (column == CClampGridModel::kEnable)
            GridModified();
    }
}

} // namespace tarnex::ui
