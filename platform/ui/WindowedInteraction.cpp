/*
 * Answers the program's questions and progress calls with Qt windows, and hands the wait calls on
 * to a CWaitDialog when one is set. The questions block in exec until answered. Progress goes from
 * BeginProgress through repeated StepProgress calls to EndProgress, with events pumped at each
 * step so that Cancel is noticed. A false result from StepProgress or WaitPump tells the work to
 * stop; without a progress window or wait dialog they return true and the work goes on.
 */
#include "platform/ui/WindowedInteraction.h"

#include "platform/ui/WaitDialog.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QStringList>

namespace tarnex::ui {

namespace {

const QString& Title()
{
    static const QString title = QStringLiteral("Tarnex");
    return title;
}

} // namespace

CWindowedInteraction::~CWindowedInteraction() { EndProgress(); }

void CWindowedInteraction::ShowMessage(const CString& text, MessageKind kind)
{
    const QMessageBox::Icon icon = kind == MessageKind::error     ? QMessageBox::Critical
                                   : kind == MessageKind::warning ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
    QMessageBox box(icon, Title(), Q(text), QMessageBox::Ok, parent_);
    box.exec();
}

// The default answer just picks the preselected button; a result other than Yes, as when the box
// is closed, gives false.
bool CWindowedInteraction::AskYesNo(const CString& question, bool defaultAnswer)
{
    QMessageBox box(QMessageBox::Question, Title(), Q(question), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(defaultAnswer ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Answer CWindowedInteraction::AskYesNoCancel(const CString& question, Answer defaultAnswer)
{
    QMessageBox box(QMessageBox::Question, Title(), Q(question),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    box.setDefaultButton(defaultAnswer == Answer::yes  ? QMessageBox::Yes
                         : defaultAnswer == Answer::no ? QMessageBox::No
                                                       : QMessageBox::Cancel);
    const int chosen = box.exec();
    return chosen == QMessageBox::Yes ? Answer::yes : chosen == QMessageBox::No ? Answer::no : Answer::cancel;
}

int CWindowedInteraction::ChooseLibrary(const CString& prompt, const std::vector<CString>& libraries)
{
    return libraryChooser_ ? libraryChooser_(parent_, prompt, libraries) : Choose(prompt, libraries, -1);
}

// A negative default preselects the first entry. The dialog gives back text rather than a
// position, so the index is that of the first equal entry; -1 means the user backed out.
int CWindowedInteraction::Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex)
{
    QStringList items;
    for (const CString& o : options)
        items << Q(o);
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(parent_, Title(), Q(prompt), items, defaultIndex >= 0 ? defaultIndex : 0, false, &ok);
    return ok ? int(items.indexOf(chosen)) : -1;
}

CString CWindowedInteraction::ChooseFile(const CString& title, const CString& folder, const CString& filter)
{
    QFileDialog dialog(parent_, Q(title), Q(folder));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    // Qt separates the patterns of one filter with spaces, so "*.a;*.b" becomes "*.a *.b".
    if (!filter.IsEmpty())
        filters << Q(filter).replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("*");
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return CString(dialog.selectedFiles().constFirst().toStdU16String());
}

// An earlier progress window is ended first. A total of zero or less gives the range 0..0, which
// Qt shows as a busy bar without a percentage.
void CWindowedInteraction::BeginProgress(const CString& title, int total)
{
    EndProgress();
    progress_ = new QProgressDialog(Q(title), QStringLiteral("Cancel"), 0, total > 0 ? total : 0, parent_);
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setMinimumDuration(0);
    progress_->setValue(0);
}

bool CWindowedInteraction::StepProgress(int done, const CString& note)
{
    if (!progress_)
        return true;
    if (!note.IsEmpty())
        progress_->setLabelText(Q(note));
    // QProgressDialog resets itself on reaching its maximum, which would hide it and forget a
    // cancel, so the value stops one short: with a total of 10, done = 10 shows 9. The window then
    // stays until EndProgress.
    if (progress_->maximum() > 0)
        progress_->setValue(done < progress_->maximum() ? done : progress_->maximum() - 1);
    QApplication::processEvents();
    return !progress_->wasCanceled();
}

// Deleting the dialog also nulls the QPointer, so a repeated call does nothing.
void CWindowedInteraction::EndProgress()
{
    if (progress_) {
        progress_->reset();
        delete progress_.data();
    }
}

void CWindowedInteraction::WaitAddMessage(const CString& text)
{
    if (wait_)
        wait_->AddMessage(Q(text));
}

void CWindowedInteraction::WaitReplaceLastMessage(const CString& text)
{
    if (wait_)
        wait_->ReplaceLastMessage(Q(text));
}

void CWindowedInteraction::WaitSetBarText(int bar, const CString& text)
{
    if (wait_)
        wait_->SetBarText(bar, Q(text));
}

void CWindowedInteraction::WaitSetBarRange(int bar, int low, int high)
{
    if (wait_)
        wait_->SetBarRange(bar, low, high);
}

void CWindowedInteraction::WaitSetBarPosition(int bar, int position)
{
    if (wait_)
        wait_->SetBarPos(bar, position);
}

void CWindowedInteraction::WaitShowBar(int bar, bool shown)
{
    if (wait_)
        wait_->ShowBar(bar, shown);
}

// The pump comes before the Closed() test, so a Cancel handled during this very call already gives
// false. wait_ is a plain pointer, so the caller has to unset it before destroying the dialog.
bool CWindowedInteraction::WaitPump()
{
    if (!wait_) {
        QApplication::processEvents();
        return true;
    }
    // The run stops when the user cancelled or the program is quitting.
    return wait_->PumpMessages() && !wait_->Closed();
}

// The absolute path also keeps a file named "-x.wav" from being read as an option, since the
// argument then begins with its folder.
QStringList CWindowedInteraction::NoticeCommand(const CString& file)
{
    const QString path = QString::fromStdU16String(file.Str());
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return {};
    // The file is one argument of the player, never a shell's word.
    return {QStringLiteral("paplay"), info.absoluteFilePath()};
}

void CWindowedInteraction::PlayNotice(const CString& file)
{
    QStringList command = NoticeCommand(file);
    if (command.isEmpty())
        return;
    const QString program = command.takeFirst();
    QProcess::startDetached(program, command);
}

} // namespace tarnex::ui
