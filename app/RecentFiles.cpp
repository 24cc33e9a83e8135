/*
 * Keeps a short list of distinct paths in memory and mirrors it into numbered settings values.
 * Changes touch only the vector, so they reach the store when WriteList runs. Indexes count from
 * 0, value names and menu numbers from 1.
 */
#include "app/RecentFiles.h"

#include "platform/SettingsStore.h"

#include <algorithm>

namespace tarnex::app {

namespace {

CString ValueName(int index) { return CString::Formatted(CString(u"File%d"), index + 1); }

} // namespace

const char16_t* const CRecentFileList::kKey = u"Software\\Korvane Zarerazadudo\\Quillmark\\Recent File List";

void CRecentFileList::Add(const CString& path)
{
    if (path.IsEmpty())
        return;
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > static_cast<size_t>(kSize))
        paths_.resize(kSize);
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetSize())
        paths_.erase(paths_.begin() + index);
}

void CRecentFileList::ReadList(const CSettingsStore& store)
{
    paths_.clear();
    for (int i = 0; i < kSize; ++i) {
        CString path;
        // Gaps close up: with only File1 and File3 set, File3 gets index 1 and the next WriteList
        // stores it as File2.
        if (store.GetString(CString(kKey), ValueName(i), path) && !path.IsEmpty() &&
            std::find(paths_.begin(), paths_.end(), path) == paths_.end())
            paths_.push_back(path);
    }
}

void CRecentFileList::WriteList(CSettingsStore& store) const
{
    for (int i = 0; i < kSize; ++i) {
        if (i < GetSize())
            store.SetString(CString(kKey), ValueName(i), paths_[static_cast<size_t>(i)]);
        else
            store.DeleteValue(CString(kKey), ValueName(i));
    }
}

CString CRecentFileList::MenuText(int index, const CString& path)
{
    CString shown = path;
    // A single ampersand would mark a menu shortcut. The prefix is added afterwards so that its
    // own stays single.
    shown.Replace(CString(u"&"), CString(u"&&"));
    return CString::Formatted(CString(u"&%d "), index + 1) + shown;
}

} // namespace tarnex::app
