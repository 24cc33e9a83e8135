/*
 * Holds the state every document shares and tells its listeners when that state changes. Setters
 * and edits all pass through Change, which walks a shared list of callbacks; the document owns
 * that list, while subscriptions refer to it weakly and remove their entry by id. Load and Save
 * move whole files as bytes through the ReadBytes and WriteBytes overrides, and settle the path
 * and the modified flag only after success.
 */
#include "platform/Document.h"

#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <algorithm>
#include <utility>

namespace tarnex {

namespace {

constexpr int kStatusCannotOpen = 7220;
constexpr int kStatusWriteFailed = 7221;
constexpr int kStatusCannotSave = 7222;

} // namespace

// The listeners live apart from the document, so that a subscription may outlive it. An entry
// removed while the list is being told is only blanked; the outermost notification sweeps it.
struct CDocSubscription::Listeners {
    struct Entry {
        int Id;
        CDocumentBase::Listener Call;
    };
    std::vector<Entry> Entries;
    // Ids start at 1, since 0 marks a blanked entry and a subscription that holds nothing.
    int NextId = 1;
    int Depth = 0;

    void Remove(int id)
    {
        for (Entry& entry : Entries)
            if (entry.Id == id) {
                entry.Id = 0;
                entry.Call = nullptr;
            }
        // Erasing during a notification would shift the entries under the index of the running
        // loop.
        if (Depth == 0)
            Sweep();
    }
    void Sweep()
    {
        Entries.erase(std::remove_if(Entries.begin(), Entries.end(), [](const Entry& e) { return e.Id == 0; }),
                      Entries.end());
    }
};

CDocSubscription::CDocSubscription(CDocSubscription&& other) noexcept
    : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0))
{}

CDocSubscription& CDocSubscription::operator=(CDocSubscription&& other) noexcept
{
    if (this != &other) {
        // The listener held so far goes first, or it would stay in its list with no subscription
        // left to remove it.
        Reset();
        list_ = std::move(other.list_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CDocSubscription::Reset()
{
    // The lock fails once the list has gone with its document; then only the members are cleared.
    if (const auto list = list_.lock(); list && id_ != 0)
        list->Remove(id_);
    list_.reset();
    id_ = 0;
}

bool CDocSubscription::Active() const { return id_ != 0 && !list_.expired(); }

CDocumentBase::CDocumentBase(int templateId)
    : templateId_(templateId), listeners_(std::make_shared<CDocSubscription::Listeners>())
{}

CDocumentBase::~CDocumentBase() = default;

void CDocumentBase::SetPath(const CString& path)
{
    // The same path still goes through when a title was set, because that title has to be dropped.
    if (path == path_ && title_.IsEmpty())
        return;
    path_ = path;
    // A document that has a file is titled by it.
    title_ = CString();
    Change(kChangePath, -1, false);
}

CString CDocumentBase::Title() const { return title_.IsEmpty() ? FileNamePart(path_) : title_; }

void CDocumentBase::SetTitle(const CString& title)
{
    if (title == title_)
        return;
    title_ = title;
    Change(kChangePath, -1, false);
}

void CDocumentBase::SetModified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    Change(kChangeModified, -1, false);
}

void CDocumentBase::Change(int what, int item, bool modifies)
{
    if (modifies && !modified_) {
        // Set before the nested call, which passes false and so nests no further. A first edit of
        // kind 3 reports -1 and then 3, the next one only 3.
        modified_ = true;
        if (what != kChangeModified)
            Change(kChangeModified, -1, false);
    }
    // Held, so that a listener that destroys the document leaves the list alive until the end.
    const std::shared_ptr<CDocSubscription::Listeners> list = listeners_;
    const CDocChange change{what, item};
    ++list->Depth;
    // By index and up to the count at the start: listeners added now hear the next change.
    const size_t count = list->Entries.size();
    for (size_t i = 0; i < count && i < list->Entries.size(); ++i) {
        if (list->Entries[i].Id == 0)
            continue;
        // Copied, because a listener that removes itself or adds another would clear or move the
        // function while it runs.
        const Listener call = list->Entries[i].Call;
        call(change);
    }
    if (--list->Depth == 0)
        list->Sweep();
}

CDocSubscription CDocumentBase::Listen(Listener listener)
{
    const int id = listeners_->NextId++;
    listeners_->Entries.push_back({id, std::move(listener)});
    return CDocSubscription(listeners_, id);
}

int CDocumentBase::Load(const CString& path)
{
    std::string bytes;
    if (ReadFileBytes(ToNative(path), bytes) != ReadResult::ok)
        return kStatusCannotOpen;
    const int status = ReadBytes(bytes);
    // On failure nothing is announced here, so a ReadBytes override must itself leave the old
    // contents in place.
    if (status == kStatusSuccess)
        Loaded(path);
    return status;
}

int CDocumentBase::Save(const CString& path)
{
    if (!CanSave())
        return kStatusCannotSave;
    std::string bytes;
    const int status = WriteBytes(bytes);
    if (status != kStatusSuccess)
        return status;
    // The bytes are complete before the disk is touched, so a failing WriteBytes leaves the old
    // file alone.
    if (!AtomicSaveFile(ToNative(path), bytes))
        return kStatusWriteFailed;
    Saved(path);
    return kStatusSuccess;
}

std::vector<CString> CDocumentBase::MailFiles() const
{
    if (path_.IsEmpty())
        return {};
    return {path_};
}

int CDocumentBase::ReadBytes(const std::string&) { return kStatusSuccess; }

int CDocumentBase::WriteBytes(std::string& bytes) const
{
    bytes.clear();
    return kStatusSuccess;
}

void CDocumentBase::Loaded(const CString& path)
{
    SetPath(path);
    SetModified(false);
    // Sent last, so that listeners find the new path and a cleared flag; it passes false, or the
    // fresh document would count as modified.
    Change(kChangeContents, -1, false);
}

void CDocumentBase::Saved(const CString& path)
{
    SetPath(path);
    SetModified(false);
}

} // namespace tarnex
