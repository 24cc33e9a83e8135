/*
 * Edits the edge distances and clamp zones of one sheet in a dialog. Rows and grid both work on a
 * model built from the sheet, and the sheet and the settings are handed to the model for writing
 * only in OnOK, so Cancel has nothing to undo.
 */
#include "config/ui/SheetClampEdit.h"

#include "config/ui/ClampGrid.h"
#include "platform/ui/FormRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

using tarnex::nestui::CSheetBoundariesModel;

CSheetClampEdit::CSheetClampEdit(CSheetEntry& entry, CLaserReg* settings, bool inches, QWidget* parent)
    : CDialogBase(1382, QStringLiteral("Sheet Boundaries"), parent), entry_(entry), settings_(settings),
      model_(entry, inches)
{
    auto* layout = new QVBoxLayout(this);
    auto* edges = new QGroupBox(QString::fromStdU16String(model_.EdgeCaption().Str()), this);
    // The group box is not registered with AddControl; its object name, here id1524, is what
    // identifies it.
    edges->setObjectName(QStringLiteral("id%1").arg(kEdgeGroup));
    auto* rows = new QGridLayout(edges);
    BuildRows(*this, *rows, model_.Rows(), !inches);
    WatchRows(*this, model_.Rows(), !inches);
    layout->addWidget(edges);
    auto* clamps = new QGroupBox(QString::fromStdU16String(model_.ClampCaption().Str()), this);
    clamps->setObjectName(QStringLiteral("id%1").arg(kClampGroup));
    auto* clampLayout = new QVBoxLayout(clamps);
    grid_ = new CClampGrid(clamps);
    AddControl(kGrid, grid_);
    grid_->Setup(model_.Grid());
    grid_->ShowMessage = [this](const CString& text) { Interaction().ShowMessage(text, MessageKind::warning); };
    clampLayout->addWidget(grid_);
    layout->addWidget(clamps, 1);
    // The model must take in the switch first, because whether the grid may be edited is then read
    // from it.
    WatchChanges(CSheetBoundariesModel::kIdClampsOn, [this] {
        model_.OnClampsChanged();
        grid_->SetEditable(model_.Grid().Editable());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
    resize(520, 560);
}

void CSheetClampEdit::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, model_.Rows(), !model_.Inches()); }

void CSheetClampEdit::UpdateControls() { ApplyRowRules(*this, model_.Rows()); }

void CSheetClampEdit::OnOK()
{
    // When a field fails its check the dialog stays open and neither the sheet nor the settings
    // are touched.
    if (!UpdateData(true))
        return;
    model_.Apply(entry_, settings_);
    EndDialog(kIdOk);
}

} // namespace tarnex::ui
