/*
 * Packs the configurations of a folder, with their part properties and libraries, into a zip
 * archive, and restores such an archive into a folder. A backup is written to a partial file that
 * takes the archive's name only after the zip has closed without error. A restore reads the
 * archive into memory, copies the configuration folder to a working folder beside it, extracts
 * over that copy, asks the user, and then exchanges the two folders. Until that exchange, a
 * failure or a refusal leaves the configuration folder's own files as they were. Problems go to
 * the user through IInteraction, and the returned result holds the counts and whether the work
 * took effect.
 */
#include "config/editor/ConfigBackup.h"

#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "config/editor/ConfigSets.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/ZipEntry.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace tarnex::config {

namespace fs = std::filesystem;

namespace {

// WriteBackup cuts four characters off a file name to get the configuration's name, so this length
// and that cut must stay equal.
constexpr char16_t kConfigExtension[] = u".CFG";
constexpr char16_t kPartPropsExtension[] = u".PART_PROPS.XML";
// The largest entry a restore takes: far beyond any configuration or library file.
constexpr uint64_t kMaxEntryBytes = uint64_t(256) << 20;
// The order matters: RestoreBackup compares the chosen index with 1 for Retry and 2 for Ignore,
// and takes anything else as Abort.
const std::vector<CString> kFailureChoices = {u"Abort", u"Retry", u"Ignore"};

// The match is on the very end of the name, so "parts.libx" does not match ".lib" and each library
// form needs its own pattern.
bool EndsWithNoCase(const CString& text, const CString& tail)
{
    return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()).CompareNoCase(tail) == 0;
}

// The regular files of a folder whose names end in `extension` (any case), sorted by name.
std::vector<CString> FilesEndingIn(const CString& folder, const CString& extension)
{
    std::vector<CString> files;
    // With an error code, a folder that cannot be opened gives the end iterator, so the result is
    // an empty list and not an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ToNative(folder), ec)) {
        // A file whose type cannot be read counts as not regular and is left out. The test follows
        // links, so a link to a regular file is listed.
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc))
            continue;
        const CString name = FromNative(entry.path().filename().string());
        if (EndsWithNoCase(name, extension))
            files.push_back(name);
    }
    // A directory is iterated in no specified order; sorting gives the archive's entries and the
    // messages a repeatable one.
    std::sort(files.begin(), files.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return files;
}

// Adds one file under an entry name; false when it could not be read or written.
bool AddFile(zipFile zip, const CString& path, const CString& entry)
{
    const std::string native = ToNative(path);
    // The whole file is read before the zip is touched, so an unreadable file leaves no entry
    // behind.
    std::string bytes;
    if (ReadFileBytes(native, bytes) != ReadResult::ok)
        return false;
    return AddZipEntry(zip, native, bytes, NormalizeSeparators(entry).ToUtf8());
}

// The entry prefix of a library folder: relative to the configuration folder when inside it,
// else the folder's whole path.
CString LibraryPrefix(const CString& configFolder, const CString& libraryFolder)
{
    const CString config = NormalizeSeparators(configFolder);
    const CString library = NormalizeSeparators(libraryFolder);
    // With the configuration folder "/data/cfg" (n is 9), "/DATA/cfg/Lib" gives "Lib". For
    // "/data/cfg2" the character at index 9 is "2" and not a separator, so that path comes back
    // whole.
    const int n = config.GetLength();
    if (library.GetLength() > n && library.Left(n).CompareNoCase(config) == 0 && library[n] == u'/')
        return library.Mid(n + 1);
    return library;
}

// Configurations that share a library folder put its files in once.
int AddFolderToBackup(zipFile zip, const CString& configFolder, const CString& libraryFolder,
                      const std::vector<CString>& patterns, std::vector<CString>& skipped, std::set<CString>& added)
{
    if (libraryFolder.IsEmpty())
        return 0;
    const CString prefix = LibraryPrefix(configFolder, libraryFolder);
    int count = 0;
    for (const CString& pattern : patterns)
        for (const CString& file : FilesEndingIn(libraryFolder, pattern)) {
            const CString path = JoinPath(libraryFolder, file);
            const CString entry = NormalizeSeparators(prefix + CString(u"/") + file);
            // The entry is recorded before the file is read, so a file that fails is reported as
            // skipped once and not tried again for the next configuration that shares the folder.
            if (!added.insert(entry).second)
                continue;
            if (AddFile(zip, path, entry))
                ++count;
            else
                skipped.push_back(path);
        }
    return count;
}

// Codes without a text of their own are shown by number, so a new code from the zip library still
// gives a usable message.
CString ZipErrorText(int code)
{
    switch (code) {
    case UNZ_ERRNO:
        return u"the file could not be read or written";
    case UNZ_EOF:
        return u"unexpected end of the archive";
    case UNZ_PARAMERROR:
        return u"invalid argument";
    case UNZ_BADZIPFILE:
        return u"the archive is damaged";
    case UNZ_INTERNALERROR:
        return u"internal error of the zip reader";
    case UNZ_CRCERROR:
        return u"CRC error: the entry is damaged";
    default:
        return CString::Formatted(u"error %i", code);
    }
}

// Extracts the current entry into `target` inside `base` (a canonical path); 0 on success, else a
// zip error code. Nothing is written through a symbolic link, so the entry stays inside the base.
int ExtractCurrent(unzFile unz, const fs::path& base, const fs::path& target)
{
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // The canonical form needs an existing path, which is why the folders are made first; if
    // making them failed, this call fails too and sets the error code again. It also resolves
    // links copied into the working folder, so the comparison below sees the real location.
    const fs::path parent = fs::canonical(target.parent_path(), ec);
    if (ec || base.empty() || parent.string().rfind(base.string(), 0) != 0)
        return UNZ_PARAMERROR;
    if (unzOpenCurrentFile(unz) != UNZ_OK)
        return UNZ_BADZIPFILE;
    // The entry is held in memory until it has been read and checked completely, so a damaged one
    // does not overwrite the copy of the existing file.
    std::string bytes;
    char buffer[1 << 16];
    int got = 0;
    while ((got = unzReadCurrentFile(unz, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, size_t(got));
        // The limit is tested on the bytes really unpacked, whatever size the entry declares. At
        // most one buffer, 64 KiB, is held beyond it before the loop stops.
        if (bytes.size() > kMaxEntryBytes) {
            got = UNZ_BADZIPFILE;
            break;
        }
    }
    // The zip library compares the checksum when the entry closes, so this result matters even
    // after every read succeeded. The entry is closed on a read error as well, and then the read
    // error is the one returned.
    const int closed = unzCloseCurrentFile(unz);
    if (got < 0)
        return got;
    if (closed != UNZ_OK)
        return closed;
    // A link in the place of the file would make the open below fail because of O_NOFOLLOW, and a
    // folder would fail it too. Only an empty folder can be removed this way; one with content
    // stays, and the entry fails with UNZ_ERRNO.
    const fs::path file = parent / target.filename();
    if (fs::is_symlink(fs::symlink_status(file, ec)) || fs::is_directory(fs::symlink_status(file, ec)))
        fs::remove(file, ec);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return UNZ_ERRNO;
    // One write may take fewer bytes than asked, so the loop continues from what was taken. An
    // empty entry skips the loop and still leaves an empty file.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            close(fd);
            return UNZ_ERRNO;
        }
        done += size_t(n);
    }
    // Closing can report a write error that came late, so its result decides success too.
    return close(fd) == 0 ? UNZ_OK : UNZ_ERRNO;
}

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// A working folder beside `folder`, removed with its content when the restore ends.
class StagingFolder {
public:
    // The folder is made in the same parent, as the final exchange works only within one file
    // system. For "/data/cfg" the pattern is "/data/.cfg.restore-XXXXXX"; mkdtemp replaces the X's
    // in place. If it fails, the path stays empty, and the caller must test for that.
    explicit StagingFolder(const fs::path& folder)
    {
        std::string pattern = (folder.parent_path() / ("." + folder.filename().string() + ".restore-XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    // Before the exchange this path holds the unfinished copy; after it, the old configuration
    // folder. Either way the content is deleted here.
    ~StagingFolder()
    {
        if (!path_.empty()) {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }
    // Two objects with the same path would each remove the folder, the first while the other still
    // uses it.
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Closes the reader on every way out of the restore. It must be declared after the MemoryArchive
// it reads from, so that it is destroyed first, while the callbacks still have valid memory.
struct UnzipCloser {
    unzFile f;
    ~UnzipCloser()
    {
        if (f)
            unzClose(f);
    }
};

// An archive read whole, for the zip reader to take from memory: it looks for the directory
// through the end of the file a kilobyte at a time, seeking back each time, and through a stream
// every one of those seeks was a read of the file again.
struct MemoryArchive {
    std::string bytes;
    // The read position. It may lie past the end of the bytes but is never negative.
    int64_t at = 0;
};

// The opaque pointer is the MemoryArchive that RestoreBackup puts into the function table. It
// becomes the stream of the other callbacks, and the file name is not used.
voidpf ZCALLBACK OpenMemory(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK ReadMemory(voidpf, voidpf stream, void* buffer, uLong size)
{
    MemoryArchive& m = *static_cast<MemoryArchive*>(stream);
    // With 100 bytes and the position at 90, a request for 20 copies 10. At position 130 the
    // difference is -30, which becomes 0, so nothing is copied.
    const int64_t left = std::max<int64_t>(int64_t(m.bytes.size()) - m.at, 0);
    const size_t n = size_t(std::min<int64_t>(int64_t(size), left));
    if (n)
        std::memcpy(buffer, m.bytes.data() + m.at, n);
    m.at += int64_t(n);
    return uLong(n);
}

// The archive is only read, so a write reports that no bytes were taken.
uLong ZCALLBACK WriteMemory(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellMemory(voidpf, voidpf stream) { return ZPOS64_T(static_cast<MemoryArchive*>(stream)->at); }

// As a file seeks: anywhere from the start on, past the end too, where reads then give nothing.
long ZCALLBACK SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    MemoryArchive& m = *static_cast<MemoryArchive*>(stream);
    const int64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? m.at
                         : origin == ZLIB_FILEFUNC_SEEK_END ? int64_t(m.bytes.size())
                                                            : 0;
    // A negative offset arrives as a huge unsigned number and the sum wraps back. In 1000 bytes,
    // -22 from the end gives 978. From position 10, -20 gives -10, which is refused with the
    // position unchanged.
    const uint64_t to = uint64_t(base) + offset; // the offset taken as signed, as a file takes it
    if (int64_t(to) < 0)
        return -1;
    m.at = int64_t(to);
    return 0;
}

// The bytes belong to RestoreBackup's local archive, so there is nothing to release here.
int ZCALLBACK CloseMemory(voidpf, voidpf) { return 0; }

int ZCALLBACK ErrorMemory(voidpf, voidpf) { return 0; }

// The question before a restore: the files it replaces and the files it adds, each list cut
// after a screenful.
CString RestoreListing(const CString& folder, const std::vector<CString>& replaced, const std::vector<CString>& added)
{
    // With 23 files, 20 names are listed, followed by "... and 3 more".
    constexpr size_t kShown = 20;
    auto list = [](const std::vector<CString>& files) {
        CString text;
        for (size_t i = 0; i < files.size() && i < kShown; ++i)
            text += CString(u"\n    ") + files[i];
        if (files.size() > kShown)
            text += CString::Formatted(u"\n    ... and %i more", int(files.size() - kShown));
        return text;
    };
    CString text = CString::Formatted(u"Restoring into %s", folder.Str());
    if (!replaced.empty())
        text += CString::Formatted(u"\n\nreplaces %i file(s):", int(replaced.size())) + list(replaced);
    if (!added.empty())
        text += CString::Formatted(u"\n\nadds %i file(s):", int(added.size())) + list(added);
    return text + CString(u"\n\nRestore these files?");
}

} // namespace

// The name holds the local month, day and two-digit year but no time, so two backups on one day
// get the same suggestion.
CString SuggestedBackupName(std::time_t now)
{
    std::tm tm{};
    localtime_r(&now, &tm);
    char date[16];
    std::strftime(date, sizeof date, "%m_%d_%y", &tm);
    return CString::Formatted(u"OndrelCfg_%s.zip", std::string_view(date));
}

BackupResult WriteBackup(const CString& folder, const CString& archivePath, IInteraction& interaction)
{
    BackupResult result;
    const std::string target = ToNative(archivePath);
    // The partial file lies beside the target so that a rename can put it in place, and the
    // process id keeps two running programs from writing the same one.
    const std::string partial = target + ".partial-" + std::to_string(getpid());
    zipFile zip = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        interaction.ShowMessage(u"Unable to create file.", MessageKind::warning);
        return result;
    }
    CConfigData temp;
    // Shared by all configurations of this backup, so that a common library file goes in once.
    std::set<CString> libraries;
    for (const CString& file : FilesEndingIn(folder, kConfigExtension)) {
        const CString path = JoinPath(folder, file);
        // The file goes in before it is loaded, so a configuration that cannot be loaded is still
        // backed up, only without its properties and libraries.
        if (AddFile(zip, path, file))
            ++result.count;
        else
            result.skipped.push_back(path);
        const CString name = file.Left(file.GetLength() - 4);
        temp.ConfigFolder = folder;
        if (!temp.Load(name, true))
            continue;
        const CString propsName = name + CString(kPartPropsExtension);
        const CString props = ResolveInFolder(folder, propsName);
        // Part properties are optional: a missing file is not reported as skipped. The entry is
        // stored under the name built from the configuration, however the file was found.
        if (!props.IsEmpty() && FileExists(props)) {
            if (AddFile(zip, props, propsName))
                ++result.count;
            else
                result.skipped.push_back(props);
        }
        // Process libraries in both their forms.
        const std::vector<CString> patterns =
            temp.IsFullFeatureControl() || IsMachine(temp.MachineType, MachineKind::RV10_160i)
                ? std::vector<CString>{u".lib", u".libx"}
                : std::vector<CString>{u".txt"};
        result.count += AddFolderToBackup(zip, folder, temp.GetLibraryFolder(), patterns, result.skipped, libraries);
    }
    std::error_code ec;
    // Closing writes the zip's directory, without which the archive cannot be read. On failure the
    // partial file is deleted and an earlier backup of the same name stays.
    if (zipClose(zip, nullptr) != ZIP_OK) {
        fs::remove(partial, ec);
        interaction.ShowMessage(CString(u"Unable to write the backup archive ") + archivePath, MessageKind::error);
        return result;
    }
    // The rename replaces an existing archive in one step, so the target name does not refer to a
    // half-written file.
    fs::rename(partial, target, ec);
    if (ec) {
        fs::remove(partial, ec);
        interaction.ShowMessage(CString(u"Unable to write the backup archive ") + archivePath, MessageKind::error);
        return result;
    }
    result.written = true;
    // Skipped files do not make the backup fail: they are listed in a warning, and the success
    // message then counts just the files that went in.
    if (!result.skipped.empty()) {
        CString names;
        for (const CString& s : result.skipped)
            names += CString(u"\n") + s;
        interaction.ShowMessage(
            CString::Formatted(u"%i files could not be added to the backup:", int(result.skipped.size())) + names,
            MessageKind::warning);
    }
    interaction.ShowMessage(CString::Formatted(u"Successfully backed up %i files.", result.count),
                            MessageKind::information);
    return result;
}

// Refuses an empty name, one that starts at the root, one with a colon, and one with ".." as a
// whole part. "a/../b" is refused, while "a..b/c" passes because its dots are only part of a name.
bool IsSafeEntryName(const CString& name)
{
    const CString n = NormalizeSeparators(name);
    if (n.IsEmpty() || n[0] == u'/' || n.Find(u':') >= 0)
        return false;
    int start = 0;
    // The bound includes the length so that the last part is tested as well. For "Lib/" the second
    // turn starts at 4, sees an empty part, and moves to 5, which ends the loop.
    while (start <= n.GetLength()) {
        int end = n.Find(u'/', start);
        if (end < 0)
            end = n.GetLength();
        if (n.Mid(start, end - start) == CString(u".."))
            return false;
        start = end + 1;
    }
    return true;
}

RestoreResult RestoreBackup(const CString& folder, const CString& archivePath, IInteraction& interaction)
{
    RestoreResult result;
    const fs::path root = fs::path(ToNative(folder)).lexically_normal();
    std::error_code ec;
    // Links are resolved so that the working folder lies beside the real folder and the exchange
    // acts on that folder, not on a link to it.
    const fs::path original = fs::canonical(root, ec);
    if (ec || !fs::is_directory(original)) {
        interaction.ShowMessage(CString(u"The configuration folder does not exist: ") + folder, MessageKind::error);
        return result;
    }
    MemoryArchive memory;
    zlib_filefunc64_def fromMemory{OpenMemory, ReadMemory,  WriteMemory, TellMemory,
                                   SeekMemory, CloseMemory, ErrorMemory, &memory};
    const std::string archiveNative = ToNative(archivePath);
    // An archive that cannot be read leaves the reader null, so it ends in the same message as one
    // that is no valid zip.
    UnzipCloser unz{ReadFileBytes(archiveNative, memory.bytes) == ReadResult::ok
                        ? unzOpen2_64(archiveNative.c_str(), &fromMemory)
                        : nullptr};
    unz_global_info64 global{};
    if (!unz.f || unzGetGlobalInfo64(unz.f, &global) != UNZ_OK) {
        interaction.ShowMessage(CString(u"Unable to open the backup archive ") + archivePath, MessageKind::error);
        return result;
    }
    StagingFolder staging(original);
    if (staging.path().empty()) {
        interaction.ShowMessage(CString(u"Unable to make a working copy beside ") + folder, MessageKind::error);
        return result;
    }
    // The working folder starts as a full copy, because it replaces the whole folder later: files
    // that the archive does not contain must be in it to survive. Links are copied as links.
    fs::copy(original, staging.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        interaction.ShowMessage(CString(u"Unable to make a working copy beside ") + folder, MessageKind::error);
        return result;
    }
    // Resolved once: each entry's folder is checked against it.
    const fs::path base = fs::canonical(staging.path(), ec);
    if (ec) {
        interaction.ShowMessage(CString(u"Unable to make a working copy beside ") + folder, MessageKind::error);
        return result;
    }
    std::vector<CString> replaced, added;
    // An empty archive gets the normal end status at once, so it is not reported as damaged, and
    // the user is still asked, with no files listed.
    int status = global.number_entry > 0 ? unzGoToFirstFile(unz.f) : UNZ_END_OF_LIST_OF_FILE;
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        char nameBuffer[1024];
        int rc = unzGetCurrentFileInfo64(unz.f, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0);
        const CString entry = rc == UNZ_OK ? CString(std::string_view(nameBuffer)) : CString();
        const CString relative = NormalizeSeparators(entry);
        const bool folderEntry = !relative.IsEmpty() && relative[relative.GetLength() - 1] == u'/';
        // One turn is one attempt at the entry: success or Ignore leaves the loop, Retry repeats
        // it, and any other answer ends the restore.
        for (;;) {
            CString message;
            if (rc != UNZ_OK) {
                message = CString::Formatted(u"Error unzipping file [%s]: %s\n", entry.Str(), ZipErrorText(rc).Str());
            } else if (!IsSafeEntryName(entry)) {
                message = CString::Formatted(u"The entry [%s] would be restored outside the configuration folder.\n",
                                             entry.Str());
            } else {
                const fs::path target = staging.path() / ToNative(relative);
                if (folderEntry) {
                    fs::create_directories(target, ec);
                    rc = ec ? UNZ_ERRNO : UNZ_OK;
                } else {
                    rc = ExtractCurrent(unz.f, base, target);
                }
                if (rc == UNZ_OK) {
                    if (!folderEntry) {
                        // The original folder decides between replaced and added, since the
                        // working copy already contains the extracted file. Folder entries are
                        // neither counted nor listed.
                        ++result.count;
                        (fs::is_regular_file(original / ToNative(relative), ec) ? replaced : added).push_back(relative);
                    }
                    break;
                }
                message = CString::Formatted(u"Error unzipping file [%s]: %s\n", JoinPath(folder, relative).Str(),
                                             ZipErrorText(rc).Str());
                // Cleared so that Retry attempts the extraction again and does not just report the
                // old code.
                rc = UNZ_OK;
            }
            const int choice = interaction.Choose(message, kFailureChoices, 0);
            if (choice == 1)
                continue; // Retry
            if (choice == 2)
                break; // Ignore
            interaction.ShowMessage(CString(u"The restore was abandoned; the configuration folder is unchanged."),
                                    MessageKind::warning);
            // Files extracted so far exist only in the working copy, which is removed on return,
            // so the count goes back to zero.
            result.count = 0;
            return result;
        }
        status = unzGoToNextFile(unz.f);
    }
    // Any other status means that the list of entries could not be followed to its end. The
    // entries extracted until then are dropped, so no partial restore is put in place.
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        interaction.ShowMessage(CString::Formatted(u"The backup archive is damaged: %s", ZipErrorText(status).Str()) +
                                    CString(u"\nThe configuration folder is unchanged."),
                                MessageKind::error);
        result.count = 0;
        return result;
    }
    // The user sees what the restore replaces before anything is replaced.
    if (!interaction.AskYesNo(RestoreListing(folder, replaced, added), true)) {
        interaction.ShowMessage(CString(u"The restore was abandoned; the configuration folder is unchanged."),
                                MessageKind::information);
        result.count = 0;
        return result;
    }
    // One step from the old folder to the restored one; the old one is then in the working place.
    if (renameat2(AT_FDCWD, staging.path().c_str(), AT_FDCWD, original.c_str(), RENAME_EXCHANGE) != 0) {
        // The exchange depends on support from the file system. If it fails, both folders keep
        // their names, and the working copy is removed on return.
        interaction.ShowMessage(
            CString(u"Unable to put the restored configurations in place; the folder is unchanged."),
            MessageKind::error);
        result.count = 0;
        return result;
    }
    // From here the configuration folder's name refers to the restored files, and the old ones are
    // deleted when the working folder object is destroyed.
    result.restored = true;
    interaction.ShowMessage(CString::Formatted(u"Successfully restored %i files.", result.count),
                            MessageKind::information);
    return result;
}

} // namespace tarnex::config
