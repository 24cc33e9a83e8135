/*
 * Builds the shared OK and Cancel button row and runs the folder choice, as two free functions
 * that keep no state between calls.
 */
#include "config/ui/ConfigDialogParts.h"

#include "platform/ui/DialogBase.h"
#include "platform/ui/FolderPicker.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <vector>

namespace tarnex::ui {

QHBoxLayout* OkCancelRow(CDialogBase& dialog)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(dialog.AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), &dialog)));
    buttons->addWidget(dialog.AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), &dialog)));
    return buttons;
}

CString ChooseConfigFolder(QWidget* owner, const CString& start)
{
    // The picker's own buffer rules: 520 characters, at most 518 taken.
    std::vector<char16_t> buffer(520);
    // Any result other than 1 gives an empty string, which is all a caller has to test.
    if (BrowseForFolder(owner, start, buffer.data(), 518) != 1)
        return CString();
    return CString(buffer.data());
}

} // namespace tarnex::ui
