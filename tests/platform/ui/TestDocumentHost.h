/*
 * Code under test gets a document host here that records instead of acting. Calls to open, mail or
 * show a status append their argument to a public list, and those with a result report success, so
 * a test works a window and then reads the lists. Documents handed over are owned here and found
 * again by path.
 */
#pragma once

#include "platform/Document.h"
#include "platform/Interaction.h"
#include "platform/ui/DocFrame.h"
#include "platform/ui/DocumentHost.h"

#include <QPrinter>

#include <memory>
#include <vector>

namespace tarnex::ui::test {

// A host for document windows under test: its answers come from a headless interaction, the
// mail and shell calls are recorded, and documents added are kept until the host goes.
class CTestDocumentHost : public IDocumentHost {
public:
    // Only a reference is kept, so the interaction must outlive the host.
    explicit CTestDocumentHost(IInteraction& interaction) : interaction_(interaction) {}

    IInteraction& Interaction() override { return interaction_; }
    bool Inches() const override { return inches; }
    // The object is not looked at, so a listener stays listed even after that object is gone.
    // Changing `inches` calls no listener; a test has to do that itself.
    void AddUnitsListener(QObject*, std::function<void(bool)> listener) override
    {
        unitsListeners.push_back(std::move(listener));
    }
    QPrinter& Printer() override
    {
        // Made on first use: a printer needs the application object.
        if (!printer)
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        return *printer;
    }
    void PreparePrint(PrintKind kind) override { prepared.push_back(kind); }
    void EnableFrames(bool, const QWidget*) override {}
    // Only the path is noted: no document is made, so FindDocument does not find it afterwards.
    bool OpenDocumentFile(const CString& path) override
    {
        opened.push_back(path);
        return true;
    }
    // The first document with an equal path wins, and null means none. The host keeps ownership of
    // what it returns.
    CDocumentBase* FindDocument(const CString& path) const override
    {
        for (const auto& document : documents)
            if (document->Path() == path)
                return document.get();
        return nullptr;
    }
    // Reports success but removes nothing, so the document can still be found.
    bool CloseDocument(const CString&) override { return true; }
    void AddDocument(std::unique_ptr<CDocumentBase> document, CDocFrame*) override
    {
        documents.push_back(std::move(document));
    }
    bool Mail(const std::vector<CString>& files) override
    {
        mailed.push_back(files);
        return true;
    }
    bool OpenWithShell(const CString& path) override
    {
        shellOpened.push_back(path);
        return true;
    }
    void ShowStatus(const CString& text) override { status.push_back(text); }

    bool inches = true;
    std::unique_ptr<QPrinter> printer;
    std::vector<std::function<void(bool)>> unitsListeners;
    std::vector<PrintKind> prepared;
    std::vector<CString> opened;
    std::vector<std::unique_ptr<CDocumentBase>> documents;
    std::vector<std::vector<CString>> mailed;
    std::vector<CString> shellOpened;
    std::vector<CString> status;

private:
    IInteraction& interaction_;
};

} // namespace tarnex::ui::test
