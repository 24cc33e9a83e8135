/*
 * Builds the question that offers a software update, with its description in a read-only box. All
 * the work is in the constructor, which ties the two buttons to the OK and Cancel ids that the
 * caller compares with DoModal's result.
 */
#include "app/ui/UpdateAvailDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::app {

CUpdateAvailDlg::CUpdateAvailDlg(const QString& description, QWidget* parent)
    : CDialogBase(6856, QStringLiteral("Software Update Available"), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(
        QStringLiteral("A software update is available.  Would you like to download and install the software now?"),
        this);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* text = new QPlainTextEdit(description, this);
    text->setReadOnly(true);
    text->setMinimumSize(420, 160);
    // Stretch 1 gives this box the extra height when the dialog grows; the other rows have none.
    layout->addWidget(AddControl(kIdDescription, text), 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* update = buttons->addButton(QStringLiteral("Update"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    AddButton(ui::kIdOk, update);
    AddButton(ui::kIdCancel, cancel);
    update->setDefault(true);
    layout->addWidget(buttons);
}

} // namespace tarnex::app
