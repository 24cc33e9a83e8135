#pragma once

#include "app/RecentFiles.h"
#include "platform/CString.h"

#include <functional>
#include <map>

class CSettingsStore;

namespace tarnex {
class IInteraction;
}

namespace tarnex::app {

// Opening a file as a document: the document kind is the first template whose extension is the
// file's, and the window that kind opens in registers how it opens one. A file that opened goes
// to the front of the recent-file list; a part file also goes to the part history.
class CFileOpener {
public:
    // Opens the file in a new window of its kind; false after saying why it could not.
    using Opener = std::function<bool(const CString& path)>;

    CFileOpener(CSettingsStore& store, IInteraction& messages);

    void RegisterOpener(int resourceId, Opener opener);
    // False, after a message, when the file is missing, of no kind the program opens, of a kind
    // whose window cannot open files, or when its window refused it.
    bool Open(const CString& path);

    // The recent-file list as the settings hold it; changes are stored at once.
    const CRecentFileList& Recent() const { return recent_; }
    void AddToRecentFileList(const CString& path);
    // Opens an entry of the recent-file list; one that does not open is taken off the list.
    bool OpenRecent(int index);

    // The part history of the part browser, told of each part file opened.
    std::function<void(const CString& path)> OnPartOpened;
    // The File menu rebuilds its list.
    std::function<void()> OnRecentChanged;

    void SetInteraction(IInteraction& messages) { messages_ = &messages; }

private:
    void StoreRecent();

    CSettingsStore& store_;
    IInteraction* messages_;
    std::map<int, Opener> openers_;
    CRecentFileList recent_;
};

} // namespace tarnex::app
