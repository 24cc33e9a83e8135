/*
 * Asks for one feedrate, with the model supplying the rows and holding the value. OK and Delete
 * both take the field in first and differ in the result they end with; the caller reads the feed
 * through GetValue.
 */
#include "config/ui/FeedrateDlg.h"

#include "config/LaserReg.h"
#include "platform/ui/FormRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

CFeedrateDlg::CFeedrateDlg(int feed, CLaserReg& settings, bool inchDisplay, QWidget* parent)
    : CDialogBase(Model::kDialogId, QStringLiteral("Custom Feedrate"), parent), settings_(settings),
      model_(feed, inchDisplay, settings)
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The metric flag is false here and in DoDataExchange alike; the display unit goes to the
    // model instead, as inchDisplay.
    BuildRows(*this, *grid, model_.Rows(), false);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(Model::kDelete, new QPushButton(QStringLiteral("Delete"), this)));
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
}

void CFeedrateDlg::DoDataExchange(CDataExchange& dx) { ExchangeRows(dx, model_.Rows(), false); }

void CFeedrateDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    settings_.Feedrate = model_.GetValue();
    EndDialog(kIdOk);
}

// Delete needs a field that passes the exchange, so that GetValue returns the feed shown. Unlike
// OK, it leaves settings_.Feedrate alone.
void CFeedrateDlg::OnCommand(int id)
{
    if (id == Model::kDelete && UpdateData(true))
        EndDialog(Model::kDelete);
}

} // namespace tarnex::ui
