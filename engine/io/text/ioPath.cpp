/*
 * Turns a file name as written in a job into one that exists on disk, and takes names apart. The
 * lookup first tries the name with its slashes normalised, then walks it part by part and lists a
 * folder only where the exact spelling is absent. File system errors count as not found and are
 * not thrown.
 */
#include "engine/io/text/ioPath.h"

#include <filesystem>
#include <system_error>

namespace zorafit {

namespace {

namespace fs = std::filesystem;

bool isRegularFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

// Folds only the letters a to z; other bytes, such as those of accented letters, must match
// exactly.
bool ioSameWithoutCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string ioNormalizeSlashes(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::optional<std::string> ioFindFile(std::string_view name)
{
    // System calls end a path at a zero byte, so such a name would stand for a different, shorter
    // one.
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string normal = ioNormalizeSlashes(name);
    if (isRegularFile(normal)) return normal;
    // Folder by folder: the part as written when it exists, else the entry equal to it without case.
    const bool absolute = normal.front() == '/';
    // An empty path stands for the working directory while a relative name has no folder yet.
    fs::path current = absolute ? fs::path("/") : fs::path();
    std::size_t pos = 0;
    while (pos <= normal.size()) {
        std::size_t next = normal.find('/', pos);
        if (next == std::string::npos) next = normal.size();
        const std::string part = normal.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        fs::path candidate = current.empty() ? fs::path(part) : current / part;
        std::error_code ec;
        // A folder listing doesn't contain "..", so that part is taken as it stands.
        if (part != ".." && !fs::exists(candidate, ec)) {
            const fs::path folder = current.empty() ? fs::path(".") : current;
            bool found = false;
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string entry = it->path().filename().string();
                // The first match in listing order wins, and its spelling on disk goes into the
                // result: "Parts/A.DXF" can return "parts/a.dxf".
                if (ioSameWithoutCase(entry, part)) {
                    candidate = current.empty() ? fs::path(entry) : current / entry;
                    found = true;
                    break;
                }
            }
            if (!found) return std::nullopt;
        }
        current = candidate;
    }
    if (!isRegularFile(current)) return std::nullopt;
    return current.string();
}

std::string ioUpperExtension(std::string_view name)
{
    // Searching only the last part keeps a dot in a folder name out: "v1.2/part" has no extension.
    const std::string_view base = ioBaseName(name);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(base.substr(dot));
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

// The result points into the caller's characters and must not outlive them; a name ending in a
// separator gives an empty view.
std::string_view ioBaseName(std::string_view name)
{
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

} // namespace zorafit
