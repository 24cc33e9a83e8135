#include "nestui/ui/PartListPage.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/ui/PartListEdit.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/PageGrid.h"
#include "platform/Path.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/GridList.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/PreviewPane.h"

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

QString Q(const CString& s) { return QString::fromStdU16String(s.Str()); }
CString C(const QString& s) { return CString(s.toStdU16String()); }

const char16_t* const kPartFilter = u"Part Files (*.prt) |*.prt|Group Files (*.grp) |*.grp||";
const char16_t* const kListFilter = u"Text Files (*.txt)|*.txt|XML Files (*.xml)|*.xml|All Files (*.*) |*.*||";

} // namespace

CPartListPage::CPartListPage(CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent)
    : CPropertyPageBase(151, QStringLiteral("Part List"), parent), doc_(doc), host_(host), model_(doc)
{
    SetInteraction(&host.Interaction());
    auto* layout = new QVBoxLayout(this);
    grid_ = MakePageGrid(*this, this, kGrid,
                         {QStringLiteral("Part Name"), QStringLiteral("Order #"), QStringLiteral("Min Qty"),
                          QStringLiteral("Filler"), QStringLiteral("Priority")});
    // The order column only when the configuration shows order numbers.
    const bool order = doc.Services().Config && doc.Services().Config->ShowOrderNumberColumn;
    grid_->setColumnWidth(kPartName, order ? 230 : 340);
    grid_->setColumnWidth(kPartOrder, 110);
    grid_->setColumnHidden(kPartOrder, !order);
    auto* top = new QHBoxLayout;
    top->addWidget(grid_, 3);
    auto* side = new QVBoxLayout;
    preview_ = new tarnex::ui::CPreviewPane(this);
    preview_->setMinimumSize(200, 160);
    side->addWidget(preview_, 1);
    previewOn_ = new QCheckBox(QStringLiteral("Preview  Part"), this);
    AddControl(kPreviewOn, previewOn_);
    previewOn_->setChecked(doc.Services().Settings && doc.Services().Settings->PartPreviewFlag != 0);
    QObject::connect(previewOn_, &QCheckBox::toggled, this, [this](bool on) {
        if (CLaserReg* settings = doc_.Services().Settings)
            settings->PartPreviewFlag = on ? 1 : 0;
        UpdatePreview();
    });
    side->addWidget(previewOn_);
    std::vector<int> ids = {kSize, kExtra};
    for (int i = 0; i < tarnex::nest::CPreviewTexts::kNoteCount; ++i)
        ids.push_back(kFirstNote + i);
    for (int id : ids) {
        auto* label = new QLabel(this);
        AddControl(id, label);
        side->addWidget(label);
        texts_.push_back(label);
    }
    top->addLayout(side, 1);
    layout->addLayout(top, 1);
    auto* buttons = new QHBoxLayout;
    AddPageButton(*this, *buttons, this, kAdd, QStringLiteral("Add "), [this] { OnAdd(); });
    AddPageButton(*this, *buttons, this, kDelete, QStringLiteral("Delete"), [this] { OnDelete(); });
    AddPageButton(*this, *buttons, this, kEditPart, QStringLiteral("Edit Part"), [this] { OnEditPart(); });
    AddPageButton(*this, *buttons, this, kImport, QStringLiteral("Import Part List"), [this] { OnImport(); });
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { OnItemChanged(item); });
    QObject::connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == kPartName)
            ReplacePartFile(row + 1);
    });
    QObject::connect(grid_, &QTableWidget::currentCellChanged, this, [this] { UpdatePreview(); });
    setAcceptDrops(true);
    Refill();
    if (model_.RowCount() > 0)
        grid_->setCurrentCell(0, kPartName);
    UpdatePreview();
}

void CPartListPage::UpdatePreview()
{
    const CLaserReg* settings = doc_.Services().Settings;
    preview_->SetColours(settings ? settings->GetColor(u"Part Preview", {}, 2) : 0xFFFFFF,
                         settings ? settings->GetColor(u"Part Preview", {}, 1) : 0);
    const int row = CurrentRow();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    tarnex::nest::CPreviewTexts texts;
    if (previewOn_->isChecked() && model_.PreviewBox(row, minX, minY, maxX, maxY)) {
        preview_->SetObject(minX, minY, maxX, maxY, [this, row](draw::CDrawSurface& dc, const draw::CPreviewFit& fit) {
            model_.DrawPreview(row, dc, fit);
        });
        texts = model_.PreviewTexts(row, host_.Inches());
    } else {
        preview_->Clear();
    }
    std::vector<CString> lines = {texts.Size, texts.Extra};
    lines.insert(lines.end(), texts.Notes.begin(), texts.Notes.end());
    for (size_t i = 0; i < texts_.size() && i < lines.size(); ++i)
        texts_[i]->setText(Q(lines[i]));
}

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

void CPartListPage::Refill()
{
    filling_ = true;
    grid_->setRowCount(model_.RowCount());
    for (int row = 1; row <= model_.RowCount(); ++row)
        FillRow(row);
    filling_ = false;
}

void CPartListPage::AppendRow(int index)
{
    filling_ = true;
    grid_->setRowCount(model_.RowCount());
    FillRow(index + 1);
    filling_ = false;
    grid_->setCurrentCell(index, kPartQuantity);
    grid_->scrollToItem(grid_->item(index, kPartQuantity));
}

int CPartListPage::CurrentRow() const { return grid_->currentRow() >= 0 ? grid_->currentRow() + 1 : 0; }

void CPartListPage::OnItemChanged(QTableWidgetItem* item)
{
    TakeCellEdit(*this, *item,
                 {[this](int c, const CString& t, CString& m) { return model_.ValidateCell(c, t, m); },
                  [this](int r, int c) { return model_.CellText(r, c); },
                  [this](int r, int c, const CString& t) { model_.StoreCell(r, c, t); }},
                 filling_);
}

void CPartListPage::OnAdd()
{
    tarnex::nest::ui::CPartListEdit dialog(kPartFilter, doc_.Services(), host_.Inches(), this);
    if (dialog.ChooseParts(CString(), tarnex::nest::CPartListEditModel::FileType::parts, true, false) !=
        QDialog::Accepted)
        return;
    const bool group = dialog.Type() == tarnex::nest::CPartListEditModel::FileType::groups;
    for (const CString& path : dialog.ChosenFiles())
        doc_.AddPartFile(path, group);
    grid_->setFocus();
    doc_.MarkNestChanged(0);
}

void CPartListPage::ReplacePartFile(int row)
{
    const CPartEntry* e = model_.Entry(row);
    if (!e)
        return;
    using FileType = tarnex::nest::CPartListEditModel::FileType;
    tarnex::nest::ui::CPartListEdit dialog(kPartFilter, doc_.Services(), host_.Inches(), this);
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
    if (!model_.DeleteRow(row))
        return;
    Refill();
    if (model_.RowCount() > 0)
        grid_->setCurrentCell(std::min(row, model_.RowCount()) - 1, kPartName);
}

void CPartListPage::OnEditPart()
{
    if (const CPartEntry* e = model_.Entry(CurrentRow()))
        host_.OpenDocumentFile(e->Name);
}

void CPartListPage::OnImport()
{
    CString folder = doc_.Services().Settings ? doc_.Services().Settings->PartFilePath : CString();
    tarnex::ui::CPersistOpenDlg dialog(true, u"txt", CString(), kListFilter, this);
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != QDialog::Accepted || dialog.ChosenFiles().empty())
        return;
    Import(dialog.ChosenFiles().front());
}

void CPartListPage::Import(const CString& path)
{
    if (CLaserReg* settings = doc_.Services().Settings; settings && doc_.Services().Config)
        if (const CString folder = FolderPart(path); !folder.IsEmpty())
            settings->SetPartFilePath(folder + u"/", *doc_.Services().Config);
    if (model_.Import(path) == kCannotOpenList)
        Interaction().ShowMessage(StatusText(kCannotOpenList), MessageKind::information);
    Refill();
}

void CPartListPage::DropFiles(const std::vector<CString>& paths)
{
    model_.Drop(paths);
    grid_->setFocus();
}

void CPartListPage::dragEnterEvent(QDragEnterEvent* event)
{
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
