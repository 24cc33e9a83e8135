#include "nestui/NestZip.h"

#include "platform/FileIO.h"
#include "platform/Path.h"

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <string>

namespace tarnex::nestui {
namespace {

zip_fileinfo FileInfoOf(const std::string& path)
{
    zip_fileinfo info{};
    struct stat st {};
    std::time_t when = std::time(nullptr);
    if (stat(path.c_str(), &st) == 0)
        when = st.st_mtime;
    std::tm tm{};
    localtime_r(&when, &tm);
    info.tmz_date.tm_sec = uInt(tm.tm_sec);
    info.tmz_date.tm_min = uInt(tm.tm_min);
    info.tmz_date.tm_hour = uInt(tm.tm_hour);
    info.tmz_date.tm_mday = uInt(tm.tm_mday);
    info.tmz_date.tm_mon = uInt(tm.tm_mon);
    info.tmz_date.tm_year = uInt(tm.tm_year + 1900);
    return info;
}

bool AddEntry(zipFile zip, const std::string& native, const std::string& bytes, const CString& entry)
{
    const zip_fileinfo info = FileInfoOf(native);
    const std::string name = entry.ToUtf8();
    if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const unsigned chunk = unsigned(std::min<size_t>(bytes.size() - done, 1u << 20));
        ok = zipWriteInFileInZip(zip, bytes.data() + done, chunk) == ZIP_OK;
        done += chunk;
    }
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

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
    const std::string partial = target + ".partial-" + std::to_string(getpid());
    zipFile zip = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return result;
    // Files that cannot be read take no name, so that the next file of that name keeps it.
    std::vector<CString> readable;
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
        ok = AddEntry(zip, ToNative(readable[i]), contents[i], names[i]);
        if (names[i] != FileNamePart(NormalizeSeparators(readable[i])))
            result.Renamed.push_back(readable[i] + u" as " + names[i]);
    }
    std::error_code ec;
    if (zipClose(zip, nullptr) != ZIP_OK || !ok) {
        std::filesystem::remove(partial, ec);
        return result;
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return result;
    }
    result.Written = true;
    return result;
}

} // namespace tarnex::nestui
