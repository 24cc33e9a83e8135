#pragma once

#include "platform/CString.h"

#include <ctime>
#include <functional>

// The daily log of the automation calls: one file a day in the "Logs" folder of the user's
// documents folder, written only when that folder exists (it is never made). It also keeps the
// last error, whether logging is on or not. Headless; the service, the command line and later
// the main frame reach the one log of the run.
namespace tarnex::app {

class CDailyLog {
public:
    using Clock = std::function<std::tm()>;

    // `documents` is the user's documents folder; empty means the one of the environment.
    explicit CDailyLog(CString documents = {}, Clock clock = {});

    // Does nothing when the state does not change. Switching on finds the folder, stays off when
    // it does not exist, and otherwise writes "AppStart" with `version`.
    void EnableLog(bool on, const CString& version);
    bool IsOn() const { return on_; }

    // Keeps the text as the last error for "MessageBox" and "Exception" (any case); appends the
    // entry when logging is on. A file that cannot be opened loses that entry only.
    void WriteLog(const CString& kind, const CString& text);

    const CString& LastError() const { return lastError_; }
    void ClearLastError() { lastError_.Empty(); }
    // A result the client must hear of that is no message of its own (parts a run left out).
    void SetLastError(const CString& text) { lastError_ = text; }

    CString Folder() const;
    // The file of the day the clock gives now: "Ondrel%04i%02i%02i.txt" in the folder.
    CString FileForToday() const;

    // The user's documents folder: XDG_DOCUMENTS_DIR, else the one named in the user's
    // "user-dirs.dirs", else "Documents" in the home folder.
    static CString DocumentsFolder();

    // A caller's text as an entry keeps it: whole up to kArgumentChars characters, else its first
    // kArgumentChars and its length, so that a client cannot fill the log with one call.
    static constexpr int kArgumentChars = 300;
    static CString Argument(const CString& text);

private:
    CString FileFor(const std::tm& time) const;

    CString documents_;
    Clock clock_;
    bool on_ = false;
    CString lastError_;
};

} // namespace tarnex::app
