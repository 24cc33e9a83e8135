/*
 * Shows the job's sheets in a grid with a preview and passes edits to the sheet model. The model
 * counts rows from 1 and the grid from 0, so row numbers are shifted wherever the two meet. After
 * the list changes, Refill builds the grid again from the model, with filling_ set so that its own
 * cell changes can be told from the user's. Material and options move between the controls and the
 * nest in DoDataExchange, which is why the handlers that depend on them call UpdateData(true)
 * first.
 */
#include "nestui/ui/SheetListPage.h"

#include "config/LaserReg.h"
#include "config/ui/SheetClampEdit.h"
#include "nest/Nest.h"
#include "nestui/NestDocument.h"
#include "nestui/ui/PageGrid.h"
#include "nestui/ui/SheetListEdit.h"
#include "platform/Path.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DocumentHost.h"
#include "platform/ui/GridList.h"
#include "platform/ui/PersistOpenDlg.h"
#include "platform/ui/PreviewPane.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::nestui::ui {
namespace {

const char16_t* const kListFilter = u"Text Files (*.txt)|*.txt|XML Files (*.xml)|*.xml|All Files (*.*) |*.*||";

} // namespace

CSheetListPage::CSheetListPage(CNestDocument& doc, tarnex::ui::IDocumentHost& host, QWidget* parent)
    : CPropertyPageBase(159, QStringLiteral("Sheet List"), parent), doc_(doc), model_(doc, host.Inches())
{
    SetInteraction(&host.Interaction());
    // OnAdd and EditSheet run their dialog through this function, so replacing it answers them
    // without a modal window. It must hold a callable whenever they run.
    RunSheetDialog = [](CSheetListEdit& dialog) { return dialog.DoModal(); };
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Material:"), this));
    material_ = new QComboBox(this);
    material_->setEditable(true);
    top->addWidget(AddControl(kMaterial, material_), 1);
    layout->addLayout(top);
    grid_ = MakePageGrid(*this, this, kGrid,
                         {QStringLiteral("Sheet Name"), QStringLiteral("Quantity"), QStringLiteral("Grain")});
    grid_->setColumnWidth(kSheetName, 265);
    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_, 3);
    auto* side = new QVBoxLayout;
    preview_ = new tarnex::ui::CPreviewPane(this);
    preview_->setMinimumSize(200, 120);
    AddControl(kPreview, preview_);
    side->addWidget(preview_, 1);
    // The switch starts from the settings and, unlike the part list's, is not written back.
    previewOn_ = new QCheckBox(QStringLiteral("Preview  Sheet"), this);
    AddControl(kPreviewOn, previewOn_);
    // Set before the signal is connected, so the starting state does not ask for a preview while
    // the page is still being built.
    previewOn_->setChecked(doc.Services().Settings && doc.Services().Settings->SheetPreviewFlag != 0);
    QObject::connect(previewOn_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    side->addWidget(previewOn_);
    middle->addLayout(side, 1);
    layout->addLayout(middle, 1);
    for (const auto& [id, text] : {std::pair{kBestSize, "Automatically select best sheet size"},
                                   std::pair{kBestPerLayout, "Best size for each layout"},
                                   std::pair{kUnlimited, "Unlimited sheet quantities"}}) {
        layout->addWidget(AddControl(id, new QCheckBox(QString::fromUtf8(text), this)));
        WatchChanges(id, [this] { OnOptionChanged(); });
    }
    auto* buttons = new QHBoxLayout;
    AddPageButton(*this, *buttons, this, kAdd, QStringLiteral("Add"), [this] { OnAdd(); });
    AddPageButton(*this, *buttons, this, kDelete, QStringLiteral("Delete"), [this] { OnDelete(); });
    AddPageButton(*this, *buttons, this, kBoundaries, QStringLiteral("Boundaries"), [this] { OnBoundaries(); });
    AddPageButton(*this, *buttons, this, kImport, QStringLiteral("Import List"), [this] { OnImport(); });
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { OnItemChanged(item); });
    QObject::connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // Other columns open no dialog; the grid's row 0 is the model's row 1.
        if (column == kSheetName)
            EditSheet(row + 1);
    });
    QObject::connect(grid_, &QTableWidget::currentCellChanged, this, [this] { UpdatePreview(); });
    // activated comes from the user's choice and not from setCurrentText, so filling the box
    // stores nothing. Text typed into it is also picked up by DoDataExchange.
    QObject::connect(material_, QOverload<int>::of(&QComboBox::activated), this,
                     [this](int) { model_.SetMaterial(C(material_->currentText())); });
    FillMaterials();
    Refill();
    // Making the first row current sends currentCellChanged, which draws its preview.
    if (model_.RowCount() > 0)
        grid_->setCurrentCell(0, kSheetName);
}

// Sets the preview from the current row, or clears it when the switch is off or the model has no
// box for that row. Called on a change of cell, on the switch and after a refill.
void CSheetListPage::UpdatePreview()
{
    const CLaserReg* settings = doc_.Services().Settings;
    preview_->SetColours(settings ? settings->GetColor(u"Part Preview", {}, 2) : 0xFFFFFF,
                         settings ? settings->GetColor(u"Part Preview", {}, 1) : 0);
    const int row = CurrentRow();
    double width = 0, height = 0;
    if (previewOn_->isChecked() && model_.PreviewBox(row, width, height))
        preview_->SetObject(0, 0, width, height, [this, row](draw::CDrawSurface& dc, const draw::CPreviewFit&) {
            // Runs at drawing time with the row number kept from when it was set, so it draws the
            // entry then standing at that row. After rows move the preview has to be set again, as
            // Refill does.
            model_.DrawPreview(row, dc);
        });
    else
        preview_->Clear();
}

void CSheetListPage::FillMaterials()
{
    material_->clear();
    for (const CString& m : model_.MaterialChoices())
        material_->addItem(Q(m));
    // Clearing and filling the list disturbs the text shown, so the nest's material is put back.
    // The box is editable, so a material outside the choices can be shown too.
    material_->setCurrentText(Q(doc_.Nest().Material));
}

// Makes the three cells of one model row, counted from 1. The name is read-only because it changes
// through the sheet dialog, and the quantity can be typed only while the sheet options allow it.
void CSheetListPage::FillRow(int row)
{
    const bool editable = model_.UpdateSheetOptions().QuantityEditable;
    auto* name = new QTableWidgetItem(Q(model_.CellText(row, kSheetName)));
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row - 1, kSheetName, name);
    auto* quantity = new QTableWidgetItem(Q(model_.CellText(row, kSheetQuantity)));
    if (!editable)
        quantity->setFlags(quantity->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row - 1, kSheetQuantity, quantity);
    // The grain is a choice of "X", "Y" and "None", stored as it is chosen.
    auto* grain = new QComboBox(grid_);
    grain->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("None")});
    // The grain is the index of its choice: 0 for "X", 1 for "Y", 2 for "None". Any other value,
    // say 5, is shown as "None" and stays as it is in the entry until the user chooses.
    if (const CSheetEntry* e = model_.Entry(row))
        grain->setCurrentIndex(e->Grain >= 0 && e->Grain <= 2 ? e->Grain : 2);
    // Stores the index as text, so choosing "Y" stores "1". The row is fixed when the box is made;
    // once rows have moved the boxes must be made again, or a choice would go to the wrong sheet.
    QObject::connect(grain, QOverload<int>::of(&QComboBox::activated), this,
                     [this, row](int index) { model_.StoreCell(row, kSheetGrain, CString::Formatted(u"%i", index)); });
    grid_->setCellWidget(row - 1, kSheetGrain, grain);
}

void CSheetListPage::Refill()
{
    filling_ = true;
    grid_->setRowCount(model_.RowCount());
    for (int row = 1; row <= model_.RowCount(); ++row)
        FillRow(row);
    filling_ = false;
    // The current cell can stay in place while another sheet moves into it, which sends no signal,
    // so the preview is refreshed here.
    UpdateControls();
    UpdatePreview();
}

// Counts from 1 for the model; 0 means no current cell.
int CSheetListPage::CurrentRow() const { return grid_->currentRow() >= 0 ? grid_->currentRow() + 1 : 0; }

// Gives TakeCellEdit the model's ways to check, read back and store a cell, with filling_ to mark
// changes that come from FillRow and not from the user.
void CSheetListPage::OnItemChanged(QTableWidgetItem* item)
{
    TakeCellEdit(*this, *item,
                 {[this](int c, const CString& t, CString& m) { return model_.ValidateCell(c, t, m); },
                  [this](int r, int c) { return model_.CellText(r, c); },
                  [this](int r, int c, const CString& t) { model_.StoreCell(r, c, t); }},
                 filling_);
}

void CSheetListPage::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    CNest& nest = doc_.Nest();
    tarnex::ui::DDX_Check(dx, kBestSize, nest.BestSize);
    tarnex::ui::DDX_Check(dx, kBestPerLayout, nest.BestSizePerLayout);
    tarnex::ui::DDX_Check(dx, kUnlimited, nest.UnlimitedSheets);
    CString material = nest.Material;
    // Takes the text itself and not an index, so a typed material that is not in the list reaches
    // the nest as well.
    if (dx.SaveAndValidate)
        nest.Material = C(material_->currentText());
    else
        material_->setCurrentText(Q(material));
}

void CSheetListPage::UpdateControls()
{
    const CSheetOptionState state = model_.UpdateSheetOptions();
    Control(kBestPerLayout)->setEnabled(state.BestPerLayoutEnabled);
    Control(kUnlimited)->setEnabled(state.UnlimitedEnabled);
    // Where the options leave no choice, the greyed box also shows the value in force.
    if (!state.UnlimitedEnabled)
        ControlAs<QCheckBox>(kUnlimited)->setChecked(true);
}

// The order matters: the nest gets the new options, the model reacts to them, and the grid is
// rebuilt because they decide whether quantities can be edited.
void CSheetListPage::OnOptionChanged()
{
    UpdateData(true);
    model_.OnNestOptionChanged();
    Refill();
}

void CSheetListPage::OnAdd()
{
    UpdateData(true);
    // Belongs to this function until AddChosen takes it over. After a cancel it is simply
    // destroyed and the list is untouched.
    std::unique_ptr<CSheetEntry> entry = model_.NewEntry();
    CSheetListEdit dialog(*entry, doc_.Nest().Material, doc_.Services(), model_.Inches(), true, this);
    if (RunSheetDialog(dialog) != tarnex::ui::kIdOk)
        return;
    model_.AddChosen(dialog.Model(), std::move(entry));
    Refill();
    // Goes to the last row, at its quantity, so the amount can be typed next.
    if (model_.RowCount() > 0)
        grid_->setCurrentCell(model_.RowCount() - 1, kSheetQuantity);
    grid_->setFocus();
}

// Edits a listed sheet in place. A change of size or kind is already in the entry when the dialog
// closes; a change of file also needs a new name and a load.
void CSheetListPage::EditSheet(int row)
{
    CSheetEntry* entry = model_.Entry(row);
    if (!entry)
        return;
    UpdateData(true);
    // Taken before the dialog, which changes the entry itself on OK.
    const CString before = entry->GetBaseName();
    CSheetListEdit dialog(*entry, doc_.Nest().Material, doc_.Services(), model_.Inches(), false, this);
    if (RunSheetDialog(dialog) != tarnex::ui::kIdOk)
        return;
    if (!dialog.Model().Text.EqualsNoCase(before)) {
        // The running number keeps entries made from one file apart: "plate.sht" with the counter
        // at 7 becomes "plate.sht[7]", and the counter moves on to 8.
        entry->Name = CString::Formatted(u"%s[%i]", dialog.Model().Text, doc_.Nest().NextSheetNum++);
        if (const int status = doc_.Nest().LoadSheet(*entry); status != kStatusSuccess) {
            Interaction().ShowMessage(StatusText(status), MessageKind::warning);
            // A sheet that cannot be loaded does not stay in the list. The entry is not touched
            // after this.
            model_.DeleteRow(row);
        }
    }
    Refill();
    doc_.MarkNestChanged(1);
}

void CSheetListPage::OnDelete()
{
    if (model_.DeleteRow(CurrentRow()))
        Refill();
}

void CSheetListPage::OnBoundaries()
{
    const int row = CurrentRow();
    CSheetEntry* entry = model_.Entry(row);
    if (!entry)
        return;
    tarnex::ui::CSheetClampEdit dialog(*entry, doc_.Services().Settings, model_.Inches(), this);
    dialog.SetInteraction(&Interaction());
    if (dialog.DoModal() != tarnex::ui::kIdOk)
        return;
    // Loads the sheet again with its new boundaries. On failure the row is removed and the grid
    // rebuilt; on success the preview alone needs refreshing.
    if (const int status = doc_.Nest().LoadSheet(*entry); status != kStatusSuccess) {
        Interaction().ShowMessage(StatusText(status), MessageKind::warning);
        model_.DeleteRow(row);
        Refill();
    }
    UpdatePreview();
    doc_.MarkNestChanged(1);
}

void CSheetListPage::OnImport()
{
    CLaserReg* settings = doc_.Services().Settings;
    tarnex::ui::CPersistOpenDlg dialog(true, u"txt", CString(), kListFilter, this);
    if (settings)
        dialog.SetInitialFolder(settings->SheetFilePath);
    if (dialog.DoModal() != QDialog::Accepted || dialog.ChosenFiles().empty())
        return;
    const CString path = dialog.ChosenFiles().front();
    // Remembers the folder for the next import, whatever comes of this one. A bare file name has
    // no folder part and leaves the remembered one alone.
    if (settings && !FolderPart(path).IsEmpty())
        settings->SheetFilePath = FolderPart(path) + u"/";
    model_.Import(path);
    Refill();
}

} // namespace tarnex::nestui::ui
