/*
 * Three dialogs that each edit one value and offer one special button beside OK and Cancel. Lay
 * gives them their common layout from the model's rows, and the exchange runs over the same rows.
 * The special button goes through OnCommand, which closes the dialog without reading the field, so
 * whatever was typed there does not matter.
 */
#include "partedit/dialogs/ui/SingleValueDialogs.h"

#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

namespace {

// The rows with a unit text after the first, then the special button, OK and Cancel.
void Lay(CDialogBase& dialog, std::vector<CFormRow> rows, bool metric, int unitsId, const QString& units, int specialId,
         const QString& special)
{
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new QGridLayout;
    // The rows are built first, because the search below looks for a unit label that BuildRows may
    // have created, named "units" plus the row's id. There must be at least one row, as the first
    // one is used without a check.
    BuildRows(dialog, *grid, rows, metric);
    // The unit after the first row: the one the row already shows, else one of its own.
    if (auto* shown = dialog.findChild<QLabel*>(QStringLiteral("units%1").arg(rows.front().Id)); unitsId && shown)
        dialog.AddControl(unitsId, shown);
    else if (unitsId)
        grid->addWidget(dialog.AddControl(unitsId, new QLabel(units, &dialog)), 0, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    // The special button stands alone on the left, with the stretch between it and OK and Cancel.
    buttons->addWidget(dialog.AddButton(specialId, new QPushButton(special, &dialog)));
    buttons->addStretch(1);
    buttons->addWidget(dialog.AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), &dialog)));
    buttons->addWidget(dialog.AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), &dialog)));
    layout->addLayout(buttons);
}

} // namespace

CTolEdit::CTolEdit(double tolerance, double minimum, bool inchDisplay, QWidget* parent)
    : CDialogBase(Model::kDialogId, QStringLiteral("Arc Tolerance"), parent), model_(tolerance, minimum, inchDisplay)
{
    // The unit text and the metric flag both come from the model, so the label agrees with the
    // values shown.
    Lay(*this, model_.Rows(), model_.Metric(), Model::kUnits, Q(model_.UnitText()), Model::kDefault,
        QStringLiteral("Default"));
}

void CTolEdit::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, model_.Rows(), model_.Metric()); }

void CTolEdit::OnCommand(int id)
{
    // Ends with the button's own id, by which the caller tells it from OK. The model's tolerance
    // is not changed here.
    if (id == Model::kDefault)
        EndDialog(Model::kDefault);
}

COffsetDim::COffsetDim(double offset, bool inchDisplay, QWidget* parent)
    : CDialogBase(Model::kDialogId, QStringLiteral("Feature Offset"), parent), model_(offset, inchDisplay)
{
    Lay(*this, model_.Rows(), model_.Metric(), Model::kUnits, Q(model_.UnitText()), Model::kDelete,
        QStringLiteral("Delete"));
}

void COffsetDim::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, model_.Rows(), model_.Metric()); }

void COffsetDim::OnCommand(int id)
{
    // The offset in the model stays as it was; the result code alone says that the feature offset
    // is to be deleted.
    if (id == Model::kDelete)
        EndDialog(Model::kDelete);
}

CEditDwellDlg::CEditDwellDlg(double seconds, QWidget* parent)
    : CDialogBase(Model::kDialogId, QStringLiteral("Edit Dwell Value"), parent), model_(seconds)
{
    // A units id of 0 tells Lay to add no unit label, so the unit text passed with it goes unused.
    Lay(*this, model_.Rows(), false, 0, QString(), Model::kRemove, QStringLiteral("Remove"));
}

void CEditDwellDlg::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, model_.Rows(), false); }

void CEditDwellDlg::OnCommand(int id)
{
    if (id != Model::kRemove)
        return;
    // This button ends with the same code as OK, so the flag is what tells a removed dwell from an
    // entered one. The seconds are set to 0 so that a caller reading only Seconds() gets no dwell
    // either.
    removed_ = true;
    model_.Seconds = 0;
    EndDialog(kIdOk);
}

} // namespace tarnex::ui
