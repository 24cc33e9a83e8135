/*
 * Asks for a configuration name and ends with OK only when the name passes IsValidConfigName.
 * Letters are capitalised as they are typed; the exchange then copies the field to name_, which is
 * what gets checked.
 */
#include "config/ui/NewCfgName.h"

#include "config/editor/ConfigSets.h"
#include "platform/Interaction.h"
#include "platform/ui/DataExchange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

CNewCfgName::CNewCfgName(QWidget* parent) : CDialogBase(2504, QStringLiteral("Configuration Name"), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("New configuration name:"), this);
    auto* edit = new QLineEdit(this);
    label->setBuddy(edit);
    AddControl(kIdName, edit);
    // Typed letters become capitals, as the names are listed.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        // setText moves the cursor to the end, so its place is kept: typing b between A and C
        // leaves it at 2, and without the restore it would jump to 3. textEdited does not fire for
        // setText, so the handler does not call itself.
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
    layout->addWidget(label);
    layout->addWidget(edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
    resize(320, sizeHint().height());
}

void CNewCfgName::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, kIdName, name_); }

// A rejected name shows the reason supplied by the check and returns the focus to the field, with
// the dialog still open for another try.
void CNewCfgName::OnOK()
{
    if (!UpdateData(true))
        return;
    CString message;
    if (!config::IsValidConfigName(name_, &message)) {
        Interaction().ShowMessage(message, MessageKind::warning);
        if (QWidget* edit = Control(kIdName))
            edit->setFocus();
        return;
    }
    EndDialog(kIdOk);
}

} // namespace tarnex::ui
