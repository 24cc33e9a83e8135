#pragma once

#include "platform/CString.h"

#include <vector>

class CSettingsStore;

namespace tarnex::app {

// The recent-file list of the File menu: the newest first, at most eight, kept in the settings
// under "Recent File List" as "File1" to "File8".
class CRecentFileList {
public:
    static constexpr int kSize = 8;
    static const char16_t* const kKey;

    // Puts the path first; the same path further down moves up instead of being repeated.
    void Add(const CString& path);
    void Remove(int index);
    int GetSize() const { return static_cast<int>(paths_.size()); }
    const CString& operator[](int index) const { return paths_.at(static_cast<size_t>(index)); }

    // Empty and missing values are skipped, so a list edited by hand keeps its order.
    void ReadList(const CSettingsStore& store);
    // Writes the entries and removes the values of the places now empty.
    void WriteList(CSettingsStore& store) const;

    // The menu text of an entry: "&1 " and the path, its ampersands doubled.
    static CString MenuText(int index, const CString& path);

private:
    std::vector<CString> paths_;
};

} // namespace tarnex::app
