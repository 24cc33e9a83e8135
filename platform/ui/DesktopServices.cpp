/*
 * Hands files to the desktop's own programs by running the xdg tools as child processes. For mail,
 * the given paths are reduced to existing files, turned into an argument list and passed to
 * xdg-email, which is given a limited time to finish so that its exit status can be reported.
 * Opening a file starts xdg-open detached and learns only whether it started.
 */
#include "platform/ui/DesktopServices.h"

#include "platform/Path.h"
#include "platform/StringTable.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <string>

namespace tarnex::ui {

namespace {

constexpr int kMailUnavailable = 61840;
constexpr int kMailFailed = 61842;
// xdg-email's exit status when it finds no mail program to hand the message to.
constexpr int kXdgToolMissing = 3;

// The wait cursor while the mail program starts, put back on every way out.
class CWaitCursor {
public:
    CWaitCursor()
    {
        // Only a GUI application has a cursor to override; under a plain QCoreApplication, or
        // none, the cast gives null and both ends skip it.
        set_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (set_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~CWaitCursor()
    {
        if (set_)
            QGuiApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool set_ = false;
};

} // namespace

std::vector<QString> CXdgMail::Attachments(const std::vector<CString>& paths)
{
    std::vector<QString> files;
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        if (it->IsEmpty())
            continue;
        const QFileInfo info(QString::fromStdString(ToNative(*it)));
        // Folders and missing files drop out here without a message; a path given twice is
        // attached twice.
        if (info.isFile())
            files.push_back(info.absoluteFilePath());
    }
    return files;
}

QStringList CXdgMail::Arguments(const std::vector<QString>& attachments)
{
    QStringList arguments;
    for (const QString& file : attachments)
        arguments << QStringLiteral("--attach") << file;
    return arguments;
}

bool CXdgMail::SendFiles(const std::vector<CString>& paths)
{
    const std::vector<QString> files = Attachments(paths);
    // Tested before xdg-email is looked up, so an empty list succeeds even where the tool is not
    // installed.
    if (files.empty())
        return true;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    const CString missing =
        TableText(kMailUnavailable) + CString(u" xdg-email was not found: install the xdg-utils package.");
    if (program.isEmpty()) {
        interaction_.ShowMessage(missing, MessageKind::error);
        return false;
    }
    CWaitCursor wait;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(Arguments(files));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    // A program that was found can still fail to start, and the user gets the same message.
    if (!process->waitForStarted()) {
        interaction_.ShowMessage(missing, MessageKind::error);
        return false;
    }
    // Blocks the calling thread for up to waitMs_ milliseconds.
    if (!process->waitForFinished(waitMs_)) {
        // A mail program that keeps xdg-email waiting is left running; the process object goes
        // once it ends.
        QProcess* running = process.release();
        // Destroying a QProcess kills the program it still runs, so the unique_ptr has to let go
        // before this function returns.
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return true;
    }
    if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
        return true;
    // The exit code means something only after a normal exit, so a crash is reported as a failed
    // mail whatever the code says.
    const bool noMailProgram = process->exitStatus() == QProcess::NormalExit && process->exitCode() == kXdgToolMissing;
    interaction_.ShowMessage(TableText(noMailProgram ? kMailUnavailable : kMailFailed), MessageKind::error);
    return false;
}

bool OpenWithShell(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const QString file = QFileInfo(QString::fromStdString(tarnex::ToNative(path))).absoluteFilePath();
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{file});
}

} // namespace tarnex::ui
