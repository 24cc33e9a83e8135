/*
 * Holds settings as two in-memory lists of sections, one from the user's file and one from the
 * system's, and reads and writes them as INI text. Load fills both lists through Parse. Lookups
 * try the user list first and then the system list, while setters and deletions change the user
 * list alone. Changes reach the disk when Save is called, which rewrites the whole user file from
 * memory; a Save without an earlier Load therefore replaces the file with just what was set since.
 * Comments and skipped lines in the file do not survive a Save. Integers and byte arrays travel
 * through the string accessors.
 */
#include "platform/SettingsStore.h"

#include "platform/FileIO.h"
#include "platform/Numbers.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

// A variable that is set but empty counts as unset, as the XDG rules ask.
std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// Brings a key to the one form stored in the lists: "Software/Maker/" becomes "Software\Maker".
// Letter case stays as given, since comparisons ignore it.
CString NormalizeKey(const CString& key)
{
    CString k = key;
    k.Replace(u'/', u'\\');
    k.Trim(CString(u"\\"));
    return k;
}

// Backslash escapes keep line breaks, '=' in names and outer blanks intact in the file.
std::string Escape(const CString& text, bool isName)
{
    // Working on UTF-8 bytes is sound because the characters tested below are ASCII, which never
    // occurs inside a multi-byte sequence.
    std::string in = text.ToUtf8();
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        // Blanks at either end would be lost to TrimBlanks when the file is read, so they are
        // written as \s; inner blanks stay plain. " a b " becomes "\sa b\s".
        const bool edge = i == 0 || i + 1 == in.size();
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == ' ' && edge)
            out += "\\s";
        else if (isName && (c == '=' || (i == 0 && (c == '[' || c == ';' || c == '#')))) {
            // Parse splits a line at the first unescaped '=', so one in a name must be escaped
            // wherever it stands. '[', ';' and '#' have a meaning just at the start of a line,
            // hence the test for i == 0. A value may hold any of them unescaped.
            out += '\\';
            out += c;
        } else
            out += c;
    }
    return out;
}

CString Unescape(std::string_view in)
{
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (in[i] != '\\' || i + 1 == in.size()) {
            out += in[i];
            continue;
        }
        const char c = in[++i];
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 's':
            out += ' ';
            break;
        default:
            // An escaped character without a meaning of its own stands for itself; this is how \\,
            // \= and \[ written by Escape come back.
            out += c;
            break;
        }
    }
    return CString(out);
}

// Returns a view into the caller's bytes, so those must outlive it. The '\r' is dropped at the end
// alone, which makes files with CRLF line ends read like the others.
std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

CSettingsStore::CSettingsStore(std::string userFile, std::string systemFile)
    : userFile_(std::move(userFile)), systemFile_(std::move(systemFile))
{}

std::string CSettingsStore::DefaultUserFile()
{
    const std::string home = EnvOr("HOME", "/tmp");
    return EnvOr("XDG_CONFIG_HOME", home + "/.config") + "/tarnex/settings.ini";
}

std::string CSettingsStore::DefaultSystemFile()
{
    std::string dirs = EnvOr("XDG_CONFIG_DIRS", "/etc/xdg");
    // Keeps the first folder of the colon-separated list: "/a:/b" leads to
    // "/a/tarnex/settings.ini".
    const size_t colon = dirs.find(':');
    if (colon != std::string::npos)
        dirs.resize(colon);
    return dirs + "/tarnex/settings.ini";
}

void CSettingsStore::Parse(const std::string& bytes, Sections& into)
{
    into.clear();
    // Points into the list being filled. Adding a section may move the elements, so the pointer is
    // taken anew right after the push_back below.
    Section* current = nullptr;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line = TrimBlanks(std::string_view(bytes).substr(start, end - start));
        // On a last line without a newline this lands past the end, which stops the loop.
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Searching from the right lets a key contain ']': "[a]b]" gives the key "a]b". Keys
            // are not unescaped, which matches Save writing them raw.
            const size_t close = line.rfind(']');
            if (close == std::string_view::npos)
                continue;
            const CString key = NormalizeKey(CString(line.substr(1, close - 1)));
            // A header that repeats an earlier key, in whatever case, continues that section
            // instead of opening a second one.
            current = FindSection(into, key);
            if (!current) {
                into.push_back({key, {}});
                current = &into.back();
            }
            continue;
        }
        // Settings ahead of the first section header belong to no key and are dropped.
        if (!current)
            continue;
        size_t eq = std::string_view::npos;
        for (size_t i = 0; i < line.size(); ++i) {
            // Steps over the escaped character so that it cannot split the line. In "a\=b=c" the
            // '=' at index 2 is passed over and the one at index 5 minus 1, index 4, splits it
            // into the name "a=b" and the text "c".
            if (line[i] == '\\') {
                ++i;
                continue;
            }
            if (line[i] == '=') {
                eq = i;
                break;
            }
        }
        if (eq == std::string_view::npos)
            continue;
        // Blanks must be trimmed before unescaping; in the other order the blanks that \s protects
        // would be trimmed away too.
        const CString name = Unescape(TrimBlanks(line.substr(0, eq)));
        const CString text = Unescape(TrimBlanks(line.substr(eq + 1)));
        // With duplicate names in a section the last text wins, but the entry keeps its first
        // position and spelling.
        bool replaced = false;
        for (Value& v : current->values)
            if (v.name.CompareNoCase(name) == 0) {
                v.text = text;
                replaced = true;
            }
        if (!replaced)
            current->values.push_back({name, text});
    }
}

void CSettingsStore::Load()
{
    std::string bytes;
    // Both lists are emptied first, so a file that cannot be read leaves its list empty, and
    // changes not yet saved are lost.
    user_.clear();
    system_.clear();
    if (!userFile_.empty() && tarnex::ReadFileBytes(userFile_, bytes) == tarnex::ReadResult::ok)
        Parse(bytes, user_);
    if (!systemFile_.empty() && tarnex::ReadFileBytes(systemFile_, bytes) == tarnex::ReadResult::ok)
        Parse(bytes, system_);
}

bool CSettingsStore::Save(std::string* error) const
{
    // Without a user file path there is nowhere to write, so this fails before any folder is made.
    if (userFile_.empty()) {
        if (error)
            *error = "no settings file";
        return false;
    }
    std::string text;
    for (const Section& s : user_) {
        if (!text.empty())
            text += "\n";
        text += "[" + s.key.ToUtf8() + "]\n";
        for (const Value& v : s.values)
            text += Escape(v.name, true) + "=" + Escape(v.text, false) + "\n";
    }
    const size_t slash = userFile_.rfind('/');
    if (slash != std::string::npos) {
        std::string dir = userFile_.substr(0, slash);
        // Makes the parent folders from the top down, as mkdir creates one level at a time. For
        // "/home/u/.config" it tries "/home", "/home/u" and then the whole path; starting at 1
        // skips the root slash. The results are ignored because the call fails for folders that
        // already exist, and the outcome returned is that of the save below.
        for (size_t p = 1; p <= dir.size(); ++p)
            if (p == dir.size() || dir[p] == '/') {
                const std::string part = dir.substr(0, p);
                ::mkdir(part.c_str(), 0755);
            }
    }
    return tarnex::AtomicSaveFile(userFile_, text, error);
}

// Expects a key already passed through NormalizeKey, unlike FindValue, which does that itself. The
// returned pointer holds until sections are added to or removed from the list.
CSettingsStore::Section* CSettingsStore::FindSection(Sections& s, const CString& key)
{
    for (Section& sec : s)
        if (sec.key.CompareNoCase(key) == 0)
            return &sec;
    return nullptr;
}

const CSettingsStore::Value* CSettingsStore::FindValue(const Sections& s, const CString& key, const CString& name)
{
    const CString k = NormalizeKey(key);
    for (const Section& sec : s)
        if (sec.key.CompareNoCase(k) == 0)
            for (const Value& v : sec.values)
                if (v.name.CompareNoCase(name) == 0)
                    return &v;
    return nullptr;
}

// The user's value hides the system's as soon as it exists, even when its text is empty. On
// failure `value` is left untouched.
bool CSettingsStore::GetString(const CString& key, const CString& name, CString& value) const
{
    const Value* v = FindValue(user_, key, name);
    if (!v)
        v = FindValue(system_, key, name);
    if (!v)
        return false;
    value = v->text;
    return true;
}

// The fallback stands in for a missing value, not for an empty one.
CString CSettingsStore::GetString(const CString& key, const CString& name, const CString& fallback) const
{
    CString v;
    return GetString(key, name, v) ? v : fallback;
}

// Searches in the same order as GetString, so it names the list that GetString would answer from.
CSettingsStore::Source CSettingsStore::SourceOf(const CString& key, const CString& name) const
{
    if (FindValue(user_, key, name))
        return Source::user;
    if (FindValue(system_, key, name))
        return Source::system;
    return Source::none;
}

// Changes the user list in memory; a system value of the same name is merely hidden. An existing
// entry keeps the spelling of its name.
void CSettingsStore::SetString(const CString& key, const CString& name, const CString& value)
{
    const CString k = NormalizeKey(key);
    Section* sec = FindSection(user_, k);
    if (!sec) {
        user_.push_back({k, {}});
        sec = &user_.back();
    }
    for (Value& v : sec->values)
        if (v.name.CompareNoCase(name) == 0) {
            v.text = value;
            return;
        }
    sec->values.push_back({name, value});
}

bool CSettingsStore::GetInt(const CString& key, const CString& name, int64_t& value) const
{
    CString text;
    if (!GetString(key, name, text))
        return false;
    CString t = text;
    t.Trim();
    // False covers both a missing value and text that ParseInt refuses; SourceOf can tell the two
    // apart.
    return tarnex::ParseInt(t.ToUtf8(), value);
}

void CSettingsStore::SetInt(const CString& key, const CString& name, int64_t value)
{
    SetString(key, name, CString(tarnex::FormatInt(value)));
}

// Decodes two hex digits per byte, in either case. An odd length or one bad digit rejects the
// whole value, and `bytes` is then unchanged because the result is built aside. Empty text is a
// valid, empty array.
bool CSettingsStore::GetBinary(const CString& key, const CString& name, std::vector<uint8_t>& bytes) const
{
    CString text;
    if (!GetString(key, name, text))
        return false;
    const std::string s = text.ToUtf8();
    if (s.size() % 2 != 0)
        return false;
    std::vector<uint8_t> out;
    out.reserve(s.size() / 2);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < s.size(); i += 2) {
        const int hi = hex(s[i]), lo = hex(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // The first digit is the high half: "1f" gives 1 * 16 + 15 = 31.
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    bytes = std::move(out);
    return true;
}

void CSettingsStore::SetBinary(const CString& key, const CString& name, const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        // High half first, the order GetBinary reads: 31 splits into 1 and 15 and is stored as
        // "1f".
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    SetString(key, name, CString(s));
}

// Works on the user list, so a system value of the same name becomes visible again afterwards. The
// section stays even when its last value goes.
bool CSettingsStore::DeleteValue(const CString& key, const CString& name)
{
    Section* sec = FindSection(user_, NormalizeKey(key));
    if (!sec)
        return false;
    for (auto it = sec->values.begin(); it != sec->values.end(); ++it)
        if (it->name.CompareNoCase(name) == 0) {
            sec->values.erase(it);
            return true;
        }
    return false;
}

bool CSettingsStore::DeleteKey(const CString& key)
{
    const CString k = NormalizeKey(key);
    // The trailing backslash limits the match to real subkeys: deleting "A\B" takes "A\B\C" with
    // it but leaves "A\Bc".
    const CString prefix = k + CString(u"\\");
    bool any = false;
    for (auto it = user_.begin(); it != user_.end();) {
        if (it->key.CompareNoCase(k) == 0 || it->key.Left(prefix.GetLength()).CompareNoCase(prefix) == 0) {
            // erase returns the element after the removed one, so the iterator advances just in
            // the other branch.
            it = user_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

std::vector<CString> CSettingsStore::ValueNames(const CString& key) const
{
    std::vector<CString> names;
    const CString k = NormalizeKey(key);
    // The user list comes first, so where both lists hold a name in different case the user's
    // spelling is returned.
    for (const Sections* s : {&user_, &system_})
        for (const Section& sec : *s)
            if (sec.key.CompareNoCase(k) == 0)
                for (const Value& v : sec.values) {
                    bool seen = false;
                    for (const CString& n : names)
                        seen = seen || n.CompareNoCase(v.name) == 0;
                    if (!seen)
                        names.push_back(v.name);
                }
    return names;
}

std::vector<CString> CSettingsStore::SubKeys(const CString& key) const
{
    std::vector<CString> keys;
    const CString prefix = NormalizeKey(key) + CString(u"\\");
    for (const Sections* s : {&user_, &system_})
        for (const Section& sec : *s) {
            // A section no longer than the prefix is the key itself or something unrelated, and
            // would leave no subkey name.
            if (sec.key.GetLength() <= prefix.GetLength() ||
                sec.key.Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
                continue;
            CString rest = sec.key.Mid(prefix.GetLength());
            // Cuts deeper levels down to the direct child. For key "A", the section "A\B\C" gives
            // "B" even if "A\B" has no section of its own, and a later "a\b" is then recognized as
            // a repeat.
            const int slash = rest.Find(u'\\');
            if (slash >= 0)
                rest = rest.Left(slash);
            bool seen = false;
            for (const CString& n : keys)
                seen = seen || n.CompareNoCase(rest) == 0;
            if (!seen)
                keys.push_back(rest);
        }
    return keys;
}
