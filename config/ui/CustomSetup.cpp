/*
 * Edits the names of the setup note fields and the blank-field choice on copies held by the
 * dialog. The constructor takes the copies from the settings, DoDataExchange moves them between
 * members and controls, and OnOK writes them back, so Cancel needs no undo.
 */
#include "config/ui/CustomSetup.h"

#include "config/LaserReg.h"
#include "platform/ui/DataExchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::config::ui {

CCustomSetup::CCustomSetup(CLaserReg& settings, QWidget* parent)
    : CDialogBase(225, QStringLiteral("Customize Setup Notes Fields"), parent), settings_(settings)
{
    for (int i = 0; i < 10; ++i)
        lines_[i] = settings.SetupLines[i];
    blank_ = settings.PrintBlankNotes;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        // The fields stand in two blocks of five lines: i % 5 is the line, i / 5 the block. For i
        // = 7 the label "8." goes to row 2, column 2, and its edit to column 3.
        grid->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), this), i % 5, (i / 5) * 2);
        auto* edit = new QLineEdit(this);
        edit->setMinimumWidth(160);
        grid->addWidget(AddControl(kIdFirstLine + i, edit), i % 5, (i / 5) * 2 + 1);
    }
    layout->addLayout(grid);
    layout->addWidget(AddControl(kIdBlankNotes,
                                 new QCheckBox(QStringLiteral("Include blank fields in NC code and printouts"), this)));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    row->addWidget(AddButton(tarnex::ui::kIdOk, ok));
    row->addWidget(AddButton(tarnex::ui::kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(row);
}

void CCustomSetup::DoDataExchange(tarnex::ui::CDataExchange& dx)
{
    for (int i = 0; i < 10; ++i)
        tarnex::ui::DDX_Text(dx, kIdFirstLine + i, lines_[i]);
    tarnex::ui::DDX_Check(dx, kIdBlankNotes, blank_);
}

void CCustomSetup::OnOK()
{
    // A failed exchange keeps the dialog open and leaves the settings as they were.
    if (!UpdateData(true))
        return;
    for (int i = 0; i < 10; ++i)
        settings_.SetupLines[i] = lines_[i];
    settings_.PrintBlankNotes = blank_;
    EndDialog(tarnex::ui::kIdOk);
}

} // namespace tarnex::config::ui
