/*
 * Asks for one code number and accepts 1 to 100.
 */
#include "platform/ui/CopyDataDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tarnex::ui {

CCopyData::CCopyData(QWidget* parent) : CDialogBase(191, QStringLiteral("Copy Process Data"), parent)
{
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("New code number:"), AddControl(kCode, new QLineEdit(this)));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    form->addRow(buttons);
}

void CCopyData::DoDataExchange(CDataExchange& dx)
{
    // The text goes into NewCode before the range check, so a refused 101 is already stored there.
    // The starting 0 is out of range too, so it has to be changed before the check passes.
    DDX_Text(dx, kCode, NewCode);
    DDV_MinMaxInt(dx, NewCode, 1, 100);
}

} // namespace tarnex::ui
