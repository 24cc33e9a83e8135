/*
 * Routes a path to the opener registered for its kind, and a kind's id to the maker of new
 * documents. Open checks in a fixed order: the file on disk, a window that has it already, a known
 * template, a registered opener. Within Open only a success reaches the recent list, and changes
 * to that list go through StoreRecent, which saves it before telling OnRecentChanged.
 */
#include "app/ui/FileOpener.h"

#include "app/DocTemplates.h"
#include "platform/Interaction.h"

#include <filesystem>
#include <system_error>

namespace tarnex::app {

CFileOpener::CFileOpener(CSettingsStore& store, IInteraction& messages) : store_(store), messages_(&messages)
{
    recent_.ReadList(store_);
}

void CFileOpener::RegisterOpener(int resourceId, Opener opener) { openers_[resourceId] = std::move(opener); }

// Registering an id again replaces its maker but keeps its first place: 128, 360, 128 gives the
// order 128, 360.
void CFileOpener::RegisterNew(int resourceId, Maker maker)
{
    if (!makers_.count(resourceId))
        newOrder_.push_back(resourceId);
    makers_[resourceId] = std::move(maker);
}

bool CFileOpener::New(int resourceId)
{
    const auto maker = makers_.find(resourceId);
    return maker != makers_.end() && maker->second();
}

bool CFileOpener::Open(const CString& path)
{
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code error;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error)) {
        messages_->ShowMessage(CString::Formatted(CString(u"The file \"%s\" cannot be found."), path),
                               MessageKind::error);
        return false;
    }
    if (OnAlreadyOpen && OnAlreadyOpen(path)) {
        AddToRecentFileList(path);
        return true;
    }
    const int index = FindTemplateForFile(path);
    if (index < 0) {
        messages_->ShowMessage(CString::Formatted(CString(u"\"%s\" is not a kind of file this program opens."), path),
                               MessageKind::error);
        return false;
    }
    const CDocTemplateInfo& kind = DocTemplates()[static_cast<size_t>(index)];
    const auto opener = openers_.find(kind.ResourceId);
    if (opener == openers_.end()) {
        messages_->ShowMessage(
            CString::Formatted(CString(u"\"%s\" cannot be opened: this version has no window for %s."), path,
                               DocStringPart(kind, DocStringField::filterName)),
            MessageKind::error);
        return false;
    }
    // The opener has already said why, so no message is added here.
    if (!opener->second(path))
        return false;
    AddToRecentFileList(path);
    return true;
}

void CFileOpener::AddToRecentFileList(const CString& path)
{
    recent_.Add(path);
    StoreRecent();
    // The name must be longer than the extension: "a.PRT" counts, a bare ".prt" does not.
    const CString ext(u".prt");
    if (OnPartOpened && path.GetLength() > ext.GetLength() && path.Right(ext.GetLength()).EqualsNoCase(ext))
        OnPartOpened(path);
}

bool CFileOpener::OpenRecent(int index)
{
    if (index < 0 || index >= recent_.GetSize())
        return false;
    // A copy, because a successful Open changes the list. A failed Open does not add to it, so
    // index still names this entry for Remove.
    const CString path = recent_[index];
    if (Open(path))
        return true;
    recent_.Remove(index);
    StoreRecent();
    return false;
}

void CFileOpener::StoreRecent()
{
    recent_.WriteList(store_);
    if (OnRecentChanged)
        OnRecentChanged();
}

} // namespace tarnex::app
