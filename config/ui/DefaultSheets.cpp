/*
 * Two modal dialogs edit the default sheets: one changes a single entry, the other lists the
 * entries beside a checkable list of materials. The list dialog keeps its data in its model;
 * FillSheets and ShowMarks copy from the model to the widgets, TakeMarks copies the marks back.
 * List rows and model indexes are the same numbers, so each add or delete has to be made on both
 * sides. While filling_ is set, the list handlers ignore changes that the code itself makes. Edits
 * stay in the model until OK calls Save.
 */
#include "config/ui/DefaultSheets.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

// The row helpers take a metric flag, so metric_ is stored as the inverse of inches.
CNewDefaultSheet::CNewDefaultSheet(CDefaultSheetEntry& entry, bool inches, QWidget* parent)
    : CDialogBase(468, QStringLiteral("New Default Sheet"), parent), model_(entry), metric_(!inches)
{
    auto* layout = new QVBoxLayout(this);
    auto* size = new QGridLayout;
    std::vector<CFormRow> sizeRows = model_.Rows();
    BuildRows(*this, *size, sizeRows, metric_);
    layout->addLayout(size);
    // The group's caption names inches whatever the display unit, as it always did.
    auto* edges = new QGroupBox(QStringLiteral("Distance from Sheet Edges (in.)"), this);
    edges->setObjectName(QStringLiteral("id%1").arg(CNewDefaultSheetModel::kEdgesGroup));
    auto* edgeGrid = new QGridLayout(edges);
    std::vector<CFormRow> edgeRows = model_.EdgeRows();
    BuildRows(*this, *edgeGrid, edgeRows, metric_);
    layout->addWidget(edges);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
    // Both groups go into one list, so a single exchange covers size and edge fields. sizeRows is
    // moved from here and must not be read afterwards.
    rows_ = std::move(sizeRows);
    rows_.insert(rows_.end(), edgeRows.begin(), edgeRows.end());
    WatchRows(*this, rows_, metric_);
}

void CNewDefaultSheet::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, rows_, metric_); }

// Apply runs only after UpdateData has accepted the fields; if it refuses, the dialog stays open.
void CNewDefaultSheet::OnOK()
{
    if (!UpdateData(true))
        return;
    model_.Apply();
    EndDialog(kIdOk);
}

CDefaultSheets::CDefaultSheets(const CConfigData& config, const CLaserReg& settings, bool inches, QWidget* parent)
    : CDefaultSheets(config.ConfigFolder, config, settings, inches, parent)
{}

CDefaultSheets::CDefaultSheets(const CString& folder, const CConfigData& config, const CLaserReg& settings, bool inches,
                               QWidget* parent)
    : CDialogBase(467, QStringLiteral("Default Sheets"), parent), model_(folder, config, settings, inches),
      inches_(inches)
{
    // The default runs the dialog modally; New and Edit both go through this member, so replacing
    // it changes both.
    RunSheetDialog = [](CNewDefaultSheet& dialog) { return dialog.DoModal(); };
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* sheetsLabel = new QLabel(QStringLiteral("Default Sheet:"), this);
    left->addWidget(sheetsLabel);
    sheets_ = new QListWidget(this);
    sheets_->setMinimumWidth(260);
    sheetsLabel->setBuddy(sheets_);
    left->addWidget(AddControl(kSheets, sheets_));
    auto* sheetButtons = new QHBoxLayout;
    sheetButtons->addWidget(AddButton(kNew, new QPushButton(QStringLiteral("New"), this)));
    sheetButtons->addWidget(AddButton(kEdit, new QPushButton(QStringLiteral("Edit"), this)));
    sheetButtons->addWidget(AddButton(kDelete, new QPushButton(QStringLiteral("Delete"), this)));
    left->addLayout(sheetButtons);
    lists->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    auto* materialsLabel = new QLabel(QStringLiteral("Material:"), this);
    right->addWidget(materialsLabel);
    materials_ = new QListWidget(this);
    materials_->setMinimumWidth(180);
    materialsLabel->setBuddy(materials_);
    right->addWidget(AddControl(kMaterials, materials_));
    auto* markButtons = new QHBoxLayout;
    markButtons->addWidget(AddButton(kSelectAll, new QPushButton(QStringLiteral("Select All"), this)));
    markButtons->addWidget(AddButton(kUnselectAll, new QPushButton(QStringLiteral("Unselect All"), this)));
    right->addLayout(markButtons);
    lists->addLayout(right, 2);
    layout->addLayout(lists);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);

    // Qt emits currentRowChanged for setCurrentRow as well as for the user's move, so without the
    // filling_ test the code's own row changes would come back into SelectSheet.
    QObject::connect(sheets_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_)
            SelectSheet(row);
    });
    QObject::connect(sheets_, &QListWidget::itemDoubleClicked, this, [this] { EditSelected(); });
    // itemChanged also fires when the code sets flags or check states. A mark the user clicks goes
    // straight to the model, under the item's row as material index.
    QObject::connect(materials_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!filling_)
            model_.SetChecked(materials_->row(item), item->checkState() == Qt::Checked);
    });
}

// Materials are filled once here, in model order; later only their marks change.
bool CDefaultSheets::OnInitDialog()
{
    filling_ = true;
    materials_->clear();
    for (const CString& name : model_.MaterialLines()) {
        auto* item = new QListWidgetItem(Q(name), materials_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so Unchecked has to be set
        // explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    filling_ = false;
    FillSheets();
    return CDialogBase::OnInitDialog();
}

void CDefaultSheets::FillSheets()
{
    filling_ = true;
    sheets_->clear();
    for (const CString& line : model_.SheetLines())
        sheets_->addItem(Q(line));
    // filling_ is still set, so this only moves the highlight and does not run SelectSheet.
    sheets_->setCurrentRow(model_.Selected());
    filling_ = false;
}

// Shows the marks of the model's selected sheet. Without filling_, each setCheckState would be
// written back to the model through itemChanged.
void CDefaultSheets::ShowMarks()
{
    filling_ = true;
    for (int i = 0; i < materials_->count(); ++i)
        materials_->item(i)->setCheckState(model_.IsChecked(i) ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
}

// The reverse of ShowMarks. The marks go to the sheet the model has selected at that moment, so
// call it before the selection changes.
void CDefaultSheets::TakeMarks()
{
    for (int i = 0; i < materials_->count(); ++i)
        model_.SetChecked(i, materials_->item(i)->checkState() == Qt::Checked);
}

void CDefaultSheets::UpdateControls()
{
    const bool on = model_.SelectionEnabled();
    for (const int id : {kEdit, kDelete, kSelectAll, kUnselectAll, kMaterials})
        Control(id)->setEnabled(on);
}

// The order matters: going from row 0 to row 2, TakeMarks stores the marks while the model is
// still on 0, Select moves it to 2, and ShowMarks then loads the marks of 2. Taking them after
// Select would write the marks of row 0 to row 2.
void CDefaultSheets::SelectSheet(int index)
{
    TakeMarks();
    model_.Select(index);
    ShowMarks();
    // The highlight can differ from the model when the call comes from New instead of from the
    // list. It is corrected under filling_, so that SelectSheet is not entered again.
    if (sheets_->currentRow() != model_.Selected()) {
        filling_ = true;
        sheets_->setCurrentRow(model_.Selected());
        filling_ = false;
    }
    UpdateControls();
}

// Used by the Edit button and by a double click; does nothing without a selected entry. The dialog
// works on the model's own entry, so after OK only the text of its line needs renewing.
void CDefaultSheets::EditSelected()
{
    CDefaultSheetEntry* entry = model_.SelectedEntry();
    if (!entry)
        return;
    CNewDefaultSheet dialog(*entry, inches_, this);
    dialog.SetInteraction(&Interaction());
    if (RunSheetDialog(dialog) != kIdOk)
        return;
    sheets_->item(model_.Selected())->setText(Q(model_.SheetLine(model_.Selected())));
}

void CDefaultSheets::OnCommand(int id)
{
    switch (id) {
    case kNew: {
        // The new entry belongs to this block until Append takes it over; on Cancel it is
        // destroyed and the list is unchanged.
        std::unique_ptr<CDefaultSheetEntry> entry = model_.MakeEntry();
        CNewDefaultSheet dialog(*entry, inches_, this);
        dialog.SetInteraction(&Interaction());
        if (RunSheetDialog(dialog) != kIdOk)
            break;
        // The marks on screen belong to the sheet selected so far, so they are stored before the
        // model's list grows.
        TakeMarks();
        const int index = model_.Append(std::move(entry));
        filling_ = true;
        sheets_->addItem(Q(model_.SheetLine(index)));
        filling_ = false;
        SelectSheet(index);
        break;
    }
    case kEdit:
        EditSelected();
        break;
    case kDelete:
        if (!model_.SelectedEntry() || !Interaction().AskYesNo(model_.DeleteQuestion(), false))
            break;
        {
            // The row is read before DeleteSelected, which removes the entry the selection refers
            // to.
            const int row = model_.Selected();
            model_.DeleteSelected();
            filling_ = true;
            // takeItem hands ownership to the caller, hence the delete. It can also move the
            // current row, which filling_ keeps from reaching SelectSheet.
            delete sheets_->takeItem(row);
            sheets_->setCurrentRow(-1);
            sheets_->clearSelection();
            filling_ = false;
            ShowMarks();
            UpdateControls();
        }
        break;
    case kSelectAll:
    case kUnselectAll:
        // One call serves both buttons: the comparison is true for Select All and false for
        // Unselect All.
        model_.CheckAll(id == kSelectAll);
        ShowMarks();
        break;
    default:
        break;
    }
}

// Takes the marks a last time, then saves. Any result of Save other than 1 counts as failure: the
// message names the file and the dialog stays open with the edits still in the model.
void CDefaultSheets::OnOK()
{
    TakeMarks();
    if (model_.Save() != 1) {
        Interaction().ShowMessage(
            CString::Formatted(u"The default sheet list could not be written to %s.", model_.List().FilePath()),
            MessageKind::error);
        return;
    }
    EndDialog(kIdOk);
}

} // namespace tarnex::ui
