/*
 * Gives part list pages their common layout and behaviour: a grid beside the preview, with a row
 * of buttons below. A derived page calls BuildShell once from its constructor before it uses the
 * grid, and supplies the rows through its overrides. Signals and buttons lead to those overrides,
 * while Refill and ShowAppended bring model rows into the table. `filling_` is set while they
 * write cells, so that a page can tell these changes from typing.
 */
#include "nestui/ui/PartListShell.h"

#include "nestui/NestDocument.h"
#include "nestui/ui/PageGrid.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/GridList.h"
#include "platform/ui/PreviewPane.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::nestui::ui {

CPartListShell::CPartListShell(int id, CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent)
    : CPropertyPageBase(id, QStringLiteral("Part List"), parent), doc_(doc), host_(host)
{
    SetInteraction(&host.Interaction());
}

CPartListShell::~CPartListShell() = default;

void CPartListShell::BuildShell(const QStringList& headings, int nameColumn)
{
    auto* layout = new QVBoxLayout(this);
    grid_ = MakePageGrid(*this, this, kGrid, headings);
    auto* top = new QHBoxLayout;
    top->addWidget(grid_, 3);
    // The callback runs when the preview box is switched, so the drawing appears or goes at once.
    preview_ = std::make_unique<CPagePreview>(*this, this, doc_.Services().Settings, [this] { UpdatePreview(); });
    top->addLayout(preview_->Layout(), 1);
    layout->addLayout(top, 1);
    auto* buttons = new QHBoxLayout;
    AddPageButton(*this, *buttons, this, kAdd, QStringLiteral("Add "), [this] { OnAdd(); });
    AddPageButton(*this, *buttons, this, kDelete, QStringLiteral("Delete"), [this] { OnDelete(); });
    AddPageButton(*this, *buttons, this, kEditPart, QStringLiteral("Edit Part"), [this] { OnEditPart(); });
    AddPageButton(*this, *buttons, this, kImport, QStringLiteral("Import Part List"), [this] { OnImport(); });
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The signals are connected last, when the grid, preview and buttons they act on exist.
    QObject::connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { OnItemChanged(item); });
    QObject::connect(grid_, &QTableWidget::cellDoubleClicked, this, [this, nameColumn](int row, int column) {
        // A double click replaces the file only in the name column; the table's row from 0 becomes
        // the page's row from 1.
        if (column == nameColumn)
            ReplacePartFile(row + 1);
    });
    QObject::connect(grid_, &QTableWidget::currentCellChanged, this, [this] { UpdatePreview(); });
}

void CPartListShell::Refill()
{
    filling_ = true;
    // Changing the count keeps the rows that remain, and FillRow then replaces their items.
    grid_->setRowCount(RowCount());
    for (int row = 1; row <= RowCount(); ++row)
        FillRow(row);
    filling_ = false;
}

// Qt gives -1 when no cell is current, which becomes 0; table row 0 becomes row 1.
int CPartListShell::CurrentRow() const { return grid_->currentRow() >= 0 ? grid_->currentRow() + 1 : 0; }

void CPartListShell::SelectAfterDelete(int row, int column)
{
    Refill();
    // Selects the row that moved up, or the last one. After deleting row 2 of 5, min(2, 4) - 1 is
    // table row 1; after deleting row 5 of 5, min(5, 4) - 1 is table row 3, the new last row. An
    // emptied list gets no selection.
    if (RowCount() > 0)
        grid_->setCurrentCell(std::min(row, RowCount()) - 1, column);
}

// Fills only the new row, leaving the others' items in place. The model must already hold the
// entry, since the table takes its length from RowCount, and `column` must be one that FillRow
// fills, for the scroll needs its item.
void CPartListShell::ShowAppended(int row, int column)
{
    filling_ = true;
    grid_->setRowCount(RowCount());
    FillRow(row);
    filling_ = false;
    grid_->setCurrentCell(row - 1, column);
    grid_->scrollToItem(grid_->item(row - 1, column));
}

void CPartListShell::OnEditPart()
{
    // With no current row the name is looked up for row 0; an empty name opens nothing.
    if (const CString name = EntryName(CurrentRow()); !name.IsEmpty())
        host_.OpenDocumentFile(name);
}

void CPartListShell::OnImport()
{
    // An empty path means the dialog was cancelled, and the page's Import is not called.
    if (const CString path = ChoosePartList(doc_.Services(), this); !path.IsEmpty())
        Import(path);
}

} // namespace tarnex::nestui::ui
