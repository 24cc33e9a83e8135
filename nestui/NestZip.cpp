/*
 * Packs a nest's files into one flat zip archive. All files are read into memory first, then the
 * readable ones get their entry names, and the entries go into a partial file that replaces the
 * target only after it has been closed without error.
 */
#include "nestui/NestZip.h"

#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/ZipEntry.h"

#include <zip.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace tarnex::nestui {
namespace {

CString Lower(CString s) { return s.MakeLower(); }

} // namespace

std::vector<CString> NestZipEntryNames(const std::vector<CString>& files)
{
    std::vector<CString> names;
    std::set<CString> taken;
    for (const CString& file : files) {
        const CString bare = FileNamePart(NormalizeSeparators(file));
        CString name = bare;
        const CString extension = ExtensionPart(bare);
        const CString stem = bare.Left(bare.GetLength() - extension.GetLength());
        // Each candidate is tested as well, so a made-up name cannot hit one already taken:
        // "a.prt", "A.prt", "a.prt" become "a.prt", "A (2).prt", "a (3).prt".
        for (int n = 2; taken.count(Lower(name)); ++n)
            name = stem + CString::Formatted(u" (%i)", n) + extension;
        taken.insert(Lower(name));
        names.push_back(name);
    }
    return names;
}

CNestZipResult ZipNestFiles(const CString& archive, const std::vector<CString>& files)
{
    CNestZipResult result;
    const std::string target = ToNative(archive);
    // Lies beside the target so that the final rename stays within one folder; the process id
    // keeps two running programs from sharing it.
    const std::string partial = target + ".partial-" + std::to_string(getpid());
    zipFile zip = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return result;
    // Files that cannot be read take no name, so that the next file of that name keeps it.
    std::vector<CString> readable;
    // Runs parallel to `readable`: index i means the same file in both, and in the names made from
    // them.
    std::vector<std::string> contents;
    for (const CString& file : files) {
        std::string bytes;
        if (ReadFileBytes(ToNative(file), bytes) != ReadResult::ok) {
            result.Unreadable.push_back(file);
            continue;
        }
        readable.push_back(file);
        contents.push_back(std::move(bytes));
    }
    const std::vector<CString> names = NestZipEntryNames(readable);
    bool ok = true;
    for (size_t i = 0; i < readable.size() && ok; ++i) {
        ok = AddZipEntry(zip, ToNative(readable[i]), contents[i], names[i].ToUtf8());
        if (names[i] != FileNamePart(NormalizeSeparators(readable[i])))
            result.Renamed.push_back(readable[i] + u" as " + names[i]);
    }
    std::error_code ec;
    // zipClose stands first in the test so that the archive is closed even when adding an entry
    // failed.
    if (zipClose(zip, nullptr) != ZIP_OK || !ok) {
        std::filesystem::remove(partial, ec);
        return result;
    }
    // Replaces an existing archive in one step; until then the old one is untouched.
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return result;
    }
    result.Written = true;
    return result;
}

} // namespace tarnex::nestui
