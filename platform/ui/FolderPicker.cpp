/*
 * Asks for a folder and copies its path into the caller's fixed buffer, with the asking itself
 * passed in as a function. The overload without a chooser supplies the Qt dialog, so both share
 * the same checks on the buffer, the start and the chosen folder.
 */
#include "platform/ui/FolderPicker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace tarnex::ui {

namespace {

constexpr int kMinimumBuffer = 260;
constexpr int kLongestStart = 518;

// A folder the user may pick: one that exists, and not a link standing in for one.
bool Pickable(const QString& path)
{
    const QFileInfo info(path);
    // isDir follows a link to its target, so links need their own test.
    return info.exists() && info.isDir() && !info.isSymLink();
}

CString AskWithDialog(QWidget* owner, const CString& start)
{
    QFileDialog dialog(owner);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Keeps a chosen link as the link itself; resolved, it would pass Pickable as its target.
    dialog.setOption(QFileDialog::DontResolveSymlinks, true);
    dialog.setDirectory(QString::fromStdU16String(start.Str()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return CString();
    return CString(dialog.selectedFiles().front().toStdU16String());
}

} // namespace

int BrowseForFolder(const FolderChooser& choose, QWidget* owner, const CString& start, char16_t* buffer, int size)
{
    if (!buffer || size < kMinimumBuffer)
        return 0;
    // Emptied before asking, so Cancel or a refused folder leaves an empty text. A buffer refused
    // above is not touched.
    buffer[0] = 0;
    CString from = start.IsEmpty() ? CString(QDir::currentPath().toStdU16String()) : start;
    if (from.GetLength() > kLongestStart)
        from = from.Left(kLongestStart);
    const CString chosen = choose(owner, from);
    if (chosen.IsEmpty() || !Pickable(QString::fromStdU16String(chosen.Str())))
        return 0;
    // One place is kept for the closing zero: a path of 300 characters in a buffer of 260 is cut
    // to 259.
    const int n = std::min(chosen.GetLength(), size - 1);
    std::copy_n(chosen.c_str(), n, buffer);
    buffer[n] = 0;
    return 1;
}

int BrowseForFolder(QWidget* owner, const CString& start, char16_t* buffer, int size)
{
    return BrowseForFolder(AskWithDialog, owner, start, buffer, size);
}

} // namespace tarnex::ui
