#pragma once
#include <cstdint>

class CString;

// Status ids and versions of the process library files and the process checks.
namespace tarnex::process {

inline constexpr int kLibLoadError = 8000;
inline constexpr int kLibFileNotFound = 8001;
inline constexpr int kLibCorrupt = 8002;
inline constexpr int kLibInvalidPath = 8003;
inline constexpr int kLibAccessDenied = 8004;
inline constexpr int kLibNotALibrary = 8005;
inline constexpr int kLibWriteError = 8006;
// A write that failed in a folder the program may write to: a full disk or a file-size limit.
inline constexpr int kLibWriteFailed = 7221;

// The versions the archive forms are written in.
inline constexpr uint32_t kMainVersion = 33;
inline constexpr uint32_t kRv10Version = 23;

// Why a file could not be opened for reading or created: 8001 not found, 8003 an invalid path,
// 8004 access denied, 7221 written in vain where writing is allowed (a full disk).
int OpenFailureReason(const CString& path, bool forWriting);

} // namespace tarnex::process
