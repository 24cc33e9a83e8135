#pragma once

#include "platform/Interaction.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace tarnex::ui {

// The windowed answer to the interaction interface: message boxes, a list to choose from and a
// progress window whose Cancel stops the work. Progress pumps events, so the window stays alive
// while the work runs on the user-interface thread.
class CWindowedInteraction : public IInteraction {
public:
    explicit CWindowedInteraction(QWidget* parent = nullptr) : parent_(parent) {}
    ~CWindowedInteraction() override;

    void ShowMessage(const CString& text, MessageKind kind) override;
    bool AskYesNo(const CString& question, bool defaultAnswer) override;
    int Choose(const CString& prompt, const std::vector<CString>& options, int defaultIndex) override;
    void BeginProgress(const CString& title, int total) override;
    bool StepProgress(int done, const CString& note) override;
    void EndProgress() override;

private:
    QWidget* parent_;
    QPointer<QProgressDialog> progress_;
};

} // namespace tarnex::ui
