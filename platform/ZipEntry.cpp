/*
 * Streams bytes already in memory into one archive entry between an open and a close call; the
 * path on disk is consulted only for its timestamp, and the archive stays open for the caller.
 */
#include "platform/ZipEntry.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace tarnex {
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
    // tm counts years from 1900, so 124 becomes 2024; the month needs no shift, as both structures
    // count it from 0.
    info.tmz_date.tm_year = uInt(tm.tm_year + 1900);
    return info;
}

} // namespace

bool AddZipEntry(void* zip, const std::string& nativePath, std::string_view bytes, const std::string& entry)
{
    const zip_fileinfo info = FileInfoOf(nativePath);
    if (zipOpenNewFileInZip(zip, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // The write call takes an unsigned length, so a size_t is cut to at most 1 MiB a turn: 2.5
        // MiB goes as 1, 1 and 0.5.
        const unsigned chunk = unsigned(std::min<size_t>(bytes.size() - done, 1u << 20));
        ok = zipWriteInFileInZip(zip, bytes.data() + done, chunk) == ZIP_OK;
        done += chunk;
    }
    // The close stands first so that it runs even after a failed write; with ok on the left, &&
    // would skip it and leave the entry open.
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

} // namespace tarnex
