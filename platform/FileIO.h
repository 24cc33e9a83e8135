#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reads and atomic saves. A save writes a temporary file beside the target and renames
// it over the target only after every byte was written and flushed, so a failed save leaves the
// old file as it was. The temporary file is ".NAME.tarnex-XXXXXX", locked while it is written, so
// that what a killed save left behind can be told from a save under way.
namespace tarnex {

enum class ReadResult { ok, cannotOpen, readFailed, tooLarge };

// The room a whole-file read leaves after the file's bytes, so that a reader may pad the text
// without copying it.
constexpr size_t kReadSlack = 64;

ReadResult ReadFileBytes(const std::string& path, std::string& bytes, uint64_t maxBytes = uint64_t(1) << 31);

// Why a file could not be read, in a few words for a message ("no such file", "a folder, not a
// file", "no permission to read it", "the file is empty"); empty when it can be read and holds bytes.
std::string UnreadableReason(const std::string& path);

// Returns true when the file now holds `bytes`; on failure `error` says why and the old file stays.
// A path that is a symbolic link saves to the file it points to, and the link stays. The save
// first removes the temporary files that killed saves of the same target left behind.
bool AtomicSaveFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Removes the temporary files that killed saves left in `folder`: only files of this program's
// own pattern, owned by this user, that no running save holds. Returns how many it removed.
int RemoveSaveLeftovers(const std::string& folder);

// True when `a` and `b` name the same file, through any path or link; false when either is missing.
bool SameFile(const std::string& a, const std::string& b);

} // namespace tarnex
