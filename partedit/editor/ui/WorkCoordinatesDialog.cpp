/*
 * Shows and edits a pair of machine coordinates through form rows. The constructor builds the
 * controls from the rows, and the data exchange and the enabling rules later run over the same
 * rows. These are bound to the caller's values, so the values must outlive the dialog.
 */
#include "partedit/editor/ui/WorkCoordinatesDialog.h"

#include "platform/ui/FormRows.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::partedit {

CWorkCoordinatesDialog::CWorkCoordinatesDialog(CWorkCoordinates& values, QWidget* parent)
    : ui::CDialogBase(235, QStringLiteral("Machine Coordinates"), parent), rows_(values.Rows())
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The values are already in the display unit: the rows convert nothing.
    ui::BuildRows(*this, *grid, rows_, false);
    // The units labels go into column 2 of the first two grid rows, so this order must match that
    // of the X and Y rows.
    const int labels[] = {CWorkCoordinates::kXUnits, CWorkCoordinates::kYUnits};
    for (int i = 0; i < 2; ++i) {
        auto* units = new QLabel(QString::fromStdU16String(values.UnitsLabel().Str()), this);
        units->setObjectName(QStringLiteral("id%1").arg(labels[i]));
        grid->addWidget(units, i, 2);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(this);
    AddButton(ui::kIdOk, buttons->addButton(QDialogButtonBox::Ok));
    AddButton(ui::kIdCancel, buttons->addButton(QDialogButtonBox::Cancel));
    layout->addWidget(buttons);
}

void CWorkCoordinatesDialog::DoDataExchange(ui::CDataExchange& dx) { ui::ExchangeRows(dx, rows_, false); }

void CWorkCoordinatesDialog::UpdateControls() { ui::ApplyRowRules(*this, rows_); }

} // namespace tarnex::partedit
