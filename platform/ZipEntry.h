#pragma once

#include <string>
#include <string_view>

namespace tarnex {

// Adds one file's bytes to an open zip archive (minizip's zipFile) under `entry`, deflated and
// dated with the file's modification time (now when it has none); false when it could not be
// written.
bool AddZipEntry(void* zip, const std::string& nativePath, std::string_view bytes, const std::string& entry);

} // namespace tarnex
