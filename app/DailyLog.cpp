/*
 * Appends time-stamped entries to a file named after the day and remembers the last error text.
 * EnableLog checks the folder once, and WriteLog relies on that answer. The path is worked out
 * anew for an entry and the file is opened and closed around it, so a new day starts a new file
 * without any switch.
 */
#include "app/DailyLog.h"

#include "platform/Path.h"
#include "platform/TextEncoding.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tarnex::app {

namespace {

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

std::string Env(const char* name)
{
    // getenv gives null for an unset variable, which std::string cannot take; callers therefore
    // see unset and empty alike.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: a quoted text in which "$HOME" stands
// for the home folder.
std::string FromUserDirs(const std::string& file, const std::string& home)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/u", "$HOME/Docs" becomes "/home/u/Docs"; 5 is the length of "$HOME".
        // The first matching line of the file decides.
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        return value;
    }
    return {};
}

} // namespace

CDailyLog::CDailyLog(CString documents, Clock clock)
    : documents_(std::move(documents)), clock_(clock ? std::move(clock) : Clock(LocalNow))
{}

CString CDailyLog::DocumentsFolder()
{
    if (std::string dir = Env("XDG_DOCUMENTS_DIR"); !dir.empty())
        return FromNative(dir);
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    if (std::string dir = FromUserDirs(config + "/user-dirs.dirs", home); !dir.empty())
        return FromNative(dir);
    return FromNative(home + "/Documents");
}

CString CDailyLog::Folder() const
{
    return JoinPath(documents_.IsEmpty() ? DocumentsFolder() : documents_, CString(u"Logs"));
}

CString CDailyLog::FileFor(const std::tm& t) const
{
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 give "Ondrel20240305.txt".
    return JoinPath(Folder(), CString::Formatted(u"Ondrel%04i%02i%02i.txt", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday));
}

CString CDailyLog::FileForToday() const { return FileFor(clock_()); }

void CDailyLog::EnableLog(bool on, const CString& version)
{
    if (on == on_)
        return;
    // A missing folder leaves on_ false, so a later call with true looks for it again.
    on_ = on && FolderExists(Folder());
    if (on_)
        WriteLog(CString(u"AppStart"), version);
}

CString CDailyLog::Argument(const CString& text)
{
    if (text.GetLength() <= kArgumentChars)
        return text;
    return text.Left(kArgumentChars) + CString::Formatted(u"... (%i characters)", text.GetLength());
}

void CDailyLog::WriteLog(const CString& kind, const CString& text)
{
    if (kind.EqualsNoCase(CString(u"MessageBox")) || kind.EqualsNoCase(CString(u"Exception")))
        lastError_ = text;
    if (!on_)
        return;
    // One clock reading serves both the stamp and the file name, so an entry at midnight lands in
    // the file of its own date.
    const std::tm t = clock_();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &t);
    CString line = CString(std::string(stamp)) + CString(u"  ") + kind + CString(u"  ") + text + u'\n';
    // Written as a text file on the original system, so every line end is CR LF.
    line.Replace(CString(u"\r\n"), CString(u"\n"));
    // Works only after CR LF was reduced to LF above; otherwise an existing CR LF would turn into
    // CR CR LF.
    line.Replace(CString(u"\n"), CString(u"\r\n"));
    const std::string bytes = EncodeWindows1252(line.View());
    if (std::FILE* f = std::fopen(ToNative(FileFor(t)).c_str(), "ab")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

} // namespace tarnex::app
