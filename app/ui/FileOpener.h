#pragma once

#include "app/RecentFiles.h"
#include "platform/CString.h"

#include <functional>
#include <map>
#include <vector>

class CSettingsStore;

namespace tarnex {
class IInteraction;
}

namespace tarnex::app {

// Opening a file as a document: the document kind is the first template whose extension is the
// file's, and the window that kind opens in registers how it opens one. A file that is open
// already has its window brought to the front instead. A file that opened goes to the front of
// the recent-file list; a part file also goes to the part history. Kinds that can start empty
// register how a new document of theirs is made.
class CFileOpener {
public:
    // Opens the file in a new window of its kind; false after saying why it could not.
    using Opener = std::function<bool(const CString& path)>;
    // Makes a new empty document of the kind in a new window; false when it could not.
    using Maker = std::function<bool()>;

    CFileOpener(CSettingsStore& store, IInteraction& messages);

    void RegisterOpener(int resourceId, Opener opener);
    void RegisterNew(int resourceId, Maker maker);
    // True when files of the kind open in a window of the program.
    bool IsRegistered(int resourceId) const { return openers_.count(resourceId) != 0; }
    // True when File New can make a document of the kind.
    bool IsNewRegistered(int resourceId) const { return makers_.count(resourceId) != 0; }
    // The kinds File New can make, in the order they registered.
    std::vector<int> NewKinds() const { return newOrder_; }
    // A new document of the kind; false when the kind cannot be made or its window refused.
    bool New(int resourceId);

    // False, after a message, when the file is missing, of no kind the program opens, of a kind
    // whose window cannot open files, or when its window refused it.
    bool Open(const CString& path);
    // Asked first: brings the file's open window to the front and answers true, or false when
    // the file is not open.
    std::function<bool(const CString& path)> OnAlreadyOpen;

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
    std::map<int, Maker> makers_;
    std::vector<int> newOrder_;
    CRecentFileList recent_;
};

} // namespace tarnex::app
