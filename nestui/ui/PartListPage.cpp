/*
 * Lets the user edit the parts and groups of a nest in a grid, with the entries themselves held by
 * the document and reached through the model. The shell supplies the grid, buttons, preview and
 * signal connections, and calls back into the overrides here. Cell texts flow from the model
 * through FillRow, and typed ones go back through OnItemChanged after the model's check. Rows are
 * numbered from 1 in the model and the overrides, with 0 for no current row, while the table
 * widget counts from 0.
 */
#include "nestui/ui/PartListPage.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/ui/PartListEdit.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/PageGrid.h"
#include "nestui/ui/PagePreview.h"
#include "platform/Path.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/GridList.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/PreviewPane.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {

const char16_t* const kPartOrGroupFilter = u"Part Files (*.prt) |*.prt|Group Files (*.grp) |*.grp||";

} // namespace

CPartListPage::~CPartListPage() = default;

CPartListPage::CPartListPage(CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent)
    : CPartListShell(151, doc, host, parent), model_(doc)
{
    // Its number is the process library window's too: F1 here opens the nest window's help.
    tarnex::ui::SetHelpContext(*this, kNestTemplateId);
    // Must come before the use of grid_ and preview_ below, as the shell creates both here.
    BuildShell({QStringLiteral("Part Name"), QStringLiteral("Order #"), QStringLiteral("Min Qty"),
                QStringLiteral("Filler"), QStringLiteral("Priority")},
               kPartName);
    // The order column only when the configuration shows order numbers.
    const bool order = doc.Services().Config && doc.Services().Config->ShowOrderNumberColumn;
    grid_->setColumnWidth(kPartName, order ? 230 : 340);
    grid_->setColumnWidth(kPartOrder, 110);
    grid_->setColumnHidden(kPartOrder, !order);
    setAcceptDrops(true);
    // Refill calls the RowCount and FillRow overrides, so it is run from this constructor, when
    // model_ exists and the overrides are in effect, and not from the shell's.
    Refill();
    if (model_.RowCount() > 0)
        grid_->setCurrentCell(0, kPartName);
    // Needed for an empty list, where no cell becomes current and so no signal updates the
    // preview.
    UpdatePreview();
}

void CPartListPage::UpdatePreview()
{
    // The row is captured by value because the drawing function is moved into the pane and must
    // not depend on this call's locals.
    const int row = CurrentRow();
    preview_->Show(
        [this, row](double& x0, double& y0, double& x1, double& y1) { return model_.PreviewBox(row, x0, y0, x1, y1); },
        [this, row](draw::CDrawSurface& dc, const draw::CPreviewFit& fit) { model_.DrawPreview(row, dc, fit); },
        [this, row] { return model_.PreviewTexts(row, host_.Inches()); });
}

// Expects `filling_` to be set, as Refill and ShowAppended do: putting items into the table
// reports changes that would otherwise be taken as typed text. The hidden column 0 gets no item.
void CPartListPage::FillRow(int row)
{
    for (int column = kPartName; column <= kPartPriority; ++column) {
        auto* item = new QTableWidgetItem(Q(model_.CellText(row, column)));
        item->setToolTip(Q(model_.CellTooltip(row, column)));
        if (model_.IsCellReadOnly(row, column))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(row - 1, column, item);
    }
}

// The document's index counts from 0 and rows from 1: index 4 is row 5. The quantity cell becomes
// current, ready for typing.
void CPartListPage::AppendRow(int index) { ShowAppended(index + 1, kPartQuantity); }

// An empty name for a row without an entry is what makes Edit Part do nothing.
CString CPartListPage::EntryName(int row) const
{
    const CPartEntry* e = model_.Entry(row);
    return e ? e->Name : CString();
}

void CPartListPage::OnItemChanged(QTableWidgetItem* item)
{
    // `filling_` goes in by reference, since TakeCellEdit sets it while it puts a refused cell
    // back.
    TakeCellEdit(*this, *item,
                 {[this](int c, const CString& t, CString& m) { return model_.ValidateCell(c, t, m); },
                  [this](int r, int c) { return model_.CellText(r, c); },
                  [this](int r, int c, const CString& t) { model_.StoreCell(r, c, t); }},
                 filling_);
}

void CPartListPage::OnAdd()
{
    tarnex::nest::ui::CPartListEdit dialog(kPartOrGroupFilter, doc_.Services(), host_.Inches(), this);
    if (dialog.ChooseParts(CString(), tarnex::nest::CPartListEditModel::FileType::parts, true, false) !=
        QDialog::Accepted)
        return;
    // The type is read after the dialog closes and holds for all the files chosen in it.
    const bool group = dialog.Type() == tarnex::nest::CPartListEditModel::FileType::groups;
    // The files go to the document, not to the grid; AppendRow is what shows an appended entry.
    for (const CString& path : dialog.ChosenFiles())
        doc_.AddPartFile(path, group);
    grid_->setFocus();
    doc_.MarkNestChanged(0);
}

// The dialog starts with the entry's own name and kind, but the kind is read again afterwards, so
// a part can be replaced by a group or the reverse. Only the first chosen file is used.
void CPartListPage::ReplacePartFile(int row)
{
    const CPartEntry* e = model_.Entry(row);
    if (!e)
        return;
    using FileType = tarnex::nest::CPartListEditModel::FileType;
    tarnex::nest::ui::CPartListEdit dialog(kPartOrGroupFilter, doc_.Services(), host_.Inches(), this);
    if (dialog.ChooseParts(e->Name, e->IsGroup ? FileType::groups : FileType::parts, false, false) !=
            QDialog::Accepted ||
        dialog.ChosenFiles().empty())
        return;
    model_.Replace(row, dialog.ChosenFiles().front(), dialog.Type() == FileType::groups);
    Refill();
}

void CPartListPage::OnDelete()
{
    const int row = CurrentRow();
    // When the model deletes nothing, the grid and its selection stay untouched.
    if (!model_.DeleteRow(row))
        return;
    SelectAfterDelete(row, kPartName);
}

void CPartListPage::Import(const CString& path)
{
    // The folder is kept before the import, so it is remembered even when the list cannot be
    // opened.
    KeepPartListFolder(doc_.Services(), path);
    if (model_.Import(path) == kCannotOpenList)
        Interaction().ShowMessage(StatusText(kCannotOpenList), MessageKind::information);
    // Done whatever the import returned, so that the grid shows what the model now holds.
    Refill();
}

void CPartListPage::DropFiles(const std::vector<CString>& paths)
{
    model_.Drop(paths);
    grid_->setFocus();
}

void CPartListPage::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the drop only if the drag was accepted on entering.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CPartListPage::dropEvent(QDropEvent* event)
{
    std::vector<CString> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(C(url.toLocalFile()));
    DropFiles(paths);
    event->acceptProposedAction();
}

} // namespace tarnex::nestui::ui
