#pragma once

#include "platform/ui/DialogBase.h"

#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

namespace tarnex::ui {

class CLoadingCircle;
class CTextProgressCtrl;

// The "Nesting Status" window of a long run on the user-interface thread: a message list, three
// bars with their own texts, a busy indicator, and the pump through which the run keeps the
// program answering. Cancel writes 1 into the caller's stop flag. Once the window is gone every
// call does nothing, so a run that goes on after the user closed it writes nowhere.
class CWaitDialog {
public:
    // Disables `mainWindow` (when given) while the dialog is open.
    CWaitDialog(int* stopFlag, bool show, QWidget* mainWindow = nullptr);
    ~CWaitDialog();
    CWaitDialog(const CWaitDialog&) = delete;
    CWaitDialog& operator=(const CWaitDialog&) = delete;

    void AddMessage(const QString& text);
    void ReplaceLastMessage(const QString& text);
    // Bars 1 and 2 are themselves; any other number is bar 3.
    void SetBarRange(int bar, int low, int high);
    void SetBarText(int bar, const QString& text);
    void SetBarPos(int bar, int position);
    void ShowBar(int bar, bool show);

    // One turn of the busy indicator, then the pending events; false when the program is quitting.
    bool PumpMessages();
    bool PumpPending();
    // After the run: closes at once when "Close dialog when finished" is checked, else hides the
    // bars, relabels Cancel "Close" and pumps until it is pressed or the program quits.
    void WaitForClose();
    void Close();
    // The button, Escape and the close box.
    void OnCancel();

    bool IsWindow() const { return !window_.isNull(); }
    bool Closed() const { return closed_; }
    QDialog* Window() const;
    CTextProgressCtrl* Bar(int bar) const;
    CLoadingCircle* Circle() const;

    // The state of "Close dialog when finished", kept for the next run; unchecked at start.
    static bool& CloseWhenFinished();
    // Set when the program is on its way out: the pumps then report it.
    static bool& ApplicationQuitting();

private:
    QPointer<CDialogBase> window_;
    QPointer<QWidget> mainWindow_;
    int* stopFlag_;
    bool closed_ = false;
};

// A small window with a title and one bar for batch work; made inactive, it does nothing at all.
class CProgressWnd {
public:
    CProgressWnd(bool create, QWidget* parent = nullptr);
    ~CProgressWnd();
    CProgressWnd(const CProgressWnd&) = delete;
    CProgressWnd& operator=(const CProgressWnd&) = delete;

    // The range (16-bit values) and step; the bar starts at `low`.
    void SetProgress(int low, int high, int step);
    // The title from the string table.
    void SetStatus(int stringId, int low, int high, int step);
    void SetStatusText(const QString& text, int low, int high, int step);
    void StepIt();

    bool IsActive() const { return window_ != nullptr; }
    QDialog* Window() const;
    CTextProgressCtrl* Bar() const;
    QString Title() const;

private:
    QPointer<CDialogBase> window_;
};

} // namespace tarnex::ui
