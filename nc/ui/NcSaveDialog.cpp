/*
 * Saves in two stages: accept() first has TakeValues() read the panel, and only once the file
 * dialog beneath has accepted too does it keep the first chosen path and hand it to Accepted().
 * ReadInteger() and Passes() report a bad value with a warning and the focus, and return false.
 */
#include "nc/ui/NcSaveDialog.h"

#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/SharedTextIds.h"
#include "platform/StringTable.h"

#include <QLineEdit>

#include <cstdint>

namespace tarnex::nc::ui {

CNcSaveDialog::CNcSaveDialog(IInteraction& interaction, const CString& fileName, const CString& filter, QWidget* parent)
    : tarnex::ui::CPersistOpenDlg(false, u".cnc", fileName, filter, parent), interaction_(interaction)
{
    setWindowTitle(QStringLiteral("Save NC File As"));
    setSizeGripEnabled(true);
}

void CNcSaveDialog::accept()
{
    if (!TakeValues())
        return;
    tarnex::ui::CPersistOpenDlg::accept();
    // The file dialog can return without accepting; the path then stays as it was.
    if (result() != QDialog::Accepted)
        return;
    const std::vector<CString> files = ChosenFiles();
    path_ = files.empty() ? CString() : files.front();
    Accepted(path_);
}

bool CNcSaveDialog::ReadInteger(QLineEdit* edit, int& value)
{
    int64_t v = 0;
    // The range is tested in 64 bits before narrowing: 2147483648 parses but is refused, and value
    // is left untouched.
    if (tarnex::ParseInt(edit->text().trimmed().toStdString(), v) && v >= INT32_MIN && v <= INT32_MAX) {
        value = static_cast<int>(v);
        return true;
    }
    interaction_.ShowMessage(CString(StringTableText(kEnterInteger)), MessageKind::warning);
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool CNcSaveDialog::Passes(const CNcSaveCheck& check)
{
    if (check)
        return true;
    interaction_.ShowMessage(check.Message, MessageKind::warning);
    if (auto* w = findChild<QWidget*>(QStringLiteral("id%1").arg(check.Control)))
        w->setFocus();
    return false;
}

} // namespace tarnex::nc::ui
