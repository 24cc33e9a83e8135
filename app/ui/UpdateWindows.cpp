/*
 * Carries out the update check's steps as modal dialogs over one parent window and reports each
 * yes or no from the id the dialog ends with.
 */
#include "app/ui/UpdateWindows.h"

#include "app/ui/HttpDownloadDlg.h"
#include "app/ui/UpdateAvailDlg.h"
#include "platform/Interaction.h"

namespace tarnex::app {

bool CUpdateWindows::Download(const CString& url, const CString& localPath, bool askBeforeOverwriting)
{
    CHttpDownloadDlg dialog(parent_);
    dialog.SetInteraction(&interaction_);
    // The inputs must be set before DoModal, which returns only when the dialog has ended; any
    // result but OK counts as failure.
    dialog.Url = QString::fromStdU16String(url.Str());
    dialog.LocalFile = QString::fromStdU16String(localPath.Str());
    dialog.AskBeforeOverwriting = askBeforeOverwriting;
    return dialog.DoModal() == ui::kIdOk;
}

bool CUpdateWindows::ConfirmUpdate(const CString& description)
{
    CUpdateAvailDlg dialog(QString::fromStdU16String(description.Str()), parent_);
    dialog.SetInteraction(&interaction_);
    return dialog.DoModal() == ui::kIdOk;
}

void CUpdateWindows::ShowMessage(const CString& text) { interaction_.ShowMessage(text, MessageKind::information); }

} // namespace tarnex::app
