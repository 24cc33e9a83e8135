/*
 * Appends the closing button row to a dialog's layout, registering both buttons with the dialog
 * under the standard OK and Cancel ids.
 */
#include "nestui/ui/OkCancelRow.h"

#include "platform/ui/DialogBase.h"

#include <QBoxLayout>
#include <QPushButton>

namespace tarnex::nestui::ui {

QHBoxLayout* AddOkCancel(tarnex::ui::CDialogBase& dialog, QBoxLayout& layout, QPushButton** ok)
{
    auto* row = new QHBoxLayout;
    // The stretch takes index 0 and pushes the buttons right; a button inserted at index 1 comes
    // just before OK.
    row->addStretch(1);
    auto* okButton = new QPushButton(QStringLiteral("OK"), &dialog);
    okButton->setDefault(true);
    row->addWidget(dialog.AddButton(tarnex::ui::kIdOk, okButton));
    row->addWidget(dialog.AddButton(tarnex::ui::kIdCancel, new QPushButton(QStringLiteral("Cancel"), &dialog)));
    layout.addLayout(row);
    if (ok)
        *ok = okButton;
    return row;
}

} // namespace tarnex::nestui::ui
