#pragma once

#include "platform/Interaction.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QProgressDialog;
class QWidget;

namespace tarnex::ui {

class CWaitDialog;

// The windowed answer to the interaction interface: message boxes, a list to choose from and a
// progress window whose Cancel stops the work. Progress pumps events, so the window stays alive
// while the work runs on the user-interface thread.
class CWindowedInteraction : public IInteraction {
public:
    explicit CWindowedInteraction(QWidget* parent = nullptr) : parent_(parent) {}
    ~CWindowedInteraction() override;

    void ShowMessage(const CString& text, MessageKind kind) override;
    bool AskYesNo(const CString& question, bool defaultAnswer) override;
    Answer AskYesNoCancel(const CString& question, Answer defaultAnswer) override;
    int Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex) override;
    // The library question goes to the chooser the program sets (the libraries with their folder
    // and laser, a window of a higher layer); without one it is a plain choice.
    using LibraryChooser =
        std::function<int(QWidget* parent, const CString& prompt, const std::vector<CString>& libraries)>;
    void SetLibraryChooser(LibraryChooser chooser) { libraryChooser_ = std::move(chooser); }
    int ChooseLibrary(const CString& prompt, const std::vector<CString>& libraries) override;
    void BeginProgress(const CString& title, int total) override;
    bool StepProgress(int done, const CString& note) override;
    void EndProgress() override;
    // A file dialog in `folder` for an existing file of the patterns, or any file.
    CString ChooseFile(const CString& title, const CString& folder, const CString& filter) override;

    // The wait display of a long run goes to this dialog while it is set (the caller owns it);
    // without one its calls are ignored and the pump only keeps the program answering.
    void SetWaitDialog(CWaitDialog* dialog) { wait_ = dialog; }
    void WaitAddMessage(const CString& text) override;
    void WaitReplaceLastMessage(const CString& text) override;
    void WaitSetBarText(int bar, const CString& text) override;
    void WaitSetBarRange(int bar, int low, int high) override;
    void WaitSetBarPosition(int bar, int position) override;
    void WaitShowBar(int bar, bool shown) override;
    bool WaitPump() override;
    // Plays a sound file through the desktop's sound server ("paplay"), without waiting; a name
    // that is no file, or a desktop without the player, stays silent.
    void PlayNotice(const CString& file) override;
    // The player and its arguments for a sound file; none for a name that is no readable file.
    static QStringList NoticeCommand(const CString& file);

private:
    CWaitDialog* wait_ = nullptr;
    QWidget* parent_;
    QPointer<QProgressDialog> progress_;
    LibraryChooser libraryChooser_;
};

} // namespace tarnex::ui
