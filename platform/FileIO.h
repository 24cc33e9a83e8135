#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reads and atomic saves. A save writes a temporary file beside the target and renames
// it over the target only after every byte was written and flushed, so a failed save leaves the
// old file as it was.
namespace tarnex {

enum class ReadResult { ok, cannotOpen, readFailed, tooLarge };

// The room a whole-file read leaves after the file's bytes, so that a reader may pad the text
// without copying it.
constexpr size_t kReadSlack = 64;

ReadResult ReadFileBytes(const std::string& path, std::string& bytes, uint64_t maxBytes = uint64_t(1) << 31);

// Returns true when the file now holds `bytes`; on failure `error` says why and the old file stays.
bool AtomicSaveFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

} // namespace tarnex
