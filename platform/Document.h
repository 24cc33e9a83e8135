#pragma once

#include "platform/CString.h"
#include "platform/Commands.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The base of every document: the model a window shows, with its kind, path, title and modified
// flag. Every edit ends in one call of Change, which marks the document modified and tells each
// listener what changed. A document never holds a widget, a view or a frame; its windows listen.
namespace tarnex {

// What changed: a kind of the document's own (positive), or one of the base's (below), and the
// item it concerns (an index or id of the document's own, -1 for the whole).
struct CDocChange {
    int What = 0;
    int Item = -1;
};

class CDocumentBase;

// Listening for as long as this object lives; destroying or resetting it removes the listener.
// It may outlive its document.
class CDocSubscription {
public:
    CDocSubscription() = default;
    CDocSubscription(CDocSubscription&& other) noexcept;
    CDocSubscription& operator=(CDocSubscription&& other) noexcept;
    CDocSubscription(const CDocSubscription&) = delete;
    CDocSubscription& operator=(const CDocSubscription&) = delete;
    ~CDocSubscription() { Reset(); }
    void Reset();
    bool Active() const;

private:
    friend class CDocumentBase;
    struct Listeners;
    CDocSubscription(std::weak_ptr<Listeners> list, int id) : list_(std::move(list)), id_(id) {}
    std::weak_ptr<Listeners> list_;
    int id_ = 0;
};

class CDocumentBase : public ICommandTarget {
public:
    // The changes the base itself reports.
    enum : int {
        kChangeContents = 0,  // an edit without a kind of its own
        kChangeModified = -1, // the modified flag was set or cleared (saved, loaded)
        kChangePath = -2,     // the path or title changed
    };
    using Listener = std::function<void(const CDocChange&)>;

    // The kind's template (resource) id, which names its menus, icons and file type.
    explicit CDocumentBase(int templateId = 0);
    ~CDocumentBase() override;
    CDocumentBase(const CDocumentBase&) = delete;
    CDocumentBase& operator=(const CDocumentBase&) = delete;

    int TemplateId() const { return templateId_; }
    // Empty while the document was never saved or loaded.
    const CString& Path() const { return path_; }
    // A new path also makes the file's name the title.
    void SetPath(const CString& path);
    // The title set since the path, else the file name of the path.
    CString Title() const;
    void SetTitle(const CString& title);
    bool IsModified() const { return modified_; }
    void SetModified(bool modified);

    // The one end of every edit: the document becomes modified when the edit modifies it, then
    // each listener hears of it. A listener may add or remove listeners while it is told.
    void Change(int what, int item = -1, bool modifies = true);
    [[nodiscard]] CDocSubscription Listen(Listener listener);

    // Reads the file into the document: kStatusSuccess and the path set, the document unmodified; else the
    // string-table id of the failure and the document as it was. The base reads the whole file
    // and hands its bytes to ReadBytes.
    virtual int Load(const CString& path);
    // Writes the document to the path, atomically: kStatusSuccess and the path set, the document
    // unmodified; else the failure's id with the old file and the modified flag kept. The base
    // asks WriteBytes for the bytes.
    virtual int Save(const CString& path);
    // False for a kind whose Save does nothing (the Save command is then disabled).
    virtual bool CanSave() const { return true; }
    // The files the e-mail command attaches: the document's file once it has one.
    virtual std::vector<CString> MailFiles() const;

    // Commands the document itself answers (routed after its view, before its frame).
    CCommandTable& Commands() override { return commands_; }

protected:
    // The kind's reading and writing of its bytes, for the base's Load and Save; kStatusSuccess or a
    // string-table id.
    virtual int ReadBytes(const std::string& bytes);
    virtual int WriteBytes(std::string& bytes) const;
    // A derived Load or Save that does its own reading or writing ends with these on success.
    void Loaded(const CString& path);
    void Saved(const CString& path);

    CCommandTable commands_;

private:
    int templateId_;
    CString path_;
    CString title_;
    bool modified_ = false;
    std::shared_ptr<CDocSubscription::Listeners> listeners_;
};

} // namespace tarnex
