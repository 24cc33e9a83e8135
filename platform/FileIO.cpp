#include "platform/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

// GCC 12 at -O3 reports -Wrestrict inside the std::string concatenation of the temporary file's name,
// for sizes no string can have (its bug 105329); the copy is the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace fs = std::filesystem;

namespace {

// A save's temporary file: ".NAME.tarnex-" and the six characters mkstemp fills in.
constexpr std::string_view kTempMark = ".tarnex-";
constexpr size_t kTempRandom = 6;

std::string TempPrefix(const std::string& name) { return "." + name + std::string(kTempMark); }

// True for a name of our temporary pattern; for the target `name` only, unless it is empty.
bool IsTempName(const std::string& file, const std::string& name)
{
    if (file.size() < 2 + kTempMark.size() + kTempRandom || file[0] != '.')
        return false;
    const size_t mark = file.size() - kTempRandom - kTempMark.size();
    if (file.compare(mark, kTempMark.size(), kTempMark) != 0)
        return false;
    for (size_t i = file.size() - kTempRandom; i < file.size(); ++i) {
        const char c = file[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return name.empty() || (mark - 1 == name.size() && file.compare(1, mark - 1, name) == 0);
}

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes one leftover when it is a plain file of ours that no save holds locked. A save locks its
// temporary file from its creation to its rename, and the lock ends with the process.
bool RemoveIfLeftover(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat now {};
        removed = ::lstat(file.c_str(), &now) == 0 && SameInode(st, now) && ::unlink(file.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

int RemoveLeftoversOf(const fs::path& dir, const std::string& name)
{
    std::error_code ec;
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    int removed = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        if (IsTempName(it->path().filename().string(), name) && RemoveIfLeftover(it->path()))
            ++removed;
    return removed;
}

// The file a save of `path` replaces: a symbolic link is followed to the file it names (which
// may not exist yet), so that the link stays a link.
std::string SaveTarget(const std::string& path)
{
    fs::path p(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::error_code ec;
        const fs::path link = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = (link.is_absolute() ? link : p.parent_path() / link).lexically_normal();
    }
    return p.string();
}

// A new temporary file beside the target, locked; -1 when none can be made. Between mkstemp and
// the lock a leftover sweep of another process may take the file: it is then made again.
int CreateLockedTemp(const fs::path& dir, const std::string& name, std::string& tempPath)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string tmpl = (dir / (TempPrefix(name) + std::string(kTempRandom, 'X'))).string();
        const int fd = ::mkstemp(tmpl.data());
        if (fd < 0)
            return -1;
        struct stat mine {
        }, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 && ::lstat(tmpl.c_str(), &named) == 0 &&
            SameInode(mine, named)) {
            tempPath = std::move(tmpl);
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::string UnreadableReason(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == EACCES ? "no permission to reach it" : "no such file";
    if (S_ISDIR(st.st_mode))
        return "a folder, not a file";
    if (!S_ISREG(st.st_mode))
        return "not a plain file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? "no permission to read it" : std::strerror(errno);
    ::close(fd);
    if (st.st_size == 0)
        return "the file is empty";
    return {};
}

int RemoveSaveLeftovers(const std::string& folder) { return RemoveLeftoversOf(fs::path(folder), {}); }

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && SameInode(sa, sb);
}

ReadResult ReadFileBytes(const std::string& path, std::string& bytes, uint64_t maxBytes)
{
    // Not blocking on the open: a named pipe given as a file would wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ReadResult::cannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::cannotOpen;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::tooLarge;
    }
    // Read straight into the string, with room for a reader's few bytes of padding: a large file
    // is then copied once, by the kernel. The byte past the measured size sees the end of the file
    // without growing the string.
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size) + kReadSlack);
    data.resize(static_cast<size_t>(st.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        // The file may have grown since it was measured: read on in steps.
        if (filled == data.size())
            data.resize(filled + 65536);
        const ssize_t n = ::read(fd, data.data() + filled, data.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return ReadResult::readFailed;
        }
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
        if (filled > maxBytes) {
            ::close(fd);
            return ReadResult::tooLarge;
        }
    }
    data.resize(filled);
    ::close(fd);
    bytes = std::move(data);
    return ReadResult::ok;
}

bool AtomicSaveFile(const std::string& path, std::string_view bytes, std::string* error)
{
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + ": " + std::strerror(errno);
        return false;
    };
    const fs::path target(SaveTarget(path));
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    const std::string name = target.filename().string();
    RemoveLeftoversOf(dir, name);
    std::string tmpl;
    const int fd = CreateLockedTemp(dir, name, tmpl);
    if (fd < 0)
        return fail("cannot create a file in " + dir.string());
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int saved = errno;
            ::unlink(tmpl.c_str());
            ::close(fd);
            errno = saved;
            return fail("cannot write " + path);
        }
        done += static_cast<size_t>(n);
    }
    // Keep the permissions of the file being replaced; new files get the usual ones.
    struct stat st {};
    mode_t mode = 0666;
    if (::stat(target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::unlink(tmpl.c_str());
        ::close(fd);
        errno = saved;
        return fail("cannot write " + path);
    }
    // Renamed while still locked, so that no sweep takes it between the last write and the rename.
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmpl.c_str());
        ::close(fd);
        errno = saved;
        return fail("cannot replace " + path);
    }
    if (::close(fd) != 0)
        return fail("cannot write " + path);
    return true;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace tarnex
