/*
 * Splits and joins paths as text, and finds names on disk whose case may differ. The text
 * functions turn backslashes into slashes before they look for a separator. ResolveInFolder
 * accepts a name only after StaysInside has passed it, then walks the same steps from the folder
 * downwards, one directory level at a time.
 */
#include "platform/Path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tarnex {

std::string ToNative(const CString& path) { return path.ToUtf8(); }

CString FromNative(const std::string& path) { return CString(path); }

CString NormalizeSeparators(const CString& path)
{
    CString s = path;
    s.Replace(u'\\', u'/');
    return s;
}

CString JoinPath(const CString& folder, const CString& name)
{
    CString f = NormalizeSeparators(folder);
    CString n = NormalizeSeparators(name);
    if (f.IsEmpty())
        return n;
    // Stops at one character so that the root "/" survives; the root is then joined below without
    // a second slash.
    while (f.GetLength() > 1 && f[f.GetLength() - 1] == u'/')
        f = f.Left(f.GetLength() - 1);
    // Leading slashes go, so "a/" and "/b" give "a/b". With an empty folder the name was already
    // returned with its slashes kept.
    while (!n.IsEmpty() && n[0] == u'/')
        n = n.Mid(1);
    if (f == CString(u"/"))
        return f + n;
    return f + CString(u"/") + n;
}

CString FileNamePart(const CString& path)
{
    const CString p = NormalizeSeparators(path);
    return p.Mid(p.ReverseFind(u'/') + 1);
}

CString FolderPart(const CString& path)
{
    const CString p = NormalizeSeparators(path);
    const int slash = p.ReverseFind(u'/');
    if (slash < 0)
        return {};
    // For "/a" the folder is the root, not the empty text that means no folder.
    if (slash == 0)
        return CString(u"/");
    return p.Left(slash);
}

CString ExtensionPart(const CString& path)
{
    const CString name = FileNamePart(path);
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot);
}

bool IsPlainFileName(const CString& name)
{
    if (name.IsEmpty() || name == CString(u".") || name == CString(u".."))
        return false;
    for (char16_t c : name.Str())
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

namespace {

std::vector<CString> Steps(const CString& name)
{
    std::vector<CString> steps;
    const CString n = NormalizeSeparators(name);
    int start = 0;
    // Empty and "." steps are dropped, so "a//./b" gives "a" and "b". A ".." step is kept, because
    // StaysInside has to see it.
    while (start <= n.GetLength()) {
        int slash = n.Find(u'/', start);
        if (slash < 0)
            slash = n.GetLength();
        CString step = n.Mid(start, slash - start);
        if (!step.IsEmpty() && step != CString(u"."))
            steps.push_back(step);
        start = slash + 1;
    }
    return steps;
}

} // namespace

bool StaysInside(const CString& name)
{
    const CString n = NormalizeSeparators(name);
    // Refuses absolute names and those with a colon in second place, such as "C:x". Below, a ".."
    // is refused wherever it stands, even in "a/../b", which would end up inside.
    if (n.IsEmpty() || n[0] == u'/' || (n.GetLength() > 1 && n[1] == u':'))
        return false;
    for (const CString& step : Steps(n)) {
        if (step == CString(u".."))
            return false;
        for (char16_t c : step.Str())
            if (c < 0x20)
                return false;
    }
    return true;
}

CString ResolveInFolder(const CString& folder, const CString& name)
{
    namespace fs = std::filesystem;
    if (!StaysInside(name))
        return {};
    fs::path current(ToNative(NormalizeSeparators(folder)));
    std::error_code ec;
    for (const CString& step : Steps(name)) {
        fs::path exact = current / ToNative(step);
        // The exact name wins over entries that differ only in case, and saves reading the
        // directory.
        if (fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        bool found = false;
        // The error code forms do not throw: a directory that cannot be read ends the loop, and
        // the step counts as not found.
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (FromNative(it->path().filename().string()).CompareNoCase(step) == 0) {
                current = it->path();
                found = true;
                break;
            }
        }
        if (!found)
            return {};
    }
    return FromNative(current.string());
}

bool FileExists(const CString& path)
{
    std::error_code ec;
    // With an error code, a path that is missing or cannot be examined gives false instead of an
    // exception.
    return std::filesystem::is_regular_file(ToNative(path), ec);
}

bool FolderExists(const CString& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(ToNative(path), ec);
}

CString TempFolder()
{
    const char* t = std::getenv("TMPDIR");
    // A variable that is set but empty counts as not set.
    if (t && *t)
        return FromNative(t);
    return CString(u"/tmp");
}

} // namespace tarnex
