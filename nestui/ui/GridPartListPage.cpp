/*
 * Shows the parts of a grid nest as a table and turns typed cells, added files, replacements,
 * deletions and imports into calls on the model. The model holds the data; the table has only the
 * text that CellText makes in the current units, which is why a change of units fills it again.
 * Model rows count from 1 and table rows from 0, so each crossing between the two adds or
 * subtracts one.
 */
#include "nestui/ui/GridPartListPage.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/ui/PartListEdit.h"
#include "nestui/NestDocument.h"
#include "nestui/PartListModel.h"
#include "nestui/ui/PageGrid.h"
#include "nestui/ui/PagePreview.h"
#include "platform/Path.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/GridList.h"
#include "platform/ui/PreviewPane.h"
#include "platform/ui/QtText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {

const char16_t* const kPartFilter = u"Part Files (*.prt) |*.prt||";

} // namespace

CGridPartListPage::~CGridPartListPage() = default;

// The model asks for the units through the lambda each time, so a later change of inches_ reaches
// it without another call.
CGridPartListPage::CGridPartListPage(CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent)
    : CPartListShell(1707, doc, host, parent), model_(doc, [this] { return inches_; }), inches_(host.Inches())
{
    // The headings have to stand in the order of the columns from kGridName to kGridYInc, as
    // FillRow places the cells by those numbers.
    BuildShell({QStringLiteral("Part Name"), QStringLiteral("X Loc."), QStringLiteral("Y Loc."),
                QStringLiteral("Angle"), QStringLiteral("Rows"), QStringLiteral("Cols."), QStringLiteral("X Inc."),
                QStringLiteral("Y Inc.")},
               kGridName);
    grid_->setColumnWidth(kGridName, 130);
    for (int column = kGridXLoc; column <= kGridYInc; ++column)
        grid_->setColumnWidth(column, 54);
    Refill();
    if (model_.RowCount() > 0)
        grid_->setCurrentCell(0, kGridName);
    UpdatePreview();
}

// `row` is the model's: row 1 fills table row 0. setItem hands the item over to the table, which
// then owns it.
void CGridPartListPage::FillRow(int row)
{
    for (int column = kGridName; column <= kGridYInc; ++column) {
        auto* item = new QTableWidgetItem(Q(model_.CellText(row, column)));
        item->setToolTip(Q(model_.CellTooltip(row, column)));
        item->setTextAlignment(column == kGridName ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (model_.IsCellReadOnly(column))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(row - 1, column, item);
    }
}

CString CGridPartListPage::EntryName(int row) const
{
    const CGridPartEntry* e = model_.Entry(row);
    return e ? e->Name : CString();
}

void CGridPartListPage::Repaint(bool inches)
{
    // Set before the refill, because the cell texts depend on it through the model's callback.
    inches_ = inches;
    Refill();
    UpdatePreview();
}

void CGridPartListPage::UpdatePreview()
{
    const int row = CurrentRow();
    // The callbacks hold the row number as it is now and ask the model when they run, so a change
    // of the current row needs a new call.
    preview_->Show(
        [this, row](double& x0, double& y0, double& x1, double& y1) { return model_.PreviewBox(row, x0, y0, x1, y1); },
        [this, row](draw::CDrawSurface& dc, const draw::CPreviewFit& fit) { model_.DrawPreview(row, dc, fit); },
        [this, row] { return model_.PreviewTexts(row); });
}

void CGridPartListPage::OnItemChanged(QTableWidgetItem* item)
{
    // Items set by the page itself are not taken for typing.
    if (filling_)
        return;
    TakeCellEdit(*this, *item,
                 {[this](int c, const CString& t, CString& m) { return model_.ValidateCell(c, t, m); },
                  [this](int r, int c) { return model_.CellText(r, c); },
                  [this](int r, int c, const CString& t) { model_.StoreCell(r, c, t); }},
                 filling_);
    // The stored value is shown as the page shows it ("254" typed in millimetres: "254.00").
    filling_ = true;
    // Under filling_ this setText does not come back in here as another edit.
    item->setText(Q(model_.CellText(item->row() + 1, item->column())));
    filling_ = false;
}

void CGridPartListPage::OnAdd()
{
    tarnex::nest::ui::CPartListEdit dialog(kPartFilter, doc_.Services(), host_.Inches(), this);
    if (dialog.ChooseParts(CString(), tarnex::nest::CPartListEditModel::FileType::parts, true, false) ==
        QDialog::Accepted)
        AddFiles(dialog.ChosenFiles());
}

void CGridPartListPage::AddFiles(const std::vector<CString>& paths)
{
    for (const CString& path : paths) {
        bool resized = false;
        // A file the model does not take is passed over and the rest are still added.
        if (!model_.Add(path, resized))
            continue;
        if (resized && SheetSizeChanged)
            SheetSizeChanged();
        // The new part is the last, so the row count is its number: a fourth part is row 4.
        ShowAppended(model_.RowCount(), kGridXLoc);
    }
    grid_->setFocus();
    UpdatePreview();
    doc_.MarkNestChanged(0);
}

void CGridPartListPage::ReplacePartFile(int row)
{
    const CGridPartEntry* e = model_.Entry(row);
    if (!e)
        return;
    tarnex::nest::ui::CPartListEdit dialog(kPartFilter, doc_.Services(), host_.Inches(), this);
    // The tests run left to right, so Replace is reached only after OK and with at least one file;
    // front() on an empty vector is undefined. The grid is filled again in any case, also after
    // Cancel.
    if (dialog.ChooseParts(e->Name, tarnex::nest::CPartListEditModel::FileType::parts, false, false) ==
            QDialog::Accepted &&
        !dialog.ChosenFiles().empty() && model_.Replace(row, dialog.ChosenFiles().front()))
        UpdatePreview();
    Refill();
}

void CGridPartListPage::OnDelete()
{
    const int row = CurrentRow();
    // False leaves the selection and the preview alone.
    if (!model_.DeleteRow(row))
        return;
    SelectAfterDelete(row, kGridName);
    UpdatePreview();
}

void CGridPartListPage::Import(const CString& path)
{
    // Done before the import, so it does not depend on whether the list opens.
    KeepPartListFolder(doc_.Services(), path);
    if (model_.Import(path) == kCannotOpenList)
        Interaction().ShowMessage(StatusText(kCannotOpenList), MessageKind::error);
    Refill();
    // The last part becomes current: with 5 parts that is table row 4. An empty list has no cell
    // to select.
    if (model_.RowCount() > 0)
        grid_->setCurrentCell(model_.RowCount() - 1, kGridXLoc);
    UpdatePreview();
}

} // namespace tarnex::nestui::ui
