#pragma once

#include "platform/CString.h"
#include "platform/Interaction.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tarnex::ui {

// Opens a file with the program the desktop associates with it (xdg-open), detached. The path is
// one argument of its own, never read by a shell, and made absolute so that it cannot pass for an
// option. False when xdg-open could not be started.
bool OpenWithShell(const CString& path);

// Sends files by e-mail through the desktop's mail program: one new message, the files attached,
// the user writes the rest. The document windows' Email commands call it.
class IMailService {
public:
    virtual ~IMailService() = default;
    // True when the message was handed to the mail program, or when none of the paths names an
    // existing file (nothing to send, nothing started); false after a failure, which was reported.
    virtual bool SendFiles(const std::vector<CString>& paths) = 0;
};

// The desktop's mail composer through xdg-email: "xdg-email --attach F1 --attach F2 ...", started
// with an argument list (never a shell), each path absolute so that none can pass for an option.
class CXdgMail final : public IMailService {
public:
    // Messages go to `interaction`. A mail program that keeps xdg-email running longer than
    // `waitMs` is left running and counts as handed over.
    explicit CXdgMail(IInteraction& interaction, int waitMs = 5000) : interaction_(interaction), waitMs_(waitMs) {}

    bool SendFiles(const std::vector<CString>& paths) override;

    // The absolute paths of the existing files among `paths`, in the order they are attached:
    // the list is taken from its last path to its first.
    static std::vector<QString> Attachments(const std::vector<CString>& paths);
    // "--attach" before each attachment.
    static QStringList Arguments(const std::vector<QString>& attachments);

private:
    IInteraction& interaction_;
    int waitMs_;
};

} // namespace tarnex::ui
