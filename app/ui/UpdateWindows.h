#pragma once

#include "app/UpdateCheck.h"

class QWidget;

namespace tarnex {
class IInteraction;
}

namespace tarnex::app {

// The update check's steps in windows: the download window for each file, the update-available
// question and the program's messages.
class CUpdateWindows final : public IUpdateSteps {
public:
    CUpdateWindows(QWidget* parent, IInteraction& interaction) : parent_(parent), interaction_(interaction) {}

    bool Download(const CString& url, const CString& localPath, bool askBeforeOverwriting) override;
    bool ConfirmUpdate(const CString& description) override;
    void ShowMessage(const CString& text) override;

private:
    QWidget* parent_;
    IInteraction& interaction_;
};

} // namespace tarnex::app
