#pragma once

#include "platform/CString.h"
#include "platform/ui/PrintKind.h"

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QPrinter;
class QWidget;

namespace tarnex {
class CDocumentBase;
class IInteraction;
} // namespace tarnex

namespace tarnex::ui {

class CDocFrame;

// The main window as the document windows see it: where they ask and tell, the display units,
// the printer, and the list of open documents, so that "is this file open already" and "close
// the window of this path" have one answer.
class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;

    virtual IInteraction& Interaction() = 0;
    // The display units: true inches, false millimetres.
    virtual bool Inches() const = 0;
    // The listener hears each change of the units; with an owner, only while the owner lives.
    virtual void AddUnitsListener(QObject* owner, std::function<void(bool inches)> listener) = 0;
    // The printer that printing starts from (Print Setup's), and its orientation set again for
    // the kind when the configuration remembers one per kind.
    virtual QPrinter& Printer() = 0;
    virtual void PreparePrint(PrintKind kind) = 0;
    // After printing: the printer's orientation kept for the kind, when the configuration
    // remembers one per kind.
    virtual void PrintDone(PrintKind kind) { (void)kind; }
    // Every document window enabled or disabled, but the one to skip.
    virtual void EnableFrames(bool enable, const QWidget* skip) = 0;

    // Opens the file as its kind opens it, or brings its open window to the front; false after
    // saying why it could not.
    virtual bool OpenDocumentFile(const CString& path) = 0;
    // The open document of the file, compared by canonical path; null when none.
    virtual CDocumentBase* FindDocument(const CString& path) const = 0;
    // Closes the windows of the file's document, asking to save it when modified; false when
    // the user kept it open. True when none was open.
    virtual bool CloseDocument(const CString& path) = 0;
    // The host takes the document, puts its frame into the document area and shows it; the
    // document goes when its frame is closed.
    virtual void AddDocument(std::unique_ptr<CDocumentBase> document, CDocFrame* frame) = 0;

    // Sends the existing files of the list as attachments of one e-mail; true when sent or when
    // there was nothing to send.
    virtual bool Mail(const std::vector<CString>& files) = 0;
    // Opens the file with the program the desktop associates with it.
    virtual bool OpenWithShell(const CString& path) = 0;
    // A line in the main window's status bar.
    virtual void ShowStatus(const CString& text) = 0;
};

} // namespace tarnex::ui
